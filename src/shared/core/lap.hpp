// Places along the lap are fractions from 0 to 1, counted from the start/finish line.
#pragma once

#include <optional>

namespace marvessa {

// A place that a car can have: the settings may hold others.
constexpr bool is_on_lap(double position) {
    return 0 <= position && position <= 1;
}

// Both ends belong to the range; with its start after its end, it runs across the line.
constexpr bool is_between(double position, double start, double end) {
    if (start <= end) return start <= position && position <= end;
    return position >= start || position <= end;
}

// Neither end belongs to this range; with equal ends it is all the rest of the lap.
constexpr bool is_strictly_between(double position, double start, double end) {
    if (start < end) return start < position && position < end;
    return position > start || position < end;
}

// A place moved back or on along the lap; exactly 0 or 1 stays.
constexpr double lap_before(double position, double distance) {
    const double moved = position - distance;
    return moved < 0 ? moved + 1 : moved;
}

constexpr double lap_after(double position, double distance) {
    const double moved = position + distance;
    return moved > 1 ? moved - 1 : moved;
}

// Metres as a part of the lap; refuses a track without length.
double lap_fraction(double metres, double track_length);

struct LapRange {
    double start;
    double end;

    constexpr bool contains(double position) const { return is_between(position, start, end); }
};

// Whether a car went over the line between two frames: from after the start of a stretch around the line to
// before its end. Any other drop of its place is a move backwards.
constexpr bool has_crossed_line(double last_position, double position, LapRange around_line = {0.9, 0.1}) {
    return last_position > around_line.start && position < around_line.end;
}

// How far a car can roll back between two frames. One that goes further back was set down there, as in its
// box by the escape key or a tow; without a track length every move back is a roll-back.
constexpr double ROLLING_REACH = 50;  // metres

// The part of a lap that a car went back between two frames; none where it went on.
constexpr double distance_back(double last_position, double position) {
    const double back = last_position >= position ? last_position - position : last_position - position + 1;
    return back < 0.5 ? back : 0;
}

constexpr bool is_within_rolling_reach(double last_position, double position, double track_length) {
    return distance_back(last_position, position) * track_length <= ROLLING_REACH;
}

// Where a car must enter and leave the pit lane for the pass to serve a penalty.
// A track may set a serving line of its own for either.
LapRange serving_start_window(double pit_entry, std::optional<double> serving_line, double track_length);
LapRange serving_end_window(double pit_exit, std::optional<double> serving_line, double track_length);

}  // namespace marvessa
