"""A penalty's life: issued, shown, counted down, served or retaken, or turned into seconds."""

import contextlib

import pytest

import corvane
from context import Settings
from support import PIT_LANE, failing, ini, logged, unreadable
from tap import intercepted
from world import FRAME, PRACTICE, QUALIFY, RACE


@pytest.fixture
def race(started):
    """A race of 20 laps whose start has been judged, with the car half-way round the first."""
    def start(general=None, track=None, laps=20, **settings):
        sim = started(rules=ini(General=general or {}), track=ini(Boxvale={**PIT_LANE, **(track or {})}), **settings)
        sim.new_session(RACE, laps)
        sim.car.put(0.5)
        sim.start_race()
        sim.app.penalties._set_launchet_checked()
        return sim
    return start


def issue(sim, stop_time=0, code="cut", in_pit_lane=False, laps=0, parameters=None):
    sim.app.penalties._add_new_to_taken(stop_time, "Cutting", in_pit_lane, laps, code, parameters)


def sent(sim):
    messages = sim.context.important_messages_list.take()
    assert all(type(message) is list and message[1] is None for message in messages)
    return [(name, payload.hex(" ")) for name, _, payload in messages]


def drive_through(sim):
    sim.enter_pit_lane()
    sim.leave_pit_lane()


def leave_from_box(sim):
    """Out of the pits straight from the box, with no frame in the lane after the stop."""
    sim.drive_to(sim.track.pit_box, kmh=80)
    sim.car.in_pit_box = True
    sim.stand(3)
    sim.car.in_pit_lane = sim.car.in_pit_box = False
    sim.drive(50, kmh=80)


def test_a_drive_through_is_taken(race):
    sim = race()
    issue(sim)
    sim.frame()
    assert sim.shown("Penalty") == ["1 penalty", "Cutting", "Drive through", "3 laps left", "No pit!"]
    sim.enter_pit_lane()
    assert sim.shown("Penalty")[-1] == "Taking"
    sim.leave_pit_lane()
    assert sim.chat == ["KQ_Drive through taken on lap 2", "KQ+Drive through taken"]
    assert sent(sim) == [("addPenaltyRace", "01 00 00 00 03 63 75 74 00 03 00 00"), ("penaltyTaken", "01 00")]
    sim.wait(4.9)
    assert sim.shown("Penalty") == ["Cutting", "Drive through", "Taken"]
    sim.wait(0.2)
    assert (sim.shown("Penalty"), sim.app.penalties.penalties, sim.sounds) == ([], [], [])


def test_a_stop_and_go_is_retaken_for_each_reason_and_then_taken(race):
    sim = race({"LAPS_TO_TAKE_PENALTY": 9, "PENALTY_SECONDS": 20})
    issue(sim, stop_time=10)

    def verdict():
        return sim.chat.take(), sim.shown("Warning"), sim.shown("Penalty")[3:], sim.sounds.take()

    sim.enter_pit_lane(at=0.96)
    sim.stop_in_box(12)
    sim.leave_pit_lane()
    assert verdict() == (["KQ_Invalid stop & go 10 sec. on lap 2 - pit"], ["Retake penalty - Pit not permitted"],
                         ["8 laps left", "10.0 sec.", "Retake!"], ["penalty"])
    sim.enter_pit_lane()
    sim.leave_pit_lane(at=0.03)
    sim.drive(10, kmh=80)
    assert verdict() == (["KQ_Invalid stop & go 10 sec. on lap 3 - pit lane"],
                         ["Retake penalty - Pit lane not driven"], ["7 laps left", "10.0 sec.", "Retake!"], ["penalty"])
    sim.enter_pit_lane()
    for _ in range(2):  # the first frame of each stop only starts the clock
        sim.stand(3)
        sim.drive(5, kmh=10)
    sim.leave_pit_lane()
    assert verdict() == (["KQ_Invalid stop & go 10 sec. on lap 4 - time"], ["Retake penalty - Still stop time"],
                         ["6 laps left", "4.2 sec.", "Retake!"], ["penalty"])
    sim.enter_pit_lane()
    sim.stand(4.34)
    assert sim.shown("Penalty")[4:] == ["0.1 sec.", "Taking"]
    sim.stand(1)
    assert sim.shown("Penalty")[4:] == ["Go! No pit!", "Taking"]
    assert -FRAME <= sim.app.penalties._get_stop_time_left() <= 0  # the clock stops once the time is served
    sim.leave_pit_lane()
    assert verdict() == (["KQ_Stop & go 10 sec. taken on lap 5", "KQ+Stop & go 10 sec. taken"], [], [], [])


@pytest.mark.parametrize("track, entry, leave, taken", [
    ({}, 0.9401, 0.0391, True),
    ({}, 0.9399, 0.04, False),
    ({}, 0.9511, 0.04, False),
    ({"Start_Penalty_Spline_Position": 0.96, "End_Penalty_Spline_Position": 0.02}, 0.959, 0.021, True),
    ({"Start_Penalty_Spline_Position": 0.96, "End_Penalty_Spline_Position": 0.02}, 0.945, 0.04, False),
    ({"End_Spline_Position": None}, 0.97, 0.99, True),
    # Out again in the frame after the entry: no place in the lane was seen, however the window wraps.
    ({"End_Spline_Position": 0.999}, 0.95, 0.9502, False),
])
def test_the_whole_pit_lane_must_be_driven(race, track, entry, leave, taken):
    sim = race(track=track)
    issue(sim)
    sim.enter_pit_lane(at=entry)
    sim.leave_pit_lane(at=leave)
    sim.drive(10, kmh=80)  # short of the exit, the pass ends once the pit-lane flag has stayed off
    assert sim.app.penalties._get_taken() is taken
    assert taken or sim.chat[0].startswith("KQ_Invalid drive through on lap")


@pytest.mark.parametrize("stop_time, frames", [(0, 1), (0, 2), (10, 2)])
def test_a_pit_lane_flag_that_drops_for_a_frame_or_two_inside_the_lane_leaves_one_pass(race, stop_time, frames):
    sim = race()
    issue(sim, stop_time)
    sim.enter_pit_lane()
    sim.drive_to(0.99, kmh=80)
    sim.car.in_pit_lane = False
    sim.wait(frames * FRAME)
    sim.car.in_pit_lane = True
    sim.stand(stop_time + 1)
    sim.leave_pit_lane()
    kind = "Stop & go 10 sec." if stop_time else "Drive through"
    assert (sim.chat, sim.sounds) == ([f"KQ_{kind} taken on lap 2", f"KQ+{kind} taken"], [])


