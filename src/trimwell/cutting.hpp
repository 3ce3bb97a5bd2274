#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "host/detector.hpp"
#include "host/rule_answer.hpp"
#include "host/settings_reading.hpp"
#include "host/zone.hpp"

namespace marvessa {

inline constexpr std::string_view SOUND_CUTTING = "cutting";
// Seconds from the line until the simulator is sure to have published the lap's time.
inline constexpr double INVALID_LAP_CHECK_DELAY = 1.5;

using Zone = py::Ref<Sector>;
using Zones = std::vector<Zone>;

// The [Cutting] keys that stand or fall together.
struct CutLimits {
    Int total_warnings = 0;        // race cuts that only warn; the next one is penalised
    Int wheels_out_permitted = 0;  // one more starts a cut
    bool tyre_dirt_level_enabled = false;
    Int min_speed = 0;                          // km/h
    Number seconds_between_cuts;                // the grace after a detected cut
    Number max_cutting_time;                    // seconds
    Number min_slow_down_ration;                // of the speed at which the cut began
    Number qual_slow_down_speed_ratio;          // of the reference speed at the line
    Int settings_max_qualify_sector_speed = 0;  // km/h; that speed when a session starts
    double post_cutting_time = 0;               // seconds in which to lift, once back on the track
};

struct CuttingSettings : CutLimits {
    bool enabled = false;
    std::string off_by;  // what keeps cutting from acting, as its reading found it
    bool enabled_during_safety_car = false;
    Penalty penalty;
    bool csp_mandatory = false;  // the server requires the graphics extension

    Zones prohibited_sectors;                   // being inside one counts as four wheels out
    Zones invalidate_next_qualify_lap_sectors;  // running wide in one puts the next lap at risk
    Zones cutting_sectors;                      // where cuts count; without any, they count everywhere
    bool cutting_sectors_defined = false;       // no rule reads it
};

// The cut that is being followed. The safety car wipes it, as a new session does.
struct CutState {
    int number_of_tyres_out = 0;
    Physics::PerWheel last_dirty{};
    bool dirt_known = false;  // last_dirty holds the frame before's levels, and not a reset's zeros

    bool cutting = false;  // from too many wheels out until all are back
    bool was_cutting = false;
    bool cutting_end = false;            // the wheels of the latest cut are back; no rule reads it
    bool relevant_cutting_area = false;  // it has touched a place where cuts count
    double start_cutting_time = 0;
    double cutting_speed = 0;  // in its first frame
    bool graced = false;       // excused at its start, in the grace after the last detected cut
    Int cutting_lap = 0;       // the first lap on which it counted, where cuts count; 0 while on none
    Int last_counted_lap = 0;  // and the last

    // The end or a red flag came before it, so it brings nothing, nor is it shown.
    bool began_after_end = false;

    bool post_cutting = false;  // the window in which the driver may still lift is open
    double end_post_cutting_time = 0;

    bool cutting_saved = false;  // the two verdicts, each on show until its reset time
    bool cutting_detected = false;
    bool cut_unjudged = false;  // detected, and not yet counted; a frame that failed hands it to the next
    double reset_cutting_saved_time = 0;
    double reset_cutting_detected_time = 0;
    double last_cutting_time = 0;  // of the last detection
    Int last_cutting_lap = 0;      // the last lap on which the last detected cut counted
};

// One lap, from its line to the check of its time: all that it is charged with, whenever it was noticed.
struct LapRecord {
    Int number = 0;
    bool cut = false;           // a detected cut counted on it
    bool lost_at_line = false;  // it began too fast after running wide at the last corner
    bool spoiled = false;       // the simulator has spoiled it
    bool after_end = false;     // it began after the end or a red flag, and counts for nothing
    bool timed = true;          // the car drove it whole on the track, from the line: only its time ranks

    bool invalid() const { return cut || lost_at_line; }
};

// The best valid lap of a qualifying session.
struct QualifyRecord {
    Int best_qualify_time_ok = 0;  // ms; 0 while there is none
    Int best_qualify_lap_ok = 0;
    Int best_qualify_time_invalid = 0;  // ms; the fastest invalid lap that the simulator counts
    bool qualify_penalty = false;       // the simulator ranks the driver on an invalid lap; the report is due
};

// What else a new session wipes.
struct CuttingSession {
    Int cutting_ammount = 0;  // race cuts since the last penalty

    Int current_lap = 1;
    LapRecord lap_under_way{.number = 1};  // its number differs from current_lap only until the line is seen
    LapRecord finished_lap;                // the one before it, until its time is checked
    LapRecord lap_at_flag;                 // the simulator's lap under way at the end or a red flag
    std::optional<double> last_car_position;  // where the frame before left the car
    bool was_in_pits = false;                 // and whether in the pits
    bool invalid_qualify_lap = false;         // the driver is warned that the lap under way is lost
    bool invalid_practice_lap = false;

    bool qualify_sector_cutting = false;    // off the track, as the last-sector rule sees it
    bool next_qualify_lap_invalid = false;  // the coming line crossing will be judged
    Number max_start_lap_speed;             // km/h; the reference speed at the line

    double check_qualify_time = 0;  // when the finished lap's time is read

