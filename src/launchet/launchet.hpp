#pragma once

#include "core/ladder.hpp"
#include "host/detector.hpp"
#include "host/rule_answer.hpp"

namespace marvessa {

inline constexpr std::string_view SOUND_LAUNCHET = "launchet";
inline constexpr std::string_view CONFIG_SECTION_NAME = "Launchet";

// A jump start never costs seconds on the final time: a plain number is a drive-through.
Penalty parse_jump_start_penalty(std::string_view setting);

// Penalises a jump start. The simulator's penalty flag during the countdown gives it away, and the car's
// speed at the start signal picks the penalty.
class Launchet : public Detector {
public:
    using Detector::Detector;

    void _ac_main();
    void _read_settings();
    void _new_session() {
        temp_launchet = launchet = false;
        speed_at_signal.reset();
        untold_disqualification.reset();
    }
    void _ac_update();
    std::string _get_penalty_list_desc() const { return ladder.description(); }
    RuleAnswer _rule_answer() const;

    Ladder ladder;
    Int laps_to_take = 0;  // as the ledger allows for other penalties

    bool temp_launchet = false;  // the flag has been seen, and the start signal is still to come
    bool launchet = false;       // this session's start has been judged a jump start

private:
    std::optional<double> speed_at_signal;  // km/h, read before the clock of a frame that may be the signal's

    void penalise_jump_start(double kmh);
    Int laps_to_serve() const;
    void release_held_penalties() const;
};

}  // namespace marvessa
