#pragma once

#include <array>
#include <optional>
#include <vector>

#include "car.hpp"
#include "host/component.hpp"
#include "host/settings_reading.hpp"
#include "python/binder.hpp"

namespace marvessa {

// How close and how fast a car behind must be for a blue flag.
struct Thresholds {
    Number time;            // seconds
    Number distance;        // metres
    Number spline;          // the same distance as a part of the lap
    Int speed_trigger = 0;  // km/h
};

// Follows every car slot and decides, anew in each frame, whether the local driver must let a car by.
class Cars_On_The_Track : public Component {
public:
    using Component::Component;

    // tracking.cpp
    void _ac_main();
    void _read_settings();
    void say_overruled_times(const SettingsReading& rules, const Document& admin) const;
    void _new_session();
    void _end_session() { session_ended = true; }
    void _save_cars_position();

    // blue_flag.cpp
    void _ac_update();
    bool _race_blue_flag() const;
    bool _qualify_blue_flag() const;
    static std::array<Number, 3> _get_race_distance(const py::Ref<Car>& car);  // laps, position, distance
    static double _distance_2d(const std::vector<double>& v1, const std::vector<double>& v2);

    Telemetry sim_info;
    RulesView rulefold;
    TrackView circfold;
    PitLaneView boxvale;
    SafetyCarView safety_car;

    Thresholds race;
    Thresholds qualify;  // practice too
    double track_length = 0;
    double end_outlap_norm_position = 0;

    Int cars_count = 0;
    std::vector<py::Ref<Car>> cars_list;  // in slot order
    bool session_ended = false;
    bool blue_flag = false;

private:
    struct Follower {
        double gap;  // a part of the lap
        double kmh;
    };

    // A visit calls the host, which may call back and build the table anew.
    template <class Visit>
    void for_each_car(const Visit& visit) const {
        for (std::size_t slot = 0; slot < cars_list.size(); ++slot) visit(*py::Ref<Car>(cars_list[slot]));
    }

    void log_thresholds(std::string_view session, const Thresholds& thresholds) const;
    // In qualifying and practice the laps under way still count after the end, and so do their blue flags.
    bool has_ended(const Graphics& graphics) const { return session_ended && graphics.is_race(); }

    const Car& local_car() const { return *cars_list.at(LOCAL_CAR); }
    bool is_local_car_in_pits() const { return boxvale.in_pit_stop() || boxvale.in_boxvale(); }
    std::optional<Follower> closest_follower(const Thresholds& thresholds, const auto& is_watched,
                                             const auto& has_right_of_way) const;
    bool is_closing_in(const std::optional<Follower>& follower, const Thresholds& thresholds) const;
    std::optional<Int> race_laps() const;
};

}  // namespace marvessa
