#pragma once

#include "window/window.hpp"

namespace marvessa {

// A window of one line of text.
class MessageWindow : public SwitchingWindow {
public:
    using SwitchingWindow::SwitchingWindow;

    void _set_ac_gui_colors() override { line.paint(text_color()); }

    Line line;

protected:
    void lay_out(const Scale& scale) override {
        line.place(0, TOP_MARGIN * scale.size, scale);
        line.set_font_size(scale);
    }
    void set_placeholders_visible(bool visible) override { line.placeholder.set_visible(visible); }
};

}  // namespace marvessa
