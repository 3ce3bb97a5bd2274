"""The rolling start, the race safety car and its restart, their window, and the lap trace."""

from types import SimpleNamespace

import pytest

import pacemond
from context import Settings
from support import failing, ini, logged
from tap import recorded, tapped
from world import FRAME, PRACTICE, RACE

ON, OFF, RED, GREEN = ["SafetyCarOn"], ["SafetyCarOff"], ["SafetyCarRedLight"], ["SafetyCarGreenLight"]
FLAGS = ["show_pacemond", "no_overtaking", "sc_light_off", "green_flag", "formation_lap", "race_started",
         "red_light", "race_safety_car", "ready_to_restart_race", "session_ended", "red_flag", "red_flag_set"]
PACE_CAR = 1  # its slot; the local car has slot 0 and two rivals follow


@pytest.fixture
def race(simulator):
    """Makes a race whose field waits on the line."""
    def make(rolling=False):
        sim = simulator(cars=4, admin=ini(Safety_Car={"CAR_MODEL": "pace", "RACE_START_BEHIND_SC": rolling}))
        sim.cars[PACE_CAR].model = "pace"
        sim.start(["rulefold", "circfold", "boxvale", "notarel", "corvane", "pacemond"])
        sim.engine, sim.rival, sim.backmarker = sim.app.safety_car, *sim.cars[2:]
        sim.new_session(RACE)
        return sim
    return make


@pytest.fixture
def formation(race):
    """The formation lap has begun; each car stays where a test puts it."""
    sim = race(rolling=True)
    sim.car.kmh = 1
    sim.start_race()
    sim.car.kmh = 0
    return sim


@pytest.fixture
def called_in(race):
    """The safety car comes in on this lap. The rival is 50 m before the line and the local car 150 m."""
    sim = race()
    sim.start_race()
    for car, position in zip(sim.cars, (0.97, 0.5, 0.99, 0.9)):
        car.put(position, laps=5)
    sim.engine._race_safety_car_on()
    sim.call_safety_car_in()
    sim.frame()
    return sim


def flags(sim):
    return {name for name in FLAGS if getattr(sim.engine, name)}


def picture(sim):
    return sim.shown("Safety Car")


def visit(sim, car, *positions):
    """The window's picture after a frame at each position."""
    pictures = []
    for position in positions:
        car.put(position)
        sim.frame()
        pictures.append(picture(sim))
    return pictures


# Start-up

def marks(light_off=None, start=None, delay=None, **more):
    return ini(Safety_Car={"NORMALIZED_LIGHT_OFF_POSITION": light_off, "NORMALIZED_START_POSITION": start,
                           "GREEN_LIGHT_DELAY": delay, **more})


@pytest.mark.parametrize("admin, track, override, used, said", [
    ((0.5, 0.9, 2), (0.7, 0.95, 4), True, (0.5, 0.52, 0.9, 2.0), []),
    ((0.99, 0), (0.7, 0.95, 4), True, (0.99, 1.01, 0.0, 3), []),
    ((0.5, None, 2), (0.7, 0.95, 4), False, (0.7, 0.72, 0.95, 4.0), []),
    ((None, 0.9, 2), ("soon", 0.95), False, (0.6, 0.62, 0.95, 3),
     ["track settings [Safety_Car] NORMALIZED_LIGHT_OFF_POSITION = soon is not understood, so 0.6"]),
    (("0,5", 0.9, 2), (0.7, 0.95, "3 s"), False, (0.7, 0.72, 0.95, 3),
     ["admin settings [Safety_Car] NORMALIZED_LIGHT_OFF_POSITION = 0,5 is not understood, so the track's marks are "
      "used",
      "track settings [Safety_Car] GREEN_LIGHT_DELAY = 3 s is not understood, so 3"]),
    ((0.5, 0.9, "2,5"), (), True, (0.5, 0.52, 0.9, 3), ["admin settings [Safety_Car] GREEN_LIGHT_DELAY = 2,5 is not "
                                                        "understood, so 3"]),
    ((), (), False, (0.6, 0.62, 0.99, 3), []),
])
def test_the_admin_s_marks_hold_over_the_track_s_only_as_a_pair(started, admin, track, override, used, said):
    sim = started("pacemond", admin=marks(*admin, RACE_START_BEHIND_SC="yes"), track=marks(*track))
    names = ["normalized_light_off_position", "normalized_light_off_position_end", "normalized_start_position",
             "green_light_delay"]
    lines = logged(sim, "Safety_Car")
    understood = [line for line in lines if "not understood" not in line]
    assert understood[6:] == [f"_read_settings - {name}: {value}" for name, value in zip(names, used)]
    assert [line for line in lines if line not in understood] == ["_read_settings - " + line for line in said]
    assert sim.app.safety_car.start_position_admin_override is override


