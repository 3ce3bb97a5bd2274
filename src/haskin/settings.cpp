// The start-up of the speed check, and its settings.
#include "host/ladder_settings.hpp"
#include "speeding.hpp"

namespace marvessa {
namespace {

constexpr std::string_view NO_ENTRY_SECTION = "No_Entry_Boxvale_Area";
constexpr Instead SPEEDING_OFF{"speeding is off", true};

}  // namespace

// The references come first: _read_settings takes the track's configuration from circfold.
void Speeding::_ac_main() {
    copy_references();
    circfold = online_obj.circfold();
    boxvale = online_obj.boxvale();
    settings = online_obj.settings();
    _new_session();
    sound._new_sound(SOUND_SPEEDING, SOUND_SPEEDING);
    // read_no_entry_area only ever sets this flag to true and returns early without an outline, so
    // it has to be cleared before the settings are read.
    no_entry_pit_line_area_set = false;
    _read_settings();
}

// Without a limit or without penalties, the control is off.
void Speeding::_read_settings() {
    // Emptied up front, because a switched-off check never reaches read_penalties and would
    // otherwise keep the former steps.
    ladder = {};
    const SettingsReading rules{*this, rulefold.guarded_config(), PENALTY_FILE};
    // The && stops at the first refusal. With the switch off, neither the limit nor the ladder is
    // read, and speed_limit keeps its former value.
    enabled = rules.switched_on("General", "ENABLE_SPEEDING_PENALTIES", SPEEDING_OFF) && read_limit(rules) &&
              read_penalties(rules);
    off_by = off_by_value(rules);
    if (!enabled) {
        log("_read_settings - speeding NOT enabled{0}", rules.off_by());
        return;
    }
    read_no_entry_area(rules.of(circfold.config(), TRACK_FILE));
    log_settings();
}

// The limit itself is still allowed. With a limit of 80, an entry at 80.4 km/h rounds to 80 and
// passes, while 80.6 rounds to 81 and is too fast. The 0 for a missing limit is never judged
// against, since false turns the check off.
bool Speeding::read_limit(const SettingsReading& rules) {
    const auto limit = rules.whole(CONFIG_SECTION_NAME, "BOXVALE_SPEED", SPEEDING_OFF);
    speed_limit = limit.value_or(0);
    return limit.has_value();
}

bool Speeding::read_penalties(const SettingsReading& rules) {
    const auto configured = read_ladder(rules, CONFIG_SECTION_NAME, parse_penalty, SPEEDING_OFF);
    ladder = configured.value_or(Ladder::of_old_limits({}));
    return configured.has_value();
}

void Speeding::read_no_entry_area(const SettingsReading& track) {
    if (!track.has_section(NO_ENTRY_SECTION)) return;
    constexpr Instead no_area{
        "there is no no-entry area, and the approach display also shows to a car that stays out"};
    const auto start = track.real(NO_ENTRY_SECTION, "Start", no_area);
    const auto area = py::Ref<Area>::make(track.points(NO_ENTRY_SECTION, "Z", MIN_OUTLINE_POINTS, no_area));
    if (!area->is_outline()) return;
    // An area without a start is still kept, but is_in_no_entry_area returns false for it, so the
    // update does not hide the display on its account.
    if (!start)
        track.say_missing(
            NO_ENTRY_SECTION, "Start", "Point_0_X",
            {"no car is ever seen in the area, and the approach display also shows to a car that stays out"});
    // The sector gets no end of its own: both approach checks use the pit entry's position as the
    // other end.
    no_entry_pit_line_area = py::Ref<Sector>::make(start, std::nullopt, area, "");
    no_entry_pit_line_area_set = true;
}

void Speeding::log_settings() const {
    log("_read_settings - speeding enabled - settings");
    log("_read_settings - speed_limit: {0}", speed_limit);
    log("_read_settings - new tab penalties: {0}", ladder.steps);
    if (no_entry_pit_line_area_set) {
        log("_read_settings - No_Entry_Boxvale_Area: {0} - {1}", no_entry_pit_line_area->start,
            no_entry_pit_line_area->area->polygon);
    } else {
        log("_read_settings - No_Entry_Boxvale_Area not defined");
    }
}

}  // namespace marvessa
