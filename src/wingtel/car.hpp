// What DRS control remembers of each car. A flag without a value has not been observed yet.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "python/binder.hpp"

namespace marvessa {

// One car's state in one zone.
struct DRS_Zone {
    explicit DRS_Zone(Int ind) : ind(ind) {}

    void _initialize() { *this = DRS_Zone(ind); }
    void _set_crossing_detection(double timestamp, Int lap);

    Int ind;  // of the zone in the zone list

    // The last pass over the detection line.
    std::optional<double> cross_detec_timestamp;
    std::optional<Int> cross_detec_lap;
    std::optional<bool> cross_detec_now;  // it was in this frame

    // Kept for the local car only.
    bool use_enabled = false;             // earned at the detection line, for this visit
    bool curr_activ_zone_pit = false;     // this visit led through the pit lane
    std::optional<bool> curr_activ_zone;  // in the activation zone
    std::optional<bool> enter_activ_zone_now;
};

// One slot of the server. Its list of zone states is fixed, so it can be walked across calls into the host.
struct Car {
    Car(Int id, Int drs_zones_count);

    void _initialize();
    void _set_connected();
    void _set_disconnected() { _initialize(); }
    void _set_safety_car() { safety_car = true; }
    void _set_in_boxvale();

    const Int id;
    bool connected = false;
    std::optional<std::string> model;
    std::optional<bool> safety_car;
    std::optional<double> norm_pos;
    std::optional<double> followed_at;  // when `norm_pos` was read
    std::optional<bool> in_boxvale;     // in the pit lane or its box
    const std::vector<py::Ref<DRS_Zone>> drs_zones_list;
};

using CarRef = py::Ref<Car>;

}  // namespace marvessa
