// The safety car window's controls and their places. All pictures lie on one spot.
#include "pacemond.hpp"

namespace marvessa {
namespace {

// In size units.
constexpr Int PICTURE_SIDE = 4;
constexpr double PICTURE_DROP = 0.4;            // below the top margin
constexpr double ANCHORED_PICTURE_DROP = 0.35;  // below the anchor, in `_set`

}  // namespace

// The paths must be set before create_pictures, which hands them to the picture maker.
void Pacemond::_ac_main() {
    app_path = online_obj.app_path();
    objects_path = online_obj.objects_path();
    settings = online_obj.settings();
    safety_car = online_obj.safety_car();
    // Claims that the window is showing, so that _hide_app below does not return early but hides
    // the newly created controls.
    app_showed = true;
    _new_session();
    create_window();
    create_pictures();
    delta_time.display.create(ac_gui);
    delta_time.placeholder.create(ac_gui);
    delta_time.display.set_text(DELTY_TIME_TEXT);
    delta_time.placeholder.set_text(DELTY_TIME_TEXT);
    _hide_app();
    _hide_settings();
}

void Pacemond::create_pictures() {
    const PictureMaker maker(ac_gui, app_path, objects_path);
    safety_car_indicator_on = maker.add("SafetyCarOn.png");
    safety_car_indicator_off = maker.add("SafetyCarOff.png");
    safety_car_green_light = maker.add("SafetyCarGreenLight.png");
    safety_car_red_light = maker.add("SafetyCarRedLight.png");
    virtual_safety_car_indicator_on = maker.add("VirtualSafetyCarOn.png");
    virtual_safety_car_indicator_off = maker.add("VirtualSafetyCarOff.png");
    // This picture is not among signals(), so neither show_only nor _hide_app touches it;
    // set_placeholders_visible switches it.
    settings_safety_car_indicator = maker.add("SettingsSafetyCar.png");
}

// A new picture needs a larger array size here, and a place in signals() too if show_only is to
// switch it. A size larger than the list would leave null pointers, which the loops below
// dereference.
std::array<const Control*, 7> Pacemond::pictures() const {
    return {&safety_car_indicator_on,         &safety_car_indicator_off,
            &safety_car_green_light,          &safety_car_red_light,
            &virtual_safety_car_indicator_on, &virtual_safety_car_indicator_off,
            &settings_safety_car_indicator};
}

// Hidden pictures are moved as well, so that a change of signal only has to switch visibility.
void Pacemond::place_pictures(Number x, Number y) const {
    for (const Control* picture : pictures()) picture->set_position(x, y);
}

void Pacemond::size_pictures(const Scale& scale) const {
    const Number side = PICTURE_SIDE * scale.size;
    for (const Control* picture : pictures()) picture->set_size(side, side);
}

// With a size of 10, the pictures are 40 wide and high and lie at top + 4, and the text is placed
// at top + 40.
void Pacemond::lay_out(const Scale& scale) {
    const Number top = TOP_MARGIN * scale.size;
    place_pictures(0, top + PICTURE_DROP * scale.size);
    delta_time.place(0, top + PICTURE_SIDE * scale.size, scale);
    size_pictures(scale);
    delta_time.set_font_size(scale);
}

void Pacemond::_set(const UserSettings& new_settings, Number app_position_x, Number app_position_y) {
    Anchor anchor = adopt(new_settings, app_position_x, app_position_y);
    // The colour has to be in the anchor before lay_out_from receives it.
    anchor.color = text_color();
    const Number size = anchor.scale.size;
    // Subtracting the app's position turns the anchor's into one within the window. With anchor.y
    // 200, app_y 150 and a size of 10, the pictures go to 200 + 3.5 - 150 = 53.5.
    place_pictures(anchor.x - anchor.app_x, anchor.y + ANCHORED_PICTURE_DROP * size - anchor.app_y);
    size_pictures(anchor.scale);
    delta_time.lay_out_from(anchor, 0, PICTURE_SIDE * size);
}

void Pacemond::set_placeholders_visible(bool visible) {
    settings_safety_car_indicator.set_visible(visible);
    delta_time.placeholder.set_visible(visible);
}

}  // namespace marvessa
