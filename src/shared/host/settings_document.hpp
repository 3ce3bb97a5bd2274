#pragma once

#include <string>
#include <vector>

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
    Int getint(const std::string& section, const std::string& key) const;
    double getfloat(const std::string& section, const std::string& key) const;
    bool getboolean(const std::string& section, const std::string& key) const;

private:
    IniParser parser_ = IniParser::create();
};

void add_settings_document(const py::Module& module);

// The same document as an object that can be published. The module's table must hold the class.
Document empty_document();
Document parsed_document(const SettingsText& text);

}  // namespace marvessa
