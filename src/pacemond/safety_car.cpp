// The engine's start-up, its settings and its frame.
#include "safety_car.hpp"

#include "core/lap.hpp"

namespace marvessa {
namespace {

constexpr std::string_view SECTION = "Safety_Car";

// These two stand in for marks that the track's file does not give; the admin's marks have no such
// defaults.
constexpr double DEFAULT_LIGHT_OFF_POSITION = 0.6;
constexpr double DEFAULT_START_POSITION = 0.99;
constexpr Number DEFAULT_GREEN_LIGHT_DELAY = 3;  // seconds
// The same delay in words for the messages, to be kept in step with the number above.
constexpr std::string_view DEFAULT_DELAY_TEXT = "3";
constexpr std::string_view TRACK_MARKS = "the track's marks are used";

// Metres.
constexpr double LIGHT_OFF_WINDOW = 100;
constexpr double RESTART_BEFORE_LINE = 5;
constexpr double RESTART_AFTER_LINE = 50;

Number delay_or_default(std::optional<Number> setting) {
    return setting.value_or(DEFAULT_GREEN_LIGHT_DELAY);
}

}  // namespace

// The order matters. The handles come first because the later steps use them, the track length
// must be known before the settings turn metres into a part of the lap, and the field is listed
// last because it needs both the car count and the safety car's model.
void Safety_Car::_ac_main() {
    sim_info = online_obj.sim_info();
    settings = online_obj.settings();
    rulefold = online_obj.rulefold();
    circfold = online_obj.circfold();
    notarel = online_obj.notarel();
    penalties = online_obj.penalties();
    sound = online_obj.sound();
    _new_session();
    measure_track();
    sound._new_sound(SOUND_RED_LIGHT, "beep_red_light");
    sound._new_sound(SOUND_GREEN_LIGHT, "beep_green_light");
    sound._new_sound(SOUND_SAFETY_CAR, "safety_car");
    sound._new_sound(SOUND_SAFETY_CAR_THIS_LAP, "safety_car_this_lap");
    _read_settings();
    list_field();
}

void Safety_Car::measure_track() {
    cars_count = ac::getCarsCount();
    track_length = ac::getTrackLength();
    // The two bounds lie on either side of the line, so the minimum is the larger number: on a
    // 4000 m track they are 0.99875 and 0.0125.
    normalized_restart_position_min = 1 - lap_fraction(RESTART_BEFORE_LINE, track_length);
    normalized_restart_position_max = lap_fraction(RESTART_AFTER_LINE, track_length);
    log("__init__ - cars_count: {0}", cars_count);
    log("__init__ - track length: {0}", track_length);
    log("__init__ - normalized_restart_position_min: {0}", normalized_restart_position_min);
    log("__init__ - normalized_restart_position_max: {0}", normalized_restart_position_max);
}

// The safety car leads the field, so it must not be the car that switches the lights.
void Safety_Car::list_field() {
    cars_list_new.clear();
    for (Int car_id = 0; car_id < cars_count; ++car_id) {
        // Every car of the safety car's model is left out, so an index in this list need not equal
        // the car id: if car 0 is the safety car, entry 0 holds car 1.
        if (ac::getCarName(car_id) != car_model) cars_list_new.push_back(py::Ref<Player_Car>::make(car_id));
    }
}

void Safety_Car::_read_settings() {
    const SettingsReading admin{*this, rulefold.guarded_ac_config(), ADMIN_FILE};
    car_model = admin.text(SECTION, "CAR_MODEL", {"no car is the safety car"}).value_or("");
    safety_car_start = admin.flag_or(SECTION, "RACE_START_BEHIND_SC", false);
    if (safety_car_start) {
        start_position_admin_override = read_admin_marks(admin);
        // Runs only when the admin's marks were refused, and then sets both positions and the
        // delay.
        if (!start_position_admin_override) read_track_marks(admin.of(circfold.guarded_config(), TRACK_FILE));
        // Derived last, from whichever source won. On a 5000 m track 100 m is 0.02 of a lap, so a
        // light-off at 0.6 ends at 0.62. One at 0.99 ends at 1.01, which still works because it is
        // compared with completed laps plus the place on the lap.
        normalized_light_off_position_end =
            normalized_light_off_position + lap_fraction(LIGHT_OFF_WINDOW, track_length);
    }

    log("_read_settings - safety_car_model: {0}", car_model);
    log("_read_settings - safety_car_start: {0}", safety_car_start);
    if (!safety_car_start) return;
    log("_read_settings - normalized_light_off_position: {0}", normalized_light_off_position);
    log("_read_settings - normalized_light_off_position_end: {0}", normalized_light_off_position_end);
    log("_read_settings - normalized_start_position: {0}", normalized_start_position);
    log("_read_settings - green_light_delay: {0}", green_light_delay);
}

// The admin's marks hold over the track's only when both positions are given.
bool Safety_Car::read_admin_marks(const SettingsReading& admin) {
    // Both positions are read before either is stored, so a refusal leaves the marks untouched and
    // never mixes the two sources.
    const auto light_off = rulefold._get_normalized_light_off_position();
    if (!light_off) {
        admin.say_misread(SECTION, "NORMALIZED_LIGHT_OFF_POSITION", {TRACK_MARKS});
        return false;
    }
    const auto start = rulefold._get_normalized_start_position();
    if (!start) {
        admin.say_misread(SECTION, "NORMALIZED_START_POSITION", {TRACK_MARKS});
        return false;
    }
    normalized_light_off_position = *light_off;
    normalized_start_position = *start;
    admin.say_if_beyond(SECTION, "NORMALIZED_LIGHT_OFF_POSITION", *light_off);
    const auto delay = rulefold._get_green_light_delay();
    // A missing delay does not reject the admin's positions; only the delay falls back, to 3
    // seconds.
    if (!delay) admin.say_misread(SECTION, "GREEN_LIGHT_DELAY", {DEFAULT_DELAY_TEXT});
    green_light_delay = delay_or_default(delay);
    return true;
}

// Each mark falls back by itself, unlike the admin's: a track that gives only a start position of
// 0.95 gets 0.6, 0.95 and 3 seconds.
void Safety_Car::read_track_marks(const SettingsReading& track) {
    normalized_light_off_position =
        track.real_or(SECTION, "NORMALIZED_LIGHT_OFF_POSITION", DEFAULT_LIGHT_OFF_POSITION);
    normalized_start_position = track.real_or(SECTION, "NORMALIZED_START_POSITION", DEFAULT_START_POSITION);
    green_light_delay = delay_or_default(track.real(SECTION, "GREEN_LIGHT_DELAY", {DEFAULT_DELAY_TEXT}));
}

void Safety_Car::_new_session() {
    // Assigns only the session part of the object, so settings, marks and the list of cars
    // survive. It also clears `session_ended`, which lets `_ac_update` work again.
    SafetyCarSession::operator=({});
    for (const auto& car : cars_list_new) car->_initialize();
}

// After a red flag or the end of the session, everything stays as it is until the next session.
void Safety_Car::_ac_update() {
    if (session_ended) return;
    // This also settles, on the first race frame, whether there is a formation lap. The restart
    // check after it does nothing unless a race safety car is deployed with its lights off.
    run_rolling_start();
    check_restart();
}

// A failing sound is not caught here, so callers change their state before they play; the green
// light does its own guarded call instead.
void Safety_Car::play(std::string_view sound_key) const {
    if (settings._get_corvane_sound()) sound._play_sound(sound_key);
}

}  // namespace marvessa
