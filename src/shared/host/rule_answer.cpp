#include "host/rule_answer.hpp"

#include <algorithm>

namespace marvessa {

std::string off_by_value(const SettingsReading& reading) {
    const std::string value = reading.switched_off();
    return value.empty() ? value : fill_in("by {0}", value);
}

bool is_served(const Penalty& penalty) {
    return penalty.code != TIME_PENALTY && penalty.code != DISQUALIFYING;
}

bool are_all_served(std::span<const LadderStep> steps) {
    return std::ranges::all_of(steps, [](const LadderStep& step) { return is_served(step.penalty); });
}

// A rule that is off without a noted cause still says that it is off.
RuleAnswer answer_of(std::string rule, bool enabled, std::string off_by) {
    if (enabled && off_by.empty()) return {std::move(rule), {}};
    if (off_by.empty()) off_by = "by a setting that it needs and cannot read";
    return {std::move(rule), std::move(off_by)};
}

RuleAnswer answer_of(std::string rule, bool enabled, std::string off_by, bool all_served,
                     const LedgerView& ledger) {
    RuleAnswer own = answer_of(std::move(rule), enabled, std::move(off_by));
    if (own.off_by.empty() && all_served) own.off_by = ledger._rule_answer().off_by;
    return own;
}

}  // namespace marvessa