@pytest.mark.parametrize("admin", ["", marks(0.5, 0.9, RACE_START_BEHIND_SC="perhaps")])
def test_without_settings_the_start_is_a_standing_one(started, admin):
    said = ["_read_settings - admin settings [Safety_Car] RACE_START_BEHIND_SC = perhaps is not understood, so "
            "no"] * bool(admin)
    assert logged(started("pacemond", admin=admin, cars=2), "Safety_Car") == [
        "__init__ - cars_count: 2", "__init__ - track length: 5000.0",
        "__init__ - normalized_restart_position_min: 0.999", "__init__ - normalized_restart_position_max: 0.01",
        *said, "_read_settings - safety_car_model: ", "_read_settings - safety_car_start: False"]


def test_a_track_without_length_is_refused(race):
    sim = race()
    sim.track.length = 0
    with pytest.raises(ValueError, match="track_length"):
        sim.engine._ac_main()


def test_a_car_s_flag_stays_true_until_it_leaves_the_track():
    car = pacemond.Player_Car(id=5)

    def record():
        return car._get_car_id(), car._get_on_the_track(), car._get_total_position(), car._get_before_light_off()
    car._set_first_total_position(0.61, False)
    assert record() == (5, True, 0.61, False)
    car._set_new_total_position(0.62, True)
    car._set_new_total_position(total_position=0.7, before_light_off=False)
    assert record() == (5, True, 0.7, True)
    car._set_not_on_the_track()
    assert record() == (5, False, 0, False)


# The rolling start

def test_a_rolling_start_from_the_grid_to_the_green_light(race):
    sim = race(rolling=True)
    sim.frame()
    assert (flags(sim), picture(sim)) == ({"show_pacemond", "formation_lap"}, ON)

    behind_safety_car = {"show_pacemond", "formation_lap", "race_started", "no_overtaking"}
    sim.start_race()
    assert (flags(sim), picture(sim)) == (behind_safety_car, ON)
    sim.rival.put(0.01, kmh=180)
    sim.drive_to(0.589)
    assert (flags(sim), picture(sim), sim.engine._get_yellow_flag()) == (behind_safety_car, ON, False)
    sim.drive_to(0.591)
    assert (flags(sim), picture(sim)) == (behind_safety_car | {"sc_light_off"}, OFF)
    sim.drive_to(0.98)
    assert (picture(sim), sim.sounds) == (OFF, [])

    sim.frame()
    assert (picture(sim), sim.sounds.take()) == (RED, ["beep_red_light"])
    sim.wait(3)
    assert (flags(sim), picture(sim)) == (behind_safety_car | {"sc_light_off", "red_light"}, RED)
    sim.frame()
    assert flags(sim) == {"race_started", "sc_light_off", "green_flag"}
    assert (picture(sim), sim.sounds, sim.chat, sim.shown("Warning")) == (GREEN, ["beep_green_light"], [], [])

    sim.wait(10)
    assert picture(sim) == GREEN
    sim.frame()
    assert picture(sim) == []


@pytest.mark.parametrize("rolling, session, joined_late", [(False, RACE, False), (True, PRACTICE, False),
                                                           (True, RACE, True)])
def test_when_there_is_no_formation_lap(race, rolling, session, joined_late):
    sim = race(rolling)
    sim.new_session(session)
    sim.context.race_session_already_started = joined_late
    sim.start_race()
    sim.context.race_session_already_started = False
    sim.drive(100)
    assert (flags(sim), picture(sim), sim.engine.first_ac_update) == (set(), [], session != RACE)


@pytest.mark.parametrize("clock_runs, kmh, begun", [(False, 30, False), (True, 0, True), (True, 0.6, True)])
def test_the_field_is_followed_once_the_race_clock_runs(race, clock_runs, kmh, begun):
    sim = race(rolling=True)
    sim.car.kmh = kmh
    sim.start_race() if clock_runs else sim.frame()
    assert sim.engine.no_overtaking is begun
    assert [(car.id, car.on_the_track) for car in sim.engine.cars_list_new] == [(0, begun), (2, begun), (3, begun)]


