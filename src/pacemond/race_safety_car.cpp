// The race safety car: the server deploys it and calls it in, and each driver races again from the end of
// the lap on which it comes in.
#include <stdexcept>

#include "safety_car.hpp"

namespace marvessa {
namespace {

// The server's entry is the car id and its completed laps; whatever follows them is ignored.
RestartEntry restart_entry(const py::Object& server_entry) {
    const auto items = server_entry.as<std::vector<py::Object>>();
    if (items.size() < 2) throw std::out_of_range("a restart entry needs a car id and its completed laps");
    return {
        .car_id = items[0].as<Int>(), .simulator_laps = std::nullopt, .server_laps = items[1].as<Number>()};
}

// A local car that is no further round the lap than a car that has just crossed the line has crossed it too,
// although neither counting says so.
bool is_local_car_behind_any(const std::vector<double>& positions) {
    return std::ranges::any_of(positions,
                               [](double position) { return ac::spline_position(LOCAL_CAR) <= position; });
}

bool is_beyond(Int laps, std::optional<Int> mark) {
    return mark && laps > *mark;
}

}  // namespace

void Safety_Car::deploy() {
    show_pacemond = true;
    race_safety_car = true;
    green_flag = false;
    ready_to_restart_race = false;
}

// A rolling start that is under way is abandoned without its green light.
void Safety_Car::_race_safety_car_on() {
    deploy();
    sc_light_off = false;
    formation_lap = false;
    no_overtaking = true;
    play(SOUND_SAFETY_CAR);
    notarel._add_new_blinking("Safety Car - no pass", BLINKING);
}

// A list that cannot be read changes nothing. Once it is read the order stands; the simulator's own counts,
// read after it, only let a crossing be seen sooner. After the end of racing no lap brings a restart, so the
// driver is told of none.
void Safety_Car::_race_safety_car_this_lap(const py::Object& server_list) {
    std::vector<RestartEntry> entries;
    for (const py::Object& server_entry : server_list.as<std::vector<py::Object>>())
        entries.push_back(restart_entry(server_entry));
    const bool racing_ended = penalties.racing_ended();
    green_flag_cars_list = std::move(entries);
    deploy();
    sc_light_off = true;
    count_simulator_laps();
    if (racing_ended) return;
    play(SOUND_SAFETY_CAR_THIS_LAP);
    notarel._add_new_blinking("Safety Car this lap", STEADY);
}

void Safety_Car::count_simulator_laps() {
    for (std::size_t index = 0; green_flag_cars_list && index < green_flag_cars_list->size(); ++index) {
        const Int laps = ac::lap_count((*green_flag_cars_list)[index].car_id);
        if (green_flag_cars_list && index < green_flag_cars_list->size())
            (*green_flag_cars_list)[index].simulator_laps = laps;
    }
}

// Also ends a rolling start that is under way: the race is released once.
void Safety_Car::_set_green_flag() {
    formation_lap = false;
    red_light = false;
    show_pacemond = false;
    race_safety_car = false;
    sc_light_off = false;
    green_flag = true;
    ready_to_restart_race = false;
    no_overtaking = false;
    my_green_flag_ac_laps.reset();
    my_green_flag_live_laps.reset();
}

void Safety_Car::check_restart() {
    if (!is_deployed() || !sc_light_off) return;
    if (!ready_to_restart_race) {
        await_first_car();
    } else if (is_own_lap_over()) {
        _set_green_flag();
    }
}

// With nobody on the track there is nobody to wait for.
void Safety_Car::await_first_car() {
    const Crossings crossed = find_crossings();
    if (!crossed.anyone_on_track || crossed.local_car || is_local_car_behind_any(crossed.positions)) {
        _set_green_flag();
    } else if (crossed.other_car) {
        arm_restart();
    }
}

// Either counting may be the first to see a car cross the line.
Safety_Car::Crossings Safety_Car::find_crossings() const {
    const CarsList lap_counter = online_obj.cars_list();
    Crossings crossed;
    for (std::size_t index = 0; green_flag_cars_list && index < green_flag_cars_list->size(); ++index) {
        const auto [car_id, simulator_laps, server_laps] = (*green_flag_cars_list)[index];
        if (!ac::is_surely_connected(car_id) || ac::in_pit_lane_or_box(car_id)) continue;
        crossed.anyone_on_track = true;

        const bool by_simulator = simulator_laps && ac::lap_count(car_id) > *simulator_laps;
        if (!by_simulator && lap_counter._get_lap_completed(car_id) == server_laps) continue;
        if (car_id == LOCAL_CAR) {
            crossed.local_car = true;
            break;
        }
        crossed.other_car = true;
        if (by_simulator) crossed.positions.push_back(ac::spline_position(car_id));
    }
    return crossed;
}

// From here on only the local car matters.
void Safety_Car::arm_restart() {
    green_flag_cars_list.reset();
    ready_to_restart_race = true;
    my_green_flag_ac_laps = ac::lap_count(LOCAL_CAR);
    my_green_flag_live_laps = online_obj.cars_list()._get_lap_completed(LOCAL_CAR);
}

// A driver who pits, or whose laps could not be read, is not held back.
bool Safety_Car::is_own_lap_over() const {
    return ac::in_pit_lane_or_box(LOCAL_CAR) || (!my_green_flag_ac_laps && !my_green_flag_live_laps) ||
           is_beyond(ac::lap_count(LOCAL_CAR), my_green_flag_ac_laps) ||
           is_beyond(online_obj.cars_list()._get_lap_completed(LOCAL_CAR), my_green_flag_live_laps);
}

}  // namespace marvessa
