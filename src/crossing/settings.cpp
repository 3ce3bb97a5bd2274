// Start-up: whether the pit exit is watched, where it lies, and what a crossing costs.
#include "crossing.hpp"
#include "host/ladder_settings.hpp"

namespace marvessa {
namespace {

constexpr std::string_view EXIT_SECTION = "Exit_Boxvale_Area";
constexpr std::size_t MIN_AREA_POINTS = 4;
constexpr Instead CROSSING_OFF{"crossing is off", true};

}  // namespace

void Crossing::_ac_main() {
    copy_references();
    circfold = online_obj.circfold();
    boxvale = online_obj.boxvale();
    ExitPass::operator=({.penalty = true});  // a pass that is already under way is not judged
    sound._new_sound(SOUND_CROSSING, "crossing");
    race_penalty = {};
    _read_settings();
}

void Crossing::_read_settings() {
    // Without its switch, as when no settings came, the line is not watched and the start-up goes on.
    const SettingsReading rules{*this, rulefold.guarded_config(), PENALTY_FILE};
    const SettingsReading track = rules.of(circfold.guarded_config(), TRACK_FILE);
    const bool on = rules.switched_on("General", "ENABLE_CROSSING_PENALTIES", CROSSING_OFF) &&
                    read_exit_window(track) && read_exit_area(track);
    enabled = on;
    off_by = off_by_value(track);
    if (on) {
        read_penalty();
        log_settings();
    } else {
        log("_read_settings - crossing not enabled{0}", track.off_by());
    }
}

bool Crossing::read_exit_window(const SettingsReading& track) {
    const auto start = track.place(EXIT_SECTION, "Exit_Line_Start_Spline_Position", CROSSING_OFF);
    const auto end =
        start ? track.place(EXIT_SECTION, "Exit_Line_End_Spline_Position", CROSSING_OFF) : std::nullopt;
    if (start) normalized_start_position = *start;
    if (end) normalized_end_position = *end;
    return end.has_value();
}

bool Crossing::read_exit_area(const SettingsReading& track) {
    exit_area = track.points(EXIT_SECTION, "Y", MIN_AREA_POINTS, CROSSING_OFF);  // this section calls z "Y"
    return exit_area.size() >= MIN_AREA_POINTS;
}

void Crossing::read_penalty() {
    race_penalty = read_penalty_setting({*this, rulefold.config(), PENALTY_FILE}, "Crossing", "PENALTY_TYPE",
                                        parse_single_penalty);
}

void Crossing::log_settings() const {
    log("_read_settings - normalized_start_position  : {0}", normalized_start_position);
    log("_read_settings - normalized_end_position    : {0}", normalized_end_position);
    log("_read_settings - exit_area: {0}", exit_area);
    log("_read_settings - penalty: {0} - {1}", race_penalty.code, race_penalty.seconds);
}

}  // namespace marvessa
