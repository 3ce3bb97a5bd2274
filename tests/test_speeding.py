"""The speed at the pit entry: its ladder of penalties, and what the driver sees on the way in."""

import pytest

import haskin
from context import Settings
from support import PIT_LANE, failing, ini, ladder, logged, old_ladder, outline, unreadable
from tap import recorded
from world import LIVE, PAUSE, PRACTICE, QUALIFY, RACE

LADDER = ladder(("5", 85), ("dt", 95), ("sg15", 120), ("dsq", 130))
OLD_LADDER = old_ladder(90, 100, 110)
GREEN, YELLOW, RED = "GreenSpeedIndicator", "YellowSpeedIndicator", "RedSpeedIndicator"

# The left of the track from 150 to 100 metres before the pit entry.
NO_ENTRY = {"Start": 0.91, **outline((4600, -10), (4650, -10), (4650, -2), (4600, -2))}


@pytest.fixture
def on_track(started):
    """A running session with a limit of 80 km/h, and the car 500 metres before the pit entry."""
    def start(steps=LADDER, session=RACE, switch=1, limit=80, pit_lane=PIT_LANE, no_entry=None):
        sim = started("haskin",
                      rules=ini(General={"ENABLE_SPEEDING_PENALTIES": switch},
                                Speeding={"BOXVALE_SPEED": limit, **steps}),
                      track=ini(Boxvale=pit_lane, **({"No_Entry_Boxvale_Area": no_entry} if no_entry else {})))
        sim.new_session(session)
        sim.car.put(0.85, laps=2)
        sim.start_race()
        sim.app.penalties._set_launchet_checked()
        return sim
    return start


def shown(sim):
    """The speed, the lamp and the distance."""
    return sim.shown("Speeding")


def pass_by(sim, position, kmh=100, side=0):
    sim.car.put(position, kmh=kmh)
    sim.car.side = side
    sim.frame(0)


# The verdict

@pytest.mark.parametrize("steps, kmh, penalty, stop_times, seconds", [
    (LADDER, 80.51, "5 sec.", [], 5),
    (LADDER, 84.6, "Drive through", [0], 0),
    (LADDER, 95, "Stop & go 15 sec.", [15], 0),
    (OLD_LADDER, 89, "Drive through", [0], 0),
    (OLD_LADDER, 90, "Stop & go 10 sec.", [10], 0),
    (OLD_LADDER, 109, "Stop & go 20 sec.", [20], 0),
    (OLD_LADDER, 110, "Stop & go 30 sec.", [30], 0),
    (ladder(("sg9", 100), ("dt", 90), ("dsq", 0)), 85, "Stop & go 9 sec.", [9], 0),
    (ladder(("-5", 0)), 90, "0 sec.", [], 0),
    (ladder(("70000", 0)), 90, "65535 sec.", [], 65535),
    (ladder(("sg-5", 0)), 90, "Drive through", [0], 0),
])
def test_the_entry_speed_picks_the_penalty(on_track, steps, kmh, penalty, stop_times, seconds):
    sim = on_track(steps)
    sim.enter_pit_lane(kmh)
    text = f"{penalty} for speeding {round(kmh)} Km/h"
    assert sim.shown("Warning") == [text]
    sim.leave_pit_lane()
    assert (sim.chat, sim.sounds) == ([f"KQ_{text} on lap 3", f"KQ+{penalty} for speeding"], ["speeding"])
    ledger = sim.app.penalties
    # Neither the pass nor the lap in which the penalty was given counts.
    assert [(record.stop_time, record.cause, record.taken, record.laps_left) for record in ledger.penalties] == [
        (stop_time, "Speeding", False, 3) for stop_time in stop_times]
    assert ledger.tot_time_penalty == seconds
    [(_, _, payload)] = sim.context.important_messages_list
    assert b"\5speed\1%c%d" % (len(str(round(kmh))), round(kmh)) in payload


