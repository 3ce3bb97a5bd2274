#include "host/ladder_settings.hpp"

namespace marvessa {

std::optional<Ladder> read_ladder(const Document& rules, std::string_view section, PenaltyParser parse) {
    std::vector<LadderStep> steps = read_family([&](Int number) {
        return py::attempt([&] {
            return LadderStep{parse(rules.get(section, fill_in("PENALTY_TYPE_{0}", number))),
                              rules.getint(section, fill_in("SPEED_LIMIT_PENALTY_{0}", number))};
        });
    });
    if (!steps.empty()) return Ladder::of_steps(std::move(steps));

    return py::attempt([&] {
        return Ladder::of_old_limits({rules.getint(section, "DRIVE_THROUGH_SPEED_LIMIT"),
                                      rules.getint(section, "STOPNGO_10_SPEED_LIMIT"),
                                      rules.getint(section, "STOPNGO_20_SPEED_LIMIT")});
    });
}

}  // namespace marvessa
