/*
 * Keeps outlines and answers whether a car is in a zone. An Area holds its points twice once
 * Python has asked for them, as polygon for the rules and as a list for scripts, and adding a
 * point updates both.
 */
#include "host/zone.hpp"

#include "core/lap.hpp"

namespace marvessa {

// Only the handle is dropped: a list that a script still holds keeps its old points, and the next
// _get_area makes a new one.
void Area::_reset_area() {
    polygon.clear();
    handed_out_ = {};
}

void Area::_add_point(double x, double z) {
    polygon.push_back({x, z});
    if (handed_out_.is_set()) py::Object(handed_out_).call("append"_name, GroundPoint{x, z});
}

const py::Object& Area::_get_area() {
    if (!handed_out_.is_set()) handed_out_ = py::to_python(polygon);
    return handed_out_;
}

// The stretch counts only when both ends are set; with one missing, the outline alone decides.
bool Sector::contains(double lap_position, double x, double z) const {
    if (start && end && !is_between(lap_position, *start, *end)) return false;
    return area->polygon.empty() || is_inside(x, z, area->polygon);
}

// _set_not_cutting does not undo the second line: clean stays false until _set_clean.
void Sector::_set_cutting() {
    cutting = true;
    clean = false;
}

void add_zone_classes(const py::Module& module) {
    py::Class<Area>(module, "Area", "An outline on the ground, as [x, z] points.")
        .constructor<>()
        .METHOD(_add_point, "x", "z")
        .METHODS(_reset_area, _get_area)
        .FIELD_AS(polygon, _get_area());

    using Place = std::optional<double>;
    py::Class<Sector>(module, "Sector", "A named zone: a stretch of the lap and an outline.")
        .constructor<Place, Place, py::Ref<Area>, std::string>("start", "end", "area", "name")
        .METHOD(_add_point, "x", "z")
        .METHOD(_set_max_out_speed, "speed")
        .METHODS(_get_start, _get_area, _set_in_sector, _set_not_in_sector, _set_cutting, _set_not_cutting,
                 _set_clean)
        .FIELDS(start, end, area, name, polygon, max_speed, max_out_speed, min_time, cutting, start_time,
                in_sector, clean);
}

}  // namespace marvessa
