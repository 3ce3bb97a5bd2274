#include "window/window.hpp"

#include "python/binder.hpp"

namespace marvessa {
namespace {

// A window larger than the screen has a negative `last`, and so keeps its far edge on the screen.
Number on_screen(Number position, Number last) {
    if (position < 0) return 0;
    return position > last ? last : position;
}

}  // namespace

void Window::create_window() {
    ac_gui = ac::newApp(kind_.title);
    ac_gui.draw_border(false);
    ac_gui.set_title("");
    ac_gui.set_icon_position(-7000, -3000);  // out of sight
    ac_gui.on_render(py::this_module().attr(kind_.render_function));
}

void Window::_force_gui() {
    if (online_obj.settings_app_active() || is_forced_visible()) ac_gui.show();
    keep_in_place();
}

// A drag counts only while the windows are being arranged; at any other time it is undone.
void Window::keep_in_place() {
    if (first_update) {
        _set_ac_gui_position(true, true);
        _set_ac_gui_size();
        _set_ac_gui_colors();
        first_update = false;
        return;
    }
    const auto [x, y] = ac_gui.position();
    if (x == gui_pos_x && y == gui_pos_y) return;
    const bool dragged = online_obj.settings_app_active();
    if (dragged) {
        gui_pos_x = x;
        gui_pos_y = y;
        settings.store_position(kind_.word, truncated(x.real()), truncated(y.real()));
    }
    _set_ac_gui_position(false, dragged);
}

void Window::_set_ac_gui_position(bool first_time, bool check_position) {
    if (first_time) std::tie(gui_pos_x, gui_pos_y) = settings.position(kind_.word);
    if (check_position) {
        const Number size = settings.size(kind_.word);
        gui_pos_x = on_screen(gui_pos_x, online_obj.ac_video_width() - kind_.width * size);
        gui_pos_y = on_screen(gui_pos_y, online_obj.ac_video_hight() - kind_.height * size);
    }
    ac_gui.set_position(gui_pos_x, gui_pos_y);
}

void Window::_set_ac_gui_size() {
    const Scale scale(settings.size(kind_.word));
    ac_gui.set_size(kind_.width * scale.size, kind_.height * scale.size);
    lay_out(scale);
}

Anchor Window::adopt(const UserSettings& new_settings, Number app_x, Number app_y) {
    settings = new_settings;
    const Scale scale(settings.size(kind_.word));
    const auto [x, y] = settings.position(kind_.word);
    return {scale, x, y, app_x, app_y};
}

void Window::_on_form_render() {
    if (!online_obj.run_rendering()) return;
    ac_gui.set_background_opacity(0);
    draw();
}

void SwitchingWindow::draw() {
    if (online_obj.settings_app_active()) {
        _show_settings();
    } else {
        _render_app();
        _hide_settings();
    }
}

void SwitchingWindow::_show_settings() {
    if (settings_rendered == true) return;
    set_placeholders_visible(true);
    _hide_app();
    settings_rendered = true;
}

void SwitchingWindow::_hide_settings() {
    if (settings_rendered == false) return;
    set_placeholders_visible(false);
    settings_rendered = false;
}

}  // namespace marvessa