def test_a_penalty_from_the_pit_lane_is_not_served_by_that_pass_nor_charged_that_lap(race):
    sim = race()
    sim.enter_pit_lane()
    issue(sim, stop_time=10, code="speed", in_pit_lane=True, parameters=["87"])
    sim.leave_pit_lane()
    assert sent(sim) == [("addPenaltyRace", "01 00 0a 00 05 73 70 65 65 64 01 02 38 37 03 01 01")]
    assert (sim.chat, sim.app.penalties._get_laps_left()) == ([], 3)
    sim.enter_pit_lane()
    assert sim.app.penalties._get_taking()


def test_the_second_penalty_gets_its_laps_when_the_first_is_taken(race):
    sim = race()
    issue(sim)
    issue(sim, stop_time=5, in_pit_lane=True)
    sim.app.penalties._add_new_time(300, "Cutting", "cut", [])
    assert sent(sim)[1:] == [("addPenaltyRace", "02 00 05 00 03 63 75 74 00 00 00 00"),
                             ("addPenaltyTime", "2c 01 03 63 75 74 00")]
    sim.drive_laps(2)
    assert sim.shown("Penalty") == ["2 penalties + 300 sec.", "Cutting", "Drive through", "1 lap left", "No pit!"]
    drive_through(sim)
    sim.wait(6)
    assert sim.shown("Penalty") == ["1 penalty + 300 sec.", "Cutting", "Stop & go 5 sec.", "3 laps left", "5.0 sec."]


@pytest.mark.parametrize("count_at, allowed, last_place, within", [
    (None, 2, (2, 0.99), "2 laps"),
    (0.3, 1, (2, 0.29), "1 lap"),  # never on the first lap
    (0.05, 2, (3, 0.04), "2 laps"),
])
def test_running_out_of_laps_disqualifies(race, count_at, allowed, last_place, within):
    sim = race({"LAPS_TO_TAKE_PENALTY": allowed, "PENALTY_SECONDS": 20}, {"Positon_For_Penalty_Laps": count_at})
    sim.car.put(0.01)
    sim.frame()
    issue(sim)
    sim.drive_laps(sum(last_place) - 0.01)
    assert (sim.shown("Penalty")[3], sim.chat) == ("This lap", [])
    sim.context.next_rendering_blink_on = False
    sim.frame()
    assert sim.shown("Penalty") == []

    sim.context.next_rendering_blink_on = True
    sim.drive(100)
    verdict = ["KQ+Disqualified! Drive through not taken", f"KQ_Disqualified! Drive through not taken within {within}",
               "KQ>Disqualified"]
    assert (sim.chat, sim.sounds, sim.app.penalties.disqualified) == (verdict, ["penalty"], True)
    assert sim.shown("Warning") == ["Disqualified! Penalty not taken"]
    sim.context.next_rendering_blink_on = False
    sim.frame()
    assert sim.shown("Penalty") == ["1 penalty", "Cutting", "Drive through", "No pit!"]
    sim.drive_laps(1)
    assert sim.chat == verdict * 2


@pytest.mark.parametrize("session, laps, seconds_left, leader_laps, allowed", [
    (RACE, 20, 0, 15, 3), (RACE, 20, 0, 16, 255), (RACE, 0, 360.001, 99, 3), (RACE, 0, 360, 0, 255),
    (QUALIFY, 20, 120, 0, 255)])
def test_near_the_end_a_penalty_can_no_longer_be_served(race, session, laps, seconds_left, leader_laps, allowed):
    sim = race(cars=3, laps=laps)
    sim.graphics.session, sim.graphics.sessionTimeLeft = session, seconds_left * 1000
    sim.cars[1].put(0.5, laps=leader_laps)
    sim.cars[2].put(0.5, laps=19)
    sim.cars[2].connected = False
    issue(sim)
    sim.drive_laps(1)
    assert sim.app.penalties._get_laps_left() == (255 if allowed == 255 else allowed - 1)
    assert ("2 laps left" in sim.shown("Penalty")) is (allowed == 3)


@pytest.mark.parametrize("position, lap_is_free", [(0.9499, False), (0.95, True)])
def test_a_lap_on_which_the_pit_entry_is_already_behind_does_not_count(race, position, lap_is_free):
    sim = race()
    sim.drive_to(position)
    issue(sim)
    sim.drive_to(0.1)
    assert sim.app.penalties._get_laps_left() == 2 + lap_is_free


# With 3 laps to serve it, a penalty may be served at the next four pit entries, wherever and on whichever lap it
# was issued.
SHORT_LANE = {"Start_Spline_Position": 0.7, "Start_Position_X": 3500, "End_Spline_Position": 0.75}


@pytest.mark.parametrize("count_at, first_lap, issued_at, lane", [
    (None, False, 0.1, {}), (None, False, 0.97, {}), (0.5, False, 0.1, {}), (0.5, False, 0.3, {}),
    (0.5, False, 0.6, {}), (0.5, False, 0.9, {}), (0.5, False, 0.97, {}), (0.96, False, 0.97, {}),
    (0.95, False, 0.3, {}), (0.95, False, 0.97, {}), (0.9501, False, 0.9, {}),  # at the pit entry, and just after it
    # On the first lap the place counts only where the car passes the pit entry on its way there; 1 is the line, as
    # 0 is.
    (0.6, True, 0.55, {}), (0.5, True, 0.6, {}), (0.96, True, 0.6, {}), (0.0, True, 0.6, {}), (1.0, True, 0.6, {}),
    (0.8, True, 0.6, SHORT_LANE), (0.8, True, 0.72, SHORT_LANE), (0.8, False, 0.6, SHORT_LANE),
    (0.5, False, "behind a served one", {}), (None, False, "behind a served one", {}),
    # A jump start's own 3 laps, from a grid slot behind the line: the start is no lap's end, also where the car
    # passes the place just after it.
    (None, True, ("grid", 0.98), {}), (0.985, True, ("grid", 0.98), {}), (0.995, True, ("grid", 0.98), {}),
    (0.999, True, ("grid", 0.98), {}), (0.995, True, ("grid", 0.99), {}), (0.999, True, ("grid", 0.99), {}),
    (0.985, True, ("grid", 0.99), {}), (0.5, True, ("grid", 0.98), {}), (0.96, True, ("grid", 0.98), {})])
