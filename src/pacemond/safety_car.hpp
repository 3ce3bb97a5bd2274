#pragma once

#include <optional>
#include <string>
#include <vector>

#include "host/component.hpp"
#include "host/settings_reading.hpp"
#include "player_car.hpp"
#include "python/binder.hpp"

namespace marvessa {

inline constexpr std::string_view SOUND_RED_LIGHT = "red_light";
inline constexpr std::string_view SOUND_GREEN_LIGHT = "green_light";
inline constexpr std::string_view SOUND_SAFETY_CAR = "safety_car";
inline constexpr std::string_view SOUND_SAFETY_CAR_THIS_LAP = "safety_car_this_lap";

inline constexpr double SAVE_DELAY = 0.0333333;  // seconds between two samples of the lap trace

// A car's laps when the safety car was called in. The two countings are never compared with each other.
struct RestartEntry {
    Int car_id;
    std::optional<Int> simulator_laps;  // none where the simulator's count could not be read
    Number server_laps;

    auto items() const { return std::tuple(car_id, simulator_laps, server_laps); }
};

struct TraceSample {
    double position;
    double seconds;  // since the lap began

    auto items() const { return std::tuple(position, seconds); }
};

// Starts anew with each session.
struct SafetyCarSession {
    bool first_ac_update = true;  // the first race frame is still to come
    bool session_ended = false;
    bool red_flag = false;
    bool red_flag_set = false;  // set by the window, once it has hidden its pictures

    bool show_pacemond = false;  // a formation lap or a race safety car is in force
    bool no_overtaking = false;
    bool sc_light_off = false;
    bool green_flag = false;  // until the flag window has taken it

    bool formation_lap = false;
    bool race_started = false;  // the race clock runs, and the formation lap with it
    bool red_light = false;
    double green_light_show_time = 0;

    bool race_safety_car = false;
    std::optional<std::vector<RestartEntry>> green_flag_cars_list;
    bool ready_to_restart_race = false;        // another car has crossed the line
    std::optional<Int> my_green_flag_ac_laps;  // the local car's laps at that moment, in both countings
    std::optional<Int> my_green_flag_live_laps;

    bool valid_lap = false;
    std::vector<TraceSample> lap_time;
    double lap_time_start = 0;
    double last_position = 0;
};

// The marks of the formation lap; they count only while `safety_car_start` is true.
// None of them wraps at the line.
struct StartMarks {
    bool start_position_admin_override = false;
    double normalized_light_off_position = 0;
    double normalized_light_off_position_end = 0;
    double normalized_start_position = 0;
    Number green_light_delay;  // seconds after the red light
};

// Runs the rolling start and the race safety car, and tells the others whether the driver may race.
class Safety_Car : public Component, public SafetyCarSession, public StartMarks {
public:
    using Component::Component;

    // safety_car.cpp
    void _ac_main();
    void _read_settings();
    void _ac_update();
    void _new_session();
    void _end_session() { session_ended = true; }
    void _set_red_flag() { red_flag = session_ended = true; }

    // race_safety_car.cpp
    void _race_safety_car_on();
    void _race_safety_car_this_lap(const py::Object& server_list);
    void _race_safety_car_off() { _set_green_flag(); }
    void _set_green_flag();
    bool _get_yellow_flag() const { return is_deployed() && !sc_light_off; }
    bool _get_green_flag() const { return green_flag; }
    void _set_no_green_flag() { green_flag = false; }

    // lap_trace.cpp
    void _save_lap();

    Telemetry sim_info;
    UserSettings settings;
    RulesView rulefold;
    TrackView circfold;
    WarningsView notarel;
    LedgerView penalties;  // whose end of racing ends the phases that the driver is told of
    Sound sound;

    Int cars_count = 0;
    double track_length = 0;
    double normalized_restart_position_min = 0;  // both for the log alone
    double normalized_restart_position_max = 0;

    std::string car_model;                           // the safety car's
    bool safety_car_start = false;                   // the race starts behind the safety car
    std::vector<py::Ref<Player_Car>> cars_list_new;  // every slot but the safety car's
    double next_save_lap_time = 0;

private:
    // What the field asks for in one frame of the formation lap.
    struct Signals {
        bool light_off = false;
        bool red_light = false;
    };

    // Who has crossed the line since the safety car was called in.
    struct Crossings {
        bool anyone_on_track = false;
        bool local_car = false;
        bool other_car = false;
        std::vector<double> positions;  // of the other cars that the simulator has counted
    };

    // safety_car.cpp
    void measure_track();
    void list_field();
    bool read_admin_marks(const SettingsReading& admin);
    void read_track_marks(const SettingsReading& track);
    void play(std::string_view sound_key) const;

    // rolling_start.cpp
    void run_rolling_start();
    void decide_start();
    void show_red_light();
    void show_green_light();
    void follow_field();
    void follow_car(Player_Car& car, const CarsList& lap_counter, Signals& signals) const;
    bool is_in_light_off_window(double total_position) const;

    // race_safety_car.cpp
    bool is_deployed() const { return show_pacemond && race_safety_car; }
    void deploy();
    void count_simulator_laps();
    void check_restart();
    void await_first_car();
    Crossings find_crossings() const;
    void arm_restart();
    bool is_own_lap_over() const;

    // lap_trace.cpp
    void begin_trace(double now);
};

}  // namespace marvessa
