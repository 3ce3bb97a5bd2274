"""Track limits: a cut from its first wheel to its verdict, and what it costs in each kind of session."""

import functools
from types import SimpleNamespace

import pytest

import ac
import trimwell
from support import PIT_LANE, failing, ini, logged, outline, unreadable
from tap import recorded
from world import ABSENT, FAILING, FRAME, PRACTICE, PRESENT, QUALIFY, RACE, Simulator

HOT_LAP = 3
LIMITS = {"TOTAL_CUT_WARNINGS": 2, "WHEELS_OUT": 2, "ENABLE_TYRES_DIRT_LEVEL": "no", "MIN_SPEED": 50,
          "SECONDS_BETWEEN_CUTS": 5, "MAX_CUT_TIME": 3, "MIN_SLOW_DOWN_RATIO": 0.75, "POST_CUTTING_TIME": 2,
          "QUALIFY_SLOW_DOWN_SPEED_RATIO": 0.75, "QUALIFY_MAX_SECTOR_OUT_SPEED": 200}
CHICANE = {"Cutting_Sector_0": {"Start": 0.2, "End": 0.3}}
LAST_CORNER = {"Qualify_Invalid_Next_Lap_Sector_0": {"Start": 0.9, "End": 0.94}}
GREEN, YELLOW, RED = "GreenCutIndicator", "YellowCutIndicator", "RedCutIndicator"


@pytest.fixture
def session(started):
    """The car is at 180 km/h, a tenth into its first lap. Keywords in capitals are keys of [Cutting]."""
    def start(kind=RACE, zones=None, enabled="yes", mandatory="yes", extension=ABSENT, **keys):
        sim = started("trimwell", doubles={"safety_car": SimpleNamespace(show_pacemond=False)}, extension=extension,
                      rules=ini(General={"ENABLE_CUTTING_PENALTIES": enabled}, Cutting={**LIMITS, **keys}),
                      admin=ini(Custom_Shaders_Patch={"MANDATORY": mandatory}),
                      track=ini(Boxvale=PIT_LANE, **(zones or {})))
        sim.new_session(kind)
        sim.car.put(0.1, kmh=180)
        sim.start_race()
        sim.app.penalties._set_launchet_checked()
        return sim
    return start


def cut(sim):
    """A cut without a lift, up to the frame in which it is detected."""
    sim.go_off_track()
    sim.wait(2 + FRAME)


def lamp(sim):
    return next((name for name in sim.shown("Cutting") if name.endswith("Indicator")), None)


def lamps(sim, *frames):
    """Drives one frame for each (seconds, wheels out, km/h) and gives the lamp after each."""
    seen = []
    for seconds, sim.physics.numberOfTyresOut, sim.car.kmh in frames:
        sim.frame(seconds)
        seen.append(lamp(sim))
    return seen


def warnings(sim):
    return sim.app.notarel.warning_texts


def cross_line(sim, kmh=180):
    sim.drive_to(0.999, step=2)
    sim.drive(10, kmh)


def finish_lap(sim, lap_time):
    """Crosses the line and drives on until the lap's time has been checked."""
    cross_line(sim)
    sim.graphics.iLastTime = lap_time
    sim.wait(2)


# The verdict

@pytest.mark.parametrize("keys, frames, seen", [
    pytest.param({}, [(1, 2, 180), (1, 3, 180), (1, 1, 180), (1, 0, 180), (2, 0, 180), (FRAME, 0, 180), (1, 0, 180),
                      (FRAME, 0, 180)], [None, YELLOW, YELLOW, YELLOW, YELLOW, RED, RED, None], id="detected"),
    pytest.param({}, [(1, 4, 60), (1, 4, 50), (1, 4, 49.9), (2, 4, 180), (FRAME, 0, 180)],
                 [YELLOW, YELLOW, GREEN, GREEN, None], id="too slow"),
    pytest.param({}, [(1, 4, 180), (3, 4, 180), (FRAME, 4, 180)], [YELLOW, YELLOW, GREEN], id="out too long"),
    pytest.param({}, [(1, 4, 200), (1, 4, 150), (1, 0, 149), (1, 0, 200), (FRAME, 0, 200)],
                 [YELLOW, YELLOW, GREEN, GREEN, None], id="lifted on the way back"),
    pytest.param({}, [(1, 4, 200), (1, 0, 200), (2, 0, 149), (3, 0, 200)], [YELLOW, YELLOW, GREEN, None],
                 id="lifted in the window"),
    pytest.param({}, [(1, 4, 200), (1, 0, 200), (2.125, 0, 149)], [YELLOW, YELLOW, RED], id="lifted too late"),
    pytest.param({}, [(1, 4, 180), (3, 0, 180), (1, 0, 180), (2, 0, 180)], [YELLOW, YELLOW, YELLOW, RED],
                 id="the window does not make it too long"),
    pytest.param({"MIN_SPEED": 0}, [(1, 4, 0), (1, 0, 0), (3, 0, 0)], [YELLOW, YELLOW, RED], id="from a standstill"),
    pytest.param({}, [(1, 4, 100), (1, 0, 100), (1, 4, 200), (1, 4, 149)], [YELLOW, YELLOW, YELLOW, GREEN],
                 id="a cut in the window has its own speed"),
    pytest.param({}, [(1, 4, 180), (1, 0, 180), (3, 0, 180), (4.875, 4, 180)], [YELLOW, YELLOW, RED, GREEN],
                 id="within the grace"),
    pytest.param({}, [(1, 4, 180), (1, 0, 180), (3, 0, 180), (5, 4, 180)], [YELLOW, YELLOW, RED, YELLOW],
                 id="after the grace"),
])
def test_a_cut_is_followed_to_its_verdict(session, keys, frames, seen):
    sim = session(**keys)
    assert lamps(sim, *frames) == seen
    assert sim.app.cutting.cutting_ammount == (RED in seen)


def test_with_cutting_zones_only_a_cut_that_touches_one_counts(session):
    sim = session(zones=CHICANE)
    assert lamps(sim, (1, 4, 180), (1, 0, 180), (3, 0, 180)) == [GREEN, GREEN, None]
    sim.car.put(0.185)
    assert lamps(sim, (1, 4, 180), (1, 4, 180)) == [GREEN, YELLOW]
    # Beyond the zone, a second cut inside the window takes the first one's place.
    sim.car.put(0.4175)
    assert lamps(sim, (1, 0, 180), (1, 4, 180), (1, 0, 180), (3, 0, 180)) == [YELLOW, YELLOW, YELLOW, RED]
    assert sim.chat == ["KQ:Cutting on race lap 1, pos. 0.438", "KQ:Cutting warnings: 1/2"]


