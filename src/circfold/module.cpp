/*
 * Publishes Circfold to script code with its paths, read state and document, after adding the
 * settings document support to the module.
 */
#include "circfold.hpp"
#include "host/tables.hpp"

using namespace marvessa;

MARVESSA_MODULE(circfold, "The settings of the current track.") {
    add_settings_document(module);

    component_class<Circfold>(module, "Circfold", "Parses, holds and downloads the track settings.")
        .METHODS(_read, _import, _get_config)
        .FIELDS(track_dir, local_zip_file_name, track_name, local_file_name, dummy_file, read_ok, config);
}
