// What the modules take from the interpreter's standard library. Each function is looked up when it is
// called, so a host can drive the clock.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "host/view.hpp"

namespace marvessa {

double wall_clock();  // seconds
void sleep_for(Int seconds);

// Empty when the variable is not set.
std::string environment(std::string_view variable);
Int random_below(Int bound);
// Whether dir(object) holds the name.
bool lists_member(const py::Object& object, std::string_view name);

// Without white space of any script at either end.
inline std::string stripped(const py::Object& text) {
    return text.call<std::string>("strip"_name);
}

// The text of a byte string, without the bytes that are not valid UTF-8.
py::Object valid_utf8_text(const py::Object& bytes);

bool path_exists(std::string_view path);
void make_folder(std::string_view path);
void make_folder_with_parents(std::string_view path);
void remove_file(std::string_view path);

// Members land inside `folder` whatever their paths say.
void extract_archive(std::string_view archive, std::string_view folder, const Bytes& password);

// Runs the step, then closes the file or connection, also when the step fails.
template <class Step>
void closing(const py::Object& resource, const Step& step) {
    try {
        step();
    } catch (...) {
        resource.call("close"_name);
        throw;
    }
    resource.call("close"_name);
}

struct OutputFile : py::Object {
    static OutputFile create(std::string_view path);
    void make_empty() const;
};

struct Ftp : py::Object {
    static Ftp unconnected();
    void connect(std::string_view address, Int timeout_seconds) const;
    void login(std::string_view name, std::string_view password) const { call("login"_name, name, password); }
    void change_folder(std::string_view folder) const { call("cwd"_name, folder); }
    bool lists_file(std::string_view name) const;
    void retrieve(std::string_view name, const OutputFile& file, Int block_size) const;
    void quit() const { call("quit"_name); }
    void close() const { call("close"_name); }
};

// What ended a network step, as the standard library tells it. Never the error's own text, which may quote
// what the step sent, such as a login name.
struct NetworkFailure {
    enum class Kind { refused, timed_out, closed, rejected, answered, other };
    Kind kind = Kind::other;
    std::string detail;  // the reply code of an FTP answer, or the class of another error
};
NetworkFailure network_failure(const py::Error& error);

// What kept an archive from being extracted.
struct ArchiveFailure {
    enum class Kind { password, not_an_archive, other };
    Kind kind = Kind::other;
    std::string detail;  // the class of another error
};
ArchiveFailure archive_failure(const py::Error& error);

struct IniParser : py::Object {
    static IniParser create();
    // The same dialect without "%" interpolation, and with the keys' capitals: everything as it is written.
    static IniParser create_raw();
    // The source names the text in a parse error.
    void read_string(const py::Object& text, std::string_view source) const {
        call("read_string"_name, text, source);
    }
    bool has_section(std::string_view name) const { return call<bool>("has_section"_name, name); }
    std::vector<std::string> sections() const { return call<std::vector<std::string>>("sections"_name); }
    std::vector<std::string> options(std::string_view section) const {
        return call<std::vector<std::string>>("options"_name, section);
    }
    std::string get(std::string_view section, std::string_view key) const {
        return call<std::string>("get"_name, section, key);
    }
    // The keys of [DEFAULT], which the library counts in every section.
    std::vector<std::string> defaults() const;
};

}  // namespace marvessa
