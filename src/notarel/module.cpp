/*
 * Binds the warning window as a script module, so that scripts can queue warnings, fill the slots
 * and read the state behind them.
 */
#include "notarel.hpp"
#include "window/tables.hpp"

using namespace marvessa;

// Gives a slot two flat script names: SLOT_FIELDS(fiexed_text, fixed_slot) binds fiexed_text to
// its text and fiexed_text_blinking to its blinking.
#define SLOT_FIELDS(name, slot) FIELD_AS(name, slot.text).FIELD_AS(name##_blinking, slot.blinking)

MARVESSA_MODULE(notarel, "The warning window.") {
    module.CONSTANTS(SETTINGS_WARNING_TEXT);

    // A script's _show_settings reaches show_placeholder, not the _show_settings that
    // _render_settings calls.
    window_class<Notarel>(module, "Notarel", "Shows warnings to the driver, one at a time.",
                          "notarel_obj"_name)
        .with(LABEL_ROWS)
        .METHOD_AS(_ac_update, do_nothing)
        .METHOD(_add_new, "text")
        .METHOD(_add_new_blinking, "text", "blinking")
        .METHOD(_add_new_blinking_lap, "text", "blinking", "lap")
        .METHOD(_fixed_message, "text")
        .METHOD(_set_fixed_general_message, "text", "blinking")
        .METHOD(_set_fiexed_time_text, "text", "blinking", "time")
        .METHOD(_show_app, "text", "blinking")
        .METHOD_AS(_show_settings, Notarel::show_placeholder)
        .METHODS(_new_session, _hide_app, _render_settings)
        .FIELDS(sim_info, warning_texts, hide_warning_time, next_warning_time, app_showed, settings_rendered)
        .SLOT_FIELDS(fiexed_general_text, general_slot)
        .SLOT_FIELDS(fiexed_time_text, time_slot)
        .SLOT_FIELDS(fiexed_text, fixed_slot)
        .FIELDS(fiexed_time_text_time)
        .LINE_FIELDS(warning, line);
}
