#pragma once

#include <optional>

#include "car.hpp"
#include "core/penalty.hpp"
#include "host/announcer.hpp"
#include "host/rule_answer.hpp"
#include "host/settings_reading.hpp"
#include "window/window.hpp"
#include "zones.hpp"

namespace marvessa {

inline constexpr std::string_view SOUND_DRS_AVAILABLE = "drs_available";
inline constexpr std::string_view SOUND_DRS_PENALTY = "drs_penalty";
inline constexpr std::string_view SOUND_DRS_WARNING = "drs_warning";
inline constexpr std::string_view SOUND_DRS_ENABLED = "drs_enabled";  // the flap opens where it may

// What the window shows.
inline constexpr std::string_view DRS_OFF = "off";      // in no activation zone
inline constexpr std::string_view DRS_RED = "red";      // in one, and the flap must stay closed
inline constexpr std::string_view DRS_GREEN = "green";  // in one, and the flap may be opened

// Made at start-up. What lies behind the step that switched DRS control off has no value.
struct DrsSetup {
    std::optional<bool> drs_penalties;  // DRS control is on
    std::string off_by;                 // what keeps DRS control off, as the start-up found it
    std::optional<py::Ref<DRS>> drs_data;
    std::optional<Number> drs_gap;                  // seconds
    std::optional<Int> drs_lap;                     // laps from a start or restart until DRS is enabled
    std::optional<Int> min_drs_speed;               // km/h; below it an open flap is excused
    std::optional<Number> illegal_bonus_time;       // seconds tolerated in one visit of a zone
    std::optional<Number> max_illegal_uses;         // openings tolerated in one visit
    std::optional<bool> enabled_during_safety_car;  // an open flap is judged behind the safety car too
    std::optional<std::string> penalty_type;
    std::optional<Int> penalty_time;
    std::optional<std::vector<CarRef>> cars_list;  // by car id
};

// Whether the race has come far enough for DRS. Laps are completed laps.
struct DrsEnabling {
    bool use_enabled = false;
    std::optional<Number> new_min_laps_enabled;  // the enable lap, in the leader's laps
    std::optional<Int> my_min_laps_enabled;      // the same in the local car's laps, once it has to catch up
    bool test_just_not_zone = false;             // the lap has come, but the car is in an activation zone
    bool use_unenabled_sc = false;               // the server disabled DRS during this activation zone

    // The server's orders wait here for the next race frame.
    std::optional<Number> new_min_laps_enabled_temp;
    bool set_use_unenabled = false;
};

// The tally of one visit of an activation zone in which the flap must stay closed.
struct IllegalUse {
    bool drsPenAwarded = false;
    std::optional<Number> illegal_drs_time_duration = 0;  // seconds
    std::optional<double> last_illegal_drs_time;
    Int illegal_drs_uses = 0;
    std::optional<double> last_drs_used;  // the flap in the frame before
};

// All that starts anew with each session.
struct DrsSession : DrsEnabling, IllegalUse {
    bool first_ac_update = true;
    bool end_session = false;
    std::string_view show_drs_type = DRS_OFF;
    bool play_sound_drs_enabled = true;  // each sound may still be played
    bool sound_drs_available = true;
    bool is_in_pit = false;              // outside races: in the pits at some time since DRS became available
    std::optional<double> flap;          // as this frame read it, first of all
    std::optional<double> missed_flap;   // as a frame that failed before its verdict read it
    std::optional<double> place;         // of the local car as this frame read it, until it is placed there
    std::optional<double> missed_place;  // as a frame that failed before placing the car read it
    std::optional<double> field_time;    // when this frame times the field
    std::optional<double> missed_time;   // when a frame that failed timed it, perhaps not every car
};

// DRS control and its window. In a race the flap may be opened in an activation zone once DRS is enabled, by
// a car that was close behind another at the zone's detection line. In other sessions the simulator decides.
class Wingtel : public SwitchingWindow, public DrsSetup, public DrsSession {
public:
    static constexpr WindowKind KIND{.title = "Marvessa - DRS", .word = "wingtel", .width = 5, .height = 1.8};
    static constexpr int NO_PREVIEW = -1;

    explicit Wingtel(Online_Context context) : SwitchingWindow(std::move(context), KIND) {}

    // settings.cpp
    void _ac_main();
    std::string _get_penalty_list_desc() const { return penalty().setting_text(); }
    RuleAnswer _rule_answer() const {
        return answer_of("DRS", drs_penalties == true, off_by, drs_penalties == true && is_served(penalty()),
                         penalties);
    }

