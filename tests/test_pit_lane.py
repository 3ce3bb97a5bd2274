import pytest

from support import PIT_LANE, failing, ini, logged
from world import PRACTICE, RACE, REPLAY, Simulator


@pytest.fixture
def on_track(started):
    def start(**keys):
        sim = started(track=ini(Boxvale=keys))
        sim.new_session(PRACTICE)
        sim.car.put(0.5)
        sim.frame()
        return sim
    return start


def flags(sim):
    model = sim.app.boxvale
    return {name for name in ("in_boxvale", "in_pit_stop", "was_in_boxvale", "was_in_pit_stop") if getattr(model, name)}


def test_the_flags_follow_a_pit_stop(on_track):
    sim = on_track(**PIT_LANE)
    sim.enter_pit_lane()
    assert flags(sim) == {"in_boxvale"}
    sim.stop_in_box(0.1)
    assert flags(sim) == {"in_pit_stop", "was_in_boxvale"}
    sim.drive(1)
    assert flags(sim) == {"in_boxvale", "was_in_pit_stop"}
    sim.leave_pit_lane()
    assert flags(sim) == {"was_in_boxvale"}


def test_a_session_starts_without_a_passage_and_a_race_not_before_the_car_moves(on_track):
    sim = on_track()
    sim.new_session(RACE)
    sim.car.put(0.98, in_pit_box=True)
    sim.frame()
    assert (flags(sim), sim.app.boxvale.car_normalized_position) == (set(), 0.5)
    sim.start_race()
    assert flags(sim) == {"in_pit_stop", "was_in_pit_stop"}


def test_the_exit_is_learned_first_then_the_entry_and_both_outlast_the_session(on_track):
    sim = on_track()
    model = sim.app.boxvale
    sim.graphics.status = REPLAY
    sim.enter_pit_lane()
    sim.leave_pit_lane()
    assert not model.end_position_set
    sim.graphics.status = 2
    sim.enter_pit_lane()
    sim.leave_pit_lane()
    assert (model.end_position_set, model.start_position_set) == (True, False)
    sim.enter_pit_lane(at=0.7)  # too far from the exit to be the entry
    sim.leave_pit_lane(at=0.71)
    sim.log.take()
    sim.enter_pit_lane()
    sim.new_session(PRACTICE)
    assert (model.normalized_start_position, model.normalized_end_position) == (0.9502, 0.0402)
    assert not model.start_position_from_settings
    assert logged(sim, "Boxvale") == [
        "_ac_update - normalized_start_position: 0.9502",
        "_ac_update - start_position_x: 4751.0",
        "_ac_update - start_position_y: 0.0",
        "_ac_update - start_position_z: 0.0",
        f"_compute_boxvale_normalized_length - boxvale_normalized_length: {0.0402 + 1 - 0.9502}"]


def arrive_in_box(sim):
    sim.drive_to(sim.track.pit_box, kmh=80)
    sim.car.in_pit_box = True
    sim.stand(1)


@pytest.mark.parametrize("keys, before, learning, learned, after", [
    ({"End_Spline_Position": 0.04}, [], Simulator.enter_pit_lane, "start_position_set", {"in_boxvale"}),
    ({}, [Simulator.enter_pit_lane], Simulator.leave_pit_lane, "end_position_set", {"was_in_boxvale"}),
    ({}, [Simulator.enter_pit_lane], arrive_in_box, "pit_stop_position_set", {"in_pit_stop", "was_in_boxvale"}),
])
def test_what_is_learned_counts_in_its_own_frame_when_its_log_line_fails(on_track, keys, before, learning, learned,
                                                                          after):
    sim = on_track(**keys)
    for step in before:
        step(sim)
    with failing(sim, "_write_ac_log", "Boxvale"), pytest.raises(OSError):
        learning(sim)
    assert (getattr(sim.app.boxvale, learned), flags(sim)) == (True, after)


