/*
 * Declares a message window that works through a queue of driver and text pairs, adding at the
 * back and showing from the front.
 */
#pragma once

#include <deque>

#include "window/message_window.hpp"

namespace marvessa {

inline constexpr std::string_view SETTINGS_OPPONENT_TEXT = "Opponent Penalty Text";

// Announces the other drivers' penalties, one at a time.
class Rivalon : public MessageWindow {
public:
    static constexpr WindowKind KIND{
        .title = "Marvessa - Opponent", .word = "rivalon", .width = 20, .height = 1.8};

    struct News {
        py::Object driver_name;
        py::Object text;

        auto items() const { return std::tuple(driver_name, text); }
    };

    explicit Rivalon(Online_Context context) : MessageWindow(std::move(context), KIND) {}

    void _ac_main();
    void _new_session();
    void _force_gui() override;
    void _add_info(py::Object driver_name, py::Object text);

    void _render_app() override;
    void _show_app(const py::Object& driver_name, const py::Object& text);
    void _hide_app() override;

    // The front entry is the one on screen, or the next to come; it leaves only when its time is
    // over.
    std::deque<News> opponents_info;
    // LONG_AGO lets the first news appear without a pause.
    double next_opponent_info_time = LONG_AGO;
    // 0 while no news is being timed; show_head sets it only then.
    double hide_opponent_info_time = 0;
    bool app_showed = false;

private:
    void drop_head(double now);
    void show_head(double now);

    // The text last put on the label, kept even while that is hidden.
    std::string shown_text_;
};

}  // namespace marvessa
