#include "host/ladder_settings.hpp"

namespace marvessa {

namespace {

void say_if_no_code(const Component& reader, std::string_view section, std::string_view key,
                    std::string_view setting) {
    if (!known_penalty(setting)) reader.say_not_understood(section, key, setting, "a drive-through");
}

}  // namespace

Penalty read_penalty_setting(const Component& reader, const Document& rules, std::string_view section,
                             std::string_view key, PenaltyParser parse) {
    const auto setting = rules.text(section, key);
    if (setting) say_if_no_code(reader, section, key, *setting);
    return parse(setting.value_or(""));
}

// A step counts only with its limit, so its code is said only then; and only once the steps are read, so that
// a log line that fails cannot cut the ladder short.
std::optional<Ladder> read_ladder(const Component& reader, const Document& rules, std::string_view section,
                                  PenaltyParser parse) {
    const std::vector<std::pair<std::string, Int>> written = read_family([&](Int number) {
        return py::attempt([&] {
            return std::pair{rules.get(section, fill_in("PENALTY_TYPE_{0}", number)),
                             rules.getint(section, fill_in("SPEED_LIMIT_PENALTY_{0}", number))};
        });
    });
    std::vector<LadderStep> steps;
    for (Int number = 0; const auto& [setting, limit] : written) {
        say_if_no_code(reader, section, fill_in("PENALTY_TYPE_{0}", number++), setting);
        steps.push_back({parse(setting), limit});
    }
    if (!steps.empty()) return Ladder::of_steps(std::move(steps));

    return py::attempt([&] {
        return Ladder::of_old_limits({rules.getint(section, "DRIVE_THROUGH_SPEED_LIMIT"),
                                      rules.getint(section, "STOPNGO_10_SPEED_LIMIT"),
                                      rules.getint(section, "STOPNGO_20_SPEED_LIMIT")});
    });
}

}  // namespace marvessa
