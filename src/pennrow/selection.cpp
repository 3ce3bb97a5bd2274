// Which flag each slot shows. In each rule the first line that holds decides.
#include <functional>

#include "host/library.hpp"
#include "pennrow.hpp"

namespace marvessa {
namespace {

constexpr double GREEN_FLAG_SECONDS = 10;

void show_only(const Flag* chosen, std::initializer_list<std::reference_wrapper<Flag>> slot) {
    for (Flag& flag : slot) flag.set_visible(&flag == chosen);
}

}  // namespace

void Pennrow::_set_red_flag() {
    show_red_flag = true;
    if (settings._get_corvane_sound()) sound_obj._play_sound(SOUND_RED_FLAG);
}

void Pennrow::_render_app() {
    const Int simulator_flag = sim_info.graphics().flag();
    show_only(choose_black(simulator_flag), {black, black_white});
    show_only(choose_blue(), {blue});
    show_only(choose_main(simulator_flag), {checkered, red, green, yellow, white});
}

const Flag* Pennrow::choose_black(Int simulator_flag) const {
    if (simulator_flag == AC_BLACK_FLAG || penalties.disqualified()) return &black;
    const bool warned =
        simulator_flag == AC_PENALTY_FLAG || has_penalty_to_serve() || cutting.invalid_qualify_lap();
    return warned ? &black_white : nullptr;
}

// A served penalty stays at the head of the queue for as long as the penalty window shows it.
bool Pennrow::has_penalty_to_serve() const {
    const Int queued = penalties.queue_length();
    return queued > 1 || (queued == 1 && !penalties._get_taken());
}

// The simulator's own blue flag is never shown, nor is its checkered one.
const Flag* Pennrow::choose_blue() const {
    if (show_checkered_flag || show_red_flag) return nullptr;
    return cars_on_the_track.blue_flag() ? &blue : nullptr;
}

// The finish and a new safety car end a restart; the other flags only cover its green while the time runs on.
const Flag* Pennrow::choose_main(Int simulator_flag) {
    if (show_checkered_flag) {
        end_restart();
        return &checkered;
    }
    if (show_red_flag) return &red;
    if (simulator_flag == AC_YELLOW_FLAG) return &yellow;
    if (simulator_flag == AC_WHITE_FLAG) return &white;
    if (safety_car._get_yellow_flag()) {
        end_restart();
        return &yellow;
    }
    return follow_restart() ? &green : nullptr;
}

// Whether the green flag is out. The safety car keeps its signal up until it is taken here, so the time
// counts from when the driver first sees the flag.
bool Pennrow::follow_restart() {
    if (race_restarted) {
        const double now = wall_clock();
        if (is_due(hide_race_restarted_time.real(), now)) end_restart();
        return race_restarted;
    }
    if (!safety_car._get_green_flag()) return false;
    hide_race_restarted_time = wall_clock() + GREEN_FLAG_SECONDS;
    race_restarted = true;
    safety_car._set_no_green_flag();
    return true;
}

void Pennrow::end_restart() {
    hide_race_restarted_time = 0;
    race_restarted = false;
}

}  // namespace marvessa
