// Fetching a file from the game server's FTP service. It blocks the caller, waits included.
#pragma once

#include <functional>
#include <string>

#include "host/component.hpp"
#include "host/library.hpp"

namespace marvessa {

// Sixteen random lower-case letters.
std::string random_file_name();

// Logs in and answers what `use` answers; the connection is closed afterwards.
// False when the game is offline, or when every login failed, which goes to the holder's log.
bool with_game_server(const Component& holder, const std::function<bool(const Ftp&)>& use);

// Fetches the file that `choose` names in the remote folder, asking it anew at each attempt. Each failed
// attempt goes to the holder's log.
bool fetch_file(const Component& holder, const Ftp& server, std::string_view remote_folder,
                const std::function<std::string()>& choose, std::string_view local_file);

}  // namespace marvessa
