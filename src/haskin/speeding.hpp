#pragma once

#include "core/ladder.hpp"
#include "host/detector.hpp"
#include "host/rule_answer.hpp"
#include "host/settings_reading.hpp"
#include "host/zone.hpp"

namespace marvessa {

inline constexpr std::string_view SOUND_SPEEDING = "speeding";
inline constexpr std::string_view CONFIG_SECTION_NAME = "Speeding";

// Starts anew with each session.
struct SpeedingSession {
    bool entry_boxvale = false;  // from the pit entry until the car is fully out again
    bool speeding = false;       // for a moment after an entry above the limit
    bool was_speeding = false;
    double reset_entry_boxvale = 0;    // the end of that moment
    bool session_ended = false;        // entries are still measured, but cost nothing
    bool hide_haskin = false;          // the car has taken a line that does not lead into the pit lane
    std::optional<bool> seen_in_pits;  // by the last update; none before the first of the session
};

// Judges the speed in the one frame in which the local car enters the pit lane.
class Speeding : public Detector, public SpeedingSession {
public:
    using Detector::Detector;

    // settings.cpp
    void _ac_main();
    void _read_settings();

    // speeding.cpp
    void _ac_update();

    void _new_session() {
        SpeedingSession::operator=({});
        untold_disqualification.reset();
    }
    void _end_session() { session_ended = true; }
    bool _get_new_speeding() const { return speeding && !was_speeding; }
    bool _get_enabled() const { return enabled; }
    RuleAnswer _rule_answer() const {
        return answer_of("pit-lane speeding", {}, enabled, off_by, ladder.steps, penalties);
    }
    Int _get_speed_limit() const { return speed_limit; }
    std::string _get_penalty_list_desc() const { return ladder.description(); }

    TrackView circfold;
    PitLaneView boxvale;

    bool enabled = false;
    std::string off_by;   // what keeps the check from acting, as its reading found it
    Int speed_limit = 0;  // km/h
    Ladder ladder;
    py::Ref<Sector> no_entry_pit_line_area;  // before the pit entry, where only a car that stays out drives
    bool no_entry_pit_line_area_set = false;

    Int speed = 0;  // km/h at the last pit entry

private:
    bool read_limit(const SettingsReading& rules);
    bool read_penalties(const SettingsReading& rules);
    void read_no_entry_area(const SettingsReading& track);
    void log_settings() const;

    void judge_entry(const Graphics& graphics);
    void announce(Int session, const Penalty& penalty, const Offence& offence);
    void tell_disqualification();
    bool has_left_approach(const Graphics& graphics) const;
    bool is_in_no_entry_area(const Graphics& graphics) const;
};

}  // namespace marvessa
