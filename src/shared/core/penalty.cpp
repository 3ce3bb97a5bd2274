/*
 * Reads a penalty from its setting and words it for the settings, the log and the driver.
 * known_penalty() does the reading, and the two parse functions put a drive-through where they
 * accept nothing. A Penalty keeps its seconds as read; the wordings of what is issued go through
 * issued_seconds(), while setting_text() gives back the unclamped number.
 */
#include "core/penalty.hpp"

#include <algorithm>
#include <utility>

#include "core/text.hpp"

namespace marvessa {
namespace {

constexpr std::string_view DRIVE_THROUGH_TEXT = "Drive through";
constexpr std::string_view STOP_AND_GO_TEXT = "Stop & go {0} sec.";

constexpr std::pair<std::string_view, std::string_view> CAUSES[] = {
    {PENALTY_CAUSE_LAUNCHET, "Jump start"},
    {PENALTY_CAUSE_CROSSING, "Crossing"},
    {PENALTY_CAUSE_CUTTING, "Cutting"},
    {PENALTY_CAUSE_SPEEDING, "Speeding"},
    {PENALTY_CAUSE_RACE_DIRECTION, "Race direction"},
    {PENALTY_CAUSE_DRS, "DRS"},
    {PENALTY_CAUSE_SWAP, "Swap"},
};

}  // namespace

Int Penalty::issued_seconds() const {
    // -5 becomes 0 and 70000 becomes 65535, the largest value of an unsigned 16-bit field.
    return std::clamp<Int>(seconds, 0, UINT16_MAX);
}

bool Penalty::is_issued_as_read() const {
    const bool has_time = code == TIME_PENALTY || code == STOP_AND_GO;
    // A time penalty of 0 counts as issued as read, a stop & go of 0 does not; 70000 seconds fails
    // for both because it is clamped.
    return !has_time || (issued_seconds() == seconds && (code == TIME_PENALTY || seconds > 0));
}

std::string Penalty::issued_words() const {
    if (code == DISQUALIFYING) return "a disqualification";
    if (code == TIME_PENALTY) return fill_in("{0} seconds", issued_seconds());
    // A stop & go read as 0 or less is worded as a drive-through, in step with display_text().
    if (code == DRIVE_THROUGH || issued_seconds() == 0) return "a drive-through";
    return fill_in("a stop & go of {0} seconds", issued_seconds());
}

std::string Penalty::setting_text() const {
    if (code == DRIVE_THROUGH || code == DISQUALIFYING) return code;
    if (code == TIME_PENALTY) return to_text(seconds);
    return fill_in("{0}{1}", STOP_AND_GO, seconds);
}

std::string Penalty::display_text() const {
    if (code == DISQUALIFYING) return "Disqualified";
    if (code == DRIVE_THROUGH) return std::string(DRIVE_THROUGH_TEXT);
    if (code == TIME_PENALTY) return fill_in("{0} sec.", issued_seconds());
    return pit_lane_penalty_text(issued_seconds());
}

std::optional<Penalty> known_penalty(std::string_view setting) {
    if (setting == DRIVE_THROUGH) return Penalty{};
    if (setting == DISQUALIFYING) return Penalty{std::string(DISQUALIFYING), 0};
    // Negative numbers are accepted here and kept; only issued_seconds() raises them to 0.
    if (const auto seconds = parse_whole(setting)) return Penalty{std::string(TIME_PENALTY), *seconds};
    if (!setting.starts_with(STOP_AND_GO)) return std::nullopt;
    // "sg10" leaves "10" to parse; "sg" alone leaves an empty text, which is no number, and so no
    // penalty.
    const auto stop_time = parse_whole(setting.substr(STOP_AND_GO.size()));
    if (!stop_time) return std::nullopt;
    return Penalty{std::string(STOP_AND_GO), *stop_time};
}

Penalty parse_penalty(std::string_view setting) {
    return known_penalty(setting).value_or(Penalty{});
}

Penalty parse_single_penalty(std::string_view setting) {
    // A disqualification is swapped for a drive-through here, as parse_penalty() would let it
    // pass.
    return setting == DISQUALIFYING ? Penalty{} : parse_penalty(setting);
}

std::string pit_lane_penalty_text(Number stop_time) {
    // Taking a Number keeps the kind in the text: 10 shows as "10", 7.5 as "7.5".
    return stop_time > 0 ? fill_in(STOP_AND_GO_TEXT, stop_time) : std::string(DRIVE_THROUGH_TEXT);
}

std::string_view cause_text(std::string_view cause_code) {
    for (const auto& [code, text] : CAUSES) {
        if (code == cause_code) return text;
    }
    return "";
}

}  // namespace marvessa
