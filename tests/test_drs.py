"""DRS control: its settings and zones, the enable lap, the gap rule, illegal use, and its window."""

import configparser
from types import SimpleNamespace

import pytest

import wingtel
from support import PIT_LANE, failing, ini, logged, unreadable
from tap import recorded, tapped
from world import FRAME, PRACTICE, RACE

RULES = {"GAP": 1, "ENABLED_AFTER_LAPS": 2, "MIN_SPEED": 60, "BONUS_TIME": 1, "MAX_ILLEGAL_USES": 1}
BACK_STRAIGHT = (0.3, 0.35, 0.45)  # detection, start, end
MAIN_STRAIGHT = (0.96, 0.98, 0.08)
SECOND = 0.01  # of a lap, at 180 km/h


def zone(detection, start, end):
    return {"detection": detection, "start": start, "end": end}


def document(*zones):
    return ini(**{f"ZONE_{number}": zone(*lines) for number, lines in enumerate(zones)}).encode()


def safety_car(**state):
    return SimpleNamespace(**{"car_model": "pace_car", "safety_car_start": False, "show_pacemond": False, **state})


@pytest.fixture
def control(started):
    """The app with DRS control on; keywords in capitals change its rules."""
    def start(zones=(BACK_STRAIGHT,), cars=1, switch=1, section="Drs", **rules):
        sim = started("wingtel", rules=ini(General={"ENABLE_DRS_PENALTIES": switch}, **{section: {**RULES, **rules}}),
                      track=ini(Boxvale=PIT_LANE), drs_zones=zones if isinstance(zones, str) else document(*zones),
                      cars=cars,
                      doubles={"safety_car": safety_car()})
        sim.drs = sim.app.wingtel
        return sim
    return start


@pytest.fixture
def race(control):
    """A race whose field is at 180 km/h, each car that far into the race in laps; the first is the local car."""
    def start(*field, rolling=False, joined_late=False, **settings):
        sim = control(cars=len(field), **settings)
        sim.context.safety_car.safety_car_start = rolling
        sim.context.race_session_already_started = joined_late
        sim.new_session(RACE)
        sim.app.penalties._set_launchet_checked()
        for car, laps in zip(sim.cars, field):
            car.put(laps % 1, laps=int(laps), kmh=180)
        sim.log.take()
        sim.start_race()
        return sim
    return start


def light(sim):
    (picture,) = sim.shown("DRS")
    return picture[len("Drs"):].lower()


def light_at(sim, position):
    sim.drive_to(position)
    return light(sim)


def enabled_at(sim, position):
    sim.drive_to(position)
    return sim.drs.use_enabled


# Settings and zones

def test_start_up_logs_the_rules_and_builds_the_car_table(control):
    sim = control([BACK_STRAIGHT, MAIN_STRAIGHT], cars=3, section="DRS", GAP=0.8, ENABLED_AFTER_LAPS=3, BONUS_TIME=1.5,
                  MAX_ILLEGAL_USES=2, PENALTY_TYPE="sg10", OMIT_CARS="Formula; formula")
    assert logged(sim, "Wingtel") == [
        "__init__ - rulefold.ini - DRS section name: DRS",
        "_read_settings - penalty settings [DRS] OMIT_CARS = Formula; formula cannot be used, so \" formula\" with its "
        "blank names "
        "nothing, and DRS is still controlled for that car", "DRS penalties enabled", "DRS during Safety Car: False",
        "DRS gap: 0.8", "DRS lap: 3", "Min DRS speed: 60", "DRS bonus time: 1.5", "DRS max illegal uses: 2.0",
        "DRS zones: {'detection': 0.3, 'start': 0.35, 'end': 0.45}",
        "DRS zones: {'detection': 0.96, 'start': 0.98, 'end': 0.08}", "DRS penalty: sg - 10"]
    assert list(sim.context.sound.names)[-4:] == ["drs_available", "drs_penalty", "drs_warning", "drs_enabled"]
    assert [(car.id, [state.ind for state in car.drs_zones_list]) for car in sim.drs.cars_list] == [
        (0, [0, 1]), (1, [0, 1]), (2, [0, 1])]
    assert (sim.drs._get_penalty_list_desc(), wingtel.wingtel_obj) == ("sg10", sim.drs)


