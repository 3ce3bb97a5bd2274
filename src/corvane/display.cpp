// What the penalty window shows. It asks the ledger anew in every drawn frame, and makes a text again only
// when what it shows has changed.
#include "corvane.hpp"
#include "host/library.hpp"
#include "penalty_details.hpp"

namespace marvessa {
namespace {

constexpr std::string_view LAST_LAP_TEXT = "This lap";
constexpr std::string_view TAKING_TEXT = "Taking";

std::string_view status_text(const LedgerView& ledger) {
    if (ledger._get_taken()) return "Taken";
    if (ledger._get_taking()) return TAKING_TEXT;
    return ledger._get_retake() ? "Retake!" : "";
}

}  // namespace

std::string_view Corvane::amount_text() {
    const Int open = penalties._get_not_taken_penalties_ammount();
    const Number seconds = to_millisecond(penalties._get_tot_time_penalty());
    return amount_wording_.of({open, seconds}, [&] {
        const std::string count = open > 0 ? fill_in(open > 1 ? "{0} penalties" : "{0} penalty", open) : "";
        return seconds > 0 ? fill_in("{0} + {1} sec.", count, seconds) : count;
    });
}

std::string_view Corvane::laps_left_text() {
    // Under a red flag no lap counts any more.
    if (penalties._get_taken() || penalties.red_flag()) return "";
    const Int laps = penalties._get_laps_left();
    // Out of laps, the driver is disqualified: there is no lap left to save himself in.
    if (laps == MAX_LAPS_TO_TAKE_PENALTY || laps < 0) return "";
    if (laps == 0) return LAST_LAP_TEXT;
    return laps_wording_.of({laps},
                            [&] { return fill_in(laps > 1 ? "{0} laps left" : "{0} lap left", laps); });
}

std::string_view Corvane::time_text() {
    if (penalties._get_taken()) return "";
    if (penalties._get_stop_time() <= 0) return "No pit!";
    const double seconds = penalties._get_stop_time_left();
    if (seconds <= 0) return "Go! No pit!";
    const Int tenths = owed_tenths(seconds);
    return clock_wording_.of({tenths}, [&] { return fill_in("{0}.{1} sec.", tenths / 10, tenths % 10); });
}

void Corvane::_new_session() {
    next_penalty_time = LONG_AGO;
    hide_penalty_time = 0;
    show_corvane = false;
}

void Corvane::draw() {
    show_corvane = follow_head();
    if (online_obj.settings_app_active()) {
        _show_settings();
        return;
    }
    // The seconds read as the final time will, to the millisecond, also before the flag.
    show_corvane ? _show_app() : _hide_app(to_millisecond(penalties._get_tot_time_penalty()));
    _hide_settings();
}

// Removes a served head once it has been on show for the display duration; true while a head is to be shown.
bool Corvane::follow_head() {
    const bool has_head = penalties._get_penalties_ammount() > 0;
    // The ledger may have been emptied meanwhile, and a new head must not inherit the removal.
    if (hide_penalty_time != 0 && !(has_head && penalties._get_taken())) hide_penalty_time = 0;
    if (!has_head || !penalties._get_launchet_checked()) return false;

    const double now = wall_clock();
    if (is_due(hide_penalty_time, now)) {
        penalties._delete();
        next_penalty_time = now;
        hide_penalty_time = 0;
    }
    if (!is_due(next_penalty_time, now)) return false;
    if (hide_penalty_time == 0 && penalties._get_taken())
        hide_penalty_time = now + settings._get_notarel_duration();
    return true;
}

// The whole window blinks on the last lap, until the driver is in the pit lane.
void Corvane::_show_app() {
    amount.display.set_text(amount_text());
    const std::string_view laps = laps_left_text();
    laps_left.display.set_text(laps);
    time.display.set_text(time_text());
    const std::string_view state = status_text(penalties);
    status.display.set_text(state);
    penalty.display.set_text(penalties._get_penalty_desc());
    cause.display.set_text(penalties._get_cause());

    const bool blinking = laps == LAST_LAP_TEXT && state != TAKING_TEXT;
    const bool visible = !blinking || online_obj.next_rendering_blink_on();
    for (const Line* line : drawn_lines()) line->display.set_visible(visible);
}

// Without a head, only the seconds already added to the final time stay on screen.
void Corvane::_hide_app(std::optional<Number> tot_time_penalty) {
    const bool has_seconds = tot_time_penalty.value_or(0) != 0;
    if (has_seconds) {
        const Number seconds = *tot_time_penalty;
        amount.display.set_text(seconds_wording_.of({seconds}, [&] {
            return seconds > 0 ? fill_in("+ {0} sec.", seconds) : fill_in("- {0} sec.", Number(0) - seconds);
        }));
    }
    for (const Line* line : drawn_lines()) line->display.set_visible(has_seconds && line == &amount);
}

}  // namespace marvessa
