#pragma once

#include <optional>

#include "core/penalty.hpp"
#include "host/detector.hpp"
#include "host/rule_answer.hpp"
#include "host/settings_reading.hpp"

namespace marvessa {

inline constexpr std::string_view SOUND_CROSSING = "crossing";

// The car's present pass through the pit exit; starts anew with each session.
struct ExitPass {
    bool penalty = false;             // this pass has had its crossing
    bool crossing_possibile = false;  // armed: the car came into the exit window by the pit lane
    bool session_ended = false;
};

// A car that leaves the pit lane must keep inside the exit area until the end of the exit window.
// Leaving the area earlier is crossing the pit-exit line.
class Crossing : public Detector, public ExitPass {
public:
    using Detector::Detector;

    // settings.cpp
    void _ac_main();
    void _read_settings();
    std::string _get_penalty_list_desc() const { return race_penalty.setting_text(); }
    RuleAnswer _rule_answer() const {
        return answer_of("the pit-exit line", enabled == true, off_by, is_served(race_penalty), penalties);
    }

    // detection.cpp
    void _new_session() { ExitPass::operator=({}); }
    void _end_session() { session_ended = true; }
    void _ac_update(const UserSettings& current_settings);

    TrackView circfold;
    PitLaneView boxvale;

    std::optional<bool> enabled;           // nothing before start-up
    std::string off_by;                    // what keeps the line from being watched, as its reading found it
    double normalized_start_position = 0;  // the exit window
    double normalized_end_position = 0;
    Polygon exit_area;
    Penalty race_penalty;

private:
    bool read_exit_window(const SettingsReading& track);
    bool read_exit_area(const SettingsReading& track);
    void read_penalty();
    void log_settings() const;

    bool is_in_exit_lane() const;
    bool is_pass_over() const;
    bool is_over_the_line() const;
    void take_crossing();
};

}  // namespace marvessa
