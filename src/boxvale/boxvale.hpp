#pragma once

#include <optional>

#include "host/component.hpp"
#include "host/settings_reading.hpp"

namespace marvessa {

// Where the car is with regard to the pits; starts anew with each session.
struct PitPresence {
    bool in_boxvale = false;   // in the pit lane, and not standing in the box
    bool in_pit_stop = false;  // standing in its own box
    bool was_in_boxvale = false;
    bool was_in_pit_stop = false;
    double last_car_normalized_position = 0;
    bool first_ac_update = true;
    // km/h: read in the first frame since the car was last seen out of the pits, so the speed of its entry,
    // also when the frame of the entry failed after reading it and the entry is seen a frame late.
    std::optional<double> entry_speed;
    // Out of the pits by the simulator's flag for a frame or two where the lane runs: a pass goes on.
    bool in_lane_flag_gap = false;
    Int lane_flag_gap_frames = 0;
};

// The pit lane of this track, from the settings or learned on the way; kept across sessions.
// A position counts only while its `_set` flag is true.
struct PitGeometry {
    double normalized_start_position = 0;  // the entry
    WorldPosition start_position;
    bool start_position_set = false;
    bool start_position_from_settings = false;

    double normalized_end_position = 0;  // the exit
    WorldPosition end_position;
    bool end_position_set = false;
    bool end_position_from_settings = false;

    double normalized_penalty_start_position = 0;  // the optional serving lines
    bool penalty_start_position_set = false;
    double normalized_penalty_end_position = 0;
    bool penalty_end_position_set = false;

    WorldPosition pit_stop_position;
    bool pit_stop_position_set = false;

    double boxvale_normalized_length = 0;
    bool force_in_boxvale = false;
    bool qualify_double_outlap = false;
};

// Tracks whether the local car is in the pit lane or its box. It runs first in every frame.
class Boxvale : public Component, public PitPresence, public PitGeometry {
public:
    using Component::Component;

    void _ac_main();
    void _read_settings();
    void _new_session();
    void _ac_update();

    bool _is_car_between(double start_position, double end_position) const;
    void _compute_boxvale_normalized_length();
    bool _check_boxvale_penalty_start_position(std::optional<double> normalized_position) const;
    bool _check_boxvale_penalty_end_position(std::optional<double> normalized_position) const;

    Telemetry sim_info;
    TrackView circfold;
    double track_length = 0;
    WorldPosition car_position;
    double car_normalized_position = 0;

private:
    void read_exit(const SettingsReading& track);
    void read_entry(const SettingsReading& track);
    void read_serving_lines(const SettingsReading& track);

    void remember_frame();
    void learn_box();
    bool learn_entry();
    bool learn_exit();
    void log_entry() const;
    void log_exit() const;
    double lane_length() const;
    void log_length() const;
    bool is_near_learned_box() const;
    bool is_lane_flag_plausible() const;
    bool is_held_in_lane() const;
    bool is_lane_flag_gap() const;
    void log_position(std::string_view step, std::string_view name, const WorldPosition& position) const;
};

}  // namespace marvessa