def test_rules_out_of_bounds_or_missing_get_their_defaults(control):
    sim = control(GAP=0, ENABLED_AFTER_LAPS=1, BONUS_TIME=None, MAX_ILLEGAL_USES="few", PENALTY_TYPE="dsq")
    lines = logged(sim, "Wingtel")
    assert lines[1:7] + lines[9:11] + lines[12:14] + lines[-1:] == [
        "_read_settings - penalty settings [Drs] GAP = 0 cannot be used, so 1",
        "_read_settings - penalty settings [Drs] ENABLED_AFTER_LAPS = 1 cannot be used, so 2", "Bonus time set to one!",
        "_read_settings - penalty settings [Drs] MAX_ILLEGAL_USES = few is not understood, so 1",
        "Max illegal uses set to one!", "_read_settings - penalty settings [Drs] PENALTY_TYPE = dsq cannot be used, so "
                                        "a drive-through",
        "DRS gap: 1", "DRS lap: 2", "DRS bonus time: 1", "DRS max illegal uses: 1", "DRS penalty: dt - 0"]


@pytest.mark.parametrize("settings, reason, said", [
    ({"switch": None, "zones": [("broken", 0, 0)]}, "DRS penalty not active in settings", None),
    ({"switch": "no"}, "DRS penalty not active in settings", None),
    ({"OMIT_CARS": "kart;formula", "zones": [("broken", 0, 0)]},
     "__init__ - DRS not active for your car (whitout DRS): formula", None),
    ({"zones": [], "GAP": None}, "DRS no penalty - no zone", None),
    ({"zones": document(BACK_STRAIGHT).decode()}, "DRS no penalty - the zones are a text, not bytes", None),
    ({"section": "drs"}, "NO DRS penalty - no gap in settings", None),
    ({"switch": "on ; SC"}, "DRS penalty not active in settings", "penalty settings [General] ENABLE_DRS_PENALTIES = "
                                                                  "on ; SC"),
    ({"ENABLED_AFTER_LAPS": 2.5, "MIN_SPEED": None}, "NO DRS penalty - no lap in settings",
     "penalty settings [Drs] ENABLED_AFTER_LAPS = 2.5"),
    ({"MIN_SPEED": 80.5, "BONUS_TIME": None}, "NO DRS penalty - no min speed in settings", "penalty settings [Drs] "
                                                                                           "MIN_SPEED = 80.5"),
])
def test_the_first_obstacle_switches_drs_control_off(control, settings, reason, said):
    sim = control(**settings)
    lines = logged(sim, "Wingtel")
    lines.remove("__init__ - rulefold.ini - DRS section name: Drs")
    assert lines == ([f"_read_settings - {said} is not understood, so DRS is not controlled", reason,
                      f"DRS penalties not enabled: {said}"] if said else [reason, "DRS penalties not enabled"])
    sim.new_session(RACE)
    sim.app.safety_car_this_lap([(0, 10)])
    sim.frame()
    assert (sim.drs.cars_list, sim.drs.new_min_laps_enabled_temp, sim.window("DRS").visible) == (None, None, False)
    assert "drs_warning" not in sim.context.sound.names


def test_zones_come_in_the_order_of_the_document_and_stray_bytes_are_dropped():
    data = wingtel.DRS(b"[DEFAULT]\nEND=0.5\n[b]\ndetection=0.\xff25\nStart=1.5\nname=Hangar\n"
                       b"[a]\nDETECTION=0\nSTART=.1")
    assert data.zones_list == [zone(0.25, 1.5, 0.5), zone(0, 0.1, 0.5)]
    config = configparser.ConfigParser()
    config.read_string(document(MAIN_STRAIGHT).decode())
    data._load_zones(config)
    assert data.zones_list[2:] == [zone(*MAIN_STRAIGHT)]


@pytest.mark.parametrize("content", [
    b"\xef\xbb\xbf" + document(BACK_STRAIGHT),
    document(BACK_STRAIGHT).split(b"\n", 1)[1],
    document((0.3, "0,35", 0.45)),
    document(BACK_STRAIGHT, (0.6, 0.65, None)),
    document(("0.3 ; hairpin", 0.35, 0.45)),
], ids=["a byte-order mark", "no section header", "a decimal comma", "no END", "a comment after a value"])
def test_a_zone_document_that_does_not_parse_leaves_drs_control_off_and_the_start_up_goes_on(simulator, content):
    sim = simulator(rules=ini(General={"ENABLE_DRS_PENALTIES": 1}, Drs=RULES), drs_zones=content)
    sim.start()
    assert logged(sim, "Wingtel") == ["__init__ - rulefold.ini - DRS section name: Drs",
                                      "DRS no penalty - the zones do not parse", "DRS penalties not enabled"]
    sim.new_session(RACE)
    sim.start_race()
    sim.drive(100)
    sim.app.red_flag()
    sim.frame()
    assert (sim.app.wingtel.drs_penalties, sim.app.wingtel.drs_data, sim.window("DRS").visible) == (False, None, False)
    assert sim.shown("Flag") == ["RedFlag"]


