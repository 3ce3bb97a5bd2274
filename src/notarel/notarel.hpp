#pragma once

#include <deque>
#include <optional>

#include "window/message_window.hpp"

namespace marvessa {

inline constexpr std::string_view SETTINGS_WARNING_TEXT = "Warning Text";

// The window through which every component speaks to the driver. It shows one text at a time:
// the general slot, else the time slot, else the fixed slot, else the oldest queued warning.
class Notarel : public MessageWindow {
public:
    static constexpr WindowKind KIND{.title = "Marvessa - Warning",
                                     .word = "notarel",
                                     .width = 20,
                                     .height = 1.8,
                                     .render_function = "_on_form_render"};

    using Text = py::Object;  // goes to the simulator as it came

    struct Warning {
        Text text;
        bool blinking;
        std::optional<Int> lap;  // shown only while the car has completed this many laps

        auto items() const { return std::tuple(text, blinking, lap); }
    };

    // Keeps the first message that it is given.
    struct Slot {
        void offer(const Text& new_text, bool new_blinking);
        bool is_set() const { return !text.is_none(); }

        Text text = py::none();
        std::optional<bool> blinking;
    };

    explicit Notarel(Online_Context context) : MessageWindow(std::move(context), KIND) {}

    void _ac_main();
    void _new_session();

    void _add_new(const Text& text) { _add_new_blinking(text, STEADY); }
    void _add_new_blinking(const Text& text, bool blinking) { _add_new_blinking_lap(text, blinking, {}); }
    void _add_new_blinking_lap(const Text& text, bool blinking, std::optional<Int> lap);
    void _fixed_message(const Text& text) { fixed_slot.offer(text, BLINKING); }
    void _set_fixed_general_message(const Text& text, bool blinking) { general_slot.offer(text, blinking); }
    void _set_fiexed_time_text(const Text& text, bool blinking, double time);

    void _render_app() override;
    void _show_app(const Text& text, bool blinking);
    void _hide_app() override;
    void _render_settings();
    void show_placeholder();  // whatever `settings_rendered` says

    Telemetry sim_info;
    std::deque<Warning> warning_texts;
    double hide_warning_time = 0;             // 0 until the head has been shown
    std::optional<double> next_warning_time;  // the end of the gap after a warning
    std::optional<bool> app_showed;

    Slot general_slot;  // for the rest of the app's life
    Slot time_slot;     // shown until its time, and silent for good afterwards
    Slot fixed_slot;    // for the rest of the session
    std::optional<double> fiexed_time_text_time;

private:
    bool is_forced_visible() const override;
    bool is_time_text_running() const;
    void show_slot(const Slot& slot);
    void advance_queue();

    Text shown_text_;
    bool shown_blinking_ = false;
};

}  // namespace marvessa
