"""Who gets a blue flag, and which flags the window shows."""

import contextlib
import itertools
from types import SimpleNamespace

import pytest

import pennrow
from context import Settings
from support import failing, ini, logged
from tap import recorded, tapped
from world import (BLACK_FLAG, BLUE_FLAG, CHECKERED_FLAG, PENALTY_FLAG, PRACTICE, QUALIFY, RACE, WHITE_FLAG,
                   YELLOW_FLAG)

BLUE = ["BlueFlag"]
FLAGS = ["black", "black_white", "blue", "checkered", "red", "green", "white", "yellow"]


class SafetyCar:
    no_overtaking = yellow = green = False

    def _get_yellow_flag(self):
        return self.yellow

    def _get_green_flag(self):
        return self.green

    def _set_no_green_flag(self):
        self.green = False


@pytest.fixture
def session(started):
    """A running session on a track of 5000 m, with three cars standing on the line."""
    def start(kind=RACE, blue_flag=None, **settings):
        doubles = {"safety_car": SafetyCar(), "cutting": SimpleNamespace(invalid_qualify_lap=False)}
        sim = started("pennrow", doubles=doubles, cars=3, rules=ini(Blue_Flag=blue_flag or {}), **settings)
        sim.new_session(kind)
        sim.start_race()
        return sim
    return start


def flags(sim):
    """What the window shows for the field as it stands."""
    sim.frame(0)
    return sim.shown("Flag")


def pass_through_pits(sim, *cars):
    for car in cars:
        car.in_pit_lane = True
    sim.frame(0)
    for car in cars:
        car.in_pit_lane = False


def about_to_be_lapped(sim):
    sim.car.put(0.5, laps=3, kmh=150)
    sim.cars[1].put(0.49, laps=4, kmh=200)


# Blue flags

def test_a_driver_sees_blue_until_the_leader_has_lapped_him(session):
    sim = session()
    sim.car.put(0.5, laps=3, kmh=144)
    sim.cars[1].put(0.46, laps=4, kmh=216)  # 200 m behind, gaining 20 m a second; 2.5 s are 150 m
    for seconds, shown in [(2.4, []), (0.2, BLUE), (7.3, BLUE), (0.2, [])]:
        sim.wait(seconds)
        assert sim.shown("Flag") == shown


@pytest.mark.parametrize("mine, others, shown", [  # place, laps, km/h
    pytest.param((0.5, 3), [(0.46875, 4, 226)], BLUE, id="just within the time"),
    pytest.param((0.5, 3), [(0.46875, 4, 225)], [], id="exactly 2.5 seconds"),
    pytest.param((0.5, 3), [(0.49, 3, 200)], [], id="a fight for position"),
    pytest.param((0.5, 3), [(0.5, 3, 200)], [], id="side by side"),
    pytest.param((0.5, 3), [(0.5, 4, 200)], BLUE, id="lapping alongside"),
    pytest.param((0.01, 3), [(0.99, 3, 200)], BLUE, id="across the line"),
    pytest.param((0.01, 0), [(0.99, 0, 200)], [], id="off the grid"),
    pytest.param((0.5, 0), [(0.49, 1, 200)], BLUE, id="lapped on the first lap"),
    pytest.param((0.01, 0), [(0.0, 1, 200)], [], id="exactly one lap covered"),
    pytest.param((0.5, 3), [(0.499, 4, 30)], [], id="at the minimum speed"),
    pytest.param((0.5, 3), [(0.499, 4, 30), (0.49, 4, 200)], BLUE, id="behind a crawling car"),
    pytest.param((0.5, 3), [(0.48, 4, 300), (0.49, 4, 60)], [], id="only the closest is timed"),
    pytest.param((0.5, 3), [(0.49, 4, 60), (0.49, 4, 300)], [], id="of two abreast the lower slot is timed"),
    pytest.param((0.5, 3), [(0.42, 4, 900)], [], id="out of range"),
    pytest.param((0.5, 18), [(0.49, 19, 200)], BLUE, id="the leader on his last lap"),
    pytest.param((0.5, 18), [(0.49, 20, 200)], [], id="the winner on his slowing-down lap"),
    pytest.param((0.5, 18), [(0.49, 20, 200), (0.48, 19, 200)], BLUE, id="a car still racing behind the winner"),
])
def test_the_race_rule(session, mine, others, shown):
    sim = session()
    for car, state in zip(sim.cars, [mine] + others):
        car.put(*state)
    assert flags(sim) == shown


