// Where the car is: in which zones, and with how many wheels off the track.
#include "cutting.hpp"

namespace marvessa {
namespace {

constexpr int ALL_WHEELS = 4;

// On the track a tyre sheds its dirt, so one that is dirty and not getting cleaner is off it.
int count_soiling(const Physics::PerWheel& dirt, const Physics::PerWheel& last_dirt) {
    int count = 0;
    for (std::size_t wheel = 0; wheel < dirt.size(); ++wheel) {
        if (dirt[wheel] > 0 && dirt[wheel] >= last_dirt[wheel]) ++count;
    }
    return count;
}

}  // namespace

bool Cutting::_is_car_in_sector(const Zone& sector) const {
    return sector->contains(car_position, car_position_x, car_position_z);
}

bool Cutting::is_car_in_any(const Zones& zones) const {
    return std::ranges::any_of(zones, [this](const Zone& zone) { return _is_car_in_sector(zone); });
}

// The dirt is followed in the pits too, so that it is always compared with the frame before. After a reset
// there is none: the levels are only taken in.
void Cutting::_set_number_of_tyres_out() {
    if (!enabled) {
        number_of_tyres_out = 0;
        return;
    }
    const Physics physics = sim_info.physics();
    const auto dirt = tyre_dirt_level_enabled ? physics.tyreDirtyLevel() : Physics::PerWheel{};
    number_of_tyres_out = in_boxvale ? 0 : count_tyres_out(physics, dirt);
    last_dirty = dirt;
    dirt_known = true;
}

int Cutting::count_tyres_out(const Physics& physics, const Physics::PerWheel& dirt) const {
    const int reported = physics.numberOfTyresOut();
    if (reported < ALL_WHEELS && is_car_in_any(prohibited_sectors)) return ALL_WHEELS;
    return dirt_known ? std::max(reported, count_soiling(dirt, last_dirty)) : reported;
}

}  // namespace marvessa
