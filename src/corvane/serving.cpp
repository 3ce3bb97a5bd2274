// Judging a pass through the pit lane. Every pass with a penalty open is judged, meant to serve it or not.
#include <utility>

#include "core/lap.hpp"
#include "host/library.hpp"
#include "penalties.hpp"

namespace marvessa {

// A pass serves the penalty that was open as it began, while that stays open: one entered meanwhile, after
// the server's reset or by its word, is neither served nor charged by it.
bool Penalties::serves() const {
    return serving.is_set() && has_open() && first_open().raw() == serving.raw();
}

// Once the penalty of a pass has left the queue the pass serves nothing, and the laps that it held for its
// verdict are no one's.
void Penalties::release_lost_penalty(Int lap) {
    if (!serving.is_set() || serves()) return;
    serving = {};
    passed_counting_place = false;
    current_lap = lap;
}

void Penalties::follow_pass(Int lap, double position) {
    // A frame or two in which the simulator's pit-lane flag drops inside the lane neither end the pass nor
    // count as a frame in the lane.
    const bool in_pits = boxvale.in_pass();
    const bool entering = has_open() && !taking && is_entering_lane();
    seen_in_pits = in_pits;
    if (entering && !first_open()->current_boxvale) {
        begin_pass(first_open(), lap);
    } else if (serves() && in_pits) {
        const Record penalty = serving;  // a host call may call back and end the pass
        if (boxvale.in_pits() && boxvale.was_in_pits()) continue_pass(*penalty, position);
    } else if (serves() && !boxvale.was_in_pit_stop()) {
        // Out of the lane; a verdict that could not be read is judged again in the next frame.
        end_pass(lap);
    }
    // The lap that ended as the car turned in is the pass's, when one began.
    if (std::exchange(lap_ended_at_entry, false)) {
        if (serves()) {
            passed_counting_place = true;
        } else {
            count_lap();
        }
    }
    if (in_pits) return;

    last_no_penalty_norm_position = position;
    if (has_open()) first_open()->_set_not_current_boxvale();
    // This also ends a pass that left the pits straight from the box, where no verdict is read; a lap that
    // ended in the lane then counts as one outside.
    const bool lap_ended = serves() && passed_counting_place;
    if (taking) end_pass_without_verdict();
    taking = pit_stop = start_taking_penalty_ok = end_taking_penalty_ok = false;
    if (lap_ended) count_lap();
}

// Its own memory of the pits, so that an entry is seen even when the frame of it failed before this update.
bool Penalties::is_entering_lane() const {
    return boxvale.in_boxvale() && !seen_in_pits.value_or(boxvale.was_in_pits());
}

void Penalties::begin_pass(const Record& penalty, Int lap) {
    ServingPass::operator=({.taking = true, .serving = penalty});
    start_taking_penalty_lap = lap;
    penalty->_set_taking();
    _check_boxvale_penalty_start_position();
}

void Penalties::continue_pass(Penalty_Details& penalty, double position) {
    const bool in_box = boxvale.in_pit_stop();
    last_taking_penalty_norm_position = position;
    if (in_box) pit_stop = true;
    run_stop_clock(penalty, in_box);
}

// Only the time between two frames in which the car stands in the lane counts, and the clock stops at 0:
// standing longer earns nothing back.
void Penalties::run_stop_clock(Penalty_Details& penalty, bool in_box) {
    const bool owes_time = penalty.stop_time > 0 && penalty.stop_time_left > 0;
    const bool runs = owes_time && !in_box && is_standing(sim_info.physics().speedKmh());
    if (runs) {
        const double now = wall_clock();
        if (was_taking_stop_and_go) {
            const double stood = now - last_time_stop_and_go.value();
            penalty.stop_time_left = std::max(0.0, penalty.stop_time_left.real() - stood);
        }
        last_time_stop_and_go = now;
    }
    was_taking_stop_and_go = runs;
}

// The verdict is read whole before the pass is used up, and told last.
void Penalties::end_pass(Int lap) {
    const Record penalty = serving;
    const bool crossed_line = lap != start_taking_penalty_lap;
    const bool lap_ended =
        track_positon_for_penalty_laps_set ? passed_counting_place : lap != current_lap.value_or(lap);
    _check_boxvale_penalty_end_position();
    const std::optional<Retake> retake = find_retake_reason(*penalty);
    const std::optional<Allowance> allowance = !retake ? next_allowance() : std::nullopt;

    end_taking_penalty_lap = lap;
    if (crossed_line) current_lap = lap;
    ServingPass::operator=({});
    start_taking_penalty_lap = -1;

    if (retake) {
        penalty->_set_retake();
        const bool out_of_laps = lap_ended && !end_unsettled && count_down(*penalty);
        demand_retake(*penalty, *retake);
        if (out_of_laps) announce_disqualification();
    } else {
        mark_taken(*penalty, allowance);
        announce_taken(penalty);
    }
}

// The penalty is as open as it was before the pass.
void Penalties::end_pass_without_verdict() {
    if (serves()) serving->_set_not_taking();
    ServingPass::operator=({});
}

std::optional<Penalties::Retake> Penalties::find_retake_reason(const Penalty_Details& penalty) const {
    if (pit_stop) return Retake{"pit", "Retake penalty - Pit not permitted"};
    if (!start_taking_penalty_ok || !end_taking_penalty_ok) {
        return Retake{"pit lane", "Retake penalty - Pit lane not driven"};
    }
    if (penalty.stop_time > 0 && penalty.stop_time_left > 0)
        return Retake{"time", "Retake penalty - Still stop time"};
    return std::nullopt;
}

void Penalties::demand_retake(const Penalty_Details& penalty, const Retake& retake) const {
    const std::string kind =
        penalty.stop_time > 0 ? fill_in("stop & go {0} sec.", penalty.stop_time) : "drive through";
    const Int lap = online_obj.cars_list().local_lap_number();
    chat._add_message(CHAT_PENALTY, fill_in("Invalid {0} on lap {1} - {2}", kind, lap, retake.reason));
    notarel._add_new_blinking(retake.warning, BLINKING);
    play_sound();
}

void Penalties::_set_taken() const {
    const Record penalty = head();
    if (penalty->taken) return;
    mark_taken(*penalty, next_allowance());
    announce_taken(penalty);
}

// The allowance of the penalty behind the one being served, which starts once that is served.
std::optional<Penalties::Allowance> Penalties::next_allowance() const {
    const std::size_t behind = served_count() + 1;
    if (penalties.size() <= behind || penalties[behind]->laps_left != 0) return std::nullopt;
    const Record next = penalties[behind];
    const Int laps = _compute_laps_to_take_new();
    return Allowance{next, laps, is_counted_before_pit_entry()};
}

std::size_t Penalties::served_count() const {
    std::size_t served = 0;
    while (served < penalties.size() && penalties[served]->taken) ++served;
    return served;
}

void Penalties::mark_taken(Penalty_Details& penalty, const std::optional<Allowance>& allowance) {
    penalty._set_taken();
    if (allowance) allowance->penalty->_set_laps(allowance->laps, allowance->skips_next_lap);
}

void Penalties::announce_taken(const Record& penalty) const {
    _send_penalty_taken_to_server(penalty);
    const std::string kind = pit_lane_penalty_text(penalty->stop_time);
    chat._add_message(CHAT_PENALTY,
                      fill_in("{0} taken on lap {1}", kind, online_obj.cars_list().local_lap_number()));
    chat._add_message(CHAT_OTHER_DRIVERS, fill_in("{0} taken", kind));
}

// With a serving line, the first place inside the lane is judged; without one, the last place before it.
// A line that was only learned is too rough to judge by.
void Penalties::_check_boxvale_penalty_start_position() {
    if (!boxvale.start_position_from_settings()) {
        start_taking_penalty_ok = true;
        return;
    }
    std::optional<double> serving_line;
    if (boxvale.penalty_start_position_set()) serving_line = boxvale.normalized_penalty_start_position();
    const LapRange window =
        serving_start_window(boxvale.normalized_start_position(), serving_line, track_length);
    const auto position =
        serving_line ? sim_info.graphics().normalizedCarPosition() : last_no_penalty_norm_position;
    if (position && window.contains(*position)) start_taking_penalty_ok = true;
}

void Penalties::_check_boxvale_penalty_end_position() {
    if (!boxvale.end_position_from_settings()) {
        end_taking_penalty_ok = true;
        return;
    }
    std::optional<double> serving_line;
    if (boxvale.penalty_end_position_set()) serving_line = boxvale.normalized_penalty_end_position();
    const LapRange window = serving_end_window(boxvale.normalized_end_position(), serving_line, track_length);
    const double position = last_taking_penalty_norm_position;
    if (position != NO_POSITION && window.contains(position)) end_taking_penalty_ok = true;
}

}  // namespace marvessa