    bool session_ended_temp = false;  // the end or a red flag has been announced
    bool session_ended = false;       // and the time of the lap under way then has been checked
    bool red_flag = false;            // it was a red flag, and its lap has been spoiled
};

// Follows each cut of the local car to its verdict, and draws the consequences for the race or the lap.
class Cutting : public Detector,
                public CuttingSettings,
                public CutState,
                public QualifyRecord,
                public CuttingSession {
public:
    using Detector::Detector;

    // settings.cpp
    void _read_settings();

    // sessions.cpp
    void _ac_main();
    void _new_session(const UserSettings& new_settings);
    void _end_session();
    void _set_red_flag();

    // frame.cpp
    void _ac_update(const UserSettings& new_settings);
    void _set_current_lap_invalid();

    // wheels.cpp
    void _set_number_of_tyres_out();
    bool _is_car_in_sector(const Zone& sector) const;

    // detection.cpp
    bool _check_cutting() { return follow_cut(sim_info.graphics().session()); }
    void _check_relevant_cutting_areas();
    bool _check_cutting_saved() const;

    // last_sector.cpp
    void _qualify_sector();
    void _in_qualify_sector_cutting_area();

    // best_lap.cpp
    void _check_qualify_best_time();
    static std::string _time_to_string(Int lap_time);

    RuleAnswer _rule_answer() const;
    bool _get_cutting_enabled() const { return enabled; }
    Int _get_total_warnings() const { return total_warnings; }
    Int _get_wheels_out_permitted() const { return wheels_out_permitted; }
    bool _get_tyre_dirt_level_enabled() const { return tyre_dirt_level_enabled; }
    Int _get_min_speed() const { return min_speed; }
    Number _get_seconds_between_cuts() const { return seconds_between_cuts; }
    Number _get_max_cutting_time() const { return max_cutting_time; }
    Number _get_min_slow_down_ration() const { return min_slow_down_ration; }
    std::string _get_penalty_list_desc() const { return penalty.setting_text(); }
    Int _get_numeber_of_sectors_to_invalidate_next_lap() const {
        return std::ssize(invalidate_next_qualify_lap_sectors);
    }
    std::pair<Int, Number> _get_last_sector_settings() const {
        return {settings_max_qualify_sector_speed, qual_slow_down_speed_ratio};
    }

    TrackView circfold;
    PitLaneView boxvale;
    SafetyCarView safety_car;
    bool csp_invalid_lap_active = false;  // the simulator can spoil a lap
    double track_length = 0;              // metres

    // This frame.
    double current_time = 0;
    double current_speed = 0;
    double car_position = 0;
    double car_position_x = 0;
    double car_position_z = 0;
    bool in_boxvale = false;   // in the pit lane or the box
    bool in_box = false;       // standing in its box
    bool rolled_back = false;  // back over the line since the frame before

    double cutting_position = 0;  // where on the lap the latest cut began, or the grace before it ended

private:
    // In a session of any other type, a cut spoils the lap and nothing more.
    static bool has_rules(Int session) {
        return session == AC_SESSION_PRACTICE || session == AC_SESSION_QUALIFY || session == AC_SESSION_RACE;
    }
    // Neither excused nor detected yet.
    bool is_cut_open() const { return (cutting && !cutting_saved) || post_cutting; }
    bool counts_on(Int lap) const {
        return cutting_lap != 0 && cutting_lap <= lap && lap <= last_counted_lap;
    }
    // Where a cut costs the lap, and nothing more.
    static bool judges_laps(Int session) {
        return session == AC_SESSION_PRACTICE || session == AC_SESSION_QUALIFY;
    }
    bool& invalid_lap_flag(Int session) {
        return session == AC_SESSION_QUALIFY ? invalid_qualify_lap : invalid_practice_lap;
    }

    // settings.cpp
    void read_rules(const SettingsReading& rules);
    void log_rules() const;
    void read_zones(const SettingsReading& track);
    void log_zones(std::string_view family, const Zones& zones) const;

    // sessions.cpp
    void follow_racing_end();
    void wipe_session();
    LapRecord& record_at_flag();
    void send_pending_report(const QualifyRecord& record);

    // frame.cpp
    void take_snapshot(const Graphics& graphics);
    void handle_cut(Int session);
    bool charge_laps(Int session);
    void count_race_cut();
    void announce_lap_cut(Int session, bool lost_lap_under_way);
    void follow_line(Int session);
    void begin_lap(Int session);
    bool spoil_lap();

    // wheels.cpp
    bool is_car_in_any(const Zones& zones) const;
    int count_tyres_out(const Physics& physics, const Physics::PerWheel& dirt) const;

    // detection.cpp
    bool follow_cut(Int session);
    bool follow_cut_on_track(Int session);
    void begin_cut(Int session);
    bool is_in_grace(Int session) const;
    void continue_cut(Int session);
    void end_grace();
    void judge_cut();
    void end_cut();
    bool judge_post_cut();
    void close_post_cut();
    void excuse_cut();
    void detect_cut();
    void drop_cut();
    void expire_verdicts();

    // last_sector.cpp
    void follow_last_sector();
    bool judge_line_speed(Int session);
    void lose_lap_at_line(Int session);

    // best_lap.cpp
    bool awaits_cut() const;
    void check_lap_time(Int lap_time);
    bool rank_lap(const LapRecord& lap, Int lap_time);
    void announce_investigation(Int lap_time) const;
    void report_best_lap(const QualifyRecord& record) const;
};

}  // namespace marvessa
