/*
 * Publishes the penalty window, the penalty record and the ledger to Python as one module,
 * together with the constants their callers need. Nothing is computed here: a call from Python
 * goes to the C++ member that is listed under its name, so renaming a member changes what scripts
 * see. The ledger hands out its records as `Penalty_Details`, and the window reaches the ledger
 * through its `penalties` field. Ledger state that is absent from the field lists, such as
 * `rolled_back` or `end_unsettled`, is not published by them.
 */
#include "core/lap.hpp"
#include "corvane.hpp"
#include "penalties.hpp"
#include "window/tables.hpp"

using namespace marvessa;

MARVESSA_MODULE(corvane, "The penalty ledger and the penalty window.") {
    add_session_constants(module);
    add_chat_constants(module);
    // MAX_LAPS_TO_TAKE_PENALTY is a marker rather than a number of laps: `count_down` leaves a
    // penalty with 255 laps left as it is, while one with 1 left goes to 0 and, a lap later, to
    // -1, which disqualifies.
    module.CONSTANTS(DRIVE_THROUGH, STOP_AND_GO_10, STOP_AND_GO_20, STOP_AND_GO_30)
        .CONSTANTS(SOUND_PENALTY, MAX_LAPS_TO_TAKE_PENALTY)
        .CONSTANTS(PENALTY_CAUSE_LAUNCHET, PENALTY_CAUSE_CROSSING, PENALTY_CAUSE_CUTTING,
                   PENALTY_CAUSE_SPEEDING, PENALTY_CAUSE_RACE_DIRECTION, PENALTY_CAUSE_DRS,
                   PENALTY_CAUSE_SWAP)
        .CONSTANTS(SETTINGS_PENALTY_TEXT, SETTINGS_STATUS_TEXT, SETTINGS_AMOUNT_TEXT, SETTINGS_CAUSE_TEXT,
                   SETTINGS_LAPS_LEFT_TEXT, SETTINGS_TIME_TEXT);

    // Starts as None, so that the name can be read before there is a window; the window class
    // below is given the same name.
    module.constant("corvane_obj", py::none());

    add_binary_writer(module);

    // `_ac_update` is bound to a function that does nothing, so a caller may treat the window like
    // the other components that have a frame update.
    window_class<Corvane>(module, "Corvane", "Shows the penalty that is to be served.", "corvane_obj"_name)
        .with(LABEL_ROWS)
        .METHOD_AS(_ac_update, do_nothing)
        .METHOD(_set, "settings", "app_position_x", "app_position_y")
        .METHOD(_hide_app, "tot_time_penalty")
        .METHODS(_new_session, _show_app, _show_settings)
        .FIELDS(penalties, next_penalty_time, hide_penalty_time, show_corvane)
        .LINE_FIELDS(penalty, penalty)
        .LINE_FIELDS(status, status)
        .LINE_FIELDS(amount, amount)
        .LINE_FIELDS(cause, cause)
        .LINE_FIELDS(laps_left, laps_left)
        .LINE_FIELDS(time, time);

    // The argument names pair with the constructor's types by position, and the order differs from
    // that of the fields. The two bools are the trap: swapping `current_boxvale` and
    // `next_lap_left` would still compile. The constructor raises negative laps to 0 and derives
    // what is left from the totals, so 3 laps and a stop time of 10 start with `laps_left` 3 and
    // `stop_time_left` 10. Later `_set_laps` changes both lap counts, `_set_laps_left` only the
    // remaining one.
    py::Class<Penalty_Details>(module, "Penalty_Details", "One drive-through or stop & go.")
        .constructor<Int, std::string, Int, bool, bool, Number, std::string, CauseParameters>(
            "id", "cause", "laps", "current_boxvale", "next_lap_left", "stop_time", "cause_code",
            "cause_parm_list")
        .METHOD_AS(__del__, do_nothing)
        .METHOD(_set_new_id, "id")
        .METHOD(_set_laps, "laps", "next_lap_left")
        .METHOD(_set_laps_left, "laps")
        .METHOD(_get_new_stop_time_left, "delta_time")
        .METHODS(_get_id, _get_penalty, _get_cause, _get_cause_code, _get_cause_parm_list, _get_stop_time,
                 _get_stop_time_left, _get_laps, _get_laps_left, _set_new_laps)
        .METHODS(_get_next_lap_left, _set_not_next_lap_left, _get_current_boxvale, _set_not_current_boxvale)
        .METHODS(_get_taking, _set_taking, _get_retake, _set_retake, _get_taken, _set_taken)
        .FIELDS(id, cause, cause_code, cause_parm_list, stop_time, laps, laps_left, current_boxvale,
                next_lap_left, taking, taken, retake)
        .WRITABLE_FIELD(stop_time_left);

    // The getters and setters of the head act on the first record in the queue, which may be a
    // served one that the window has yet to show. With one served and one open penalty,
    // `_get_penalties_ammount` gives 2 and `_get_not_taken_penalties_ammount` 1, while
    // `_get_laps_left` still answers for the served one. `_lap_driven` also counts down the head
    // as it is, without the checks for an open penalty and a skipped lap that `count_lap` makes.
    // `disqualified` is the ledger's own verdict, `_disqualified` the server's.
    component_class<Penalties>(module, "Penalties", "The ledger of the local driver's penalties.")
        .METHODS(_read_settings, _ac_update, _new_session, _reset, _set_red_flag, _set_disqualified)
        .METHOD(_end_session, "settings")
        // Issuing
        .METHOD(_add_new_to_taken, "stop_time", "cause", "current_boxvale", "laps_left", "cause_code",
                "cause_parm_list")
        .METHOD(_add_new_to_taken_last_driver, "id", "stop_time", "cause_code", "cause_parm_list")
        .METHOD(_add_new_time, "seconds", "cause", "cause_code", "cause_parm_list")
        .METHOD(_add_new_time_last_driver, "seconds")
        .METHOD(_add_end_race_time_penalty, "seconds")
        .METHOD(_send_penalty_race_to_server, "penalty")
        .METHOD(_send_penalty_taken_to_server, "penalty")
        .METHODS(_set_launchet_checked, _get_launchet_checked, _compute_laps_to_take_new, _delete_temp)
        // Serving
        .METHOD_AS(_is_between, is_between, "car_position", "start_position", "end_position")
        .METHODS(_check_boxvale_penalty_start_position, _check_boxvale_penalty_end_position, _lap_driven)
        // The head
        .METHOD(_get_new_stop_time, "delta_time")
        .METHODS(_get_id, _get_penalty, _get_penalty_desc, _get_cause, _get_laps, _get_laps_left,
                 _get_stop_time, _get_stop_time_left, _delete)
        .METHODS(_get_next_lap_left, _set_not_next_lap_left, _get_current_boxvale, _set_not_current_boxvale)
        .METHODS(_get_taking, _set_taking, _get_retake, _set_retake, _get_taken, _set_taken)
        // Totals and settings
        .METHODS(_get_penalties_ammount, _get_not_taken_penalties_ammount, _get_tot_time_penalty)
        .METHODS(_rule_answer, _get_enabled, _get_penalty_seconds, _get_laps_to_take, _get_guid_no_penalty,
                 _get_track_positon_for_penalty_laps_set)
        .FIELDS(settings_obj, driver_steam_guid, sim_info, rulefold, circfold, boxvale, notarel, chat, sound,
                track_length)
        .FIELDS(enabled, laps_to_take, penalty_seconds, last_time_no_penalty, last_laps_no_penalty,
                track_positon_for_penalty_laps, track_positon_for_penalty_laps_set, set_cockpit_camera,
                guid_no_penalty)
        .FIELDS(id, penalties, penalties_temp, time_penalties, tot_time_penalty, end_session, red_flag)
        .FIELDS(taking, pit_stop, was_taking_stop_and_go, last_time_stop_and_go, start_taking_penalty_ok,
                end_taking_penalty_ok, start_taking_penalty_lap, end_taking_penalty_lap,
                last_taking_penalty_norm_position, last_no_penalty_norm_position)
        .FIELDS(launchet_checked, disqualified, _disqualified, end_session_set, current_lap,
                last_car_norm_position, session_ended);
}
