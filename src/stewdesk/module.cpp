#include "host/tables.hpp"
#include "stewdesk.hpp"

using namespace marvessa;

MARVESSA_MODULE(stewdesk, "The admin window.") {
    module.CONSTANTS(AC_SESSION_RACE, CHAT_CLIENT_COMMAND)
        .constant("last_session", -999)
        .function(
            "_add_render_callback", [](void*) { return &Stewdesk::render_newest; }, "deltaT");

    add_binary_writer(module);

    component_class<Stewdesk>(module, "Stewdesk", "Lets an administrator order the safety car or a red flag.")
        .kept_in("stewdesk_object"_name)
        .METHODS(_ac_update, _set_admin, _add_render_callback)
        .LISTENERS(_set_safety_car_start, _set_safety_car_this_lap, _set_red_flag, _send_password)
        .CLASS_FLAGS(start_safety_car, safety_car_this_lap, set_red_flag, send_password_temp)
        .FIELDS(sim_info, rulefold, driver_steam_guid, admin, psw_text, next_rendering_time)
        .FIELDS(admin_app, adm_password_text, send_password, set_safety_car_start_button,
                safety_car_this_lap_button, red_flag_button);
}