def test_a_prohibited_zone_counts_as_four_wheels_out(session):
    sim = session(zones={"Prohibited_Sector_0": {"Start": 0, "End": 0.15,
                                                 **outline((0, 5), (1000, 5), (1000, 9), (0, 9))}})
    counts = []
    for position, side in [(0.1, 0), (0.1, 7), (0.16, 7)]:
        sim.car.put(position)
        sim.car.side = side
        sim.frame()
        counts.append(sim.app.cutting.number_of_tyres_out)
    assert counts == [0, 4, 0]


@pytest.mark.parametrize("option, reported, counted", [("yes", 0, 2), ("yes", 3, 3), ("no", 0, 0)])
def test_a_tyre_that_is_not_getting_cleaner_is_out(session, option, reported, counted):
    sim = session(ENABLE_TYRES_DIRT_LEVEL=option)
    sim.enter_pit_lane()
    sim.physics.tyreDirtyLevel, sim.physics.numberOfTyresOut = [0.3, 0.4, 0, 0.1], reported
    sim.frame()
    assert sim.app.cutting.number_of_tyres_out == 0
    sim.physics.tyreDirtyLevel, sim.car.in_pit_lane = [0.3, 0.3, 0, 0.2], False
    sim.frame()
    assert sim.app.cutting.number_of_tyres_out == counted


def test_after_a_race_s_safety_car_the_dirt_is_first_taken_as_it_is(session):
    sim = session(ENABLE_TYRES_DIRT_LEVEL="yes")
    sim.context.safety_car.show_pacemond = True
    sim.physics.tyreDirtyLevel = [0.5] * 4  # picked up behind the safety car
    sim.frame()
    sim.context.safety_car.show_pacemond = False
    counts = []
    for level in (0.4, 0.3, 0.3):
        sim.physics.tyreDirtyLevel = [level] * 4
        sim.frame()
        counts.append(sim.app.cutting.number_of_tyres_out)
    assert counts == [0, 0, 4]


def test_the_pit_lane_ends_a_cut_without_a_verdict(session):
    sim = session()
    sim.drive_to(0.935)
    sim.go_off_track()
    sim.enter_pit_lane(kmh=180)
    assert lamp(sim) is None
    sim.car.in_pit_lane = False
    sim.wait(3)
    assert sim.chat == []


@pytest.mark.parametrize("kind, during, judged", [(RACE, None, False), (RACE, "yes", True), (PRACTICE, None, True)])
def test_a_race_s_safety_car_wipes_the_cut(session, kind, during, judged):
    sim = session(kind, ENABLED_DURING_SAFETY_CAR=during)
    sim.go_off_track()
    sim.context.safety_car.show_pacemond = True
    sim.frame()
    sim.context.safety_car.show_pacemond = False
    sim.wait(2)
    assert sim.app.cutting.cutting_detected is judged


# The race

def test_cuts_are_warned_then_penalised_and_counted_anew(session):
    sim = session()
    sim.context.next_rendering_blink_on = False
    said = []
    for lap in range(4):
        sim.car.put(0.49875, laps=lap, kmh=180)
        cut(sim)
        said.append((sim.chat.take(), sim.shown("Cutting")))
        sim.wait(5)
    assert said == [
        (["KQ:Cutting on race lap 1, pos. 0.5", "KQ:Cutting warnings: 1/2"],
         ["Cut track warning", RED, "Cut warnings: 1/2"]),
        (["KQ:Cutting on race lap 2, pos. 0.5", "KQ:Cutting warnings: 2/2"], ["Cut track warning", RED]),  # blinks
        (["KQ:Cutting on race lap 3, pos. 0.5", "KQ_Drive through for cutting on lap 3",
          "KQ+Drive through for cutting"], ["Cut track warning", RED, "Cut warnings: 0/2"]),
        (["KQ:Cutting on race lap 4, pos. 0.5", "KQ:Cutting warnings: 1/2"],
         ["Cut track warning", RED, "Cut warnings: 1/2"])]
    assert sim.sounds == ["cutting"] * 4
    sim.new_session(RACE)
    sim.frame()
    assert sim.shown("Cutting") == ["Cut warnings: 0/2"]


@pytest.mark.parametrize("function, extension, warnings_first, counted, queued", [
    ("_add_message", ABSENT, 2, 1, 0), ("_add_message", ABSENT, 0, 0, 1),
    ("_get_lap_completed", ABSENT, 2, 1, 0),  # the lap is named only in the texts
    ("_add_message", FAILING, 0, 0, 1),  # "Error - Lap not invalidated"
    ("getCarsCount", ABSENT, 0, 0, 1),  # the ledger's laps to serve it in; the next frame judges the cut again
])
def test_a_failing_host_does_not_cost_the_cut(session, function, extension, warnings_first, counted, queued):
    sim = session(TOTAL_CUT_WARNINGS=warnings_first, extension=extension)
    with failing(sim, function), pytest.raises(OSError):
        cut(sim)
    sim.frame()
    assert (sim.app.cutting.cutting_ammount, len(sim.app.penalties.penalties)) == (counted, queued)


@pytest.mark.parametrize("setting, described, text, stops, seconds", [
    ("dt", "dt", "Drive through", [0], 0),
    ("sg 10", "sg10", "Stop & go 10 sec.", [10], 0),
    ("30", "30", "30 sec.", [], 30),
    ("dsq", "dt", "Drive through", [0], 0),
    (None, "dt", "Drive through", [0], 0),
    ("-5", "-5", "0 sec.", [], 0),
    ("sg-5", "sg-5", "Drive through", [0], 0),
    ("sg0", "sg0", "Drive through", [0], 0),
    ("70000", "70000", "65535 sec.", [], 65535),
])
def test_each_type_of_penalty_reaches_the_ledger(session, setting, described, text, stops, seconds):
    sim = session(TOTAL_CUT_WARNINGS=0, PENALTY_TYPE=setting)
    sim.settings.penalty_sound = False
    cut(sim)
    ledger = sim.app.penalties
    assert [(record.stop_time, record.cause, record.laps) for record in ledger.penalties] == [
        (stop, "Cutting", 3) for stop in stops]
    assert (ledger._get_tot_time_penalty(), len(sim.context.important_messages_list)) == (seconds, 1)
    assert sim.chat[1:] == [f"KQ_{text} for cutting on lap 1", f"KQ+{text} for cutting"]
    assert (warnings(sim), sim.sounds) == ([[f"{text} for cutting", False, None]], [])
    assert sim.app.cutting._get_penalty_list_desc() == described


