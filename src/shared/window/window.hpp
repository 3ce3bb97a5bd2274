// The window pattern: a transparent app of the simulator that stays where the driver put it.
// A window adds its controls, their layout and its display rule.
#pragma once

#include <optional>

#include "host/component.hpp"
#include "window/controls.hpp"

namespace marvessa {

struct WindowKind {
    std::string_view title;
    std::string_view word;  // names its user settings, as in _get_<word>_size
    Number width;           // size units
    Number height;
    const char* render_function = "_add_render_callback";
};

class Window : public Component {
public:
    Window(Online_Context context, const WindowKind& kind) : Component(std::move(context)), kind_(kind) {}
    virtual ~Window() = default;

    // Every frame: keeps the window visible and in its place, and lays it out the first time.
    virtual void _force_gui();
    void _set_ac_gui_position(bool first_time, bool check_position);
    void _set_ac_gui_size();
    virtual void _set_ac_gui_colors() {}

    // Every drawn frame.
    void _on_form_render();

    UserSettings settings;
    App ac_gui;
    bool first_update = true;
    Number gui_pos_x;
    Number gui_pos_y;

protected:
    void create_window();
    void keep_in_place();
    Rgb text_color() const { return settings.rgb_color(kind_.word); }
    // The start of `_set`: the given settings are the window's from now on.
    Anchor adopt(const UserSettings& new_settings, Number app_x, Number app_y);

    // Whether the window is made visible although the driver is not arranging the windows.
    virtual bool is_forced_visible() const { return online_obj.force_app_visible(); }
    virtual void lay_out(const Scale& scale) = 0;
    virtual void draw() = 0;

private:
    WindowKind kind_;
};

// A window that swaps its display and its placeholders once per change of mode.
class SwitchingWindow : public Window {
public:
    using Window::Window;

    virtual void _render_app() = 0;  // the display rule
    virtual void _hide_app() = 0;
    void _show_settings();
    void _hide_settings();

    std::optional<bool> settings_rendered;  // nothing until the first switch

protected:
    void draw() override;
    virtual void set_placeholders_visible(bool visible) = 0;
};

}  // namespace marvessa
