#pragma once

#include "window/controls.hpp"

namespace marvessa {

// Three lamps on one spot, beside two lines of text: the face of the cutting and the speeding window.
struct LampPanel {
    // The pictures are Green<subject>Indicator.png and so on.
    void create(const App& app, const PictureMaker& pictures, std::string_view subject,
                std::string_view upper_placeholder, std::string_view lower_placeholder);
    void lay_out(const Scale& scale) const;
    void lay_out_from(const Anchor& anchor) const;
    void paint(const Rgb& color) const;

    void show_lines() const;
    void hide_display() const;
    void set_placeholders_visible(bool visible) const;

    Control green;
    Control yellow;
    Control red;
    Control placeholder;
    Line upper;
    Line lower;

private:
    std::array<const Control*, 4> lamps() const { return {&green, &yellow, &red, &placeholder}; }
};

}  // namespace marvessa
