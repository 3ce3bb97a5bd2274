#pragma once

#include <string>

#include "host/component.hpp"
#include "python/binder.hpp"

namespace marvessa {

inline constexpr std::string_view CHAT_CLIENT_COMMAND = CHAT_SERVER_COMMAND;

// The administrator's window: a login for a driver without rights, race control's commands for one with them.
// It is a plain window of fixed size, which the simulator places.
class Stewdesk : public Component {
public:
    using Component::Component;

    // commands.cpp
    void _ac_main();
    void _set_admin();
    void _ac_update();

    // A click only leaves a request; the next frame acts on it.
    static void _set_safety_car_start() { start_safety_car.raise(); }
    static void _set_safety_car_this_lap() { safety_car_this_lap.raise(); }
    static void _set_red_flag() { set_red_flag.raise(); }
    static void _send_password() { send_password_temp.raise(); }

    static inline py::ClassFlag start_safety_car;
    static inline py::ClassFlag safety_car_this_lap;
    static inline py::ClassFlag set_red_flag;
    static inline py::ClassFlag send_password_temp;

    // window.cpp
    static void render_newest(const py::Object& /*deltaT*/);
    void _add_render_callback();

    Telemetry sim_info;
    RulesView rulefold;
    std::string driver_steam_guid;
    bool admin = false;
    std::string psw_text;  // must reach no log, console or error text

    double next_rendering_time = 0;
    App admin_app;
    Control adm_password_text;
    Control send_password;
    Control set_safety_car_start_button;
    Control safety_car_this_lap_button;
    Control red_flag_button;

private:
    void grant_listed_rights();
    void send_login() const;

    // password.cpp
    void follow_typing();

    // window.cpp
    void create_window();
    Control add_button(std::string_view text, Number y, py::Name& listener) const;

    py::Object mask_;  // the stars last written into the password field
};

}  // namespace marvessa
