#include "car.hpp"

#include <stdexcept>

#include "host/simulator.hpp"

namespace marvessa {
namespace {

// The frame walks every zone of every car, so a count that no track can have is an error.
constexpr Int MAX_ZONES = 10'000;

std::vector<py::Ref<DRS_Zone>> zone_states(Int count) {
    if (count > MAX_ZONES)
        throw std::overflow_error(fill_in("{0} is too large for a number of zones", count));
    std::vector<py::Ref<DRS_Zone>> states;
    for (Int ind = 0; ind < count; ++ind) states.push_back(py::Ref<DRS_Zone>::make(ind));
    return states;
}

}  // namespace

void DRS_Zone::_set_crossing_detection(double timestamp, Int lap) {
    cross_detec_timestamp = timestamp;
    cross_detec_lap = lap;
    cross_detec_now = true;
}

Car::Car(Int id, Int drs_zones_count) : id(id), drs_zones_list(zone_states(drs_zones_count)) {}

void Car::_initialize() {
    connected = false;
    model.reset();
    safety_car.reset();
    norm_pos.reset();
    followed_at.reset();
    in_boxvale.reset();
    for (const auto& state : drs_zones_list) state->_initialize();
}

// The model is read before the connection is kept, so that a read that fails leaves both to the next frame.
void Car::_set_connected() {
    model = ac::getCarName(id);
    connected = true;
}

void Car::_set_in_boxvale() {
    in_boxvale = true;
    for (const auto& state : drs_zones_list) state->cross_detec_now = false;
}

}  // namespace marvessa