@pytest.mark.parametrize("kind, ended, lines", [(RACE, True, 0), (QUALIFY, True, 1), (PRACTICE, True, 1),
                                               (HOT_LAP, False, 0),
                                               (RACE, "ledger", 0), (QUALIFY, "ledger", 1)])  # told to it alone
def test_after_the_flag_or_in_another_kind_of_session_a_cut_only_spoils_the_lap(session, kind, ended, lines):
    sim = session(kind, extension=PRESENT)
    if ended == "ledger":
        sim.app.penalties._end_session(sim.settings)
    elif ended:
        sim.app.end_session()
    for _ in range(lines):  # in practice and qualifying the lap under way at the flag still counts
        cross_line(sim)
        sim.wait(2)
    assert sim.spoiled_laps == set()
    sim.go_off_track()
    seen = [lamp(sim)]
    sim.wait(2 + FRAME)
    seen.append(lamp(sim))
    assert (sim.spoiled_laps, sim.chat, sim.sounds, warnings(sim)) == ({1 + lines}, [], [], [])
    # Nor does the window judge it.
    assert (seen, "Cut track warning" in sim.shown("Cutting")) == (([None, None], False) if ended else
                                                                  ([YELLOW, RED], True))


NOT_TAKEN = ["KQ_seconds penalty for penalties not taken: 20", "KQ+20 seconds penalty to final time"]


@pytest.mark.parametrize("at, flag_at, ending, keys, said, seconds", [
    # 60, 40 and 10 m before the line; the end at the line, or just after the cut over it.
    (0.988, 0.001, "end_session", {}, ["KQ:Cutting on race lap 3, pos. 0.989", "KQ:Cutting warnings: 1/2"], 0),
    (0.992, 0.001, "end_session", {"TOTAL_CUT_WARNINGS": 0},
     ["KQ:Cutting on race lap 3, pos. 0.993", "KQ_Drive through for cutting on lap 4",
      "KQ+Drive through for cutting"] + NOT_TAKEN, 20),
    (0.998, 0.003, "end_session", {"TOTAL_CUT_WARNINGS": 0, "PENALTY_TYPE": "5"},
     ["KQ:Cutting on race lap 4, pos. 0.999", "KQ_5 sec. for cutting on lap 4", "KQ+5 sec. for cutting",
      "KQ_seconds penalty to final time: 5", "KQ+5 seconds penalty to final time"], 5),
    # A red flag 0.25 s or 1 s after the cut.
    (0.9, 0.90625, "red_flag", {}, ["KQ:Cutting on race lap 3, pos. 0.901", "KQ:Cutting warnings: 1/2"], 0),
    (0.9, 0.91375, "red_flag", {"TOTAL_CUT_WARNINGS": 0},
     ["KQ:Cutting on race lap 3, pos. 0.901", "KQ_Drive through for cutting on lap 3",
      "KQ+Drive through for cutting"] + NOT_TAKEN, 20),
    (0.9, 0.90625, "red_flag", {"TOTAL_CUT_WARNINGS": 0, "PENALTY_TYPE": "sg10"},
     ["KQ:Cutting on race lap 3, pos. 0.901", "KQ_Stop & go 10 sec. for cutting on lap 3",
      "KQ+Stop & go 10 sec. for cutting", "KQ_seconds penalty for penalties not taken: 30",
      "KQ+30 seconds penalty to final time"], 30),
])
def test_a_race_cut_made_before_the_flag_is_judged_as_on_any_lap(session, at, flag_at, ending, keys, said, seconds):
    """A cut of 0.25 s; the flag comes with the car at `flag_at`, in the window in which it could still lift."""
    sim = session(**keys)
    sim.car.put(at, laps=2, kmh=180)
    sim.go_off_track(0.25)
    sim.drive_to(flag_at)
    getattr(sim.app, ending)()
    sim.wait(2 + FRAME)
    sim.app.end_session()
    sim.frame()
    assert (sim.chat, sim.app.penalties._get_tot_time_penalty(), sim.sounds[:1]) == (said, seconds, ["cutting"])
    warned = "Cutting warning" if "warnings" in said[1] else said[2][3:]
    assert [text for text, *_ in warnings(sim)][:1] == [warned]


@pytest.mark.parametrize("kind, extension, flag, news", [
    (PRACTICE, ABSENT, "end_session", "Cutting on lap"), (PRACTICE, PRESENT, "red_flag", "Cutting on lap"),
    (QUALIFY, ABSENT, "red_flag", "Cutting on qualify lap"),
    (QUALIFY, PRESENT, "end_session", "Cutting on qualify lap"),
    (QUALIFY, PRESENT, "penalties._set_red_flag", "Cutting on qualify lap")])  # told to the ledger alone
def test_a_cut_from_the_last_lap_that_counts_into_the_cool_down_lap_is_told_of_the_last_one_alone(
        session, kind, extension, flag, news):
    sim = session(kind, extension=extension)
    functools.reduce(getattr, flag.split("."), sim.app)()
    sim.drive_to(0.995)
    cut(sim)
    assert sim.app.cutting.current_lap == 2
    assert [line for line in sim.chat if line.startswith("KQ:Cutting")] == [f"KQ:{news} 1, pos. 0.996"]
    assert [text for text, *_ in warnings(sim) if text.startswith("Cutting")] == []
    sim.context.next_rendering_blink_on = True
    sim.wait(2)
    assert sim.shown("Cutting") == []


# Practice and qualifying

@pytest.mark.parametrize("kind, news, lap_ends", [(PRACTICE, "Cutting on lap", Simulator.enter_pit_lane),
                                                  (QUALIFY, "Cutting on qualify lap", cross_line)])
def test_a_cut_invalidates_the_lap_up_to_the_line_or_the_pits(session, kind, news, lap_ends):
    sim = session(kind)
    sim.car.put(0.06125, laps=2, kmh=180)
    cut(sim)
    assert (sim.chat, sim.sounds) == ([f"KQ:{news} 3, pos. 0.062"], ["cutting"])
    assert warnings(sim) == [["Cutting! Invalid lap, slow down", True, 2]]
    assert sim.app.cutting.invalid_qualify_lap is (kind == QUALIFY)
    for sim.context.next_rendering_blink_on, shown in [(False, []), (True, ["Invalid lap, slow down!"])]:
        sim.wait(2)
        assert sim.shown("Cutting") == shown
    lap_ends(sim)
    assert sim.shown("Cutting") == []


@pytest.mark.parametrize("kind, extension", [(QUALIFY, ABSENT), (PRACTICE, FAILING)])
def test_a_failing_chat_does_not_save_the_cut_lap(session, kind, extension):
    sim = session(kind, extension=extension)
    with failing(sim, "_add_message"), pytest.raises(OSError):
        cut(sim)
    sim.context.next_rendering_blink_on = True
    sim.wait(2)
    assert sim.shown("Cutting") == ["Invalid lap, slow down!"]


