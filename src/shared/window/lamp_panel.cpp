#include "window/lamp_panel.hpp"

namespace marvessa {
namespace {

// In size units.
constexpr double LAMP_SIDE = 1.8;
constexpr Int LAMP_INDENT = 0;
constexpr double LAMP_DROP = 0.35;  // below the upper line's top
constexpr double TEXT_INDENT = 2.5;

}  // namespace

void LampPanel::create(const App& app, const PictureMaker& pictures, std::string_view subject,
                       std::string_view upper_placeholder, std::string_view lower_placeholder) {
    green = pictures.add(fill_in("Green{0}Indicator.png", subject));
    yellow = pictures.add(fill_in("Yellow{0}Indicator.png", subject));
    red = pictures.add(fill_in("Red{0}Indicator.png", subject));
    placeholder = pictures.add(fill_in("Settings{0}Indicator.png", subject));
    upper.create(app, upper_placeholder);
    lower.create(app, lower_placeholder);
}

void LampPanel::lay_out(const Scale& scale) const {
    const Number size = scale.size;
    const Number top = TOP_MARGIN * size;
    for (const Control* lamp : lamps()) lamp->set_position(LAMP_INDENT * size, top + LAMP_DROP * size);
    upper.place(TEXT_INDENT * size, top, scale);
    lower.place(TEXT_INDENT * size, top + size, scale);
    for (const Control* lamp : lamps()) lamp->set_size(LAMP_SIDE * size, LAMP_SIDE * size);
    upper.set_font_size(scale);
    lower.set_font_size(scale);
}

void LampPanel::lay_out_from(const Anchor& anchor) const {
    const Number size = anchor.scale.size;
    for (const Control* lamp : lamps()) {
        lamp->set_position(anchor.x - anchor.app_x, anchor.y + LAMP_DROP * size - anchor.app_y);
    }
    for (const Control* lamp : lamps()) lamp->set_size(LAMP_SIDE * size, LAMP_SIDE * size);
    upper.lay_out_from(anchor, TEXT_INDENT * size, 0);
    lower.lay_out_from(anchor, TEXT_INDENT * size, size);
}

void LampPanel::paint(const Rgb& color) const {
    upper.paint(color);
    lower.paint(color);
}

void LampPanel::show_lines() const {
    upper.display.show();
    lower.display.show();
}

void LampPanel::hide_display() const {
    for (const Control* lamp : {&green, &yellow, &red}) lamp->hide();
    upper.display.hide();
    lower.display.hide();
}

void LampPanel::set_placeholders_visible(bool visible) const {
    placeholder.set_visible(visible);
    upper.placeholder.set_visible(visible);
    lower.placeholder.set_visible(visible);
}

}  // namespace marvessa