@pytest.mark.parametrize("kind", [RACE, QUALIFY])
@pytest.mark.parametrize("slot, change", [(0, {"in_pit_lane": True}), (0, {"in_pit_box": True, "kmh": 0}),
                                          (1, {"in_pit_lane": True}), (1, {"in_pit_box": True}),
                                          (1, {"connected": False})])
def test_no_blue_flag_unless_both_cars_are_on_the_track(session, kind, slot, change):
    sim = session(kind)
    about_to_be_lapped(sim)
    pass_through_pits(sim, sim.car)
    assert flags(sim) == BLUE
    vars(sim.cars[slot]).update(change)
    assert flags(sim) == []


@pytest.mark.parametrize("kind, shown", [(RACE, []), (QUALIFY, BLUE)])
def test_no_blue_flag_behind_the_safety_car_in_a_race(session, kind, shown):
    sim = session(kind)
    about_to_be_lapped(sim)
    pass_through_pits(sim, sim.car)
    sim.context.safety_car.no_overtaking = True
    assert flags(sim) == shown


@pytest.mark.parametrize("kind", [RACE, QUALIFY])
@pytest.mark.parametrize("kmh, shown", [(0, []), (0.4, []), (1, BLUE)])
def test_a_closest_car_that_stands_still_raises_no_blue_flag(session, kind, kmh, shown):
    sim = session(kind, {"RACE_MIN_SPEED": -1, "QUALIFY_MIN_SPEED": -1})
    about_to_be_lapped(sim)
    sim.cars[2].put(0.5, laps=4, kmh=kmh)
    pass_through_pits(sim, sim.car)
    assert flags(sim) == shown


@pytest.mark.parametrize("kind", [QUALIFY, PRACTICE])
def test_a_driver_on_his_out_lap_gives_way_to_a_flying_lap(session, kind):
    sim = session(kind, {"RACE_TIME_THRESHOLD": 0, "RACE_MIN_SPEED": 999})
    sim.car.put(0.5, laps=5, kmh=100)
    sim.cars[1].put(0.49, laps=0, kmh=200)
    assert flags(sim) == []  # both on a flying lap
    pass_through_pits(sim, sim.car)
    assert flags(sim) == BLUE
    pass_through_pits(sim, sim.cars[1])
    assert flags(sim) == []  # both on an out-lap
    sim.cars[1].laps += 1
    assert flags(sim) == BLUE
    sim.car.laps += 1
    assert flags(sim) == []


@pytest.mark.parametrize("end, places", [  # the out-lap ends at the last place and no sooner
    (None, [0.04, 0.5, 0.2, 0.6, 0.5, 0.0, 0.01]),
    (0.8, [0.9, 0.1, 0.8, 0.85, 0.41, 0.8, 0.4, 0.81]),
    (0.8, [0.5, 0.81]),
])
def test_where_an_out_lap_ends(session, end, places):
    sim = session(QUALIFY, track=ini(Qualify_Blue_Flag={"End_Outlap_Norm_Position": end}))
    for laps in (1, 2):  # a lap that is finished in the pit lane ends nothing
        sim.car.put(0.01, laps, in_pit_lane=True)
        sim.frame()
    on_out_lap = []
    for place in places:
        sim.car.put(place)
        sim.frame()
        on_out_lap.append(sim.app.cars_on_the_track.cars_list[0].outlap)
    assert on_out_lap == [True] * (len(places) - 1) + [False]