def run_wide(sim, at=0.91, wheels=4):
    """Leaves the track and lifts, so that the cut itself is excused."""
    sim.drive_to(at, step=2)
    sim.go_off_track(wheels=wheels)
    sim.drive(20, kmh=100)


@pytest.mark.parametrize("kind", [PRACTICE, QUALIFY, RACE])
def test_speed_carried_over_the_line_from_the_last_corner_costs_the_next_lap(session, kind):
    sim = session(kind, LAST_CORNER, extension=PRESENT)
    run_wide(sim)
    cross_line(sim, kmh=151)
    assert (sim.chat, sim.spoiled_laps) == (["KQ:Cutting at last sector lap 1, lap 2 invalid"], {2})
    told = warnings(sim), sim.sounds, sim.shown("Cutting")
    assert told == (([], [], ["Cut warnings: 0/2"]) if kind == RACE else (
        [["Cutting at last corner! Invalid lap, slow down", True, None]], ["cutting"], ["Invalid lap, slow down!"]))


@pytest.mark.parametrize("kind, function", [(QUALIFY, "_add_message"), (PRACTICE, "_play_sound"),
                                            (RACE, "_get_lap_completed")])
def test_a_failing_host_does_not_save_the_lap_after_the_last_corner(session, kind, function):
    sim = session(kind, LAST_CORNER, extension=PRESENT)
    run_wide(sim)
    sim.drive_to(0.999, step=2)
    with failing(sim, function), pytest.raises(OSError):
        sim.drive(10, kmh=250)
    sim.drive(10, kmh=250)
    engine = sim.app.cutting
    assert (sim.spoiled_laps, engine.max_start_lap_speed) == ({2}, 200)  # a judged crossing sets no reference
    assert (engine.invalid_qualify_lap, engine.invalid_practice_lap) == (kind == QUALIFY, kind == PRACTICE)


def test_the_line_speed_is_judged_against_the_fastest_clean_crossing(session):
    sim = session(PRACTICE, LAST_CORNER)

    def next_lap_invalid(kmh, **wide):
        run_wide(sim, **wide)
        cross_line(sim, kmh)
        return sim.app.cutting.invalid_practice_lap

    assert not next_lap_invalid(150)
    assert next_lap_invalid(300, at=0.895)  # it reaches the zone, and sets no reference
    assert not next_lap_invalid(240, wheels=2)
    assert not next_lap_invalid(220, at=0.5)
    assert not next_lap_invalid(180)
    assert next_lap_invalid(181)

    run_wide(sim)
    sim.enter_pit_lane()
    sim.car.in_pit_lane = False
    cross_line(sim, 239)
    run_wide(sim)
    sim.app.end_session()
    cross_line(sim, 239)
    assert len(sim.chat) == 2
    sim.new_session(PRACTICE)
    assert sim.app.cutting.max_start_lap_speed == 200


SPOILED = "spoiled"  # cut, and spoiled by the extension, which fails on the other cut laps


def qualify(sim, *laps):
    """Drives laps given as (time, whether it is cut, or SPOILED), and gives what was said of their times."""
    for lap_time, is_cut in laps:
        if is_cut:
            extension, sim.extension = sim.extension, PRESENT if is_cut == SPOILED else sim.extension
            cut(sim)
            sim.extension = extension
        finish_lap(sim, lap_time)
    return [line for line in sim.chat.take() if not line.startswith(("KQ:Cutting", "KQ:Error"))]


@pytest.mark.parametrize("laps, investigated, reported", [
    ([(95000, False), (96000, False), (83456, True)], ["1:23.456 on lap 3"], ["1:35.000 on lap 1"]),
    ([(95000, False), (95000, True)], [], []),
    ([(95000, False), (83456, True), (90000, False)], ["1:23.456 on lap 2"], ["1:30.000 on lap 3"]),
    ([(95000, False), (90000, True), (92000, False)], ["1:30.000 on lap 2"], ["1:32.000 on lap 3"]),
    ([(95000, False), (90000, True), (89000, False)], ["1:30.000 on lap 2"], []),
    ([(95000, False), (83456, True), (0, False)], ["1:23.456 on lap 2"], ["1:35.000 on lap 1"]),
    ([(95000, False), (83456, True), (80000, SPOILED), (90000, True)], ["1:23.456 on lap 2", "1:30.000 on lap 4"],
     ["1:35.000 on lap 1"]),
])
def test_an_invalid_best_lap_is_reported_after_the_last_lap(session, laps, investigated, reported):
    sim = session(QUALIFY, extension=FAILING)
    assert qualify(sim, *laps) == ["KQ:Invalid qualify time " + text for text in investigated]
    sim.app.end_session()
    sim.wait(10)
    assert sim.chat == []
    assert qualify(sim, (99000, False)) == [
        "KQ_Best qualify lap invalid - Qualify time " + text for text in reported]
    assert qualify(sim, (50000, False)) == [] and sim.app.cutting.best_qualify_time_ok != 50000
    sim.new_session(RACE)
    assert sim.chat == []


@pytest.mark.parametrize("function", ["_add_message", "_play_sound"])
def test_a_lap_stays_under_investigation_when_its_news_fails(session, function):
    sim = session(QUALIFY)
    qualify(sim, (95000, False))
    cut(sim)
    cross_line(sim)
    sim.graphics.iLastTime = 83456
    with failing(sim, function), pytest.raises(OSError):
        sim.wait(2)
    sim.chat.take()
    sim.app.end_session()
    assert qualify(sim, (99000, False)) == ["KQ_Best qualify lap invalid - Qualify time 1:35.000 on lap 1"]


@pytest.mark.parametrize("clock_first, said", [
    (False, ["KQ:Invalid qualify time 1:23.456 on lap 2"]),
    (True, ["KQ:Invalid qualify time 1:23.456 on lap 2",
            "KQ_Best qualify lap invalid - Qualify time 1:35.000 on lap 1"]),
])
def test_a_lap_time_that_cannot_be_read_at_the_check_is_checked_in_the_next_frame(session, clock_first, said):
    """Also when it is the check that ends the session."""
    sim = session(QUALIFY)
    qualify(sim, (95000, False))
    cut(sim)
    if clock_first:
        sim.app.end_session()
    cross_line(sim)
    sim.graphics.iLastTime = 83456
    with unreadable(sim, "iLastTime"), pytest.raises(OSError):
        sim.wait(2)
    sim.frame()
    assert (qualify(sim), sim.app.cutting.session_ended) == (said, clock_first)