def test_a_penalty_has_as_many_pit_entries_wherever_it_is_issued(race, count_at, first_lap, issued_at, lane):
    sim = race({"LAPS_TO_TAKE_PENALTY": 3, "PENALTY_SECONDS": 20}, {"Positon_For_Penalty_Laps": count_at, **lane})
    entry = {**PIT_LANE, **lane}["Start_Spline_Position"]
    if not first_lap:
        sim.drive_laps(1)
    if isinstance(issued_at, tuple):
        sim.new_session(RACE)
        sim.car.put(issued_at[1], on_grid=True)
        sim.frame()
        issue(sim, code="jump", laps=3)
        sim.start_race()
    elif issued_at == "behind a served one":
        issue(sim)
        issue(sim)
        drive_through(sim)
    else:
        sim.drive_to(issued_at)
        issue(sim)
    entries = 0
    while not sim.app.penalties.disqualified:
        sim.drive_to(entry, step=2)
        entries += not sim.app.penalties.disqualified
        sim.drive(10)
    assert entries == 4


# The last of them still serves it where the place is counted at the pit entry or beside it, also when the car turns
# in over both in one frame, and whichever it reaches first.
@pytest.mark.parametrize("count_at", [None, 0.9499, 0.95, 0.9501])
@pytest.mark.parametrize("issued_at", [0.3, 0.97])
@pytest.mark.parametrize("turn_in", [None, FRAME, 0.5])
def test_a_penalty_can_be_served_at_the_last_of_its_pit_entries(race, count_at, issued_at, turn_in):
    sim = race({"LAPS_TO_TAKE_PENALTY": 3, "PENALTY_SECONDS": 20}, {"Positon_For_Penalty_Laps": count_at})
    sim.drive_laps(1)
    sim.drive_to(issued_at)
    issue(sim)
    for _ in range(3):
        sim.drive_to(PIT_LANE["Start_Spline_Position"], step=2)
        sim.drive(10)
    if turn_in:  # the frame runs from before the place to after the pit entry
        metres = turn_in * 80 / 3.6
        sim.drive_to(PIT_LANE["Start_Spline_Position"] - metres / 2 / sim.track.length, step=2)
        sim.car.in_pit_lane = True
        sim.drive(metres, kmh=80, step=turn_in)
    else:
        sim.enter_pit_lane()
    sim.leave_pit_lane()
    assert (sim.app.penalties._get_taken(), sim.app.penalties.disqualified) == (True, False)


# A car that spins and rolls back 10 m over where laps are counted has been counted there once, whether the
# simulator's lap counter stays as it rolls back over the line or drops back; so has one that rolls back further,
# a few metres a frame, and drives on over it frames later.
@pytest.mark.parametrize("count_at, counter_drops, behind", [
    (0.5, False, 0.001), (None, False, 0.001), (None, True, 0.001), (0.0, False, 0.001), (0.5, False, 0.008),
    (None, False, 0.008)])
def test_a_lap_is_counted_once_when_the_car_rolls_back_over_where_it_is_counted(race, count_at, counter_drops,
                                                                                  behind):
    sim = race({"LAPS_TO_TAKE_PENALTY": 3, "PENALTY_SECONDS": 20}, {"Positon_For_Penalty_Laps": count_at})
    sim.drive_laps(1)
    sim.drive_to(0.3)
    issue(sim)
    place = count_at or 0
    sim.drive_to(place + 0.001)
    laps_left = sim.app.penalties._get_laps_left()
    sim.car.put((place - 0.001) % 1, laps=sim.car.laps - counter_drops)
    sim.frame()
    while sim.car.position > (place - behind) % 1 + 1e-9:  # rolling back at 7.2 km/h
        sim.car.put(sim.car.position - 2 / sim.track.length)
        sim.frame()
    sim.drive(100)
    assert sim.app.penalties._get_laps_left() == laps_left
    sim.drive_laps(1)
    assert sim.app.penalties._get_laps_left() == laps_left - 1


# The escape key sets the car down in its box, some hundred metres behind the line: it has not rolled back over
# where laps are counted, also after a roll-back there, and the lap that it drives out over the line or the place
# ends there.
@pytest.mark.parametrize("count_at, pressed_at", [
    (None, 0.5), (None, 0.06), (None, 0.045), (0.02, 0.12), (0.02, 0.06), (0.02, 0.03),
    (None, "rolled back"), (0.02, "rolled back")])
def test_a_car_sent_to_its_box_counts_the_lap_that_it_drives_out_over(race, count_at, pressed_at):
    sim = race({"LAPS_TO_TAKE_PENALTY": 3, "PENALTY_SECONDS": 20}, {"Positon_For_Penalty_Laps": count_at})
    sim.drive_laps(1)
    sim.drive_to(0.3)
    issue(sim)
    if pressed_at == "rolled back":
        place = count_at or 0
        sim.drive_to(place + 0.001)
        sim.car.put((place - 0.001) % 1)
        sim.frame()
    else:
        sim.drive_to(pressed_at)
    laps_left = sim.app.penalties._get_laps_left()
    sim.car.put(sim.track.pit_box, in_pit_box=True)
    sim.stand(5)
    sim.car.in_pit_box = False
    sim.leave_pit_lane()
    assert sim.app.penalties._get_laps_left() == laps_left - 1


def test_penalties_wait_for_the_start_to_be_judged_and_line_up_behind_a_jump_start(race):
    sim = race()
    sim.new_session(RACE)
    issue(sim)
    issue(sim, code="speed")
    sim.frame()
    assert (sent(sim), sim.shown("Penalty"), [held.id for held in sim.app.penalties.penalties_temp]) == ([], [], [0, 0])
    issue(sim, code="jump", laps=2)
    issue(sim, code="drs")
    assert [(record.id, record.cause_code, record.laps) for record in sim.app.penalties.penalties] == [
        (1, "jump", 2), (2, "cut", 3), (3, "speed", 3), (4, "drs", 0)]
    assert [payload[:2] for _, payload in sent(sim)] == ["01", "02", "03", "04"]

    sim.new_session(PRACTICE)
    issue(sim)
    sim.frame()
    assert sim.app.penalties._get_id() == 1


