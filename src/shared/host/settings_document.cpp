/*
 * Holds one INI text in two parsers at once: values are read and converted through the first,
 * while the second, a raw one, gives the written values and the key names. The typed getters build
 * on get and throw std::invalid_argument, naming section and key, when a value does not convert.
 * The free functions bind the class for Python, wrap it as a Document, and warn of a text whose
 * line ends hide its keys.
 */
#include "host/settings_document.hpp"

#include <stdexcept>

namespace marvessa {

// As the library names a text that it is given without a name.
void Settings_Document::read_string(const py::Object& text) {
    read_named({text, "<string>"});
}

void Settings_Document::read_named(const SettingsText& text) {
    const IniParser parser = IniParser::create();
    parser.read_string(text.text, text.attribute);
    const IniParser raw = IniParser::create_raw();
    raw.read_string(text.text, text.attribute);
    // Both members are replaced only after both parsers have read the text, so a text that makes
    // either one throw leaves the earlier pair in place.
    parser_ = parser;
    raw_ = raw;
}

std::string Settings_Document::get(const std::string& section, const std::string& key) const {
    return parser_.get(section, key);
}

// Keys are read whatever their capitals.
std::optional<std::string> Settings_Document::written(const std::string& section,
                                                      const std::string& key) const {
    // A missing section gives nothing, just as a missing key does, before its options are asked
    // for.
    if (!raw_.has_section(section)) return std::nullopt;
    for (const std::string& option : raw_.options(section)) {
        if (same_key(option, key)) return raw_.get(section, option);
    }
    return std::nullopt;
}

Int Settings_Document::getint(const std::string& section, const std::string& key) const {
    if (const auto value = parse_whole(get(section, key))) return *value;
    throw std::invalid_argument(fill_in("[{0}] {1} is not a whole number", section, key));
}

double Settings_Document::getfloat(const std::string& section, const std::string& key) const {
    if (const auto value = parse_real(get(section, key))) return *value;
    throw std::invalid_argument(fill_in("[{0}] {1} is not a number", section, key));
}

bool Settings_Document::getboolean(const std::string& section, const std::string& key) const {
    if (const auto value = parse_boolean(get(section, key))) return *value;
    throw std::invalid_argument(fill_in("[{0}] {1} is not a yes or a no", section, key));
}

void add_settings_document(const py::Module& module) {
    py::Class<Settings_Document>(module, "Settings_Document", "The parsed form of one settings text.")
        .constructor<>()
        .METHOD(read_string, "text")
        .METHOD(has_section, "name")
        .METHOD(sections)
        .METHOD(get, "section", "key")
        .METHOD(written, "section", "key")
        .METHOD(options, "section")
        .METHOD(defaults)
        .METHOD(getint, "section", "key")
        .METHOD(getfloat, "section", "key")
        .METHOD(getboolean, "section", "key");
}

Document empty_document() {
    return {py::Ref<Settings_Document>::make()};
}

void say_line_ends(const Component& reader, const SettingsText& text, std::string_view file) {
    // A text that does not convert to a string counts as empty here and passes without a word.
    const auto written = py::attempt([&] { return text.text.as<std::string>(); }).value_or("");
    // One line feed anywhere is enough to stay silent: "a\r\nb" passes, while "a\rb" is said.
    if (written.find('\r') == std::string::npos || written.find('\n') != std::string::npos) return;
    reader.log(
        "_read_settings - {0} end each line with a carriage return alone, so the file is read as one line, "
        "and none of its keys counts: save it with other line ends",
        file);
}

Document parsed_document(const SettingsText& text) {
    const auto document = py::Ref<Settings_Document>::make();
    // An error in the text leaves from here, so no half-read document is returned.
    document->read_named(text);
    return {document};
}

}  // namespace marvessa
