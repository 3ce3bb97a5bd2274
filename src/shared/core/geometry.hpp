// Places in the world, in metres: x and z span the ground, y is the height.
#pragma once

#include <tuple>
#include <vector>

namespace marvessa {

struct WorldPosition {
    double x = 0;
    double y = 0;
    double z = 0;

    auto items() const { return std::tuple(x, y, z); }
};

double straight_distance(const WorldPosition& a, const WorldPosition& b);

struct GroundPoint {
    double x = 0;
    double z = 0;

    auto items() const { return std::tuple(x, z); }
};

// Closed: the last point joins the first.
using Polygon = std::vector<GroundPoint>;

// The even-odd rule, with a ray towards growing x. An empty polygon is an error.
bool is_inside(double x, double z, const Polygon& polygon);

}  // namespace marvessa
