// The engine's frame, and what a detected cut costs.
#include "cutting.hpp"
#include "host/library.hpp"

namespace marvessa {
namespace {

constexpr int SPOILING_ATTEMPTS = 11;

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

    // A lap through the pits sets no time, so there is nothing to warn the driver of either.
    if (in_boxvale && !session_ended_temp) _set_current_lap_invalid();
    if (enabled) {
        const Int session = graphics.session();
        follow_cut(session);
        if (cut_unjudged) handle_cut(session);
    }
    follow_awaited_cut();
    if (in_boxvale) invalid_qualify_lap = invalid_practice_lap = cut_after_end = false;

    if (!invalidate_next_qualify_lap_sectors.empty() && has_rules(graphics.session())) follow_last_sector();
    if (!session_ended && current_lap != last_lap) begin_lap(graphics.session());
    if (is_due(check_qualify_time, current_time) && !awaited_cut) {
        check_qualify_time = 0;
        check_lap_time(graphics.iLastTime());
    }
}

void Cutting::take_snapshot(const Graphics& graphics) {
    current_speed = sim_info.physics().speedKmh();
    const WorldPosition place = graphics.carCoordinates();
    car_position_x = place.x;
    car_position_z = place.z;
    car_position = graphics.normalizedCarPosition();
    current_lap = graphics.lap_number();
    in_boxvale = boxvale.in_pits();
}

// In practice and qualifying a cut costs the lap on which it began. Once that lap is over, the simulator can
// no longer spoil it, and the lap under way stays valid.
void Cutting::handle_cut(Int session) {
    if (session == AC_SESSION_RACE && !session_ended_temp) return count_race_cut();
    cut_unjudged = false;
    if (!judges_laps(session)) return _set_current_lap_invalid();

    const bool on_lap_under_way = cutting_lap == current_lap;
    if (awaited_cut) invalid_qualify_lap_check = true;
    if (on_lap_under_way) {
        (session_ended_temp ? cut_after_end : invalid_lap_flag(session)) = true;
        _set_current_lap_invalid();
    }
    if (!session_ended_temp) announce_lap_cut(session, on_lap_under_way);
}

void Cutting::announce_lap_cut(Int session, bool on_lap_under_way) {
    chat._add_message(CHAT_INFO, fill_in(cut_news(session), cutting_lap, to_thousandths(cutting_position)));
    // It speaks of the lap under way, and the window drops it at the line.
    if (on_lap_under_way)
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
    _set_current_lap_invalid();
    const Int lap = online_obj.cars_list().local_lap_number();
    offence.lap = lap;
    chat._add_message(CHAT_INFO, fill_in(cut_news(AC_SESSION_RACE), lap, to_thousandths(cutting_position)));
    if (penalised) {
        round.announce(penalty, offence);
    } else {
        round.report("Cutting warning",
                     fill_in("Cutting warnings: {0}/{1}", cutting_ammount, total_warnings));
    }
}

// A lap starts valid, unless the way in which the car crosses the line says otherwise.
// The crossing is done with before the driver is told how it went.
void Cutting::begin_lap(Int session) {
    if (session == AC_SESSION_QUALIFY) await_lap_time();
    csp_current_lap_invalidated = invalid_qualify_lap = invalid_practice_lap = cut_after_end = false;
    const bool crossed_too_fast = judge_line_speed(session);
    const Int finished_lap = std::exchange(last_lap, current_lap);
    if (crossed_too_fast) lose_lap_at_line(session, finished_lap);
}

// Has the simulator itself discard the lap. That is fair only where every driver must run the extension.
void Cutting::_set_current_lap_invalid() {
    if (!csp_invalid_lap_active || !csp_mandatory) return;
    for (int attempt = 0; attempt < SPOILING_ATTEMPTS; ++attempt) {
        if (py::attempt(ac::ext_markLapAsSpoiled).value_or(false)) {
            csp_current_lap_invalidated = true;
            return;
        }
    }
    chat._add_message(CHAT_INFO, "Error - Lap not invalidated");
}

}  // namespace marvessa