def test_the_last_driver_s_penalties_are_entered_without_a_message(race):
    sim = race()
    ledger = sim.app.penalties
    ledger._add_new_to_taken_last_driver(7, 10, "swap", None)
    ledger._add_new_to_taken_last_driver(8, 0, "unknown", None)
    ledger._add_new_time_last_driver(10)
    ledger._add_new_time_last_driver(15)
    ledger._add_end_race_time_penalty(5)
    sim.context.abcd = False
    issue(sim)
    assert [(record.id, record.cause, record.laps) for record in ledger.penalties] == [
        (7, "Swap", 3), (8, "", 0), (9, "Cutting", 0)]
    assert (ledger.time_penalties, ledger._get_tot_time_penalty(), sent(sim)) == ([[10, "old"], [15, "old"]], 20, [])


def test_open_penalties_become_seconds_at_the_flag_once(race):
    sim = race()
    issue(sim)
    issue(sim, stop_time=10)
    sim.app.penalties._add_new_time(5, "Cutting", "cut", None)
    drive_through(sim)
    sim.app.penalties.penalties[1]._get_new_stop_time_left(2.5)
    sim.chat.take()
    sim.app.end_session()
    sim.app.end_session()
    sim.frame()
    assert sim.chat == ["KQ_seconds penalty to final time: 5", "KQ_seconds penalty for penalties not taken: 27.5",
                        "KQ+32.5 seconds penalty to final time"]
    assert sim.shown("Warning") + sim.shown("Penalty") == ["32.5 seconds penalty to final time", "+ 32.5 sec."]
    assert sim.sounds == ["penalty"]


@pytest.mark.parametrize("seconds", [5, None])
def test_the_penalty_sound_plays_at_the_flag_whenever_the_final_time_holds_seconds(race, seconds):
    """Seconds given in the race are enough; no penalty needs to be left open."""
    sim = race()
    if seconds:
        sim.app.penalties._add_new_time(seconds, "Cutting", "cut", None)
    sim.chat.take()
    sim.app.end_session()
    sim.frame()
    told = [f"KQ_seconds penalty to final time: {seconds}", f"KQ+{seconds} seconds penalty to final time"]
    assert (sim.chat, sim.sounds) == ((told, ["penalty"]) if seconds else ([], []))


def server_s_word(call, *arguments):
    return lambda sim: getattr(sim.app.penalties, call)(*arguments)


RD = server_s_word("_add_new_to_taken_last_driver", 5, 0, "rd", None)
CUT = server_s_word("_add_new_to_taken", 0, "Cutting", False, 0, "cut", None)


def time_penalty(seconds):
    return server_s_word("_add_new_time", seconds, "Cutting", "cut", None)


def end_race_seconds(seconds):
    return server_s_word("_add_end_race_time_penalty", seconds)


def last_driver_seconds(seconds):
    return server_s_word("_add_new_time_last_driver", seconds)


# Nothing is served after the flag: what comes then joins the final time's own kind, and the lines told, at the flag
# or in the frame after, add up to the total that they tell.
@pytest.mark.parametrize("seconds, before, after, lines, total", [
    (20, [], [RD], [None, "20"], "20"),
    (20, [], [server_s_word("_add_new_to_taken_last_driver", 5, 10, "rd", None)], [None, "30"], "30"),
    (20, [CUT], [end_race_seconds(5.5)], ["5.5", "20"], "25.5"),
    (20, [CUT, end_race_seconds(-5)], [], ["-5", "20"], "15"),
    (20, [CUT], [end_race_seconds(-5)], ["-5", "20"], "15"),
    (20, [], [end_race_seconds(-0.5)], ["-0.5", None], "-0.5"),
    (20, [CUT], [CUT], [None, "40"], "40"),
    (20, [CUT], [time_penalty(5)], ["5", "20"], "25"),
    (20, [CUT], [server_s_word("_reset"), end_race_seconds(5)], ["5", None], "5"),
    (20, [CUT], [server_s_word("_reset"), last_driver_seconds(5)], ["5", None], "5"),
    (20, [time_penalty(5), CUT], [last_driver_seconds(15)], ["15", "20"], "35"),
    (20, [time_penalty(15), CUT], [last_driver_seconds(15), CUT], ["15", "40"], "55"),
    (-20, [time_penalty(5), CUT], [], ["5", "-20"], "-15"),
])
def test_the_server_s_word_after_the_flag_is_told_in_the_final_time_s_kinds(race, seconds, before, after, lines,
                                                                            total):
    sim = race({"LAPS_TO_TAKE_PENALTY": 3, "PENALTY_SECONDS": seconds})
    for call in before:
        call(sim)
    sim.app.end_session()
    sim.frame()
    sim.chat.take() if after else None
    for call in after:
        call(sim)
    sim.frame()
    told = f"{total} {'second' if 0 < abs(float(total)) <= 1 else 'seconds'} penalty to final time"
    said = ["KQ_seconds penalty to final time: ", "KQ_seconds penalty for penalties not taken: "]
    assert sim.chat.take() == [line + figure for line, figure in zip(said, lines) if figure] + ["KQ+" + told]
    assert sim.shown("Penalty") == [f"+ {total} sec." if float(total) > 0 else f"- {total[1:]} sec."]
    assert repr(sim.app.penalties._get_tot_time_penalty()) == total
    sent(sim)
    drive_through(sim)
    assert (sim.app.penalties.penalties, sim.chat, sent(sim)) == ([], [], [])


def to_the_line(sim):
    sim.drive_to(0.01, kmh=80)


def through_the_exit(sim):
    sim.leave_pit_lane()


def out_of_the_box(sim):
    sim.car.in_pit_lane = sim.car.in_pit_box = False
    sim.drive(50, kmh=80)


