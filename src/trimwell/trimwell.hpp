#pragma once

#include "window/lamp_panel.hpp"
#include "window/window.hpp"

namespace marvessa {

inline constexpr std::string_view SETTINGS_CUTTING_TEXT = "Cutting Text";
inline constexpr std::string_view SETTINGS_CUTTING_STATUS_TEXT = "Cut warnings: N/N";

// Shows how the current cut stands: yellow while it is judged, green when it is harmless, red once detected.
//
//     (lamp)  Cut track warning
//             Cut warnings: 1/3
class Trimwell : public Window {
public:
    static constexpr WindowKind KIND{
        .title = "Marvessa - Cutting", .word = "trimwell", .width = 12.5, .height = 2.8};

    explicit Trimwell(Online_Context context) : Window(std::move(context), KIND) {}

    void _ac_main();
    void _set_ac_gui_colors() override { panel.paint(text_color()); }

    void _render_app();
    void _hide_app();
    void _render_settings();
    void _hide_settings() const { panel.set_placeholders_visible(false); }

    std::string ac_gui_path;
    std::optional<std::string> objects_path;
    Telemetry sim_info;
    CuttingView cutting;
    LampPanel panel;
    bool ac_gui_showed = false;  // the two lines are on screen

private:
    bool is_forced_visible() const override;
    void lay_out(const Scale& scale) override { panel.lay_out(scale); }
    void draw() override;

    const Control* lit_lamp() const;
    void light_only(const Control* lit) const;
    std::string_view status_text();
    std::string_view warnings_text();

    Reading<2> warnings_reading_{"Cut warnings: {0}/{1}"};
};

}  // namespace marvessa
