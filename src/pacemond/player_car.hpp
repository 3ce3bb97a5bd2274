#pragma once

#include "core/number.hpp"

namespace marvessa {

// Where one car of the field stands during the formation lap.
struct Player_Car {
    explicit Player_Car(Int id) : id(id) {}

    void _initialize() { *this = Player_Car(id); }
    // The pits do not undo where the car has already been.
    void _set_not_on_the_track() {
        const bool seen_short_of_light_off = was_short_of_light_off;
        _initialize();
        was_short_of_light_off = seen_short_of_light_off;
    }

    void _set_first_total_position(Number position, bool before) {
        on_the_track = true;
        total_position = position;
        before_light_off = before;
    }

    void _set_new_total_position(Number position, bool before) {
        total_position = position;
        before_light_off = before_light_off || before;
    }

    Int _get_car_id() const { return id; }
    bool _get_on_the_track() const { return on_the_track; }
    bool _get_before_light_off() const { return before_light_off; }
    Number _get_total_position() const { return total_position; }

    Int id;
    bool on_the_track = false;
    Number total_position;                // completed laps plus the place on the lap
    bool before_light_off = false;        // the car may put the safety car's lights off
    bool was_short_of_light_off = false;  // seen on the track before the light-off window's end this session
};

}  // namespace marvessa
