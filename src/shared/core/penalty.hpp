// A penalty as the settings name it, and the words for it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/number.hpp"
#include "core/vocabulary.hpp"

namespace marvessa {

struct Penalty {
    std::string code{DRIVE_THROUGH};
    Int seconds = 0;  // as read, so possibly negative or huge

    // The seconds that are issued: no more than a message to the server can carry, and never a gain.
    Int issued_seconds() const;
    // Whether it is issued as read: a stop & go of no time is a drive-through.
    bool is_issued_as_read() const;
    // What is issued, as a log line words it: "a drive-through", "0 seconds", "a stop & go of 10 seconds".
    std::string issued_words() const;
    // As the settings would write it: "dt", "dsq", "sg10" or "30".
    std::string setting_text() const;
    // As the driver reads it, and as it is issued: "Drive through", "Disqualified", "Stop & go 10 sec." or
    // "30 sec.".
    std::string display_text() const;
};

// "dsq", "dt", a number of seconds, or "sg" and a number; nothing for any other text.
std::optional<Penalty> known_penalty(std::string_view setting);
// The same, with anything else read as a drive-through.
Penalty parse_penalty(std::string_view setting);
// The same for a rule that has one penalty for every offence, and never disqualifies.
Penalty parse_single_penalty(std::string_view setting);

// "Stop & go 10 sec." or, without a stop time, "Drive through".
std::string pit_lane_penalty_text(Number stop_time);

// "Cutting" for "cut"; empty for an unknown code.
std::string_view cause_text(std::string_view cause_code);

}  // namespace marvessa
