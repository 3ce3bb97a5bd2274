/*
 * Publishes the crossing detector as a module: its session calls, its frame update, and the pass
 * state and settings that these work on.
 */
#include "crossing.hpp"
#include "host/tables.hpp"

using namespace marvessa;

MARVESSA_MODULE(crossing, "The pit-exit line.") {
    add_session_constants(module);
    add_chat_constants(module);
    module.CONSTANTS(SOUND_CROSSING, AC_PAUSE, DRIVE_THROUGH, STOP_AND_GO, TIME_PENALTY,
                     PENALTY_CAUSE_CROSSING);

    // Here `penalty` is only the flag that this pass has had its crossing; the cost lies in
    // race_penalty, reached as penalty_type and penalty_time. The "y" of _inside_exit_area
    // corresponds to the car's z in detection.
    detector_class<Crossing>(module, "Crossing", "Penalises crossing the line at the pit exit.")
        .METHODS(_new_session, _end_session, _get_penalty_list_desc, _rule_answer)
        .METHOD(_ac_update, "settings")
        .METHOD_AS(_inside_exit_area, is_inside, "x", "y", "poly")
        .FIELDS(circfold, boxvale)
        .FIELDS(penalty, crossing_possibile, session_ended)
        .FIELDS(enabled, normalized_start_position, normalized_end_position, exit_area)
        .FIELD_AS(penalty_type, race_penalty.code)
        .FIELD_AS(penalty_time, race_penalty.seconds);
}
