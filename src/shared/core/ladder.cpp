/*
 * Builds a speed ladder from either settings format, picks the penalty for a speed and writes the
 * ladder as text. Both builders end with a step of NO_SPEED_LIMIT, so the search finds a step for
 * any ordinary speed.
 */
#include "core/ladder.hpp"

#include <algorithm>
#include <stdexcept>

#include "core/text.hpp"

namespace marvessa {
namespace {

constexpr Int HIGHEST_DESCRIBED_LIMIT = 999;

}  // namespace

Ladder Ladder::of_steps(std::vector<LadderStep> steps) {
    // Whatever limit the settings gave the last step is replaced, so no speed lies above the
    // ladder.
    if (!steps.empty()) steps.back().limit = NO_SPEED_LIMIT;
    return {std::move(steps), {}};
}

Ladder Ladder::of_old_limits(const OldLadderLimits& limits) {
    const auto step = [](std::string_view code, Int seconds, Int limit) {
        return LadderStep{{std::string(code), seconds}, limit};
    };
    return {{step(DRIVE_THROUGH, 0, limits.drive_through), step(STOP_AND_GO_10, 10, limits.stop_and_go_10),
             step(STOP_AND_GO_20, 20, limits.stop_and_go_20), step(STOP_AND_GO_30, 30, NO_SPEED_LIMIT)},
            limits};
}

Penalty Ladder::penalty_for(double kmh) const {
    if (steps.empty()) throw std::out_of_range("the ladder has no steps");
    for (const LadderStep& step : steps) {
        // The limit itself belongs to the next step: with "dt,60,sg10,80", 60 km/h gets sg10.
        if (kmh < static_cast<double>(step.limit)) return step.penalty;
    }
    return steps.back().penalty;
}

std::string Ladder::description() const {
    std::string text;
    for (const LadderStep& step : steps) {
        if (!text.empty()) text += ',';
        // The open limit of the last step is shown as 999.
        text +=
            fill_in("{0},{1}", step.penalty.setting_text(), std::min(step.limit, HIGHEST_DESCRIBED_LIMIT));
    }
    return text;
}

}  // namespace marvessa