def test_the_top_rung_disqualifies(on_track):
    sim = on_track()
    sim.enter_pit_lane(200)
    text = "Disqualified for speeding 200 Km/h"
    assert sim.chat == [f"KQ_{text} on lap 3", "KQ+" + text, "KQ>Disqualified"]
    assert (sim.app.notarel.warning_texts, sim.context.important_messages_list) == ([[text, True, None]], [])


@pytest.mark.parametrize("touch, arguments, told_before", [
    ("_add_message", ("KQ_",), 0),
    ("_add_message", ("KQ>",), 2),
    ("_get_lap_completed", (), 0),
])
def test_a_disqualification_is_kept_before_it_is_told_and_told_until_the_server_hears_of_it(on_track, touch,
                                                                                           arguments, told_before):
    """The ledger keeps it, so that the flag adds nothing to a time that no longer counts; and its lines go out
    again in a later frame until its command has gone."""
    sim = on_track()
    sim.app.penalties._add_new_time(5, "Cutting", "cut", None)
    sim.drive_to(0.95)
    sim.car.in_pit_lane, sim.car.kmh = True, 200
    with failing(sim, touch, *arguments), pytest.raises(OSError):
        sim.frame()
    sim.leave_pit_lane()
    sim.app.end_session()
    sim.frame()
    text = "Disqualified for speeding 200 Km/h"
    lines = [f"KQ_{text} on lap 3", "KQ+" + text, "KQ>Disqualified"]
    assert (sim.app.penalties._disqualified, sim.chat) == (True, lines[:told_before] + lines)


def test_a_pit_entry_off_the_lap_is_learned_and_judged(on_track):
    """As one that is not understood is: read as it is, no entry would ever be judged."""
    sim = on_track(pit_lane={**PIT_LANE, "Start_Spline_Position": 95})
    sim.enter_pit_lane(120)
    assert sim.chat[:1] == ["KQ_Disqualified for speeding 120 Km/h on lap 3"]


@pytest.mark.parametrize("its_clock_fails", [True, False])
def test_an_entry_is_judged_in_the_next_frame_when_the_frame_of_it_fails(on_track, its_clock_fails):
    """Or when the frame fails before the check, which the host then leaves out."""
    sim = on_track()
    sim.drive_to(0.95)
    sim.car.in_pit_lane, sim.car.kmh = True, 84
    sim.advance(0.125)
    sim.app.boxvale._ac_update()
    if its_clock_fails:
        with failing(sim, "time"), pytest.raises(OSError):
            sim.app.speeding._ac_update()
    sim.drive(5, kmh=84)
    assert (sim.app.penalties.tot_time_penalty, sim.chat) == (5, ["KQ_5 sec. for speeding 84 Km/h on lap 3",
                                                                  "KQ+5 sec. for speeding"])


@pytest.mark.parametrize("touch", ["time", "getCarsCount", "isConnected", "_get_lap_completed", "session",
                                   "iCurrentTime", "isInBoxvale", "status", "completedLaps"])
def test_an_entry_whose_verdict_could_not_be_kept_is_judged_again_at_its_own_speed(on_track, touch):
    """The clock fails, or the ledger's read of the field for the laps to serve the penalty; or a read of the
    telemetry after the pit lane has read the speed, in the pit lane's frame or the ledger's. From the next frame
    the limiter is on."""
    sim = on_track()
    sim.drive_to(0.95)
    sim.car.in_pit_lane, sim.car.kmh = True, 100
    with unreadable(sim, touch), pytest.raises(OSError):
        sim.frame()
    sim.drive(5, kmh=60)
    assert [(record.stop_time, record.laps_left) for record in sim.app.penalties.penalties] == [(15, 3)]
    assert (shown(sim)[:2], sim.chat) == (["100 Km/h", RED], ["KQ_Stop & go 15 sec. for speeding 100 Km/h on lap 3",
                                                              "KQ+Stop & go 15 sec. for speeding"])


def test_a_lap_number_that_cannot_be_read_costs_only_the_messages(on_track):
    sim = on_track()
    with failing(sim, "_get_lap_completed"), pytest.raises(OSError):
        sim.enter_pit_lane(84)
    sim.leave_pit_lane()
    assert (sim.app.penalties.tot_time_penalty, sim.chat) == (5, [])


