#include "rulefold.hpp"

#include "host/download.hpp"
#include "host/known_settings.hpp"
#include "host/settings_reading.hpp"

namespace marvessa {

namespace {

constexpr std::string_view RADAR_NUMBERS[] = {"DISTANCE_THRESHOLD", "WORLD_ZOOM",       "OPACITY_THRESHOLD",
                                              "FRONT_FADE_OUT_ARC", "FRONT_FADE_ANGLE", "CAR_LENGHT",
                                              "CAR_WIDTH"};

// The entry script reads these through the getters, which answer nothing for a value not understood.
void say_entry_script_settings(const SettingsReading& admin) {
    constexpr Instead not_set{"it is not set"};
    admin.flag("Orbisca", "MANDATORY", not_set);
    for (const auto key : RADAR_NUMBERS) admin.real("Orbisca", key, not_set);
    admin.flag("App", "MANDATORY", {"the app is mandatory if a version is named"});
    admin.text("App", "PERMITTED_VERSION", {"no version is named"});
}

}  // namespace

void Rulefold::_ac_main() {
    const std::string folder = fill_in("{0}/temp", online_obj.app_path());
    const SettingsText admin_text = online_obj.ac_settings_content();
    const SettingsText penalty_text = online_obj.rulefold_content();
    const std::string guid = online_obj.driver_steam_guid();
    driver_steam_guid = guid;
    local_path = folder;
    local_file_name = fill_in("{0}/{1}", folder, random_file_name());

    // A text that does not parse must leave nothing of an earlier start behind.
    read_ok = false;
    guid_no_penalty = false;
    ac_config = empty_document();
    config = empty_document();
    ac_config = parsed_document(admin_text);
    config = parsed_document(penalty_text);
    read_ok = true;

    // The list's verdict is kept before any line, so that a failing log cannot lose it.
    const SettingsReading admin{*this, ac_config, ADMIN_FILE};
    guid_no_penalty = is_exempt_from_penalties(admin.quiet(), guid);
    say_line_ends(*this, penalty_text, PENALTY_FILE);
    say_unread(*this, config, PENALTY_FILE);
    say_line_ends(*this, admin_text, ADMIN_FILE);
    say_unread(*this, ac_config, ADMIN_FILE);
    is_exempt_from_penalties(admin, guid);  // for what it does not understand in the lists
    if (guid_no_penalty) log("_ac_main - NO penalty/check for this GUID!!!");
    say_entry_script_settings(admin);
}

// Fetches this server's penalty settings file; reading it is left to the entry script.
bool Rulefold::_import() const {
    const std::string folder = local_path.value();
    const std::string local_file = local_file_name.value();
    return with_game_server(*this, [&](const Ftp& server) {
        std::string remote_name = fill_in("ZRT_{0}.ini", ac::getServerHttpPort());
        if (!path_exists(folder)) make_folder_with_parents(folder);
        const bool fetched = fetch_file(
            *this, server, "/settings", [&] { return remote_name; }, local_file);
        if (!fetched) log("_import - import ERR");
        return fetched;
    });
}

std::pair<Rulefold::Real, Rulefold::Real> Rulefold::_get_orbisca_cars_dimensions() const {
    const Real length = radar("CAR_LENGHT");
    const Real width = radar("CAR_WIDTH");
    if (!length || !width) return {};
    return {length, width};
}

// Without a readable switch, naming a permitted version makes the app mandatory.
bool Rulefold::_get_marvessa_mandatory() const {
    if (const auto mandatory = ac_config.flag("App", "MANDATORY")) return *mandatory;
    return !ac_config.text("App", "PERMITTED_VERSION").value_or("").empty();
}

}  // namespace marvessa
