#pragma once

#include <optional>
#include <string>

#include "host/component.hpp"
#include "host/settings_document.hpp"

namespace marvessa {

// Holds the settings of the current track: its pit lane, safety-car lines and zones.
class Circfold : public Component {
public:
    using Component::Component;

    void _ac_main();
    bool _read() const { return read_ok; }
    bool _import();
    Document _get_config() const { return config; }

    std::optional<std::string> track_dir;  // where the archive is downloaded and extracted
    std::optional<std::string> local_zip_file_name;
    std::optional<std::string> track_name;
    std::optional<std::string> local_file_name;
    bool dummy_file = false;  // the server had no archive for this track
    bool read_ok = false;
    Document config = empty_document();

private:
    bool fetch_archive(const Ftp& server, std::string remote_name, std::string_view archive);
};

}  // namespace marvessa
