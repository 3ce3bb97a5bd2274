// Following a cut to its verdict:
//
//     too many wheels out -> all wheels back -> post-cut window -> detected
//
// At every step before the last, the cut can be excused.
#include "cutting.hpp"

namespace marvessa {
namespace {

constexpr double VERDICT_SECONDS = 1;  // on show

}  // namespace

// True in the one frame in which a cut is detected.
bool Cutting::follow_cut(Int session) {
    if (!enabled_during_safety_car && session == AC_SESSION_RACE && safety_car.show_pacemond()) {
        CutState::operator=({});
        return false;
    }
    _set_number_of_tyres_out();
    if (in_boxvale) drop_cut();
    const bool detected = !in_boxvale && follow_cut_on_track(session);
    expire_verdicts();
    if (enabled) was_cutting = cutting;
    return detected;
}

bool Cutting::follow_cut_on_track(Int session) {
    if (was_cutting) {
        number_of_tyres_out > 0 ? continue_cut(session) : end_cut();
    } else if (number_of_tyres_out > wheels_out_permitted) {
        begin_cut(session);
    }
    return post_cutting && judge_post_cut();
}

// A cut that begins inside the window of the last one replaces it, and inherits its relevance, its laps and
// whether it began before the end.
void Cutting::begin_cut(Int session) {
    cutting = true;
    cutting_end = cutting_saved = false;
    reset_cutting_saved_time = 0;
    if (!post_cutting) {
        cutting_lap = last_counted_lap = 0;
        // In practice and qualifying the lap under way at the flag still counts.
        began_after_end = session_ended_temp && (!judges_laps(session) || lap_under_way.after_end);
    }
    close_post_cut();
    start_cutting_time = current_time;
    cutting_speed = current_speed;
    cutting_position = car_position;
    graced = is_in_grace(session);
    graced ? excuse_cut() : judge_cut();
}

// Where a cut costs the lap, a cut on a new lap is judged on its own.
bool Cutting::is_in_grace(Int session) const {
    const bool soon_after = start_cutting_time < last_cutting_time + seconds_between_cuts;
    return soon_after && (!judges_laps(session) || last_cutting_lap == current_lap);
}

// A cut that the grace excused and that goes on over the line, where the grace ends, counts from there on the
// new lap. It is still the same driving: judged by the time since it began and the speed at which it began.
void Cutting::continue_cut(Int session) {
    if (graced && !is_in_grace(session)) end_grace();
    judge_cut();
}

void Cutting::end_grace() {
    graced = cutting_saved = false;
    reset_cutting_saved_time = 0;
    cutting_position = car_position;
}

void Cutting::judge_cut() {
    if (cutting_saved) return;
    _check_cutting_saved() ? excuse_cut() : _check_relevant_cutting_areas();
}

void Cutting::end_cut() {
    cutting = false;
    cutting_end = true;
    if (cutting_saved) return;
    if (!relevant_cutting_area || _check_cutting_saved()) return excuse_cut();
    post_cutting = true;
    end_post_cutting_time = current_time + post_cutting_time;
}

bool Cutting::judge_post_cut() {
    const bool expired = is_due(end_post_cutting_time, current_time);
    if (!expired && !_check_cutting_saved()) return false;
    close_post_cut();
    expired ? detect_cut() : excuse_cut();
    return expired;
}

void Cutting::close_post_cut() {
    post_cutting = false;
    end_post_cutting_time = 0;
}

// Off the track where cuts count, the cut counts on the lap under way.
void Cutting::_check_relevant_cutting_areas() {
    if (last_counted_lap == current_lap) return;
    if (!cutting_sectors.empty() && !is_car_in_any(cutting_sectors)) return;
    relevant_cutting_area = true;
    if (cutting_lap == 0) cutting_lap = current_lap;
    last_counted_lap = current_lap;
}

// A cut is excused when it gained the driver nothing.
bool Cutting::_check_cutting_saved() const {
    const bool too_slow = current_speed < Number(min_speed);
    const bool out_too_long = !post_cutting && current_time - start_cutting_time > max_cutting_time;
    const bool lifted = cutting_speed != 0 && current_speed / cutting_speed < min_slow_down_ration;
    return too_slow || out_too_long || lifted;
}

void Cutting::excuse_cut() {
    cutting_saved = true;
    relevant_cutting_area = false;
    reset_cutting_saved_time = current_time + VERDICT_SECONDS;
}

void Cutting::detect_cut() {
    cutting_detected = cut_unjudged = true;
    relevant_cutting_area = false;
    last_cutting_time = current_time;
    last_cutting_lap = last_counted_lap;
    reset_cutting_detected_time = current_time + VERDICT_SECONDS;
}

// In the pits a cut ends without a verdict.
void Cutting::drop_cut() {
    cutting = cutting_saved = cutting_detected = cut_unjudged = relevant_cutting_area = false;
    close_post_cut();
}

// An excuse stays for as long as its cut goes on.
void Cutting::expire_verdicts() {
    if (cutting_detected && is_due(reset_cutting_detected_time, current_time)) {
        cutting_detected = false;
        reset_cutting_detected_time = 0;
    }
    if (cutting_saved && !cutting && is_due(reset_cutting_saved_time, current_time)) {
        cutting_saved = false;
        reset_cutting_saved_time = 0;
    }
}

}  // namespace marvessa
