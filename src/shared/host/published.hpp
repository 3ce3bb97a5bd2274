// The components that the entry script publishes on the context, as the other modules see them.
#pragma once

#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "host/document.hpp"

namespace marvessa {

// Details of a penalty's cause for the server side, such as the measured speed.
using CauseParameters = std::optional<std::vector<std::string>>;

// For guarded reads: a document that is missing altogether counts as one in which every key is.
inline Document guarded_document(const py::Object& holder, py::Name& name) {
    return py::attempt([&] { return holder.attr<Document>(name); }).value_or(Document());
}

// `rulefold`
struct RulesView : py::Object {
    ATTRIBUTE(Document, config)     // the penalty settings
    ATTRIBUTE(Document, ac_config)  // the admin settings
    Document guarded_config() const { return guarded_document(*this, "config"_name); }
    Document guarded_ac_config() const { return guarded_document(*this, "ac_config"_name); }

    using Real = std::optional<double>;
    Real _get_normalized_light_off_position() const {
        return call<Real>("_get_normalized_light_off_position"_name);
    }
    Real _get_normalized_start_position() const { return call<Real>("_get_normalized_start_position"_name); }
    Real _get_green_light_delay() const { return call<Real>("_get_green_light_delay"_name); }
};

// `circfold`
struct TrackView : py::Object {
    ATTRIBUTE(Document, config)
    Document guarded_config() const { return guarded_document(*this, "config"_name); }
};

// `boxvale`
struct PitLaneView : py::Object {
    ATTRIBUTE(bool, in_boxvale)
    ATTRIBUTE(bool, in_pit_stop)
    ATTRIBUTE(bool, was_in_boxvale)
    ATTRIBUTE(bool, was_in_pit_stop)
    ATTRIBUTE(bool, first_ac_update)  // the session's first full frame is still to come
    ATTRIBUTE(std::optional<double>, entry_speed)
    ATTRIBUTE(bool, in_lane_flag_gap)  // out by the simulator's flag for a frame or two inside the lane
    ATTRIBUTE(double, car_position_x)
    ATTRIBUTE(double, car_position_z)
    ATTRIBUTE(double, car_normalized_position)

    ATTRIBUTE(bool, start_position_set)
    ATTRIBUTE(bool, start_position_from_settings)
    ATTRIBUTE(double, normalized_start_position)
    ATTRIBUTE(double, start_position_x)
    ATTRIBUTE(double, start_position_y)
    ATTRIBUTE(double, start_position_z)
    ATTRIBUTE(bool, end_position_from_settings)
    ATTRIBUTE(double, normalized_end_position)

    ATTRIBUTE(bool, penalty_start_position_set)
    ATTRIBUTE(double, normalized_penalty_start_position)
    ATTRIBUTE(bool, penalty_end_position_set)
    ATTRIBUTE(double, normalized_penalty_end_position)

    bool _is_between(double car_position, double start, double end) const {
        return call<bool>("_is_between"_name, car_position, start, end);
    }
    bool _is_car_between(double start, double end) const {
        return call<bool>("_is_car_between"_name, start, end);
    }

    // The model counts the box as not in the lane; "the pits" are both.
    bool in_pits() const { return in_boxvale() || in_pit_stop(); }
    bool was_in_pits() const { return was_in_boxvale() || was_in_pit_stop(); }
    bool just_entered() const { return in_boxvale() && !was_in_pits(); }
    // A pass through the pits outlasts a frame or two in which the simulator's pit-lane flag drops.
    bool in_pass() const { return in_pits() || in_lane_flag_gap(); }
    bool fully_out() const { return !in_pass() && !was_in_pits(); }
    WorldPosition entry_point() const { return {start_position_x(), start_position_y(), start_position_z()}; }
};

// `notarel`
struct WarningsView : py::Object {
    void _add_new(std::string_view text) const { call("_add_new"_name, text); }
    void _add_new_blinking(std::string_view text, bool blinking) const {
        call("_add_new_blinking"_name, text, blinking);
    }
    void _add_new_blinking_lap(std::string_view text, bool blinking, Int lap) const {
        call("_add_new_blinking_lap"_name, text, blinking, lap);
    }
    void _fixed_message(std::string_view text) const { call("_fixed_message"_name, text); }
};

inline constexpr bool BLINKING = true;
inline constexpr bool STEADY = false;

// What a rule answers to the summary before the race: its name, and what keeps it from acting ("by penalty
// settings [Cutting] WHEELS_OUT = 4"), which is empty while it is in force.
struct RuleAnswer {
    std::string rule;
    std::string off_by;

