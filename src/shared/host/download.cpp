#include "host/download.hpp"

namespace marvessa {
namespace {

constexpr int ATTEMPTS = 3;
constexpr Int SECONDS_AFTER_FAILURE = 4;
constexpr Int TIMEOUT_SECONDS = 1;
constexpr Int BLOCK_SIZE = 1024;

bool with_retries(const std::function<bool()>& attempt) {
    for (int i = 0; i < ATTEMPTS; ++i) {
        if (attempt()) return true;
        sleep_for(SECONDS_AFTER_FAILURE);
    }
    return false;
}

// Why an attempt failed, in words that hold neither the login name nor the password.
std::string said(const NetworkFailure& failure) {
    using Kind = NetworkFailure::Kind;
    const std::string code = failure.detail.empty() ? "" : fill_in(" ({0})", failure.detail);
    switch (failure.kind) {
        case Kind::refused:
            return "the connection was refused";
        case Kind::timed_out:
            return fill_in("no answer within {0} s", TIMEOUT_SECONDS);
        case Kind::rejected:
            return "the login was rejected" + code;
        case Kind::answered:
            return "the server answered" + code;
        case Kind::other:
            break;
    }
    return failure.detail.empty() ? "a failure that the app could not tell" : failure.detail;
}

// Nothing when the login passed; else why it failed.
std::optional<std::string> try_login(const Ftp& server) {
    const std::string address = ac::getServerIP();
    const std::string name = environment("MARVESSA_FTP_USER_1") + environment("MARVESSA_FTP_USER_2") +
                             environment("MARVESSA_FTP_USER_3");
    std::optional<std::string> cause;
    const bool logged_in = py::succeeds(
        [&] {
            server.connect(address, TIMEOUT_SECONDS);
            server.login(name, environment("MARVESSA_FTP_PASSWORD"));
        },
        [&](const py::Error* error) { cause = error != nullptr ? said(network_failure(*error)) : said({}); });
    if (!logged_in) server.close();
    return cause;
}

}  // namespace

std::string random_file_name() {
    std::string name(16, 'a');
    for (char& letter : name) letter = static_cast<char>('a' + random_below(26));
    return name;
}

bool with_game_server(const Component& holder, const std::function<bool(const Ftp&)>& use) {
    if (ac::getServerName().empty()) return false;
    const Ftp server = Ftp::unconnected();
    int attempt = 0;
    const auto log_in = [&] {
        const std::optional<std::string> cause = try_login(server);
        ++attempt;
        if (cause) holder.log("_import - login attempt {0} of {1} failed: {2}", attempt, ATTEMPTS, *cause);
        return !cause;
    };
    if (!with_retries(log_in)) {
        holder.log("_import - login ERR");
        return false;
    }
    bool result = false;
    closing(server, [&] { result = use(server); });
    return result;
}

bool fetch_file(const Ftp& server, std::string_view remote_folder, const std::function<std::string()>& choose,
                std::string_view local_file) {
    const OutputFile file = OutputFile::create(local_file);
    const auto transfer = [&] {
        file.make_empty();
        server.change_folder(remote_folder);
        server.retrieve(choose(), file, BLOCK_SIZE);
        server.quit();
    };
    bool fetched = false;
    closing(file, [&] { fetched = with_retries([&] { return py::succeeds(transfer); }); });
    return fetched;
}

}  // namespace marvessa
