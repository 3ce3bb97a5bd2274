/*
 * Binds the jump-start detector as a script module, with the constants for its flag, sound and
 * penalties.
 */
#include "host/ladder_settings.hpp"
#include "host/tables.hpp"
#include "launchet.hpp"

using namespace marvessa;

MARVESSA_MODULE(launchet, "Jump starts.") {
    add_chat_constants(module);
    module.CONSTANTS(AC_SESSION_RACE, AC_PENALTY_FLAG, SOUND_LAUNCHET, CONFIG_SECTION_NAME)
        .CONSTANTS(DRIVE_THROUGH, STOP_AND_GO, DISQUALIFYING, TIME_PENALTY)
        .CONSTANTS(STOP_AND_GO_10, STOP_AND_GO_20, STOP_AND_GO_30, PENALTY_CAUSE_LAUNCHET);

    // This parser turns a time penalty into an empty Penalty, and _read_settings reads the ladder
    // with the same one.
    detector_class<Launchet>(module, "Launchet", "Judges the start of a race.")
        .with(LADDER_ROWS<parse_jump_start_penalty>)
        .METHODS(_new_session, _ac_update, _rule_answer)
        .FIELDS(laps_to_take, temp_launchet, launchet);
}