@pytest.mark.parametrize("sightings, distance", [  # laps and place
    ([(3, 0.02)], (3, 0.02, 3.02)),
    ([(3, 0.95), (3, 0.02)], (4, 0.02, 4.02)),
    ([(3, 0.95), (4, 0.02)], (4, 0.02, 4.02)),
    ([(3, 0.95), (3, 0.02), (3, 0.03)], (3, 0.03, 3.03)),
    ([(3, 0.9), (3, 0.02)], (3, 0.02, 3.02)),
    ([(3, 0.95), (3, 0.1)], (3, 0.1, 3.1)),
    ([(0, 0.95), (0, 0.02)], (0, 0.02, 0)),
])
def test_the_race_distance_bridges_a_late_lap_count_for_one_frame(session, sightings, distance):
    tracker, car = session().app.cars_on_the_track, pennrow.Car(car_id=1)
    for lap, place in sightings:
        car._set_position(lap=lap, norm_position=place)
    assert repr(tracker._get_race_distance(car=car)) == repr(distance)


def test_a_slot_is_cleared_when_its_driver_leaves_and_at_a_new_session(session):
    sim = session()
    car, record = sim.cars[1], sim.app.cars_on_the_track.cars_list[1]

    def seen():
        return (record.connected, record.first_session_lap, record.last_session_lap, record.laps_count,
                record.last_laps_count, record.ac_laps_count, record.norm_position, record.last_norm_position)

    car.connected = False
    sim.frame()
    assert seen() == (False, None, None, None, None, 0, None, None)
    car.connected, car.count_lag = True, 60
    car.put(0.25, laps=2)
    sim.frame()
    assert seen() == (True, 2, 2, 2, None, 2, 0.25, None)
    car.put(0.5, laps=3)
    car.laps = 4
    sim.frame()
    assert seen() == (True, 2, 3, 3, 2, 4, 0.5, 0.25)
    sim.new_session(QUALIFY)
    assert seen() == (True, None, None, None, None, 0, None, None)


@pytest.mark.parametrize("kind, goes_on", [(RACE, False), (QUALIFY, True), (PRACTICE, True)])
def test_the_end_of_a_race_stops_the_tracker_until_the_next_session(session, kind, goes_on):
    sim = session(kind)
    about_to_be_lapped(sim)
    pass_through_pits(sim, sim.car)  # an out-lap, where the laps under way still count
    assert flags(sim) == BLUE
    sim.app.end_session()
    sim.frame()
    followed = sim.app.cars_on_the_track.cars_list[0].norm_position == sim.car.position
    assert (sim.shown("Flag"), followed) == (BLUE if goes_on else [], goes_on)
    sim.new_session(RACE)
    about_to_be_lapped(sim)
    assert flags(sim) == BLUE
    sim.graphics.session = 3  # no rule for this kind, so the flag stays as it is
    sim.cars[1].connected = False
    assert flags(sim) == BLUE
    sim.new_session(3)
    assert flags(sim) == []


def test_the_tracker_asks_no_more_than_it_needs(session):
    sim = session(QUALIFY)
    pass_through_pits(sim, sim.car, sim.cars[1])
    sim.cars[2].connected = False
    with recorded(sim) as calls:
        sim.app.cars_on_the_track._ac_update()

    def sighting(slot):
        return [("_get_lap_completed", slot), ("getCarState", slot, "position"), ("getCarState", slot, "laps"),
                ("isCarInPitline", slot), ("isCarInPit", slot)]
    assert calls == sighting(0) + [("isConnected", 1)] + sighting(1) + [("isConnected", 2)]


