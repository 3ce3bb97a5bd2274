// The rolling start: the field follows the safety car, whose lights go off when the first car reaches the
// light-off point. The first car past the start position brings the red light, and the green follows.
#include "host/library.hpp"
#include "safety_car.hpp"

namespace marvessa {

// The field moves off with the race clock, also when the local car stands on the grid or in its box.
void Safety_Car::run_rolling_start() {
    const Graphics graphics = sim_info.graphics();
    if (graphics.is_race() && first_ac_update) decide_start();
    if (!formation_lap) return;

    if (!race_started && graphics.iCurrentTime() > 0) {
        no_overtaking = true;
        race_started = true;
    }
    if (!race_started) return;
    if (red_light && is_due(green_light_show_time, wall_clock())) {
        show_green_light();
    } else {
        follow_field();
    }
}

// A driver who joins a running race has no formation lap.
void Safety_Car::decide_start() {
    if (!online_obj.race_session_already_started()) {
        formation_lap = safety_car_start;
        if (safety_car_start) show_pacemond = true;
    }
    first_ac_update = false;
}

// The lights change after the whole field has been seen, so the red light is at least a frame behind the
// light-off.
void Safety_Car::follow_field() {
    const CarsList lap_counter = online_obj.cars_list();
    Signals signals;
    for (std::size_t index = 0; index < cars_list_new.size(); ++index) {
        const py::Ref<Player_Car> car = cars_list_new[index];
        follow_car(*car, lap_counter, signals);
    }
    if (!formation_lap) return;  // the host has meanwhile begun a new session or deployed the safety car
    if (signals.red_light) show_red_light();
    if (signals.light_off) sc_light_off = true;
}

// A car that appears, from the pits or by joining, switches nothing in its first frame.
void Safety_Car::follow_car(Player_Car& car, const CarsList& lap_counter, Signals& signals) const {
    if (!ac::isConnected(car.id) || ac::in_pit_lane_or_box(car.id)) {
        if (car.on_the_track) car._set_not_on_the_track();
        return;
    }
    const double position = ac::spline_position(car.id);
    const double total_position = static_cast<double>(lap_counter._get_lap_completed(car.id)) + position;
    if (total_position < normalized_light_off_position_end) car.was_short_of_light_off = true;
    if (!car.on_the_track) {
        car._set_first_total_position(total_position, !is_in_light_off_window(total_position));
        return;
    }
    const bool puts_light_off =
        !sc_light_off && car.before_light_off && is_in_light_off_window(total_position);
    if (puts_light_off) signals.light_off = true;
    // Only a car that drove the formation lap through the light-off window brings the red light, not one
    // left standing on its grid slot.
    const bool passes_start = car.was_short_of_light_off && total_position > normalized_start_position;
    if (sc_light_off && !red_light && passes_start) signals.red_light = true;
    car._set_new_total_position(total_position, !puts_light_off);
}

bool Safety_Car::is_in_light_off_window(double total_position) const {
    return normalized_light_off_position < total_position &&
           total_position < normalized_light_off_position_end;
}

// The green light's time is fixed first: a sound that fails must not leave the light red for good.
void Safety_Car::show_red_light() {
    green_light_show_time = wall_clock() + green_light_delay.real();
    red_light = true;
    play(SOUND_RED_LIGHT);
}

void Safety_Car::show_green_light() {
    formation_lap = false;
    green_flag = true;
    red_light = false;
    no_overtaking = false;
    show_pacemond = false;
    green_light_show_time = 0;
    if (settings._get_corvane_sound()) py::succeeds([this] { sound._play_sound(SOUND_GREEN_LIGHT); });
}

}  // namespace marvessa
