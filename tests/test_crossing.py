"""Leaving the pits: on the right side of the pit-exit line, or across it."""

import pytest

from support import PIT_LANE, failing, ini, logged
from world import LIVE, PAUSE, PRACTICE, QUALIFY, RACE, REPLAY

WARNING = "Crossing pit lane exit line"

# The pit lane ends at 200 m. From 100 m to 400 m the car has 3 m to either side.
EXIT = {"Exit_Line_Start_Spline_Position": 0.02, "Exit_Line_End_Spline_Position": 0.08,
        "Point_0_X": 100, "Point_0_Y": -3, "Point_1_X": 400, "Point_1_Y": -3,
        "Point_2_X": 400, "Point_2_Y": 3, "Point_3_X": 100, "Point_3_Y": 3}


def documents(switch=True, penalty=None, lane=PIT_LANE, **exit_keys):
    return {"rules": ini(General={"ENABLE_CROSSING_PENALTIES": switch}, Crossing={"PENALTY_TYPE": penalty}),
            "track": ini(Boxvale=lane, Exit_Boxvale_Area={**EXIT, **exit_keys})}


@pytest.fixture
def leaving(started):
    """A car that has just left the pit lane on its third lap."""
    def start(session=RACE, **keys):
        sim = started("crossing", **documents(**keys))
        sim.new_session(session)
        sim.car.put(0.9, laps=1)
        sim.start_race()
        sim.app.penalties._set_launchet_checked()
        sim.enter_pit_lane()
        sim.leave_pit_lane()
        return sim
    return start


def swerve(sim):
    """Over the line for a few frames, and back."""
    sim.car.side = 3.5
    sim.drive(20)
    sim.car.side = 0.0
    sim.drive(5)


def verdict(sim):
    """The chat lines, the warning and the sounds."""
    return sim.chat, sim.shown("Warning"), sim.sounds


@pytest.mark.parametrize("session", [PRACTICE, QUALIFY, RACE])
def test_a_clean_exit_and_a_car_that_stays_on_the_track_are_left_alone(leaving, session):
    sim = leaving(session)
    sim.car.side = 2.9
    sim.drive_to(0.079)
    assert sim.app.crossing.crossing_possibile
    sim.drive_to(0.08)
    sim.car.side = 8.0
    sim.drive(sim.track.length, step=0.5)
    assert (verdict(sim), sim.context.important_messages_list) == (([], [], []), [])


@pytest.mark.parametrize("setting, text, stop_times, seconds", [
    ("dt", "Drive through", [0], 0),
    ("sg10", "Stop & go 10 sec.", [10], 0),
    ("20", "20 sec.", [], 20),
    ("-5", "0 sec.", [], 0),
    ("sg70000", "Stop & go 65535 sec.", [65535], 0),
    ("sg0", "Drive through", [0], 0),
])
def test_a_crossing_in_a_race_is_penalised(leaving, setting, text, stop_times, seconds):
    sim = leaving(penalty=setting)
    swerve(sim)
    text += " for crossing"
    assert verdict(sim) == ([f"KQ_{text} on lap 3", f"KQ+{text}"], [text], ["crossing"])
    ledger = sim.app.penalties
    assert [(entry.stop_time, entry.cause, entry.laps, entry.current_boxvale) for entry in ledger.penalties] == [
        (stop_time, "Crossing", 3, False) for stop_time in stop_times]
    assert ledger.tot_time_penalty == seconds
    [(_, _, payload)] = sim.context.important_messages_list
    assert b"\5cross\0" in payload


# A pit exit that the track places off the lap is learned, as one that is not understood is, so the line is watched.
def test_a_pit_exit_off_the_lap_is_learned_and_its_line_watched(leaving):
    sim = leaving(lane={**PIT_LANE, "End_Spline_Position": 4})
    swerve(sim)
    assert sim.chat == ["KQ_Drive through for crossing on lap 3", "KQ+Drive through for crossing"]


