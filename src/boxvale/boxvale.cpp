// Following the car through the pits, and learning what the track settings leave out.
#include "boxvale.hpp"

#include "core/lap.hpp"

namespace marvessa {
namespace {

constexpr double BOX_RADIUS = 4.0;        // metres
constexpr double MIN_LEARNING_SPEED = 5;  // km/h; a car that is put back into the pits teaches nothing
constexpr Int LANE_FLAG_GAP_FRAMES = 2;   // the longest drop of the pit-lane flag that a pass outlasts

// Parts of a lap.
constexpr double ENTRY_SEARCH_FROM_EXIT = 0.7;  // an entry lies further than this after the exit
constexpr double LANE_BEFORE_ENTRY = 0.1;
constexpr double LANE_BEFORE_EXIT = 0.4;

}  // namespace

void Boxvale::_ac_main() {
    sim_info = online_obj.sim_info();
    circfold = online_obj.circfold();
    _new_session();
    PitGeometry::operator=({});
    track_length = ac::getTrackLength();
    _read_settings();
}

void Boxvale::_new_session() {
    PitPresence::operator=({});
}

void Boxvale::_ac_update() {
    const Graphics graphics = sim_info.graphics();
    const double speed = sim_info.physics().speedKmh();
    const bool standing = is_standing(speed);
    // Kept at once, so that an entry whose frame fails on a later read is judged a frame late at this speed.
    // A car that stands before the start has no entry to keep.
    if (!entry_speed && !standing) entry_speed = speed;
    const bool before_start = graphics.is_race() && graphics.iCurrentTime() <= 0;
    if (before_start && standing) return;
    if (!entry_speed) entry_speed = speed;

    if (!first_ac_update) remember_frame();
    car_position = graphics.carCoordinates();
    car_normalized_position = graphics.normalizedCarPosition();

    const bool lane_flag = graphics.isInBoxvale();
    const bool stands_in_box = standing && graphics.isInPit();
    const bool learns_box = stands_in_box && !pit_stop_position_set;
    if (learns_box) learn_box();
    const bool passes_lane_end = !first_ac_update && !was_in_pit_stop && lane_flag != was_in_boxvale;
    const bool learns_line = passes_lane_end && speed > MIN_LEARNING_SPEED && graphics.status() == AC_LIVE &&
                             (lane_flag ? learn_entry() : learn_exit());

    in_pit_stop = stands_in_box || (standing && lane_flag && is_near_learned_box());
    in_boxvale =
        !in_pit_stop && ((lane_flag && is_lane_flag_plausible()) || (!before_start && is_held_in_lane()));
    if (!in_boxvale && !in_pit_stop) entry_speed.reset();
    lane_flag_gap_frames = is_lane_flag_gap() ? lane_flag_gap_frames + 1 : 0;
    in_lane_flag_gap = lane_flag_gap_frames > 0 && lane_flag_gap_frames <= LANE_FLAG_GAP_FRAMES;

    // The first frame of a session is its own past, so nobody sees a passage in it.
    if (first_ac_update) remember_frame();
    first_ac_update = false;

    // Logged last: a log line that fails costs only itself, and the passage is seen in this frame.
    if (learns_box) log_position("_ac_update", "pit_stop_position", pit_stop_position);
    if (learns_line) lane_flag ? log_entry() : log_exit();
}

void Boxvale::remember_frame() {
    was_in_pit_stop = in_pit_stop;
    was_in_boxvale = in_boxvale;
    last_car_normalized_position = car_normalized_position;
}

void Boxvale::learn_box() {
    pit_stop_position = car_position;
    pit_stop_position_set = true;
}

// The exit is learned first; it tells a real entry from a stray flag elsewhere on the lap.
bool Boxvale::learn_entry() {
    if (start_position_set || !end_position_set) return false;
    if (!_is_car_between(lap_after(normalized_end_position, ENTRY_SEARCH_FROM_EXIT), normalized_end_position))
        return false;
    normalized_start_position = car_normalized_position;
    start_position = car_position;
    start_position_set = true;
    boxvale_normalized_length = lane_length();
    return true;
}

bool Boxvale::learn_exit() {
    if (end_position_set) return false;
    normalized_end_position = car_normalized_position;
    end_position = car_position;
    end_position_set = true;
    return true;
}

void Boxvale::log_entry() const {
    log("_ac_update - normalized_start_position: {0}", normalized_start_position);
    log_position("_ac_update", "start_position", start_position);
    log_length();
}

void Boxvale::log_exit() const {
    log("_ac_update - normalized_end_position: {0}", normalized_end_position);
    log_position("_ac_update", "end_position", end_position);
}

bool Boxvale::is_near_learned_box() const {
    return pit_stop_position_set && straight_distance(car_position, pit_stop_position) < BOX_RADIUS;
}

// The simulator's pit-lane flag is believed only where the pit lane can be.
bool Boxvale::is_lane_flag_plausible() const {
    if (!end_position_set) return true;
    const double earliest = start_position_set ? lap_before(normalized_start_position, LANE_BEFORE_ENTRY)
                                               : lap_before(normalized_end_position, LANE_BEFORE_EXIT);
    return _is_car_between(earliest, normalized_end_position);
}

// On a track whose flag drops out half-way, a car stays in the lane until it reaches the exit.
bool Boxvale::is_held_in_lane() const {
    return force_in_boxvale && start_position_set && end_position_set && !first_ac_update && was_in_boxvale &&
           _is_car_between(normalized_start_position, normalized_end_position);
}

// The simulator's pit-lane flag may drop for a frame or two inside the lane. From a frame in the lane, with
// both ends known, a car that is still where the flag is believed, short of the exit, has not left it yet.
bool Boxvale::is_lane_flag_gap() const {
    if (in_boxvale || in_pit_stop || !start_position_set || !end_position_set) return false;
    const double earliest = lap_before(normalized_start_position, LANE_BEFORE_ENTRY);
    return (was_in_boxvale || lane_flag_gap_frames > 0) &&
           is_strictly_between(car_normalized_position, earliest, normalized_end_position);
}

}  // namespace marvessa