    // zones.cpp
    static bool _check_in_drs_zone(const CarRef& car, const Zone& drs_zone);
    static bool _check_in_activation_zone(const CarRef& car, const Zone& drs_zone);
    bool _check_car_in_drs_zone(const CarRef& car) const;
    bool _check_car_in_activation_zone(const CarRef& car) const;
    bool _check_drs_zone_between_two_laps(const CarRef& car) const;
    bool _check_safety_car_model(const CarRef& car) const;

    // race.cpp
    void _new_session() { DrsSession::operator=({}); }
    void _end_session() { end_session = true; }
    void _ac_update();
    void _ac_update_race();

    // enabling.cpp
    void _set_first_lap_enabled(std::optional<Number> first_lap_drs_enabled);
    void _set_use_unenabled();
    void _race_safety_car_this_lap(const std::vector<py::Object>& green_flag_cars_list);

    // illegal_use.cpp
    void _check_illegal_race_use();

    // window.cpp
    void _force_gui() override;
    void _render_app() override;
    void _hide_app() override;
    void _random_image();

    WarningsView notarel_obj;
    std::optional<std::string> app_path;
    std::optional<std::string> objects_path;
    Telemetry sim_info;
    Sound sound;
    RulesView rulefold;
    Chat chat;
    LedgerView penalties;
    PitLaneView boxvale;
    SafetyCarView safety_car_obj;

    Control drs_green;
    Control drs_red;
    Control drs_off;
    Control drs_settings;
    bool app_showed = true;
    std::string_view last_show_drs_type;  // empty while no state is on show
    double next_time = 0;                 // of the preview's next step
    int current_image = NO_PREVIEW;

private:
    bool is_on() const { return drs_penalties.value(); }
    Penalty penalty() const { return {penalty_type.value(), penalty_time.value()}; }
    const std::vector<Zone>& zones() const { return drs_data.value()->zones_list; }
    Zone zone_of(const DRS_Zone& state) const { return zones().at(static_cast<std::size_t>(state.ind)); }
    std::optional<CarRef> car_with_id(Int id) const;

    // settings.cpp
    void keep_references();
    bool read_settings(const SettingsReading& rules);
    bool has_drs_car(const SettingsReading& rules, std::string_view section);
    bool read_zones(const SettingsReading& rules);
    // What the zones' lines leave to say: each line, and the first that lies off the lap.
    struct ZoneFaults {
        std::vector<std::string> lines;
        std::string first_off_lap;
    };
    ZoneFaults leave_out_zones_off_the_lap();
    bool read_required_keys(const SettingsReading& rules, std::string_view section);
    void read_illegal_use_keys(const SettingsReading& rules, std::string_view section);
    void log_settings() const;
    void build_car_table();

    // race.cpp
    double frame_flap();
    void mirror_simulator();
    void begin_race();
    void follow(const CarRef& car, double now, std::optional<double> read_place = std::nullopt);
    void follow_connection(const CarRef& car) const;
    bool passes_detection_line(std::optional<double> from, double to) const;
    void time_detection_lines(const Car& car, std::optional<double> from, double to, double now,
                              std::optional<Int> lap) const;
    double crossing_time(const Car& car, double from, double to, double line, double now) const;
    void judge_missed_frame();
    void judge(const CarRef& car, double flap);
    void update_permission(const CarRef& car, DRS_Zone& state) const;
    bool is_close_behind_another(const DRS_Zone& state) const;
    void update_activation(const CarRef& car, DRS_Zone& state) const;
    void judge_activation_zone(const DRS_Zone& state, double flap);
    void sound_availability() const;
    void sound_opening();

    // enabling.cpp
    void set_starting_enable_lap();
    void obey_server();
    void update_enabling(const CarRef& car);
    void await_own_lap(const CarRef& car, Int own_lap);
    void await_leader(const CarRef& car, Number enable_lap);
    void enable_outside_zones(const CarRef& car);
    void tell_log_and_console(std::string_view line) const;

    // illegal_use.cpp
    void begin_illegal_use_tally();
    void judge_flap(double flap);
    void judge_open_flap(double flap);
    bool is_excused() const;
    bool uses_up_open_time();
    bool uses_up_openings();
    void enter_penalty();
    void announce_penalty() const;
    Announcer drs_announcer() const;

    // window.cpp
    void build_window();
    void lay_out(const Scale& scale) override;
    void set_placeholders_visible(bool visible) override;
    void clear_state();
    void hide_state_pictures() const;
};

}  // namespace marvessa