@pytest.mark.parametrize("session, lap", [(PRACTICE, "lap 3"), (QUALIFY, "qualify lap 3"), (5, "lap 3")])
def test_a_crossing_outside_a_race_is_only_reported(leaving, session, lap):
    sim = leaving(session)
    swerve(sim)
    assert verdict(sim) == ([f"KQ:{WARNING} on {lap}"], [WARNING], ["crossing"])
    assert sim.app.penalties.penalties == []


def test_each_pass_has_one_crossing_at_most(leaving):
    sim = leaving(PRACTICE)
    sim.settings.penalty_sound = False
    swerve(sim)
    sim.car.put(0.03, in_pit_lane=True)  # reversed into the lane
    sim.leave_pit_lane()
    swerve(sim)
    sim.enter_pit_lane()
    sim.leave_pit_lane()
    swerve(sim)
    assert (sim.chat, sim.sounds) == ([f"KQ:{WARNING} on lap 3", f"KQ:{WARNING} on lap 4"], [])


def test_a_box_inside_the_window_ends_the_pass(leaving):
    sim = leaving(PRACTICE)
    swerve(sim)
    sim.car.put(0.03, in_pit_box=True)
    sim.car.side = 10.0
    sim.frame()
    assert (sim.app.crossing.penalty, sim.app.crossing.crossing_possibile) == (False, False)
    sim.car.in_pit_box = False
    sim.drive(20, kmh=80)  # outside the area, but in the lane
    assert len(sim.chat) == 1
    sim.leave_pit_lane()
    assert len(sim.chat) == 2


@pytest.mark.parametrize("start, end, position, frames_in_lane, crossed", [
    (0.02, 0.08, 0.03, 2, True),
    (0.02, 0.08, 0.03, 1, False),
    (0.02, 0.08, 0.02, 2, False),
    (0.03, 0.03, 0.03, 2, False),
    (0.97, 0.08, 0.98, 2, True),
    (0.97, 0.08, 0.96, 2, False),
])
def test_two_frames_in_the_lane_inside_the_window_arm_the_detector(leaving, start, end, position, frames_in_lane,
                                                                   crossed):
    sim = leaving(Exit_Line_Start_Spline_Position=start, Exit_Line_End_Spline_Position=end)
    sim.drive_to(0.5)
    sim.car.put(position, in_pit_lane=True)
    for _ in range(frames_in_lane):
        sim.frame()
    sim.car.put(0.05)
    swerve(sim)
    assert bool(sim.chat) is crossed


@pytest.mark.parametrize("status, crossed", [(PAUSE, False), (REPLAY, True)])
def test_only_a_pause_stops_the_detection(leaving, status, crossed):
    sim = leaving()
    sim.graphics.status = status
    swerve(sim)
    sim.graphics.status = LIVE
    sim.frame()
    assert bool(sim.chat) is crossed


@pytest.mark.parametrize("ending", [
    lambda sim: sim.app.end_session(),
    lambda sim: sim.app.red_flag(),
    lambda sim: sim.app.penalties._end_session(sim.settings),  # a host that tells the ledger alone
], ids=["end", "red flag", "the ledger's end"])
def test_a_crossing_counts_neither_before_the_first_session_nor_after_a_session_has_ended(started, ending):
    sim = started("crossing", **documents())

    def cross():
        sim.car.put(0.03, in_pit_lane=True)
        sim.leave_pit_lane()
        swerve(sim)
        return verdict(sim)

    assert cross() == ([], [], [])
    sim.new_session(PRACTICE)
    ending(sim)
    assert cross() == ([], [], [])
    sim.new_session(PRACTICE)
    assert cross() == ([f"KQ:{WARNING} on lap 1"], [WARNING], ["crossing"])


