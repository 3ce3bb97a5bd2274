// Following the car out of the pit lane.
#include "crossing.hpp"

namespace marvessa {
namespace {

constexpr std::string_view CROSSING_WARNING = "Crossing pit lane exit line";

}  // namespace

void Crossing::_ac_update(const UserSettings& current_settings) {
    settings = current_settings;
    if (!enabled.value()) return;
    if (!penalty && !crossing_possibile && is_in_exit_lane()) crossing_possibile = true;
    if (crossing_possibile && is_pass_over()) crossing_possibile = false;
    if (!penalty && is_over_the_line()) take_crossing();
    if (penalty && is_pass_over()) penalty = false;
}

// Two frames in the lane are needed, so a car on the track is not armed by a flicker of the pit-lane flag.
bool Crossing::is_in_exit_lane() const {
    return boxvale.in_boxvale() && boxvale.was_in_boxvale() &&
           boxvale._is_car_between(normalized_start_position, normalized_end_position);
}

// The car stands in its box or is on the rest of the lap, to which both ends of the window belong.
bool Crossing::is_pass_over() const {
    return boxvale.in_pit_stop() ||
           boxvale._is_car_between(normalized_end_position, normalized_start_position);
}

bool Crossing::is_over_the_line() const {
    if (sim_info.graphics().status() == AC_PAUSE || !crossing_possibile || boxvale.in_pits()) return false;
    const GroundPoint car{boxvale.car_position_x(), boxvale.car_position_z()};
    return !is_inside(car.x, car.z, exit_area);
}

// Only a race has penalties; in the other sessions a crossing is just made known, and once racing has ended
// it is neither. The pass is marked once the penalty is kept, before any message, so that a message that
// fails is not tried again in every frame.
void Crossing::take_crossing() {
    const Int session = sim_info.graphics().session();
    const bool ended = session_ended || penalties.racing_ended();
    const bool penalised = !ended && session == AC_SESSION_RACE;
    Offence offence{.cause_code = PENALTY_CAUSE_CROSSING, .name = "crossing"};
    if (penalised) announcer(SOUND_CROSSING).enter_in_ledger(race_penalty, offence);
    penalty = true;
    if (ended) return;

    offence.lap = online_obj.cars_list().local_lap_number();  // only the chat line names it
    if (penalised) {
        announcer(SOUND_CROSSING).announce(race_penalty, offence);
    } else {
        const std::string_view kind = session == AC_SESSION_QUALIFY ? "qualify lap" : "lap";
        announcer(SOUND_CROSSING)
            .report(CROSSING_WARNING, fill_in("{0} on {1} {2}", CROSSING_WARNING, kind, *offence.lap));
    }
}

}  // namespace marvessa
