// Running wide at the last corner carries speed into the next lap. A driver who did so must cross the line
// slowly, or lose the lap that begins there.
#include "cutting.hpp"

namespace marvessa {
namespace {

constexpr std::string_view LAST_SECTOR_NEWS = "Cutting at last sector lap {0}, lap {1} invalid";

}  // namespace

void Cutting::follow_last_sector() {
    if (in_boxvale) {
        qualify_sector_cutting = next_qualify_lap_invalid = false;
    } else if (!session_ended_temp && !session_ended) {
        _qualify_sector();
    }
}

// Like a cut, it lasts from too many wheels out until all are back; but nothing excuses it.
void Cutting::_qualify_sector() {
    const bool still_out = qualify_sector_cutting && number_of_tyres_out > 0;
    qualify_sector_cutting = still_out || number_of_tyres_out > wheels_out_permitted;
    if (qualify_sector_cutting) _in_qualify_sector_cutting_area();
}

void Cutting::_in_qualify_sector_cutting_area() {
    if (!next_qualify_lap_invalid)
        next_qualify_lap_invalid = is_car_in_any(invalidate_next_qualify_lap_sectors);
}

// "Slowly" is measured against the driver's own fastest clean crossing. True when the lap that begins here
// is lost.
bool Cutting::judge_line_speed(Int session) {
    if (!next_qualify_lap_invalid) {
        if (has_rules(session) && current_speed > max_start_lap_speed) max_start_lap_speed = current_speed;
        return false;
    }
    if (lap_under_way.after_end) return false;
    next_qualify_lap_invalid = false;
    const bool too_fast = current_speed > max_start_lap_speed * qual_slow_down_speed_ratio;
    if (too_fast && judges_laps(session)) lap_under_way.lost_at_line = invalid_lap_flag(session) = true;
    return too_fast;
}

void Cutting::lose_lap_at_line(Int session) {
    _set_current_lap_invalid();
    if (session == AC_SESSION_RACE) {
        const Int lap = online_obj.cars_list().local_lap_number();
        chat._add_message(CHAT_INFO, fill_in(LAST_SECTOR_NEWS, lap - 1, lap));
    } else if (judges_laps(session)) {
        chat._add_message(CHAT_INFO, fill_in(LAST_SECTOR_NEWS, finished_lap.number, current_lap));
        notarel._add_new_blinking("Cutting at last corner! Invalid lap, slow down", BLINKING);
        announcer(SOUND_CUTTING).play_sound();
    }
}

}  // namespace marvessa