@pytest.mark.parametrize("hook", ["_ac_main", "_new_session"])
def test_the_tracker_survives_being_restarted_from_any_call_of_its_frame(session, hook):
    sim = session()
    tracker = sim.app.cars_on_the_track
    about_to_be_lapped(sim)
    with recorded(sim) as calls:
        tracker._ac_update()
    for interrupted in range(len(calls)):
        count = itertools.count()
        with tapped(sim, lambda *call: next(count) == interrupted and getattr(tracker, hook)()):
            with contextlib.suppress(AttributeError):  # the rule may meet a car that has not been seen
                tracker._ac_update()
        assert flags(sim) == BLUE


def test_the_operations_that_only_scripts_use(session):
    sim = session()
    sim.cars[1].laps = 7
    car = pennrow.Car(1)
    car._set_position(6, 0.5)
    car._set_new_lap(lap=3)
    assert (car.new_lap, car.boxvale_lap) == (True, 3)
    car._set_second_outlap()
    assert (car.second_outlap, car.boxvale_lap) == (True, 7)
    car._reset_outlap()
    assert (car.new_lap, car.second_outlap, car.boxvale_lap) == (False, True, 0)

    assert sim.app.cars_on_the_track._distance_2d(v1=(1, 1, 1, 9), v2=[2, 3, 3]) == 3.0
    with pytest.raises(IndexError, match="^a point needs three coordinates$"):
        sim.app.cars_on_the_track._distance_2d((0, 0), (1, 2, 2))


# Settings

def test_the_thresholds_are_logged(session):
    sim = session(blue_flag={"RACE_TIME_THRESHOLD": 3, "RACE_MIN_SPEED": 40, "QUALIFY_MIN_SPEED": 50.5})
    assert logged(sim, "Cars_On_The_Track") == ["__init__ - cars_count: 3"] + ["_read_settings - " + line for line in [
        "penalty settings [Blue_Flag] QUALIFY_MIN_SPEED = 50.5 is not understood, so 30", f"QUALIFY spline_threshold: "
                                                                                          f"{347.22222222222223 / 5000}", "QUALIFY distance_threshold: 347.22222222222223",
        "QUALIFY time_threshold: 2.5", "QUALIFY speed_trigger_threshold: 30", "end_outlap_norm_position: 1.0",
        f"RACE spline_threshold: {416.66666666666663 / 5000}", "RACE distance_threshold: 416.66666666666663",
        "RACE time_threshold: 3.0", "RACE speed_trigger_threshold: 40"]]


@pytest.mark.parametrize("section, times", [("Blue_Flag", (2.5, 1.5)), ("blue_flag", (4, 5))])
def test_the_admin_settings_overrule_both_times_and_no_speed(session, section, times):
    tracker = session(blue_flag={"RACE_TIME_THRESHOLD": 4, "QUALIFY_TIME_THRESHOLD": 5, "QUALIFY_MIN_SPEED": 40},
                      admin=ini(**{section: {"QUALIFY_TIME_THRESHOLD": 1.5, "QUALIFY_MIN_SPEED": 50,
                                             "RACE_MIN_SPEED": 50}})).app.cars_on_the_track
    assert (tracker.race_time_threshold, tracker.qualify_time_threshold) == times
    assert (tracker.race_speed_trigger_threshold, tracker.qualify_speed_trigger_threshold) == (30, 40)


def test_missing_penalty_and_track_documents_leave_the_defaults(session):
    sim = session(blue_flag={"RACE_TIME_THRESHOLD": 4, "RACE_MIN_SPEED": 40})
    sim.context.rulefold = SimpleNamespace(ac_config=sim.app.rulefold.ac_config)
    sim.context.circfold = SimpleNamespace()
    tracker = sim.app.cars_on_the_track
    tracker._ac_main()
    assert (tracker.race_time_threshold, tracker.race_speed_trigger_threshold, tracker.end_outlap_norm_position) == (
        2.5, 30, 1.0)


def test_a_track_without_length_is_refused(session):
    sim = session()
    sim.track.length = 0
    with pytest.raises(ValueError, match="track_length"):
        sim.app.cars_on_the_track._ac_main()


# The slots

