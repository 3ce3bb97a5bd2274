// How a penalty enters the ledger, and how many laps the driver gets to serve it.
#include "core/lap.hpp"
#include "penalties.hpp"

namespace marvessa {

void Penalties::_add_new_to_taken(Number stop_time, const std::string& cause, bool current_boxvale,
                                  Int laps_left, const std::string& cause_code,
                                  const CauseParameters& cause_parm_list) {
    if (!enabled) return;
    // Behind an open penalty, the laps are settled when that one has been served; after the flag none is.
    const bool is_next = session_ended || _get_not_taken_penalties_ammount() == 0;
    const bool ledger_decides = is_next && laps_left <= 0;
    const Int laps = ledger_decides ? _compute_laps_to_take_new() : laps_left;
    const bool next_lap_left = ledger_decides && (current_boxvale || is_counted_before_pit_entry());
    const Record penalty = Record::make(0, cause, laps, is_next && current_boxvale, next_lap_left, stop_time,
                                        cause_code, cause_parm_list);

    // A jump start is served first, so everything else waits until the start has been judged.
    if (cause_code == PENALTY_CAUSE_LAUNCHET) {
        enqueue(penalty);
        _set_launchet_checked();
    } else if (launchet_checked) {
        enqueue(penalty);
    } else {
        penalties_temp.push_back(penalty);
    }
    convert_after_end();
}

// The hold ends once all that it held is in the queue; what a failing message kept back waits for the next
// call.
void Penalties::_set_launchet_checked() {
    while (!penalties_temp.empty()) {
        enqueue(first_of(penalties_temp));
        _delete_temp();
    }
    launchet_checked = true;
}

// The penalty counts once the server has been told: a failing message leaves nothing that could be given
// twice.
void Penalties::enqueue(const Record& penalty) {
    const Int given_id = (Number(id) + 1).whole();
    penalty->_set_new_id(given_id);
    _send_penalty_race_to_server(penalty);
    id = given_id;
    penalties.push_back(penalty);
}

// A penalty that the server already knows, inherited from the car's last driver: it is not reported again.
void Penalties::_add_new_to_taken_last_driver(Int given_id, Number stop_time, const std::string& cause_code,
                                              const CauseParameters& cause_parm_list) {
    if (!enabled) return;
    id = given_id;
    const Int laps = _get_not_taken_penalties_ammount() > 0 ? 0 : _compute_laps_to_take_new();
    const std::string cause(cause_text(cause_code));
    penalties.push_back(
        Record::make(given_id, cause, laps, false, false, stop_time, cause_code, cause_parm_list));
    convert_after_end();
}

// As a penalty to serve, it counts once the server has been told.
void Penalties::_add_new_time(Number seconds, const std::string& cause, const std::string& cause_code,
                              const CauseParameters& cause_parm_list) {
    send_time_penalty(seconds, cause_code, cause_parm_list);
    time_penalties.push_back({seconds, cause});
    add_time(seconds);
    convert_after_end();
}

// After the flag the seconds join the final time's time penalties, and the new total is told.
void Penalties::add_time(Number seconds) {
    if (!final_time) {
        tot_time_penalty += seconds;
        return;
    }
    record_final_time({final_time->time_seconds + seconds, final_time->not_taken_seconds});
}

void Penalties::_add_end_race_time_penalty(Number seconds) {
    add_time(seconds);
    convert_after_end();
}

// A cut made before the flag may be judged after the race's end: its penalty goes to the final time at once,
// as it would have at the flag, and the new total is told in the next frame.
void Penalties::convert_after_end() {
    if (!end_session_set) return;
    convert_open_penalties();
}

// It replaces the time penalties' total; after the flag, only their part of the final time.
void Penalties::_add_new_time_last_driver(Number seconds) {
    time_penalties.push_back({seconds, "old"});
    if (!final_time) {
        tot_time_penalty = seconds;
        return convert_after_end();
    }
    record_final_time({seconds, final_time->not_taken_seconds});
}

Int Penalties::_compute_laps_to_take_new() const {
    return is_too_late_to_serve() ? MAX_LAPS_TO_TAKE_PENALTY : laps_to_take;
}

bool Penalties::is_too_late_to_serve() const {
    const Graphics graphics = sim_info.graphics();
    if (!graphics.is_race() || sim_info.isTimedRace()) {
        return graphics.sessionTimeLeft() <= Number(last_time_no_penalty) * 1000;
    }
    Int leader_laps = 0;
    for (Int car = 0, count = ac::getCarsCount(); car < count; ++car) {
        if (ac::isConnected(car))
            leader_laps = std::max(leader_laps, online_obj.cars_list()._get_lap_completed(car));
    }
    return graphics.numberOfLaps() - leader_laps <= last_laps_no_penalty.value();
}

// A lap counted before the driver can next turn into the pit lane must not be lost from the allowance.
bool Penalties::is_counted_before_pit_entry() const {
    if (!boxvale.start_position_set()) return false;
    const Graphics graphics = sim_info.graphics();
    const double position = graphics.normalizedCarPosition();
    const double place = counting_place();
    // Where the place counts nothing on the first lap, its next count comes after the pit entry.
    if (graphics.lap_number() <= 1 && position < place &&
        !counts_on_first_lap(way_to_place_from.value_or(position)))
        return false;
    // A place at the pit entry counts as the car reaches it, before it can turn in.
    const double entry = boxvale.normalized_start_position();
    return place != position && (place == entry || is_strictly_between(place, position, entry));
}

}  // namespace marvessa
