// The services that the entry script places on the context.
#pragma once

#include <optional>
#include <string_view>

#include "core/vocabulary.hpp"
#include "host/simulator.hpp"

namespace marvessa {

struct Chat : py::Object {
    void _add_message(std::string_view prefix, std::string_view text) const {
        call("_add_message"_name, prefix, text);
    }
};

struct Sound : py::Object {
    void _new_sound(std::string_view key, std::string_view name) const { call("_new_sound"_name, key, name); }
    void _play_sound(std::string_view key) const { call("_play_sound"_name, key); }
};

// The driver's own preferences. `word` is a window's settings word, such as "notarel".
struct UserSettings : py::Object {
    Pixel position(std::string_view word) const {
        return attr(fill_in("_get_{0}_position", word)).invoke<Pixel>();
    }
    void store_position(std::string_view word, Int x, Int y) const {
        attr(fill_in("_set_{0}_position", word)).invoke(x, y);
    }
    Number size(std::string_view word) const { return attr(fill_in("_get_{0}_size", word)).invoke<Number>(); }
    Rgb rgb_color(std::string_view word) const {
        return attr(fill_in("_get_{0}_rgb_color", word)).invoke<Rgb>();
    }

    double _get_notarel_duration() const { return call<double>("_get_notarel_duration"_name); }  // seconds
    bool _get_corvane_sound() const { return call<bool>("_get_corvane_sound"_name); }
    bool _get_wingtel_sound() const { return call<bool>("_get_wingtel_sound"_name); }
    bool _get_drs_use_sound() const { return call<bool>("_get_drs_use_sound"_name); }
    ATTRIBUTE(double, haskin_distance)  // metres
};

// Counts laps as the server does, which can lag behind the simulator's own count.
struct CarsList : py::Object {
    Int _get_cars_count() const { return checked_cars_count(call<Int>("_get_cars_count"_name)); }
    Int _get_lap_completed(Int car_id) const { return call<int>("_get_lap_completed"_name, car_id); }

    // The lap that the local car is driving, as chat lines name it.
    Int local_lap_number() const { return _get_lap_completed(LOCAL_CAR) + 1; }
};

// Messages for the server side; the entry script drains the list.
struct MessageList : py::Object {
    void append(std::string_view name, const std::optional<Bytes>& payload) const {
        call("append"_name, std::vector{py::to_python(name), py::none(), py::to_python(payload)});
    }
};

}  // namespace marvessa
