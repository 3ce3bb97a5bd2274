#include "host/ladder_settings.hpp"

namespace marvessa {

namespace {

// The limits of a drive-through, a stop & go of 10 and one of 20 seconds, for a ladder without numbered
// steps.
constexpr std::string_view OLD_LIMITS[] = {"DRIVE_THROUGH_SPEED_LIMIT", "STOPNGO_10_SPEED_LIMIT",
                                           "STOPNGO_20_SPEED_LIMIT"};

// A text that is no code is read as a drive-through. A code that the rule cannot issue as written, such as a
// stop & go of no time, is issued otherwise.
void say_if_no_code(const SettingsReading& rules, std::string_view section, std::string_view key,
                    std::string_view setting, PenaltyParser parse) {
    const auto known = known_penalty(setting);
    if (!known) return rules.say_misread(section, key, {"a drive-through"});
    const Penalty read = parse(setting);
    if (read.code != known->code || !read.is_issued_as_read())
        rules.say_unusable(section, key, read.issued_words());
}

// The step that is written, but whose code or limit is not understood, ends the ladder; as the first step, it
// leaves what `without_steps` says.
void say_end(const SettingsReading& rules, std::string_view section, Int number, Instead without_steps) {
    const std::string ends = fill_in("the ladder ends at step {0}", number - 1);
    const Instead instead = number > 0 ? Instead{ends} : without_steps;
    if (rules.text(section, fill_in("PENALTY_TYPE_{0}", number), instead))
        rules.whole(section, fill_in("SPEED_LIMIT_PENALTY_{0}", number), instead);
}

}  // namespace

Penalty read_penalty_setting(const SettingsReading& rules, std::string_view section, std::string_view key,
                             PenaltyParser parse) {
    const auto setting = rules.text(section, key, {"a drive-through"});
    if (setting) say_if_no_code(rules, section, key, *setting, parse);
    return parse(setting.value_or(""));
}

// A step counts only with its limit, so its code is said only then; and only once the steps are read, so that
// a log line that fails cannot cut the ladder short. The step that ends the ladder is said last.
std::optional<Ladder> read_ladder(const SettingsReading& rules, std::string_view section, PenaltyParser parse,
                                  Instead without_steps) {
    const Document& document = rules.document();
    const std::vector<std::pair<std::string, Int>> written = read_family([&](Int number) {
        return py::attempt([&] {
            return std::pair{document.get(section, fill_in("PENALTY_TYPE_{0}", number)),
                             document.getint(section, fill_in("SPEED_LIMIT_PENALTY_{0}", number))};
        });
    });
    std::vector<LadderStep> steps;
    for (Int number = 0; const auto& [setting, limit] : written) {
        say_if_no_code(rules, section, fill_in("PENALTY_TYPE_{0}", number++), setting, parse);
        steps.push_back({parse(setting), limit});
    }
    if (!steps.empty()) {
        say_end(rules, section, std::ssize(steps), without_steps);
        return Ladder::of_steps(std::move(steps));
    }
    auto old_limits = py::attempt([&] {
        return Ladder::of_old_limits({document.getint(section, OLD_LIMITS[0]),
                                      document.getint(section, OLD_LIMITS[1]),
                                      document.getint(section, OLD_LIMITS[2])});
    });
    say_end(rules, section, 0, old_limits ? Instead{"the old limits hold"} : without_steps);
    if (!old_limits) {
        for (const auto key : OLD_LIMITS) rules.whole(section, key, without_steps);
    }
    return old_limits;
}

}  // namespace marvessa
