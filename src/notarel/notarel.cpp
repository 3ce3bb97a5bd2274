/*
 * Picks the one text that the driver sees in each frame. Messages wait in slots or in a queue;
 * _render_app chooses among them and ends in _show_app or _hide_app, which remember what is on
 * show to spare needless writes. The queue runs on two wall-clock deadlines, one for the head and
 * one for the gap after it. _ac_main has to run first, as it fetches the settings and creates the
 * line.
 */
#include "notarel.hpp"

#include "core/queue.hpp"
#include "host/library.hpp"

namespace marvessa {
namespace {

constexpr double GAP_SECONDS = 1;

}  // namespace

// Offering None leaves the slot unset, so a later message can still take it.
void Notarel::Slot::offer(const Text& new_text, bool new_blinking) {
    if (!is_set()) *this = {new_text, new_blinking};
}

void Notarel::_ac_main() {
    sim_info = online_obj.sim_info();
    settings = online_obj.settings();
    _new_session();
    general_slot = {};
    time_slot = {};
    // Empty is not equal to false, so the _hide_app below really blanks the new line instead of
    // returning at once.
    app_showed.reset();
    create_window();
    line.create(ac_gui, SETTINGS_WARNING_TEXT);
    _hide_app();
    _hide_settings();
}

void Notarel::_new_session() {
    // The old texts live until the function ends. Releasing Python objects can run script code,
    // which then finds the queue and its deadlines already reset.
    const auto dropped = std::exchange(warning_texts, {});
    next_warning_time.reset();
    hide_warning_time = 0;
    fixed_slot = {};
}

void Notarel::_add_new_blinking_lap(const Text& text, bool blinking, std::optional<Int> lap) {
    warning_texts.push_back({text, blinking, lap});
}

void Notarel::_set_fiexed_time_text(const Text& text, bool blinking, double time) {
    if (time_slot.is_set()) return;
    // Set before the slot, because is_time_text_running takes the deadline with value() as soon as
    // the slot is set.
    fiexed_time_text_time = wall_clock() + time;
    time_slot = {text, blinking};
}

bool Notarel::is_time_text_running() const {
    return time_slot.is_set() && wall_clock() <= fiexed_time_text_time.value();
}

// The time text must reach a driver who has not even activated the app.
bool Notarel::is_forced_visible() const {
    return online_obj.app_activated() ? online_obj.force_app_visible() : is_time_text_running();
}

void Notarel::_render_app() {
    if (general_slot.is_set()) {
        show_slot(general_slot);
    } else if (time_slot.is_set()) {
        is_time_text_running() ? show_slot(time_slot) : _hide_app();
    } else if (fixed_slot.is_set()) {
        show_slot(fixed_slot);
    } else if (!warning_texts.empty()) {
        advance_queue();
    } else {
        _hide_app();
    }
}

void Notarel::show_slot(const Slot& slot) {
    _show_app(Text(slot.text), slot.blinking.value_or(false));
}

void Notarel::advance_queue() {
    const double now = wall_clock();
    const Warning head = first_of(warning_texts);
    // With a duration of 5, a head first shown at 100 leaves at 105 and the next one waits until
    // 106. A warning whose lap has passed is dropped even if it was never shown.
    if (is_due(hide_warning_time, now) || (head.lap && *head.lap != sim_info.graphics().completedLaps())) {
        take_first(warning_texts);
        _hide_app();
        next_warning_time = now + GAP_SECONDS;
        hide_warning_time = 0;
    } else if (!next_warning_time || is_due(*next_warning_time, now)) {
        // Set only at the first showing; renewed in each frame, the deadline would never come.
        if (hide_warning_time == 0) hide_warning_time = now + settings._get_notarel_duration();
        _show_app(head.text, head.blinking);
    } else {
        _hide_app();
    }
}

// The labels are written only for a message that is not the one on show.
void Notarel::_show_app(const Text& text, bool blinking) {
    // A change from blinking to steady counts as new, so that show() brings back a line that was
    // just blinked off.
    const bool is_new = app_showed != true || blinking != shown_blinking_ || !text.equals(shown_text_);
    if (is_new) line.display.set_text(text);
    if (blinking) {
        line.display.set_visible(online_obj.next_rendering_blink_on());
    } else if (is_new) {
        line.display.show();
    }
    shown_text_ = text;
    shown_blinking_ = blinking;
    app_showed = true;
}

void Notarel::_hide_app() {
    if (app_showed == false) return;
    line.display.set_text("");
    line.display.hide();
    app_showed = false;
}

void Notarel::_render_settings() {
    _show_settings();
    _hide_app();
}

void Notarel::show_placeholder() {
    line.placeholder.show();
    _hide_app();
}

}  // namespace marvessa