@pytest.mark.parametrize("simulator_flag, disqualified, served, invalid_lap, shown", [
    (BLACK_FLAG, False, [False], True, ["BlackFlag"]),
    (PENALTY_FLAG, True, [], False, ["BlackFlag"]),
    (PENALTY_FLAG, False, [], False, ["BlackWhiteFlag"]),
    (0, False, [False], False, ["BlackWhiteFlag"]),
    (0, False, [True], False, []),
    (0, False, [True, False], False, ["BlackWhiteFlag"]),
    (0, False, [True], True, ["BlackWhiteFlag"]),
    (BLUE_FLAG, False, [], False, []),
    (CHECKERED_FLAG, False, [], False, []),
])
def test_the_black_slot(started, simulator_flag, disqualified, served, invalid_lap, shown):
    sim = started()
    ledger = SimpleNamespace(disqualified=disqualified, penalties=served, _get_taken=lambda: served[0])
    vars(sim.context).update(penalties=ledger, cutting=SimpleNamespace(invalid_qualify_lap=invalid_lap),
                             safety_car=SafetyCar(), cars_on_the_track=SimpleNamespace(blue_flag=False))
    sim.graphics.flag = simulator_flag
    pennrow.Pennrow(sim.context)._ac_main()
    assert flags(sim) == shown


def test_each_flag_of_the_main_slot_outranks_the_one_before(session):
    sim = session()
    about_to_be_lapped(sim)
    sim.app.penalties._set_launchet_checked()
    sim.app.penalties._add_new_to_taken(0, "Cutting", False, 0, "cut", None)
    sim.context.safety_car.green = True
    assert flags(sim) == ["BlackWhiteFlag", "BlueFlag", "GreenFlag"]
    sim.context.safety_car.yellow = True
    assert flags(sim) == ["BlackWhiteFlag", "BlueFlag", "YellowFlag"]
    sim.graphics.flag = WHITE_FLAG
    assert flags(sim) == ["BlackWhiteFlag", "BlueFlag", "WhiteFlag"]
    sim.graphics.flag = YELLOW_FLAG
    sim.context.safety_car.yellow = False
    assert flags(sim) == ["BlackWhiteFlag", "BlueFlag", "YellowFlag"]
    sim.app.pennrow._set_red_flag()
    assert flags(sim) == ["BlackWhiteFlag", "RedFlag"]
    sim.app.pennrow._set_checkered_flag()
    assert flags(sim) == ["BlackWhiteFlag", "CheckeredFlag"]
    assert [name for name in FLAGS if getattr(sim.app.pennrow, name + "_flag_showed")] == ["black_white", "checkered"]
    sim.new_session(RACE)
    assert flags(sim) == []
    about_to_be_lapped(sim)
    sim.app.pennrow._set_checkered_flag()
    assert flags(sim) == ["CheckeredFlag"]


def test_the_red_flag_sounds_each_time_unless_the_driver_has_switched_that_off(session):
    sim = session()
    sim.settings.penalty_sound = False
    sim.app.red_flag()
    assert (flags(sim), sim.sounds) == (["RedFlag"], [])
    sim.settings.penalty_sound = True
    sim.app.red_flag()
    assert sim.sounds == ["red_flag"]


def test_a_failing_sound_does_not_hide_the_red_flag(session):
    sim = session()
    with failing(sim, "_play_sound"), pytest.raises(OSError):
        sim.app.pennrow._set_red_flag()
    assert flags(sim) == ["RedFlag"]


def test_the_green_flag_is_out_for_ten_seconds_from_when_it_can_be_seen(session):
    sim = session()
    safety_car = sim.context.safety_car
    safety_car.green, sim.graphics.flag = True, YELLOW_FLAG
    sim.wait(20)
    sim.graphics.flag = 0
    assert (flags(sim), safety_car.green) == (["GreenFlag"], False)
    sim.graphics.flag = WHITE_FLAG  # covers it and does not stop its time
    sim.wait(5)
    safety_car.green, sim.graphics.flag = True, 0  # a second restart waits for its turn
    sim.wait(5)
    assert (sim.shown("Flag"), safety_car.green) == (["GreenFlag"], True)
    sim.frame()
    assert sim.shown("Flag") == []
    assert (flags(sim), sim.app.pennrow.hide_race_restarted_time) == (["GreenFlag"], sim.now + 10)


