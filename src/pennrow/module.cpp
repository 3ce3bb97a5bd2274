/*
 * Builds the Python module through which scripts reach the flag window, the car slots and the
 * blue-flag tracker. The tracker fills its cars in _save_cars_position and leaves its verdict in
 * blue_flag, which the window reads when _render_app chooses what to show. Nested C++ structs are
 * flattened into plain names for scripts by the two macros below.
 */
#include "cars_on_the_track.hpp"
#include "pennrow.hpp"
#include "window/tables.hpp"

using namespace marvessa;

// FLAG_FIELDS(black) yields black_flag for black.picture and black_flag_showed for black.showed.
// It starts without a dot because the dot is written where the macro is used.
#define FLAG_FIELDS(name) FIELD_AS(name##_flag, name.picture).FIELD_AS(name##_flag_showed, name.showed)

// THRESHOLD_FIELDS(race) yields race_time_threshold for race.time, and so on. A member added to
// Thresholds stays hidden from scripts until it is added here too.
#define THRESHOLD_FIELDS(name)                              \
    FIELD_AS(name##_time_threshold, name.time)              \
        .FIELD_AS(name##_distance_threshold, name.distance) \
        .FIELD_AS(name##_spline_threshold, name.spline)     \
        .FIELD_AS(name##_speed_trigger_threshold, name.speed_trigger)

MARVESSA_MODULE(pennrow, "The blue-flag tracker and the flag window.") {
    add_session_constants(module);
    module.CONSTANTS(AC_NO_FLAG, AC_BLUE_FLAG, AC_YELLOW_FLAG, AC_BLACK_FLAG, AC_WHITE_FLAG,
                     AC_CHECKERED_FLAG, AC_PENALTY_FLAG, SOUND_RED_FLAG);

    // _ac_update is bound to do_nothing; the flags are chosen in _render_app. Scripts know
    // settings_rendered as settings_showed.
    window_class<Pennrow>(module, "Pennrow", "Shows the flags that are out for the driver.",
                          "pennrow_obj"_name)
        .METHOD_AS(_ac_update, do_nothing)
        .METHOD(_set, "settings", "app_position_x", "app_position_y")
        .METHOD(_show_flag, "flag", "showed")
        .METHOD(_hide_flag, "flag", "showed")
        .METHODS(_new_session, _set_red_flag, _set_checkered_flag, _render_app, _hide_app, _show_settings)
        .FIELDS(app_path, objects_path, sim_info, penalties, safety_car, cutting, cars_on_the_track,
                sound_obj)
        .FIELDS(show_red_flag, show_checkered_flag, race_restarted, hide_race_restarted_time)
        .FLAG_FIELDS(black)
        .FLAG_FIELDS(black_white)
        .FLAG_FIELDS(blue)
        .FLAG_FIELDS(checkered)
        .FLAG_FIELDS(red)
        .FLAG_FIELDS(green)
        .FLAG_FIELDS(white)
        .FLAG_FIELDS(yellow)
        .FIELDS(settings_black_white_flag, settings_blue_flag, settings_yellow_flag)
        .FIELD_AS(settings_showed, settings_rendered);

    // A script may set in_boxvale, but _save_cars_position settles it again for each connected car
    // it follows, so the value lasts only until then.
    py::Class<Car>(module, "Car", "One car slot of the simulator.")
        .constructor<Int>("car_id")
        .METHOD(_set_position, "lap", "norm_position")
        .METHOD(_set_new_lap, "lap")
        .METHODS(_reset, _set_connected, _set_disconnected)
        .METHODS(_set_in_boxvale, _set_outlap, _set_driving_outlap, _set_second_outlap, _reset_outlap)
        .FIELDS(car_id, connected, laps_count, norm_position, last_laps_count, last_norm_position)
        .WRITABLE_FIELD(in_boxvale)
        .FIELDS(outlap, driving_outlap, ac_laps_count, boxvale_lap)
        .FIELDS(first_session_lap, last_session_lap, new_lap, second_outlap, norm_pos_set,
                norm_pos_first_lap_set);

    // The distance and spline thresholds are derived from the times in _read_settings alone, so
    // they follow changed settings only after that call.
    component_class<Cars_On_The_Track>(module, "Cars_On_The_Track",
                                       "Follows the field and decides blue flags.")
        .METHODS(_read_settings, _new_session, _end_session, _ac_update, _save_cars_position)
        .METHODS(_race_blue_flag, _qualify_blue_flag)
        .METHOD(_get_race_distance, "car")
        .METHOD(_distance_2d, "v1", "v2")
        .FIELDS(sim_info, rulefold, circfold, boxvale, safety_car)
        .FIELDS(cars_count, cars_list, session_ended, blue_flag, track_length, end_outlap_norm_position)
        .THRESHOLD_FIELDS(race)
        .THRESHOLD_FIELDS(qualify);
}