@pytest.mark.parametrize("last, now, passed, not_passed", [
    (0.5, 0.6, [0.55, 0.6], [0.5, 0.61]),
    (0.5, 0.5, [], [0.5]),
    (0.95, 0.02, [0.99, 1, 0, 0.02], [0.5, 0.95]),
    (0.9, 0.02, [], [0.99, 0.01]),
    (0.95, 0.1, [], [0.99, 0.01]),
    (0.6, 0.5, [], [0.55, 0.7]),
    (0.02, 0.95, [], [0.5, 0.95, 0.99]),  # rolled back over the line
])
def test_passing_a_line(control, last, now, passed, not_passed):
    drs = control().drs
    for line in passed + not_passed:
        assert drs._check_crossing_drs_detection_point(last, now, zone(line, 2, 2)) == (line in passed)
        assert drs._check_crossing_drs_point(last, now, zone(2, 2, line), "end") == (line in passed)
        assert not drs._check_crossing_drs_point(last, now, None, "End")


@pytest.mark.parametrize("lines, activation, approach, outside", [
    ((0.1, 0.2, 0.4), [0.2, 0.4], [0.1, 0.19], [0.09, 0.41]),
    ((0.8, 0.9, 0.1), [0.9, 0, 0.1], [0.8], [0.5]),
    ((0.3, 0.3, 0.3), [0, 0.3, 0.7], [], []),
])
def test_being_in_a_zone(control, lines, activation, approach, outside):
    drs, car = control([(0.98, 0.98, 0.99), lines]).drs, wingtel.Car(0, 2)
    for car.norm_pos in activation + approach + outside:
        assert drs._check_car_in_drs_zone(car) == (car.norm_pos not in outside)
        assert drs._check_car_in_activation_zone(car) == (car.norm_pos in activation)


def test_a_pending_crossing_can_belong_to_a_zone_of_the_next_lap(control):
    drs, car = control([BACK_STRAIGHT, (0.95, 0.05, 0.1)]).drs, wingtel.Car(id=1, drs_zones_count=2)
    answers = []
    for state in car.drs_zones_list:
        state._set_crossing_detection(timestamp=12.5, lap=3)
        answers.append(drs._check_drs_zone_between_two_laps(car))
    car._set_in_boxvale()
    assert answers + [drs._check_drs_zone_between_two_laps(car)] == [False, True, False]
    assert (state.cross_detec_timestamp, state.cross_detec_lap) == (12.5, 3)


# A zone with a line off the lap is left out: it would hold DRS back up to its end, or grant it by the gap at the
# start/finish line. The car ahead is 5 s ahead at the line, and half a second at the detection lines.
@pytest.mark.parametrize("slipped", [(0.5, 55, 0.65), (1.5, 0.55, 0.65)])
def test_a_zone_with_a_line_off_the_lap_is_left_out_and_a_legal_use_goes_unpunished(race, slipped):
    sim = race(1.9, 1.95, zones=[BACK_STRAIGHT, slipped])
    sim.drive_to(0.2)
    sim.cars[1].put(0.205, laps=2, kmh=180)
    for position in (0.36, 0.56):
        sim.drive_to(position)
        sim.open_flap(2)
        sim.close_flap()
    assert (sim.drs.drs_data.zones_list, sim.sounds, sim.chat) == (
        [zone(*BACK_STRAIGHT)], ["drs_available", "drs_enabled"], [])


# The enable lap

@pytest.mark.parametrize("rolling, lap, start", [
    (False, 2, "green light start (NO rolling start)"),
    (True, 3, "rolling start"),
])
def test_the_leader_gets_drs_at_the_line_of_the_enable_lap(race, rolling, lap, start):
    sim = race(lap - 0.1, rolling=rolling)
    assert logged(sim, "Wingtel") == [f"_ac_update - client - {start} - DRS enabled from lap: {lap} - time: {sim.now}"]
    assert [enabled_at(sim, 0.999), enabled_at(sim, 0.01)] == [False, True]
    assert (sim.shown("Warning"), len(sim.app.notarel.warning_texts)) == (["DRS enabled"], 1)


def test_a_car_behind_the_leader_gets_drs_when_it_reaches_the_line_itself(race):
    sim = race(1.8, 1.95)
    assert (enabled_at(sim, 0.999), sim.drs.my_min_laps_enabled) == (False, 2)
    assert (enabled_at(sim, 0.001), sim.drs.my_min_laps_enabled) == (True, None)


def test_a_car_that_is_over_the_line_when_the_leaders_lap_is_counted_gets_drs_at_once(race):
    sim = race(1.98, 1.99)
    sim.cars[1].count_lag = 2
    assert [enabled_at(sim, 0.005), enabled_at(sim, 0.015)] == [False, True]


