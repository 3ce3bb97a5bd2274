// The admin window's controls, and which of them the driver sees.
#include "host/library.hpp"
#include "stewdesk.hpp"

namespace marvessa {
namespace {

constexpr std::string_view TITLE = "Marvessa - Admin";
constexpr double OPACITY = 0.5;
constexpr double RENDER_INTERVAL = 0.033;  // seconds

// In pixels. The login and the commands share the rows, as only one of the two is shown.
constexpr Int WINDOW_SIDE = 240;
constexpr Int OUT_OF_SIGHT = -1155;
constexpr Int MARGIN = 20;
constexpr Int CONTROL_WIDTH = 200;
constexpr Int CONTROL_HEIGHT = 28;
constexpr Int ROW_STEP = 50;
constexpr Int FIRST_ROW = 60;
constexpr Int SECOND_ROW = FIRST_ROW + ROW_STEP;
constexpr double RED_FLAG_ROW = SECOND_ROW + 1.4 * ROW_STEP;

Control placed(Control control, Number y) {
    control.set_position(MARGIN, y);
    control.set_size(CONTROL_WIDTH, CONTROL_HEIGHT);
    return control;
}

}  // namespace

void Stewdesk::create_window() {
    admin_app = ac::newApp(TITLE);
    admin_app.on_render(py::this_module().attr("_add_render_callback"_name));
    admin_app.set_size(WINDOW_SIDE, WINDOW_SIDE);
    admin_app.set_icon_position(OUT_OF_SIGHT, OUT_OF_SIGHT);
    admin_app.set_title(TITLE);
    admin_app.set_background_opacity(OPACITY);
    admin_app.draw_border(true);

    adm_password_text = placed(admin_app.add_text_input(), FIRST_ROW);
    send_password = add_button("Login", SECOND_ROW, "_send_password"_name);
    set_safety_car_start_button = add_button("SC start", FIRST_ROW, "_set_safety_car_start"_name);
    safety_car_this_lap_button = add_button("SC this lap", SECOND_ROW, "_set_safety_car_this_lap"_name);
    red_flag_button = add_button("Red flag", RED_FLAG_ROW, "_set_red_flag"_name);
}

Control Stewdesk::add_button(std::string_view text, Number y, py::Name& listener) const {
    Control button = placed(admin_app.add_button(text), y);
    button.on_click(py::Class<Stewdesk>::type().attr(listener));
    return button;
}

// The simulator knows only the module function; it draws the window that was constructed last.
void Stewdesk::render_newest(const py::Object& /*deltaT*/) {
    py::Class<Stewdesk>::kept()->_add_render_callback();
}

void Stewdesk::_add_render_callback() {
    const double now = wall_clock();
    if (now <= next_rendering_time) return;
    next_rendering_time = now + RENDER_INTERVAL;

    adm_password_text.set_visible(!admin);
    send_password.set_visible(!admin);
    const bool commands_safety_car = admin && sim_info.graphics().is_race();
    set_safety_car_start_button.set_visible(commands_safety_car);
    safety_car_this_lap_button.set_visible(commands_safety_car);
    red_flag_button.set_visible(admin);
}

}  // namespace marvessa
