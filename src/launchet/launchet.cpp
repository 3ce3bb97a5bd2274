#include "launchet.hpp"

#include "host/ladder_settings.hpp"

namespace marvessa {
namespace {

constexpr Int MAX_LAPS_TO_SERVE = 2;

// Without a ladder in the settings, every jump start is a drive-through.
constexpr OldLadderLimits DEFAULT_LIMITS{NO_SPEED_LIMIT, NO_SPEED_LIMIT, NO_SPEED_LIMIT};

// The lap clock also reads 0 at the line on later laps, where the flag means something else.
bool is_flagged_on_the_grid(const Graphics& graphics) {
    return graphics.is_race() && graphics.flag() == AC_PENALTY_FLAG && graphics.completedLaps() == 0;
}

}  // namespace

Penalty parse_jump_start_penalty(std::string_view setting) {
    const Penalty penalty = parse_penalty(setting);
    return penalty.code == TIME_PENALTY ? Penalty{} : penalty;
}

void Launchet::_ac_main() {
    copy_references();
    settings = online_obj.settings();
    _new_session();
    sound._new_sound(SOUND_LAUNCHET, SOUND_LAUNCHET);
    _read_settings();
}

void Launchet::_read_settings() {
    ladder = {};
    laps_to_take = penalties._get_laps_to_take();
    ladder = read_ladder({*this, rulefold.guarded_config(), PENALTY_FILE}, CONFIG_SECTION_NAME,
                         parse_jump_start_penalty, {"a drive-through at any speed"})
                 .value_or(Ladder::of_old_limits(DEFAULT_LIMITS));
    log("_read_settings - new tab penalties: {0}", ladder.steps);
}

// The jump start has no switch: it is named with the step that disqualifies, the one that acts without the
// ledger.
RuleAnswer Launchet::_rule_answer() const {
    return answer_of("the jump start", disqualifying_step(ladder.steps), true, {}, ladder.steps, penalties);
}

// Once the flag has been seen, the speed is read before the clock: a frame whose clock cannot be read may be
// the signal's, and its speed is kept until a clock is read.
void Launchet::_ac_update() {
    // A verdict that failed half-way still ends the start hold, a frame late.
    if (launchet) {
        release_held_penalties();
        return tell_untold_disqualification(announcer(SOUND_LAUNCHET));
    }
    if (temp_launchet && !speed_at_signal) speed_at_signal = sim_info.physics().speedKmh();
    const Graphics graphics = sim_info.graphics();
    const bool clock_runs = graphics.iCurrentTime() > 0;
    if (!clock_runs) {
        speed_at_signal.reset();
        if (!temp_launchet && is_flagged_on_the_grid(graphics)) temp_launchet = true;
    } else if (temp_launchet) {
        penalise_jump_start(speed_at_signal.value());
        release_held_penalties();
    } else if (graphics.is_race()) {
        release_held_penalties();
    }
}

// The ladder goes by the exact speed; only the texts round it. A speed that cannot be read leaves the verdict
// to the next frame. A start after a red flag is judged by nobody.
void Launchet::penalise_jump_start(double kmh) {
    const bool stopped = penalties.racing_ended();
    const Penalty penalty = ladder.penalty_for(kmh);
    Offence offence{.cause_code = PENALTY_CAUSE_LAUNCHET, .name = "jump start", .kmh = rounded(kmh)};
    if (penalty.code != DISQUALIFYING) offence.laps_to_serve = laps_to_serve();
    if (!stopped) keep_verdict(announcer(SOUND_LAUNCHET), penalty, offence);
    launchet = true;
    temp_launchet = false;
    speed_at_signal.reset();
    if (!stopped) tell_verdict(announcer(SOUND_LAUNCHET), penalty, offence);
}

// A jump start is to be served early, and a lap earlier still where laps are not counted at the line.
Int Launchet::laps_to_serve() const {
    if (laps_to_take < MAX_LAPS_TO_SERVE) return laps_to_take;
    return penalties._get_track_positon_for_penalty_laps_set() ? MAX_LAPS_TO_SERVE - 1 : MAX_LAPS_TO_SERVE;
}

// The ledger holds other penalties back until it hears that the start has been judged.
void Launchet::release_held_penalties() const {
    if (!penalties._get_launchet_checked()) penalties._set_launchet_checked();
}

}  // namespace marvessa
