#include "host/known_settings.hpp"

#include <algorithm>
#include <array>

#include "core/text.hpp"

namespace marvessa {
namespace {

using enum Kind;

// A place on the lap, for which `kept` says what its rule does with one beyond the lap.
constexpr KnownKey place_key(std::string_view name, std::string_view kept) {
    return {.name = name, .kind = place, .low = 0, .high = 1, .below = kept, .above = kept};
}

constexpr std::array<KnownKey, 5> zone(std::string_view kept) {
    return {{{"Name", text},
             place_key("Start", kept),
             place_key("End", kept),
             {"Point_{0}_X", real, "Point_{0}_Z"},
             {"Point_{0}_Z", real, "Point_{0}_X"}}};
}

constexpr KnownKey LADDER[] = {
    {"PENALTY_TYPE_{0}", penalty, "SPEED_LIMIT_PENALTY_{0}"},
    {"SPEED_LIMIT_PENALTY_{0}", speed, "PENALTY_TYPE_{0}"},
    {"DRIVE_THROUGH_SPEED_LIMIT", speed},
    {"STOPNGO_10_SPEED_LIMIT", speed},
    {"STOPNGO_20_SPEED_LIMIT", speed},
};
constexpr KnownKey DRS[] = {
    {.name = "GAP", .kind = seconds, .low = 0, .open_low = true, .below = "1"},
    {.name = "ENABLED_AFTER_LAPS", .kind = whole, .low = 2, .below = "2"},
    {"MIN_SPEED", speed},
    {"BONUS_TIME", seconds},
    {"MAX_ILLEGAL_USES", whole},
    {"ENABLED_DURING_SAFETY_CAR", flag},
    {"PENALTY_TYPE", penalty},
    {.name = "OMIT_CARS", .kind = list, .unmatched = "DRS is still controlled for that car"},
};
constexpr KnownKey SAFETY_CAR_MARKS[] = {
    place_key("NORMALIZED_LIGHT_OFF_POSITION",
              "the lights never go off, and a rolling start never turns green"),
    {"NORMALIZED_START_POSITION", place},
    {"GREEN_LIGHT_DELAY", seconds},
};
constexpr KnownKey BLUE_FLAG_TIMES[] = {{"RACE_TIME_THRESHOLD", seconds},
                                        {"QUALIFY_TIME_THRESHOLD", seconds}};
constexpr KnownKey BLUE_FLAG_SPEEDS[] = {{"RACE_MIN_SPEED", speed}, {"QUALIFY_MIN_SPEED", speed}};
constexpr KnownKey PENALTY_TYPE[] = {{"PENALTY_TYPE", penalty}};
constexpr KnownKey MANDATORY[] = {{"MANDATORY", flag}};

constexpr KnownKey GENERAL[] = {
    {"ENABLE_CUTTING_PENALTIES", flag},
    {"ENABLE_SPEEDING_PENALTIES", flag},
    {"ENABLE_DRS_PENALTIES", flag},
    {"ENABLE_CROSSING_PENALTIES", flag},
    {.name = "LAPS_TO_TAKE_PENALTY",
     .kind = whole,
     .low = 0,
     .high = 254,
     .below = "drive-throughs and stop & gos are off",
     .above = "254",
     .below_switches_off = true},
    {"PENALTY_SECONDS", seconds},
    {"LAST_TIME_WITHOUT_PENALTY", seconds},
    {"LAST_LAPS_WITHOUT_PENALTY", whole},
};
constexpr KnownKey CUTTING[] = {
    {"PENALTY_TYPE", penalty},
    {"ENABLED_DURING_SAFETY_CAR", flag},
    {.name = "TOTAL_CUT_WARNINGS", .kind = whole, .low = 0, .below = "the first cut is penalised"},
    {.name = "WHEELS_OUT",
     .kind = whole,
     .high = 3,
     .above = "no cut is ever seen",
     .above_switches_off = true},
    {"ENABLE_TYRES_DIRT_LEVEL", flag},
    {"MIN_SPEED", speed},
    {"SECONDS_BETWEEN_CUTS", seconds},
    {"MAX_CUT_TIME", seconds},
    {.name = "MIN_SLOW_DOWN_RATIO",
     .kind = ratio,
     .low = 0,
     .high = 1,
     .above = "every cut is excused, as if the driver had lifted"},
    {"POST_CUTTING_TIME", seconds},
    {.name = "QUALIFY_SLOW_DOWN_SPEED_RATIO",
     .kind = ratio,
     .low = 0,
     .high = 1,
     .above = "running wide in a last sector never loses the next lap"},
    {"QUALIFY_MAX_SECTOR_OUT_SPEED", speed},
};
constexpr KnownKey SPEEDING[] = {{"BOXVALE_SPEED", speed}};

constexpr KnownSection PENALTY_SETTINGS[] = {
    {"General", GENERAL, "cutting, pit-lane speeding, the pit-exit line and DRS are off"},
    {"Cutting", CUTTING, "cutting is off"},
    {"Speeding", SPEEDING, "speeding is off"},
    {"Speeding", LADDER},
    {"Crossing", PENALTY_TYPE, "a crossing is a drive-through"},
    {"Launchet", LADDER, "a jump start is a drive-through at any speed"},
    {"Drs", DRS, "DRS is not controlled"},
    {"DRS", DRS, "DRS is not controlled"},
    {"Blue_Flag", BLUE_FLAG_TIMES, "the blue flags come at 2.5 s and 30 km/h"},
    {"Blue_Flag", BLUE_FLAG_SPEEDS},
};

constexpr KnownKey COCKPIT_CAMERA[] = {{"COCKPIT_CAMERA", flag}};
constexpr KnownKey ADMINS[] = {{.name = "GUIDs",
                                .kind = list,
                                .unmatched = "no driver that it names is an administrator",
                                .trims = true,
                                .digits = true}};
constexpr std::string_view NOT_EXEMPT = "no driver that it names is exempt";
constexpr KnownKey NO_PENALTY[] = {
    {.name = "GUIDs", .kind = list, .unmatched = NOT_EXEMPT, .trims = true, .digits = true},
    {.name = "ID", .kind = list, .unmatched = NOT_EXEMPT, .trims = true, .digits = true}};
constexpr KnownKey SAFETY_CAR[] = {
    {.name = "CAR_MODEL",
     .kind = text,
     .unmatched = "the safety car stays in the rolling-start field and gives DRS to a car behind it"},
    {"RACE_START_BEHIND_SC", flag}};
constexpr KnownKey APP[] = {{"MANDATORY", flag}, {"PERMITTED_VERSION", text}};
constexpr KnownKey RADAR[] = {
    {"MANDATORY", flag},         {"DISTANCE_THRESHOLD", real}, {"WORLD_ZOOM", real},
    {"OPACITY_THRESHOLD", real}, {"FRONT_FADE_OUT_ARC", real}, {"FRONT_FADE_ANGLE", real},
    {"CAR_LENGHT", real},        {"CAR_WIDTH", real},
};

constexpr KnownSection ADMIN_SETTINGS[] = {
    {"General", COCKPIT_CAMERA, "the camera is not set to the cockpit"},
    {"Admin", ADMINS, "no driver is an administrator"},
    {"No_Penalty", NO_PENALTY, "no driver is exempt"},
    {"Safety_Car", SAFETY_CAR,
     "no car is the safety car, there is no rolling start, and the track's marks hold"},
    {"Safety_Car", SAFETY_CAR_MARKS},
    {"Blue_Flag", BLUE_FLAG_TIMES, "the penalty settings' times hold"},
    {"Custom_Shaders_Patch", MANDATORY, "the graphics extension is not required"},
    {"App", APP, "the app is not mandatory"},
    {"Orbisca", RADAR},
};

constexpr KnownKey PIT_LANE[] = {
    {"End_Spline_Position", place},
    {"Start_Spline_Position", place},
    {"Start_Position_X", real},
    {"Start_Position_Y", real},
    {"Start_Position_Z", real},
    {"Force_In_Boxvale", flag},
    {"End_Penalty_Spline_Position", place},
    {"Start_Penalty_Spline_Position", place},
    {"Positon_For_Penalty_Laps", place},
    {"Double_Outlap", flag},
};
constexpr KnownKey NO_ENTRY_AREA[] = {
    place_key("Start", "the approach to the pit entry lies on no lap, and its display shows out of place"),
    {"Point_{0}_X", real, "Point_{0}_Z"},
    {"Point_{0}_Z", real, "Point_{0}_X"},
};
constexpr KnownKey EXIT_AREA[] = {
    {"Exit_Line_Start_Spline_Position", place},
    {"Exit_Line_End_Spline_Position", place},
    {"Point_{0}_X", real, "Point_{0}_Y"},
    {"Point_{0}_Y", real, "Point_{0}_X"},
};
constexpr auto CUTTING_ZONE = zone("no cut in this zone is ever judged");
constexpr auto PROHIBITED_ZONE = zone("no run-off pass in this area is ever penalised");
constexpr auto QUALIFY_ZONE = zone("running wide in this zone never loses the next lap");
constexpr KnownKey OUTLAP[] = {
    place_key("End_Outlap_Norm_Position", "the end of the out-lap is never reached")};

constexpr KnownSection TRACK_SETTINGS[] = {
    {"Boxvale", PIT_LANE, "the pit lane is learned"},
    {"No_Entry_Boxvale_Area", NO_ENTRY_AREA,
     "there is no no-entry area, and the approach display also shows to a car that stays out"},
    {"Exit_Boxvale_Area", EXIT_AREA, "crossing is off"},
    {"Cutting_Sector_{0}", CUTTING_ZONE, "the zone is left out", ", and cuts count everywhere"},
    {"Prohibited_Sector_{0}", PROHIBITED_ZONE, "the area is left out",
     ", and run-off passes are not penalised"},
    {"Qualify_Invalid_Next_Lap_Sector_{0}", QUALIFY_ZONE, "the zone is left out"},
    {"Safety_Car", SAFETY_CAR_MARKS,
     "the lights go off at 0.6, the start is at 0.99, and green comes 3 s later"},
    {"Qualify_Blue_Flag", OUTLAP, "the out-lap ends at the line"},
};

constexpr std::string_view NUMBER = "{0}";

// A member's number as a family counts it: "0", "1", ... but never "01".
std::optional<Int> member_number(std::string_view text) {
    const bool digits =
        !text.empty() && std::ranges::all_of(text, [](char digit) { return '0' <= digit && digit <= '9'; });
    if (!digits || (text.size() > 1 && text.front() == '0')) return std::nullopt;
    return parse_whole(text);
}

// The member's number when the name is one of the pattern's family, 0 for the pattern itself.
std::optional<Int> member_of(std::string_view pattern, std::string_view name, bool any_capitals) {
    const auto same = [any_capitals](std::string_view one, std::string_view other) {
        return any_capitals ? same_key(one, other) : one == other;
    };
    const auto hole = pattern.find(NUMBER);
    if (hole == std::string_view::npos) return same(pattern, name) ? std::optional<Int>(0) : std::nullopt;
    const std::string_view before = pattern.substr(0, hole);
    const std::string_view after = pattern.substr(hole + NUMBER.size());
    if (name.size() <= before.size() + after.size()) return std::nullopt;
    if (!same(before, name.substr(0, before.size())) || !same(after, name.substr(name.size() - after.size())))
        return std::nullopt;
    return member_number(name.substr(before.size(), name.size() - before.size() - after.size()));
}

// Whether the name is the pattern's, or one of its family's that is read: a family is read up to its first
// gap, which `exists` finds.
template <class Exists>
bool is_read(std::string_view pattern, std::string_view name, bool any_capitals, const Exists& exists) {
    const auto number = member_of(pattern, name, any_capitals);
    if (!number) return false;
    for (Int earlier = 0; earlier < *number; ++earlier) {
        if (!exists(fill_in(pattern, earlier))) return false;
    }
    return true;
}

// ", as its blank keeps it from standing for [Cutting], so cutting is off" of a section whose name is a known
// one's but for blanks around it; nothing for another.
template <class Exists>
std::string standing_for(std::span<const KnownSection> known, std::string_view section,
                         const std::vector<std::string>& sections, const Exists& exists) {
    const std::string_view meant = trimmed(section);
    const auto stands_for = [&](const KnownSection& entry) {
        return member_of(entry.name, meant, false).has_value();
    };
    const auto entry = std::ranges::find_if(known, stands_for);
    if (meant == section || entry == known.end()) return {};
    const auto is_member = [&](const std::string& name) { return is_read(entry->name, name, false, exists); };
    const bool others = std::ranges::any_of(sections, is_member);
    return fill_in(", as its blank keeps it from standing for [{0}]{1}{2}{3}", meant,
                   entry->without.empty() ? "" : ", so ", entry->without, others ? "" : entry->none_left);
}

}  // namespace

std::span<const KnownSection> known_sections(std::string_view file) {
    if (file == PENALTY_FILE) return PENALTY_SETTINGS;
    if (file == ADMIN_FILE) return ADMIN_SETTINGS;
    if (file == TRACK_FILE) return TRACK_SETTINGS;
    return {};
}

const KnownKey* known_key(std::string_view file, std::string_view section, std::string_view key) {
    for (const KnownSection& entry : known_sections(file)) {
        if (!member_of(entry.name, section, false)) continue;
        for (const KnownKey& row : entry.keys) {
            if (member_of(row.name, key, true)) return &row;
        }
    }
    return nullptr;
}

std::optional<Int> family_member(std::string_view pattern, std::string_view key) {
    return member_of(pattern, key, true);
}

std::optional<Beyond> beyond_range(const KnownKey& key, double value) {
    const bool below = key.open_low ? value <= key.low : value < key.low;
    if (below && !key.below.empty()) return Beyond{key.below, key.below_switches_off};
    if (value > key.high && !key.above.empty()) return Beyond{key.above, key.above_switches_off};
    return std::nullopt;
}

// A member of a family beyond its first gap is left to the family's reader, which says where the family ends.
// A [DEFAULT] section, which the format counts in every section, is said once.
void say_unread(const Component& reader, const Document& document, std::string_view file) {
    const std::span<const KnownSection> known = known_sections(file);
    const std::vector<std::string> defaults = document.defaults();
    if (!defaults.empty()) {
        reader.log(
            "_read_settings - {0} [DEFAULT] is read by no rule, but its keys count in every section: {1}",
            file, defaults);
    }
    const std::vector<std::string> sections = document.sections();
    for (const std::string& section : sections) {
        const auto has_section = [&](const std::string& name) { return document.has_section(name); };
        const auto is_this = [&](const KnownSection& entry) {
            return is_read(entry.name, section, false, has_section);
        };
        if (std::ranges::none_of(known, is_this)) {
            reader.log("_read_settings - {0} [{1}] is read by no rule{2}", file, section,
                       standing_for(known, section, sections, has_section));
            continue;
        }
        for (const std::string& key : document.options(section)) {
            if (std::ranges::find(defaults, key) != defaults.end()) continue;
            const auto holds = [&](const KnownSection& entry) {
                return is_this(entry) && std::ranges::any_of(entry.keys, [&](const KnownKey& row) {
                           return member_of(row.name, key, true).has_value();
                       });
            };
            if (std::ranges::none_of(known, holds)) {
                reader.log("_read_settings - {0} [{1}] {2} is read by no rule", file, section, key);
            }
        }
    }
}

}  // namespace marvessa