def test_a_driver_whose_only_lap_was_cut_is_reported_without_a_time_a_moment_after_the_line(session):
    sim = session(QUALIFY)
    cut(sim)
    sim.app.end_session()
    sim.car.put(0, laps=1)
    sim.frame()
    sim.wait(1.5)
    sim.graphics.iLastTime = 5007
    sim.frame()
    assert sim.chat[1:] == ["KQ:Invalid qualify time 5.007 on lap 1",
                            "KQ_Best qualify lap invalid - Qualify time - on lap -"]
    assert sim.sounds == ["cutting"] * 3
    assert warnings(sim) == [["Last lap invalid! Under investigation", False, None]]


@pytest.mark.parametrize("next_kind, chat", [
    (RACE, ["KQ_Best qualify lap invalid - Qualify time 1:35.000 on lap 1"]), (QUALIFY, [])])
def test_a_report_still_pending_at_the_next_session_names_the_best_valid_lap(session, next_kind, chat):
    sim = session(QUALIFY)
    qualify(sim, (95000, False), (83456, True))
    sim.sounds.take()
    sim.new_session(next_kind)
    sim.new_session(RACE)
    assert (sim.chat, len(sim.sounds), sim.app.cutting.best_qualify_time_ok) == (chat, len(chat), 0)


@pytest.mark.parametrize("function", ["_add_message", "_play_sound"])
def test_a_report_that_cannot_be_sent_waits_for_the_next_session_and_one_sent_is_not_sent_again(session, function):
    sim = session(QUALIFY)
    qualify(sim, (95000, False), (83456, True))
    with failing(sim, function), pytest.raises(OSError):
        sim.new_session(RACE)
    assert (sim.app.cutting.cutting_ammount, sim.app.cutting.last_lap) == (0, 1)
    sim.new_session(RACE)
    assert sim.chat == ["KQ_Best qualify lap invalid - Qualify time 1:35.000 on lap 1"]


@pytest.mark.parametrize("lap_time, text", [(0, "0.000"), (60000, "1:00.000"), (119999, "1:59.999"),
                                            (3600000, "60:00.000"), (-1, "59.999")])
def test_lap_times_as_text(session, lap_time, text):
    assert session().app.cutting._time_to_string(lap_time) == text


# Spoiling the lap on the simulator

@pytest.mark.parametrize("extension, mandatory, requests, spoiled, errors", [
    (PRESENT, "yes", 1, True, 0), (PRESENT, None, 0, False, 0), (ABSENT, "yes", 0, False, 0),
    (FAILING, "yes", 11, False, 1)])
def test_only_a_lap_that_the_simulator_has_not_spoiled_is_investigated(session, extension, mandatory, requests,
                                                                       spoiled, errors):
    sim = session(QUALIFY, extension=extension, mandatory=mandatory)
    with recorded(sim) as calls:
        cut(sim)
    assert (calls.count(("ext_markLapAsSpoiled",)), sim.spoiled_laps == {1}) == (requests, spoiled)
    assert sim.chat.take()[:-1] == ["KQ:Error - Lap not invalidated"] * errors
    finish_lap(sim, 90000)
    engine = sim.app.cutting
    assert (engine.qualify_penalty, engine.best_qualify_time_ok) == (not spoiled, 0)  # a spoiled lap beats nothing
    assert not engine.csp_current_lap_invalidated


def test_a_refusal_is_retried_like_an_error(session):
    sim = session(extension=PRESENT)
    ac.ext_markLapAsSpoiled = iter([False] * 10 + [True]).__next__
    sim.app.red_flag()
    assert (sim.app.cutting.csp_current_lap_invalidated, sim.chat) == (True, [])


@pytest.mark.parametrize("flag", ["red_flag", "penalties._set_red_flag"])  # the latter told to the ledger alone
def test_the_pits_spoil_the_lap_in_every_frame_until_a_red_flag_spoils_it_once(session, flag):
    sim = session(extension=FAILING)
    sim.enter_pit_lane()
    sim.stop_in_box(FRAME)
    sim.chat.take()
    sim.car.in_pit_box = True
    sim.stand(3 * FRAME)
    functools.reduce(getattr, flag.split("."), sim.app)()
    sim.stand(1)
    assert sim.chat == ["KQ:Error - Lap not invalidated"] * 4


def test_the_extension_leaves_with_its_simulator():
    with Simulator(extension=PRESENT):
        with Simulator():
            assert not hasattr(ac, "ext_markLapAsSpoiled")
        assert ac.ext_markLapAsSpoiled()
    assert not hasattr(ac, "ext_markLapAsSpoiled")


# Settings and zones

def test_the_settings_and_the_usable_zones_are_logged(session):
    triangle = outline((1, 2), (3, 2), (3, 5))
    sim = session(SECONDS_BETWEEN_CUTS=0.25, PENALTY_TYPE="sg-5", zones={
        "Prohibited_Sector_0": {"Start": 0.2, "End": 0.3},
        "Prohibited_Sector_1": {"Name": "T1", "Start": 0.1, "End": 0.15, **triangle},
        "Cutting_Sector_0": {"Start": 0.2, **triangle, "Point_2_Z": None},
        "Cutting_Sector_1": {"Start": 0.2, **triangle},
        "Cutting_Sector_2": {"Start": 0.9, "End": 0.1},
        "Cutting_Sector_4": triangle})
    points = "[[1.0, 2.0], [3.0, 2.0], [3.0, 5.0]]"
    assert logged(sim, "Cutting") == ["_read_settings - " + line for line in (
        "penalty settings [Cutting] PENALTY_TYPE = sg-5 cannot be used, so a drive-through",
        "cutting enabled - settings", "enabled_during_safety_car: False", "total_warnings: 2",
        "wheels_out_permitted: 2", "tyre_dirt_level_enabled: False", "min_speed: 50", "seconds_between_cuts: 1",
        "max_cutting_time: 3.0", "min_slow_down_ration: 0.75", "post_cutting_time: 2.0",
        "qual_slow_down_speed_ratio: 0.75", "settings_max_qualify_sector_speed: 200", "penalty: sg - -5",
        "custom_shaders_patch_mandatory: True", f"prohibited_areas: T1 - 0.1 - 0.15 - {points}",
        "qualify_invalid_sectors: -",
        "track settings [Cutting_Sector_0] Point_2_Z is missing beside Point_2_X = 3, so the zone is left out",
        "track settings [Cutting_Sector_0] End is missing beside Start = 0.2, so the zone is left out",
        "track settings [Cutting_Sector_1] End is missing beside Start = 0.2, so the zone keeps its outline alone",
        f"cutting_sectors:  - None - None - {points}",
        "cutting_sectors:  - 0.9 - 0.1 - []")]


