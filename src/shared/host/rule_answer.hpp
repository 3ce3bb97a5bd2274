// Whether a rule can act, as the rule itself answers the summary before the race ("Rules in force",
// "Rules off").
#pragma once

#include <span>
#include <string>

#include "core/ladder.hpp"
#include "host/published.hpp"
#include "host/settings_reading.hpp"

namespace marvessa {

// "by penalty settings [Cutting] WHEELS_OUT = 4" of the value that switched the reading's rule off; nothing
// when none did.
std::string off_by_value(const SettingsReading& reading);

// Whether the penalty is one to serve in the pit lane, which only the ledger keeps.
bool is_served(const Penalty& penalty);

// "step 2 disqualifies, from 80 km/h" of the first step of a ladder that disqualifies; nothing where none
// does.
std::string disqualifying_step(std::span<const LadderStep> steps);

// A rule is off while `enabled` is false or its reading noted what switched it off.
RuleAnswer answer_of(std::string rule, bool enabled, std::string off_by);
// The same, and one whose every penalty is served in the pit lane is off also while the ledger is, by the
// ledger's value.
RuleAnswer answer_of(std::string rule, bool enabled, std::string off_by, bool all_served,
                     const LedgerView& ledger);
// The same for a ladder of penalties. In force with some of its steps served in the pit lane while the ledger
// is off, it is named with those steps, after its own note: "pit-lane speeding (steps 1 and 2 off by ...)".
RuleAnswer answer_of(std::string rule, std::string note, bool enabled, std::string off_by,
                     std::span<const LadderStep> steps, const LedgerView& ledger);

}  // namespace marvessa
