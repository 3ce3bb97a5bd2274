// The one object that the entry script hands to every component. Components only read it.
#pragma once

#include "host/published.hpp"
#include "host/services.hpp"
#include "host/telemetry.hpp"

namespace marvessa {

// A settings text, with the attribute that holds it, so that a text that does not parse can be named.
struct SettingsText {
    py::Object text;
    std::string_view attribute;
};

#define SETTINGS_TEXT(name)                                                     \
    SettingsText name() const {                                                 \
        return {attr<py::Object>(py::name_of<#name>), std::string_view(#name)}; \
    }

struct Online_Context : py::Object {
    ATTRIBUTE(Telemetry, sim_info)
    ATTRIBUTE(UserSettings, settings)
    ATTRIBUTE(Chat, chat)
    ATTRIBUTE(Sound, sound)
    ATTRIBUTE(CarsList, cars_list)
    void _write_ac_log(const py::Object& class_name, const py::Object& message) const {
        call("_write_ac_log"_name, class_name, message);
    }
    void _write_ac_console(const py::Object& class_name, const py::Object& message) const {
        call("_write_ac_console"_name, class_name, message);
    }

    std::string app_path() const { return attr("app_path"_name).str(); }
    ATTRIBUTE(std::optional<std::string>, objects_path)
    std::string driver_steam_guid() const { return attr("driver_steam_guid"_name).str(); }

    ATTRIBUTE(Number, ac_video_width)
    ATTRIBUTE(Number, ac_video_hight)
    ATTRIBUTE(bool, settings_app_active)  // the driver is arranging the windows
    ATTRIBUTE(bool, force_app_visible)
    ATTRIBUTE(bool, app_activated)
    ATTRIBUTE(bool, run_rendering)
    ATTRIBUTE(bool, next_rendering_blink_on)

    ATTRIBUTE(bool, race_session_already_started)
    ATTRIBUTE(std::optional<int>, race_first_car_id)
    ATTRIBUTE(std::optional<int>, race_laps_completed)

    SETTINGS_TEXT(rulefold_content)
    SETTINGS_TEXT(ac_settings_content)
    SETTINGS_TEXT(circfold_content)
    ATTRIBUTE(py::Object, track_drs_content)

    ATTRIBUTE(bool, abcd)  // the server side takes penalty messages
    ATTRIBUTE(MessageList, important_messages_list)
    ATTRIBUTE(MessageList, tcp_messages_list)

    ATTRIBUTE(RulesView, rulefold)
    ATTRIBUTE(TrackView, circfold)
    ATTRIBUTE(PitLaneView, boxvale)
    ATTRIBUTE(WarningsView, notarel)
    ATTRIBUTE(LedgerView, penalties)
    ATTRIBUTE(SafetyCarView, safety_car)
    ATTRIBUTE(CuttingView, cutting)
    ATTRIBUTE(SpeedingView, speeding)
    ATTRIBUTE(BlueFlagView, cars_on_the_track)
};

}  // namespace marvessa
