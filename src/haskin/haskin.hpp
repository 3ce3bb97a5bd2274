#pragma once

#include "window/lamp_panel.hpp"
#include "window/window.hpp"

namespace marvessa {

inline constexpr std::string_view SETTINGS_SPEEDING_TEXT = "N Km/h";
inline constexpr std::string_view SETTINGS_SPEEDING_DISTANCE_TEXT = "N m";

// The verdict on a pit entry; starts anew with each session.
struct EntryVerdict {
    bool speed_set = false;                // the verdict is on display
    bool in_boxvale = false;               // this pass through the pits has had its verdict
    double hide_speeding_time = 0;         // the end of the verdict
    double next_speeding_time = LONG_AGO;  // the end of the gap after it
};

// Shows speed and distance on the way to the pit entry, and then the speed that was measured there.
class Haskin : public SwitchingWindow, public EntryVerdict {
public:
    static constexpr WindowKind KIND{
        .title = "Marvessa - Speeding", .word = "haskin", .width = 9, .height = 2.8};

    explicit Haskin(Online_Context context) : SwitchingWindow(std::move(context), KIND) {}

    void _ac_main();
    void _new_session();
    void _set_ac_gui_colors() override { panel.paint(text_color()); }
    void _set(const UserSettings& new_settings, Number app_position_x, Number app_position_y);

    void _render_app() override;
    void _show_app();
    void _hide_app() override;

    std::string app_path;
    std::optional<std::string> objects_path;
    Telemetry sim_info;
    PitLaneView boxvale;
    SpeedingView speeding;
    double track_length = 0;

    LampPanel panel;  // the speed above, the distance below
    bool app_showed = true;
    Int distance = 0;  // metres to the pit entry

private:
    void lay_out(const Scale& scale) override { panel.lay_out(scale); }
    void set_placeholders_visible(bool visible) override { panel.set_placeholders_visible(visible); }

    bool advance_display();
    void begin_verdict(double now);
    void end_verdict(double now);
    bool measure_approach();
    double metres_along_track_to_entry(const Graphics& graphics) const;
    void light_lamp(Int kmh) const;

    Reading<1> speed_reading_{"{0} Km/h"};
    Reading<1> distance_reading_{"{0} meters"};
};

}  // namespace marvessa
