// Who is an administrator, and what the buttons send to the server side.
#include "host/library.hpp"
#include "host/settings_reading.hpp"
#include "stewdesk.hpp"

namespace marvessa {

void Stewdesk::_ac_main() {
    driver_steam_guid = online_obj.driver_steam_guid();
    sim_info = online_obj.sim_info();
    rulefold = online_obj.rulefold();
    psw_text.clear();
    mask_ = py::to_python("");
    next_rendering_time = wall_clock();
    grant_listed_rights();
    create_window();
}

void Stewdesk::grant_listed_rights() {
    const auto guids = SettingsReading(*this, rulefold.guarded_ac_config(), ADMIN_FILE)
                           .text("Admin", "GUIDs", {"nobody is an administrator without a password"});
    if (!lists_guid(guids, driver_steam_guid)) return;
    log("__init__ - You are admin of Marvessa");
    admin = true;
}

// The server has accepted the password.
void Stewdesk::_set_admin() {
    admin = true;
    log("_set_admin - You are now admin of Marvessa");
}

// A request that cannot be granted now is dropped: it waits neither for the rights nor for a race.
void Stewdesk::_ac_update() {
    const auto order = [&](std::string_view command) { online_obj.tcp_messages_list().append(command, {}); };

    if (!admin) follow_typing();
    if (start_safety_car.take() && admin && sim_info.graphics().is_race()) order("scOn");
    if (safety_car_this_lap.take() && admin && sim_info.graphics().is_race()) order("scOff");
    if (set_red_flag.take() && admin) order("redFlag");
    if (send_password_temp.take() && !psw_text.empty()) send_login();
}

// A password too long for its length byte could never be right, so it is refused as a wrong one is.
void Stewdesk::send_login() const {
    if (psw_text.size() > UINT8_MAX) return;
    BinaryWriter payload;
    payload.write_string(psw_text);
    online_obj.tcp_messages_list().append("becomeAdmin", payload._get_buff());
}

}  // namespace marvessa
