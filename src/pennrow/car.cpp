#include "car.hpp"

#include <utility>

#include "core/lap.hpp"
#include "host/simulator.hpp"

namespace marvessa {

void Car::_set_disconnected() {
    connected = false;
    _reset();
}

void Car::_set_position(Int lap, double position) {
    if (!first_session_lap) first_session_lap = lap;
    last_session_lap = lap;
    last_laps_count = std::exchange(laps_count, lap);
    last_norm_position = std::exchange(norm_position, position);
    ac_laps_count = ac::lap_count(car_id);
}

// The pit exit may lie before the line, so a place ends the out-lap only once the car has been seen in its
// second half.
void Car::follow_outlap(bool in_pits, double end) {
    if (in_pits) return _set_in_boxvale();
    if (in_boxvale) _set_outlap();
    if (!outlap) return;
    if (ac_laps_count > boxvale_lap) return _reset_outlap();

    const double place = position();
    const double half = end / 2;
    if (driving_outlap) {
        if (place > end || (0 < place && place < half)) _reset_outlap();
    } else if (half < place && place < end) {
        _set_driving_outlap();
    }
}

void Car::_set_in_boxvale() {
    _reset_outlap();
    in_boxvale = true;
    boxvale_lap = ac_laps_count;
}

void Car::_set_outlap() {
    in_boxvale = false;
    outlap = true;
}

void Car::_reset_outlap() {
    outlap = driving_outlap = new_lap = false;
    boxvale_lap = 0;
}

void Car::_set_new_lap(Int lap) {
    new_lap = true;
    boxvale_lap = lap;
}

void Car::_set_second_outlap() {
    second_outlap = true;
    boxvale_lap = ac_laps_count;
}

// The server side counts a lap a moment after the car has finished it; this bridges one frame of that.
bool Car::has_just_crossed_line_uncounted() const {
    return laps_count == last_laps_count && last_norm_position &&
           has_crossed_line(*last_norm_position, position());
}

Number Car::race_laps() const {
    const Number laps = laps_count.value();
    return laps > 0 && has_just_crossed_line_uncounted() ? laps + 1 : laps;
}

// The grid lies before the line, so a place on the first lap says nothing about the order of the race.
Number Car::race_distance() const {
    const Number laps = race_laps();
    return laps > 0 ? laps + position() : 0;
}

}  // namespace marvessa
