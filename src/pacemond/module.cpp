/*
 * Binds the safety car engine, its window and the per-car record to Python, so that scripts can
 * create them, call them and inspect their state. The engine decides the phase of a formation lap
 * or a race safety car, and the window keeps its own record of how far it has followed. Both start
 * that state anew through `_new_session`. The names bound here are what scripts see, and two of
 * them differ from the C++ member behind them.
 */
#include "core/lap.hpp"
#include "pacemond.hpp"
#include "safety_car.hpp"
#include "window/tables.hpp"

using namespace marvessa;

MARVESSA_MODULE(pacemond, "The safety car and its window.") {
    add_chat_constants(module);
    add_session_constants(module);
    module.CONSTANTS(SAVE_DELAY, DELTY_TIME_TEXT)
        .CONSTANTS(SOUND_RED_LIGHT, SOUND_GREEN_LIGHT, SOUND_SAFETY_CAR, SOUND_SAFETY_CAR_THIS_LAP);

    // `_ac_update` is bound to a function that does nothing, so calling it leaves the window as it
    // is; drawing goes through `_render_app`. `race_started` here means that the green light is
    // on, while the engine's field of that name means that the race clock runs.
    window_class<Pacemond>(module, "Pacemond", "Shows the safety car and the start lights.",
                           "pacemond_obj"_name)
        .with(LABEL_ROWS)
        .with(INDICATOR_ROWS)
        .METHOD_AS(_ac_update, do_nothing)
        .METHOD(_set, "settings", "app_position_x", "app_position_y")
        .METHODS(_new_session, _render_app, _show_app, _hide_app, _show_settings)
        .FIELDS(app_path, objects_path, safety_car, app_showed)
        .FIELD_AS(settings_showed, settings_rendered)
        .FIELDS(rolling_start, race_safety_car, race_started, hide_safety_car_green_light_time)
        .FIELDS(safety_car_indicator_on, safety_car_indicator_off, safety_car_green_light,
                safety_car_red_light, virtual_safety_car_indicator_on, virtual_safety_car_indicator_off,
                settings_safety_car_indicator)
        .LINE_FIELDS(delta_time, delta_time);

    // The two position setters differ: the first overwrites `before_light_off`, the second can
    // only turn it on, so a true value lasts until the car is reset or placed anew.
    py::Class<Player_Car>(module, "Player_Car", "Where one car stands during the formation lap.")
        .constructor<Int>("id")
        .METHOD(_set_first_total_position, "total_position", "before_light_off")
        .METHOD(_set_new_total_position, "total_position", "before_light_off")
        .METHODS(_initialize, _set_not_on_the_track)
        .METHODS(_get_car_id, _get_on_the_track, _get_before_light_off, _get_total_position)
        .FIELDS(id, on_the_track, total_position, before_light_off, was_short_of_light_off);

    // `_end_session` and `_set_red_flag` both stop the work of `_ac_update` until `_new_session`
    // is called.
    component_class<Safety_Car>(module, "Safety_Car", "Runs the rolling start and the race safety car.")
        .METHODS(_read_settings, _ac_update, _new_session, _end_session, _set_red_flag, _save_lap)
        .METHODS(_race_safety_car_on, _race_safety_car_off, _set_green_flag)
        .METHOD(_race_safety_car_this_lap, "green_flag_cars_list")
        .METHODS(_get_yellow_flag, _get_green_flag, _set_no_green_flag)
        .METHOD_AS(_is_between, is_between, "position", "start_position", "end_position")
        .FIELDS(sim_info, settings, rulefold, circfold, notarel, sound, cars_count, cars_list_new)
        .FIELDS(track_length, normalized_restart_position_min, normalized_restart_position_max)
        .FIELDS(car_model, safety_car_start, start_position_admin_override, normalized_light_off_position,
                normalized_light_off_position_end, normalized_start_position, green_light_delay)
        .FIELDS(first_ac_update, session_ended, red_flag)
        .WRITABLE_FIELD(red_flag_set)
        .FIELDS(show_pacemond, no_overtaking, sc_light_off, green_flag)
        .FIELDS(formation_lap, race_started, red_light, green_light_show_time)
        .FIELDS(race_safety_car, green_flag_cars_list, ready_to_restart_race, my_green_flag_ac_laps,
                my_green_flag_live_laps)
        .FIELDS(valid_lap, lap_time, lap_time_start, next_save_lap_time, last_position);
}
