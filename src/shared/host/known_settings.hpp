// The sections and keys of the three settings texts that some rule, or the entry script, reads, each seen
// whole: what kind of value it holds, the range in which its rule can use it, and its family.
#pragma once

#include <limits>
#include <optional>
#include <span>
#include <string_view>

#include "host/component.hpp"
#include "host/document.hpp"

namespace marvessa {

enum class Kind { flag, whole, real, ratio, place, speed, seconds, penalty, text, list };

inline constexpr double UNBOUNDED = std::numeric_limits<double>::infinity();

// One key. In a name, "{0}" stands for the number of a family's member, and `partner` names the member that
// each member needs beside it: an outline's X beside its Z or Y, a ladder step's limit beside its type.
// Outside [low, high] (above low alone when `open_low`) a rule cannot use a number as written, and `below`
// or `above` says what the rule then does on the track, and whether that leaves it unable to act. A name, or
// an item of a list between semicolons, that holds quotes, a comma, a slash, a blank (unless the rule `trims`
// those around it) or, outside a list, a semicolon names nothing, which `unmatched` says; so does an item of
// `digits` in a spreadsheet's short form.
struct KnownKey {
    std::string_view name;
    Kind kind;
    std::string_view partner = {};
    double low = -UNBOUNDED;
    double high = UNBOUNDED;
    bool open_low = false;
    std::string_view below = {};
    std::string_view above = {};
    bool below_switches_off = false;
    bool above_switches_off = false;
    std::string_view unmatched = {};
    bool trims = false;
    bool digits = false;  // its items are whole numbers, which a spreadsheet may have shortened
};

// `without` says what the rules do on the track without the section, and `none_left` what a family's member
// adds to that when no other member is read.
struct KnownSection {
    std::string_view name;
    std::span<const KnownKey> keys;
    std::string_view without = {};
    std::string_view none_left = {};
};

// The sections of the settings file of that name, such as TRACK_FILE; none for a file without a table.
std::span<const KnownSection> known_sections(std::string_view file);

// The row of a key of the file, whatever its capitals; nothing for a key that the file's table does not hold.
const KnownKey* known_key(std::string_view file, std::string_view section, std::string_view key);

// The member's number when the key is one of the pattern's family ("Point_{0}_X"), 0 for the pattern itself;
// the key's capitals do not count.
std::optional<Int> family_member(std::string_view pattern, std::string_view key);

// What the rule does with a number outside the key's range, and whether that switches it off; nothing for
// one that it can use.
struct Beyond {
    std::string_view words;
    bool rule_off;
};
std::optional<Beyond> beyond_range(const KnownKey& key, double value);

// Says each section of the document that no rule reads, and each key of a known section that none reads:
// nearly always a slip of the pen.
void say_unread(const Component& reader, const Document& document, std::string_view file);

}  // namespace marvessa