@pytest.mark.parametrize("event, goes_on", [
    (lambda sim: setattr(sim.context.safety_car, "yellow", True), False),
    (lambda sim: sim.app.pennrow._set_checkered_flag(), False),
    (lambda sim: sim.new_session(RACE), False),
    (lambda sim: sim.app.red_flag(), True),
], ids=["safety car", "finish", "new session", "red flag"])
def test_what_ends_a_restart(session, event, goes_on):
    sim = session()
    sim.context.safety_car.green = True
    sim.frame()
    event(sim)
    assert "GreenFlag" not in flags(sim)
    assert (sim.app.pennrow.race_restarted, sim.app.pennrow.hide_race_restarted_time > 0) == (goes_on, goes_on)


def test_a_failing_clock_does_not_leave_the_green_flag_out_for_good(session):
    sim = session()
    sim.context.safety_car.green = True
    with tapped(sim, lambda name, arguments: name == "time" and 1 / 0), pytest.raises(ZeroDivisionError):
        sim.app.pennrow._render_app()
    assert flags(sim) == ["GreenFlag"]
    sim.wait(11)
    assert sim.shown("Flag") == []


# The window

def test_placeholders_stand_in_for_the_flags_while_the_windows_are_arranged(session):
    sim = session()
    about_to_be_lapped(sim)
    assert flags(sim) == BLUE
    sim.context.settings_app_active = True
    assert flags(sim) == ["SettingsBlackWhiteFlag", "SettingsBlueFlag", "SettingsYellowFlag"]
    assert sim.app.pennrow.settings_showed is True
    sim.context.settings_app_active = False
    assert flags(sim) == BLUE


def test_a_script_can_switch_a_picture_whatever_its_record_says(session):
    sim = session()
    window = sim.app.pennrow
    assert (window._show_flag(flag=window.red_flag, showed=True), sim.shown("Flag")) == (True, ["RedFlag"])
    assert (window._hide_flag(window.red_flag, False), sim.shown("Flag")) == (False, [])


def assert_laid_out(sim, size, lefts, top):
    slots = [["black_white", "black", "settings_black_white"], ["blue", "settings_blue"],
             ["checkered", "red", "green", "white", "yellow", "settings_yellow"]]
    for names, left in zip(slots, lefts):
        for name in names:
            picture = sim.controls[getattr(sim.app.pennrow, name + "_flag")]
            assert repr((picture.size, picture.position)) == repr((size, (left, top)))


@pytest.mark.parametrize("unit, size, lefts", [
    (20, (150, 80), (0, 150, 300)),
    (23, (172, 92), (0, 172, 344)),
    (8.2, (62, 33), (0.0, 62.0, 124.0)),
])
def test_the_slots_scale_with_the_size_unit(session, unit, size, lefts):
    sim = session()
    sim.settings.size = unit
    sim.app.pennrow._set_ac_gui_size()
    assert sim.window("Flag").size == (23 * unit, 4.8 * unit)
    assert_laid_out(sim, size, lefts, 0.8 * unit)


def test_the_slots_can_be_laid_out_inside_another_app(session):
    sim = session()
    settings = Settings()
    settings.size, settings.positions["pennrow"] = 15, (1200, 40)
    sim.app.pennrow._set(settings=settings, app_position_x=1000, app_position_y=30)
    assert_laid_out(sim, (112, 60), (200, 312, 424), 10)
    assert (sim.app.pennrow.settings, sim.window("Flag").size) == (settings, (460, 96))
