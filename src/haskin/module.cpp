/*
 * Binds the pit-entry speed check and its window as one script module. The constants and zone
 * classes go in first, then the detector, which holds the verdict and its settings, then the
 * window that displays the approach. Script names need not match the C++ members behind them.
 */
#include "haskin.hpp"
#include "host/ladder_settings.hpp"
#include "speeding.hpp"
#include "window/tables.hpp"

using namespace marvessa;

MARVESSA_MODULE(haskin, "Pit-lane speeding and its window.") {
    add_chat_constants(module);
    add_session_constants(module);
    module.CONSTANTS(AC_PAUSE, SOUND_SPEEDING, CONFIG_SECTION_NAME, PENALTY_CAUSE_SPEEDING)
        .CONSTANTS(DRIVE_THROUGH, STOP_AND_GO, DISQUALIFYING, TIME_PENALTY)
        .CONSTANTS(STOP_AND_GO_10, STOP_AND_GO_20, STOP_AND_GO_30)
        .CONSTANTS(SETTINGS_SPEEDING_TEXT, SETTINGS_SPEEDING_DISTANCE_TEXT);

    add_zone_classes(module);

    // The ladder rows take parse_penalty, the same parser that read_penalties hands to
    // read_ladder. Keep the two in step, so that steps are parsed by one rule.
    detector_class<Speeding>(module, "Speeding", "Judges the speed at the pit entry.")
        .with(LADDER_ROWS<parse_penalty>)
        .METHODS(_ac_update, _new_session, _end_session)
        .METHODS(_rule_answer, _get_enabled, _get_speed_limit, _get_new_speeding)
        .METHOD_AS(_render_app, do_nothing)
        .METHOD_AS(_point_inside_area, is_inside, "x", "y", "polygon")
        .FIELDS(circfold, boxvale)
        .FIELDS(enabled, speed_limit, no_entry_pit_line_area, no_entry_pit_line_area_set)
        .FIELDS(speed, speeding, was_speeding, entry_boxvale, reset_entry_boxvale, session_ended,
                hide_haskin);

    // In the _AS rows the script's name comes first and the C++ member second: a script that reads
    // settings_showed gets settings_rendered.
    window_class<Haskin>(module, "Haskin", "Shows the approach to the pit entry and the verdict on it.",
                         "haskin_obj"_name)
        .with(LABEL_ROWS)
        .with(INDICATOR_ROWS)
        .METHOD_AS(_ac_update, do_nothing)
        .METHOD_AS(_read_settings, do_nothing)
        .METHOD(_set, "settings", "app_position_x", "app_position_y")
        .METHODS(_new_session, _render_app, _show_app, _hide_app, _show_settings)
        .FIELDS(app_path, objects_path, sim_info, boxvale, speeding, track_length)
        .FIELDS(app_showed, speed_set, in_boxvale, hide_speeding_time, next_speeding_time, distance)
        .FIELD_AS(settings_showed, settings_rendered)
        .LAMP_FIELDS(speeding, panel)
        .LINE_FIELDS(speeding, panel.upper)
        .LINE_FIELDS(speeding_distance, panel.lower);
}