@pytest.mark.parametrize("field", [(1.9,), (1.8, 1.95)])
def test_enabling_waits_for_the_end_of_an_activation_zone(race, field):
    sim = race(*field, zones=[MAIN_STRAIGHT])
    assert [enabled_at(sim, 0.079), enabled_at(sim, 0.081)] == [False, True]


def test_past_the_enable_lap_there_is_no_waiting(race):
    assert race(3.4).drs.use_enabled
    sim = race(1.8, 1.999)
    sim.frame()
    sim.car.put(0.4, laps=3)
    sim.frame()
    assert sim.drs.use_enabled


@pytest.mark.parametrize("laps, leader", [(None, 0), (2, None), (2, -1), (2, 2), (2, 1)])
def test_an_unknown_leader_decides_nothing(race, laps, leader):
    sim = race(1.5, 1.6)
    sim.cars[1].connected = False
    vars(sim.context).update(race_laps_completed=laps, race_first_car_id=leader)
    sim.drs._ac_update()
    assert (sim.drs.use_enabled, sim.drs.my_min_laps_enabled) == (False, None)


def test_a_driver_who_joins_late_waits_for_the_servers_lap(race):
    sim = race(5.5, joined_late=True)
    assert not enabled_at(sim, 0.9)
    sim.drs._set_first_lap_enabled(6)
    line = f"Wingtel: _set_first_lap_enabled - Server - DRS enabled from lap: 6 - time: {sim.now}"
    assert sim.log == sim.console == [line]
    assert [enabled_at(sim, 0.99), enabled_at(sim, 0.01)] == [False, True]
    sim.drs._set_first_lap_enabled(9)
    assert (enabled_at(sim, 0.1), sim.drs.new_min_laps_enabled) == (True, 6)


def test_after_a_safety_car_drs_returns_some_laps_after_the_restart(race):
    sim = race(5.28, 5.285)
    assert light_at(sim, 0.36) == "green"
    sim.drs._set_use_unenabled()
    assert sim.log[-1:] == sim.console == [f"Wingtel: _ac_main - DRS NOT enabled - time: {sim.now}"]
    sim.open_flap(5)
    assert (light(sim), sim.sounds, sim.chat) == ("red", ["drs_available", "drs_warning"], [])
    sim.close_flap()
    sim.app.safety_car_this_lap([(0, 4, "more"), (1, 5), (2, 3)])
    lights = []
    for _ in range(3):  # the lap of the restart, then two racing laps
        sim.drive_laps(0.9)
        lights.append((sim.car.laps, light_at(sim, 0.36)))
    assert lights == [(6, "red"), (7, "red"), (8, "green")]


def test_orders_that_arrive_between_two_frames(race):
    sim = race(0.5)
    sim.drs._set_first_lap_enabled(20)
    sim.app.safety_car_this_lap([(0, 10)])
    assert sim.drs.new_min_laps_enabled_temp == 20
    with pytest.raises(IndexError):
        sim.app.safety_car_this_lap([(0, 30), (1,)])
    assert sim.drs.new_min_laps_enabled_temp == 33
    sim.drs._set_use_unenabled()
    sim.drs._set_first_lap_enabled(0)
    assert (enabled_at(sim, 0.6), sim.drs.new_min_laps_enabled) == (False, None)


@pytest.mark.parametrize("field, waiting_for", [((2.4,), "test_just_not_zone"), ((1.9, 2.1), "my_min_laps_enabled")])
def test_the_order_to_disable_ends_a_wait_that_had_begun(race, field, waiting_for):
    sim = race(*field)
    assert getattr(sim.drs, waiting_for)
    sim.drs._set_use_unenabled()
    sim.frame()
    sim.drs._set_first_lap_enabled(9)
    sim.drive_laps(1)
    assert not sim.drs.use_enabled


def test_the_order_to_disable_holds_through_a_frame_that_fails(race):
    """The order comes while enabling waits for the end of the zone; the next frame, out of it, fails after reading
    the flap, and the one after judges that frame first."""
    sim = race(2.4)
    sim.drs._set_use_unenabled()
    sim.car.put(0.5)
    sim.advance(FRAME)
    sim.app.boxvale._ac_update()
    with unreadable(sim, "session"), pytest.raises(OSError):
        sim.drs._ac_update()
    sim.drive_laps(1)
    assert (sim.drs.use_enabled, sim.drs.new_min_laps_enabled) == (False, None)


# The gap rule

