// From which lap DRS is enabled: after the start, after a safety car, and on the server's word.
#include "host/library.hpp"
#include "wingtel.hpp"

namespace marvessa {
namespace {

// An entry of the restart list is a car's id, its completed laps, and more that is not needed here.
constexpr Int RESTART_LAPS_POSITION = 1;
constexpr Int RESTART_LAP = 1;  // still behind the safety car

}  // namespace

// The lap behind the safety car is no racing lap.
void Wingtel::set_starting_enable_lap() {
    const bool rolling = safety_car_obj.safety_car_start();
    const Number lap = Number(drs_lap.value()) + (rolling ? 1 : 0);
    new_min_laps_enabled = lap;
    log("_ac_update - client - {0} - DRS enabled from lap: {1} - time: {2}",
        rolling ? "rolling start" : "green light start (NO rolling start)", lap, wall_clock());
}

void Wingtel::_set_first_lap_enabled(std::optional<Number> first_lap_drs_enabled) {
    new_min_laps_enabled_temp = first_lap_drs_enabled;
    tell_log_and_console(fill_in("_set_first_lap_enabled - Server - DRS enabled from lap: {0} - time: {1}",
                                 first_lap_drs_enabled, wall_clock()));
}

void Wingtel::_set_use_unenabled() {
    set_use_unenabled = true;
    tell_log_and_console(fill_in("_ac_main - DRS NOT enabled - time: {0}", wall_clock()));
}

void Wingtel::tell_log_and_console(std::string_view line) const {
    const py::Object message = py::to_python(line);
    _ac_log(message);
    _ac_console(message);
}

// A restart counts from the car that has driven most laps, and never brings a pending lap forward. The list
// has the laps completed when the safety car's lights go off; the race restarts at the end of the lap under
// way.
void Wingtel::_race_safety_car_this_lap(const std::vector<py::Object>& green_flag_cars_list) {
    if (drs_penalties == false) return;
    for (const py::Object& entry : green_flag_cars_list) {
        const Number lap = entry.item<Number>(RESTART_LAPS_POSITION) + RESTART_LAP + drs_lap.value();
        new_min_laps_enabled_temp = std::max(new_min_laps_enabled_temp.value_or(lap), lap);
    }
}

// The order to disable wipes all that led towards enabling, also a lap that arrived together with it.
void Wingtel::obey_server() {
    const auto pending_lap = std::exchange(new_min_laps_enabled_temp, std::nullopt);
    if (pending_lap && !use_enabled) new_min_laps_enabled = pending_lap;
    if (set_use_unenabled) {
        DrsEnabling::operator=({});
        use_unenabled_sc = true;
    }
}

void Wingtel::update_enabling(const CarRef& car) {
    if (use_unenabled_sc && !_check_car_in_activation_zone(car)) use_unenabled_sc = false;
    if (use_enabled || !new_min_laps_enabled) return;

    if (test_just_not_zone) {
        enable_outside_zones(car);
    } else if (my_min_laps_enabled) {
        await_own_lap(car, *my_min_laps_enabled);
    } else {
        await_leader(car, *new_min_laps_enabled);
    }
    if (!use_enabled) return;
    notarel_obj._add_new("DRS enabled");
    my_min_laps_enabled.reset();
    set_use_unenabled = test_just_not_zone = false;
}

void Wingtel::await_own_lap(const CarRef& car, Int own_lap) {
    const Int laps = sim_info.graphics().completedLaps();
    if (laps > own_lap) use_enabled = true;
    if (laps == own_lap) enable_outside_zones(car);
}

// When the leader begins the enable lap, a car that is further round the lap has yet to reach the line, and
// gets DRS there.
void Wingtel::await_leader(const CarRef& car, Number enable_lap) {
    const auto leader_laps = online_obj.race_laps_completed();
    if (!leader_laps) return;
    if (*leader_laps > enable_lap) use_enabled = true;
    if (*leader_laps != enable_lap) return;

    const auto leader_id = online_obj.race_first_car_id();
    const auto leader = leader_id ? car_with_id(*leader_id) : std::nullopt;
    if (!leader || !(*leader)->norm_pos) return;
    if (leader_id == LOCAL_CAR || car->norm_pos < (*leader)->norm_pos) {
        enable_outside_zones(car);
    } else {
        my_min_laps_enabled = sim_info.graphics().completedLaps() + 1;
    }
}

// DRS does not come on in the middle of an activation zone.
void Wingtel::enable_outside_zones(const CarRef& car) {
    if (_check_car_in_activation_zone(car)) {
        test_just_not_zone = true;
    } else {
        use_enabled = true;
    }
}

}  // namespace marvessa
