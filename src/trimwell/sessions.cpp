// The engine's start-up, and the beginning and the end of a session.
#include "cutting.hpp"

namespace marvessa {

void Cutting::_ac_main() {
    copy_references();
    circfold = online_obj.circfold();
    boxvale = online_obj.boxvale();
    safety_car = online_obj.safety_car();
    csp_invalid_lap_active = ac::can_mark_lap_as_spoiled();
    track_length = ac::getTrackLength();
    CuttingSettings::operator=({});
    wipe_session();
    sound._new_sound(SOUND_CUTTING, SOUND_CUTTING);
    _read_settings();
}

void Cutting::_new_session(const UserSettings& new_settings) {
    settings = new_settings;
    const QualifyRecord last_record = static_cast<QualifyRecord&>(*this);
    wipe_session();
    if (last_record.qualify_penalty) send_pending_report(last_record);
}

// A driver who never crossed the line after the end of qualifying is reported now, unless it starts over.
// A report that cannot be sent waits for the next session.
void Cutting::send_pending_report(const QualifyRecord& record) {
    QualifyRecord::operator=(record);
    const bool starts_over = sim_info.graphics().session() == AC_SESSION_QUALIFY;
    if (!starts_over) report_best_lap(record);
    QualifyRecord::operator=({});
    if (!starts_over) announcer(SOUND_CUTTING).play_sound();
}

void Cutting::wipe_session() {
    CutState::operator=({});
    QualifyRecord::operator=({});
    CuttingSession::operator=({});
    max_start_lap_speed = settings_max_qualify_sector_speed;
}

// The flag concerns the lap that the simulator has under way, though the host may give it between the
// simulator's line and the frame that sees it. The end is kept first: a lap that cannot be read leaves the
// flag to the frame's lap.
void Cutting::_end_session() {
    if (session_ended_temp) return;
    session_ended_temp = true;
    lap_at_flag = {.number = sim_info.graphics().lap_number()};
}

// Once in a session: the host may give the flag here and to the ledger, which the frame follows.
void Cutting::_set_red_flag() {
    if (red_flag) return;
    _end_session();
    red_flag = true;
    if (spoil_lap()) record_at_flag().spoiled = true;
}

// The ledger keeps the end of racing for every rule; an end or a red flag given to it alone is taken here, in
// the frame after it, as these hooks would have taken it.
void Cutting::follow_racing_end() {
    if (red_flag) return;
    if (penalties.red_flag()) return _set_red_flag();
    if (!session_ended_temp && penalties.session_ended()) _end_session();
}

// Until the frame has seen it begin, the lap at the flag has a record of its own.
LapRecord& Cutting::record_at_flag() {
    return lap_at_flag.number > lap_under_way.number ? lap_at_flag : lap_under_way;
}

}  // namespace marvessa
