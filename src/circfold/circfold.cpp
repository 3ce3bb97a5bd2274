/*
 * Holds the current track's settings and can fetch the archive they come in. _ac_main works out
 * the paths and parses the text that online_obj already has; _import downloads the archive from
 * the game server and extracts it into the same temp folder, without touching the parsed document.
 * _ac_main must run first, because _import takes the paths with value(), which throws on an empty
 * optional.
 */
#include "circfold.hpp"

#include "host/download.hpp"
#include "host/known_settings.hpp"

namespace marvessa {
namespace {

constexpr std::string_view FALLBACK_ARCHIVE = "dummy.zip";

// A track "hill" with the layout "short" gives "hill(short)", and _import then asks for
// "hill(short).zip"; without a layout the plain name is used.
std::string track_with_layout() {
    if (ac::getTrackConfiguration().empty()) return ac::getTrackName();
    const std::string track = ac::getTrackName();
    return fill_in("{0}({1})", track, ac::getTrackConfiguration());
}

// Why the archive would not open, in words that hold neither its password nor its reader's own.
std::string said(const ArchiveFailure& failure, bool password_set) {
    using Kind = ArchiveFailure::Kind;
    switch (failure.kind) {
        case Kind::password:
            return password_set ? "the archive does not open with the archive password"
                                : "the archive is encrypted, and the archive password is not set";
        case Kind::not_an_archive:
            return "the file fetched is no ZIP archive, or a damaged one";
        case Kind::other:
            break;
    }
    return fill_in("the archive could not be extracted: {0}",
                   failure.detail.empty() ? "a failure that the app could not tell" : failure.detail);
}

// The archive is tried whether or not a password is set; an empty one only changes how a password
// failure is worded. A failure is logged and comes back as false.
bool extract(const Component& holder, std::string_view archive, std::string_view folder) {
    const std::string password = environment("MARVESSA_ARCHIVE_PASSWORD");
    return py::succeeds([&] { extract_archive(archive, folder, {password}); },
                        [&](const py::Error* error) {
                            const ArchiveFailure failure =
                                error != nullptr ? archive_failure(*error) : ArchiveFailure{};
                            holder.log("_import - {0}", said(failure, !password.empty()));
                        });
}

}  // namespace

void Circfold::_ac_main() {
    const std::string folder = fill_in("{0}/temp", online_obj.app_path());
    const SettingsText text = online_obj.circfold_content();
    track_dir = folder;
    local_zip_file_name = fill_in("{0}/{1}", folder, random_file_name());
    track_name = track_with_layout();
    local_file_name = fill_in("{0}/temp.ini", folder);
    dummy_file = false;

    // Cleared before parsing, so if parsing throws, _read() answers false and an empty document is
    // held, not the previous track's. The remarks on the text come after read_ok is set and cannot
    // undo a good read.
    read_ok = false;
    config = empty_document();
    config = parsed_document(text);
    read_ok = true;
    say_line_ends(*this, text, TRACK_FILE);
    say_unread(*this, config, TRACK_FILE);
}

// Fetches and extracts the track's archive; reading what it held is left to the entry script.
bool Circfold::_import() {
    const std::string remote_name = fill_in("{0}.zip", track_name.value());
    const std::string folder = track_dir.value();
    const std::string archive = local_zip_file_name.value();
    const bool imported = with_game_server(*this, [&](const Ftp& server) {
        if (!path_exists(folder)) make_folder(folder);
        // Extraction is tried only after a successful fetch; either failure ends in the same log
        // line.
        const bool extracted = fetch_archive(server, remote_name, archive) && extract(*this, archive, folder);
        if (!extracted) log("_import - export ERR");
        return extracted;
    });
    // The archive is removed after a failed extraction as well; the test covers a fetch that left
    // no file.
    if (path_exists(archive)) remove_file(archive);
    return imported;
}

bool Circfold::fetch_archive(const Ftp& server, std::string remote_name, std::string_view archive) {
    const auto choose = [&] {
        // The log line must come before the assignment, as it names the file that was not found.
        // dummy_file then stays true until the next _ac_main.
        if (!server.lists_file(remote_name)) {
            log("Circfold - Remote track file name not found {0} ----> dummy !!!", remote_name);
            remote_name = FALLBACK_ARCHIVE;
            dummy_file = true;
        }
        return remote_name;
    };
    return fetch_file(*this, server, "/tracks", choose, archive);
}

}  // namespace marvessa
