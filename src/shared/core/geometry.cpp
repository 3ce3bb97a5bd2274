#include "core/geometry.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace marvessa {
namespace {

// An edge owns its upper end only, so a ray through a corner counts once and a level edge never.
bool ray_crosses(double x, double z, const GroundPoint& from, const GroundPoint& to) {
    const bool in_reach =
        z > std::min(from.z, to.z) && z <= std::max(from.z, to.z) && x <= std::max(from.x, to.x);
    return in_reach && (from.x == to.x || x <= (z - from.z) * (to.x - from.x) / (to.z - from.z) + from.x);
}

}  // namespace

double straight_distance(const WorldPosition& a, const WorldPosition& b) {
    const double dx = a.x - b.x;
    const double dy = a.y - b.y;
    const double dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

bool is_inside(double x, double z, const Polygon& polygon) {
    if (polygon.empty()) throw std::out_of_range("the polygon has no points");
    bool inside = false;
    GroundPoint from = polygon.back();
    for (const GroundPoint& to : polygon) {
        if (ray_crosses(x, z, from, to)) inside = !inside;
        from = to;
    }
    return inside;
}

}  // namespace marvessa
