#pragma once

#include "window/window.hpp"

namespace marvessa {

inline constexpr std::string_view SETTINGS_PENALTY_TEXT = "Penalty Text";
inline constexpr std::string_view SETTINGS_STATUS_TEXT = "Status Text";
inline constexpr std::string_view SETTINGS_AMOUNT_TEXT = "N Penalties";
inline constexpr std::string_view SETTINGS_CAUSE_TEXT = "Cause Text";
inline constexpr std::string_view SETTINGS_LAPS_LEFT_TEXT = "N Laps";
inline constexpr std::string_view SETTINGS_TIME_TEXT = "N Sec.";

// Shows the head penalty, and takes it out of the ledger once the driver has seen it served.
//
//     2 penalties + 5 sec.                 amount
//     Speeding                             cause
//     Stop & go 10 sec.    2 laps left     penalty, laps left
//     6.4 sec.             Taking          time, status
class Corvane : public Window {
public:
    static constexpr WindowKind KIND{
        .title = "Marvessa - Penalty", .word = "corvane", .width = 16.6, .height = 4.8};

    explicit Corvane(Online_Context context) : Window(std::move(context), KIND) {}

    // layout.cpp
    void _ac_main();
    void _set_ac_gui_colors() override;
    void _set(const UserSettings& new_settings, Number app_position_x, Number app_position_y);
    void _show_settings();
    void _hide_settings();

    // display.cpp
    void _new_session();
    void _show_app();
    void _hide_app(std::optional<Number> tot_time_penalty);

    LedgerView penalties;
    double next_penalty_time = LONG_AGO;
    double hide_penalty_time = 0;  // when the served head leaves the ledger
    bool show_corvane = false;

    Line penalty;
    Line status;
    Line amount;
    Line cause;
    Line laps_left;
    Line time;

private:
    using Lines = std::array<Line*, 6>;

    Lines created_lines() { return {&penalty, &status, &amount, &cause, &laps_left, &time}; }
    Lines drawn_lines() { return {&amount, &penalty, &laps_left, &cause, &time, &status}; }

    void lay_out(const Scale& scale) override;
    void draw() override;
    bool follow_head();
    std::string_view amount_text();
    std::string_view laps_left_text();
    std::string_view time_text();

    Wording<Int, Number> amount_wording_;
    Wording<Int> laps_wording_;
    Wording<Int> clock_wording_;
    Wording<Number> seconds_wording_;
};

}  // namespace marvessa
