#include "host/known_settings.hpp"

#include <algorithm>

namespace marvessa {
namespace {

constexpr std::string_view LADDER =
    "PENALTY_TYPE_{0} SPEED_LIMIT_PENALTY_{0} DRIVE_THROUGH_SPEED_LIMIT STOPNGO_10_SPEED_LIMIT "
    "STOPNGO_20_SPEED_LIMIT";
constexpr std::string_view DRS =
    "GAP ENABLED_AFTER_LAPS MIN_SPEED BONUS_TIME MAX_ILLEGAL_USES ENABLED_DURING_SAFETY_CAR PENALTY_TYPE "
    "OMIT_CARS";
constexpr std::string_view ZONE = "Name Start End Point_{0}_X Point_{0}_Z";
constexpr std::string_view SAFETY_CAR_MARKS =
    "NORMALIZED_LIGHT_OFF_POSITION NORMALIZED_START_POSITION GREEN_LIGHT_DELAY";

constexpr KnownSection PENALTY_SETTINGS[] = {
    {"General",
     "ENABLE_CUTTING_PENALTIES ENABLE_SPEEDING_PENALTIES ENABLE_DRS_PENALTIES ENABLE_CROSSING_PENALTIES "
     "LAPS_TO_TAKE_PENALTY PENALTY_SECONDS LAST_TIME_WITHOUT_PENALTY LAST_LAPS_WITHOUT_PENALTY"},
    {"Cutting",
     "PENALTY_TYPE ENABLED_DURING_SAFETY_CAR TOTAL_CUT_WARNINGS WHEELS_OUT ENABLE_TYRES_DIRT_LEVEL MIN_SPEED "
     "SECONDS_BETWEEN_CUTS MAX_CUT_TIME MIN_SLOW_DOWN_RATIO POST_CUTTING_TIME QUALIFY_SLOW_DOWN_SPEED_RATIO "
     "QUALIFY_MAX_SECTOR_OUT_SPEED"},
    {"Speeding", "BOXVALE_SPEED"},
    {"Speeding", LADDER},
    {"Crossing", "PENALTY_TYPE"},
    {"Launchet", LADDER},
    {"Drs", DRS},
    {"DRS", DRS},
    {"Blue_Flag", "RACE_TIME_THRESHOLD QUALIFY_TIME_THRESHOLD RACE_MIN_SPEED QUALIFY_MIN_SPEED"},
};

constexpr KnownSection ADMIN_SETTINGS[] = {
    {"General", "COCKPIT_CAMERA"},
    {"Admin", "GUIDs"},
    {"No_Penalty", "GUIDs ID"},
    {"Safety_Car", "CAR_MODEL RACE_START_BEHIND_SC"},
    {"Safety_Car", SAFETY_CAR_MARKS},
    {"Blue_Flag", "RACE_TIME_THRESHOLD QUALIFY_TIME_THRESHOLD"},
    {"Custom_Shaders_Patch", "MANDATORY"},
    {"App", "MANDATORY PERMITTED_VERSION"},
    {"Orbisca",
     "MANDATORY DISTANCE_THRESHOLD WORLD_ZOOM OPACITY_THRESHOLD FRONT_FADE_OUT_ARC FRONT_FADE_ANGLE "
     "CAR_LENGHT "
     "CAR_WIDTH"},
};

constexpr KnownSection TRACK_SETTINGS[] = {
    {"Boxvale",
     "End_Spline_Position Start_Spline_Position Start_Position_X Start_Position_Y Start_Position_Z "
     "Force_In_Boxvale End_Penalty_Spline_Position Start_Penalty_Spline_Position Positon_For_Penalty_Laps "
     "Double_Outlap"},
    {"No_Entry_Boxvale_Area", "Start Point_{0}_X Point_{0}_Z"},
    {"Exit_Boxvale_Area",
     "Exit_Line_Start_Spline_Position Exit_Line_End_Spline_Position Point_{0}_X Point_{0}_Y"},
    {"Cutting_Sector_{0}", ZONE},
    {"Prohibited_Sector_{0}", ZONE},
    {"Qualify_Invalid_Next_Lap_Sector_{0}", ZONE},
    {"Safety_Car", SAFETY_CAR_MARKS},
    {"Qualify_Blue_Flag", "End_Outlap_Norm_Position"},
};

constexpr std::string_view NUMBER = "{0}";

// A member's number as a family counts it: "0", "1", ... but never "01".
std::optional<Int> member_number(std::string_view text) {
    const bool digits =
        !text.empty() && std::ranges::all_of(text, [](char digit) { return '0' <= digit && digit <= '9'; });
    if (!digits || (text.size() > 1 && text.front() == '0')) return std::nullopt;
    return parse_whole(text);
}

// Whether the name is the pattern's, or one of its family's that is read: a family is read up to its first
// gap, which `exists` finds. Keys are matched whatever their capitals.
template <class Exists>
bool is_read(std::string_view pattern, std::string_view name, bool any_capitals, const Exists& exists) {
    const auto same = [any_capitals](std::string_view one, std::string_view other) {
        return any_capitals ? same_key(one, other) : one == other;
    };
    const auto hole = pattern.find(NUMBER);
    if (hole == std::string_view::npos) return same(pattern, name);
    const std::string_view before = pattern.substr(0, hole);
    const std::string_view after = pattern.substr(hole + NUMBER.size());
    if (name.size() <= before.size() + after.size()) return false;
    if (!same(before, name.substr(0, before.size())) || !same(after, name.substr(name.size() - after.size())))
        return false;
    const auto number = member_number(name.substr(before.size(), name.size() - before.size() - after.size()));
    if (!number) return false;
    for (Int earlier = 0; earlier < *number; ++earlier) {
        if (!exists(fill_in(pattern, earlier))) return false;
    }
    return true;
}

// Whether one of the keys between blanks reads the key.
template <class Exists>
bool lists_key(std::string_view keys, std::string_view key, const Exists& exists) {
    while (!keys.empty()) {
        const auto blank = keys.find(' ');
        if (is_read(keys.substr(0, blank), key, true, exists)) return true;
        keys = blank == std::string_view::npos ? std::string_view() : keys.substr(blank + 1);
    }
    return false;
}

}  // namespace

std::span<const KnownSection> penalty_settings() {
    return PENALTY_SETTINGS;
}

std::span<const KnownSection> admin_settings() {
    return ADMIN_SETTINGS;
}

std::span<const KnownSection> track_settings() {
    return TRACK_SETTINGS;
}

void say_unread(const Component& reader, const Document& document, std::span<const KnownSection> known) {
    for (const std::string& section : document.sections()) {
        const auto has_section = [&](const std::string& name) { return document.has_section(name); };
        const auto is_this = [&](const KnownSection& entry) {
            return is_read(entry.name, section, false, has_section);
        };
        if (std::ranges::none_of(known, is_this)) {
            reader.log("_read_settings - [{0}] is read by no rule", section);
            continue;
        }
        const std::vector<std::string> keys = document.options(section);
        const auto has_key = [&](const std::string& name) {
            return std::ranges::any_of(keys, [&](const std::string& key) { return same_key(key, name); });
        };
        for (const std::string& key : keys) {
            const auto reads = [&](const KnownSection& entry) {
                return is_this(entry) && lists_key(entry.keys, key, has_key);
            };
            if (std::ranges::none_of(known, reads)) {
                reader.log("_read_settings - [{0}] {1} is read by no rule", section, key);
            }
        }
    }
}

}  // namespace marvessa