# Where the pit lane runs across the line, a pass under way at the flag is judged at its exit, as on any lap; a
# penalty still open then becomes its seconds, and no lap of the pass counts against it.
@pytest.mark.parametrize("count_at, stop_time, laps, in_lane, leave, chat", [
    (None, 0, 1, to_the_line, through_the_exit, ["KQ_Drive through taken on lap 3", "KQ+Drive through taken"]),
    # Not yet due: two laps are left to serve it.
    (None, 0, 3, to_the_line, through_the_exit, ["KQ_Drive through taken on lap 3", "KQ+Drive through taken"]),
    (None, 10, 1, lambda sim: (sim.stand(11), to_the_line(sim)), through_the_exit,
     ["KQ_Stop & go 10 sec. taken on lap 3", "KQ+Stop & go 10 sec. taken"]),
    (None, 0, 1, lambda sim: (sim.stop_in_box(3), to_the_line(sim)), through_the_exit,
     ["KQ_Invalid drive through on lap 3 - pit", "KQ_seconds penalty for penalties not taken: 20",
      "KQ+20 seconds penalty to final time"]),
    (0.97, 0, 1, lambda sim: (sim.drive_to(sim.track.pit_box, kmh=80), setattr(sim.car, "in_pit_box", True),
                              sim.stand(3)), out_of_the_box,
     ["KQ_seconds penalty for penalties not taken: 20", "KQ+20 seconds penalty to final time"]),
])
def test_a_pass_under_way_at_the_flag_is_judged_at_its_exit(race, count_at, stop_time, laps, in_lane, leave, chat):
    sim = race(track={"Positon_For_Penalty_Laps": count_at})
    issue(sim, stop_time=stop_time, laps=laps)
    sim.drive_laps(1)  # its last lap, where one lap was given
    sim.enter_pit_lane()
    in_lane(sim)
    sim.app.end_session()
    leave(sim)
    sim.drive_laps(2)
    assert (sim.chat, sim.app.penalties.penalties, sim.app.penalties.disqualified) == (chat, [], False)
    assert [name for name, _ in sent(sim)] == ["addPenaltyRace"] + ["penaltyTaken"] * ("taken" in chat[-1])


# A stop & go left open costs what its clock shows, which never goes below 0.
@pytest.mark.parametrize("standing, in_box, seconds", [(11, True, "20.0"), (6, False, "24.3")])
def test_an_open_stop_and_go_costs_its_seconds_as_the_window_counts_them(race, standing, in_box, seconds):
    sim = race()
    issue(sim, stop_time=10)
    sim.enter_pit_lane()
    sim.car.kmh = 0
    sim.wait(standing, step=0.375)  # the clock runs in the steps of a slow frame
    if in_box:
        sim.stop_in_box(5)
    sim.leave_pit_lane()
    sim.chat.take()
    sim.app.end_session()
    sim.wait(7)  # the verdict's warning goes first
    assert sim.chat == [f"KQ_seconds penalty for penalties not taken: {seconds}",
                        f"KQ+{seconds} seconds penalty to final time"]
    assert sim.shown("Warning") + sim.shown("Penalty") == [f"{seconds} seconds penalty to final time",
                                                           f"+ {seconds} sec."]


# Written to the millisecond, as the server gives them, the seconds owed never read 0, and the total is the sum
# of the lines; a stop & go left open costs what its clock shows.
@pytest.mark.parametrize("given, stop_time_left, lines, total", [
    ([6.55], 6.4, ["6.55", "26.4"], "32.95"),
    ([0.05], None, ["0.05"], "0.05"),
    ([0.1, 0.2], None, ["0.3"], "0.3"),
    ([0.0004], None, ["0.001"], "0.001"),
    ([0.0125], 7.5, ["0.012", "27.5"], "27.512"),  # the half goes to the even neighbour
    ([2, 3], 10, ["5", "30"], "35"),
])
def test_the_seconds_at_the_flag_are_one_figure(race, given, stop_time_left, lines, total):
    sim = race()
    ledger = sim.app.penalties
    if stop_time_left is not None:
        issue(sim, stop_time=10)
        ledger.penalties[0].stop_time_left = stop_time_left
    for seconds in given:
        ledger._add_end_race_time_penalty(seconds)
    sim.app.end_session()
    sim.frame()
    told = f"{total} {'seconds' if float(total) > 1 else 'second'} penalty to final time"
    said = ["KQ_seconds penalty to final time: ", "KQ_seconds penalty for penalties not taken: "]
    assert sim.chat == [line + figure for line, figure in zip(said, lines)] + ["KQ+" + told]
    assert sim.shown("Warning") + sim.shown("Penalty") == [told, f"+ {total} sec."]
    assert repr(ledger._get_tot_time_penalty()) == total


# Before the flag too, the window writes the seconds as the flag will.
@pytest.mark.parametrize("given, figure", [
    ([0.1, 0.2], "0.3"), ([1 / 3], "0.333"), ([0.0125], "0.012"), ([0.0004], "0.001"), ([2.5, 2.5], "5.0"),
    ([2, 3], "5"),
])
def test_the_seconds_before_the_flag_are_written_to_the_millisecond(race, given, figure):
    sim = race()
    for seconds in given:
        sim.app.penalties._add_end_race_time_penalty(seconds)
    sim.frame()
    assert sim.shown("Penalty") == [f"+ {figure} sec."]
    issue(sim)
    sim.frame()
    assert sim.shown("Penalty")[0] == f"1 penalty + {figure} sec."


def test_the_seconds_on_screen_keep_their_kind(race):
    sim = race()
    for seconds, text in ((5, "+ 5 sec."), (5.0, "+ 5.0 sec."), (5, "+ 5 sec.")):
        sim.app.corvane._hide_app(seconds)
        assert sim.shown("Penalty") == [text]


@pytest.mark.parametrize("session, disqualified_by, chat", [
    (RACE, None, ["KQ_seconds penalty to final time: 1", "KQ+1 second penalty to final time"]),
    (RACE, "server", []),
    (RACE, "ledger", []),
    (QUALIFY, None, [])])
def test_the_total_is_announced_only_to_a_driver_who_finished_a_race(race, session, disqualified_by, chat):
    sim = race()
    sim.settings.penalty_sound = False
    sim.app.penalties._add_new_time(1, "DRS", "drs", None)
    if disqualified_by == "server":
        sim.app.penalties._set_disqualified()
    if disqualified_by == "ledger":
        issue(sim, laps=1)
        sim.drive_laps(2)
        sim.chat.take()
    sim.graphics.session = session
    sim.app.end_session()
    sim.frame()
    assert (sim.chat, sim.sounds, sim.shown("Penalty")) == (chat, [], ["+ 1 sec."])


def test_a_reset_keeps_the_disqualification_and_a_new_session_does_not(race):
    sim = race()
    ledger = sim.app.penalties
    issue(sim, laps=1)
    sim.drive_laps(2)
    ledger._reset()
    assert (ledger.penalties, ledger.id, ledger.disqualified, ledger.launchet_checked) == ([], 0, True, True)
    for head_operation in (ledger._get_taken, ledger._get_penalty, ledger._set_taken, ledger._delete):
        with pytest.raises(IndexError):
            head_operation()
    sim.new_session(RACE)
    assert (ledger.disqualified, ledger.launchet_checked, ledger.current_lap) == (False, False, None)


