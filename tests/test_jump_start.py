"""The start of a race: clean or jumped, and what the ledger makes of it."""

import pytest

from support import failing, ini, ladder, logged, old_ladder, unreadable
from world import FRAME, NO_FLAG, PENALTY_FLAG, QUALIFY, RACE

LADDER = ladder(("dt", 20), ("sg5", 50), ("30", 60), ("dsq", 70))
OLD_LADDER = old_ladder(10, 20, 30)


@pytest.fixture
def grid(started):
    """A race in its countdown."""
    def start(steps=LADDER, laps_to_take=3, **settings):
        general = {"LAPS_TO_TAKE_PENALTY": laps_to_take, "PENALTY_SECONDS": 20}
        sim = started("launchet", rules=ini(General=general, Launchet=steps), **settings)
        sim.new_session(RACE)
        sim.frame()
        return sim
    return start


def queue(sim):
    return [(record.cause, record.stop_time) for record in sim.app.penalties.penalties]


@pytest.mark.parametrize("steps, kmh, shown_kmh, penalty, stop_time", [
    (LADDER, 19.6, 20, "Drive through", 0),
    (LADDER, 20, 20, "Stop & go 5 sec.", 5),
    (LADDER, 44.5, 44, "Stop & go 5 sec.", 5),
    (LADDER, 55, 55, "Drive through", 0),
    (OLD_LADDER, 0, 0, "Drive through", 0),
    (OLD_LADDER, 10, 10, "Stop & go 10 sec.", 10),
    (OLD_LADDER, 29, 29, "Stop & go 20 sec.", 20),
    (OLD_LADDER, 30, 30, "Stop & go 30 sec.", 30),
    (old_ladder(10, 20), 90, 90, "Drive through", 0),
    (ladder(("sg70000", 10)), 90, 90, "Stop & go 65535 sec.", 65535),
    (ladder(("sg-5", 10)), 5, 5, "Drive through", 0),
])
def test_the_speed_at_the_signal_picks_the_penalty(grid, steps, kmh, shown_kmh, penalty, stop_time):
    sim = grid(steps)
    sim.jump_start(kmh)
    sim.drive(50)
    text = f"{penalty} for jump start {shown_kmh} Km/h"
    assert sim.chat == ["KQ_" + text, f"KQ+{penalty} for jump start"]
    assert (sim.shown("Warning"), sim.sounds) == ([text], ["launchet"])
    [record] = sim.app.penalties.penalties
    assert (record.stop_time, record.cause_code, record.cause_parm_list, record.current_boxvale) == (
        stop_time, "jump", [str(shown_kmh)], False)


def test_a_start_after_a_red_flag_is_not_judged(grid):
    sim = grid()
    sim.app.red_flag()
    sim.jump_start(30)
    sim.drive(50)
    assert (sim.chat, sim.sounds, queue(sim), sim.app.penalties.launchet_checked) == ([], [], [], True)


def test_the_top_rung_disqualifies(grid):
    sim = grid()
    sim.settings.penalty_sound = False
    sim.jump_start(120)
    text = "Disqualified for jump start 120 Km/h"
    assert sim.chat == ["KQ_" + text, "KQ+" + text, "KQ>Disqualified"]
    assert (sim.app.notarel.warning_texts, sim.sounds) == ([[text, True, None]], [])


LEDGER_OFF = "by penalty settings [General] LAPS_TO_TAKE_PENALTY = 0"


# The jump start says which of its steps act before the race, and a start in a step that it names as acting is
# kept, while one in a step that it names as off is not.
@pytest.mark.parametrize("steps, laps_to_take, kmh, answer, kept", [
    (LADDER, 3, 55, ("the jump start (step 3 disqualifies, from 60 km/h)", ""), True),
    (LADDER, 0, 55, ("the jump start (step 3 disqualifies, from 60 km/h; steps 0, 1 and 2 off " + LEDGER_OFF + ")",
                     ""), False),
    (LADDER, 0, 90, ("the jump start (step 3 disqualifies, from 60 km/h; steps 0, 1 and 2 off " + LEDGER_OFF + ")",
                     ""), True),
    (ladder(("dt", 20), ("dsq", 50), ("sg5", 60)), 3, 30,
     ("the jump start (step 1 disqualifies, from 20 to 50 km/h)", ""), True),
    (ladder(("dsq", 20), ("dt", 50)), 0, 10,
     ("the jump start (step 0 disqualifies, below 20 km/h; step 1 off " + LEDGER_OFF + ")", ""), True),
    (ladder(("dt", 20), ("dsq", 10), ("sg5", 50)), 0, 15, ("the jump start", LEDGER_OFF), False),
])
def test_the_jump_start_names_the_steps_that_act(grid, steps, laps_to_take, kmh, answer, kept):
    sim = grid(steps, laps_to_take=laps_to_take)
    assert tuple(sim.app.launchet._rule_answer()) == answer
    sim.jump_start(kmh)
    sim.drive(50)
    assert (bool(queue(sim)) or "KQ>Disqualified" in sim.chat) == kept


@pytest.mark.parametrize("kmh, ahead", [(None, []), (30, [("Jump start", 5)]), (120, [])])
def test_a_penalty_from_the_countdown_is_released_behind_the_verdict(grid, kmh, ahead):
    sim = grid()
    sim.app.penalties._add_new_to_taken(10, "Race direction", False, 0, "rd", None)
    sim.wait(1)
    assert queue(sim) == []
    sim.jump_start(kmh) if kmh else sim.start_race()
    assert queue(sim) == ahead + [("Race direction", 10)]


@pytest.mark.parametrize("laps_to_take, counted_at, laps", [
    (5, None, [2]), (2, 0.5, [1]), (1, None, [1]), (1, 0.5, [1]), (0, None, [])])