@pytest.mark.parametrize("lines", [BACK_STRAIGHT, MAIN_STRAIGHT, (0.9999, 0.02, 0.08), (0, 0.02, 0.08)])
@pytest.mark.parametrize("gap, colour", [(0.875, "green"), (1, "red"), (0, "red"), (-0.5, "red")])
def test_drs_is_for_a_car_less_than_the_gap_behind(race, lines, gap, colour):
    detection, start, end = lines
    place = 5 + detection - 0.0301
    sim = race(place, place + gap * SECOND, zones=[(0.6, 0.65, 0.7), lines])
    assert [light_at(sim, position) for position in (start - 0.001, start + 0.001, end - 0.001, end + 0.001)] == [
        "off", colour, colour, "off"]


def test_drs_is_earned_anew_on_every_lap_and_sounds_once_a_visit(race):
    sim = race(5.28, 3.285)
    sim.drive_to(0.36)
    for _ in range(3):
        sim.open_flap(2)
        sim.close_flap()
    assert (light(sim), sim.sounds.take(), sim.chat) == ("green", ["drs_available", "drs_enabled"], [])
    sim.settings.drs_use_sound = False
    sim.drive_to(0.36)
    sim.open_flap()
    sim.close_flap()
    assert sim.sounds.take() == ["drs_available"]
    sim.cars[1].kmh = 190
    assert (light_at(sim, 0.355), sim.sounds) == ("red", [])


@pytest.mark.parametrize("before_line, after_line, colour", [
    ({}, {"in_pit_lane": True}, "green"),
    ({}, {"connected": False}, "red"),
    ({}, {"connected": 2}, "red"),
    ({"in_pit_lane": True}, {}, "red"),
    ({"in_pit_box": True}, {}, "red"),
])
def test_the_car_ahead_counts_by_where_it_was_at_the_line(race, before_line, after_line, colour):
    sim = race(5.28, 5.285)
    vars(sim.cars[1]).update(before_line)
    sim.drive_to(0.297)
    vars(sim.cars[1]).update(after_line)
    assert light_at(sim, 0.36) == colour


@pytest.mark.parametrize("place, host_call, car_id", [
    (0.2945, "isCarInPitline", 1),  # the car ahead crosses the line in the next frame
    (0.2945, "isCarInPit", 1),
    (0.2945, "_get_lap_completed", 1),
    (0.2995, "isConnected", 1),  # the local car does
    (0.2995, "getCarState", 1),
    (0.2995, "isCarInPitline", 1),
    (0.2995, "_get_lap_completed", 0),
])
def test_a_frame_that_fails_at_the_line_loses_no_crossing(race, place, host_call, car_id):
    sim = race(5.28, 5.285)
    sim.drive_to(place)
    with failing(sim, host_call, car_id), pytest.raises(OSError):
        sim.frame()
    assert light_at(sim, 0.36) == "green"


@pytest.mark.parametrize("host_call", ["isConnected", "getCarState", "isCarInPitline", "isCarInPit",
                                       "_get_lap_completed"])
def test_a_car_that_a_failing_frame_did_not_read_at_the_line_keeps_its_gap(race, host_call):
    """The car ahead passes the line in the frame that fails on it, the local car in the next one."""
    sim = race(5.28, 5.2805)
    sim.drive_to(0.2985)
    with failing(sim, host_call, 1), pytest.raises(OSError):
        sim.frame()
    assert light_at(sim, 0.36) == "green"
    sim.open_flap(2)
    assert (sim.chat, sim.app.penalties.penalties) == ([], [])


@pytest.mark.parametrize("away", [{"connected": False}, {"in_pit_lane": True}])
def test_a_car_is_not_timed_in_the_frame_of_its_return(race, away):
    sim = race(5.28, 5.285)
    vars(sim.cars[1]).update(away)
    sim.drive_to(0.2945)
    vars(sim.cars[1]).update(connected=True, in_pit_lane=False)
    assert light_at(sim, 0.36) == "red"


@pytest.mark.parametrize("safety_car_id, model, colour", [(1, "pace_car", "red"), (0, "pace_car", "off"),
                                                          (1, None, "green")])
def test_the_safety_car_takes_no_part(race, safety_car_id, model, colour):
    sim = race(5.28, 5.285)
    sim.cars[safety_car_id].model = "pace_car"
    sim.context.safety_car.car_model = model
    sim.drs._new_session()
    assert light_at(sim, 0.36) == colour


# A name that cannot be read as the car connects is read again in the next frame, so that the safety car is known.
def test_a_safety_car_whose_name_cannot_be_read_as_it_connects_still_takes_no_part(race):
    sim = race(5.28, 5.285)
    sim.cars[1].model = "pace_car"
    sim.drs._new_session()
    with failing(sim, "getCarName", 1), pytest.raises(OSError):
        sim.frame()
    assert light_at(sim, 0.36) == "red"


