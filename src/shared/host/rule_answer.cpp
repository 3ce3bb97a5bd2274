#include "host/rule_answer.hpp"

#include <algorithm>
#include <optional>
#include <vector>

namespace marvessa {
namespace {

// The speeds at which a step of a ladder acts: from the highest limit of the steps before it to its own, and
// the last step beyond that too. A step whose limit is not above those before it is never reached.
struct Reach {
    Int from;
    std::optional<Int> below;
};

std::optional<Reach> reach_of(std::span<const LadderStep> steps, std::size_t step) {
    Int from = 0;
    for (std::size_t before = 0; before < step; ++before) from = std::max(from, steps[before].limit);
    if (step + 1 == steps.size()) return Reach{from, std::nullopt};
    if (steps[step].limit <= from) return std::nullopt;
    return Reach{from, steps[step].limit};
}

std::string speeds_of(const Reach& reach) {
    if (reach.below) {
        return reach.from == 0 ? fill_in("below {0} km/h", *reach.below)
                               : fill_in("from {0} to {1} km/h", reach.from, *reach.below);
    }
    return reach.from == 0 ? "at any speed" : fill_in("from {0} km/h", reach.from);
}

// "step 1", "steps 1 and 2", "steps 0, 1 and 2".
std::string steps_named(const std::vector<std::size_t>& numbers) {
    std::string named = numbers.size() > 1 ? "steps " : "step ";
    for (std::size_t index = 0; index < numbers.size(); ++index) {
        if (index > 0) named += index + 1 == numbers.size() ? " and " : ", ";
        named += to_text(numbers[index]);
    }
    return named;
}

// The steps that act only through the ledger, of those that are reached; and whether they are all of them.
std::pair<std::vector<std::size_t>, bool> served_steps(std::span<const LadderStep> steps) {
    std::vector<std::size_t> served;
    bool all = true;
    for (std::size_t step = 0; step < steps.size(); ++step) {
        if (!reach_of(steps, step)) continue;
        if (is_served(steps[step].penalty)) {
            served.push_back(step);
        } else {
            all = false;
        }
    }
    return {served, all};
}

}  // namespace

std::string off_by_value(const SettingsReading& reading) {
    const std::string value = reading.switched_off();
    return value.empty() ? value : fill_in("by {0}", value);
}

bool is_served(const Penalty& penalty) {
    return penalty.code != TIME_PENALTY && penalty.code != DISQUALIFYING;
}

std::string disqualifying_step(std::span<const LadderStep> steps) {
    for (std::size_t step = 0; step < steps.size(); ++step) {
        const auto reach = reach_of(steps, step);
        if (reach && steps[step].penalty.code == DISQUALIFYING)
            return fill_in("step {0} disqualifies, {1}", step, speeds_of(*reach));
    }
    return {};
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

RuleAnswer answer_of(std::string rule, std::string note, bool enabled, std::string off_by,
                     std::span<const LadderStep> steps, const LedgerView& ledger) {
    const auto [served, all_served] = served_steps(steps);
    RuleAnswer own = answer_of(std::move(rule), enabled, std::move(off_by), all_served, ledger);
    if (!own.off_by.empty()) return own;
    const std::string ledger_off = served.empty() ? "" : ledger._rule_answer().off_by;
    if (!ledger_off.empty())
        note += fill_in("{0}{1} off {2}", note.empty() ? "" : "; ", steps_named(served), ledger_off);
    if (!note.empty()) own.rule += fill_in(" ({0})", note);
    return own;
}

}  // namespace marvessa
