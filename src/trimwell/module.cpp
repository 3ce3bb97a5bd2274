/*
 * Offers the cutting detector and its window to Python. The constants come first, then the window
 * class, the zone classes and the detector class. Nothing is judged here: the entries tie outward
 * names to C++ members and functions, so a member that moves into another record needs its entry
 * changed, while its outward name can stay. Hooks for which a class has no work are tied to
 * do_nothing, so that they can still be called.
 */
#include "cutting.hpp"
#include "trimwell.hpp"
#include "window/tables.hpp"

using namespace marvessa;

MARVESSA_MODULE(trimwell, "Track-limit cutting and its window.") {
    add_session_constants(module);
    add_chat_constants(module);
    // Trimwell::_ac_main hands the same two settings texts to its panel, so a change to one of
    // them shows on screen as well as here.
    module.CONSTANTS(DRIVE_THROUGH, STOP_AND_GO, TIME_PENALTY, PENALTY_CAUSE_CUTTING)
        .CONSTANTS(SOUND_CUTTING, INVALID_LAP_CHECK_DELAY)
        .CONSTANTS(SETTINGS_CUTTING_TEXT, SETTINGS_CUTTING_STATUS_TEXT);

    // The window draws through its render methods, so the update and session hooks have nothing to
    // do. The lamps and the two lines belong to the panel, and their entries name the path to
    // them.
    window_class<Trimwell>(module, "Trimwell", "Shows how the current cut stands.", "trimwell_obj"_name)
        .with(LABEL_ROWS)
        .with(INDICATOR_ROWS)
        .METHOD_AS(_ac_update, do_nothing)
        .METHOD_AS(_new_session, do_nothing)
        .METHODS(_render_app, _hide_app, _render_settings)
        .FIELDS(ac_gui_path, objects_path, sim_info, cutting, ac_gui_showed)
        .LAMP_FIELDS(cutting, panel)
        .LINE_FIELDS(cutting, panel.upper)
        .LINE_FIELDS(cutting_status, panel.lower);

    add_zone_classes(module);

    // The _AS entries flatten nested records: last_lap is the number of lap_under_way, but
    // last_qualify_lap is that of finished_lap. invalid_qualify_lap_check is the result of a call,
    // not a stored field. The last_dirty entries depend on the wheel order of the array that
    // _set_number_of_tyres_out fills from the physics readings.
    detector_class<Cutting>(module, "Cutting", "Judges the local car's cuts of the track.")
        .METHOD(_ac_update, "settings")
        .METHOD(_new_session, "settings")
        .METHODS(_end_session, _set_red_flag, _set_current_lap_invalid)
        .FIELDS(circfold, boxvale, safety_car)
        .FIELDS(current_time, current_speed, car_position, car_position_x, car_position_z, in_boxvale)
        // Settings
        .METHODS(_rule_answer, _get_cutting_enabled, _get_total_warnings, _get_wheels_out_permitted,
                 _get_tyre_dirt_level_enabled, _get_min_speed, _get_seconds_between_cuts,
                 _get_max_cutting_time, _get_min_slow_down_ration, _get_penalty_list_desc,
                 _get_numeber_of_sectors_to_invalidate_next_lap, _get_last_sector_settings)
        .FIELDS(enabled, enabled_during_safety_car, total_warnings, wheels_out_permitted,
                tyre_dirt_level_enabled, min_speed, seconds_between_cuts, max_cutting_time,
                min_slow_down_ration, post_cutting_time, qual_slow_down_speed_ratio,
                settings_max_qualify_sector_speed, csp_mandatory, csp_invalid_lap_active)
        .FIELD_AS(penalty_type, penalty.code)
        .FIELD_AS(penalty_time, penalty.seconds)
        // Zones
        .METHOD(_is_car_in_sector, "sector")
        .METHOD_AS(_point_inside_polygon, is_inside, "x", "y", "polygon")
        .METHOD_AS(_check_sectors, do_nothing)
        .FIELDS(prohibited_sectors, invalidate_next_qualify_lap_sectors, cutting_sectors,
                cutting_sectors_defined)
        // The cut
        .METHODS(_set_number_of_tyres_out, _check_cutting, _check_relevant_cutting_areas,
                 _check_cutting_saved)
        .FIELD_AS(last_dirty_fl, last_dirty[0])
        .FIELD_AS(last_dirty_fr, last_dirty[1])
        .FIELD_AS(last_dirty_rl, last_dirty[2])
        .FIELD_AS(last_dirty_rr, last_dirty[3])
        .FIELDS(number_of_tyres_out, cutting, was_cutting, cutting_end, relevant_cutting_area,
                start_cutting_time, cutting_speed, cutting_position, post_cutting, end_post_cutting_time,
                began_after_end)
        .FIELDS(cutting_saved, cutting_detected, reset_cutting_saved_time, reset_cutting_detected_time,
                last_cutting_time)
        // Laps and the session
        .METHODS(_qualify_sector, _in_qualify_sector_cutting_area, _check_qualify_best_time)
        .METHOD(_time_to_string, "lap_time")
        .FIELDS(cutting_ammount, current_lap, invalid_qualify_lap, invalid_practice_lap, session_ended_temp,
                session_ended)
        .FIELD_AS(last_lap, lap_under_way.number)
        .FIELD_AS(csp_current_lap_invalidated, lap_under_way.spoiled)
        .FIELDS(qualify_sector_cutting, next_qualify_lap_invalid, max_start_lap_speed)
        .FIELD_AS(last_qualify_lap, finished_lap.number)
        .VALUE_AS(invalid_qualify_lap_check, finished_lap.invalid())
        .FIELDS(check_qualify_time, best_qualify_time_ok, best_qualify_lap_ok, qualify_penalty);
}
