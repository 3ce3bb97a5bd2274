// Rows that the windows' tables share.
#pragma once

#include "host/tables.hpp"
#include "window/window.hpp"

namespace marvessa {

inline void show_control(const Control& control) {
    control.show();
}

inline void hide_control(const Control& control) {
    control.hide();
}

inline void set_control_text(const Control& control, const py::Object& text) {
    control.set_text(text);
}

// The simulator knows only the module function; it draws the window that was constructed last.
template <class T>
void render_window(const py::Object& /*deltaT*/) {
    py::Class<T>::kept()->_on_form_render();
}

// The module's window class, with its constants, its module variable and its render function.
template <class T>
py::Class<T> window_class(const py::Module& module, const char* name, const char* doc, py::Name& variable) {
    module.constant("AC_GUI_BASE_DIMENSION_X", T::KIND.width)
        .constant("AC_GUI_BASE_DIMENSION_Y", T::KIND.height)
        .CONSTANTS(SHADOW_OFFSET_RATIO)
        .function(
            T::KIND.render_function, [](void*) { return &render_window<T>; }, "deltaT");
    return component_class<T>(module, name, doc)
        .kept_in(variable)
        .METHOD(_set_ac_gui_position, "first_time", "check_position")
        .METHODS(_force_gui, _set_ac_gui_size, _on_form_render, _hide_settings)
        .FIELDS(settings, ac_gui, first_update, gui_pos_x, gui_pos_y);
}

inline constexpr auto LABEL_ROWS = [](auto& table) {
    table.METHOD(_set_ac_gui_colors)
        .METHOD_AS(_show_label, show_control, "label")
        .METHOD_AS(_hide_label, hide_control, "label")
        .METHOD_AS(_set_text, set_control_text, "label", "text");
};

inline constexpr auto INDICATOR_ROWS = [](auto& table) {
    table.METHOD_AS(_show_indicator, show_control, "indicator")
        .METHOD_AS(_hide_indicator, hide_control, "indicator");
};

}  // namespace marvessa

// The four labels of a Line: NAME_label, NAME_shadow_label and their settings_ placeholders.
#define LINE_FIELDS(name, line)                                            \
    FIELD_AS(name##_shadow_label, line.display.shadow)                     \
        .FIELD_AS(name##_label, line.display.label)                        \
        .FIELD_AS(settings_##name##_shadow_label, line.placeholder.shadow) \
        .FIELD_AS(settings_##name##_label, line.placeholder.label)

// The four pictures of a LampPanel: NAME_green_indicator and so on, and settings_NAME_indicator.
#define LAMP_FIELDS(name, panel)                         \
    FIELD_AS(name##_green_indicator, panel.green)        \
        .FIELD_AS(name##_yellow_indicator, panel.yellow) \
        .FIELD_AS(name##_red_indicator, panel.red)       \
        .FIELD_AS(settings_##name##_indicator, panel.placeholder)
