// The simulator ranks a qualifying lap even when it was cut. If such a lap beats the driver's best valid
// one, the stewards are told which time should stand.
#include "cutting.hpp"

namespace marvessa {
namespace {

constexpr Int SECOND = 1000;  // ms
constexpr Int MINUTE = 60 * SECOND;

}  // namespace

// A lap that the simulator has spoiled needs no investigation. A cut that began before the line and is
// still undecided holds the check up: if it is detected, it was made on this lap.
void Cutting::await_lap_time() {
    last_qualify_lap = last_lap;
    check_qualify_time = current_time + INVALID_LAP_CHECK_DELAY;
    spoiled_qualify_lap_check = csp_current_lap_invalidated;
    awaited_cut = false;
    if (spoiled_qualify_lap_check) return;
    if (invalid_qualify_lap || cut_after_end) invalid_qualify_lap_check = true;
    awaited_cut = is_cut_open();
}

void Cutting::follow_awaited_cut() {
    if (awaited_cut && !(is_cut_open() && cutting_lap == last_qualify_lap)) awaited_cut = false;
}

// The lap that is under way at the flag still counts, so its check is what ends the session.
// A lap without a time beats nothing, and neither does one that the simulator does not count.
void Cutting::check_lap_time(Int lap_time) {
    const bool counts = lap_time > 0 && !spoiled_qualify_lap_check;
    const bool beats_best = counts && (best_qualify_time_ok == 0 || lap_time < best_qualify_time_ok);
    const bool invalid = std::exchange(invalid_qualify_lap_check, false);
    const bool investigated = beats_best && invalid;
    if (investigated) {
        qualify_penalty = true;
    } else if (beats_best) {
        best_qualify_time_ok = lap_time;
        best_qualify_lap_ok = last_qualify_lap;
        qualify_penalty = false;
    }
    if (session_ended_temp) session_ended = true;
    if (investigated) announce_investigation(lap_time);
    if (session_ended_temp) _check_qualify_best_time();
}

void Cutting::announce_investigation(Int lap_time) const {
    announcer(SOUND_CUTTING)
        .report("Last lap invalid! Under investigation",
                fill_in("Invalid qualify time {0} on lap {1}", _time_to_string(lap_time), last_qualify_lap));
}

// Once its line has gone out, the report is done with, whatever becomes of its sound.
void Cutting::_check_qualify_best_time() {
    if (!qualify_penalty) return;
    report_best_lap(*this);
    qualify_penalty = false;
    announcer(SOUND_CUTTING).play_sound();
}

void Cutting::report_best_lap(const QualifyRecord& record) const {
    const bool has_lap = record.best_qualify_time_ok > 0;
    const std::string time = has_lap ? _time_to_string(record.best_qualify_time_ok) : "-";
    const std::string lap = has_lap ? to_text(record.best_qualify_lap_ok) : "-";
    chat._add_message(CHAT_PENALTY,
                      fill_in("Best qualify lap invalid - Qualify time {0} on lap {1}", time, lap));
}

// "59.999" or "1:23.456".
std::string Cutting::_time_to_string(Int lap_time) {
    const Int in_minute = (lap_time % MINUTE + MINUTE) % MINUTE;  // never negative
    const Int seconds = in_minute / SECOND;
    const Int milliseconds = in_minute % SECOND;
    if (lap_time < MINUTE) return fill_in("{0}.{1:0>3}", seconds, milliseconds);
    return fill_in("{0}:{1:0>2}.{2:0>3}", lap_time / MINUTE, seconds, milliseconds);
}

}  // namespace marvessa
