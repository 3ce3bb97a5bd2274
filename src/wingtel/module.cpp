/*
 * Exposes DRS control to Python: the zones, each car's state in them, and the window object that
 * holds the rules. Start-up reads the zones and builds a car table with one state per car and
 * zone. In a race, each frame times the cars over the detection lines, judges the local car from
 * those times and leaves a state name that the window's drawing turns into a picture. Start-up has
 * to come first, since the frame and drawing methods read optionals that it fills.
 */
#include "window/tables.hpp"
#include "wingtel.hpp"

using namespace marvessa;

MARVESSA_MODULE(wingtel, "DRS control and the DRS window.") {
    add_chat_constants(module);
    add_session_constants(module);
    module.constant("wingtel_obj", py::none());
    module.CONSTANTS(AC_LIVE, AC_PAUSE)
        .CONSTANTS(SOUND_DRS_AVAILABLE, SOUND_DRS_PENALTY, SOUND_DRS_WARNING, SOUND_DRS_ENABLED)
        .CONSTANTS(DRIVE_THROUGH, STOP_AND_GO, TIME_PENALTY, PENALTY_CAUSE_DRS);

    // Start-up drops unusable zones from zones_list before it builds the car table, because a
    // DRS_Zone finds its zone by index. If the second of four zones is dropped, the former third
    // is found under ind 1.
    py::Class<DRS>(module, "DRS", "The DRS zones of the track.")
        .constructor<py::Object>("track_drs_content")
        .METHOD(_read_from_server, "track_drs_content")
        .METHOD_AS(_load_zones, DRS::_load_zones<Document>, "config")
        .FIELDS(zones_list);

    // The timestamp outlasts the crossing, so later cars can be measured against it. With a gap of
    // 1, crossing at 100.9 after another car's 100.2 earns DRS; equal times or a full second do
    // not. Entering needs curr_activ_zone to be false, so an unset value does not count as an
    // entry.
    py::Class<DRS_Zone>(module, "DRS_Zone", "One car's state in one DRS zone.")
        .constructor<Int>("ind")
        .METHOD(_initialize)
        .METHOD(_set_crossing_detection, "timestamp", "lap")
        .FIELDS(ind, cross_detec_timestamp, cross_detec_lap)
        .WRITABLE_FIELD(cross_detec_now)
        .WRITABLE_FIELD(use_enabled)
        .WRITABLE_FIELD(curr_activ_zone)
        .WRITABLE_FIELD(curr_activ_zone_pit)
        .WRITABLE_FIELD(enter_activ_zone_now);

    // The id is both the host's slot number and the index in cars_list. Timing needs a norm_pos
    // from the frame before, so a car that has just connected or left the pits is first timed one
    // frame later.
    py::Class<Car>(module, "Car", "One car slot, as DRS control sees it.")
        .constructor<Int, Int>("id", "drs_zones_count")
        .METHODS(_initialize, _set_connected, _set_disconnected, _set_safety_car, _set_in_boxvale)
        .FIELDS(id, connected, model, drs_zones_list)
        .WRITABLE_FIELD(safety_car)
        .WRITABLE_FIELD(norm_pos)
        .WRITABLE_FIELD(in_boxvale);

    // An exception inside _ac_update skips the resets at its end, and the readings left behind
    // tell the next call that a frame is still to be judged.
    window_class<Wingtel>(module, "Wingtel", "Decides where the driver may use DRS, and shows it.",
                          "wingtel_obj"_name)
        .METHODS(_new_session, _end_session, _ac_update, _ac_update_race, _check_illegal_race_use,
                 _get_penalty_list_desc, _rule_answer)
        // The server's orders
        .METHOD(_set_first_lap_enabled, "first_lap_drs_enabled")
        .METHOD(_set_use_unenabled)
        .METHOD(_race_safety_car_this_lap, "green_flag_cars_list")
        // Zone tests
        .METHOD_AS(_check_crossing_drs_detection_point, _check_crossing_drs_detection_point, "last_norm_pos",
                   "curr_norm_pos", "drs_zone")
        .METHOD_AS(_check_crossing_drs_point, _check_crossing_drs_point, "last_norm_pos", "curr_norm_pos",
                   "drs_zone", "drs_point")
        .METHOD(_check_in_drs_zone, "car", "drs_zone")
        .METHOD(_check_in_activation_zone, "car", "drs_zone")
        .METHOD(_check_car_in_drs_zone, "car")
        .METHOD(_check_car_in_activation_zone, "car")
        .METHOD(_check_drs_zone_between_two_laps, "car")
        .METHOD(_check_safety_car_model, "car")
        // The window
        .METHODS(_render_app, _show_settings, _hide_app, _random_image)
        .METHOD_AS(_show_ac_object, show_control, "ac_object")
        .METHOD_AS(_hide_ac_object, hide_control, "ac_object")
        .METHOD_AS(_set_text, set_control_text, "label", "text")
        .FIELDS(notarel_obj, app_path, objects_path, sim_info, sound, rulefold, chat, penalties, boxvale,
                safety_car_obj)
        .FIELDS(drs_penalties, drs_data, drs_gap, drs_lap, min_drs_speed, illegal_bonus_time,
                max_illegal_uses, enabled_during_safety_car, penalty_type, penalty_time, cars_list)
        .FIELDS(use_enabled, new_min_laps_enabled, my_min_laps_enabled, test_just_not_zone, use_unenabled_sc,
                new_min_laps_enabled_temp, set_use_unenabled)
        .FIELDS(drsPenAwarded, illegal_drs_time_duration, last_illegal_drs_time, illegal_drs_uses,
                last_drs_used)
        .FIELDS(first_ac_update, end_session, show_drs_type, play_sound_drs_enabled, sound_drs_available,
                is_in_pit)
        .FIELDS(drs_green, drs_red, drs_off, drs_settings, app_showed, last_show_drs_type, next_time,
                current_image)
        .FIELD_AS(settings_showed, settings_rendered);
}
