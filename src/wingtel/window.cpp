// The DRS window: three state pictures and a placeholder, all on one spot.
#include "host/library.hpp"
#include "wingtel.hpp"

namespace marvessa {
namespace {

// In size units.
constexpr double PICTURE_TOP = 0.8;
constexpr Int PICTURE_WIDTH = 3;
constexpr Int PICTURE_HEIGHT = 1;

constexpr double PREVIEW_SECONDS = 3;

}  // namespace

void Wingtel::build_window() {
    app_showed = true;
    last_show_drs_type = {};
    create_window();
    const PictureMaker pictures(ac_gui, app_path.value(), objects_path);
    drs_green = pictures.add("DrsGreen.png");
    drs_red = pictures.add("DrsRed.png");
    drs_off = pictures.add("DrsOff.png");
    drs_settings = pictures.add("SettingsDrs.png");
    _hide_app();
    _hide_settings();
    next_time = wall_clock();
    current_image = NO_PREVIEW;
}

void Wingtel::lay_out(const Scale& scale) {
    const std::array pictures{drs_green, drs_red, drs_off, drs_settings};
    for (const Control& picture : pictures) picture.set_position(0, PICTURE_TOP * scale.size);
    for (const Control& picture : pictures)
        picture.set_size(PICTURE_WIDTH * scale.size, PICTURE_HEIGHT * scale.size);
}

// Without DRS control the window appears only to be arranged.
void Wingtel::_force_gui() {
    is_on() || online_obj.settings_app_active() ? Window::_force_gui() : ac_gui.hide();
}

void Wingtel::_render_app() {
    if (!is_on()) return clear_state();
    const std::string_view state = show_drs_type;
    if (state == last_show_drs_type) return;
    drs_green.set_visible(state == DRS_GREEN);
    drs_red.set_visible(state == DRS_RED);
    drs_off.set_visible(state == DRS_OFF);
    last_show_drs_type = state;
}

void Wingtel::set_placeholders_visible(bool visible) {
    drs_settings.set_visible(visible);
    if (visible) clear_state();
}

void Wingtel::_hide_app() {
    if (!app_showed) return;
    hide_state_pictures();
    app_showed = false;
}

// With nothing on show, the next drawn frame of the display brings the current state back.
void Wingtel::clear_state() {
    hide_state_pictures();
    last_show_drs_type = {};
}

void Wingtel::hide_state_pictures() const {
    for (const Control* picture : {&drs_green, &drs_red, &drs_off}) picture->hide();
}

// A preview that goes round the three pictures and a pause.
void Wingtel::_random_image() {
    if (!is_due(next_time, wall_clock())) return;
    next_time = wall_clock() + PREVIEW_SECONDS;
    hide_state_pictures();
    const std::array pictures{drs_green, drs_red, drs_off};
    if (++current_image < std::ssize(pictures)) {
        pictures.at(static_cast<std::size_t>(current_image)).show();
    } else {
        current_image = NO_PREVIEW;
    }
}

}  // namespace marvessa
