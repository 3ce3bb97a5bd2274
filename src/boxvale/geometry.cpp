// The pit lane's lines: reading them from the track settings, and testing places against them.
#include "boxvale.hpp"
#include "core/lap.hpp"

namespace marvessa {
namespace {

constexpr std::string_view SECTION = "Boxvale";

std::optional<double> line_if(bool is_set, double line) {
    return is_set ? std::optional(line) : std::nullopt;
}

}  // namespace

void Boxvale::_read_settings() {
    const Document track = circfold.guarded_config();
    read_exit(track);
    if (end_position_set) read_entry(track);
    const bool both_ends_set = start_position_set && end_position_set;
    if (both_ends_set) {
        force_in_boxvale = track.flag(SECTION, "Force_In_Boxvale").value_or(false);
        log("_read_settings - force_in_boxvale: {0}", force_in_boxvale);
    }
    read_serving_lines(track);

    const bool lane_crosses_line = both_ends_set && normalized_start_position > normalized_end_position;
    qualify_double_outlap = track.flag(SECTION, "Double_Outlap").value_or(false) && !lane_crosses_line;
    log("_read_settings - qualify_double_outlap: {0}", qualify_double_outlap);
}

void Boxvale::read_exit(const Document& track) {
    const auto line = track.real(SECTION, "End_Spline_Position");
    end_position_set = line.has_value();
    if (!line) return say_not_understood(track, SECTION, "End_Spline_Position", "the pit lane is learned");
    normalized_end_position = *line;
    end_position_from_settings = true;
    log("_read_settings - normalized_end_position: {0}", *line);
}

void Boxvale::read_entry(const Document& track) {
    start_position_set = py::succeeds([&] {
        normalized_start_position = track.getfloat(SECTION, "Start_Spline_Position");
        start_position = {track.getfloat(SECTION, "Start_Position_X"),
                          track.getfloat(SECTION, "Start_Position_Y"),
                          track.getfloat(SECTION, "Start_Position_Z")};
    });
    if (!start_position_set) return say_entry_not_understood(track);
    start_position_from_settings = true;
    log("_read_settings - normalized_start_position: {0}", normalized_start_position);
    log_position("_read_settings", "start_position", start_position);
    _compute_boxvale_normalized_length();
}

void Boxvale::say_entry_not_understood(const Document& track) const {
    for (const auto key :
         {"Start_Spline_Position", "Start_Position_X", "Start_Position_Y", "Start_Position_Z"}) {
        if (!track.real(SECTION, key)) say_not_understood(track, SECTION, key, "the pit entry is learned");
    }
}

// A serving start line counts only together with a serving end line.
void Boxvale::read_serving_lines(const Document& track) {
    const auto end = track.real(SECTION, "End_Penalty_Spline_Position");
    penalty_end_position_set = end.has_value();
    if (end) {
        normalized_penalty_end_position = *end;
        log("_read_settings - normalized_penalty_end_position: {0}", *end);
    }
    const auto start = end ? track.real(SECTION, "Start_Penalty_Spline_Position") : std::nullopt;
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
    return serving_end_window(normalized_end_position, serving_line, track_length)
        .contains(normalized_position.value_or(last_car_normalized_position));
}

}  // namespace marvessa