@pytest.mark.parametrize("session, lap", [(QUALIFY, "qualify lap 3"), (PRACTICE, "lap 3")])
def test_outside_a_race_speeding_is_only_reported(on_track, session, lap):
    sim = on_track(session=session)
    sim.enter_pit_lane(200)
    assert (sim.chat, sim.sounds) == (["KQ:Speeding 200 Km/h on " + lap], ["speeding"])
    assert sim.app.notarel.warning_texts == [["Speeding 200 Km/h", False, None]]
    assert sim.context.important_messages_list == []


def test_only_the_entry_is_measured(on_track):
    sim = on_track()
    sim.enter_pit_lane(80.5)
    sim.drive(20, kmh=150)
    sim.stop_in_box(1)
    sim.drive(20, kmh=150)
    assert (sim.chat, sim.app.speeding.speed) == ([], 80)


@pytest.mark.parametrize("forced, metres, frames", [("no", 3, 1), ("no", -2, 1), ("yes", -2, 1), ("no", 3, 2),
                                                    ("no", -2, 2)])
def test_a_pit_lane_flag_that_drops_for_a_frame_or_two_leaves_one_entry(on_track, forced, metres, frames):
    """The simulator's flag is off from the frame in which the car is that far past the configured entry; a frame
    is 3.125 m at 90 km/h. The penalty, earned in the lane, is not judged by that pass either."""
    sim = on_track(pit_lane={**PIT_LANE, "Force_In_Boxvale": forced})
    sim.drive_to(0.95 + (metres - 6.25) / sim.track.length)
    sim.car.kmh = 90
    for in_pit_lane in (True, *[False] * frames, True):
        sim.car.in_pit_lane = in_pit_lane
        sim.frame()
    sim.drive(20, kmh=90)
    assert [record.stop_time for record in sim.app.penalties.penalties] == [0]
    assert (sim.chat.take(), len(sim.context.important_messages_list)) == (
        ["KQ_Drive through for speeding 90 Km/h on lap 3", "KQ+Drive through for speeding"], 1)
    sim.leave_pit_lane()
    assert (sim.chat, sim.sounds, sim.app.penalties._get_laps_left()) == ([], ["speeding"], 3)


def test_a_car_that_stands_in_the_pit_lane_when_the_race_clock_starts_has_not_entered_it(on_track):
    sim = on_track()
    sim.new_session(RACE)
    sim.car.put(0.97, in_pit_lane=True)
    sim.frame()
    sim.start_race()
    sim.stand(1)
    assert (shown(sim), sim.app.speeding.entry_boxvale) == ([], False)


@pytest.mark.parametrize("switch, status", [(1, PAUSE), (0, LIVE)])
def test_nothing_is_measured_while_paused_or_switched_off(on_track, switch, status):
    sim = on_track(switch=switch)
    sim.graphics.status = status
    sim.enter_pit_lane(200)
    assert (sim.chat, sim.app.speeding.entry_boxvale) == ([], False)


@pytest.mark.parametrize("ending, judged", [
    (lambda sim: sim.app.end_session(), False),
    (lambda sim: sim.app.penalties._end_session(sim.settings), False),  # a host that tells the ledger alone
    (lambda sim: sim.app.red_flag(), True),  # a stopped race drives into the pit lane, at its limit
])
def test_after_the_flag_an_entry_is_shown_but_costs_nothing_until_the_next_session(on_track, ending, judged):
    sim = on_track()
    ending(sim)
    sim.enter_pit_lane(90)
    assert (shown(sim), sim.sounds) == (["90 Km/h", RED], ["speeding"] * judged)
    assert (sim.chat.take(), len(sim.app.penalties.penalties)) == (
        ["KQ_Drive through for speeding 90 Km/h on lap 3", "KQ+Drive through for speeding"] * judged, judged)
    sim.leave_pit_lane()
    sim.new_session(PRACTICE)
    assert shown(sim) == []
    pass_by(sim, 0.94)
    sim.enter_pit_lane(91)
    assert (shown(sim), sim.chat) == (["91 Km/h", RED], ["KQ:Speeding 91 Km/h on lap 1"])