def test_a_jump_start_is_to_be_served_early(grid, laps_to_take, counted_at, laps):
    sim = grid(laps_to_take=laps_to_take, track=ini(Boxvale={"Positon_For_Penalty_Laps": counted_at}))
    sim.jump_start(10)
    assert [record.laps for record in sim.app.penalties.penalties] == laps
    assert (len(sim.chat), sim.app.launchet.laps_to_take, sim.app.penalties.launchet_checked) == (2, laps_to_take, True)


@pytest.mark.parametrize("session, laps, lap_clock", [(RACE, 0, 1), (RACE, 4, 0), (QUALIFY, 0, 0)])
def test_the_flag_means_a_jump_start_only_on_the_grid(grid, session, laps, lap_clock):
    sim = grid()
    sim.new_session(session)
    sim.start_race()
    vars(sim.graphics).update(flag=PENALTY_FLAG, completedLaps=laps, iCurrentTime=lap_clock)
    sim.app.frame()
    sim.drive(50)
    assert (sim.chat, queue(sim)) == ([], [])


def test_each_race_has_its_own_start(grid):
    sim = grid()
    sim.graphics.flag = PENALTY_FLAG
    sim.frame()
    sim.new_session(RACE)
    sim.start_race()
    assert sim.chat == []
    for _ in range(2):
        sim.new_session(RACE)
        sim.jump_start(10)
        assert queue(sim) == [("Jump start", 0)]


def test_a_speed_that_cannot_be_read_at_the_signal_leaves_the_verdict_to_the_next_frame(grid):
    sim = grid()
    sim.graphics.flag = PENALTY_FLAG
    sim.frame()
    sim.graphics.flag, sim.car.kmh, sim.lap_began = NO_FLAG, 10, sim.now
    sim.advance(FRAME)
    with unreadable(sim, "speedKmh"), pytest.raises(OSError):
        sim.app.launchet._ac_update()
    sim.frame()
    assert queue(sim) == [("Jump start", 0)]


@pytest.mark.parametrize("touch", ["iCurrentTime", "graphics"])
def test_a_start_whose_clock_cannot_be_read_is_judged_at_the_speed_of_its_own_frame(grid, touch):
    sim = grid()
    sim.graphics.flag = PENALTY_FLAG
    sim.frame()
    sim.graphics.flag, sim.car.kmh, sim.lap_began = NO_FLAG, 22, sim.now
    sim.advance(FRAME)
    with unreadable(sim, touch), pytest.raises(OSError):
        sim.app.launchet._ac_update()
    sim.car.kmh = 144
    sim.frame()
    assert (queue(sim), sim.chat[:1]) == ([("Jump start", 5)], ["KQ_Stop & go 5 sec. for jump start 22 Km/h"])


def test_a_verdict_that_fails_half_way_is_not_given_again(grid):
    sim = grid()
    sim.context.sound.names.clear()
    with pytest.raises(KeyError):
        sim.jump_start(10)
    sim.wait(1)
    assert queue(sim) == [("Jump start", 0)]


@pytest.mark.parametrize("steps, read, description, said", [
    ({**LADDER, **OLD_LADDER}, [["dt", 0, 20], ["sg", 5, 50], ["dt", 0, 60], ["dsq", 0, 999999999]],
     "dt,20,sg5,50,dt,60,dsq,999", ["penalty settings [Launchet] PENALTY_TYPE_2 = 30 cannot be used, so a "
                                    "drive-through",
                                    "penalty settings [Launchet] DRIVE_THROUGH_SPEED_LIMIT = 10, "
                                    "STOPNGO_10_SPEED_LIMIT = 20 and "
                                    "STOPNGO_20_SPEED_LIMIT = 30 are not used, so the numbered steps hold"]),
    ({}, [["dt", 0, 999999999], ["sg10", 10, 999999999], ["sg20", 20, 999999999], ["sg30", 30, 999999999]],
     "dt,999,sg10,999,sg20,999,sg30,999", []),
])
def test_the_ladder_is_logged_and_described(grid, steps, read, description, said):
    sim = grid(steps)
    detector = sim.app.launchet
    assert logged(sim, "Launchet") == [f"_read_settings - {line}" for line in said + [f"new tab penalties: {read}"]]
    assert (detector.penalty_list, detector._get_penalty_list_desc()) == (read, description)
    assert detector._set_penalty_type(penalty_config="30") == ("dt", 0)


def test_a_verdict_that_fails_half_way_still_ends_the_start_hold(grid):
    sim = grid()
    sim.app.penalties._add_new_to_taken(0, "Cutting", False, 0, "cut", None)
    with failing(sim, "_add_message"), pytest.raises(OSError):
        sim.jump_start(120)
    sim.frame()
    assert (queue(sim), sim.app.penalties._get_launchet_checked()) == ([("Cutting", 0)], True)


def test_a_disqualification_is_kept_before_it_is_told_and_told_until_the_server_hears_of_it(grid):
    """The ledger keeps it, so that the flag adds nothing to a time that no longer counts; and its lines go out
    again in a later frame until its command has gone."""
    sim = grid()
    sim.app.penalties._add_new_time(5, "Cutting", "cut", None)
    with failing(sim, "_add_message", "KQ>"), pytest.raises(OSError):
        sim.jump_start(120)
    sim.frame()
    sim.app.end_session()
    sim.frame()
    text = "Disqualified for jump start 120 Km/h"
    lines = ["KQ_" + text, "KQ+" + text, "KQ>Disqualified"]
    assert (sim.app.penalties._disqualified, sim.chat) == (True, lines[:2] + lines)
