// The engine's frame, and what a detected cut costs.
#include "core/lap.hpp"
#include "cutting.hpp"
#include "host/library.hpp"

namespace marvessa {
namespace {

constexpr int SPOILING_ATTEMPTS = 11;

// Back over the line between two frames, no further than a car rolls.
bool rolls_back_over_line(double last_position, double position, double track_length) {
    return has_crossed_line(position, last_position) &&
           is_within_rolling_reach(last_position, position, track_length);
}

double to_thousandths(double position) {
    return static_cast<double>(rounded(position * 1000)) / 1000;
}

std::string_view cut_news(Int session) {
    if (session == AC_SESSION_RACE) return "Cutting on race lap {0}, pos. {1}";
    if (session == AC_SESSION_QUALIFY) return "Cutting on qualify lap {0}, pos. {1}";
    return "Cutting on lap {0}, pos. {1}";
}

}  // namespace

void Cutting::_ac_update(const UserSettings& new_settings) {
    settings = new_settings;
    current_time = wall_clock();
    const Graphics graphics = sim_info.graphics();
    take_snapshot(graphics);
    const Int session = graphics.session();
    follow_racing_end();

    // The line comes first, so that whatever this frame charges goes to the lap on which it happened.
    follow_line(session);
    // A lap through the pits sets no time, so there is nothing to warn the driver of either.
    if (in_boxvale && !session_ended_temp) _set_current_lap_invalid();
    if (enabled) {
        follow_cut(session);
        if (cut_unjudged) handle_cut(session);
    }
    if (in_boxvale) invalid_qualify_lap = invalid_practice_lap = false;

    if (!invalidate_next_qualify_lap_sectors.empty() && has_rules(session)) follow_last_sector();
    if (is_due(check_qualify_time, current_time) && !awaits_cut()) {
        // Read before the check is used up, so that a read that fails leaves it due in the next frame.
        const Int lap_time = graphics.iLastTime();
        check_qualify_time = 0;
        check_lap_time(lap_time);
    }
}

void Cutting::take_snapshot(const Graphics& graphics) {
    current_speed = sim_info.physics().speedKmh();
    const WorldPosition place = graphics.carCoordinates();
    car_position_x = place.x;
    car_position_z = place.z;
    car_position = graphics.normalizedCarPosition();
    current_lap = graphics.lap_number();
    const bool in_lane = boxvale.in_boxvale();
    in_box = boxvale.in_pit_stop();
    in_boxvale = in_lane || in_box;
    rolled_back = last_car_position && rolls_back_over_line(*last_car_position, car_position, track_length);
}

// In practice and qualifying a cut costs each lap on which it counted; a lap that began after the flag counts
// for nothing, and is not spoken of. Only the lap under way can still be spoiled. In a race a cut that began
// before the flag is judged as on any lap, however late its verdict; one that began after it brings nothing.
void Cutting::handle_cut(Int session) {
    if (session == AC_SESSION_RACE && !began_after_end) return count_race_cut();
    cut_unjudged = false;
    const bool said = judges_laps(session) && charge_laps(session);
    const bool on_lap_under_way = counts_on(current_lap);
    if (on_lap_under_way) _set_current_lap_invalid();
    if (said) announce_lap_cut(session, on_lap_under_way && !lap_under_way.after_end);
}

// True when one of the laps charged still counts.
bool Cutting::charge_laps(Int session) {
    bool counts = false;
    for (LapRecord* lap : {&finished_lap, &lap_under_way}) {
        if (!counts_on(lap->number)) continue;
        lap->cut = true;
        counts = counts || !lap->after_end;
    }
    if (counts_on(lap_under_way.number) && !lap_under_way.after_end) invalid_lap_flag(session) = true;
    return counts;
}

void Cutting::announce_lap_cut(Int session, bool lost_lap_under_way) {
    chat._add_message(CHAT_INFO, fill_in(cut_news(session), cutting_lap, to_thousandths(cutting_position)));
    // It speaks of the lap under way, and the window drops it at the line.
    if (lost_lap_under_way)
        notarel._add_new_blinking_lap("Cutting! Invalid lap, slow down", BLINKING, current_lap - 1);
    announcer(SOUND_CUTTING).play_sound();
}

// The penalty is entered before the cut is counted, so that one that cannot be entered is judged again in the
// next frame; and both before a message can fail. Only the messages name the lap.
void Cutting::count_race_cut() {
    const Announcer round = announcer(SOUND_CUTTING);
    Offence offence{.cause_code = PENALTY_CAUSE_CUTTING, .name = "cutting"};
    const bool penalised = cutting_ammount + 1 > total_warnings;
    if (penalised) round.enter_in_ledger(penalty, offence);
    cutting_ammount = penalised ? 0 : cutting_ammount + 1;
    cut_unjudged = false;
    // A cut that counted only on the lap just finished costs the lap under way nothing.
    const bool on_lap_under_way = counts_on(current_lap);
    if (on_lap_under_way) _set_current_lap_invalid();
    const Int lap = online_obj.cars_list().local_lap_number();
    const Int lap_of_cut = on_lap_under_way ? lap : cutting_lap;
    offence.lap = lap;
    chat._add_message(CHAT_INFO,
                      fill_in(cut_news(AC_SESSION_RACE), lap_of_cut, to_thousandths(cutting_position)));
    if (penalised) {
        round.announce(penalty, offence);
    } else {
        round.report("Cutting warning",
                     fill_in("Cutting warnings: {0}/{1}", cutting_ammount, total_warnings));
    }
}

// A car that rolls back over the line, or is set down in its box (the escape key, a tow), has not driven its
// lap whole. Its place is kept only once the laps have taken the move in, so that a frame that fails before
// leaves it to the next.
void Cutting::follow_line(Int session) {
    if (rolled_back || (in_box && !was_in_pits)) lap_under_way.timed = false;
    if (!session_ended && current_lap != lap_under_way.number) begin_lap(session);
    last_car_position = car_position;
    was_in_pits = in_boxvale;
}

// The lap just finished keeps its record until its time is checked. The new one starts valid, unless the way
// in which the car crosses the line says otherwise; the crossing is done with before the driver is told. A
// flag that the host gave between the simulator's line and this frame came on the new lap, which has its
// record since.
void Cutting::begin_lap(Int session) {
    const bool at_flag = current_lap == lap_at_flag.number;
    finished_lap = std::exchange(
        lap_under_way,
        at_flag ? lap_at_flag : LapRecord{.number = current_lap, .after_end = session_ended_temp});
    // A lap that the simulator counts from where the car rolled back over the line ends where it drives over
    // it again.
    if (rolled_back) lap_under_way.timed = false;
    // Once the end is known a race is over at the line, also where the simulator counted this lap before it.
    if (session == AC_SESSION_RACE) lap_under_way.after_end = session_ended_temp;
    invalid_qualify_lap = invalid_practice_lap = false;
    if (session == AC_SESSION_QUALIFY) check_qualify_time = current_time + INVALID_LAP_CHECK_DELAY;
    if (judge_line_speed(session)) lose_lap_at_line(session);
}

void Cutting::_set_current_lap_invalid() {
    if (spoil_lap()) lap_under_way.spoiled = true;
}

// True when the simulator itself has discarded its lap under way. That is fair only where every driver must
// run the extension.
bool Cutting::spoil_lap() {
    if (!csp_invalid_lap_active || !csp_mandatory) return false;
    for (int attempt = 0; attempt < SPOILING_ATTEMPTS; ++attempt) {
        if (py::attempt(ac::ext_markLapAsSpoiled).value_or(false)) return true;
    }
    chat._add_message(CHAT_INFO, "Error - Lap not invalidated");
    return false;
}

}  // namespace marvessa
