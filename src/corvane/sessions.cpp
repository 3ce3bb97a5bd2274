// The ledger's start-up and settings, and the beginning and the end of a session.
#include <algorithm>

#include "core/lap.hpp"
#include "penalties.hpp"

namespace marvessa {
namespace {

constexpr Int DEFAULT_LAPS_TO_TAKE = 3;
constexpr Int DEFAULT_PENALTY_SECONDS = 20;
constexpr Int DEFAULT_LAST_SECONDS = 360;
constexpr Int DEFAULT_LAST_LAPS = 1;
constexpr std::string_view AT_THE_LINE = "laps are counted at the line";

// The sum of the two lines as they are written, which is the one figure that the driver is told.
Number total_of(const FinalTime& final_time) {
    return to_millisecond(final_time.time_seconds + final_time.not_taken_seconds);
}

// A stop & go whose clock has run owes what its clock shows.
Number owed_stop_time(Number left) {
    return left.is_whole() ? left : Number(static_cast<double>(owed_tenths(left.real())) / 10);
}

// Nor are the laps used without the seconds: laps that are not understood are said, and laps that would
// switch the ledger off or be cut down say the missing seconds, with the defaults that hold instead.
std::optional<Int> read_laps(const SettingsReading& rules, bool seconds_read, Instead defaults) {
    const auto laps =
        (seconds_read ? rules : rules.quiet()).whole("General", "LAPS_TO_TAKE_PENALTY", defaults);
    if (seconds_read) return laps;
    if (!laps) rules.say_misread("General", "LAPS_TO_TAKE_PENALTY", defaults);
    if (laps && (*laps <= 0 || *laps >= MAX_LAPS_TO_TAKE_PENALTY))
        rules.say_missing("General", "PENALTY_SECONDS", "LAPS_TO_TAKE_PENALTY", defaults);
    return laps;
}

}  // namespace

void Penalties::_ac_main() {
    driver_steam_guid = online_obj.driver_steam_guid();
    sim_info = online_obj.sim_info();
    rulefold = online_obj.rulefold();
    circfold = online_obj.circfold();
    boxvale = online_obj.boxvale();
    notarel = online_obj.notarel();
    chat = online_obj.chat();
    sound = online_obj.sound();
    wipe_session();
    LedgerSettings::operator=({});
    sound._new_sound(SOUND_PENALTY, SOUND_PENALTY);
    track_length = ac::getTrackLength();
    _read_settings();
}

void Penalties::_read_settings() {
    read_serving_rules({*this, rulefold.guarded_config(), PENALTY_FILE});
    const SettingsReading track{*this, circfold.guarded_config(), TRACK_FILE};
    const auto position = track.position("Boxvale", "Positon_For_Penalty_Laps", {AT_THE_LINE}, AT_THE_LINE);
    if (position) track_positon_for_penalty_laps = position;
    track_positon_for_penalty_laps_set = position && is_on_lap(*position);
    if (enabled && track_positon_for_penalty_laps_set) {
        log("_read_settings - Track positon for penalty laps: {0}", position);
    }

    const SettingsReading admin{*this, rulefold.guarded_ac_config(), ADMIN_FILE};
    set_cockpit_camera = admin.flag_or("General", "COCKPIT_CAMERA", false);
    log("_read_settings - set_cockpit_camera: {0}", set_cockpit_camera);
    guid_no_penalty = is_exempt_from_penalties(admin.quiet(), std::string(driver_steam_guid));
    if (guid_no_penalty) log("_read_settings - NO penalty/check for this GUID!!!");
}

void Penalties::read_serving_rules(const SettingsReading& rules) {
    const std::string defaults = fill_in("{0} and {1}", DEFAULT_LAPS_TO_TAKE, DEFAULT_PENALTY_SECONDS);
    // Without the laps, the seconds are not read: the missing laps are said instead.
    constexpr SettingsReading::Key SECONDS[] = {"PENALTY_SECONDS"};
    const auto seconds = rules.needing("General", "LAPS_TO_TAKE_PENALTY", SECONDS, {defaults})
                             .whole("General", SECONDS[0], {defaults});
    const auto laps = read_laps(rules, seconds.has_value(), {defaults});
    const bool both_read = laps && seconds;
    laps_to_take = both_read ? std::min(*laps, MAX_LAPS_TO_TAKE_PENALTY - 1) : DEFAULT_LAPS_TO_TAKE;
    penalty_seconds = both_read ? *seconds : DEFAULT_PENALTY_SECONDS;
    if (both_read && penalty_seconds < 0) {
        rules.say_unusable("General", "PENALTY_SECONDS",
                           fill_in("a drive-through open at the flag takes {0} seconds off the final time",
                                   Number(0) - penalty_seconds));
    }
    last_time_no_penalty = rules.whole_or("General", "LAST_TIME_WITHOUT_PENALTY", DEFAULT_LAST_SECONDS);
    const Int last_laps = rules.whole_or("General", "LAST_LAPS_WITHOUT_PENALTY", DEFAULT_LAST_LAPS);
    enabled = laps_to_take > 0;
    if (!enabled) rules.switched_off_as_written("General", "LAPS_TO_TAKE_PENALTY");  // 0 switches them off
    off_by = off_by_value(rules);
    if (!enabled) return log("_read_settings - penalties NOT enabled{0}", rules.off_by());

    log("_read_settings - LAPS_TO_TAKE_PENALTY: {0}", laps_to_take);
    log("_read_settings - PENALTY_SECONDS: {0}", penalty_seconds);
    last_laps_no_penalty = Number(laps_to_take) + last_laps;
    log("_read_settings - LAST_TIME_WITHOUT_PENALTY: {0}", last_time_no_penalty);
    log("_read_settings - Last laps without penalty (laps to take + {0}): {1}", last_laps,
        last_laps_no_penalty);
}

void Penalties::_reset() {
    const LedgerEntries dropped = std::exchange<LedgerEntries>(*this, {});
}

void Penalties::_new_session() {
    wipe_session();
    _disqualified = false;
}

void Penalties::wipe_session() {
    _reset();
    ServingPass::operator=({});
    LedgerSession::operator=({});
}

// From the red flag on the ledger stands still, so a pass under way ends without a verdict.
void Penalties::_set_red_flag() {
    end_session = red_flag = true;
    end_pass_without_verdict();
}

// At the end of a race, once, every penalty still open becomes seconds on the final time. The end is kept
// before its kind is read, so that a read that fails leaves it to the next frame that can read.
void Penalties::_end_session(const py::Object& /*settings*/) {
    end_session = session_ended = true;
    if (!end_session_set) end_unsettled = true;
    settle_end();
    tell_final_time();
}

// A pass under way at the flag is judged at its exit first, as on any lap.
void Penalties::settle_end() {
    if (!end_unsettled || serves()) return;
    const bool is_race = sim_info.graphics().is_race();
    end_unsettled = false;
    if (is_race) convert_open_penalties();
}

// The total is kept first; its lines go out at the flag, and again in the ledger's next frame until the last
// of them has gone. What changes it after the end is told in that frame too.
void Penalties::tell_final_time() {
    if (!unannounced_final_time) return;
    const FinalTime told = *unannounced_final_time;
    announce_final_time(told);
    unannounced_final_time.reset();
    if (total_of(told) > 0) play_sound();
}

// A disqualification, the server's or the ledger's own, makes the total pointless; else the window shows the
// one announced. Once recorded, the final time keeps its kinds, and what comes later joins its own.
void Penalties::convert_open_penalties() {
    end_session_set = true;
    Number not_taken_seconds;
    for (const Record& penalty : std::exchange(penalties, {})) {
        if (!penalty->taken) not_taken_seconds += penalty_seconds + owed_stop_time(penalty->stop_time_left);
    }
    time_penalties.clear();
    if (_disqualified || disqualified) return;
    const FinalTime recorded = final_time.value_or(FinalTime{tot_time_penalty, {}});
    record_final_time({recorded.time_seconds, recorded.not_taken_seconds + not_taken_seconds});
}

void Penalties::record_final_time(const FinalTime& changed) {
    const FinalTime rounded{to_millisecond(changed.time_seconds), to_millisecond(changed.not_taken_seconds)};
    if (rounded == final_time) return;
    final_time = unannounced_final_time = rounded;
    tot_time_penalty = total_of(rounded);
}

// Each line that holds seconds is said, also a negative one, and the total is their sum.
void Penalties::announce_final_time(const FinalTime& told) const {
    const auto [time_seconds, not_taken_seconds] = told;
    if (time_seconds != 0)
        chat._add_message(CHAT_PENALTY, fill_in("seconds penalty to final time: {0}", time_seconds));
    if (not_taken_seconds != 0) {
        chat._add_message(CHAT_PENALTY,
                          fill_in("seconds penalty for penalties not taken: {0}", not_taken_seconds));
    }
    if (time_seconds == 0 && not_taken_seconds == 0) return;
    const Number total = total_of(told);
    const bool one = total != 0 && total >= -1 && total <= 1;
    const std::string text = fill_in("{0} {1} penalty to final time", total, one ? "second" : "seconds");
    notarel._add_new_blinking(text, STEADY);
    chat._add_message(CHAT_OTHER_DRIVERS, text);
}

void Penalties::play_sound() const {
    if (settings_obj._get_corvane_sound()) sound._play_sound(SOUND_PENALTY);
}

}  // namespace marvessa
