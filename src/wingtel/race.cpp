// The frame: following the field over the detection lines, and the local car through the zones.
#include "core/lap.hpp"
#include "host/library.hpp"
#include "wingtel.hpp"

namespace marvessa {
namespace {

// From one place to a later one, across the line too.
double way_along(double from, double to) {
    return to >= from ? to - from : to + 1 - from;
}

}  // namespace

// The flap may be open for a single frame, so it is read first, and with it where the pit lane saw the car in
// this frame. What a frame read and did not get to judge is judged in the next one, before that frame's own.
// Nothing judges a flap read after the end of the race.
void Wingtel::_ac_update() {
    if (!is_on()) return;
    if (!missed_flap) {
        missed_flap = flap;
        missed_place = place;
        missed_time = field_time;
    }
    flap = place = field_time = std::nullopt;
    if (!end_session) {
        frame_flap();
        place = boxvale.car_normalized_position();
    }
    sim_info.graphics().is_race() ? _ac_update_race() : mirror_simulator();
    flap = missed_flap = place = missed_place = missed_time = std::nullopt;
}

double Wingtel::frame_flap() {
    if (!flap) flap = sim_info.physics().drs();
    return *flap;
}

// Outside races there is nothing to judge. Each sound plays at most once while DRS stays available.
void Wingtel::mirror_simulator() {
    if (!ac::drs_available(LOCAL_CAR)) {
        show_drs_type = DRS_OFF;
        play_sound_drs_enabled = sound_drs_available = true;
        is_in_pit = false;
        return;
    }
    const auto in_pits = [this] { return boxvale.in_pit_stop() || boxvale.in_boxvale(); };
    show_drs_type = in_pits() ? DRS_RED : DRS_GREEN;
    if (show_drs_type == DRS_RED) is_in_pit = true;
    if (!is_in_pit && sound_drs_available) {
        sound_availability();
        sound_drs_available = false;
    }
    if (frame_flap() != 0 && !in_pits()) sound_opening();
}

// Once racing has ended, by the session's end or a red flag, the flap is free.
void Wingtel::_ac_update_race() {
    if (missed_flap) judge_missed_frame();
    if (end_session || penalties.racing_ended()) {
        show_drs_type = DRS_OFF;
        return;
    }
    if (first_ac_update) begin_race();
    obey_server();

    const double now = wall_clock();
    field_time = now;
    for (Int id = 0; const auto car = car_with_id(id); ++id) follow(*car, now);

    const auto local_car = car_with_id(LOCAL_CAR);
    if (local_car && (*local_car)->norm_pos) {
        judge(*local_car, frame_flap());
    } else {
        show_drs_type = DRS_OFF;
    }
}

// A frame that failed after reading the flap is judged where it read the local car, before the car moves on:
// the flap, and a pass over a detection line on the way there. A frame that failed before it placed the car
// there has it placed now. The server's orders that stood in that frame hold for it.
void Wingtel::judge_missed_frame() {
    const double flap_read = missed_flap.value();  // copied, since a call into the host may call back
    const std::optional<double> place_read = missed_place;
    const auto local_car = car_with_id(LOCAL_CAR);
    if (!first_ac_update && local_car) {
        obey_server();
        if (place_read) follow(*local_car, missed_time ? *missed_time : wall_clock(), place_read);
        if ((*local_car)->norm_pos) judge(*local_car, flap_read);
    }
    missed_flap = missed_place = std::nullopt;
}

void Wingtel::begin_race() {
    if (!online_obj.race_session_already_started()) set_starting_enable_lap();
    for (const CarRef& car : cars_list.value()) car->_initialize();
    first_ac_update = false;
}

std::optional<CarRef> Wingtel::car_with_id(Int id) const {
    const std::vector<CarRef>& cars = cars_list.value();
    if (id < 0 || id >= std::ssize(cars)) return std::nullopt;
    return cars[static_cast<std::size_t>(id)];
}

// A car is timed at the detection lines only while it races: out of the pits in this frame and in the last.
// The local car may be placed where a frame that failed read it.
void Wingtel::follow(const CarRef& car, double now, std::optional<double> read_place) {
    const bool was_connected = car->connected;
    follow_connection(car);
    if (!car->connected || car->safety_car == true) return;

    const bool was_in_pits = car->in_boxvale == true;
    const std::optional<double> last_position = was_connected && !was_in_pits ? car->norm_pos : std::nullopt;
    const double position = read_place ? *read_place : ac::spline_position(car->id);
    // Read before the position is kept, as is the lap of a pass over a detection line, so that a read that
    // fails leaves the passage to the next frame.
    const bool in_pits = car->id == LOCAL_CAR ? boxvale.in_pits() : ac::in_pit_lane_or_box(car->id);
    const std::optional<double> timed_from = in_pits ? std::nullopt : last_position;
    const auto lap = passes_detection_line(timed_from, position)
                         ? std::optional(online_obj.cars_list()._get_lap_completed(car->id))
                         : std::nullopt;
    car->norm_pos = position;
    if (car->id == LOCAL_CAR && !read_place) place.reset();  // the car is placed in this frame

    if (in_pits && !was_in_pits) car->_set_in_boxvale();
    if (!in_pits && was_in_pits) car->in_boxvale = false;
    if (!in_pits) time_detection_lines(*car, timed_from, position, now, lap);
    car->followed_at = now;
}

void Wingtel::follow_connection(const CarRef& car) const {
    const bool connected = ac::is_surely_connected(car->id);
    if (connected == car->connected) return;
    if (connected) {
        car->_set_connected();
        car->safety_car = _check_safety_car_model(car);
    } else {
        car->_set_disconnected();
    }
}

bool Wingtel::passes_detection_line(std::optional<double> from, double to) const {
    return from && std::ranges::any_of(
                       zones(), [&](const Zone& zone) { return passes_line(*from, to, zone.detection); });
}

void Wingtel::time_detection_lines(const Car& car, std::optional<double> from, double to, double now,
                                   std::optional<Int> lap) const {
    for (const auto& state : car.drs_zones_list) {
        state->cross_detec_now = false;
        const double line = zone_of(*state).detection;
        if (from && lap && passes_line(*from, to, line))
            state->_set_crossing_detection(crossing_time(car, *from, to, line, now), *lap);
    }
}

// A car that a frame which failed did not read is timed as that frame would have timed it, by where it was
// then on its steady way from its last place: a car that passed the line just ahead of the local car keeps
// its gap.
double Wingtel::crossing_time(const Car& car, double from, double to, double line, double now) const {
    const std::optional<double> read_at = car.followed_at;
    if (!missed_time || !read_at || *read_at >= *missed_time || now <= *missed_time) return now;
    const double share = (*missed_time - *read_at) / (now - *read_at);
    return passes_line(from, lap_after(from, way_along(from, to) * share), line) ? *missed_time : now;
}

// Where activation zones overlap, the first of the document is the one that counts.
void Wingtel::judge(const CarRef& car, double flap) {
    for (const auto& state : car->drs_zones_list) {
        update_permission(car, *state);
        update_activation(car, *state);
    }
    update_enabling(car);

    show_drs_type = DRS_OFF;
    for (const auto& state : car->drs_zones_list) {
        if (state->curr_activ_zone == true) return judge_activation_zone(*state, flap);
    }
}

// DRS is earned at the detection line and kept to the end of the zone, unless the car goes into the pits.
void Wingtel::update_permission(const CarRef& car, DRS_Zone& state) const {
    const bool in_zone = _check_in_drs_zone(car, zone_of(state));
    if (!in_zone) state.use_enabled = state.curr_activ_zone_pit = false;
    if (state.cross_detec_now == true && is_close_behind_another(state)) state.use_enabled = true;
    if (in_zone && car->in_boxvale == true && !state.curr_activ_zone_pit) {
        state.curr_activ_zone_pit = true;
        state.use_enabled = false;
    }
}

// The gap rule. Any car ahead will do, whatever lap it is on and wherever it has gone since.
bool Wingtel::is_close_behind_another(const DRS_Zone& state) const {
    const double own_time = state.cross_detec_timestamp.value();
    return std::ranges::any_of(cars_list.value(), [&](const CarRef& other) {
        const auto time =
            other->drs_zones_list.at(static_cast<std::size_t>(state.ind))->cross_detec_timestamp;
        return other->id != LOCAL_CAR && time && *time < own_time && own_time - *time < drs_gap.value();
    });
}

// A car enters an activation zone only after it has been seen outside, so not by starting in one.
void Wingtel::update_activation(const CarRef& car, DRS_Zone& state) const {
    const Zone zone = zone_of(state);
    const bool inside = _check_in_drs_zone(car, zone) && _check_in_activation_zone(car, zone);
    state.enter_activ_zone_now = inside && state.curr_activ_zone == false;
    state.curr_activ_zone = inside;
}

// Every visit of an activation zone has a tally of its own, also one that begins with DRS and loses it.
void Wingtel::judge_activation_zone(const DRS_Zone& state, double flap) {
    const bool allowed = use_enabled && state.use_enabled;
    const bool entering = state.enter_activ_zone_now == true;
    show_drs_type = allowed && !use_unenabled_sc && !state.curr_activ_zone_pit ? DRS_GREEN : DRS_RED;
    if (entering) begin_illegal_use_tally();
    if (!allowed) return judge_flap(flap);
    if (entering) {
        play_sound_drs_enabled = true;
        sound_availability();
    }
    if (flap != 0) sound_opening();
}

void Wingtel::sound_availability() const {
    if (settings._get_wingtel_sound()) sound._play_sound(SOUND_DRS_AVAILABLE);
}

void Wingtel::sound_opening() {
    if (!play_sound_drs_enabled) return;
    if (settings._get_wingtel_sound() && settings._get_drs_use_sound()) sound._play_sound(SOUND_DRS_ENABLED);
    play_sound_drs_enabled = false;
}

}  // namespace marvessa
