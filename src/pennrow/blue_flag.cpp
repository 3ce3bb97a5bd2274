// When the local driver must let a car by.
#include <cmath>
#include <stdexcept>

#include "cars_on_the_track.hpp"

namespace marvessa {
namespace {

// How far a place lies behind another, as a part of the lap; across the line if need be.
double gap_behind(double ahead, double behind) {
    return behind > ahead ? ahead + 1 - behind : ahead - behind;
}

bool any_car(const Car& /*car*/) {
    return true;
}

}  // namespace

void Cars_On_The_Track::_ac_update() {
    _save_cars_position();
    const Graphics graphics = sim_info.graphics();
    if (has_ended(graphics)) {
        blue_flag = false;
        return;
    }
    if (graphics.is_race()) {
        blue_flag = _race_blue_flag();
    } else if (graphics.session() == AC_SESSION_QUALIFY || graphics.session() == AC_SESSION_PRACTICE) {
        blue_flag = _qualify_blue_flag();
    }
}

// The nearest car behind on the track, and of two abreast the one in the lower slot. The simulator is asked
// for the speed of each car that `is_watched`; one that is fast enough counts if it `has_right_of_way`.
std::optional<Cars_On_The_Track::Follower> Cars_On_The_Track::closest_follower(
    const Thresholds& thresholds, const auto& is_watched, const auto& has_right_of_way) const {
    const double my_position = local_car().position();
    std::optional<Follower> closest;
    for_each_car([&](const Car& car) {
        if (car.car_id == LOCAL_CAR || !car.connected || car.in_boxvale || !is_watched(car)) return;
        const double kmh = ac::speed_kmh(car.car_id);
        const bool counts = kmh > Number(thresholds.speed_trigger) && has_right_of_way(car);
        if (!counts) return;
        const double gap = gap_behind(my_position, car.position());
        if (gap < thresholds.spline && (!closest || gap < closest->gap)) closest = Follower{gap, kmh};
    });
    return closest;
}

// Only the closest car is timed: a faster one further back has to pass that one first.
bool Cars_On_The_Track::is_closing_in(const std::optional<Follower>& follower,
                                      const Thresholds& thresholds) const {
    if (!follower || is_standing(follower->kmh)) return false;
    const double metres = follower->gap * track_length;
    const double seconds = metres / (follower->kmh / 3.6);
    return metres < thresholds.distance && seconds < thresholds.time;
}

// A car that is ahead in the race and behind on the track is about to lap the driver. One that has covered
// the race's laps has finished: on its slowing-down lap it laps nobody, though the driver still races.
bool Cars_On_The_Track::_race_blue_flag() const {
    if (is_local_car_in_pits() || safety_car.no_overtaking()) return false;
    const Number my_distance = local_car().race_distance();
    const std::optional<Int> laps = race_laps();
    const auto is_ahead_in_race = [my_distance, laps](const Car& car) {
        const Number distance = car.race_distance();
        const bool finished = laps && car.race_laps() >= *laps;
        return distance > 1 && distance > my_distance && !finished;
    };
    return is_closing_in(closest_follower(race, any_car, is_ahead_in_race), race);
}

// A race run on time has no laps that say when a car has finished.
std::optional<Int> Cars_On_The_Track::race_laps() const {
    if (sim_info.isTimedRace()) return std::nullopt;
    const Int laps = sim_info.graphics().numberOfLaps();
    return laps > 0 ? std::optional(laps) : std::nullopt;
}

// A driver on his out-lap gives way to every car on a flying lap.
bool Cars_On_The_Track::_qualify_blue_flag() const {
    if (is_local_car_in_pits() || !local_car().outlap) return false;
    const auto is_on_flying_lap = [](const Car& car) { return !car.outlap; };
    return is_closing_in(closest_follower(qualify, is_on_flying_lap, any_car), qualify);
}

std::array<Number, 3> Cars_On_The_Track::_get_race_distance(const py::Ref<Car>& car) {
    return {car->race_laps(), car->position(), car->race_distance()};
}

// In space, whatever the name says.
double Cars_On_The_Track::_distance_2d(const std::vector<double>& v1, const std::vector<double>& v2) {
    if (v1.size() < 3 || v2.size() < 3) throw std::out_of_range("a point needs three coordinates");
    double squares = 0;
    for (std::size_t axis = 0; axis < 3; ++axis) squares += std::pow(v1[axis] - v2[axis], 2);
    return std::pow(squares, 0.5);
}

}  // namespace marvessa