def test_a_driver_who_starts_from_his_pit_box_has_the_field_s_rolling_start(race):
    sim = race(rolling=True)
    sim.car.put(0.98, in_pit_box=True)
    sim.rival.put(0.55, kmh=180)
    sim.start_race()
    assert picture(sim) == ON
    sim.stand(6)
    assert picture(sim) == OFF
    sim.car.in_pit_box = False
    sim.leave_pit_lane()  # over the line, where the lap is counted
    assert (picture(sim), sim.car.counted_laps) == (OFF, 1)
    assert visit(sim, sim.rival, 0.9, 0.995) == [OFF, RED]
    sim.wait(3 + FRAME)
    assert (flags(sim), picture(sim)) == ({"race_started", "sc_light_off", "green_flag"}, GREEN)


def test_the_lights_switch_strictly_inside_the_window_and_past_the_start(formation):
    assert visit(formation, formation.rival, 0.6, 0.62, 0.995, 0.619, 0.99, 0.991) == [ON, ON, ON, OFF, OFF, RED]


def test_the_marks_are_compared_with_the_laps_that_the_server_has_counted(formation):
    sim = formation
    sim.rival.put(0.61, laps=1)
    sim.backmarker.count_lag = 60
    sim.backmarker.laps = 1
    assert visit(sim, sim.backmarker, 0.5, 0.61, 0.5) == [ON, OFF, RED]


def test_the_safety_car_and_cars_off_the_track_switch_nothing(formation):
    sim = formation
    sim.cars[PACE_CAR].put(0.61)
    sim.rival.put(0.61, in_pit_lane=True)
    sim.backmarker.put(0.61)
    sim.backmarker.connected = False
    sim.wait(1)
    assert picture(sim) == ON


@pytest.mark.parametrize("back_at, pictures", [(0.61, [ON, ON, OFF]), (0.5, [ON, OFF, OFF])])
def test_a_car_back_from_the_pits_is_seen_afresh(formation, back_at, pictures):
    formation.rival.in_pit_box = True
    formation.frame()
    assert visit(formation, formation.rival, back_at, 0.611, 0.612) == pictures


def test_a_failing_sound_does_not_spoil_the_green_light(formation):
    with failing(formation, "_play_sound"):
        with pytest.raises(OSError):  # at the red light
            visit(formation, formation.rival, 0.61, 0.995)
        formation.wait(4)
    assert picture(formation) == GREEN


# Stalled past the start position, where the server counts no lap yet, or on a slot behind it.
@pytest.mark.parametrize("late, slot", [("backmarker", 0.996), ("backmarker", 0.97), ("car", 0.97)])
def test_a_car_left_standing_on_the_grid_waits_for_its_lap(race, late, slot):
    sim = race(rolling=True)
    late_car = getattr(sim, late)
    late_car.put(slot)
    sim.car.kmh = 1
    sim.start_race()
    sim.car.kmh = 0
    assert visit(sim, sim.rival, 0.61, 0.9) == [OFF, OFF]
    assert visit(sim, late_car, slot, 0.999, 0.3) == [OFF, OFF, OFF]
    late_car.put(0.97, laps=1, in_pit_lane=True)  # the server counts its lap in the pit lane
    sim.frame()
    assert visit(sim, late_car, 0.04, 0.05) == [OFF, RED]


def test_calling_the_safety_car_off_ends_the_rolling_start(formation):
    sim = formation
    visit(sim, sim.rival, 0.61, 0.995)
    sim.engine._race_safety_car_off()
    assert {"formation_lap", "red_light", "no_overtaking", "show_pacemond"} & flags(sim) == set()
    sim.wait(10 + 3 * FRAME)
    assert picture(sim) == []  # one green light, and not one for each phase


def test_a_safety_car_abandons_the_rolling_start(formation):
    sim = formation
    visit(sim, sim.rival, 0.61, 0.995)
    sim.engine._race_safety_car_on()
    sim.wait(5)
    assert (picture(sim), sim.engine._get_yellow_flag(), sim.sounds) == (ON, True, ["beep_red_light", "safety_car"])
    sim.engine._race_safety_car_off()
    sim.wait(10 + 3 * FRAME)
    assert picture(sim) == []  # one green light, and not one for each phase


# The race safety car