def test_a_new_penalty_does_not_inherit_the_removal_of_a_served_one(race):
    sim = race()
    issue(sim)
    drive_through(sim)
    sim.app.penalties._reset()
    issue(sim)
    sim.wait(10)
    assert sim.app.penalties._get_not_taken_penalties_ammount() == 1


@pytest.mark.parametrize("laps, seconds, read, said", [
    (5, 30, (5, 30), []), (5, None, (3, 20), []),
    (1000, 1, (254, 1), ["penalty settings [General] LAPS_TO_TAKE_PENALTY = 1000 cannot be used, so 254"]),
])
def test_laps_and_seconds_are_read_together(race, laps, seconds, read, said):
    sim = race({"LAPS_TO_TAKE_PENALTY": laps, "PENALTY_SECONDS": seconds, "LAST_LAPS_WITHOUT_PENALTY": 2},
               {"Positon_For_Penalty_Laps": 1})
    assert logged(sim, "Penalties") == ["_read_settings - " + line for line in (*said,
        f"LAPS_TO_TAKE_PENALTY: {read[0]}", f"PENALTY_SECONDS: {read[1]}", "LAST_TIME_WITHOUT_PENALTY: 360",
        f"Last laps without penalty (laps to take + 2): {read[0] + 2}", "Track positon for penalty laps: 1.0",
        "set_cockpit_camera: False")]


def test_a_ledger_that_is_switched_off_still_takes_seconds(race):
    sim = race({"LAPS_TO_TAKE_PENALTY": 0, "PENALTY_SECONDS": 20})
    issue(sim)
    sim.app.penalties._add_new_time(5, "DRS", "drs", None)
    assert (sim.app.penalties.penalties, sent(sim)) == ([], [("addPenaltyTime", "05 00 03 64 72 73 00")])


@pytest.mark.parametrize("exempt, watching, red_flag, camera", [
    ("7", 0, False, "cockpit"), ("1001", 0, False, "chase"), ("7", 1, False, "chase"), ("7", 0, True, "chase")])
def test_the_cockpit_camera_is_enforced(race, exempt, watching, red_flag, camera):
    sim = race(admin=ini(General={"COCKPIT_CAMERA": "yes"}, No_Penalty={"GUIDs": exempt}))
    sim.camera, sim.focused_car = "chase", watching
    if red_flag:
        sim.app.red_flag()
    sim.frame()
    assert sim.camera == camera


def test_a_record_that_does_not_fit_a_message_is_not_sent(race):
    sim = race()
    record = corvane.Penalty_Details(70000, "Cutting", -1, False, False, 0, "cut", None)
    with pytest.raises(OverflowError):
        sim.app.penalties._send_penalty_race_to_server(record)
    assert (sent(sim), record.laps_left, record._get_penalty()) == ([], 0, None)


def test_the_window_s_two_layouts_and_its_placeholders(race):
    sim = race()
    window = sim.app.corvane

    def places(suffix):
        return [sim.controls[getattr(window, f"settings_{name}_{suffix}")].position
                for name in ("amount", "cause", "penalty", "laps_left", "time", "status")]

    assert places("label") == [(0, 8), (0, 28), (0, 48), (200, 48), (0, 68), (200, 68)]
    sim.context.settings_app_active = True
    sim.frame()
    assert sim.shown("Penalty") == ["N Penalties", "Cause Text", "Penalty Text", "N Laps", "N Sec.", "Status Text"]
    other = Settings()
    window._set(other, 20, 560)
    assert places("shadow_label") == [(11, 1), (11, 41), (11, 21), (251, 21), (11, 61), (251, 61)]
    assert window.settings is other


@pytest.mark.parametrize("count_at, laps_lost", [(None, 1), (0.02, 1), (0.5, 0)])
@pytest.mark.parametrize("first_lap", [False, True])
def test_a_retaken_pass_costs_a_lap_only_where_it_crosses_the_counting_place(race, count_at, laps_lost, first_lap):
    sim = race({"LAPS_TO_TAKE_PENALTY": 3, "PENALTY_SECONDS": 20}, {"Positon_For_Penalty_Laps": count_at})
    if not first_lap:
        sim.drive_laps(1)
    issue(sim)
    sim.drive_to(0.9)
    sim.enter_pit_lane()
    sim.stop_in_box(10)  # a tyre stop, which the ledger judges as a pass with the pit
    sim.leave_pit_lane()
    sim.drive_to(0.3)
    assert sim.app.penalties._get_laps_left() == 3 - laps_lost


def test_a_served_penalty_waiting_to_be_cleared_is_not_judged_again(race):
    sim = race()
    issue(sim)
    sim.context.run_rendering = False  # the penalty window is not drawn, so the served head stays queued
    drive_through(sim)
    sim.chat.take()
    sim.enter_pit_lane()
    sim.stop_in_box(10)
    sim.leave_pit_lane()
    assert (sim.chat, sim.app.penalties._get_retake(), sim.app.penalties._get_taken()) == ([], False, True)


# As for one earned at the same place in the lane without a pass: before the line it has a lap less, unless it
# was issued there, and a lap that ended before it was earned is not its own.
@pytest.mark.parametrize("entered, reset_at, earned_at, laps_left", [
    ("in the lane", None, None, (3, 2)), ("in the lane", None, 0.02, (3, 3)), ("in the lane", 0.02, 0.02, (3, 3)),
    ("cut", None, None, (3, 2)), ("cut", None, 0.02, (3, 2)),
    ("last driver", None, None, (2, 1)), ("last driver", None, 0.02, (3, 2)), ("last driver", 0.02, 0.02, (3, 2))])
