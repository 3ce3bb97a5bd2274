/*
 * Exposes the holder of the server's settings to scripts, with its getters as methods and the
 * parsed documents as fields.
 */
#include "host/tables.hpp"
#include "rulefold.hpp"

using namespace marvessa;

MARVESSA_MODULE(rulefold, "The server's penalty settings and admin settings.") {
    add_settings_document(module);

    // The blue-flag tracker reads ac_config too, for an admin section that overrules its times, so
    // what is held there matters beyond the getters listed here.
    component_class<Rulefold>(module, "Rulefold", "Parses, holds and downloads the server's settings.")
        .METHODS(_read, _import, _get_config, _get_guid_no_penalty, _get_marvessa_mandatory)
        .METHODS(_get_cutting, _get_speeding, _get_crossing, _get_laps, _get_seconds)
        .METHODS(_get_normalized_light_off_position, _get_normalized_start_position, _get_green_light_delay)
        .METHODS(_get_orbisca_mandatory, _get_orbisca_distance_threshold, _get_orbisca_world_zoom,
                 _get_orbisca_opacity_threshold, _get_orbisca_front_fade_out_arc,
                 _get_orbisca_front_fade_angle, _get_orbisca_cars_dimensions)
        .FIELDS(driver_steam_guid, local_path, local_file_name, read_ok, ac_config, config, guid_no_penalty);
}