def test_a_way_through_the_pit_lane_forfeits_the_zone(race):
    sim = race(5.92, 5.925, zones=[(0.94, 0.98, 0.08)])
    sim.enter_pit_lane(kmh=180)
    sim.drive_to(0.99)
    sim.open_flap(3)
    assert (light(sim), sim.sounds, sim.chat) == ("red", ["drs_warning"], [])
    sim.car.in_pit_lane = False
    sim.wait(2)
    assert (light(sim), sim.chat[0]) == ("red", "KQ_Drive through for illegal DRS use on lap 7")
    sim.close_flap()
    sim.drive_to(0.9)
    assert light_at(sim, 0.99) == "green"


@pytest.mark.parametrize("field, ending", [
    ((5.28, 5.285), lambda sim: sim.app.end_session()),
    ((5.28,), lambda sim: sim.app.end_session()),
    ((5.28, 5.285), lambda sim: sim.app.red_flag()),
    ((5.28,), lambda sim: sim.app.red_flag()),
    ((5.28,), lambda sim: sim.app.penalties._end_session(sim.settings)),  # a host that tells the ledger alone
    ((5.28,), lambda sim: (sim.app.penalties._end_session(sim.settings), sim.app.penalties._reset())),
], ids=["end, with DRS", "end, without", "red flag, with DRS", "red flag, without", "the ledger's end",
        "the server's reset after it"])
def test_the_end_of_the_session_ends_drs_and_a_new_race_starts_from_nothing(race, field, ending):
    sim = race(*field)
    sim.drive_to(0.36)
    sim.sounds.take()
    ending(sim)
    assert light_at(sim, 0.37) == "off"
    sim.open_flap(1 + 2 * FRAME)
    sim.close_flap()
    assert (sim.sounds, sim.app.penalties.penalties, sim.chat) == ([], [], [])
    sim.drs._set_use_unenabled()
    sim.new_session(RACE)
    sim.car.put(0.4, laps=3)
    sim.start_race()
    assert (light(sim), sim.drs.use_enabled) == ("red", True)


# Illegal use

@pytest.mark.parametrize("rules, script, warnings, penalised", [
    ({}, [1 + FRAME], 1, False),
    ({}, [1 + 2 * FRAME], 1, True),
    ({}, [FRAME, FRAME, FRAME], 1, True),
    ({"MAX_ILLEGAL_USES": 2.5}, [FRAME] * 3, 2, False),
    ({"MAX_ILLEGAL_USES": 2.5}, [FRAME] * 5, 2, True),
    ({"MAX_ILLEGAL_USES": 5}, [FRAME, 1, FRAME], 1, True),
    ({"BONUS_TIME": 0}, [FRAME], 0, True),
    ({"BONUS_TIME": 3, "MAX_ILLEGAL_USES": 0}, [FRAME], 0, True),
])
def test_some_open_time_and_some_openings_are_tolerated(race, rules, script, warnings, penalised):
    """The script is seconds with the flap open, closed, open, ..."""
    sim = race(0.34, **rules)
    sim.drive_to(0.36)
    for step, seconds in enumerate(script):
        sim.close_flap(seconds) if step % 2 else sim.open_flap(seconds)
    assert sim.sounds == ["drs_warning"] * warnings + ["drs_penalty"] * penalised
    assert len(sim.app.penalties.penalties) == penalised


def test_a_failing_warning_sound_counts_its_opening_once(race):
    sim = race(0.34, MAX_ILLEGAL_USES=2.5)
    sim.drive_to(0.36)
    with failing(sim, "_play_sound", "drs_warning"), pytest.raises(OSError):
        sim.open_flap()
    for step in range(4):
        sim.close_flap() if step % 2 else sim.open_flap()
    assert (sim.sounds, sim.app.penalties.penalties) == (["drs_warning"], [])


def test_a_lap_number_that_cannot_be_read_costs_only_the_messages(race):
    sim = race(1.36, PENALTY_TYPE="15")
    with failing(sim, "_get_lap_completed"), pytest.raises(OSError):
        sim.open_flap(2)
    sim.open_flap(2)
    assert (sim.app.penalties.tot_time_penalty, sim.chat) == (15, [])


# The ledger reads the field for the laps to serve it in; the flap stays open, and the opening is judged again.
def test_an_opening_whose_penalty_cannot_be_entered_is_judged_again(race):
    sim = race(1.36, BONUS_TIME=3, MAX_ILLEGAL_USES=0)
    with failing(sim, "getCarsCount"), pytest.raises(OSError):
        sim.open_flap()
    sim.open_flap()
    assert [record.cause for record in sim.app.penalties.penalties] == ["DRS"]