@pytest.mark.parametrize("sound_on", [True, False])
def test_a_safety_car_is_deployed_called_in_and_gone(race, sound_on):
    sim = race()
    sim.settings.penalty_sound = sound_on
    sim.start_race()
    deployed = {"show_pacemond", "race_safety_car", "no_overtaking"}

    sim.engine._race_safety_car_on()
    sim.frame()
    assert sim.app.notarel.warning_texts == [["Safety Car - no pass", True, None]]
    sim.drive_laps(1.5)
    assert (flags(sim), picture(sim), sim.engine._get_yellow_flag()) == (deployed, ON, True)

    sim.call_safety_car_in()
    sim.frame()
    assert sim.app.notarel.warning_texts == [["Safety Car this lap", False, None]]
    sim.drive_to(0.999)
    assert (flags(sim), picture(sim), sim.engine._get_yellow_flag()) == (deployed | {"sc_light_off"}, OFF, False)

    sim.frame()
    assert (flags(sim), picture(sim), sim.engine._get_green_flag()) == ({"green_flag"}, GREEN, True)
    assert sim.sounds == ["safety_car", "safety_car_this_lap"] * sound_on
    sim.engine._set_no_green_flag()
    assert not sim.engine._get_green_flag()


def cross_line(sim, car, to=0.02, by_simulator=True, by_server=True):
    """Moves the car over the line and runs the engine, with either counting seeing it or not."""
    car.put(to)
    car.laps += by_simulator
    car.counted_laps += by_server
    sim.engine._ac_update()


def outcome(sim):
    states = {"released": {"green_flag"},
              "waiting": {"show_pacemond", "race_safety_car", "no_overtaking", "sc_light_off"}}
    states["armed"] = states["waiting"] | {"ready_to_restart_race"}
    return next((name for name, state in states.items() if state == flags(sim)), flags(sim))


@pytest.mark.parametrize("rival_first", [False, True])
@pytest.mark.parametrize("by_simulator, by_server", [(True, False), (False, True)])
def test_the_driver_is_released_at_the_line_by_either_counting(called_in, rival_first, by_simulator, by_server):
    sim = called_in
    if rival_first:
        cross_line(sim, sim.rival)
        cross_line(sim, sim.backmarker, to=0.98)
    assert outcome(sim) == ("armed" if rival_first else "waiting")
    cross_line(sim, sim.car, 0.5, by_simulator, by_server)
    assert (outcome(sim), sim.engine.my_green_flag_ac_laps, sim.engine.my_green_flag_live_laps) == (
        "released", None, None)


def test_a_lagging_counter_neither_delays_the_restart_nor_brings_it_early(called_in):
    sim = called_in
    sim.rival.kmh, sim.rival.count_lag, sim.car.count_lag = 180, 30, 30
    sim.drive_to(0.999)
    assert (outcome(sim), sim.engine.green_flag_cars_list, sim.engine.my_green_flag_ac_laps) == ("armed", None, 5)
    sim.frame()
    assert (outcome(sim), picture(sim), sim.car.counted_laps) == ("released", GREEN, 5)


@pytest.mark.parametrize("local_car_at, by_simulator, result", [
    (0.01, True, "released"), (0.02, True, "released"), (0.021, True, "armed"), (0.01, False, "armed")])
def test_a_driver_between_the_line_and_a_car_that_crossed_it_is_released(called_in, local_car_at, by_simulator,
                                                                         result):
    called_in.car.put(local_car_at)
    cross_line(called_in, called_in.rival, 0.02, by_simulator)
    assert outcome(called_in) == result


@pytest.mark.parametrize("place", ["in_pit_lane", "in_pit_box"])
def test_pitting_releases_the_driver_once_another_car_has_crossed_the_line(called_in, place):
    sim = called_in
    setattr(sim.car, place, True)
    sim.car.laps += 1  # the line in the pit lane does not count
    sim.frame()
    assert outcome(sim) == "waiting"
    cross_line(sim, sim.rival)
    sim.frame()
    assert outcome(sim) == "released"


def test_the_driver_is_released_when_nobody_is_left_on_the_track(called_in):
    sim = called_in
    sim.car.in_pit_lane = sim.rival.in_pit_box = True
    sim.backmarker.connected = False
    sim.frame()
    assert outcome(sim) == "waiting"
    sim.cars[PACE_CAR].connected = -1  # an error code
    sim.frame()
    assert outcome(sim) == "released"