def test_the_flags_of_an_entry_fall_one_after_the_other(on_track):
    sim = on_track()
    engine = sim.app.speeding

    def flags():
        return engine._get_new_speeding(), engine.speeding, engine.entry_boxvale

    sim.enter_pit_lane(90)
    assert flags() == (True, True, True)
    sim.wait(2)
    assert flags() == (False, True, True)
    sim.frame()
    assert flags() == (False, False, True)
    sim.leave_pit_lane()
    assert flags() == (False, False, True)
    sim.frame()
    assert flags() == (False, False, False)


# The settings

def test_a_penalty_setting_is_read_exactly_or_is_a_drive_through(on_track):
    parse = on_track().app.speeding._set_penalty_type
    readable = {"dsq": ("dsq", 0), "007": ("time", 7), "+15": ("time", 15), "-5": ("time", -5),
                "sg 10": ("sg", 10), "sg-5": ("sg", -5)}
    assert {text: parse(text) for text in readable} == readable
    assert {parse(text) for text in ["dt", "DSQ", "", "time", "1.5", "1_0", "sg", "sg10s", "xsg10"]} == {("dt", 0)}


# A value that is written but not understood is said; one that switches speeding off is named in its line.
@pytest.mark.parametrize("settings, enabled, limit, description, said", [
    ({"steps": {**LADDER, **OLD_LADDER}}, True, 80, "5,85,dt,95,sg15,120,dsq,999", []),
    ({"steps": {**LADDER, "PENALTY_TYPE_2": None}}, True, 80, "5,85,dt,999",
     ["penalty settings [Speeding] PENALTY_TYPE_2 is missing beside SPEED_LIMIT_PENALTY_2 = 120, so the ladder ends at "
      "step 1, which "
      "then takes every speed above 85 km/h, and PENALTY_TYPE_3 to SPEED_LIMIT_PENALTY_3 are left unread"]),
    ({"steps": ladder(("-5", 1000), ("dt", 0), ("dsq", 80.0))}, True, 80, "-5,999,dt,999",
     ["penalty settings [Speeding] SPEED_LIMIT_PENALTY_2 = 80.0 is not understood, so the ladder ends at step 1, which "
      "then takes "
      "every speed above 1000 km/h"]),
    ({"steps": {"PENALTY_TYPE_0": "dsq", **OLD_LADDER}}, True, 80, "dt,90,sg10,100,sg20,110,sg30,999",
     ["penalty settings [Speeding] SPEED_LIMIT_PENALTY_0 is missing beside PENALTY_TYPE_0 = dsq, so the old limits "
      "hold"]),
    ({"steps": {**ladder(("5", "86 ; km/h")), **OLD_LADDER}}, True, 80, "dt,90,sg10,100,sg20,110,sg30,999",
     ["penalty settings [Speeding] SPEED_LIMIT_PENALTY_0 = 86 ; km/h is not understood, so the old limits hold"]),
    ({"steps": ladder(("5", "86 ; km/h"))}, False, 80, "dt,0,sg10,0,sg20,0,sg30,999",
     ["penalty settings [Speeding] SPEED_LIMIT_PENALTY_0 = 86 ; km/h is not understood, so speeding is off",
      "speeding NOT enabled: penalty settings [Speeding] SPEED_LIMIT_PENALTY_0 = 86 ; km/h"]),
    ({"steps": old_ladder(90, 100)}, False, 80, "dt,0,sg10,0,sg20,0,sg30,999",
     ["penalty settings [Speeding] STOPNGO_20_SPEED_LIMIT is missing beside DRIVE_THROUGH_SPEED_LIMIT = 90, so "
      "speeding is off",
      "speeding NOT enabled: penalty settings [Speeding] STOPNGO_20_SPEED_LIMIT missing"]),
    ({"steps": old_ladder(90, 100, "110 km/h")}, False, 80, "dt,0,sg10,0,sg20,0,sg30,999",
     ["penalty settings [Speeding] STOPNGO_20_SPEED_LIMIT = 110 km/h is not understood, so speeding is off",
      "speeding NOT enabled: penalty settings [Speeding] STOPNGO_20_SPEED_LIMIT = 110 km/h"]),
    ({"limit": "fast"}, False, 0, "", ["penalty settings [Speeding] BOXVALE_SPEED = fast is not understood, so "
                                       "speeding is off",
                                       "speeding NOT enabled: penalty settings [Speeding] BOXVALE_SPEED = fast"]),
    ({"switch": None}, False, 0, "", ["speeding NOT enabled"]),
])
def test_the_control_needs_its_switch_a_limit_and_a_ladder(on_track, settings, enabled, limit, description, said):
    sim = on_track(**settings)
    engine = sim.app.speeding
    assert (engine._get_enabled(), engine._get_speed_limit(), engine._get_penalty_list_desc()) == (
        enabled, limit, description)
    lines = logged(sim, "Speeding")
    said_words = ("is not understood", "is missing", "NOT enabled")
    assert [line for line in lines if any(words in line for words in said_words)] == [
        "_read_settings - " + line for line in said]