    auto items() const { return std::tuple(rule, off_by); }
};

// `penalties`
struct LedgerView : py::Object {
    void _add_new_to_taken(Int stop_time, std::string_view cause, bool current_boxvale, Int laps_left,
                           std::string_view cause_code, const CauseParameters& parameters) const {
        call("_add_new_to_taken"_name, stop_time, cause, current_boxvale, laps_left, cause_code, parameters);
    }
    void _add_new_time(Int seconds, std::string_view cause, std::string_view cause_code,
                       const CauseParameters& parameters) const {
        call("_add_new_time"_name, seconds, cause, cause_code, parameters);
    }

    void _set_disqualified() const { call("_set_disqualified"_name); }
    bool _get_launchet_checked() const { return call<bool>("_get_launchet_checked"_name); }
    void _set_launchet_checked() const { call("_set_launchet_checked"_name); }
    Int _get_laps_to_take() const { return call<Int>("_get_laps_to_take"_name); }
    RuleAnswer _rule_answer() const { return call<RuleAnswer>("_rule_answer"_name); }
    bool _get_track_positon_for_penalty_laps_set() const {
        return call<bool>("_get_track_positon_for_penalty_laps_set"_name);
    }

    ATTRIBUTE(bool, disqualified)
    ATTRIBUTE(bool, red_flag)  // the ledger stands still
    ATTRIBUTE(bool, session_ended)
    // The end of racing, kept by the ledger alone: after the session's end or a red flag no rule judges the
    // driving, whichever components the host told.
    bool racing_ended() const { return red_flag() || session_ended(); }
    Int queue_length() const { return attr("penalties"_name).length(); }
    Int _get_penalties_ammount() const { return call<Int>("_get_penalties_ammount"_name); }
    Int _get_not_taken_penalties_ammount() const {
        return call<Int>("_get_not_taken_penalties_ammount"_name);
    }
    Number _get_tot_time_penalty() const { return call<Number>("_get_tot_time_penalty"_name); }

    // The head of the queue.
    bool _get_taken() const { return call<bool>("_get_taken"_name); }
    bool _get_taking() const { return call<bool>("_get_taking"_name); }
    bool _get_retake() const { return call<bool>("_get_retake"_name); }
    Int _get_laps_left() const { return call<Int>("_get_laps_left"_name); }
    double _get_stop_time() const { return call<double>("_get_stop_time"_name); }
    double _get_stop_time_left() const { return call<double>("_get_stop_time_left"_name); }
    py::Object _get_penalty_desc() const { return call("_get_penalty_desc"_name); }
    py::Object _get_cause() const { return call("_get_cause"_name); }
    void _delete() const { call("_delete"_name); }
};

// `safety_car`
struct SafetyCarView : py::Object {
    ATTRIBUTE(std::optional<std::string>, car_model)
    ATTRIBUTE(bool, safety_car_start)
    ATTRIBUTE(bool, show_pacemond)  // a safety-car phase is in force
    ATTRIBUTE(bool, no_overtaking)
    ATTRIBUTE(bool, race_safety_car)
    ATTRIBUTE(bool, formation_lap)
    ATTRIBUTE(bool, red_light)
    ATTRIBUTE(bool, sc_light_off)
    ATTRIBUTE(bool, red_flag)
    ATTRIBUTE(bool, red_flag_set)
    void mark_red_flag_set() const { set_attr("red_flag_set"_name, true); }

    bool _get_yellow_flag() const { return call<bool>("_get_yellow_flag"_name); }
    bool _get_green_flag() const { return call<bool>("_get_green_flag"_name); }
    void _set_no_green_flag() const { call("_set_no_green_flag"_name); }
};

// `cutting`
struct CuttingView : py::Object {
    ATTRIBUTE(bool, enabled)
    ATTRIBUTE(bool, cutting)
    ATTRIBUTE(bool, cutting_detected)
    ATTRIBUTE(bool, cutting_saved)
    ATTRIBUTE(bool, post_cutting)
    ATTRIBUTE(bool, relevant_cutting_area)
    ATTRIBUTE(bool, began_after_end)  // the cut brings nothing
    ATTRIBUTE(Int, cutting_ammount)
    ATTRIBUTE(Int, total_warnings)
    ATTRIBUTE(bool, invalid_qualify_lap)
    ATTRIBUTE(bool, invalid_practice_lap)
};

// `speeding`
struct SpeedingView : py::Object {
    ATTRIBUTE(bool, entry_boxvale)
    ATTRIBUTE(Int, speed)
    ATTRIBUTE(Int, speed_limit)
    ATTRIBUTE(bool, hide_haskin)
};

// `cars_on_the_track`
struct BlueFlagView : py::Object {
    ATTRIBUTE(bool, blue_flag)
};

}  // namespace marvessa