def test_a_penalty_earned_during_a_pass_is_not_served_by_it(race, entered, reset_at, earned_at, laps_left):
    sim = race()
    issue(sim)
    sim.enter_pit_lane()
    if reset_at:
        sim.drive_to(reset_at, kmh=80)
    sim.app.penalties._reset()
    if earned_at:
        sim.drive_to(earned_at, kmh=80)
        assert sim.app.penalties.taking  # until the car is out of the lane
    if entered == "in the lane":
        issue(sim, code="speed", in_pit_lane=True, parameters=["87"])
    elif entered == "cut":
        issue(sim)  # a cut before the pit entry, judged in the lane
    else:
        sim.app.penalties._add_new_to_taken_last_driver(4, 0, "cut", None)
    sim.leave_pit_lane()
    sim.drive_to(0.5)
    assert (sim.chat, sim.app.penalties._get_taken(), sim.app.penalties._get_laps_left()) == ([], False, laps_left[0])
    sim.drive_laps(1)
    assert sim.app.penalties._get_laps_left() == laps_left[1]
    drive_through(sim)
    assert sim.app.penalties._get_taken()


# No verdict: the penalty is as open as before the pass, its last lap blinks again, and a lap that ended in the
# lane counts as the car leaves.
@pytest.mark.parametrize("count_at, then, disqualified", [
    (None, None, False), (0.97, None, True), (None, "red flag", False), (None, "qualifying ends", False)])
def test_a_pass_that_leaves_from_the_box_ends_without_a_verdict(race, count_at, then, disqualified):
    sim = race({"LAPS_TO_TAKE_PENALTY": 1, "PENALTY_SECONDS": 20}, {"Positon_For_Penalty_Laps": count_at})
    issue(sim)
    sim.drive_laps(1)  # to its last lap
    sim.enter_pit_lane()
    leave_from_box(sim)
    if then == "red flag":
        sim.app.red_flag()
    if then == "qualifying ends":
        sim.graphics.session = QUALIFY
        sim.app.end_session()
    sim.frame()
    ledger = sim.app.penalties
    assert (ledger.taking, ledger._get_taking(), ledger.disqualified) == (False, False, disqualified)
    assert "Taking" not in sim.shown("Penalty")
    if then is None:
        sim.context.next_rendering_blink_on = False
        sim.frame()
        assert (sim.shown("Penalty") == []) is not disqualified


# A read that the verdict needs leaves the pass to be judged again in the next frame.
@pytest.mark.parametrize("function", ["_add_message", "getCarsCount"])
def test_a_failing_host_call_does_not_cost_a_served_penalty_nor_the_next_one_its_laps(race, function):
    sim = race()
    issue(sim)
    issue(sim)
    sent(sim)
    sim.enter_pit_lane()
    with failing(sim, function), pytest.raises(OSError):
        sim.leave_pit_lane()
    sim.frame()
    assert [(record.taken, record.laps_left) for record in sim.app.penalties.penalties] == [(True, 3), (False, 3)]
    assert sent(sim) == [("penaltyTaken", "01 00")]


def test_a_lap_completed_while_a_served_penalty_is_on_show_counts_for_the_one_behind(race):
    sim = race(track={"End_Spline_Position": 0.99})
    issue(sim)
    issue(sim)
    sim.enter_pit_lane()
    sim.leave_pit_lane(at=0.99)  # the next one is given its laps past the pit entry, and its lap is free
    sim.drive_laps(2)
    assert (sim.app.penalties._get_id(), sim.app.penalties._get_laps_left()) == (2, 2)


# Shown for 100 s, the served one is cleared during the pass.
@pytest.mark.parametrize("shown_for, taken", [(100, [True]), (1000, [True, True])])
def test_a_pass_while_a_served_penalty_is_on_show_serves_the_one_behind(race, shown_for, taken):
    sim = race()
    sim.settings.duration = shown_for
    issue(sim)
    issue(sim)
    drive_through(sim)
    sim.chat.take()
    drive_through(sim)
    ledger = sim.app.penalties
    assert (sim.chat, [record.taken for record in ledger.penalties]) == (
        ["KQ_Drive through taken on lap 3", "KQ+Drive through taken"], taken)
    assert ledger.penalties[-1].laps_left == 3


DISQUALIFIED = ["KQ+Disqualified! Drive through not taken", "KQ_Disqualified! Drive through not taken within 1 lap",
                "KQ>Disqualified"]


# The lines go out again in the next frame until the last, the server's, has gone.
@pytest.mark.parametrize("count_at, prefix, said_before", [(None, "KQ+", 0), (0.3, "KQ+", 0), (None, "KQ_", 1),
                                                           (None, "KQ>", 2)])
def test_a_failing_chat_keeps_the_disqualification_until_its_lines_are_out_and_counts_its_lap_once(
        race, count_at, prefix, said_before):
    sim = race({"LAPS_TO_TAKE_PENALTY": 1, "PENALTY_SECONDS": 20}, {"Positon_For_Penalty_Laps": count_at})
    issue(sim)
    sim.drive_laps(1)
    with failing(sim, "_add_message", prefix), pytest.raises(OSError):
        sim.drive_laps(1)
    sim.drive(100)
    assert (sim.app.penalties._get_laps_left(), sim.app.penalties.disqualified) == (-1, True)
    assert (sim.chat, sim.sounds) == (DISQUALIFIED[:said_before] + DISQUALIFIED, ["penalty"])


def test_a_failing_chat_does_not_leave_a_retaken_penalty_in_service(race):
    sim = race({"LAPS_TO_TAKE_PENALTY": 3, "PENALTY_SECONDS": 20}, {"Positon_For_Penalty_Laps": 0.02})
    sim.drive_laps(1)
    issue(sim)
    sim.enter_pit_lane()
    sim.stop_in_box(10)
    with failing(sim, "_add_message"), pytest.raises(OSError):
        sim.leave_pit_lane()
    sim.drive_to(0.3)
    ledger = sim.app.penalties
    assert (ledger._get_taking(), ledger._get_retake(), ledger._get_laps_left()) == (False, True, 2)
    assert sim.shown("Penalty")[-1] == "Retake!"


FINAL_TIME = ["KQ_seconds penalty to final time: 5", "KQ_seconds penalty for penalties not taken: 20",
              "KQ+25 seconds penalty to final time"]


