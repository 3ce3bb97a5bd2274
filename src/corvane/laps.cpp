// The ledger's frame, and the countdown of the laps in which the head penalty must be served.
#include "core/lap.hpp"
#include "penalties.hpp"

namespace marvessa {
namespace {

// Part of a lap; a car that jumps further between two frames was moved, not driven.
constexpr double PASSING_REACH = 0.1;

bool has_passed(double point, double last_position, double position) {
    const bool was_before = is_strictly_between(last_position, lap_before(point, PASSING_REACH), point);
    const bool is_after =
        position == point || is_strictly_between(position, point, lap_after(point, PASSING_REACH));
    return was_before && is_after;
}

// A car that rolls back over the place stays behind it until it drives over it again; it was counted there.
// One set down further back, as in its box, counts the lap that it drives on over the place, also after a
// roll-back.
bool is_rolled_back(double point, double last_position, double position, bool was_rolled_back,
                    double track_length) {
    if (!is_within_rolling_reach(last_position, position, track_length)) return false;
    if (has_passed(point, position, last_position)) return true;
    return was_rolled_back && is_strictly_between(position, lap_before(point, PASSING_REACH), point);
}

}  // namespace

void Penalties::_ac_update() {
    const Graphics graphics = sim_info.graphics();
    // An end left unsettled is settled in the first frame that can read it, before any lap of it counts.
    settle_end();
    // Only a race has a start to judge.
    if (!launchet_checked && !graphics.is_race()) _set_launchet_checked();
    // Under a red flag the ledger stands still; what is open at the end becomes seconds.
    if (!red_flag) {
        // Both read before either is kept, so that a read that fails leaves the whole frame to the next one.
        const Int lap = graphics.lap_number();
        const double position = graphics.normalizedCarPosition();
        release_lost_penalty(lap);
        count_laps(lap, position);
        follow_pass(lap, position);
    }
    announce_disqualification();
    tell_final_time();
    keep_cockpit_camera();
}

// A lap that ends during a serving pass is counted with that pass's verdict. Either way the lap is used up
// before it is counted, so that a disqualification that fails half-way does not count it again.
void Penalties::count_laps(Int lap, double position) {
    const bool at_place = track_positon_for_penalty_laps_set;
    const double last_position = last_car_norm_position.value_or(position);
    const double way_from = way_to_place_from.value_or(position);
    // At the line, the lap counter's changes count nothing either while the car is back over it, nor as it
    // drives over it again.
    const bool rolls_back =
        is_rolled_back(counting_place(), last_position, position, rolled_back, track_length);
    const bool completed =
        !rolled_back && !rolls_back && is_lap_completed(lap, last_position, position, way_from);
    const bool at_entry = completed && at_place && !taking && is_entering_lane() && lies_after_pit_entry();
    last_car_norm_position = position;
    rolled_back = rolls_back;
    way_to_place_from = has_passed(counting_place(), last_position, position) ? counting_place() : way_from;
    // A pass holds its laps for its verdict; one whose penalty a reset or the server's word has taken away
    // judges nothing, and its laps count as outside.
    if (serves()) {
        if (at_place && completed) passed_counting_place = true;
        return;
    }
    current_lap = lap;
    if (at_entry) {
        lap_ended_at_entry = true;
    } else if (completed) {
        count_lap();
    }
}

// A car that turns in over a place just past the pit entry crosses it in the lane, as it does at any frame
// rate that sees the entry first.
bool Penalties::lies_after_pit_entry() const {
    if (!boxvale.start_position_set()) return false;
    const double entry = boxvale.normalized_start_position();
    return is_strictly_between(counting_place(), entry, lap_after(entry, PASSING_REACH));
}

// The lap is the frame's own: a pass through the lane does not move `current_lap` on.
bool Penalties::is_lap_completed(Int lap, double last_position, double position, double way_from) const {
    if (!track_positon_for_penalty_laps_set) return lap != current_lap.value_or(lap);
    const bool passed = has_passed(counting_place(), last_position, position);
    return passed && (lap > 1 || counts_on_first_lap(way_from));
}

// The start is no lap's end: on the first lap the place counts only where the car passes the pit entry on its
// way there from where it started, so that a penalty from the start has had an entry at which to be served.
bool Penalties::counts_on_first_lap(double way_from) const {
    if (!boxvale.start_position_set()) return false;
    return is_strictly_between(boxvale.normalized_start_position(), way_from, counting_place());
}

// Where laps are counted; 1 is the line, as 0 is.
double Penalties::counting_place() const {
    if (!track_positon_for_penalty_laps_set) return 0;
    const double place = track_positon_for_penalty_laps.value();
    return place >= 1 ? place - 1 : place;
}

// After the flag no lap counts against a penalty.
void Penalties::count_lap() {
    if (!has_open() || end_unsettled) return;
    const Record penalty = first_open();
    if (penalty->next_lap_left) {
        penalty->_set_not_next_lap_left();
    } else if (count_down(*penalty)) {
        announce_disqualification();
    }
}

void Penalties::_lap_driven() {
    const Record penalty = head();
    if (count_down(*penalty)) announce_disqualification();
}

// True when the lap leaves none in which to serve the penalty: the driver is out.
bool Penalties::count_down(Penalty_Details& penalty) {
    if (penalty.laps_left >= MAX_LAPS_TO_TAKE_PENALTY) return false;
    penalty._set_new_laps();
    if (penalty.laps_left >= 0) return false;
    disqualified = true;
    unannounced_disqualification = Disqualification{penalty.stop_time, penalty.laps};
    return true;
}

// The server hears of it only from the last line, so the lines go out again in a later frame until that one
// has gone; the sound is not worth them.
void Penalties::announce_disqualification() {
    if (!unannounced_disqualification) return;
    const auto [stop_time, laps] = *unannounced_disqualification;
    notarel._fixed_message("Disqualified! Penalty not taken");
    const std::string verdict = fill_in("Disqualified! {0} not taken", pit_lane_penalty_text(stop_time));
    chat._add_message(CHAT_OTHER_DRIVERS, verdict);
    chat._add_message(CHAT_PENALTY,
                      fill_in(laps > 1 ? "{0} within {1} laps" : "{0} within 1 lap", verdict, laps));
    chat._add_message(CHAT_SERVER_COMMAND, "Disqualified");
    unannounced_disqualification.reset();
    play_sound();
}

// A league may ban the outside cameras; watching another car stays free.
void Penalties::keep_cockpit_camera() const {
    if (end_session || !set_cockpit_camera || guid_no_penalty) return;
    if (ac::getFocusedCar() == LOCAL_CAR && !ac::isCameraOnBoard(LOCAL_CAR)) ac::set_cockpit_camera();
}

}  // namespace marvessa
