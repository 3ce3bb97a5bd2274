// The flap in an activation zone where it must stay closed: excused, tolerated for a while, or penalised.
#include "host/library.hpp"
#include "wingtel.hpp"

namespace marvessa {

void Wingtel::begin_illegal_use_tally() {
    IllegalUse::operator=({});
    illegal_drs_time_duration.reset();
}

void Wingtel::_check_illegal_race_use() {
    judge_flap(frame_flap());
}

// One visit of a zone brings one penalty at most.
void Wingtel::judge_flap(double flap) {
    if (flap != 0 && !drsPenAwarded) return judge_open_flap(flap);
    last_drs_used = flap;
}

// The penalty is kept before the opening is used up, so that one that cannot be entered is judged again in
// the next frame; and both before anything is told, so that a failing sound does not count the opening again.
void Wingtel::judge_open_flap(double flap) {
    const bool is_new_opening = flap != last_drs_used;
    const bool penalised = !is_excused() && (uses_up_open_time() || (is_new_opening && uses_up_openings()));
    if (penalised) enter_penalty();
    last_drs_used = flap;
    if (penalised) {
        announce_penalty();
    } else if (is_new_opening && settings._get_wingtel_sound()) {
        sound._play_sound(SOUND_DRS_WARNING);
    }
}

bool Wingtel::is_excused() const {
    if (use_unenabled_sc || cars_list.value().at(LOCAL_CAR)->in_boxvale == true) return true;
    if (const Number speed = sim_info.physics().speedKmh(); speed < min_drs_speed.value()) return true;
    return safety_car_obj.show_pacemond() && !enabled_during_safety_car.value();
}

// The time runs from the first counted frame of the visit; closing the flap does not stop it.
bool Wingtel::uses_up_open_time() {
    const Number tolerated = illegal_bonus_time.value();
    if (tolerated <= 0) return true;
    const double now = wall_clock();
    const Number open_time =
        last_illegal_drs_time ? illegal_drs_time_duration.value() + (now - *last_illegal_drs_time) : 0;
    illegal_drs_time_duration = open_time;
    if (open_time > tolerated) return true;
    last_illegal_drs_time = now;
    return false;
}

bool Wingtel::uses_up_openings() {
    const Number tolerated = max_illegal_uses.value();
    return tolerated <= 0 || ++illegal_drs_uses > tolerated;
}

// One penalty for the visit.
void Wingtel::enter_penalty() {
    drs_announcer().enter_in_ledger(penalty(), {.cause_code = PENALTY_CAUSE_DRS, .name = "illegal DRS"});
    drsPenAwarded = true;
}

// Only the chat line names the lap.
void Wingtel::announce_penalty() const {
    const Penalty issued = penalty();
    const Int lap = online_obj.cars_list().local_lap_number();
    const std::string what = issued.display_text();
    const std::string brief = fill_in("{0} for illegal DRS", what);
    const std::string full =
        fill_in(issued.code == TIME_PENALTY ? "{0} penalty for illegal DRS use on lap {1}"
                                            : "{0} for illegal DRS use on lap {1}",
                what, lap);
    notarel_obj._add_new(brief);
    chat._add_message(CHAT_PENALTY, full);
    chat._add_message(CHAT_OTHER_DRIVERS, brief);
    drs_announcer().play_sound();
}

Announcer Wingtel::drs_announcer() const {
    return {penalties, notarel_obj, chat, sound, settings, SOUND_DRS_PENALTY};
}

}  // namespace marvessa