@pytest.mark.parametrize("host_call", ["isConnected", "getCarState", "isCarInPitline", "isCarInPit"])
def test_an_opening_of_one_frame_is_judged_after_a_frame_that_fails_on_another_car(race, host_call):
    """The field is followed before the local car is judged. The second opening is one too many."""
    sim = race(0.34, 0.9)
    sim.drive_to(0.36)
    sim.physics.drs = 1.0
    with failing(sim, host_call, 1), pytest.raises(OSError):
        sim.frame()
    sim.close_flap()
    sim.open_flap()
    assert (sim.sounds, len(sim.app.penalties.penalties)) == (["drs_warning", "drs_penalty"], 1)


@pytest.mark.parametrize("car_id", [0, 1])
@pytest.mark.parametrize("place, ended, penalised", [
    (0.3495, False, False),  # the frame before the start of the activation zone
    (0.3505, False, True),  # the frame that enters it
    (0.45, False, True),  # the frame that reaches its end
    (0.4, True, True),  # the last frame before the end of the race
])
def test_an_opening_in_a_frame_that_fails_is_judged_where_it_was_read(race, car_id, place, ended, penalised):
    """The frame fails on the place of a car, the local car's or another's; the next frame the flap is closed.
    A drive-through judged after the end goes to the final time, as an open one does at the flag."""
    sim = race(0.34, 0.9, BONUS_TIME=3, MAX_ILLEGAL_USES=0)
    sim.drive_to(place - FRAME * SECOND)
    sim.physics.drs = 1.0
    with failing(sim, "getCarState", car_id), pytest.raises(OSError):
        sim.frame()
    if ended:
        sim.app.end_session()
    sim.close_flap(1)
    at_the_flag = penalised and ended
    assert (sim.sounds, sim.chat) == (["drs_penalty"] * penalised + ["penalty"] * at_the_flag, [
        "KQ_Drive through for illegal DRS use on lap 1", "KQ+Drive through for illegal DRS"] * penalised + [
        "KQ_seconds penalty for penalties not taken: 20", "KQ+20 seconds penalty to final time"] * at_the_flag)


def test_a_flap_read_after_the_end_of_the_race_is_never_judged(race):
    """Not even when the frame fails after reading it."""
    sim = race(0.34, 0.9, MAX_ILLEGAL_USES=0)
    sim.drive_to(0.4)
    sim.app.end_session()
    sim.physics.drs = 1.0
    with unreadable(sim, "session"), pytest.raises(OSError):
        sim.drs._ac_update()
    sim.wait(1)
    assert (sim.sounds, sim.chat) == ([], [])


@pytest.mark.parametrize("kmh, behind_safety_car, enabled_during_safety_car, sound", [
    (59.9, False, None, "drs_warning"),
    (60, False, None, "drs_penalty"),
    (180, True, None, "drs_warning"),
    (180, True, "yes", "drs_penalty"),
])
def test_a_slow_car_and_the_safety_car_are_excuses(race, kmh, behind_safety_car, enabled_during_safety_car, sound):
    sim = race(0.36, BONUS_TIME=0, ENABLED_DURING_SAFETY_CAR=enabled_during_safety_car)
    sim.car.kmh = kmh
    sim.context.safety_car.show_pacemond = behind_safety_car
    sim.open_flap(3)
    assert sim.sounds == [sound]


@pytest.mark.parametrize("setting, brief, full, stop_times, seconds", [
    ("dt", "Drive through", "Drive through", [0], 0),
    ("sg20", "Stop & go 20 sec.", "Stop & go 20 sec.", [20], 0),
    ("15", "15 sec.", "15 sec. penalty", [], 15),
    ("sg70000", "Stop & go 65535 sec.", "Stop & go 65535 sec.", [65535], 0),
    ("-5", "0 sec.", "0 sec. penalty", [], 0),
    ("sg-10", "Drive through", "Drive through", [0], 0),
])
def test_the_penalty_is_announced(race, setting, brief, full, stop_times, seconds):
    sim = race(1.36, PENALTY_TYPE=setting)
    sim.settings.drs_sound = False
    sim.open_flap(2)
    assert sim.chat == [f"KQ_{full} for illegal DRS use on lap 2", f"KQ+{brief} for illegal DRS"]
    assert (sim.shown("Warning"), sim.sounds) == ([f"{brief} for illegal DRS"], ["drs_penalty"])
    ledger = sim.app.penalties
    assert [(entry.stop_time, entry.cause, entry.cause_code) for entry in ledger.penalties] == [
        (stop_time, "DRS", "drs") for stop_time in stop_times]
    assert ledger.tot_time_penalty == seconds


