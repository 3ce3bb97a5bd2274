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

// The step that is written, but whose code or limit is not understood or missing, ends the ladder; as the
// first step, it leaves what `without_steps` says.
void say_end(const SettingsReading& rules, std::string_view section, const std::vector<LadderStep>& steps,
             Instead without_steps) {
    const Int number = std::ssize(steps);
    const std::string above = number > 1 ? fill_in(" above {0} km/h", steps[steps.size() - 2].limit) : "";
    const std::string ends =
        fill_in("the ladder ends at step {0}, which then takes every speed{1}", number - 1, above);
    const std::string type = fill_in("PENALTY_TYPE_{0}", number);
    const bool type_understood = rules.document().text(section, type).has_value();
    rules.say_family_end(section, "PENALTY_TYPE_{0}", number, type_understood,
                         number > 0 ? Instead{ends} : without_steps);
}

// A step whose limit is not above the limit before it takes no speed, unless it is the last.
void say_unreachable(const SettingsReading& rules, std::string_view section,
                     const std::vector<LadderStep>& steps) {
    for (std::size_t number = 1; number + 1 < steps.size(); ++number) {
        if (steps[number].limit > steps[number - 1].limit) continue;
        rules.say_unusable(section, fill_in("SPEED_LIMIT_PENALTY_{0}", number),
                           fill_in("step {0} is never reached, as its limit is not above step {1}'s {2}",
                                   number, number - 1, steps[number - 1].limit));
    }
}

// Without numbered steps, the old limits count only all three together.
void say_old_limits_lost(const SettingsReading& rules, std::string_view section, Instead without_steps) {
    const Document& document = rules.document();
    const auto written = std::ranges::find_if(
        OLD_LIMITS, [&](std::string_view key) { return document.written(section, key).has_value(); });
    if (written == std::end(OLD_LIMITS)) return;
    std::string missing;
    for (const auto key : OLD_LIMITS) {
        if (!document.written(section, key))
            missing += fill_in("{0}{1}", missing.empty() ? "" : " and ", key);
    }
    if (!missing.empty()) rules.say_missing(section, missing, *written, without_steps);
    for (const auto key : OLD_LIMITS) rules.whole(section, key, without_steps);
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
        say_end(rules, section, steps, without_steps);
        say_unreachable(rules, section, steps);
        rules.say_passed_over(section, OLD_LIMITS, "the numbered steps hold");
        return Ladder::of_steps(std::move(steps));
    }
    auto old_limits = py::attempt([&] {
        return Ladder::of_old_limits({document.getint(section, OLD_LIMITS[0]),
                                      document.getint(section, OLD_LIMITS[1]),
                                      document.getint(section, OLD_LIMITS[2])});
    });
    say_end(rules, section, {}, old_limits ? Instead{"the old limits hold"} : without_steps);
    if (!old_limits) say_old_limits_lost(rules, section, without_steps);
    return old_limits;
}

}  // namespace marvessa