@pytest.mark.parametrize("metres_aside, in_box", [(3.9, True), (4.0, False)])
def test_standing_near_the_learned_box_is_standing_in_it(on_track, metres_aside, in_box):
    sim = on_track()
    sim.enter_pit_lane()
    sim.stop_in_box(1)
    sim.car.side = metres_aside
    sim.frame()
    assert sim.app.boxvale.in_pit_stop is in_box


# A line that the track places off the lap is learned, as one that is not understood is.
@pytest.mark.parametrize("keys, position, in_lane", [
    ({}, 0.5, True),
    ({"End_Spline_Position": 0.04}, 0.65, True),
    ({"End_Spline_Position": 0.04}, 0.63, False),
    (PIT_LANE, 0.86, True),
    (PIT_LANE, 0.84, False),
    (PIT_LANE, 0.05, False),
    ({**PIT_LANE, "Start_Spline_Position": 95}, 0.86, True),
    ({**PIT_LANE, "End_Spline_Position": 4}, 0.02, True),
])
def test_the_pit_lane_flag_is_believed_only_near_the_pit_lane(on_track, keys, position, in_lane):
    sim = on_track(**keys)
    sim.car.put(position, in_pit_lane=True)
    sim.frame()
    assert sim.app.boxvale.in_boxvale is in_lane


@pytest.mark.parametrize("forced", [True, False])
def test_a_track_can_hold_the_car_in_the_lane_until_the_exit(on_track, forced):
    sim = on_track(**PIT_LANE, Force_In_Boxvale=forced)
    sim.enter_pit_lane()
    sim.car.in_pit_lane = False
    sim.drive_to(0.04)
    assert sim.app.boxvale.in_boxvale is forced
    sim.drive(1)
    assert not sim.app.boxvale.in_boxvale


def test_settings_that_lack_their_partner_are_ignored(on_track):
    lonely = {**PIT_LANE, "End_Spline_Position": None}
    sim = on_track(**lonely, Force_In_Boxvale=1, Start_Penalty_Spline_Position=0.96, Double_Outlap=1)
    assert logged(sim, "Boxvale") == [
        "_read_settings - track settings [Boxvale] End_Penalty_Spline_Position is missing beside "
        "Start_Penalty_Spline_Position = "
        "0.96, so the usual serving lines hold", "_read_settings - qualify_double_outlap: True"]
    assert not (sim.app.boxvale.start_position_set or sim.app.boxvale.penalty_start_position_set)
    assert not on_track(**PIT_LANE, Double_Outlap=1).app.boxvale.qualify_double_outlap


@pytest.mark.parametrize("end, keys, inside, outside", [
    ("start", {}, [0.9401, 0.9509], [0.9399, 0.9511, None]),
    ("start", {"Start_Spline_Position": 0.9995}, [0.0003], [0.0006]),
    ("start", {"Start_Penalty_Spline_Position": 0.96, "End_Penalty_Spline_Position": 0.02}, [0.9491, 0.96], [0.9489]),
    ("start", {"Start_Position_X": None}, [0.5, None], []),
    ("end", {}, [0.0391, 0.0499], [0.0389, 0.0501, None]),
    ("end", {"End_Spline_Position": 0.9995, "End_Penalty_Spline_Position": 0.99}, [0.99, 0.0004], [0.985, 0.0006]),
    ("end", {"End_Spline_Position": 0.5}, [None], []),
])
def test_the_serving_windows(on_track, end, keys, inside, outside):
    check = getattr(on_track(**{**PIT_LANE, **keys}).app.boxvale, f"_check_boxvale_penalty_{end}_position")
    assert [check(position) for position in inside + outside] == [True] * len(inside) + [False] * len(outside)


def test_a_track_without_length_is_named_as_the_fault(simulator):
    sim = simulator(track=ini(Boxvale=PIT_LANE))
    sim.track.length = 0.0
    sim.start(["circfold", "boxvale"])
    with pytest.raises(ValueError, match="track length"):
        sim.app.boxvale._check_boxvale_penalty_start_position(0.5)
