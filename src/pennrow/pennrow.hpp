#pragma once

#include "window/window.hpp"

namespace marvessa {

inline constexpr std::string_view SOUND_RED_FLAG = "red_flag";

struct Flag {
    void set_visible(bool visible) {
        picture.set_visible(visible);
        showed = visible;
    }

    Control picture;
    bool showed = false;
};

// What race control has ordered; starts anew with each session.
struct FlagOrders {
    bool show_red_flag = false;
    bool show_checkered_flag = false;
    bool race_restarted = false;      // the green flag after a safety car is out
    Number hide_race_restarted_time;  // until then; 0 while it is not
};

// Shows up to three flags side by side, one in each slot.
//
//     black slot         blue slot    main slot
//     black              blue         checkered, red, yellow,
//     black and white                 white, green
class Pennrow : public SwitchingWindow, public FlagOrders {
public:
    static constexpr WindowKind KIND{
        .title = "Marvessa - Flag", .word = "pennrow", .width = 23, .height = 4.8};

    explicit Pennrow(Online_Context context) : SwitchingWindow(std::move(context), KIND) {}

    // layout.cpp
    void _ac_main();
    void _set(const UserSettings& new_settings, Number app_position_x, Number app_position_y);
    void _hide_app() override;
    static bool _show_flag(const Control& flag, const py::Object& showed);
    static bool _hide_flag(const Control& flag, const py::Object& showed);

    // selection.cpp
    void _new_session() { FlagOrders::operator=({}); }
    void _set_red_flag();
    void _set_checkered_flag() { show_checkered_flag = true; }
    void _render_app() override;

    std::string app_path;
    std::optional<std::string> objects_path;
    Telemetry sim_info;
    LedgerView penalties;
    SafetyCarView safety_car;
    CuttingView cutting;
    BlueFlagView cars_on_the_track;
    Sound sound_obj;

    Flag black;
    Flag black_white;
    Flag blue;
    Flag checkered;
    Flag red;
    Flag green;
    Flag white;
    Flag yellow;

    // One for each slot while the windows are arranged.
    Control settings_black_white_flag;
    Control settings_blue_flag;
    Control settings_yellow_flag;

private:
    struct SlotPicture {
        const Control* picture;
        int slot;  // from the left
    };

    void create_pictures();
    std::array<Flag*, 8> flags();
    std::array<SlotPicture, 11> slot_pictures() const;
    void size_pictures(Number size) const;
    void lay_out(const Scale& scale) override;
    void set_placeholders_visible(bool visible) override;

    // Each answers the flag that its slot shows, or null for none.
    const Flag* choose_black(Int simulator_flag) const;
    const Flag* choose_blue() const;
    const Flag* choose_main(Int simulator_flag);

    bool has_penalty_to_serve() const;
    bool follow_restart();
    void end_restart();
};

}  // namespace marvessa
