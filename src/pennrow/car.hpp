#pragma once

#include <optional>

#include "core/number.hpp"

namespace marvessa {

// What is known of a car; starts anew with each session and with each driver in the slot.
struct CarProgress {
    // Laps as the server side counts them, and the place on the lap: nothing until the car has been seen.
    std::optional<Int> laps_count;
    std::optional<double> norm_position;
    std::optional<Int> last_laps_count;  // of the frame before
    std::optional<double> last_norm_position;

    bool in_boxvale = false;  // in the pit lane or in its box
    bool outlap = false;
    bool driving_outlap = false;  // has been seen in the second half of its out-lap
    Int ac_laps_count = 0;        // the simulator's own count
    Int boxvale_lap = 0;          // that count when the car was last in the pits

    // Notes for scripts; no rule reads them.
    std::optional<Int> first_session_lap;
    std::optional<Int> last_session_lap;
    bool new_lap = false;
    bool second_outlap = false;
    bool norm_pos_set = false;
    bool norm_pos_first_lap_set = false;
};

// One car slot of the simulator.
class Car : public CarProgress {
public:
    explicit Car(Int car_id) : car_id(car_id) {}

    void _reset() { CarProgress::operator=({}); }
    void _set_connected() { connected = true; }
    void _set_disconnected();
    void _set_position(Int lap, double position);

    // In the pits -> on the out-lap -> driving the out-lap -> on track. `end` is where an out-lap ends.
    void follow_outlap(bool in_pits, double end);
    void _set_in_boxvale();
    void _set_outlap();
    void _set_driving_outlap() { driving_outlap = true; }
    void _reset_outlap();
    void _set_new_lap(Int lap);
    void _set_second_outlap();

    // All three raise for a car that has not been seen.
    double position() const { return norm_position.value(); }
    Number race_laps() const;
    Number race_distance() const;  // in laps; 0 throughout the first

    const Int car_id;
    bool connected = false;

private:
    bool has_just_crossed_line_uncounted() const;
};

}  // namespace marvessa
