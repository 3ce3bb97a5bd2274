/*
 * Publishes Boxvale to script code, together with the session and status constants. Methods and
 * fields go out under their C++ names, so renaming a member here changes what scripts must call.
 * Positions are the exception: each goes out as three plain numbers.
 */
#include "boxvale.hpp"
#include "core/lap.hpp"
#include "host/tables.hpp"

using namespace marvessa;

// XYZ_FIELDS(car_position) yields car_position_x, car_position_y and car_position_z, bound to the
// members x, y and z. The expansion starts without a dot, because the chain below writes it.
#define XYZ_FIELDS(name) FIELD_AS(name##_x, name.x).FIELD_AS(name##_y, name.y).FIELD_AS(name##_z, name.z)

MARVESSA_MODULE(boxvale, "The pit lane model.") {
    add_session_constants(module);
    add_status_constants(module);

    // _is_between publishes the free function, which takes the car's position as an argument;
    // _is_car_between uses the stored one.
    component_class<Boxvale>(module, "Boxvale", "Tracks whether the local car is in the pit lane or its box.")
        .METHODS(_read_settings, _new_session, _ac_update, _compute_boxvale_normalized_length)
        .METHOD_AS(_is_between, is_between, "car_position", "start_position", "end_position")
        .METHOD(_is_car_between, "start_position", "end_position")
        .METHOD(_check_boxvale_penalty_start_position, "normalized_position")
        .METHOD(_check_boxvale_penalty_end_position, "normalized_position")
        .FIELDS(sim_info, circfold, track_length, first_ac_update)
        .FIELDS(in_boxvale, in_pit_stop, was_in_boxvale, was_in_pit_stop, entry_speed, in_lane_flag_gap)
        .FIELDS(car_normalized_position, last_car_normalized_position)
        .FIELDS(normalized_start_position, start_position_set, start_position_from_settings)
        .FIELDS(normalized_end_position, end_position_set, end_position_from_settings)
        .FIELDS(normalized_penalty_start_position, penalty_start_position_set)
        .FIELDS(normalized_penalty_end_position, penalty_end_position_set)
        .FIELDS(pit_stop_position_set, force_in_boxvale, qualify_double_outlap, boxvale_normalized_length)
        .XYZ_FIELDS(car_position)
        .XYZ_FIELDS(start_position)
        .XYZ_FIELDS(end_position)
        .XYZ_FIELDS(pit_stop_position);
}
