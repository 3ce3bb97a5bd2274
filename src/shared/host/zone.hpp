// Zones of the track settings: a stretch of the lap, an outline on the ground, or both.
#pragma once

#include <optional>
#include <string>

#include "core/geometry.hpp"
#include "python/binder.hpp"

namespace marvessa {

// An outline needs this many points to enclose anything.
inline constexpr std::size_t MIN_OUTLINE_POINTS = 3;

struct Area {
    explicit Area(Polygon points = {}) : polygon(std::move(points)) {}

    bool is_outline() const { return polygon.size() >= MIN_OUTLINE_POINTS; }
    void _reset_area();
    void _add_point(double x, double z);
    // Python gets the same list each time, which goes on growing with the outline until the next reset.
    const py::Object& _get_area();

    Polygon polygon;

private:
    py::Object handed_out_;
};

struct Sector {
    Sector(std::optional<double> start, std::optional<double> end, py::Ref<Area> area, std::string name)
        : start(start), end(end), area(std::move(area)), name(std::move(name)) {}

    // A zone without a stretch spans the lap; one without an outline spans the width of the track.
    bool contains(double lap_position, double x, double z) const;

    std::optional<double> _get_start() const { return start; }
    py::Object _get_area() const { return area->_get_area(); }

    std::optional<double> start;
    std::optional<double> end;
    py::Ref<Area> area;
    std::string name;

    // Notes that a script can keep on a zone; no rule reads them.
    void _add_point(double x, double z) { polygon.push_back({x, z}); }
    void _set_in_sector() { in_sector = true; }
    void _set_not_in_sector() { in_sector = false; }
    void _set_cutting();
    void _set_not_cutting() { cutting = false; }
    void _set_clean() { clean = true; }
    void _set_max_out_speed(Number speed) { max_out_speed = std::max(max_out_speed, speed); }

    Polygon polygon;
    bool max_speed = true;
    Number max_out_speed;
    Number min_time;
    bool cutting = false;
    Number start_time;
    bool in_sector = false;
    bool clean = true;
};

void add_zone_classes(const py::Module& module);

}  // namespace marvessa
