// The pit lane's lines: reading them from the track settings, and testing places against them.
#include "boxvale.hpp"
#include "core/lap.hpp"

namespace marvessa {
namespace {

constexpr std::string_view SECTION = "Boxvale";

// Hands a position over only when its flag is set, so the window functions get an empty optional
// instead of a number that does not count.
std::optional<double> line_if(bool is_set, double line) {
    return is_set ? std::optional(line) : std::nullopt;
}

}  // namespace

// _ac_main resets the geometry just before this call, so what is skipped here keeps its defaults.
// The exit is read first, because the entry is read only with an exit, just as learn_entry learns
// it only with one.
void Boxvale::_read_settings() {
    const SettingsReading track{*this, circfold.guarded_config(), TRACK_FILE};
    read_exit(track);
    if (end_position_set) read_entry(track);
    const bool both_ends_set = start_position_set && end_position_set;
    if (both_ends_set) {
        // Holding a car in the lane means testing it against both ends. With either one unset here
        // the flag stays as it was, and learning the ends later does not read the key again.
        force_in_boxvale = track.flag_or(SECTION, "Force_In_Boxvale", false);
        log("_read_settings - force_in_boxvale: {0}", force_in_boxvale);
    }
    read_serving_lines(track);

    // An entry at 0.95 with an exit at 0.04 runs across the finish line, since 0.95 > 0.04, and
    // that turns the double outlap off whatever the key says.
    const bool lane_crosses_line = both_ends_set && normalized_start_position > normalized_end_position;
    qualify_double_outlap = track.flag_or(SECTION, "Double_Outlap", false) && !lane_crosses_line;
    log("_read_settings - qualify_double_outlap: {0}", qualify_double_outlap);
}

void Boxvale::read_exit(const SettingsReading& track) {
    const auto line = track.place(SECTION, "End_Spline_Position", {"the pit lane is learned"});
    // Set before the early return, so a missing line leaves the exit to learn_exit. Only the lap
    // fraction is read here: end_position keeps its value, because learn_exit does nothing once
    // this flag is true.
    end_position_set = line.has_value();
    if (!line) return;
    normalized_end_position = *line;
    end_position_from_settings = true;
    log("_read_settings - normalized_end_position: {0}", *line);
}

// The entry needs all four keys; each that is written but not understood is said. Without the line, the
// place is not read at all, and the missing line is said instead.
void Boxvale::read_entry(const SettingsReading& track) {
    constexpr Instead learned{"the pit entry is learned"};
    constexpr SettingsReading::Key COORDINATES[] = {"Start_Position_X", "Start_Position_Y",
                                                    "Start_Position_Z"};
    const auto line = track.place(SECTION, "Start_Spline_Position", learned);
    const SettingsReading place = track.needing(SECTION, "Start_Spline_Position", COORDINATES, learned);
    const auto x = place.real(SECTION, COORDINATES[0], learned);
    const auto y = place.real(SECTION, COORDINATES[1], learned);
    const auto z = place.real(SECTION, COORDINATES[2], learned);
    if (line) normalized_start_position = *line;
    // Tests presence, not value, so a coordinate of 0 counts. If a coordinate is missing, the line
    // stored above does not count, and learn_entry overwrites it when it succeeds.
    start_position_set = line && x && y && z;
    if (!start_position_set) return;
    start_position = {*x, *y, *z};
    start_position_from_settings = true;
    log("_read_settings - normalized_start_position: {0}", normalized_start_position);
    log_position("_read_settings", "start_position", start_position);
    // Needs both ends; the exit is known by now, because _read_settings calls this method only
    // once end_position_set is true.
    _compute_boxvale_normalized_length();
}

// A serving start line counts only together with a serving end line.
void Boxvale::read_serving_lines(const SettingsReading& track) {
    constexpr Instead usual{"the usual serving lines hold"};
    const auto end = track.position(SECTION, "End_Penalty_Spline_Position", usual);
    penalty_end_position_set = end.has_value();
    if (end) {
        normalized_penalty_end_position = *end;
        log("_read_settings - normalized_penalty_end_position: {0}", *end);
    }
    const auto start = end ? track.position(SECTION, "Start_Penalty_Spline_Position", usual) : std::nullopt;
    if (!end)
        track.say_missing(SECTION, "End_Penalty_Spline_Position", "Start_Penalty_Spline_Position", usual);
    penalty_start_position_set = start.has_value();
    if (start) {
        normalized_penalty_start_position = *start;
        log("_read_settings - normalized_penalty_start_position: {0}", *start);
    }
}

void Boxvale::log_position(std::string_view step, std::string_view name,
                           const WorldPosition& position) const {
    log("{0} - {1}_x: {2}", step, name, position.x);
    log("{0} - {1}_y: {2}", step, name, position.y);
    log("{0} - {1}_z: {2}", step, name, position.z);
}

// Judges the position that _ac_update stored for the frame, not a fresh reading, so within a frame
// it must come after that assignment.
bool Boxvale::_is_car_between(double start_position, double end_position) const {
    return is_between(car_normalized_position, start_position, end_position);
}

void Boxvale::_compute_boxvale_normalized_length() {
    boxvale_normalized_length = lane_length();
    log_length();
}

double Boxvale::lane_length() const {
    const bool crosses_line = normalized_start_position >= normalized_end_position;
    return normalized_end_position + (crosses_line ? 1 : 0) - normalized_start_position;
}

void Boxvale::log_length() const {
    log("_compute_boxvale_normalized_length - boxvale_normalized_length: {0}", boxvale_normalized_length);
}

// A learned line is too rough to judge by, so only a line from the settings has a window.
bool Boxvale::_check_boxvale_penalty_start_position(std::optional<double> normalized_position) const {
    if (!start_position_from_settings) return true;
    const auto serving_line = line_if(penalty_start_position_set, normalized_penalty_start_position);
    return serving_start_window(normalized_start_position, serving_line, track_length)
        .contains(normalized_position.value_or(car_normalized_position));
}

bool Boxvale::_check_boxvale_penalty_end_position(std::optional<double> normalized_position) const {
    if (!end_position_from_settings) return true;
    const auto serving_line = line_if(penalty_end_position_set, normalized_penalty_end_position);
    // Without a given position, the end is judged by where the car was in the frame before, as
    // remember_frame kept it, while the start check above uses the current position.
    return serving_end_window(normalized_end_position, serving_line, track_length)
        .contains(normalized_position.value_or(last_car_normalized_position));
}

}  // namespace marvessa
