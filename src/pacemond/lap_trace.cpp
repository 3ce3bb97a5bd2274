// A trace of the local car's current lap, for the entry script: where it was, and when.
#include "core/lap.hpp"
#include "host/library.hpp"
#include "safety_car.hpp"

namespace marvessa {
namespace {

constexpr LapRange AROUND_LINE{0.95, 0.05};

}  // namespace

// A visit to the pits or a cut ends the trace until the next lap.
void Safety_Car::_save_lap() {
    const double position = sim_info.graphics().normalizedCarPosition();
    const double now = wall_clock();
    if (has_crossed_line(last_position, position, AROUND_LINE)) begin_trace(now);
    if (valid_lap && (ac::in_pit_lane_or_box(LOCAL_CAR) || online_obj.cutting().cutting_detected()))
        valid_lap = false;
    if (valid_lap && is_due(next_save_lap_time, now)) {
        lap_time.push_back({position, now - lap_time_start});
        next_save_lap_time = now + SAVE_DELAY;
    }
    last_position = position;
}

void Safety_Car::begin_trace(double now) {
    lap_time.clear();
    lap_time_start = now;
    valid_lap = true;
    next_save_lap_time = now + SAVE_DELAY;
}

}  // namespace marvessa