@pytest.mark.parametrize("no_entry, line, said", [
    ({"Start": 0.5, **outline((0, 0), (4, 0), (2, 4.5), (7,))}, ": 0.5 - [[0.0, 0.0], [4.0, 0.0], [2.0, 4.5]]",
     ["track settings [No_Entry_Boxvale_Area] Point_3_Z is missing beside Point_3_X = 7, so the outline ends at point "
      "2"]),
    (outline((0, 0), (4, 0), (2, 4.5)), ": None - [[0.0, 0.0], [4.0, 0.0], [2.0, 4.5]]",
     ["track settings [No_Entry_Boxvale_Area] Start is missing beside Point_0_X = 0, so no car is ever seen in the "
      "area, and the "
      "approach display also shows to a car that stays out"]),
    ({"Start": 0.5, **outline((0, 0), (4, 0))}, " not defined", []),
])
def test_the_settings_are_logged_as_read(on_track, no_entry, line, said):
    sim = on_track(ladder(("sg-5", 90), ("70000", 100)), no_entry=no_entry)
    assert logged(sim, "Speeding") == ["_read_settings - " + text for text in [
        "penalty settings [Speeding] PENALTY_TYPE_0 = sg-5 cannot be used, so a drive-through",
        "penalty settings [Speeding] PENALTY_TYPE_1 = 70000 cannot be used, so 65535 seconds", *said,
        "speeding enabled - settings", "speed_limit: 80",
        "new tab penalties: [['sg', -5, 90], ['time', 70000, 999999999]]", "No_Entry_Boxvale_Area" + line]]


def test_an_area_hands_out_its_own_list(on_track):
    area = haskin.Area()
    area._add_point(0, 0)
    points = haskin.Sector(0.5, None, area, "")._get_area()
    area._add_point(4, 0)
    area._add_point(2, 4)
    assert points is area.polygon
    area._reset_area()
    assert (points, area._get_area()) == ([[0, 0], [4, 0], [2, 4]], [])
    inside = on_track().app.speeding._point_inside_area
    assert (inside(x=3, y=2, polygon=points), inside(1, 2, points)) == (True, False)


# The window

@pytest.mark.parametrize("metres_before, side, kmh, seen", [
    (201, 0, 100, []),
    (200.4, 0, 80.6, ["81 Km/h", YELLOW, "200 meters"]),
    (40, 30, 80.5, ["80 Km/h", GREEN, "50 meters"]),
    (190, 80, 100, []),
    (-1, 0, 100, []),
])
def test_the_approach_shows_speed_and_distance(on_track, metres_before, side, kmh, seen):
    sim = on_track(limit=60)
    pass_by(sim, 0.93)
    pass_by(sim, 0.95 - metres_before / 5000, kmh, side)
    assert shown(sim) == seen


