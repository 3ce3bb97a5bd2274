// What the speeding window shows.
#include "haskin.hpp"

#include "core/lap.hpp"
#include "host/library.hpp"

namespace marvessa {
namespace {

constexpr double GAP_SECONDS = 1;
constexpr Int YELLOW_ABOVE_KMH = 80;  // on the approach, whatever the pit lane's limit is

constexpr double HALF_LAP = 0.5;
constexpr double FAR_AWAY = 999999;      // metres
constexpr double BEND_ALLOWANCE = 1.05;  // the way along the track is longer than the straight line

}  // namespace

void Haskin::_ac_main() {
    app_path = online_obj.app_path();
    objects_path = online_obj.objects_path();
    sim_info = online_obj.sim_info();
    settings = online_obj.settings();
    boxvale = online_obj.boxvale();
    speeding = online_obj.speeding();
    app_showed = true;
    EntryVerdict::operator=({});
    track_length = ac::getTrackLength();
    log("Track length: {0}", track_length);
    create_window();
    panel.create(ac_gui, PictureMaker(ac_gui, app_path, objects_path), "Speed", SETTINGS_SPEEDING_TEXT,
                 SETTINGS_SPEEDING_DISTANCE_TEXT);
    _hide_app();
    _hide_settings();
}

void Haskin::_new_session() {
    _hide_app();
    EntryVerdict::operator=({});
}

void Haskin::_set(const UserSettings& new_settings, Number app_position_x, Number app_position_y) {
    Anchor anchor = adopt(new_settings, app_position_x, app_position_y);
    anchor.color = text_color();
    panel.lay_out_from(anchor);
}

void Haskin::_render_app() {
    if (advance_display() && !speeding.hide_haskin()) {
        _show_app();
        return;
    }
    _hide_app();
    if (boxvale.fully_out() && in_boxvale) in_boxvale = speed_set = false;
}

// From the approach to the verdict, and from there to nothing until the car is out again.
// True while there is something to show.
bool Haskin::advance_display() {
    const double now = wall_clock();
    if (is_due(hide_speeding_time, now)) {
        end_verdict(now);
        return false;
    }
    if (speed_set) return true;
    if (in_boxvale || !is_due(next_speeding_time, now)) return false;
    if (!speeding.entry_boxvale()) return boxvale.start_position_set() && measure_approach();
    begin_verdict(now);
    return true;
}

void Haskin::begin_verdict(double now) {
    in_boxvale = true;
    if (hide_speeding_time != 0) return;  // the time of a verdict that was hidden early is still running
    hide_speeding_time = now + settings._get_notarel_duration();
    speed_set = true;
}

void Haskin::end_verdict(double now) {
    next_speeding_time = now + GAP_SECONDS;
    hide_speeding_time = 0;
    speed_set = false;
}

// True when the car is near the entry both along the track and in a straight line, which gives `distance`.
bool Haskin::measure_approach() {
    const Graphics graphics = sim_info.graphics();
    const double along_track = metres_along_track_to_entry(graphics);
    const double range = settings.haskin_distance();
    const bool is_near = along_track <= range * BEND_ALLOWANCE;
    if (!is_near) return false;

    const WorldPosition car = graphics.carCoordinates();
    const Int metres = rounded(straight_distance(car, boxvale.entry_point()));
    if (metres > Number(range)) return false;
    distance = metres;
    return true;
}

// Only the half lap before the entry leads towards it.
double Haskin::metres_along_track_to_entry(const Graphics& graphics) const {
    const double entry = boxvale.normalized_start_position();
    const double car = graphics.normalizedCarPosition();
    if (!boxvale._is_between(car, lap_before(entry, HALF_LAP), entry)) return FAR_AWAY;
    const bool line_lies_between = entry < car;
    return ((line_lies_between ? entry + 1 : entry) - car) * track_length;
}

void Haskin::_show_app() {
    const Int kmh = speed_set ? speeding.speed() : rounded(sim_info.physics().speedKmh());
    panel.upper.display.set_text(speed_reading_.text_of({kmh}));
    panel.lower.display.set_text(speed_set ? "" : distance_reading_.text_of({distance}));
    light_lamp(kmh);
    if (app_showed) return;
    panel.show_lines();
    app_showed = true;
}

void Haskin::light_lamp(Int kmh) const {
    const bool red = speed_set && kmh > speeding.speed_limit();
    const bool yellow = !speed_set && kmh > YELLOW_ABOVE_KMH;
    panel.red.set_visible(red);
    panel.yellow.set_visible(yellow);
    panel.green.set_visible(!red && !yellow);
}

void Haskin::_hide_app() {
    if (!app_showed) return;
    panel.hide_display();
    app_showed = false;
}

}  // namespace marvessa
