/*
 * Shows queued penalty news one at a time, driven by repeated calls of _render_app. The head of
 * the queue stays there while it is on screen, is dropped when its time is over, and the next one
 * waits out a pause. With a duration of 5, news shown at 100 goes at 105 and the next comes at
 * 108.
 */
#include "rivalon.hpp"

#include "core/queue.hpp"
#include "host/library.hpp"

namespace marvessa {
namespace {

constexpr double PAUSE_SECONDS = 3;

void trace(std::string_view mark) {
    ac::console(fill_in("_render_app - {0} - time: {1}", mark, wall_clock()));
}

}  // namespace

void Rivalon::_ac_main() {
    settings = online_obj.settings();
    _new_session();
    create_window();
    line.create(ac_gui, SETTINGS_OPPONENT_TEXT);
    // Claims to be shown, as _hide_app would otherwise return before hiding the new label.
    app_showed = true;
    _hide_app();
    _hide_settings();
}

void Rivalon::_new_session() {
    // The old news is kept until the function ends, so Python code run by its release meets an
    // empty queue and fresh times.
    const auto dropped = std::exchange(opponents_info, {});
    next_opponent_info_time = LONG_AGO;
    hide_opponent_info_time = 0;
}

void Rivalon::_force_gui() {
    Window::_force_gui();
    ac_gui.set_background_opacity(0);
}

void Rivalon::_add_info(py::Object driver_name, py::Object text) {
    opponents_info.push_back({std::move(driver_name), std::move(text)});
}

void Rivalon::_render_app() {
    const double now = wall_clock();
    if (opponents_info.empty()) {
        _hide_app();
    } else {
        trace("0000");
        // Dropping may empty the queue; the pause it sets keeps show_head from reading a head in
        // the same frame.
        if (is_due(hide_opponent_info_time, now)) drop_head(now);
        if (is_due(next_opponent_info_time, now)) show_head(now);
    }
    _hide_settings();
}

void Rivalon::drop_head(double now) {
    trace("0001");
    take_first(opponents_info);
    _hide_app();
    next_opponent_info_time = now + PAUSE_SECONDS;
    hide_opponent_info_time = 0;
    trace("0009");
}

void Rivalon::show_head(double now) {
    trace("0011");
    // Set once for each head: this runs in every frame while the news is up, and a new time each
    // frame would never be reached.
    if (hide_opponent_info_time == 0) hide_opponent_info_time = now + settings._get_notarel_duration();
    // A copy, so both objects outlive any change to the queue while their text is made.
    const News head = first_of(opponents_info);
    _show_app(head.driver_name, head.text);
    trace("0019");
}

void Rivalon::_show_app(const py::Object& driver_name, const py::Object& text) {
    const std::string message = fill_in("{0}: {1}", driver_name.str(), text.str());
    // shown_text_ outlasts hiding, so the same text still has to be shown again when app_showed is
    // false.
    if (app_showed && message == shown_text_) return;
    line.display.set_text(message);
    line.display.show();
    shown_text_ = message;
    app_showed = true;
}

void Rivalon::_hide_app() {
    if (!app_showed) return;
    line.display.hide();
    app_showed = false;
}

}  // namespace marvessa
