// A settings document as one component reads it.
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "host/component.hpp"
#include "host/document.hpp"

namespace marvessa {

// What a value that is written but not understood leaves, in words, and whether that switches its rule off.
struct Instead {
    std::string_view words;
    bool rule_off = false;
};

// Every read says a value that is written but not understood in the reader's log, with its file, section,
// key and value and what is used instead. A missing key says nothing.
class SettingsReading {
public:
    using Key = Document::Key;

    // `file` is one of the names of the settings files, such as TRACK_FILE.
    SettingsReading(const Component& reader, Document document, std::string_view file)
        : reader_(&reader),
          document_(std::move(document)),
          file_(file),
          off_by_(std::make_shared<std::string>()),
          unsaid_off_(std::make_shared<std::string>()) {}
    // The same reader, with the same note of what switched its rule off, on another document.
    SettingsReading of(Document document, std::string_view file) const {
        return {*this, std::move(document), file};
    }
    // The same document, read without a word.
    SettingsReading quiet() const {
        SettingsReading silent = *this;
        silent.reader_ = nullptr;
        return silent;
    }

    const Document& document() const { return document_; }
    bool has_section(Key section) const { return document_.has_section(section); }

    std::optional<std::string> text(Key section, Key key, Instead instead) const;
    std::optional<Int> whole(Key section, Key key, Instead instead) const;
    std::optional<double> real(Key section, Key key, Instead instead) const;
    std::optional<bool> flag(Key section, Key key, Instead instead) const;
    // A rule's switch: one that is off or missing is noted as what switched the rule off, and one that is not
    // understood is said.
    bool switched_on(Key section, Key key, Instead instead) const;

    // Required reads: the same, but a value that is missing or not understood raises.
    Int getint(Key section, Key key, Instead instead) const { return required(whole(section, key, instead)); }
    double getfloat(Key section, Key key, Instead instead) const {
        return required(real(section, key, instead));
    }
    bool getboolean(Key section, Key key, Instead instead) const {
        return required(flag(section, key, instead));
    }

    // A position on the lap: one outside 0 to 1 is read as it is, but said with what it becomes, which is
    // `off_lap` or else what the table of known keys says.
    std::optional<double> position(Key section, Key key, Instead instead,
                                   std::string_view off_lap = {}) const;
    // A place that its rule judges by: one outside 0 to 1 is said, and leaves what a value that is not
    // understood leaves, so that the rule never judges by a line that no car can reach.
    std::optional<double> place(Key section, Key key, Instead instead) const;

    // The same with a fallback, which is then said to be what is used.
    Int whole_or(Key section, Key key, Int fallback) const;
    double real_or(Key section, Key key, double fallback) const;
    bool flag_or(Key section, Key key, bool fallback) const;

    // Point_0_X and Point_0_Z, Point_1_X, ... up to the first that cannot be read. A point that is written
    // but not understood ends the outline; when that leaves fewer than `needed` points, `instead` is said.
    Polygon points(Key section, Key second_axis, std::size_t needed, Instead instead) const;

    // Says a value that is read, but that its rule cannot use, and what it becomes.
    void say_unusable(Key section, Key key, std::string_view becomes) const;
    // Says a number read from the key that lies outside the range of its row in the table of known keys,
    // with what its rule then does.
    void say_if_beyond(Key section, Key key, double value) const;
    // Says the values of those keys that are written, but that their rule passes over for another, and what
    // is used, on one line.
    void say_passed_over(Key section, std::span<const Key> keys, std::string_view used) const;
    // Says a key (or keys joined by " and ") missing beside another of its group, which is not read without
    // it.
    void say_missing(Key section, Key key, Key beside, Instead instead) const;
    // The reading of a group of keys that counts only with `head`: where the head is missing, it is said
    // missing beside the first of the group that is written, and the group is read without a word.
    SettingsReading needing(Key section, Key head, std::span<const Key> group, Instead instead) const;
    // Says why a family that `pattern` and its partner in the table of known keys name ends before member
    // `number`, when something is written there or later: a member that is not understood (the pattern's
    // own when `first_understood` is false), or one that is missing, with what that leaves unread; a member
    // of the pattern that is not understood beside a missing partner is said as both.
    void say_family_end(Key section, std::string_view pattern, Int number, bool first_understood,
                        Instead instead) const;
    // Says the value of a key that is written but not understood, whatever reads it.
    void say_misread(Key section, Key key, Instead instead) const;

    // ": track settings [Section] KEY = value" of the first misread value that switched the rule off, or
    // nothing.
    std::string off_by() const;
    // Keeps a value that switched the rule off where no document of this reading holds it.
    void switched_off_by(std::string_view value) const;
    // Notes the key's value as written as what switched the rule off, as a switch does: its log does not say
    // it.
    void switched_off_as_written(Key section, Key key) const;
    // "penalty settings [General] ENABLE_CUTTING_PENALTIES = no": what switched the rule off, as off_by()
    // says it or else as a switch or a missing key noted it; nothing when the rule is not off by its reading.
    std::string switched_off() const;

private:
    SettingsReading(const SettingsReading& other, Document document, std::string_view file)
        : reader_(other.reader_),
          document_(std::move(document)),
          file_(file),
          off_by_(other.off_by_),
          unsaid_off_(other.unsaid_off_) {}

    template <class Value>
    static Value required(std::optional<Value> value) {
        if (!value) throw std::invalid_argument("a required setting cannot be read");
        return *value;
    }

    template <class Value>
    std::optional<Value> said(std::optional<Value> value, Key section, Key key, Instead instead) const {
        if (!value) say_misread(section, key, instead);
        if (!value && instead.rule_off) note_missing(section, key);
        return value;
    }

    void note_off(Key section, std::string_view what) const;
    // Notes the key's value as written, where it is written, as what switched the rule off.
    void note_value_off(Key section, Key key) const;
    // Notes a missing key that switched the rule off, or the section written with a blank in its name that
    // no rule reads, where it stands for the key's section.
    void note_missing(Key section, Key key) const;
    std::optional<std::string> shown(Key section, Key key) const;
    void say_if_unmatched(Key section, Key key, std::string_view value) const;
    std::string joined_to(Key section, Key key) const;
    std::string left_unread(Key section, std::string_view pattern, std::string_view partner, Int end) const;

    const Component* reader_;
    Document document_;
    std::string_view file_;
    std::shared_ptr<std::string> off_by_;
    std::shared_ptr<std::string> unsaid_off_;  // a switch or a key that the rule's log does not name
};

// " (if it is a percent, write 0.8)" of a part of something, such as a place on the lap, that is written
// above 1 and at most 100; nothing for another.
std::string as_likely_percent(double part);

bool is_exempt_from_penalties(const SettingsReading& admin_settings, std::string_view guid);

}  // namespace marvessa
