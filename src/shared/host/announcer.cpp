#include "host/announcer.hpp"

namespace marvessa {

void Announcer::penalise(const Penalty& penalty, const Offence& offence) const {
    enter_in_ledger(penalty, offence);
    announce(penalty, offence);
}

void Announcer::announce(const Penalty& penalty, const Offence& offence) const {
    const bool disqualified = penalty.code == DISQUALIFYING;
    const std::string brief = fill_in("{0} for {1}", penalty.display_text(), offence.name);
    const std::string full = offence.kmh ? fill_in("{0} {1} Km/h", brief, *offence.kmh) : brief;

    notarel._add_new_blinking(full, disqualified ? BLINKING : STEADY);
    chat._add_message(CHAT_PENALTY, offence.lap ? fill_in("{0} on lap {1}", full, *offence.lap) : full);
    chat._add_message(CHAT_OTHER_DRIVERS, disqualified ? full : brief);
    if (disqualified) chat._add_message(CHAT_SERVER_COMMAND, "Disqualified");
    play_sound();
}

void Announcer::report(std::string_view warning, std::string_view information) const {
    notarel._add_new_blinking(warning, STEADY);
    chat._add_message(CHAT_INFO, information);
    play_sound();
}

void Announcer::enter_in_ledger(const Penalty& penalty, const Offence& offence) const {
    // The server side acts on the chat command; the ledger keeps the verdict before it is told.
    if (penalty.code == DISQUALIFYING) return penalties._set_disqualified();
    const std::string_view cause = cause_text(offence.cause_code);
    const CauseParameters parameters = offence.kmh ? std::vector{to_text(*offence.kmh)} : CauseParameters();
    if (penalty.code == TIME_PENALTY) {
        penalties._add_new_time(penalty.issued_seconds(), cause, offence.cause_code, parameters);
    } else {
        penalties._add_new_to_taken(penalty.issued_seconds(), cause, offence.in_pit_lane,
                                    offence.laps_to_serve, offence.cause_code, parameters);
    }
}

void Announcer::play_sound() const {
    if (settings._get_corvane_sound()) sound._play_sound(sound_key);
}

}  // namespace marvessa
