#pragma once

#include <algorithm>
#include <string>

#include "host/published.hpp"

namespace marvessa {

// As a count of laps: the session ends too soon to serve the penalty, so it never counts down.
inline constexpr Int MAX_LAPS_TO_TAKE_PENALTY = 255;

// The stop time still owed as the driver's clock shows it, in tenths: it never reads 0.0 while any is owed.
inline Int owed_tenths(double seconds) {
    return seconds > 0 ? std::max<Int>(truncated(seconds * 10), 1) : 0;
}

// One penalty to be served in the pit lane. Every rule about when it changes is the ledger's.
struct Penalty_Details {
    Penalty_Details(Int id, std::string cause, Int laps, bool current_boxvale, bool next_lap_left,
                    Number stop_time, std::string cause_code, CauseParameters cause_parm_list)
        : id(id),
          cause(std::move(cause)),
          cause_code(std::move(cause_code)),
          cause_parm_list(std::move(cause_parm_list)),
          stop_time(stop_time),
          laps(std::max<Int>(laps, 0)),
          current_boxvale(current_boxvale),
          next_lap_left(next_lap_left) {}

    Int _get_id() const { return id; }
    void _set_new_id(Int new_id) { id = new_id; }
    py::Object _get_penalty() const { return py::none(); }  // a record's kind is its stop time, not a code
    std::string _get_cause() const { return cause; }
    std::string _get_cause_code() const { return cause_code; }
    CauseParameters _get_cause_parm_list() const { return cause_parm_list; }

    Number _get_stop_time() const { return stop_time; }
    Number _get_stop_time_left() const { return stop_time_left; }
    Number _get_new_stop_time_left(Number delta_time) { return stop_time_left -= delta_time; }

    Int _get_laps() const { return laps; }
    Int _get_laps_left() const { return laps_left; }
    void _set_laps_left(Int new_laps) { laps_left = new_laps; }
    void _set_new_laps() { laps_left = (Number(laps_left) - 1).whole(); }
    void _set_laps(Int new_laps, bool skips_next_lap) {
        laps = laps_left = new_laps;
        next_lap_left = skips_next_lap;
    }

    bool _get_current_boxvale() const { return current_boxvale; }
    void _set_not_current_boxvale() { current_boxvale = false; }
    bool _get_next_lap_left() const { return next_lap_left; }
    void _set_not_next_lap_left() { next_lap_left = false; }

    bool _get_taking() const { return taking; }
    bool _get_retake() const { return retake; }
    bool _get_taken() const { return taken; }
    void _set_taking() {
        taking = true;
        retake = false;
    }
    void _set_not_taking() { taking = false; }
    void _set_retake() {
        retake = true;
        taking = false;
    }
    void _set_taken() {
        taken = true;
        taking = retake = false;
    }

    Int id;  // 0 while the record waits in the start hold
    std::string cause;
    std::string cause_code;
    CauseParameters cause_parm_list;
    Number stop_time;  // seconds; 0 makes it a drive-through
    Number stop_time_left = stop_time;
    Int laps;              // 0 while it waits behind another penalty
    Int laps_left = laps;  // 0 on the last lap on which it can be served
    bool current_boxvale;  // issued in the pit lane: this pass does not serve it
    bool next_lap_left;    // the lap in progress does not count
    bool taking = false;
    bool taken = false;
    bool retake = false;
};

}  // namespace marvessa
