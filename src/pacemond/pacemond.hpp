#pragma once

#include "window/window.hpp"

namespace marvessa {

inline constexpr std::string_view DELTY_TIME_TEXT = "+n.nnn";

// How far the window has followed the engine; starts anew with each session.
struct ShownPhase {
    bool rolling_start = false;    // a formation lap has been shown, and its end has not
    bool race_safety_car = false;  // the same for a race safety car
    bool race_started = false;     // the green light is on
    double hide_safety_car_green_light_time = 0;
};

// Shows one picture at a time: the safety car with its lights on or off, the red light or the green light.
class Pacemond : public SwitchingWindow, public ShownPhase {
public:
    static constexpr WindowKind KIND{
        .title = "Marvessa - Safety Car", .word = "pacemond", .width = 6, .height = 5.8};

    explicit Pacemond(Online_Context context) : SwitchingWindow(std::move(context), KIND) {}

    // layout.cpp
    void _ac_main();
    void _set_ac_gui_colors() override { delta_time.paint(text_color()); }
    void _set(const UserSettings& new_settings, Number app_position_x, Number app_position_y);

    // display.cpp
    void _new_session() { ShownPhase::operator=({}); }
    void _render_app() override;
    void _show_app();
    void _hide_app() override;

    std::string app_path;
    std::optional<std::string> objects_path;
    SafetyCarView safety_car;
    bool app_showed = true;  // some picture may be visible, as all are when they have just been made

    Control safety_car_indicator_on;
    Control safety_car_indicator_off;
    Control safety_car_green_light;
    Control safety_car_red_light;
    Control settings_safety_car_indicator;

    // No display rule shows these.
    Control virtual_safety_car_indicator_on;
    Control virtual_safety_car_indicator_off;
    Line delta_time;

private:
    // layout.cpp
    void create_pictures();
    std::array<const Control*, 7> pictures() const;
    void place_pictures(Number x, Number y) const;
    void size_pictures(const Scale& scale) const;
    void lay_out(const Scale& scale) override;
    void set_placeholders_visible(bool visible) override;

    // display.cpp
    void show_red_flag() const;
    void show_phase();
    void show_racing();
    void begin_green_light();
    const Control& safety_car_picture() const;
    std::array<const Control*, 4> signals() const;  // the pictures that the display rule chooses from
    void show_only(const Control& picture);
};

}  // namespace marvessa
