#pragma once

#include <deque>
#include <optional>

#include "core/penalty.hpp"
#include "core/queue.hpp"
#include "host/component.hpp"
#include "host/rule_answer.hpp"
#include "host/settings_reading.hpp"
#include "penalty_details.hpp"
#include "python/binder.hpp"

namespace marvessa {

inline constexpr std::string_view SOUND_PENALTY = "penalty";
inline constexpr double NO_POSITION = -1;

using Record = py::Ref<Penalty_Details>;

// The seconds that the end of a race adds to the final time.
struct FinalTime {
    Number time_seconds;       // of the time penalties
    Number not_taken_seconds;  // of the penalties still open

    friend bool operator==(const FinalTime&, const FinalTime&) = default;
};

// What the lines of a disqualification by the ledger name.
struct Disqualification {
    Number stop_time;
    Int laps;
};

struct TimePenalty {
    Number seconds;
    std::string cause;

    auto items() const { return std::tuple(seconds, cause); }
};

struct LedgerSettings {
    bool enabled = false;
    std::string off_by;  // what keeps drive-throughs and stop & gos off, as the reading found it
    Int laps_to_take = 0;
    Int penalty_seconds = 0;                     // what a penalty costs that is still open at the flag
    Int last_time_no_penalty = 0;                // seconds before the end in which none can be served
    std::optional<Number> last_laps_no_penalty;  // the same in laps
    std::optional<double> track_positon_for_penalty_laps;
    bool track_positon_for_penalty_laps_set = false;  // laps are counted there, not at the line
    bool set_cockpit_camera = false;
    bool guid_no_penalty = false;
};

// What a reset wipes.
struct LedgerEntries {
    Int id = 0;                         // the last one given
    std::deque<Record> penalties;       // the queue; its first record, the head, is the one being served
    std::deque<Record> penalties_temp;  // the start hold: these wait until the start has been judged
    std::vector<TimePenalty> time_penalties;
    Number tot_time_penalty;
    std::optional<FinalTime> final_time;              // what the flag added, by kind, once it is recorded
    std::optional<FinalTime> unannounced_final_time;  // recorded at the flag, until its lines are out
    bool end_session = false;
};

// The pass through the pit lane that is being judged.
struct ServingPass {
    bool taking = false;
    bool pit_stop = false;  // the car has been in its box
    bool was_taking_stop_and_go = false;
    bool start_taking_penalty_ok = false;
    bool end_taking_penalty_ok = false;
    bool passed_counting_place = false;  // in position mode: a lap ended during the pass
    double last_taking_penalty_norm_position = NO_POSITION;
    Record serving;  // the penalty open as the pass began; none once that has left the queue
};

// What only a new session wipes, besides the pass.
struct LedgerSession {
    bool launchet_checked = false;  // the start has been judged
    bool disqualified = false;      // by the ledger, for a penalty not served in time
    std::optional<Disqualification> unannounced_disqualification;  // until all its lines are out
    bool end_session_set = false;
    bool end_unsettled = false;  // ended, but its kind is unread, or a pass under way is still to be judged
    bool session_ended = false;  // with the red flag, the end of racing that every rule reads
    Int start_taking_penalty_lap = 0;
    Int end_taking_penalty_lap = 0;
    std::optional<Int> current_lap;
    std::optional<double> last_car_norm_position;
    // Where the car's way to the place where laps are counted began: where it was first seen, then the place.
    std::optional<double> way_to_place_from;
    bool rolled_back = false;  // back over where laps are counted, and not yet over it again
    bool red_flag = false;     // from then on the ledger stands still; the server's reset does not lift it
    std::optional<bool> seen_in_pits;  // in the last frame that followed a pass; none before the first
    bool lap_ended_at_entry = false;   // in the frame of a pit entry, until a pass has it or it is counted
};

// The local driver's penalties, from their issue until they are served, cost the race or turn into seconds.
class Penalties : public Component,
                  public LedgerSettings,
                  public LedgerEntries,
                  public ServingPass,
                  public LedgerSession {
public:
    explicit Penalties(Online_Context context)
        : Component(std::move(context)), settings_obj(online_obj.settings()) {}

    // sessions.cpp
    void _ac_main();
    void _read_settings();
    void _reset();
    void _new_session();
    void _set_disqualified() { _disqualified = true; }
    void _set_red_flag();
    void _end_session(const py::Object& settings);

    // issuing.cpp
    void _add_new_to_taken(Number stop_time, const std::string& cause, bool current_boxvale, Int laps_left,
                           const std::string& cause_code, const CauseParameters& cause_parm_list);
    void _add_new_to_taken_last_driver(Int given_id, Number stop_time, const std::string& cause_code,
                                       const CauseParameters& cause_parm_list);
    void _add_new_time(Number seconds, const std::string& cause, const std::string& cause_code,
                       const CauseParameters& cause_parm_list);
    void _add_new_time_last_driver(Number seconds);
    void _add_end_race_time_penalty(Number seconds);
    void _set_launchet_checked();
    Int _compute_laps_to_take_new() const;

    // messages.cpp
    void _send_penalty_race_to_server(const Record& penalty) const;
    void _send_penalty_taken_to_server(const Record& penalty) const;

    // laps.cpp
    void _ac_update();
    void _lap_driven();

    // serving.cpp
    void _check_boxvale_penalty_start_position();
    void _check_boxvale_penalty_end_position();
    void _set_taken() const;

    bool _get_enabled() const { return enabled; }
    RuleAnswer _rule_answer() const { return answer_of("drive-throughs and stop & gos", enabled, off_by); }
    Int _get_penalty_seconds() const { return penalty_seconds; }
    Int _get_laps_to_take() const { return laps_to_take; }
    bool _get_guid_no_penalty() const { return guid_no_penalty; }
    bool _get_track_positon_for_penalty_laps_set() const { return track_positon_for_penalty_laps_set; }
    bool _get_launchet_checked() const { return launchet_checked; }
    Number _get_tot_time_penalty() const { return tot_time_penalty; }
    Int _get_penalties_ammount() const { return std::ssize(penalties); }
    Int _get_not_taken_penalties_ammount() const {
        return _get_penalties_ammount() - static_cast<Int>(served_count());
    }

    // The head. Each raises IndexError when the queue is empty.
    Int _get_id() const { return head()->id; }
    py::Object _get_penalty() const { return head()->_get_penalty(); }
    std::string _get_penalty_desc() const { return pit_lane_penalty_text(_get_stop_time()); }
    std::string _get_cause() const { return head()->cause; }
    Int _get_laps() const { return head()->laps; }
    Int _get_laps_left() const { return head()->laps_left; }
    Number _get_stop_time() const { return head()->stop_time; }
    Number _get_stop_time_left() const { return head()->stop_time_left; }
    Number _get_new_stop_time(Number delta_time) const { return head()->_get_new_stop_time_left(delta_time); }
    bool _get_taking() const { return head()->taking; }
    bool _get_retake() const { return head()->retake; }
    bool _get_taken() const { return head()->taken; }
    bool _get_next_lap_left() const { return head()->next_lap_left; }
    bool _get_current_boxvale() const { return head()->current_boxvale; }
    void _set_taking() const { head()->_set_taking(); }
    void _set_retake() const { head()->_set_retake(); }
    void _set_not_next_lap_left() const { head()->_set_not_next_lap_left(); }
    void _set_not_current_boxvale() const { head()->_set_not_current_boxvale(); }
    void _delete() { take_first(penalties); }
    void _delete_temp() { take_first(penalties_temp); }

    const UserSettings settings_obj;
    std::string driver_steam_guid;
    Telemetry sim_info;
    RulesView rulefold;
    TrackView circfold;
    PitLaneView boxvale;
    WarningsView notarel;
    Chat chat;
    Sound sound;
    double track_length = 0;

    bool _disqualified = false;  // by the server, which makes the totals at the flag pointless
    std::optional<double> last_time_stop_and_go;
    std::optional<double> last_no_penalty_norm_position;  // where the car last was outside the pits

private:
    struct Retake {
        std::string_view reason;  // ends the chat line
        std::string_view warning;
    };
    struct Allowance {
        Record penalty;
        Int laps;
        bool skips_next_lap;
    };

    Record head() const { return first_of(penalties); }
    // A served penalty stays at the head of the queue until the penalty window has shown it; passes and laps
    // are the next one's meanwhile.
    std::size_t served_count() const;
    bool has_open() const { return penalties.size() > served_count(); }
    Record first_open() const { return penalties.at(served_count()); }
    void play_sound() const;

    void read_serving_rules(const SettingsReading& rules);
    void wipe_session();
    void settle_end();
    void convert_open_penalties();
    void convert_after_end();
    void add_time(Number seconds);
    void record_final_time(const FinalTime& changed);
    void tell_final_time();
    void announce_final_time(const FinalTime& told) const;

    void enqueue(const Record& penalty);
    bool is_counted_before_pit_entry() const;
    bool is_too_late_to_serve() const;
    void send_time_penalty(Number seconds, const std::string& cause_code,
                           const CauseParameters& parameters) const;

    void count_laps(Int lap, double position);
    bool is_lap_completed(Int lap, double last_position, double position, double way_from) const;
    bool counts_on_first_lap(double way_from) const;
    double counting_place() const;
    bool lies_after_pit_entry() const;
    void count_lap();
    bool count_down(Penalty_Details& penalty);
    void announce_disqualification();
    void keep_cockpit_camera() const;

    void release_lost_penalty(Int lap);
    bool serves() const;
    void follow_pass(Int lap, double position);
    bool is_entering_lane() const;
    void begin_pass(const Record& penalty, Int lap);
    void continue_pass(Penalty_Details& penalty, double position);
    void run_stop_clock(Penalty_Details& penalty, bool in_box);
    void end_pass(Int lap);
    void end_pass_without_verdict();
    std::optional<Retake> find_retake_reason(const Penalty_Details& penalty) const;
    void demand_retake(const Penalty_Details& penalty, const Retake& retake) const;
    std::optional<Allowance> next_allowance() const;
    static void mark_taken(Penalty_Details& penalty, const std::optional<Allowance>& allowance);
    void announce_taken(const Record& penalty) const;
};

}  // namespace marvessa
