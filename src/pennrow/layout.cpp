// The flag window's pictures and their places.
#include "pennrow.hpp"

namespace marvessa {
namespace {

// The numbers are columns from the left: lay_out and _set multiply them by the picture width, so
// at a width of 150 the slots begin at 0, 150 and 300.
constexpr int BLACK_SLOT = 0;
constexpr int BLUE_SLOT = 1;
constexpr int MAIN_SLOT = 2;

// A picture in pixels, at the size unit that it is drawn for.
constexpr Int PICTURE_WIDTH = 150;
constexpr Int PICTURE_HEIGHT = 80;
constexpr double PICTURE_SIZE_UNIT = 20;

constexpr double ROW_DROP = 0.4;  // size units below the top margin

// At size 20 a picture keeps its own pixels; at size 30 the 150 pixels become 150 * 30 / 20 = 225.
// Sizes and slot offsets both use this rounded width, so neighbouring pictures meet without a gap
// or an overlap.
Number scaled(Int pixels, Number size) {
    return rounded((pixels * size).real() / PICTURE_SIZE_UNIT);
}

}  // namespace

// The pictures have to exist before _hide_app, which gives an order to the control of each flag.
void Pennrow::_ac_main() {
    app_path = online_obj.app_path();
    objects_path = online_obj.objects_path();
    settings = online_obj.settings();
    sim_info = online_obj.sim_info();
    penalties = online_obj.penalties();
    safety_car = online_obj.safety_car();
    cutting = online_obj.cutting();
    cars_on_the_track = online_obj.cars_on_the_track();
    sound_obj = online_obj.sound();
    sound_obj._new_sound(SOUND_RED_FLAG, SOUND_RED_FLAG);
    _new_session();
    create_window();
    create_pictures();
    for (Flag* flag : flags()) flag->showed = true;  // until the simulator has taken the order to hide it
    _hide_app();
    _hide_settings();
}

void Pennrow::create_pictures() {
    const PictureMaker pictures(ac_gui, app_path, objects_path);
    black_white.picture = pictures.add_hidden("BlackWhiteFlag.png");
    black.picture = pictures.add_hidden("BlackFlag.png");
    blue.picture = pictures.add_hidden("BlueFlag.png");
    checkered.picture = pictures.add_hidden("CheckeredFlag.png");
    red.picture = pictures.add_hidden("RedFlag.png");
    green.picture = pictures.add_hidden("GreenFlag.png");
    white.picture = pictures.add_hidden("WhiteFlag.png");
    yellow.picture = pictures.add_hidden("YellowFlag.png");
    settings_black_white_flag = pictures.add_hidden("SettingsBlackWhiteFlag.png");
    settings_blue_flag = pictures.add_hidden("SettingsBlueFlag.png");
    settings_yellow_flag = pictures.add_hidden("SettingsYellowFlag.png");
}

// These point at the members themselves, so a caller's loop changes the real flags. The settings
// placeholders are missing because they are bare controls with no showed state.
std::array<Flag*, 8> Pennrow::flags() {
    return {&black, &black_white, &blue, &checkered, &red, &green, &white, &yellow};
}

// Whatever is missing here is neither sized nor placed. Pictures with the same slot lie on top of
// each other, so no more than one of them should be visible at a time. The array length must match
// the list: with fewer entries the rest would hold null pointers, which the loops dereference.
std::array<Pennrow::SlotPicture, 11> Pennrow::slot_pictures() const {
    return {{{&black_white.picture, BLACK_SLOT},
             {&black.picture, BLACK_SLOT},
             {&settings_black_white_flag, BLACK_SLOT},
             {&blue.picture, BLUE_SLOT},
             {&settings_blue_flag, BLUE_SLOT},
             {&checkered.picture, MAIN_SLOT},
             {&red.picture, MAIN_SLOT},
             {&green.picture, MAIN_SLOT},
             {&white.picture, MAIN_SLOT},
             {&yellow.picture, MAIN_SLOT},
             {&settings_yellow_flag, MAIN_SLOT}}};
}

// Hidden pictures are sized as well, so a flag already fits when it is first shown. At size 30
// each becomes 225 by 120.
void Pennrow::size_pictures(Number size) const {
    const Number width = scaled(PICTURE_WIDTH, size);
    const Number height = scaled(PICTURE_HEIGHT, size);
    for (const auto& [picture, slot] : slot_pictures()) picture->set_size(width, height);
}

void Pennrow::lay_out(const Scale& scale) {
    const Number size = scale.size;
    const Number left = 0 * size;  // whole or fractional, as the size unit is
    const Number top = TOP_MARGIN * size + ROW_DROP * size;
    const Number width = scaled(PICTURE_WIDTH, size);
    for (const auto& [picture, slot] : slot_pictures()) picture->set_position(left + width * slot, top);
    size_pictures(size);
}

// Unlike lay_out, this starts from an anchor and takes the window's own position off, as the
// controls are placed relative to the window. With anchor.x 500, app_x 400 and a width of 150, the
// main slot lands at 500 + 300 - 400 = 400. No top margin is added here.
void Pennrow::_set(const UserSettings& new_settings, Number app_position_x, Number app_position_y) {
    const Anchor anchor = adopt(new_settings, app_position_x, app_position_y);
    const Number width = scaled(PICTURE_WIDTH, anchor.scale.size);
    size_pictures(anchor.scale.size);
    for (const auto& [picture, slot] : slot_pictures())
        picture->set_position(anchor.x + width * slot - anchor.app_x, anchor.y - anchor.app_y);
}

// Goes through Flag::set_visible, so showed is cleared along with the picture. The placeholders
// are left as they are.
void Pennrow::_hide_app() {
    for (Flag* flag : flags()) flag->set_visible(false);
}

// One placeholder stands in each slot, so the full width of the row can be seen while the windows
// are arranged, whatever flags are out.
void Pennrow::set_placeholders_visible(bool visible) {
    settings_black_white_flag.set_visible(visible);
    settings_blue_flag.set_visible(visible);
    settings_yellow_flag.set_visible(visible);
}

// The answer is the new shown state, for the caller to keep: neither this nor _hide_flag writes
// Flag::showed, and the second argument is ignored.
bool Pennrow::_show_flag(const Control& flag, const py::Object& /*showed*/) {
    flag.show();
    return true;
}

bool Pennrow::_hide_flag(const Control& flag, const py::Object& /*showed*/) {
    flag.hide();
    return false;
}

}  // namespace marvessa
