// What the windows are made of: shadowed texts and pictures, scaled by one size unit.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>

#include "host/simulator.hpp"

namespace marvessa {

inline constexpr Int SHADOW_OFFSET_RATIO = 40;

// Every window leaves this many size units free above its content.
inline constexpr double TOP_MARGIN = 0.4;

struct Scale {
    explicit Scale(Number size)
        : size(size), shadow_offset(Number(rounded(size.real() / SHADOW_OFFSET_RATIO)) + 1) {}

    Number size;  // pixels per size unit, and the font size
    Number shadow_offset;
};

// For laying a window's controls out inside another app: the window's saved place on the screen, and the
// app's.
struct Anchor {
    Scale scale;
    Number x;
    Number y;
    Number app_x;
    Number app_y;
    Rgb color{};
};

// A text that is written in every frame, and so is made only when the values that it shows change.
template <class... Values>
class Wording {
public:
    // `make` builds the text of these values.
    template <class Make>
    std::string_view of(const std::tuple<Values...>& values, const Make& make) {
        if (!values_ || !all_identical(*values_, values)) {
            text_ = make();
            values_ = values;
        }
        return text_;
    }

private:
    static bool all_identical(const std::tuple<Values...>& a, const std::tuple<Values...>& b) {
        return [&]<std::size_t... I>(std::index_sequence<I...>) {
            return (is_identical(std::get<I>(a), std::get<I>(b)) && ...);
        }
        (std::index_sequence_for<Values...>());
    }
    template <class T>
    static bool is_identical(const T& a, const T& b) {
        if constexpr (std::same_as<T, Number>) {
            return identical(a, b);
        } else {
            return a == b;
        }
    }

    std::optional<std::tuple<Values...>> values_;
    std::string text_;
};

// A text of whole numbers in a fixed pattern, written in every frame.
template <std::size_t Count>
class Reading {
public:
    explicit Reading(std::string_view pattern) : pattern_(pattern) {}

    std::string_view text_of(const std::array<Int, Count>& numbers) {
        return wording_.of({numbers}, [&] {
            return std::apply([this](auto... each) { return fill_in(pattern_, each...); }, numbers);
        });
    }

private:
    std::string_view pattern_;
    Wording<std::array<Int, Count>> wording_;
};

// A text drawn twice, in black and then in colour, so that it reads on any background.
struct ShadowedText {
    void create(const App& app);
    void set_text(const py::Object& text) const;
    void set_text(std::string_view text);
    void show() const { set_visible(true); }
    void hide() const { set_visible(false); }
    void set_visible(bool visible) const;
    void place(Number x, Number y, const Scale& scale) const;
    void set_font_size(const Scale& scale) const;
    void paint(const Rgb& color) const;
    // Place, font size and colour at once, `right` and `down` pixels from the anchor.
    void lay_out_from(const Anchor& anchor, Number right, Number down) const;

    Control shadow;
    Control label;

private:
    // Several windows write their texts in every frame; the Python text is made only when it changes.
    std::string last_text_;
    py::Object last_object_ = py::to_python("");
};

// One line of a window, and on the same spot the fixed text that stands for it while the windows are
// arranged.
struct Line {
    void create(const App& app, std::string_view placeholder_text);
    void place(Number x, Number y, const Scale& scale) const;
    void set_font_size(const Scale& scale) const;
    void paint(const Rgb& color) const;
    void lay_out_from(const Anchor& anchor, Number right, Number down) const;

    ShadowedText display;
    ShadowedText placeholder;
};

// Makes pictures, which are bare buttons with a texture from the app's image folder.
class PictureMaker {
public:
    PictureMaker(App app, std::string_view app_path, const std::optional<std::string>& objects_path);

    Control add(std::string_view file) const { return add(file, false); }
    Control add_hidden(std::string_view file) const { return add(file, true); }

private:
    Control add(std::string_view file, bool hidden) const;

    App app_;
    std::string folder_;
};

}  // namespace marvessa
