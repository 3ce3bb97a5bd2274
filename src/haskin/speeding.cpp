// The speed check at the pit entry, and the watch on the approach to it.
#include "speeding.hpp"

#include "core/lap.hpp"
#include "host/library.hpp"

namespace marvessa {
namespace {

constexpr double SPEEDING_FLAG_SECONDS = 2;

}  // namespace

void Speeding::_ac_update() {
    was_speeding = speeding;
    const Graphics graphics = sim_info.graphics();
    // Its own memory of the pits, so that an entry is judged even when the frame of it failed before this
    // update. A pass already judged goes on while the pit-lane flag drops for a frame, or for two inside the
    // lane.
    const bool entering =
        !entry_boxvale && boxvale.in_boxvale() && !seen_in_pits.value_or(boxvale.was_in_pits());
    if (enabled && graphics.status() != AC_PAUSE && entering) judge_entry(graphics);
    // Until the pit lane has had a full frame of the session, its flags tell nothing of where the car was.
    seen_in_pits = boxvale.first_ac_update() ? std::nullopt : std::optional(boxvale.in_pits());
    if (boxvale.fully_out()) speeding = entry_boxvale = false;
    if (is_due(reset_entry_boxvale, wall_clock())) speeding = false;

    if (hide_haskin && has_left_approach(graphics)) hide_haskin = false;
    if (!hide_haskin && is_in_no_entry_area(graphics)) hide_haskin = true;
    if (untold_disqualification) tell_disqualification();
}

// The verdict goes by the whole km/h that the driver is shown. Until it is kept, the next frame judges the
// entry again, at the speed of the entry, which the pit lane keeps, and not at the limiter's.
void Speeding::judge_entry(const Graphics& graphics) {
    // Taken before the clock, which may call back and end the entry.
    const Int measured = rounded(boxvale.entry_speed().value());
    // The session's end, not a red flag: a stopped race drives into the pit lane, at its limit.
    const bool ended = session_ended || penalties.session_ended();
    reset_entry_boxvale = wall_clock() + SPEEDING_FLAG_SECONDS;
    speed = measured;
    const bool too_fast = measured > speed_limit;
    const Int session = graphics.session();
    const Penalty penalty = ladder.penalty_for(static_cast<double>(measured));
    Offence offence{
        .cause_code = PENALTY_CAUSE_SPEEDING, .name = "speeding", .kmh = measured, .in_pit_lane = true};
    if (too_fast) speeding = true;
    if (too_fast && !ended && session == AC_SESSION_RACE)
        keep_verdict(announcer(SOUND_SPEEDING), penalty, offence);
    seen_in_pits = entry_boxvale = true;
    if (!too_fast || ended) return;

    offence.lap = online_obj.cars_list().local_lap_number();  // only the chat line names it
    announce(session, penalty, offence);
}

void Speeding::tell_disqualification() {
    const auto [penalty, untold] = untold_disqualification.value();
    Offence offence = untold;
    offence.lap = online_obj.cars_list().local_lap_number();
    tell_verdict(announcer(SOUND_SPEEDING), penalty, offence);
}

// Only a race has penalties.
void Speeding::announce(Int session, const Penalty& penalty, const Offence& offence) {
    if (session == AC_SESSION_RACE) {
        tell_verdict(announcer(SOUND_SPEEDING), penalty, offence);
    } else {
        const std::string warning = fill_in("Speeding {0} Km/h", *offence.kmh);
        const bool qualifying = session == AC_SESSION_QUALIFY;
        announcer(SOUND_SPEEDING)
            .report(warning,
                    fill_in(qualifying ? "{0} on qualify lap {1}" : "{0} on lap {1}", warning, *offence.lap));
    }
}

// The approach runs from the start of the no-entry area to the pit entry.
bool Speeding::has_left_approach(const Graphics& graphics) const {
    if (boxvale.in_pits()) return true;
    const std::optional<double> start = no_entry_pit_line_area->start;
    if (!start) return true;
    return is_strictly_between(graphics.normalizedCarPosition(), boxvale.normalized_start_position(), *start);
}

bool Speeding::is_in_no_entry_area(const Graphics& graphics) const {
    if (boxvale.in_pits() || !no_entry_pit_line_area_set || !boxvale.start_position_set()) return false;
    const std::optional<double> start = no_entry_pit_line_area->start;
    if (!start) return false;
    if (!is_strictly_between(graphics.normalizedCarPosition(), *start, boxvale.normalized_start_position()))
        return false;
    const WorldPosition car = graphics.carCoordinates();
    return is_inside(car.x, car.z, no_entry_pit_line_area->area->polygon);
}

}  // namespace marvessa
