// Reading penalty codes and speed ladders from the penalty settings, and showing a ladder to Python.
#pragma once

#include <optional>
#include <utility>

#include "core/ladder.hpp"
#include "host/settings_reading.hpp"
#include "python/binder.hpp"

namespace marvessa {

using PenaltyParser = Penalty (*)(std::string_view setting);

// The penalty that the key names, as `parse` reads it, a missing key included. A value that is no penalty
// code is said in the reader's log.
Penalty read_penalty_setting(const SettingsReading& rules, std::string_view section, std::string_view key,
                             PenaltyParser parse);

// The section's numbered steps; without any, its three old keys; nothing when one of those is missing too,
// which is what `without_steps` says of a misread one.
std::optional<Ladder> read_ladder(const SettingsReading& rules, std::string_view section, PenaltyParser parse,
                                  Instead without_steps);

template <PenaltyParser Parse>
std::pair<std::string, Int> code_and_seconds(const std::string& setting) {
    const Penalty penalty = Parse(setting);
    return {penalty.code, penalty.seconds};
}

// The rows of a detector that has a member `ladder`, whose penalties `Parse` reads.
template <PenaltyParser Parse>
inline constexpr auto LADDER_ROWS = [](auto& table) {
    table.METHOD_AS(_set_penalty_type, code_and_seconds<Parse>, "penalty_config")
        .METHOD(_get_penalty_list_desc)
        .FIELD_AS(penalty_list, ladder.steps)
        .FIELD_AS(drive_thorough_speed_limit, ladder.old_limits.drive_through)
        .FIELD_AS(stop_and_go_10_speed_limit, ladder.old_limits.stop_and_go_10)
        .FIELD_AS(stop_and_go_20_speed_limit, ladder.old_limits.stop_and_go_20);
};

}  // namespace marvessa
