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

bool try_login(const Ftp& server) {
    const std::string address = ac::getServerIP();
    const std::string name = environment("MARVESSA_FTP_USER_1") + environment("MARVESSA_FTP_USER_2") +
                             environment("MARVESSA_FTP_USER_3");
    const bool logged_in = py::succeeds([&] {
        server.connect(address, TIMEOUT_SECONDS);
        server.login(name, environment("MARVESSA_FTP_PASSWORD"));
    });
    if (!logged_in) server.close();
    return logged_in;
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
    if (!with_retries([&] { return try_login(server); })) {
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
