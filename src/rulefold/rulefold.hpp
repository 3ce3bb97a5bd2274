/*
 * Keeps two parsed settings documents and answers typed questions about them. _ac_main() fills
 * both and works out whether the driver's GUID is exempt; until then the documents are empty. The
 * getters read afresh on every call: the General switches and amounts from config, everything
 * about the safety car, the radar and the app from ac_config. _import() needs the folder and file
 * name that _ac_main() chooses, so it has to come later.
 */
#pragma once

#include <optional>
#include <string>

#include "host/component.hpp"
#include "host/settings_document.hpp"

namespace marvessa {

// Holds the server's penalty settings and admin settings, which every other component reads.
class Rulefold : public Component {
public:
    using Component::Component;
    using Real = std::optional<double>;

    // The download target is set before any parsing, so _import() has one even if parsing throws.
    void _ac_main();
    // True once both texts have parsed; a failure in the logging that follows does not take it
    // back.
    bool _read() const { return read_ok; }
    bool _import() const;
    Document _get_config() const { return config; }
    bool _get_guid_no_penalty() const { return guid_no_penalty; }

    // A failed read reaches the caller.
    bool _get_cutting() const { return config.getboolean("General", "ENABLE_CUTTING_PENALTIES"); }
    bool _get_speeding() const { return config.getboolean("General", "ENABLE_SPEEDING_PENALTIES"); }
    bool _get_crossing() const { return config.getboolean("General", "ENABLE_CROSSING_PENALTIES"); }
    Int _get_laps() const { return config.getint("General", "LAPS_TO_TAKE_PENALTY"); }
    Int _get_seconds() const { return config.getint("General", "PENALTY_SECONDS"); }

    Real _get_normalized_light_off_position() const { return safety_car("NORMALIZED_LIGHT_OFF_POSITION"); }
    Real _get_normalized_start_position() const { return safety_car("NORMALIZED_START_POSITION"); }
    Real _get_green_light_delay() const { return safety_car("GREEN_LIGHT_DELAY"); }

    // Settings of the radar app, which the entry script passes on.
    std::optional<bool> _get_orbisca_mandatory() const { return ac_config.flag("Orbisca", "MANDATORY"); }
    Real _get_orbisca_distance_threshold() const { return radar("DISTANCE_THRESHOLD"); }
    Real _get_orbisca_world_zoom() const { return radar("WORLD_ZOOM"); }
    Real _get_orbisca_opacity_threshold() const { return radar("OPACITY_THRESHOLD"); }
    Real _get_orbisca_front_fade_out_arc() const { return radar("FRONT_FADE_OUT_ARC"); }
    Real _get_orbisca_front_fade_angle() const { return radar("FRONT_FADE_ANGLE"); }
    // Gives both sizes or neither: a length without a width comes back as two empty values.
    std::pair<Real, Real> _get_orbisca_cars_dimensions() const;

    bool _get_marvessa_mandatory() const;

    std::string driver_steam_guid;
    // Empty until _ac_main() has run; _import() takes both with value(), which throws when there
    // is none.
    std::optional<std::string> local_path;  // the download's folder and file
    std::optional<std::string> local_file_name;
    bool read_ok = false;
    Document ac_config = empty_document();
    Document config = empty_document();
    bool guid_no_penalty = false;

private:
    Real safety_car(std::string_view key) const { return ac_config.real("Safety_Car", key); }
    Real radar(std::string_view key) const { return ac_config.real("Orbisca", key); }
};

}  // namespace marvessa
