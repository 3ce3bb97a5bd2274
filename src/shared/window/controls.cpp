#include "window/controls.hpp"

namespace marvessa {

void ShadowedText::create(const App& app) {
    shadow = app.add_label();
    label = app.add_label();
}

void ShadowedText::set_text(const py::Object& text) const {
    shadow.set_text(text);
    label.set_text(text);
}

void ShadowedText::set_text(std::string_view text) {
    if (text != last_text_) {
        last_object_ = py::to_python(text);
        last_text_ = text;
    }
    set_text(last_object_);
}

void ShadowedText::set_visible(bool visible) const {
    shadow.set_visible(visible);
    label.set_visible(visible);
}

void ShadowedText::place(Number x, Number y, const Scale& scale) const {
    shadow.set_position(x + scale.shadow_offset, y + scale.shadow_offset);
    label.set_position(x, y);
}

void ShadowedText::set_font_size(const Scale& scale) const {
    shadow.set_font_size(scale.size);
    label.set_font_size(scale.size);
}

void ShadowedText::paint(const Rgb& color) const {
    constexpr Rgb BLACK{0, 0, 0};
    shadow.set_font_color(BLACK);
    label.set_font_color(color);
}

void ShadowedText::lay_out_from(const Anchor& anchor, Number right, Number down) const {
    const Number x = anchor.x + right;
    const Number y = anchor.y + down;
    const Number offset = anchor.scale.shadow_offset;
    shadow.set_position(x + offset - anchor.app_x, y + offset - anchor.app_y);
    label.set_position(x - anchor.app_x, y - anchor.app_y);
    set_font_size(anchor.scale);
    paint(anchor.color);
}

void Line::create(const App& app, std::string_view placeholder_text) {
    display.create(app);
    placeholder.create(app);
    placeholder.set_text(placeholder_text);
}

void Line::place(Number x, Number y, const Scale& scale) const {
    display.place(x, y, scale);
    placeholder.place(x, y, scale);
}

void Line::set_font_size(const Scale& scale) const {
    display.set_font_size(scale);
    placeholder.set_font_size(scale);
}

void Line::paint(const Rgb& color) const {
    display.paint(color);
    placeholder.paint(color);
}

void Line::lay_out_from(const Anchor& anchor, Number right, Number down) const {
    display.lay_out_from(anchor, right, down);
    placeholder.lay_out_from(anchor, right, down);
}

PictureMaker::PictureMaker(App app, std::string_view app_path, const std::optional<std::string>& objects_path)
    : app_(std::move(app)),
      folder_(objects_path.value_or("").empty() ? fill_in("{0}/images", app_path)
                                                : fill_in("{0}/{1}/images", app_path, objects_path)) {}

Control PictureMaker::add(std::string_view file, bool hidden) const {
    Control picture = app_.add_button("");
    picture.draw_border(false);
    if (hidden) picture.hide();
    picture.set_background_opacity(0);
    picture.set_background_texture(fill_in("{0}/{1}", folder_, file));
    return picture;
}

}  // namespace marvessa