def test_a_driver_whose_laps_could_not_be_read_is_released(race):
    sim = race()
    sim.car.put(0.9)
    sim.engine._race_safety_car_this_lap([[2, 7]])
    with failing(sim, "getCarState", 0, "laps"), pytest.raises(OSError):
        sim.frame()
    assert flags(sim) == {"show_pacemond", "race_safety_car", "sc_light_off", "ready_to_restart_race"}
    sim.frame()
    assert outcome(sim) == "released"


def test_a_new_order_from_the_server_replaces_an_armed_restart(called_in):
    sim = called_in
    cross_line(sim, sim.rival, by_server=False)
    sim.engine._race_safety_car_this_lap(green_flag_cars_list=[(2, 5, "ignored"), (0, 5)])
    assert (outcome(sim), sim.engine.green_flag_cars_list) == ("waiting", [[2, 6, 5], [0, 5, 5]])
    sim.engine._race_safety_car_on()
    cross_line(sim, sim.car)
    assert sim.engine._get_yellow_flag()
    sim.engine._race_safety_car_off()
    assert outcome(sim) == "released"


def test_an_order_stands_when_the_simulators_lap_counts_cannot_be_read(race):
    """The server's counting alone then sees the cars cross the line."""
    sim = race()
    sim.start_race()
    sim.engine._race_safety_car_on()
    with failing(sim, "getCarState"), pytest.raises(OSError):
        sim.call_safety_car_in()
    sim.frame()
    assert outcome(sim) == "waiting"
    cross_line(sim, sim.rival, by_simulator=False)
    cross_line(sim, sim.car, 0.5, by_simulator=False)
    assert outcome(sim) == "released"


@pytest.mark.parametrize("cars, error, text", [
    (None, TypeError, ""), ([[2, 7], [0]], IndexError, "^a restart entry needs a car id and its completed laps$")])
def test_a_malformed_list_changes_nothing(called_in, cars, error, text):
    sim = called_in
    sim.sounds.take()
    before = flags(sim), sim.engine.green_flag_cars_list
    with pytest.raises(error, match=text):
        sim.engine._race_safety_car_this_lap(cars)
    sim.frame()
    assert (flags(sim), sim.engine.green_flag_cars_list, sim.sounds) == (*before, [])


# Red flag and new session

@pytest.mark.parametrize("ending, shown", [("red_flag", []), ("end_session", OFF)])
def test_the_end_of_the_race_freezes_a_phase_until_a_new_session_clears_it(called_in, ending, shown):
    sim = called_in
    before = flags(sim)
    getattr(sim.app, ending)()
    sim.drive_laps(1)
    assert flags(sim) - before == {"session_ended"} | (set() if shown else {"red_flag", "red_flag_set"})
    assert (picture(sim), sim.engine.no_overtaking) == (shown, True)
    sim.new_session(RACE)
    sim.frame()
    assert (flags(sim), picture(sim), sim.engine.green_flag_cars_list) == (set(), [], None)


@pytest.mark.parametrize("ending", ["red_flag", "end_session"])
def test_after_the_end_of_racing_the_driver_is_told_of_no_restart(race, ending):
    sim = race()
    sim.start_race()
    sim.engine._race_safety_car_on()
    sim.frame()
    getattr(sim.app, ending)()
    sim.frame()
    sim.sounds.take()
    sim.call_safety_car_in()
    sim.frame()
    assert (sim.sounds, sim.app.notarel.warning_texts) == ([], [["Safety Car - no pass", True, None]])


def test_a_red_flag_stops_the_start_and_the_next_race_begins_afresh(formation):
    sim = formation
    visit(sim, sim.rival, 0.61, 0.995)
    sim.app.red_flag()
    sim.wait(5)
    assert (picture(sim), sim.sounds) == ([], ["beep_red_light"])
    sim.new_session(RACE)
    sim.frame()
    assert (flags(sim), picture(sim)) == ({"show_pacemond", "formation_lap"}, ON)
    assert not any(car.on_the_track for car in sim.engine.cars_list_new)


@pytest.mark.parametrize("phase", ["formation", "called_in"])
@pytest.mark.parametrize("hook", ["_new_session", "_ac_main"])
def test_the_host_may_reset_the_engine_in_the_middle_of_the_field(request, phase, hook):
    sim = request.getfixturevalue(phase)
    sim.rival.put(0.61)
    with tapped(sim, lambda *call: call == ("isConnected", (3,)) and getattr(sim.engine, hook)()):
        sim.engine._ac_update()
    assert flags(sim) == set()