# A limit that is written but not understood is said, and named as what switched cutting off.
@pytest.mark.parametrize("keys, said", [
    ({"enabled": None}, None),
    ({"MIN_SPEED": 50.5}, "penalty settings [Cutting] MIN_SPEED = 50.5"),
    ({"MIN_SLOW_DOWN_RATIO": "0,8"}, "penalty settings [Cutting] MIN_SLOW_DOWN_RATIO = 0,8"),
    ({"POST_CUTTING_TIME": None}, None),
])
def test_without_its_switch_or_one_of_its_limits_cutting_is_off(session, keys, said):
    sim = session(zones=LAST_CORNER, extension=PRESENT, PENALTY_TYPE=30, **keys)
    engine = sim.app.cutting
    lines = [f"{said} is not understood, so cutting is off", f"cutting NOT enabled: {said}"] if said else [
        "cutting NOT enabled"]
    assert logged(sim, "Cutting") == ["_read_settings - " + line for line in lines + ["cutting_sectors: -"]]
    assert (engine._get_cutting_enabled(), engine._get_total_warnings(), engine._get_seconds_between_cuts(),
            engine._get_last_sector_settings(), engine._get_numeber_of_sectors_to_invalidate_next_lap(),
            engine._get_penalty_list_desc()) == (False, 0, 0, (0, 0), 0, "dt")
    cut(sim)
    sim.enter_pit_lane()
    assert (sim.chat, sim.spoiled_laps, sim.shown("Cutting")) == ([], set(), [])


@pytest.mark.parametrize("polygon, inside, outside", [
    ([(0, 0), (1, 0), (1, 1), (0, 1)], [(0.5, 0.5), (1, 0.5), (0.5, 1), (1, 1)], [(0, 0.5), (0.5, 0), (1, 0), (2, 1)]),
    ([(0, 0), (4, 0), (2, 4)], [(2, 1), (3, 2)], [(2, 4), (1, 2)]),
    ([(0, 0), (2, 2), (2, 0), (0, 2)], [(0.5, 1), (1.5, 1)], [(1, 0.5), (1, 1.5)]),
    ([(0, 0), (2, 2)], [], [(0, 1), (1, 1)]),
])
def test_an_outline_owns_its_upper_and_right_edges(session, polygon, inside, outside):
    holds = session().app.cutting._point_inside_polygon
    assert [point for point in inside + outside if holds(*point, polygon)] == inside
    with pytest.raises(IndexError):
        holds(0, 0, [])


@pytest.mark.parametrize("start, end, held", [(0.9, 0.1, [0.05, 0.1, 0.9]), (0.1, 0.9, [0.1, 0.5, 0.9]),
                                              (None, 0.1, [0.05, 0.1, 0.5, 0.9])])
def test_a_zone_s_stretch_includes_its_ends_and_may_span_the_line(session, start, end, held):
    sim = session()
    zone = trimwell.Sector(start, end, trimwell.Area(), "")

    def holds(position):
        sim.car.put(position)
        sim.frame()
        return sim.app.cutting._is_car_in_sector(zone)
    assert list(filter(holds, [0.05, 0.1, 0.5, 0.9])) == held


# The window

def test_the_window_s_layout_and_its_placeholders(session):
    sim = session()
    window = sim.window("Cutting")
    assert window.size == (250, 56)
    assert [(picture.position, picture.size) for picture in window.children[:4]] == [((0, 15), (36, 36))] * 4
    assert [label.position for label in window.children[4:]] == [(51, 9), (50, 8)] * 2 + [(51, 29), (50, 28)] * 2
    cut(sim)
    for sim.context.settings_app_active, shown in [
            (True, ["Cutting Text", "SettingsCutIndicator", "Cut warnings: N/N"]),
            (False, ["Cut track warning", RED, "Cut warnings: 1/2"])]:
        sim.frame()
        assert sim.shown("Cutting") == shown


@pytest.mark.parametrize("enabled, arranging, visible", [("yes", False, True), ("no", False, False),
                                                         ("no", True, True)])
def test_the_window_is_forced_on_screen_only_while_cutting_is_on(session, enabled, arranging, visible):
    sim = session(enabled=enabled)
    sim.window("Cutting").visible, sim.context.settings_app_active = False, arranging
    sim.frame()
    assert sim.window("Cutting").visible is visible


@pytest.mark.parametrize("extension, through_pits, investigated, best", [
    (ABSENT, False, True, 95000), (PRESENT, False, False, 95000), (ABSENT, True, True, 95000)])
def test_a_cut_on_the_lap_under_way_at_the_end_is_judged_with_its_time(session, extension, through_pits, investigated,
                                                                       best):
    sim = session(QUALIFY, extension=extension)
    qualify(sim, (95000, False))
    sim.app.end_session()
    cut(sim)
    # It still counts, so the driver is told as before the flag.
    assert (sim.chat.take(), lamp(sim)) == (["KQ:Cutting on qualify lap 2, pos. 0.022"], RED)
    assert (warnings(sim), sim.app.cutting.invalid_qualify_lap) == ([["Cutting! Invalid lap, slow down", True, 1]],
                                                                    True)
    if through_pits:
        sim.enter_pit_lane()
        sim.car.in_pit_lane = False
    finish_lap(sim, 90000)
    assert sim.chat == (["KQ:Invalid qualify time 1:30.000 on lap 2",
                         "KQ_Best qualify lap invalid - Qualify time 1:35.000 on lap 1"] if investigated else [])
    assert sim.app.cutting.best_qualify_time_ok == best


LAST_STRAIGHT = {"Cutting_Sector_0": {"Start": 0.98, "End": 0.999}}


