// The words and values that the modules, the simulator and the server side agree on.
#pragma once

#include <string_view>

#include "core/number.hpp"

namespace marvessa {

// graphics.session
inline constexpr Int AC_SESSION_PRACTICE = 0;
inline constexpr Int AC_SESSION_QUALIFY = 1;
inline constexpr Int AC_SESSION_RACE = 2;

// graphics.status
inline constexpr Int AC_OFF = 0;
inline constexpr Int AC_REPLAY = 1;
inline constexpr Int AC_LIVE = 2;
inline constexpr Int AC_PAUSE = 3;

// graphics.flag
inline constexpr Int AC_NO_FLAG = 0;
inline constexpr Int AC_BLUE_FLAG = 1;
inline constexpr Int AC_YELLOW_FLAG = 2;
inline constexpr Int AC_BLACK_FLAG = 3;
inline constexpr Int AC_WHITE_FLAG = 4;
inline constexpr Int AC_CHECKERED_FLAG = 5;
inline constexpr Int AC_PENALTY_FLAG = 6;

inline constexpr std::string_view CHAT_INFO = "KQ:";           // news that carries no penalty
inline constexpr std::string_view CHAT_PENALTY = "KQ_";        // the driver's own penalty, in full
inline constexpr std::string_view CHAT_OTHER_DRIVERS = "KQ+";  // the same in short, for the others
inline constexpr std::string_view CHAT_SERVER_COMMAND = "KQ>";
inline constexpr std::string_view CHAT_SERVER_REQUEST = "KQ<";

// Penalty codes of the settings. The three with a number are the steps of the old ladder format.
inline constexpr std::string_view DRIVE_THROUGH = "dt";
inline constexpr std::string_view STOP_AND_GO = "sg";
inline constexpr std::string_view TIME_PENALTY = "time";
inline constexpr std::string_view DISQUALIFYING = "dsq";
inline constexpr std::string_view STOP_AND_GO_10 = "sg10";
inline constexpr std::string_view STOP_AND_GO_20 = "sg20";
inline constexpr std::string_view STOP_AND_GO_30 = "sg30";

inline constexpr std::string_view PENALTY_CAUSE_LAUNCHET = "jump";
inline constexpr std::string_view PENALTY_CAUSE_CROSSING = "cross";
inline constexpr std::string_view PENALTY_CAUSE_CUTTING = "cut";
inline constexpr std::string_view PENALTY_CAUSE_SPEEDING = "speed";
inline constexpr std::string_view PENALTY_CAUSE_RACE_DIRECTION = "rd";
inline constexpr std::string_view PENALTY_CAUSE_DRS = "drs";
inline constexpr std::string_view PENALTY_CAUSE_SWAP = "swap";

inline constexpr Int LOCAL_CAR = 0;

constexpr bool is_standing(double speed_kmh) {
    return speed_kmh < 0.5;
}

// A stored wall-clock moment is 0 while it is not set.
constexpr bool is_due(double moment, double now) {
    return 0 < moment && moment < now;
}

// The moment for "at once": set, and before every reading of the clock.
inline constexpr double LONG_AGO = 1;

}  // namespace marvessa
