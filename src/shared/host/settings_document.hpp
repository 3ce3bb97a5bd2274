#pragma once

#include <optional>
#include <string>
#include <vector>

#include "host/component.hpp"
#include "host/context.hpp"
#include "host/document.hpp"
#include "host/library.hpp"
#include "python/binder.hpp"

namespace marvessa {

// One INI text, parsed by the interpreter's configparser but held to one dialect on every interpreter.
// It is empty until a text has been read without an error.
class Settings_Document {
public:
    void read_string(const py::Object& text);
    void read_named(const SettingsText& text);

    bool has_section(const std::string& name) const { return parser_.has_section(name); }
    std::vector<std::string> sections() const { return parser_.sections(); }

    std::string get(const std::string& section, const std::string& key) const;
    // The value as it is written, before any reading; nothing for a key that is missing.
    std::optional<std::string> written(const std::string& section, const std::string& key) const;
    // The keys of a section, as the library names them.
    std::vector<std::string> options(const std::string& section) const { return raw_.options(section); }
    std::vector<std::string> defaults() const { return raw_.defaults(); }
    Int getint(const std::string& section, const std::string& key) const;
    double getfloat(const std::string& section, const std::string& key) const;
    bool getboolean(const std::string& section, const std::string& key) const;

private:
    IniParser parser_ = IniParser::create();
    IniParser raw_ = IniParser::create_raw();
};

void add_settings_document(const py::Module& module);

// The same document as an object that can be published. The module's table must hold the class.
Document empty_document();
Document parsed_document(const SettingsText& text);

// Says a text whose lines end in a carriage return alone, as old Macs wrote them, which the format reads as
// one line.
void say_line_ends(const Component& reader, const SettingsText& text, std::string_view file);

}  // namespace marvessa