@pytest.mark.parametrize("kind, zones, touches_again, kmh_after_line, said, best", [
    (QUALIFY, None, False, 180, ["KQ:Cutting on qualify lap 2, pos. 0.991", "KQ:Invalid qualify time 1:30.000 on lap 2"],
     95000),
    (QUALIFY, None, False, 100, [], 90000),
    # Beyond the line, outside every zone, inside the cut's window: the cut goes on.
    (QUALIFY, LAST_STRAIGHT, True, 180,
     ["KQ:Cutting on qualify lap 2, pos. 0.002", "KQ:Invalid qualify time 1:30.000 on lap 2"], 95000),
    (PRACTICE, None, False, 180, ["KQ:Cutting on lap 2, pos. 0.991"], 0),
    (RACE, None, False, 180, ["KQ:Cutting on race lap 2, pos. 0.991", "KQ:Cutting warnings: 1/2"], 0),
])
def test_a_cut_just_before_the_line_belongs_to_the_lap_that_it_ends(session, kind, zones, touches_again,
                                                                    kmh_after_line, said, best):
    sim = session(kind, zones, extension=PRESENT)
    qualify(sim, (95000, False))
    sim.drive_to(0.99, step=2)
    sim.go_off_track(0.75)
    sim.drive(10)
    sim.graphics.iLastTime = 90000
    if touches_again:
        sim.go_off_track(0.25)
    sim.drive(100, kmh=kmh_after_line)  # past the check's usual moment, before the cut's verdict
    sim.wait(1)
    engine = sim.app.cutting
    assert (sim.chat, engine.best_qualify_time_ok) == (said, best)
    assert (sim.spoiled_laps, engine.invalid_qualify_lap, engine.invalid_practice_lap) == (set(), False, False)


# A lap is judged whole

AFTER_THE_LINE = {"Cutting_Sector_0": {"Start": 0.005, "End": 0.03}}


@pytest.mark.parametrize("zones, keys, at, seconds_out, touches_again_at", [
    # Every cut counts: a second touch, in the window of a cut from the lap before, counts on the new lap.
    (None, {}, 0.99, 0.75, 0.0025),
    (None, {}, 0.99, 0.75, 0.015),
    # Off where cuts do not count before the line, and on into a place where they do beyond it.
    (AFTER_THE_LINE, {"MAX_CUT_TIME": 5}, 0.998, 3.5, None),
])
def test_a_cut_costs_each_lap_on_which_it_counted(session, zones, keys, at, seconds_out, touches_again_at):
    sim = session(QUALIFY, zones, **keys)
    qualify(sim, (95000, False))
    sim.drive_to(at, step=2)
    sim.go_off_track(seconds_out)
    if touches_again_at:
        sim.drive_to(touches_again_at)
        sim.go_off_track(0.5)
    sim.wait(3)
    assert sim.app.cutting.invalid_qualify_lap
    assert warnings(sim) == [["Cutting! Invalid lap, slow down", True, 2]]
    assert qualify(sim, (90000, False)) == ["KQ:Invalid qualify time 1:30.000 on lap 3"]


@pytest.mark.parametrize("extension", [ABSENT, PRESENT])
@pytest.mark.parametrize("frames_before", range(18, 26))
def test_a_cut_detected_in_any_frame_about_the_line_costs_its_lap(session, extension, frames_before):
    sim = session(QUALIFY, extension=extension)
    qualify(sim, (95000, False))
    # Detected 21 frames after its first one: around the frame that crosses the line.
    sim.car.put(1 - (frames_before + 1) * FRAME * 50 / 5000, kmh=180)
    sim.go_off_track(0.5)
    sim.drive_to(0.01)
    sim.graphics.iLastTime = 90000
    sim.wait(2)
    investigated = "KQ:Invalid qualify time 1:30.000 on lap 2" in sim.chat
    assert investigated != (2 in sim.spoiled_laps)


@pytest.mark.parametrize("kind, detected_after_line, off_before_line, judged", [
    (QUALIFY, False, False, True), (QUALIFY, True, False, True), (PRACTICE, False, False, True),
    (RACE, False, False, False),
    # Off the track from the last frame before the line and on across it: beyond the line it is judged on its own.
    (QUALIFY, False, True, True), (PRACTICE, False, True, True), (RACE, False, True, False)])
def test_the_grace_after_a_cut_ends_at_the_line_except_in_a_race(session, kind, detected_after_line, off_before_line,
                                                                  judged):
    sim = session(kind, TOTAL_CUT_WARNINGS=5, extension=PRESENT)
    sim.drive_to(0.97 if detected_after_line else 0.95, step=2)
    cut(sim)
    if off_before_line:
        sim.drive_to(1 - 2 * FRAME * 50 / 5000)  # off the track from the next frame, the last of the lap
    else:
        sim.wait(2.25 - FRAME)
    assert sim.app.cutting.current_lap == 2 - off_before_line
    sim.chat.take()
    cut(sim)
    engine = sim.app.cutting
    news = [line for line in sim.chat if line.startswith("KQ:Cutting on")]
    assert (len(news), engine.invalid_practice_lap or engine.invalid_qualify_lap) == (judged, judged and kind != RACE)
    assert (2 in sim.spoiled_laps) == judged


@pytest.mark.parametrize("hz", [8, 30, 60, 144])
@pytest.mark.parametrize("cut_before", [False, True])
@pytest.mark.parametrize("run, judged", [
    ([(4, 180)], False),  # out too long
    ([(0.25, 180), (2.65, 110)], False),  # lifted before the line
    ([(2.25, 180)], True)])
def test_beyond_the_line_a_cut_from_the_grace_is_judged_as_the_same_driving_without_it(session, hz, cut_before, run,
                                                                                        judged):
    """A cut at 0.94 is detected, or the car stays on the track; 1.25 s later it runs off, over the line."""
    step = 1 / hz
    sim = session(QUALIFY, extension=PRESENT)
    sim.drive_to(0.94, step=2)
    for sim.physics.numberOfTyresOut, seconds in [(4 * cut_before, 1), (0, 3.25 + 2 * step)]:
        sim.wait(seconds, step)
    assert len([line for line in sim.chat.take() if line.startswith("KQ:Cutting on")]) == cut_before
    sim.physics.numberOfTyresOut = 4
    for seconds, sim.car.kmh in run:
        sim.wait(seconds, step)
    assert sim.car.laps == 1
    sim.physics.numberOfTyresOut = 0
    sim.wait(3, step)
    news = [line for line in sim.chat if line.startswith("KQ:Cutting on")]
    assert (len(news), 2 in sim.spoiled_laps) == (judged, judged)


def the_clock(sim):
    sim.app.end_session()


def a_red_flag(sim):
    """The simulator spoils the lap under way, although the extension has failed on the laps cut before."""
    sim.extension = PRESENT
    sim.app.red_flag()
    sim.extension = FAILING


def finish_lap_at_the_flag(sim, lap_time, flag, before_its_frame):
    """Crosses the line, and the flag comes half a second later, before the lap's time is checked; or already
    between the simulator's line and the frame that first sees it."""
    sim.drive_to(0.999, step=2)
    sim.advance(FRAME)
    sim.graphics.iLastTime = lap_time
    if before_its_frame:
        flag(sim)
    sim.app.frame()
    sim.draw()
    sim.wait(0.5)
    if not before_its_frame:
        flag(sim)
    sim.wait(1.5)


