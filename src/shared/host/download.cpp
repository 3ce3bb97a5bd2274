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
        case Kind::closed:
            return "the server closed the connection";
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

// One attempt at fetching a file. It keeps the step under way, so that a failure is said by what it stopped.
class Transfer {
public:
    explicit Transfer(std::string_view folder) : folder(folder) {}

    void run(const Ftp& server, const OutputFile& file, const std::function<std::string()>& choose) {
        file.make_empty();
        step = Step::folder;
        server.change_folder(folder);
        step = Step::listing;
        file_name = choose();
        step = Step::retrieval;
        server.retrieve(file_name, file, BLOCK_SIZE);
        step = Step::quit;
        server.quit();
    }

    // In words that hold nothing of the server's own.
    std::string cause(NetworkFailure failure) const {
        using Kind = NetworkFailure::Kind;
        if (failure.kind == Kind::rejected) {
            if (auto refused = refusal(failure.detail)) return *refused;
            failure.kind = Kind::answered;
        }
        return fill_in("{0} broke off: {1}", step_name(), said(failure));
    }

private:
    enum class Step { folder, listing, retrieval, quit };

    // What the server's refusal of the step means, where it means more than its code.
    std::optional<std::string> refusal(const std::string& code) const {
        switch (step) {
            case Step::folder:
                return fill_in("the server has no folder {0} ({1})", folder, code);
            case Step::listing:
                return fill_in("the server has no listing command MLSD ({0})", code);
            case Step::retrieval:
                return fill_in("the server has no file {0} ({1})", file_name, code);
            case Step::quit:
                break;
        }
        return std::nullopt;
    }

    std::string step_name() const {
        switch (step) {
            case Step::folder:
                return fill_in("the change to {0}", folder);
            case Step::listing:
                return fill_in("the listing of {0}", folder);
            case Step::retrieval:
                return fill_in("the transfer of {0}", file_name);
            case Step::quit:
                break;
        }
        return "the quit";
    }

    std::string_view folder;
    std::string file_name;
    Step step = Step::folder;
};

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

bool fetch_file(const Component& holder, const Ftp& server, std::string_view remote_folder,
                const std::function<std::string()>& choose, std::string_view local_file) {
    const OutputFile file = OutputFile::create(local_file);
    Transfer transfer{remote_folder};
    int attempt = 0;
    const auto failed = [&](const py::Error* error) {
        const NetworkFailure failure = error != nullptr ? network_failure(*error) : NetworkFailure{};
        holder.log("_import - transfer attempt {0} of {1} failed: {2}", attempt, ATTEMPTS,
                   transfer.cause(failure));
    };
    const auto try_transfer = [&] {
        ++attempt;
        return py::succeeds([&] { transfer.run(server, file, choose); }, failed);
    };
    bool fetched = false;
    closing(file, [&] { fetched = with_retries(try_transfer); });
    return fetched;
}

}  // namespace marvessa