def test_a_crossing_whose_report_failed_is_not_penalised_again(leaving):
    sim = leaving()
    sim.context.chat._add_message = None
    with pytest.raises(TypeError):
        swerve(sim)
    swerve(sim)
    assert len(sim.app.penalties.penalties) == 1


def test_a_lap_number_that_cannot_be_read_costs_only_the_messages(leaving):
    sim = leaving(penalty="10")
    with failing(sim, "_get_lap_completed"), pytest.raises(OSError):
        swerve(sim)
    swerve(sim)
    assert (sim.app.penalties.tot_time_penalty, sim.chat) == (10, [])


def test_the_settings_are_logged_and_the_outline_ends_at_its_first_gap(started):
    sim = started("crossing", **documents(penalty="sg10", Point_5_X=1, Point_5_Y=1))
    assert logged(sim, "Crossing") == [
        "_read_settings - track settings [Exit_Boxvale_Area] Point_4_X and Point_4_Y are missing, so the outline ends "
        "at point 3, and "
        "Point_5_X to Point_5_Y are left unread",
        "_read_settings - normalized_start_position  : 0.02",
        "_read_settings - normalized_end_position    : 0.08",
        "_read_settings - exit_area: [[100.0, -3.0], [400.0, -3.0], [400.0, 3.0], [100.0, 3.0]]",
        "_read_settings - penalty: sg - 10"]
    detector = sim.app.crossing
    assert [detector._inside_exit_area(x=200, y=z, poly=detector.exit_area) for z in (3, -3)] == [True, False]


@pytest.mark.parametrize("settings, penalty", [
    ([None, "dt", "dsq", "sg", "SG10", "10.5"], ("dt", 0, "dt")),
    (["sg30", "sg 30"], ("sg", 30, "sg30")),
    (["-5"], ("time", -5, "-5")),
])
def test_the_penalty_setting(started, settings, penalty):
    for setting in settings:
        detector = started("crossing", **documents(penalty=setting)).app.crossing
        assert (detector.penalty_type, detector.penalty_time, detector._get_penalty_list_desc()) == penalty


# A value that is written but not understood, or a window's end off the lap, is said, and named as what switched
# the control off: a window that runs on round the lap would penalise a clean exit.
@pytest.mark.parametrize("keys, said, hint", [
    ({"switch": False}, None, ""),
    ({"switch": None}, None, ""),
    ({"switch": "yes ; always"}, "penalty settings [General] ENABLE_CROSSING_PENALTIES = yes ; always is not "
                                 "understood", ""),
    ({"Exit_Line_End_Spline_Position": None}, None, ""),
    ({"Exit_Line_Start_Spline_Position": "0,02"},
     "track settings [Exit_Boxvale_Area] Exit_Line_Start_Spline_Position = 0,02 is not understood", ""),
    ({"Exit_Line_End_Spline_Position": 7}, "track settings [Exit_Boxvale_Area] Exit_Line_End_Spline_Position = 7 "
                                           "cannot be used",
     " (if it is a percent, write 0.07)"),
    ({"Exit_Line_Start_Spline_Position": 2}, "track settings [Exit_Boxvale_Area] Exit_Line_Start_Spline_Position = 2 "
                                             "cannot be used",
     " (if it is a percent, write 0.02)"),
    ({"Point_3_Y": "left"}, "track settings [Exit_Boxvale_Area] Point_3_Y = left is not understood", ""),
])
def test_the_control_is_off_without_its_switch_its_window_or_four_points(leaving, keys, said, hint):
    sim = leaving(penalty="sg10", **keys)
    swerve(sim)
    value = said and said.removesuffix(" is not understood").removesuffix(" cannot be used")
    lines = [f"{said}, so crossing is off{hint}", f"crossing not enabled: {value}"] if said else ["crossing not enabled"]
    assert (logged(sim, "Crossing"), sim.chat) == (["_read_settings - " + line for line in lines], [])
    assert sim.app.crossing.penalty_type == "dt"
