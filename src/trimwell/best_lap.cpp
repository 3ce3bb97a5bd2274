// The simulator ranks a qualifying lap even when it was cut. If such a lap beats the driver's best valid
// one, the stewards are told which time should stand.
#include "cutting.hpp"

namespace marvessa {
namespace {

constexpr Int SECOND = 1000;  // ms
constexpr Int MINUTE = 60 * SECOND;

}  // namespace

// A cut that counted on the finished lap and is still undecided holds its check up.
bool Cutting::awaits_cut() const {
    return (is_cut_open() || cut_unjudged) && counts_on(finished_lap.number);
}

// The lap that is under way at the flag still counts, so its check is what ends the session.
// A lap without a time counts for nothing, and neither does one that the simulator has spoiled or that the
// car did not drive whole.
void Cutting::check_lap_time(Int lap_time) {
    const LapRecord lap = finished_lap;
    const bool investigated = lap_time > 0 && !lap.spoiled && lap.timed && rank_lap(lap, lap_time);
    const bool ends_session = session_ended_temp && lap_under_way.after_end;
    if (ends_session) session_ended = true;
    if (investigated) announce_investigation(lap_time);
    if (ends_session) _check_qualify_best_time();
}

// The report is due for as long as the simulator ranks the driver on an invalid lap that beat his best
// valid one. True when this lap is such a lap, and so under investigation.
bool Cutting::rank_lap(const LapRecord& lap, Int lap_time) {
    const bool beats_best = best_qualify_time_ok == 0 || lap_time < best_qualify_time_ok;
    if (!lap.invalid()) {
        if (!beats_best) return false;
        best_qualify_time_ok = lap_time;
        best_qualify_lap_ok = lap.number;
        if (lap_time < best_qualify_time_invalid) qualify_penalty = false;
        return false;
    }
    if (beats_best) qualify_penalty = true;
    if (best_qualify_time_invalid == 0 || lap_time < best_qualify_time_invalid)
        best_qualify_time_invalid = lap_time;
    return beats_best;
}

void Cutting::announce_investigation(Int lap_time) const {
    const std::string news =
        fill_in("Invalid qualify time {0} on lap {1}", _time_to_string(lap_time), finished_lap.number);
    announcer(SOUND_CUTTING).report("Last lap invalid! Under investigation", news);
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
