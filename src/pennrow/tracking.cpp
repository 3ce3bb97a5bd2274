// The table of cars, and the settings of the blue flag.
#include "cars_on_the_track.hpp"
#include "core/lap.hpp"
#include "host/settings_reading.hpp"

namespace marvessa {
namespace {

constexpr std::string_view SECTION = "Blue_Flag";
constexpr double DEFAULT_SECONDS = 2.5;
constexpr Int DEFAULT_MIN_SPEED = 30;  // km/h
// A part of the lap, 1 being the line. With it follow_outlap takes 0.5 as the half: a car seen
// between 0.5 and 1 is driving its out-lap, and a later place between 0 and 0.5 ends it.
constexpr double DEFAULT_OUTLAP_END = 1;

// Metres per second. No car is faster, so none from further back can arrive within the time threshold.
constexpr double TOP_SPEED = 500 / 3.6;

// Each car's id equals its index in the list, which local_car() relies on when it looks up
// LOCAL_CAR. A count of 0 gives an empty list.
std::vector<py::Ref<Car>> empty_slots(Int count) {
    std::vector<py::Ref<Car>> cars;
    for (Int car_id = 0; car_id < count; ++car_id) cars.push_back(py::Ref<Car>::make(car_id));
    return cars;
}

// The local car counts as connected without asking the simulator. A car that has left is reset
// once, on the change, so the next driver in the slot starts without the old laps and places.
void follow_connection(Car& car) {
    if (car.car_id == LOCAL_CAR || ac::isConnected(car.car_id)) {
        car._set_connected();
    } else if (car.connected) {
        car._set_disconnected();
    }
}

}  // namespace

// The views and the car table are set up before _read_settings, which reads from rulefold and
// circfold and fills the thresholds cleared here.
void Cars_On_The_Track::_ac_main() {
    sim_info = online_obj.sim_info();
    rulefold = online_obj.rulefold();
    circfold = online_obj.circfold();
    boxvale = online_obj.boxvale();
    safety_car = online_obj.safety_car();
    session_ended = blue_flag = false;
    race = qualify = {};
    cars_count = ac::getCarsCount();
    log("__init__ - cars_count: {0}", cars_count);
    cars_list = empty_slots(cars_count);
    _read_settings();
}

// _read_settings spells these same keys out again, so a renamed key has to change in both places
// or the message will name the wrong ones.
constexpr std::string_view TIMES[] = {"RACE_TIME_THRESHOLD", "QUALIFY_TIME_THRESHOLD"};

// The penalty settings' times that an admin section leaves out are not read: the default holds for them.
void Cars_On_The_Track::say_overruled_times(const SettingsReading& rules, const Document& admin) const {
    std::vector<std::string_view> left_out;
    std::ranges::copy_if(TIMES, std::back_inserter(left_out),
                         [&](auto key) { return !admin.written(SECTION, key); });
    // If the admin section has only the race time, this reads "2.5, as the admin settings have a
    // [Blue_Flag] that leaves it out"; if it has neither, it ends in "leaves them out".
    const std::string used = fill_in("{0}, as the admin settings have a [{1}] that leaves {2} out",
                                     DEFAULT_SECONDS, SECTION, left_out.size() > 1 ? "them" : "it");
    rules.say_passed_over(SECTION, left_out, used);
}

// A section in the admin settings overrules both times, even one that it leaves out, but never the speeds.
void Cars_On_The_Track::_read_settings() {
    const Document admin = rulefold.ac_config();
    const SettingsReading rules{*this, rulefold.guarded_config(), PENALTY_FILE};
    // Suppose the admin section sets only the race time, to 3, and the penalty settings set the
    // qualifying time to 4: the race gets 3 and qualifying gets the default 2.5, not 4.
    const SettingsReading times = admin.has_section(SECTION) ? rules.of(admin, ADMIN_FILE) : rules;
    race.time = times.real_or(SECTION, "RACE_TIME_THRESHOLD", DEFAULT_SECONDS);
    qualify.time = times.real_or(SECTION, "QUALIFY_TIME_THRESHOLD", DEFAULT_SECONDS);
    if (admin.has_section(SECTION)) say_overruled_times(rules, admin);
    race.speed_trigger = rules.whole_or(SECTION, "RACE_MIN_SPEED", DEFAULT_MIN_SPEED);
    qualify.speed_trigger = rules.whole_or(SECTION, "QUALIFY_MIN_SPEED", DEFAULT_MIN_SPEED);

    // Needs the times read above. 2.5 seconds at 138.9 m/s make about 347 metres, which is about
    // 0.069 of a 5000 metre lap.
    race.distance = TOP_SPEED * race.time;
    qualify.distance = TOP_SPEED * qualify.time;
    track_length = ac::getTrackLength();
    race.spline = lap_fraction(race.distance.real(), track_length);
    qualify.spline = lap_fraction(qualify.distance.real(), track_length);
    // This one depends on the track, so it comes from the track's settings and no admin section
    // touches it.
    end_outlap_norm_position =
        rules.of(circfold.guarded_config(), TRACK_FILE)
            .real_or("Qualify_Blue_Flag", "End_Outlap_Norm_Position", DEFAULT_OUTLAP_END);

    log_thresholds("QUALIFY", qualify);
    log("_read_settings - end_outlap_norm_position: {0}", end_outlap_norm_position);
    log_thresholds("RACE", race);
}

void Cars_On_The_Track::log_thresholds(std::string_view session, const Thresholds& thresholds) const {
    log("_read_settings - {0} spline_threshold: {1}", session, thresholds.spline);
    log("_read_settings - {0} distance_threshold: {1}", session, thresholds.distance);
    log("_read_settings - {0} time_threshold: {1}", session, thresholds.time);
    log("_read_settings - {0} speed_trigger_threshold: {1}", session, thresholds.speed_trigger);
}

// The Car objects stay in the table and only their progress is cleared: connected lies outside
// CarProgress and survives the reset.
void Cars_On_The_Track::_new_session() {
    session_ended = blue_flag = false;
    for_each_car([](Car& car) { car._reset(); });
}

void Cars_On_The_Track::_save_cars_position() {
    const Graphics graphics = sim_info.graphics();
    // After the end of a race the table keeps the last places and laps it saw.
    if (has_ended(graphics)) return;
    const CarsList lap_counts = online_obj.cars_list();
    // The order matters for each car: a lost connection is settled before any reading, and
    // _set_position comes before follow_outlap, which works on the place and the simulator's lap
    // count stored there.
    for_each_car([&](Car& car) {
        follow_connection(car);
        if (!car.connected) return;
        const Int laps = lap_counts._get_lap_completed(car.car_id);
        car._set_position(laps, ac::spline_position(car.car_id));
        // No out-lap is followed in a race, so only the pit state is written.
        if (graphics.is_race()) {
            car.in_boxvale = ac::in_pit_lane_or_box(car.car_id);
        } else {
            car.follow_outlap(ac::in_pit_lane_or_box(car.car_id), end_outlap_norm_position);
        }
    });
}

}  // namespace marvessa
