/*
 * Lends the interpreter's clock, random numbers, files, zip archives, FTP client and ini parsers
 * to C++ as thin wrappers that call Python and convert the result. The wrappers share only the
 * module handles, and a Python error leaves them uncaught. A caller that catches one can pass it
 * to network_failure or archive_failure, which test its class against Python's and return a kind
 * with a short detail. For a download, an Ftp must be connected first, and retrieve then writes
 * into an OutputFile.
 */
#include "host/library.hpp"

namespace marvessa {
namespace {

// Constant initialisation keeps these handles from running Python while the binary is being
// loaded.
constinit py::Import builtins_module("builtins");
constinit py::Import configparser_module("configparser");
constinit py::Import ftplib_module("ftplib");
constinit py::Import os_module("os");
constinit py::Import random_module("random");
constinit py::Import re_module("re");
constinit py::Import socket_module("socket");
constinit py::Import time_module("time");
constinit py::Import zipfile_module("zipfile");

}  // namespace

double wall_clock() {
    return time_module.call<double>("time"_name);
}

void sleep_for(Int seconds) {
    time_module.call("sleep"_name, seconds);
}

std::string environment(std::string_view variable) {
    return os_module.attr("environ"_name).call<std::string>("get"_name, variable, "");
}

Int random_below(Int bound) {
    // The result lies from 0 to bound - 1, so a bound of 3 gives 0, 1 or 2; Python raises
    // ValueError for a bound below 1.
    return random_module.call<int>("randrange"_name, bound);
}

bool lists_member(const py::Object& object, std::string_view name) {
    return builtins_module.call("dir"_name, object).call<bool>("__contains__"_name, name);
}

py::Object valid_utf8_text(const py::Object& bytes) {
    return builtins_module.call("str"_name, bytes, "utf-8", "ignore");
}

bool path_exists(std::string_view path) {
    return os_module.attr("path"_name).call<bool>("exists"_name, path);
}

void make_folder(std::string_view path) {
    os_module.call("mkdir"_name, path);
}

void make_folder_with_parents(std::string_view path) {
    // Without exist_ok, this raises an error when the last folder already exists.
    os_module.call("makedirs"_name, path);
}

void remove_file(std::string_view path) {
    os_module.call("remove"_name, path);
}

void extract_archive(std::string_view archive, std::string_view folder, const Bytes& password) {
    const py::Object zip = zipfile_module.call("ZipFile"_name, archive);
    closing(zip, [&] { zip.call("extractall"_name, folder, py::none(), password); });
}

OutputFile OutputFile::create(std::string_view path) {
    return builtins_module.call<OutputFile>("open"_name, path, "wb");
}

void OutputFile::make_empty() const {
    // truncate cuts at the current position, so without the seek the bytes written so far would
    // stay.
    call("seek"_name, 0);
    call("truncate"_name);
}

Ftp Ftp::unconnected() {
    return ftplib_module.call<Ftp>("FTP"_name);
}

void Ftp::connect(std::string_view address, Int timeout_seconds) const {
    // ftplib keeps its default port unless given one above 0; the argument is needed because the
    // timeout comes third.
    constexpr int STANDARD_PORT = 0;
    call("connect"_name, address, STANDARD_PORT, timeout_seconds);
}

bool Ftp::lists_file(std::string_view name) const {
    using Entry = std::pair<std::string, py::Object>;  // a name and its facts
    // mlsd is a generator that sends its command only once iterated; list runs it to the end.
    const auto listing = builtins_module.call<std::vector<Entry>>("list"_name, call("mlsd"_name));
    return std::ranges::any_of(listing, [&](const Entry& entry) {
        return entry.first == name && entry.second.call<std::string>("get"_name, "type", "") == "file";
    });
}

void Ftp::retrieve(std::string_view name, const OutputFile& file, Int block_size) const {
    // Blocks are written as they arrive, so a transfer that breaks off leaves a partial file.
    call("retrbinary"_name, fill_in("RETR {0}", name), file.attr("write"_name), block_size);
}

namespace {

bool is_a(const py::Error& error, const py::Object& kind) {
    return builtins_module.call<bool>("issubclass"_name, error.kind(), kind);
}

// An FTP answer begins with its three digits; what follows may repeat the command.
std::string reply_code(const py::Error& error) {
    const std::string answer = py::attempt([&] { return error.value().str(); }).value_or("");
    const std::string code = answer.substr(0, 3);
    const bool coded =
        code.size() == 3 && std::ranges::all_of(code, [](char c) { return c >= '0' && c <= '9'; });
    // "530 Login incorrect" gives "530", while "timed out" gives an empty text.
    return coded ? code : "";
}

std::string class_name(const py::Error& error) {
    return error.kind().attr<std::string>("__name__"_name);
}

NetworkFailure classified(const py::Error& error) {
    using Kind = NetworkFailure::Kind;
    // Must come before the ConnectionError test below, since a refusal is a subclass of it and
    // would be told as closed.
    if (is_a(error, builtins_module.attr("ConnectionRefusedError"_name))) return {Kind::refused, ""};
    // Up to 3.9 the sockets' time-out is a class of its own.
    if (is_a(error, socket_module.attr("timeout"_name)) ||
        is_a(error, builtins_module.attr("TimeoutError"_name))) {
        return {Kind::timed_out, ""};
    }
    if (is_a(error, builtins_module.attr("EOFError"_name)) ||
        is_a(error, builtins_module.attr("ConnectionError"_name))) {
        return {Kind::closed, ""};
    }
    // error_perm, a 5xx answer, derives from ftplib's Error, so it has to be tested first.
    if (is_a(error, ftplib_module.attr("error_perm"_name))) return {Kind::rejected, reply_code(error)};
    if (is_a(error, ftplib_module.attr("Error"_name))) return {Kind::answered, reply_code(error)};
    return {Kind::other, class_name(error)};
}

// The archive's reader tells a wrong or missing password only in its words, which name a member at most.
bool mentions_password(const py::Error& error) {
    const std::string text = py::attempt([&] { return error.value().str(); }).value_or("");
    return text.find("password") != std::string::npos;
}

ArchiveFailure archive_classified(const py::Error& error) {
    using Kind = ArchiveFailure::Kind;
    // The words are needed too, as NotImplementedError, raised for an unsupported compression, is
    // also a RuntimeError.
    if (is_a(error, builtins_module.attr("RuntimeError"_name)) && mentions_password(error))
        return {Kind::password, ""};
    if (is_a(error, zipfile_module.attr("BadZipFile"_name))) return {Kind::not_an_archive, ""};
    return {Kind::other, class_name(error)};
}

}  // namespace

NetworkFailure network_failure(const py::Error& error) {
    // Classifying calls Python and can fail itself; the answer is then Kind::other with no detail.
    return py::attempt([&] { return classified(error); }).value_or(NetworkFailure{});
}

ArchiveFailure archive_failure(const py::Error& error) {
    return py::attempt([&] { return archive_classified(error); }).value_or(ArchiveFailure{});
}

namespace {

IniParser ini_parser(py::Name& kind) {
    auto parser = configparser_module.call<IniParser>(kind);
    // A section name ends at the first "]"; newer interpreters would read on to the last.
    parser.set_attr("SECTCRE"_name, re_module.call("compile"_name, R"(\[(?P<header>[^]]+)\])"));
    return parser;
}

}  // namespace

IniParser IniParser::create() {
    return ini_parser("ConfigParser"_name);
}

std::vector<std::string> IniParser::defaults() const {
    return builtins_module.attr("list"_name).invoke<std::vector<std::string>>(call("defaults"_name));
}

IniParser IniParser::create_raw() {
    auto parser = ini_parser("RawConfigParser"_name);
    // Must be set before any text is read, because keys pass through optionxform during parsing
    // and the default lowercases them.
    parser.set_attr("optionxform"_name, builtins_module.attr("str"_name));  // keys keep their capitals
    return parser;
}

}  // namespace marvessa