@pytest.mark.parametrize("position, seen", [
    (0.98, ["100 Km/h", YELLOW, "50 meters"]), (0.9682, ["100 Km/h", YELLOW, "109 meters"]), (0.9678, [])])
def test_the_approach_may_cross_the_line_and_is_cut_off_along_the_track(on_track, position, seen):
    sim = on_track(pit_lane={**PIT_LANE, "Start_Spline_Position": 0.01, "Start_Position_X": 4950})
    pass_by(sim, position)
    assert shown(sim) == seen


@pytest.mark.parametrize("kmh, lamp", [(60, GREEN), (61, RED)])
def test_the_verdict_stays_for_the_display_duration_once_in_each_pass(on_track, kmh, lamp):
    sim = on_track(limit=60, pit_lane={})
    sim.drive_to(0.94)
    assert shown(sim) == []
    for _ in range(2):
        sim.enter_pit_lane(kmh)
        sim.stand(4.9)
        assert shown(sim) == [f"{kmh} Km/h", lamp]
        sim.stand(0.2)
        assert shown(sim) == []
        sim.stand(2)
        assert shown(sim) == []
        sim.leave_pit_lane()


def test_a_blank_second_follows_the_verdict(on_track):
    sim = on_track()
    sim.enter_pit_lane(70)
    sim.car.put(0.94)
    sim.wait(5.125)
    sim.wait(1)
    assert shown(sim) == []
    sim.frame()
    assert shown(sim) == ["0 Km/h", GREEN, "50 meters"]


def test_a_car_that_stays_out_loses_the_approach_display_until_it_has_passed_or_entered(on_track):
    sim = on_track(no_entry=NO_ENTRY)
    seen = []
    for position, side in [(0.925, 0), (0.926, -5), (0.94, 0), (0.95, 0), (0.951, 0), (0.94, 0), (0.926, -5)]:
        pass_by(sim, position, side=side)
        seen.append(bool(shown(sim)))
    assert seen == [True, False, False, False, False, True, False]
    sim.enter_pit_lane(70)
    assert shown(sim) == ["70 Km/h", GREEN]


@pytest.mark.parametrize("start, entry, hidden", [
    (0.91, 0.01, True), (0.925, 0.95, False), (0.93, 0.01, False), (None, 0.95, False), (0.91, None, False)])
def test_the_no_entry_area_counts_only_between_its_start_and_the_pit_entry(on_track, start, entry, hidden):
    sim = on_track(no_entry={**NO_ENTRY, "Start": start}, pit_lane={**PIT_LANE, "Start_Spline_Position": entry})
    pass_by(sim, 0.925, side=-5)
    assert sim.app.speeding.hide_haskin == hidden


def test_arranging_swaps_the_display_for_placeholders(on_track):
    sim = on_track()
    for arranging, seen in [(False, ["100 Km/h", YELLOW, "50 meters"]),
                            (True, ["N Km/h", "SettingsSpeedIndicator", "N m"]),
                            (False, ["100 Km/h", YELLOW, "50 meters"])]:
        sim.context.settings_app_active = arranging
        pass_by(sim, 0.94)
        assert shown(sim) == seen


def test_a_hidden_window_leaves_its_controls_alone(on_track):
    sim = on_track()
    with recorded(sim) as calls:
        sim.window("Speeding").on_render(0)
    assert [name for name, *_ in calls] == ["setBackgroundOpacity", "time"]


def test_the_window_is_laid_out_in_itself_or_from_another_app(on_track):
    sim = on_track()
    window = sim.app.haskin

    def places():
        return [sim.controls[control].position for control in (
            window.speeding_red_indicator, window.speeding_label, window.settings_speeding_distance_shadow_label)]

    assert (sim.window("Speeding").size, places()) == ((180, 56), [(0, 15), (50, 8), (51, 29)])
    settings = Settings()
    settings.positions["haskin"], settings.color = (300, 200), (1, 0, 0)
    window._set(settings, 100, 50)
    assert places() == [(200, 157), (250, 150), (251, 171)]
    assert sim.controls[window.speeding_distance_label].color == (1, 0, 0, 1)
