// A parsed settings document, as its readers see it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/geometry.hpp"
#include "host/view.hpp"

namespace marvessa {

// Numbered sections and keys are read from 0 up to this many.
inline constexpr Int MAX_FAMILY_SIZE = 9999;

// The settings files, named by what they are, since the host names the files as it likes. Every line that
// says a value names its file, as a section may be in more than one.
inline constexpr std::string_view PENALTY_FILE = "penalty settings";
inline constexpr std::string_view ADMIN_FILE = "admin settings";
inline constexpr std::string_view TRACK_FILE = "track settings";
inline constexpr std::string_view DRS_ZONES_FILE = "DRS zones";

struct Document : py::Object {
    using Key = std::string_view;

    bool has_section(Key section) const { return call<bool>("has_section"_name, section); }
    std::vector<std::string> sections() const { return call<std::vector<std::string>>("sections"_name); }

    // Required reads: a missing or unreadable value raises.
    std::string get(Key section, Key key) const { return call<std::string>("get"_name, section, key); }
    Int getint(Key section, Key key) const { return call<Int>("getint"_name, section, key); }
    double getfloat(Key section, Key key) const { return call<double>("getfloat"_name, section, key); }
    bool getboolean(Key section, Key key) const { return call<bool>("getboolean"_name, section, key); }

    // Guarded reads: a missing or unreadable value is nothing.
    std::optional<std::string> text(Key section, Key key) const;
    std::optional<Int> whole(Key section, Key key) const;
    std::optional<double> real(Key section, Key key) const;
    std::optional<bool> flag(Key section, Key key) const;

    // Point_0_X and Point_0_Z, Point_1_X, ... up to the first that cannot be read.
    Polygon points(Key section, Key second_axis = "Z") const;

    // The value as written, whether or not it can be read; nothing for a missing key.
    std::optional<std::string> written(Key section, Key key) const;
    // The keys of a section, as written; nothing for a missing section.
    std::vector<std::string> options(Key section) const;
    // The keys of [DEFAULT], which count in every section.
    std::vector<std::string> defaults() const;
};

// Whether a list of GUIDs between semicolons names the driver, blanks around them aside. A driver without a
// GUID is on no list.
bool lists_guid(const std::optional<std::string>& list, std::string_view guid);

// The members that `read(0)`, `read(1)`, ... answer, up to the first empty answer.
template <class Read>
auto read_family(const Read& read) {
    std::vector<typename decltype(read(Int()))::value_type> members;
    for (Int number = 0; number < MAX_FAMILY_SIZE; ++number) {
        auto member = read(number);
        if (!member) break;
        members.push_back(std::move(*member));
    }
    return members;
}

}  // namespace marvessa
