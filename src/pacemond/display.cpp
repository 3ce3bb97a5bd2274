// What the safety car window shows. It asks the engine anew in every drawn frame.
#include "host/library.hpp"
#include "pacemond.hpp"

namespace marvessa {
namespace {

constexpr double GREEN_LIGHT_SECONDS = 10;

}  // namespace

void Pacemond::_render_app() {
    if (safety_car.red_flag()) {
        show_red_flag();
    } else if (safety_car.show_pacemond()) {
        show_phase();
    } else {
        show_racing();
    }
}

// The window goes blank, once, and stays so until the next session.
void Pacemond::show_red_flag() const {
    if (safety_car.red_flag_set()) return;
    for (const Control* signal : signals()) signal->hide();
    safety_car.mark_red_flag_set();
}

// A new phase cuts a green light short.
void Pacemond::show_phase() {
    if (safety_car.race_safety_car()) {
        ShownPhase::operator=({.race_safety_car = true});
        show_only(safety_car_picture());
    } else if (safety_car.formation_lap()) {
        rolling_start = true;
        race_started = false;
        show_only(safety_car.red_light() ? safety_car_red_light : safety_car_picture());
    }
}

// The end of a phase that the driver has seen brings the green light for a while.
void Pacemond::show_racing() {
    if (race_started) {
        if (!is_due(hide_safety_car_green_light_time, wall_clock())) return;
        hide_safety_car_green_light_time = 0;
        _hide_app();
        race_started = false;
    } else if (std::exchange(race_safety_car, false) || std::exchange(rolling_start, false)) {
        begin_green_light();
    } else {
        _hide_app();
    }
}

void Pacemond::begin_green_light() {
    hide_safety_car_green_light_time = wall_clock() + GREEN_LIGHT_SECONDS;
    race_started = true;
    show_only(safety_car_green_light);
}

const Control& Pacemond::safety_car_picture() const {
    return safety_car.sc_light_off() ? safety_car_indicator_off : safety_car_indicator_on;
}

std::array<const Control*, 4> Pacemond::signals() const {
    return {&safety_car_indicator_on, &safety_car_indicator_off, &safety_car_green_light,
            &safety_car_red_light};
}

void Pacemond::show_only(const Control& picture) {
    for (const Control* signal : signals()) signal->set_visible(signal == &picture);
    app_showed = true;
}

void Pacemond::_show_app() {
    if (app_showed) return;
    safety_car_indicator_on.show();
    virtual_safety_car_indicator_on.show();
    app_showed = true;
}

void Pacemond::_hide_app() {
    if (!app_showed) return;
    for (const Control* signal : signals()) signal->hide();
    virtual_safety_car_indicator_on.hide();
    virtual_safety_car_indicator_off.hide();
    delta_time.display.hide();
    app_showed = false;
}

}  // namespace marvessa