@pytest.mark.parametrize("before_its_frame", [False, True])
@pytest.mark.parametrize("flag, laps, last_lap, said", [
    (the_clock, [(95000, False)], (90000, True),
     ["KQ:Invalid qualify time 1:30.000 on lap 2", "KQ_Best qualify lap invalid - Qualify time 1:35.000 on lap 1"]),
    (the_clock, [(95000, False), (90000, True)], (88000, False), ["KQ:Invalid qualify time 1:30.000 on lap 2"]),
    (the_clock, [(95000, False), (95000, "run wide")], (90000, False),
     ["KQ:Invalid qualify time 1:30.000 on lap 3", "KQ_Best qualify lap invalid - Qualify time 1:35.000 on lap 1"]),
    # The lap under way at a red flag is spoiled, and puts nothing right.
    (a_red_flag, [(95000, False), (90000, True)], (88000, False),
     ["KQ:Invalid qualify time 1:30.000 on lap 2", "KQ_Best qualify lap invalid - Qualify time 1:35.000 on lap 1"]),
    (a_red_flag, [(90000, True), (89000, False)], (95000, False), []),
])
def test_the_lap_under_way_at_the_flag_is_the_one_whose_check_ends_the_session(session, before_its_frame, flag, laps,
                                                                                 last_lap, said):
    sim = session(QUALIFY, LAST_CORNER, extension=FAILING)
    *earlier, (lap_time, how) = laps
    qualify(sim, *earlier)
    if how == "run wide":
        run_wide(sim)
    elif how:
        cut(sim)
    finish_lap_at_the_flag(sim, lap_time, flag, before_its_frame)
    assert qualify(sim, last_lap) == said
    sim.context.next_rendering_blink_on = True
    sim.wait(5)
    assert sim.shown("Cutting") == []


def test_a_flag_whose_lap_cannot_be_read_still_ends_the_session(session):
    sim = session(QUALIFY)
    qualify(sim, (90000, True))
    sim.drive_to(0.5)
    with unreadable(sim, "completedLaps"), pytest.raises(OSError):
        sim.app.cutting._end_session()
    assert qualify(sim, (95000, False)) == ["KQ_Best qualify lap invalid - Qualify time 1:35.000 on lap 2"]


@pytest.mark.parametrize("cut_lap_through_pits, slow_lap_through_pits", [(False, False), (True, False), (False, True)])
def test_a_cut_lap_keeps_its_verdict_and_its_report_whichever_way_it_and_the_next_end(
        session, cut_lap_through_pits, slow_lap_through_pits):
    sim = session(QUALIFY)
    cut(sim)
    sim.car.in_pit_lane = cut_lap_through_pits
    finish_lap(sim, 90000)
    assert sim.chat.take()[1:] == ["KQ:Invalid qualify time 1:30.000 on lap 1"]
    sim.app.end_session()
    # A slow lap after the clock does not put right a report of a faster one.
    sim.car.in_pit_lane = slow_lap_through_pits
    assert qualify(sim, (130000, False)) == ["KQ_Best qualify lap invalid - Qualify time 2:10.000 on lap 2"]


# A timed lap is one the car drove

def out_of_the_box(sim):
    """The session begins in the box, which lies before the line; then a clean lap."""
    sim.car.put(sim.track.pit_box, in_pit_box=True)
    sim.stand(1)
    sim.car.in_pit_box = False
    sim.leave_pit_lane()
    qualify(sim, (99000, False))


def set_down_in_the_box(sim):
    """By the escape key, or a tow; the car drives out of the box and over the line."""
    sim.car.put(sim.track.pit_box, in_pit_box=True)
    sim.stand(5)
    sim.car.in_pit_box = False
    sim.leave_pit_lane()


def towed_after_a_crash(sim):
    qualify(sim, (99000, False))
    sim.drive_to(0.6)
    sim.stand(3)
    set_down_in_the_box(sim)


def escape_after_a_cut(sim):
    qualify(sim, (99000, False))
    sim.drive_to(0.3)
    cut(sim)
    set_down_in_the_box(sim)


def spin_after_the_line(sim, counter_drops=False):
    """Rolls back 10 m over the line, and drives on over it again; the simulator's lap counter stays or drops."""
    qualify(sim, (99000, False), (100000, False))
    sim.car.put(0.001, kmh=180)
    sim.frame()
    sim.stand(2)
    sim.car.put(0.999, laps=sim.car.laps - counter_drops)
    sim.frame()
    sim.drive(100)


def spin_dropping_the_count(sim):
    spin_after_the_line(sim, counter_drops=True)


@pytest.mark.parametrize("odd_lap, cut_lap, best_lap", [
    (out_of_the_box, 3, 2), (towed_after_a_crash, 3, 1), (escape_after_a_cut, 3, 1), (spin_after_the_line, 4, 1),
    (spin_dropping_the_count, 3, 1)])
def test_a_lap_that_the_car_did_not_drive_whole_from_the_line_ranks_nowhere(session, odd_lap, cut_lap, best_lap):
    """Faster than the best valid lap of 1:39.000, it hides neither a cut lap of 1:35.000 nor the report."""
    sim = session(QUALIFY)
    odd_lap(sim)
    assert [line for line in sim.chat if not line.startswith("KQ:Cutting")] == []
    assert sim.app.cutting.best_qualify_time_ok == 99000
    assert qualify(sim, (95000, True)) == [f"KQ:Invalid qualify time 1:35.000 on lap {cut_lap}"]
    sim.app.end_session()
    assert qualify(sim, (100000, False)) == [f"KQ_Best qualify lap invalid - Qualify time 1:39.000 on lap {best_lap}"]


# After the end

def the_clock_told_to_the_ledger(sim):
    sim.app.penalties._end_session(sim.settings)


@pytest.mark.parametrize("flag, when, said", [
    (the_clock, "before the line", []), (the_clock_told_to_the_ledger, "before the line", []),
    (the_clock, "between the simulator's line and its frame", []),
    (the_clock, "after the frame of the line", ["KQ:Cutting at last sector lap 3, lap 4 invalid"])])
def test_after_the_end_of_a_race_the_line_judges_no_speed_carried_over_it(session, flag, when, said):
    sim = session(RACE, LAST_CORNER)
    sim.car.put(0.5, laps=2, kmh=180)
    run_wide(sim)
    sim.drive_to(0.999, step=2)
    sim.car.kmh = 151
    if when == "before the line":
        flag(sim)
    sim.advance(FRAME)
    if when.startswith("between"):
        flag(sim)
    sim.app.frame()
    if when.startswith("after"):
        flag(sim)
    sim.drive(30, kmh=151)
    assert sim.chat == said
