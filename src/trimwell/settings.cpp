// Reading the league's cutting rules and the track's zones.
#include "cutting.hpp"
#include "host/ladder_settings.hpp"
#include "host/settings_reading.hpp"

namespace marvessa {
namespace {

constexpr std::string_view SECTION = "Cutting";
// A lower value is raised to this in read_rules: 0.5 becomes 1, while 1.5 stays.
constexpr Int MIN_SECONDS_BETWEEN_CUTS = 1;
constexpr Instead CUTTING_OFF{"cutting is off", true};

// The braced values are read from top to bottom. A key that cannot be read ends the function by an
// exception, which read_rules catches with py::attempt, so half-filled limits never get out.
CutLimits read_limits(const SettingsReading& rules) {
    constexpr Instead off = CUTTING_OFF;
    return {
        .total_warnings = rules.getint(SECTION, "TOTAL_CUT_WARNINGS", off),
        .wheels_out_permitted = rules.getint(SECTION, "WHEELS_OUT", off),
        .tyre_dirt_level_enabled = rules.getboolean(SECTION, "ENABLE_TYRES_DIRT_LEVEL", off),
        .min_speed = rules.getint(SECTION, "MIN_SPEED", off),
        .seconds_between_cuts = rules.getfloat(SECTION, "SECONDS_BETWEEN_CUTS", off),
        .max_cutting_time = rules.getfloat(SECTION, "MAX_CUT_TIME", off),
        .min_slow_down_ration = rules.getfloat(SECTION, "MIN_SLOW_DOWN_RATIO", off),
        .qual_slow_down_speed_ratio = rules.getfloat(SECTION, "QUALIFY_SLOW_DOWN_SPEED_RATIO", off),
        .settings_max_qualify_sector_speed = rules.getint(SECTION, "QUALIFY_MAX_SECTOR_OUT_SPEED", off),
        .post_cutting_time = rules.getfloat(SECTION, "POST_CUTTING_TIME", off),
    };
}

// A stretch counts only with both its ends.
Zone read_zone(const SettingsReading& track, std::string_view section, std::string_view left_out) {
    // The outline is read first, because what a broken stretch costs depends on it: with an
    // outline the zone lives on without its stretch, without one the whole zone is lost.
    const auto area = py::Ref<Area>::make(track.points(section, "Z", MIN_OUTLINE_POINTS, {left_out}));
    const Instead stretch_lost{area->is_outline() ? "the zone keeps its outline alone" : left_out};
    const auto start = track.real(section, "Start", stretch_lost);
    const auto end = start ? track.real(section, "End", stretch_lost) : std::nullopt;
    if (!start) track.say_missing(section, "Start", "End", stretch_lost);
    if (start && !end) track.say_missing(section, "End", "Start", stretch_lost);
    const std::string name = track.text(section, "Name", {"the zone has no name"}).value_or("");
    // Start is passed on only together with End: a Start of 0.2 without an End gives a zone with
    // neither. has_outline_or_stretch relies on this, since it looks at start alone.
    return Zone::make(end ? start : std::nullopt, end, area, name);
}

bool has_outline(const Zone& zone) {
    return zone->area->is_outline();
}

bool has_outline_or_stretch(const Zone& zone) {
    return has_outline(zone) || zone->start.has_value();
}

// A section that does not describe a usable zone is skipped, and the family goes on behind it. What a
// misread value leaves is said with `if_none_left` when no zone of the family would be left.
void add_zones(Zones& zones, const SettingsReading& track, std::string_view family,
               bool (*is_usable)(const Zone&), std::string_view left_out,
               std::string_view if_none_left = "") {
    // Both passes look for sections in the same track and differ only in the reader of the values
    // and the words. A missing section gives nullopt, whereas an unusable zone is still returned
    // and is dropped later by is_usable.
    const auto read = [&](const SettingsReading& reading, std::string_view words) {
        return read_family([&](Int number) {
            const std::string section = fill_in(family, number);
            return track.has_section(section) ? std::optional(read_zone(reading, section, words))
                                              : std::nullopt;
        });
    };
    // A quiet first pass finds out whether a usable zone will be left, because the second pass
    // must already know it when it reports on the first section. none_of is also true for a family
    // without sections, but then there is no zone to report on.
    const bool none_left = std::ranges::none_of(read(track.quiet(), left_out), is_usable);
    // For cutting sectors with none usable this gives "the zone is left out, and cuts count
    // everywhere"; with one left, only the part before the comma.
    const std::string words = fill_in("{0}{1}", left_out, none_left ? if_none_left : "");
    std::ranges::copy_if(read(track, words), std::back_inserter(zones), is_usable);
}

}  // namespace

// _ac_main calls this last, since it needs circfold for the track's file. The rules are read
// before all else here, because the later steps depend on enabled.
void Cutting::_read_settings() {
    const SettingsReading rules{*this, rulefold.guarded_config(), PENALTY_FILE};
    read_rules(rules);
    off_by = off_by_value(rules);
    csp_mandatory = enabled && rules.of(rulefold.guarded_ac_config(), ADMIN_FILE)
                                   .flag_or("Custom_Shaders_Patch", "MANDATORY", false);
    if (enabled) {
        log_rules();
        read_zones(rules.of(circfold.config(), TRACK_FILE));
    } else {
        log("_read_settings - cutting NOT enabled{0}", rules.off_by());
    }
    // Stands outside the branch, so this family is logged with cutting off too, as a dash if the
    // list is empty.
    log_zones("cutting_sectors", cutting_sectors);
}

// In practice and qualifying a cut costs its lap whatever its penalty, so cutting whose penalty the ledger
// drops is off in a race alone.
RuleAnswer Cutting::_rule_answer() const {
    RuleAnswer answer = answer_of("cutting", enabled, off_by, is_served(penalty), penalties);
    // Only a reason that comes from answer_of alone gets the prefix. With cutting switched off, or
    // off_by already filled by _read_settings, the answer is not limited to races and stays as it
    // is.
    if (enabled && off_by.empty() && !answer.off_by.empty()) answer.off_by = "in a race, " + answer.off_by;
    return answer;
}

// One unreadable limit switches cutting off: nobody is judged by half a rule.
void Cutting::read_rules(const SettingsReading& rules) {
    enabled = rules.switched_on("General", "ENABLE_CUTTING_PENALTIES", CUTTING_OFF);
    if (!enabled) return;

    enabled_during_safety_car = rules.flag_or(SECTION, "ENABLED_DURING_SAFETY_CAR", false);
    const auto limits = py::attempt([&] { return read_limits(rules); });
    // After a failed read the limits go back to their defaults, so none from an earlier read stay
    // behind.
    CutLimits::operator=(limits.value_or(CutLimits()));
    enabled = limits.has_value();
    if (!enabled) return;

    penalty = read_penalty_setting(rules, SECTION, "PENALTY_TYPE", parse_single_penalty);
    if (seconds_between_cuts < MIN_SECONDS_BETWEEN_CUTS) seconds_between_cuts = MIN_SECONDS_BETWEEN_CUTS;
    // wipe_session takes this copy too, but _ac_main runs it before the rules are read.
    max_start_lap_speed = settings_max_qualify_sector_speed;
}

// Runs after read_rules, so it shows the values in force: a SECONDS_BETWEEN_CUTS of 0.5 appears as
// 1.
void Cutting::log_rules() const {
    log("_read_settings - cutting enabled - settings");
    log("_read_settings - enabled_during_safety_car: {0}", enabled_during_safety_car);
    log("_read_settings - total_warnings: {0}", total_warnings);
    log("_read_settings - wheels_out_permitted: {0}", wheels_out_permitted);
    log("_read_settings - tyre_dirt_level_enabled: {0}", tyre_dirt_level_enabled);
    log("_read_settings - min_speed: {0}", min_speed);
    log("_read_settings - seconds_between_cuts: {0}", seconds_between_cuts);
    log("_read_settings - max_cutting_time: {0}", max_cutting_time);
    log("_read_settings - min_slow_down_ration: {0}", min_slow_down_ration);
    log("_read_settings - post_cutting_time: {0}", post_cutting_time);
    log("_read_settings - qual_slow_down_speed_ratio: {0}", qual_slow_down_speed_ratio);
    log("_read_settings - settings_max_qualify_sector_speed: {0}", settings_max_qualify_sector_speed);
    log("_read_settings - penalty: {0} - {1}", penalty.code, penalty.seconds);
    log("_read_settings - custom_shaders_patch_mandatory: {0}", csp_mandatory);
}

// A prohibited zone needs an outline: as a bare stretch it would forbid the track itself.
void Cutting::read_zones(const SettingsReading& track) {
    // Inside such a zone count_tyres_out gives all four wheels as out, even when the simulator
    // reports fewer.
    add_zones(prohibited_sectors, track, "Prohibited_Sector_{0}", has_outline,
              "the area is left out, and run-off passes are not penalised");
    log_zones("prohibited_areas", prohibited_sectors);
    add_zones(invalidate_next_qualify_lap_sectors, track, "Qualify_Invalid_Next_Lap_Sector_{0}",
              has_outline_or_stretch, "the zone is left out");
    log_zones("qualify_invalid_sectors", invalidate_next_qualify_lap_sectors);
    add_zones(cutting_sectors, track, "Cutting_Sector_{0}", has_outline_or_stretch, "the zone is left out",
              ", and cuts count everywhere");
    // Taken once the unusable zones are dropped, so a track whose sections are all unusable counts
    // as one without any.
    cutting_sectors_defined = !cutting_sectors.empty();
}

void Cutting::log_zones(std::string_view family, const Zones& zones) const {
    if (zones.empty()) return log("_read_settings - {0}: -", family);
    for (const Zone& zone : Zones(zones)) {  // a copy, since the log may call back
        log("_read_settings - {0}: {1} - {2} - {3} - {4}", family, zone->name, zone->start, zone->end,
            zone->area->polygon);
    }
}

}  // namespace marvessa
