// How a detector's verdict reaches the ledger, the driver and the others.
#pragma once

#include <optional>
#include <string_view>

#include "core/penalty.hpp"
#include "host/published.hpp"
#include "host/services.hpp"

namespace marvessa {

struct Offence {
    std::string_view cause_code;
    std::string_view name;        // as in "Drive through for cutting"
    std::optional<Int> lap = {};  // named in the driver's own chat line
    std::optional<Int> kmh = {};  // named in the texts, and sent to the server side
    bool in_pit_lane = false;
    Int laps_to_serve = 0;  // 0 leaves it to the ledger
};

// Made on the spot from a detector's own references.
struct Announcer {
    LedgerView penalties;
    WarningsView notarel;
    Chat chat;
    Sound sound;
    UserSettings settings;
    std::string_view sound_key;

    // The whole round: ledger, warning, chat lines, sound.
    void penalise(const Penalty& penalty, const Offence& offence) const;
    // An offence without a penalty: a steady warning, a line of information, the sound.
    void report(std::string_view warning, std::string_view information) const;

    // Steps of the round, for a rule with words of its own.
    void enter_in_ledger(const Penalty& penalty, const Offence& offence) const;
    void announce(const Penalty& penalty, const Offence& offence) const;  // all but the ledger
    void play_sound() const;
};

}  // namespace marvessa
