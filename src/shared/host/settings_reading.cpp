/*
 * Reads typed settings from a document and logs, through reader_, each written value that it finds
 * unusable, with the words for what happens instead. The typed readers fetch a value, then check
 * it against its row of known settings; most checks only speak and leave the value as it is. Two
 * notes, reached through pointers so that const methods can set them, keep the first cause that
 * switched the rule off: off_by_ for causes tied to a rule_off, unsaid_off_ for a switch written
 * as off or a missing key. Without a reader_ the checks neither log nor note.
 */
#include "host/settings_reading.hpp"

#include <algorithm>

#include "core/lap.hpp"
#include "host/known_settings.hpp"

namespace marvessa {

// The check on names only speaks: a value with a flaw is still returned unchanged.
std::optional<std::string> SettingsReading::text(Key section, Key key, Instead instead) const {
    auto value = said(document_.text(section, key), section, key, instead);
    if (value) say_if_unmatched(section, key, *value);
    return value;
}

namespace {

// A whole number that a spreadsheet wrote in its short form, such as 7.65612E+16.
bool has_exponent(std::string_view item) {
    // Both tests are needed: "1234" is a number without an exponent, and "Peter" has an e but is
    // no number.
    return item.find_first_of("eE") != std::string_view::npos && parse_real(item).has_value();
}

// What makes a name, or an item of a list, name nothing: "its quotes", "its comma", "its blank", "its slash"
// or "its semicolon" between items, or "its exponent" of a number that should be written whole.
std::string_view flaw(std::string_view name, const KnownKey& row) {
    // The first flaw found is the one named, so a quoted "a,b" is reported for its quotes and not
    // for its comma.
    if (name.find_first_of("\"'") != std::string_view::npos) return "its quotes";
    if (name.find(',') != std::string_view::npos) return "its comma";
    if (name.find('/') != std::string_view::npos) return "its slash";
    if (row.kind != Kind::list && name.find(';') != std::string_view::npos) return "its semicolon";
    // Between a list's items a blank is a slip; in a name only one around it is.
    const bool padded = !name.empty() && (name.front() == ' ' || name.back() == ' ');
    // Blanks around the item are trimmed away first, so only one inside counts here: "a b" is
    // flawed as a list item but not as a plain name.
    const bool parted = row.kind == Kind::list && trimmed(name).find(' ') != std::string_view::npos;
    if ((padded && !row.trims) || parted) return "its blank";
    return row.digits && has_exponent(trimmed(name)) ? "its exponent" : "";
}

}  // namespace

// The first item that names nothing is said, with what the rule then does.
void SettingsReading::say_if_unmatched(Key section, Key key, std::string_view value) const {
    // A key without a row, or whose row has no words for an unmatched name, is not checked.
    const KnownKey* row = known_key(file_, section, key);
    if (!row || row->unmatched.empty()) return;
    // A list is taken apart at its semicolons, and any other kind is checked whole in one pass.
    // For the list "a;b,c" the item "a" passes and "b,c" is said for its comma.
    for (auto rest = value; !rest.empty();) {
        const auto end = row->kind == Kind::list ? rest.find(';') : std::string_view::npos;
        const auto item = rest.substr(0, end);
        if (const auto what = flaw(item, *row); !what.empty()) {
            // Quotes are put around the item so that a blank at its edge can be seen in the log.
            const std::string shown_item = what == "its blank" ? fill_in("\"{0}\"", item) : std::string(item);
            return say_unusable(
                section, key,
                fill_in("{0} with {1} names nothing, and {2}", shown_item, what, row->unmatched));
        }
        // The last item has to be handled apart: npos + 1 wraps to 0, which would start the same
        // text again without end.
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
}

// Only those of the keys that are written are listed, as in "A = 1, B = 2 and C = 3"; when none
// is, nothing is logged.
void SettingsReading::say_passed_over(Key section, std::span<const Key> keys, std::string_view used) const {
    if (!reader_) return;
    std::vector<std::string> written;
    for (const Key key : keys) {
        if (const auto value = shown(section, key)) written.push_back(fill_in("{0} = {1}", key, *value));
    }
    if (written.empty()) return;
    std::string listed = written.front();
    for (std::size_t next = 1; next < written.size(); ++next)
        listed += fill_in("{0}{1}", next + 1 == written.size() ? " and " : ", ", written[next]);
    reader_->log("_read_settings - {0} [{1}] {2} {3} not used, so {4}", file_, section, listed,
                 written.size() > 1 ? "are" : "is", used);
}

// A number out of range is said but still returned, so callers must be ready for it. The cast to
// double serves the range check alone.
std::optional<Int> SettingsReading::whole(Key section, Key key, Instead instead) const {
    const auto value = said(document_.whole(section, key), section, key, instead);
    if (value) say_if_beyond(section, key, static_cast<double>(*value));
    return value;
}

std::optional<double> SettingsReading::real(Key section, Key key, Instead instead) const {
    const auto value = said(document_.real(section, key), section, key, instead);
    if (value) say_if_beyond(section, key, *value);
    return value;
}

std::optional<bool> SettingsReading::flag(Key section, Key key, Instead instead) const {
    return said(document_.flag(section, key), section, key, instead);
}

bool SettingsReading::switched_on(Key section, Key key, Instead instead) const {
    const auto on = flag(section, key, instead);
    // An empty optional does not equal false, so only a value that was read as a no is noted here.
    // A missing or misread one also returns false, but leaves no note from this line.
    if (on == false) switched_off_as_written(section, key);
    return on.value_or(false);
}

// A position off the lap is said and still returned, unlike in place, which drops it. The words
// come from the caller first, then from the row, then from the fixed text.
std::optional<double> SettingsReading::position(Key section, Key key, Instead instead,
                                                std::string_view off_lap) const {
    const auto value = said(document_.real(section, key), section, key, instead);
    if (!value || is_on_lap(*value)) return value;
    const KnownKey* row = known_key(file_, section, key);
    if (off_lap.empty()) off_lap = row && !row->above.empty() ? row->above : "it lies on no lap";
    say_unusable(section, key, off_lap);
    return value;
}

std::optional<double> SettingsReading::place(Key section, Key key, Instead instead) const {
    const auto value = said(document_.real(section, key), section, key, instead);
    if (!value || is_on_lap(*value)) return value;
    // note_value_off does not look at reader_ itself, so the test has to stand here to keep a
    // reading without a reader from noting a cause.
    if (instead.rule_off && reader_) note_value_off(section, key);
    say_unusable(section, key, instead.words);
    return std::nullopt;
}

// The fallback stands in only where whole gives no value; a number out of range comes back as it
// was written. The same holds for real_or.
Int SettingsReading::whole_or(Key section, Key key, Int fallback) const {
    return whole(section, key, {fill_in("{0}", fallback)}).value_or(fallback);
}

double SettingsReading::real_or(Key section, Key key, double fallback) const {
    return real(section, key, {fill_in("{0}", fallback)}).value_or(fallback);
}

bool SettingsReading::flag_or(Key section, Key key, bool fallback) const {
    return flag(section, key, {fallback ? "yes" : "no"}).value_or(fallback);
}

// A point of which one coordinate is missing, or that is missing before later points, ends the outline.
Polygon SettingsReading::points(Key section, Key second_axis, std::size_t needed, Instead instead) const {
    Polygon outline = document_.points(section, second_axis);
    // Points are numbered from 0, so the count is also the number of the first point that was not
    // read: with three points, next is 3 and the outline ends at point 2.
    const Int next = std::ssize(outline);
    const std::string ends =
        next == 0 ? std::string("there is no outline") : fill_in("the outline ends at point {0}", next - 1);
    // With too few points the caller's consequence applies; with enough of them the outline
    // stands, and the words only tell where it ends.
    const Instead said_instead = outline.size() < needed ? instead : Instead{ends};
    // Tells say_family_end which of the two coordinates to blame when both are written.
    const bool x_understood = document_.real(section, fill_in("Point_{0}_X", next)).has_value();
    say_family_end(section, "Point_{0}_X", next, x_understood, said_instead);
    return outline;
}

// Explains why a numbered family of key pairs stopped at this number. Both keys written means that
// one was misread; one written means that its partner is missing; neither written matters only if
// later members exist, since those are then left unread.
void SettingsReading::say_family_end(Key section, std::string_view pattern, Int number, bool first_understood,
                                     Instead instead) const {
    const std::string first = fill_in(pattern, number);
    const KnownKey* row = known_key(file_, section, first);
    if (!row || !reader_) return;
    const std::string second = fill_in(row->partner, number);
    const auto written_first = document_.written(section, first);
    const auto written_second = document_.written(section, second);
    const std::string unread = left_unread(section, pattern, row->partner, number);
    const std::string rest = unread.empty() ? std::string() : fill_in(", and {0} left unread", unread);
    const std::string words = fill_in("{0}{1}", instead.words, rest);
    const Instead left{words, instead.rule_off};
    // The family would have gone on had both been understood, so if the first was, the second is
    // at fault.
    if (written_first && written_second)
        return say_misread(section, first_understood ? Key(second) : Key(first), instead);
    // Both keys being written was dealt with above, so here the second is missing as well as the
    // first being unreadable.
    if (written_first && !first_understood) {
        // Both slips of the one member, on one line.
        const std::string value = *shown(section, first);
        if (instead.rule_off) note_value_off(section, first);
        return reader_->log(
            "_read_settings - {0} [{1}] {2} = {3} is not understood, and {4} is missing beside it, so {5}",
            file_, section, first, value, second, left.words);
    }
    if (written_first || written_second)
        return say_missing(section, written_first ? second : first, written_first ? first : second, left);
    // Nothing is written at this number or after it, which is the ordinary end of a family.
    if (unread.empty()) return;
    if (instead.rule_off) note_off(section, fill_in("{0} and {1} missing", first, second));
    reader_->log("_read_settings - {0} [{1}] {2} and {3} are missing, so {4}", file_, section, first, second,
                 left.words);
}

// Speaks only while key is missing and beside is written. The key may name two, as "A and B",
// which turns the verb to "are"; the lookup then tries that whole phrase as one key, so the caller
// has to know that both are missing.
void SettingsReading::say_missing(Key section, Key key, Key beside, Instead instead) const {
    const auto written = shown(section, beside);
    if (!reader_ || !written || document_.written(section, key)) return;
    const bool several = key.find(" and ") != Key::npos;
    if (instead.rule_off) note_off(section, fill_in("{0} missing", key));
    reader_->log("_read_settings - {0} [{1}] {2} {3} missing beside {4} = {5}{6}, so {7}", file_, section,
                 key, several ? "are" : "is", beside, *written, joined_to(section, key), instead.words);
}

// With the head key written, the reading goes on as it is. Without it the caller gets the quiet
// reading, whether or not a key of the group was written; the first one that was is named as
// standing without its head.
SettingsReading SettingsReading::needing(Key section, Key head, std::span<const Key> group,
                                         Instead instead) const {
    if (document_.written(section, head)) return *this;
    const auto written = [&](Key key) { return document_.written(section, key).has_value(); };
    if (const auto beside = std::ranges::find_if(group, written); beside != group.end())
        say_missing(section, head, *beside, instead);
    return quiet();
}

namespace {

// A value of several lines, as the format joins an indented line to the key above, on one line.
std::string on_one_line(std::string_view written) {
    // "Chicane\nSpeed = 80" becomes: Chicane + the indented line "Speed = 80". A value of one line
    // is returned unchanged.
    const auto end = written.find('\n');
    if (end == std::string_view::npos) return std::string(written);
    std::string text(written.substr(0, end));
    for (auto rest = written.substr(end + 1); !rest.empty();) {
        const auto next = rest.find('\n');
        text += fill_in(" + the indented line \"{0}\"", rest.substr(0, next));
        rest = next == std::string_view::npos ? std::string_view() : rest.substr(next + 1);
    }
    return text;
}

// Whether a line of the value, after its first, sets the key: an indented line that the format joined.
bool sets_key(std::string_view written, std::string_view key) {
    // The search starts at the first line break, which skips the key's own value.
    for (auto end = written.find('\n'); end != std::string_view::npos; end = written.find('\n', end + 1)) {
        // On the last line the inner find gives npos; the length is then larger than what is left,
        // and substr cuts it at the end.
        const auto line = written.substr(end + 1, written.find('\n', end + 1) - end - 1);
        // The earlier of = and : ends the name, so in "Speed = 80:90" the name is Speed.
        const auto sign = line.find_first_of("=:");
        if (sign == std::string_view::npos) continue;
        auto name = line.substr(0, sign);
        while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
        if (same_key(name, key)) return true;
    }
    return false;
}

}  // namespace

std::optional<std::string> SettingsReading::shown(Key section, Key key) const {
    const auto value = document_.written(section, key);
    return value ? std::optional(on_one_line(*value)) : std::nullopt;
}

// " (its line is indented, so it is joined to Name = Chicane)", or nothing.
std::string SettingsReading::joined_to(Key section, Key key) const {
    // A key that seems missing may have been swallowed by another one, so each value of the
    // section is searched for a line that sets it.
    for (const std::string& other : document_.options(section)) {
        const auto value = document_.written(section, other);
        if (value && sets_key(*value, key)) {
            return fill_in(" (its line is indented, so it is read as part of {0} = {1})", other,
                           on_one_line(*value));
        }
    }
    return {};
}

// "Point_3_X to Point_4_Z are", or "Point_3_X is", of the members written after the family's end.
std::string SettingsReading::left_unread(Key section, std::string_view pattern, std::string_view partner,
                                         Int end) const {
    std::vector<std::string> later;
    for (const std::string& key : document_.options(section)) {
        // The key may belong to either half of the pair, so the partner's pattern is tried when
        // the first does not match. With end at 3, Point_4_X counts and Point_3_X does not.
        auto number = family_member(pattern, key);
        if (!number) number = family_member(partner, key);
        if (number && *number > end) later.push_back(key);
    }
    if (later.empty()) return {};
    if (later.size() == 1) return fill_in("{0} is", later.front());
    // First and last follow the order in which the section lists its keys, not their numbers.
    return fill_in("{0} to {1} are", later.front(), later.back());
}

// Logs only a value that is written, and notes no cause: a caller whose rule goes off must do that
// itself.
void SettingsReading::say_unusable(Key section, Key key, std::string_view becomes) const {
    if (!reader_) return;
    const auto value = shown(section, key);
    if (!value) return;
    const KnownKey* row = known_key(file_, section, key);
    const auto number = parse_real(*value);
    // Only a ratio or a place can have been meant as a percent, so other kinds get no such hint.
    const bool part = row && (row->kind == Kind::ratio || row->kind == Kind::place);
    reader_->log("_read_settings - {0} [{1}] {2} = {3} cannot be used, so {4}{5}", file_, section, key,
                 *value, becomes, part && number ? as_likely_percent(*number) : std::string());
}

void SettingsReading::say_if_beyond(Key section, Key key, double value) const {
    const KnownKey* row = known_key(file_, section, key);
    const auto beyond = row ? beyond_range(*row, value) : std::nullopt;
    if (!beyond || !reader_) return;
    // Here the range that was broken decides whether the rule goes off, not an Instead from the
    // caller.
    if (beyond->rule_off) note_value_off(section, key);
    say_unusable(section, key, beyond->words);
}

void SettingsReading::note_off(Key section, std::string_view what) const {
    // The first cause stays and later ones are dropped. The leading ": " is part of the stored
    // form, and switched_off counts on its two characters.
    if (off_by_->empty()) *off_by_ = fill_in(": {0} [{1}] {2}", file_, section, what);
}

void SettingsReading::note_missing(Key section, Key key) const {
    if (!reader_ || document_.written(section, key)) return;
    // If the sections cannot be listed, the key is simply noted as missing.
    const auto sections =
        py::attempt([&] { return document_.sections(); }).value_or(std::vector<std::string>());
    // Finds a header such as "[Name ]", which differs from the wanted section only by blanks
    // around it and would explain why the key was not found.
    const auto padded = std::ranges::find_if(
        sections, [&](std::string_view name) { return name != section && trimmed(name) == section; });
    const std::string missing =
        padded == sections.end()
            ? fill_in("{0} [{1}] {2} missing", file_, section, key)
            : fill_in("{0} [{1}] with its blank, in place of [{2}]", file_, *padded, section);
    if (unsaid_off_->empty()) *unsaid_off_ = missing;
}

void SettingsReading::switched_off_as_written(Key section, Key key) const {
    const auto value = shown(section, key);
    // Kept in unsaid_off_ because a plain no is a valid value, for which this class logs no
    // complaint.
    if (reader_ && value && unsaid_off_->empty())
        *unsaid_off_ = fill_in("{0} [{1}] {2} = {3}", file_, section, key, *value);
}

void SettingsReading::note_value_off(Key section, Key key) const {
    if (const auto value = shown(section, key)) note_off(section, fill_in("{0} = {1}", key, *value));
}

// A key that is not written is not misread, so it neither logs nor switches the rule off.
void SettingsReading::say_misread(Key section, Key key, Instead instead) const {
    if (!reader_) return;
    const auto value = shown(section, key);
    if (!value) return;
    if (instead.rule_off) note_value_off(section, key);
    reader_->say_not_understood(file_, section, key, *value, instead.words);
}

std::string SettingsReading::off_by() const {
    return *off_by_;
}

std::string SettingsReading::switched_off() const {
    // A cause in off_by_ goes before one in unsaid_off_. Only the former starts with ": ", so only
    // it is cut.
    return off_by_->empty() ? *unsaid_off_ : off_by_->substr(2);
}

// Takes over a cause worded by the caller, in the same stored form as note_off, unless an earlier
// one is there.
void SettingsReading::switched_off_by(std::string_view value) const {
    if (reader_ && off_by_->empty()) *off_by_ = fill_in(": {0}", value);
}

std::string as_likely_percent(double part) {
    // 1 is already a whole part and gets no hint, nor does anything above 100; 80 suggests 0.8,
    // and 100 suggests 1.
    if (part <= 1 || part > 100) return {};
    return fill_in(" (if it is a percent, write {0})", part / 100);
}

bool is_exempt_from_penalties(const SettingsReading& admin_settings, std::string_view guid) {
    const auto guids = admin_settings.text("No_Penalty", "GUIDs", {"the ID list is read"});
    constexpr SettingsReading::Key ID[] = {"ID"};
    // With GUIDs read, the ID key has no effect, so it is said if it is written too. It is read
    // below only when GUIDs gave no value.
    if (guids) admin_settings.say_passed_over("No_Penalty", ID, "the list is that of GUIDs");
    return lists_guid(guids ? guids : admin_settings.text("No_Penalty", "ID", {"nobody is on the list"}),
                      guid);
}

}  // namespace marvessa