def test_each_visit_of_a_zone_has_its_own_tally_and_one_penalty(race):
    sim = race(0.36, zones=[BACK_STRAIGHT, (0.5, 0.55, 0.6)])
    for _ in range(3):
        sim.close_flap()
        sim.open_flap(2)
    assert sim.sounds.take() == ["drs_warning", "drs_penalty"]
    sim.drive_to(0.555)
    assert sim.sounds.take() == ["drs_warning"]
    sim.drive_to(0.7)
    assert (sim.sounds, len(sim.app.penalties.penalties)) == (["drs_penalty"], 2)


def test_a_zone_entered_with_drs_and_forfeited_in_the_pits_starts_its_own_tally(race):
    sim = race(5.45, 5.48, zones=[(0.5, 0.55, 0.6), (0.9, 0.92, 0.08)])
    sim.drive_to(0.56)
    sim.open_flap()
    sim.close_flap()
    assert (light(sim), sim.sounds.take()) == ("red", ["drs_warning"])
    sim.drive_to(0.8)
    sim.cars[1].put(0.805, kmh=180)
    assert light_at(sim, 0.93) == "green"
    sim.enter_pit_lane(kmh=180)
    sim.leave_pit_lane()
    sim.open_flap()
    sim.close_flap()
    assert (light(sim), sim.sounds, sim.app.penalties.penalties) == ("red", ["drs_available", "drs_warning"], [])


# Outside races, and the window

def test_outside_races_the_simulator_decides(control):
    sim = control()
    sim.new_session(PRACTICE)

    def after(available, in_pit_lane, flap):
        sim.car.put(0.99, kmh=80, in_pit_lane=in_pit_lane)
        sim.car.drs_available, sim.physics.drs = available, flap
        sim.wait(0.5)
        return light(sim), sim.sounds.take()

    assert after(available=True, in_pit_lane=True, flap=1) == ("red", [])
    assert after(available=True, in_pit_lane=False, flap=1) == ("green", ["drs_enabled"])
    assert after(available=False, in_pit_lane=False, flap=1) == ("off", [])
    assert after(available=True, in_pit_lane=False, flap=0) == ("green", ["drs_available"])
    assert after(available=True, in_pit_lane=False, flap=1) == ("green", ["drs_enabled"])


def test_the_window_switches_its_picture_only_on_a_change_and_makes_way_for_arranging(race):
    sim = race(0.36)
    window = sim.window("DRS")
    assert (window.size, {(picture.position, picture.size) for picture in window.children}) == (
        (100, 36), {((0, 16), (60, 20))})
    with recorded(sim) as calls:
        window.on_render(FRAME)
    assert calls == [("setBackgroundOpacity", window.id, 0)]
    for sim.context.settings_app_active, shown in [(True, "SettingsDrs"), (False, "DrsRed")]:
        sim.frame()
        assert sim.shown("DRS") == [shown]


def test_the_window_shows_no_picture_until_it_is_drawn(control):
    sim = control()
    sim.context.run_rendering = False
    sim.frame()
    assert (sim.window("DRS").visible, sim.shown("DRS")) == (True, [])


def test_without_drs_control_the_window_appears_only_to_be_arranged(control):
    sim = control(switch=0)
    sim.frame()
    assert (sim.window("DRS").visible, sim.drs.first_update) == (False, True)
    sim.context.settings_app_active = True
    sim.frame()
    assert (sim.shown("DRS"), sim.window("DRS").position) == (["SettingsDrs"], (610, 640))
    sim.context.settings_app_active = sim.context.force_app_visible = False
    sim.frame()
    assert not sim.window("DRS").visible


def test_the_preview_goes_round_the_pictures(control):
    sim = control()
    seen = []
    for _ in range(9):
        sim.now += 2
        sim.drs._random_image()
        seen += sim.shown("DRS") or [None]
    assert seen == ["DrsGreen"] * 2 + ["DrsRed"] * 2 + ["DrsOff"] * 2 + [None] * 2 + ["DrsGreen"]


@pytest.mark.parametrize("call", ["isConnected", "getCarState", "_get_lap_completed", "_get_wingtel_sound"])
def test_a_host_that_restarts_drs_control_in_the_middle_of_a_frame_does_no_harm(race, call):
    sim = race(5.28, 5.285, 5.29)
    sim.physics.drs = 1.0
    restarts = []

    def restart(name, arguments):
        if name == call and not restarts:
            restarts.append(name)
            sim.drs._ac_main()
    with tapped(sim, restart):
        sim.drive_to(0.5)
    assert (restarts, sim.drs.use_enabled) == ([call], True)