# Read, record, then tell: an end whose session cannot be read is settled, once, in the next frame that can read
# it, before any lap of it counts; a penalty given meanwhile is not queued behind one that the end converts.
@pytest.mark.parametrize("meanwhile, not_taken, laps", [(None, 20, None), (CUT, 40, 3)])
def test_an_end_whose_session_cannot_be_read_is_settled_in_the_next_frame_that_can(race, meanwhile, not_taken, laps):
    sim = race()
    issue(sim, laps=1)
    sim.drive_to(0.99)  # its last lap
    sim.app.penalties._add_new_time(5, "Cutting", "cut", None)
    sent(sim)
    with unreadable(sim, "session"), pytest.raises(OSError):
        sim.app.end_session()
    if meanwhile:
        meanwhile(sim)
    with unreadable(sim, "session"), pytest.raises(OSError):
        sim.frame()
    assert sim.chat == []
    sim.drive_laps(2)
    sim.app.end_session()
    ledger = sim.app.penalties
    assert (sim.chat, ledger.penalties, ledger.disqualified) == (
        ["KQ_seconds penalty to final time: 5", f"KQ_seconds penalty for penalties not taken: {not_taken}",
         f"KQ+{5 + not_taken} seconds penalty to final time"], [], False)
    assert [payload.split()[-3] for _, payload in sent(sim)] == ([f"{laps:02x}"] if laps else [])
    assert (sim.shown("Penalty"), repr(ledger._get_tot_time_penalty())) == ([f"+ {5 + not_taken} sec."],
                                                                           f"{5 + not_taken}")


# The lines go out again in the ledger's next frame until the last has gone, and only then; the sound is not
# worth them.
@pytest.mark.parametrize("function, arguments, said_again", [
    ("_add_message", ("KQ+",), FINAL_TIME), ("_play_sound", (), [])])
def test_a_failing_message_keeps_the_seconds_at_the_flag_until_they_are_announced(race, function, arguments,
                                                                                  said_again):
    sim = race()
    issue(sim)
    sim.app.penalties._add_new_time(5, "Cutting", "cut", None)
    with failing(sim, function, *arguments), pytest.raises(OSError):
        sim.app.end_session()
    sim.chat.take()
    sim.frame()
    assert (sim.chat.take(), sim.shown("Penalty")) == (said_again, ["+ 25 sec."])
    sim.app.end_session()
    sim.frame()
    assert sim.chat == []


# The server's correction of the ledger does not lift the red flag.
@pytest.mark.parametrize("reset", [False, True])
def test_under_a_red_flag_no_pass_serves_and_no_lap_counts(race, reset):
    sim = race()
    issue(sim)
    sim.app.red_flag()
    if reset:
        sim.app.penalties._reset()
        issue(sim)
    drive_through(sim)
    sim.drive_laps(4)
    ledger = sim.app.penalties
    assert (ledger._get_taken(), ledger._get_laps_left(), ledger.disqualified, sim.chat) == (False, 3, False, [])
    sim.app.end_session()
    assert sim.chat[-1] == "KQ+20 seconds penalty to final time"


# Once the ledger stands still, the window shows what is owed and nothing that could still change.
@pytest.mark.parametrize("when", ["in the lane", "on its last lap", "under the flag"])
def test_under_a_red_flag_the_window_shows_the_penalty_steadily(race, when):
    sim = race({"LAPS_TO_TAKE_PENALTY": 1, "PENALTY_SECONDS": 20})
    if when != "under the flag":
        issue(sim)
    if when == "on its last lap":
        sim.drive_laps(1)
    sim.enter_pit_lane()
    sim.app.red_flag()
    if when == "under the flag":
        issue(sim)
    sim.leave_pit_lane()
    drive_through(sim)
    sim.context.next_rendering_blink_on = False
    sim.frame()
    ledger = sim.app.penalties
    assert (ledger.taking, ledger._get_taking()) == (False, False)
    assert sim.shown("Penalty") == ["1 penalty", "Cutting", "Drive through", "No pit!"]


# Given again, as an issuer does whose verdict failed, the penalty is entered once.
@pytest.mark.parametrize("given, touch, entered", [
    ("issued", "getCarsCount", ([1], [], ["addPenaltyRace"])),  # the allowance
    ("issued", "important_messages_list", ([1], [], ["addPenaltyRace"])),
    ("held", "important_messages_list", ([1], [], ["addPenaltyRace"])),
    ("in seconds", "important_messages_list", ([], [[5, "DRS"]], ["addPenaltyTime"])),
])
def test_a_penalty_that_fails_on_the_way_in_is_not_entered(race, given, touch, entered):
    sim = race()
    ledger = sim.app.penalties
    if given == "held":
        sim.new_session(RACE)
        issue(sim)
    give = {"issued": lambda: issue(sim), "held": ledger._set_launchet_checked,
            "in seconds": lambda: ledger._add_new_time(5, "DRS", "drs", None)}[given]
    with unreadable(sim, touch), pytest.raises(OSError):
        give()
    assert ledger._get_launchet_checked() is (given != "held")  # so that the hold is ended again
    give()
    ids = [record.id for record in ledger.penalties] + ledger.penalties_temp
    assert (ids, ledger.time_penalties, [name for name, _ in sent(sim)]) == entered


# The pit lane's own frame can fail after it has seen the entry, as when its log line of a learned entry fails.
def test_a_pass_begins_in_the_next_frame_when_the_frame_of_the_entry_fails(started):
    sim = started(track=ini(Boxvale={}))
    sim.new_session(RACE)
    sim.car.put(0.5)
    sim.start_race()
    sim.app.penalties._set_launchet_checked()
    drive_through(sim)  # the exit is learned
    issue(sim)
    sim.drive_to(0.5)
    with failing(sim, "_write_ac_log", "Boxvale"), pytest.raises(OSError):
        sim.enter_pit_lane()
    assert sim.app.boxvale.start_position_set
    sim.leave_pit_lane()
    assert (sim.app.penalties._get_taken(), sent(sim)[-1][0]) == (True, "penaltyTaken")


def test_a_pass_begins_in_the_next_frame_when_a_later_read_of_the_lap_fails_at_the_entry(race):
    """A read that fails once in the ledger's own update of the entry, after its first read of the lap."""
    sim = race()
    issue(sim)
    sim.drive_to(sim.track.pit_entry)
    sim.car.in_pit_lane = True
    sim.advance(FRAME)
    sim.app.boxvale._ac_update()
    reads = []

    def second_read_fails(name, honest_answer):
        reads.append(name)
        if name == "completedLaps" and reads.count(name) == 2:
            raise OSError(name)
        return honest_answer()

    with intercepted(sim, second_read_fails), contextlib.suppress(OSError):
        sim.app.penalties._ac_update()
    sim.leave_pit_lane()
    assert (sim.app.penalties._get_taken(), sent(sim)[-1][0]) == (True, "penaltyTaken")