# The window

def test_a_new_phase_cuts_the_green_light_short_and_earns_its_own(called_in):
    sim = called_in
    sim.engine._race_safety_car_off()
    sim.wait(8)
    sim.engine._race_safety_car_on()
    sim.frame()
    assert (picture(sim), sim.engine.green_flag) == (ON, False)
    sim.engine._race_safety_car_off()
    sim.wait(10)
    assert picture(sim) == GREEN


def test_arranging_swaps_the_picture_for_placeholders(called_in):
    sim = called_in
    for arranging, shown in [(True, ["SettingsSafetyCar", "+n.nnn"]), (False, OFF)]:
        sim.context.settings_app_active = arranging
        sim.frame()
        assert (picture(sim), sim.app.pacemond.settings_showed) == (shown, arranging)


@pytest.mark.parametrize("red_flag", [False, True])
def test_a_blank_window_leaves_its_controls_alone(race, red_flag):
    sim = race()
    if red_flag:
        sim.app.red_flag()
    sim.frame()
    with recorded(sim) as calls:
        pacemond._add_render_callback(0)
    assert calls == [("setBackgroundOpacity", sim.app.pacemond.ac_gui, 0)]


def test_both_safety_cars_can_be_shown_by_hand_until_the_next_frame(race):
    sim = race()
    sim.app.pacemond._show_app()
    assert picture(sim) == ["SafetyCarOn", "VirtualSafetyCarOn"]
    sim.frame()
    assert picture(sim) == []


def test_the_layout_in_its_own_window_and_inside_another_app(race):
    sim = race()
    sim.frame()
    window = sim.window("Safety Car")
    pictures, labels = window.children[:7], window.children[7:]

    def layout():
        return ({(control.position, control.size) for control in pictures},
                [(label.position, label.font_size, label.color) for label in labels])
    assert layout() == ({((0, 16), (80, 80))}, 2 * [((1, 89), 20, (0, 0, 0, 1)), ((0, 88), 20, (1, 1, 1, 1))])

    other = Settings()
    other.size, other.color, other.positions["pacemond"] = 40, (1, 0, 0), (110, 220)
    sim.app.pacemond._set(other, 100, 200)
    assert layout() == ({((10, 34), (160, 160))}, 2 * [((12, 182), 40, (0, 0, 0, 1)), ((10, 180), 40, (1, 0, 0, 1))])
    assert (window.position, window.size) == ((600, 120), (120, 116))


# The lap trace

@pytest.fixture
def traced(started):
    sim = started("pacemond", doubles={"cutting": SimpleNamespace(cutting_detected=False)})
    sim.new_session(PRACTICE)
    sim.engine = sim.app.safety_car
    sim.after_frame = sim.engine._save_lap
    return sim


@pytest.mark.parametrize("positions, begun", [
    ((0.97, 0.02), True), ((0.95, 0.02), False), ((0.97, 0.05), False), ((0.02, 0.97), False)])
def test_a_trace_begins_at_the_line(traced, positions, begun):
    visit(traced, traced.car, *positions, 0.06)
    assert traced.engine.lap_time == [[0.06, FRAME]] * begun


def test_samples_are_spaced_from_the_last_one_taken(traced):
    visit(traced, traced.car, 0.97, 0.02)
    traced.wait(10 / 64, step=1 / 64)
    assert [seconds * 64 for _, seconds in traced.engine.lap_time] == [3, 6, 9]
    traced.new_session(PRACTICE)
    traced.wait(1)
    assert traced.engine.lap_time == []


@pytest.mark.parametrize("spoiler", ["in_pit_lane", "in_pit_box", "cutting_detected"])
def test_the_pits_or_a_cut_end_the_trace_until_the_next_lap(traced, spoiler):
    sim = traced
    visit(sim, sim.car, 0.97, 0.02, 0.1)
    sim.context.cutting = SimpleNamespace(cutting_detected=False)  # the engine is looked up anew each time
    for spoiled in (True, False):
        setattr(sim.context.cutting if spoiler == "cutting_detected" else sim.car, spoiler, spoiled)
        sim.frame()
    assert (sim.engine.valid_lap, sim.engine.lap_time) == (False, [[0.1, FRAME]])
    visit(sim, sim.car, 0.97, 0.02, 0.2)
    assert sim.engine.lap_time == [[0.2, FRAME]]
