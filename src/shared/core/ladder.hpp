// The speed ladder: the faster the offence, the harder the penalty.
#pragma once

#include <string>
#include <tuple>
#include <vector>

#include "core/penalty.hpp"

namespace marvessa {

// The limit of a ladder's last step, which takes every speed that is left.
inline constexpr Int NO_SPEED_LIMIT = 999999999;

struct LadderStep {
    Penalty penalty;
    Int limit;  // km/h; the step is for speeds below it

    auto items() const { return std::tuple(penalty.code, penalty.seconds, limit); }
};

// The old settings format has four fixed penalties, and lets only the limits between them be chosen.
struct OldLadderLimits {
    Int drive_through = 0;
    Int stop_and_go_10 = 0;
    Int stop_and_go_20 = 0;
};

struct Ladder {
    static Ladder of_steps(std::vector<LadderStep> steps);
    static Ladder of_old_limits(const OldLadderLimits& limits);

    // The penalty of the first step whose limit is above the speed. An empty ladder is an error.
    Penalty penalty_for(double kmh) const;
    // As in "dt,60,sg10,80,dsq,999".
    std::string description() const;

    std::vector<LadderStep> steps;  // in the order of the settings, never sorted
    OldLadderLimits old_limits;     // all 0 unless the steps were made of them
};

}  // namespace marvessa
