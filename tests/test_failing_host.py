"""One host call or read of the telemetry that fails once, mid-session, changes no verdict: it costs at most the
message, or the news of its frame, that it carried.

A short practice, qualifying and race are played as steps, each one call into a module, as in test_robustness.py.
The car is set down where each verdict falls and stays there a few frames, so that the next frame can decide
again what a failed one could not; some events last a single frame. Each call into the host (`ac`, the clock, the
context's services) after start-up is made to fail once, and so is each read of the telemetry and of a car's state
in an update in which a verdict falls, and in the pit lane's update of its frame when the car passes into or out of
the pits there, and each read of another car's state in DRS's update of the frame before one of its verdicts; and
each touch of every session's end and of each race's start, from its jump start's update on, alone and with the
same read failing again in the next frame. test_robustness.py fails all reads of the context and the telemetry, to
see that nothing crashes.
The error reaches the step's caller; as the host would, it leaves out the rest of that frame's calls, and the
weekend goes on with the next frame.
"""

import contextlib
import ctypes
import functools
import itertools
import re
from collections import namedtuple
from functools import partial

import pytest

from settings_files import read_settings
from tap import tapped
from timeline import RUNNING
from test_robustness import HostFailure, function_of, hooks, play, world
from weekend import ADMIN_PASSWORD
from world import FAILING, NO_FLAG, PENALTY_FLAG, PRACTICE, PRESENT, QUALIFY, RACE

SETTINGS = read_settings()
# The simulator spoils the laps that are cut.
SETTINGS["admin"] = re.sub(r"(\[Custom_Shaders_Patch\][^[]*MANDATORY = )no", r"\1yes", SETTINGS["admin"])
# A track whose pit lane is learned while driving, so that the pit lane's own frame has more to fail.
LEARNED_LANE = re.sub(r"(?m)^(End_Spline_Position|Start_Spline_Position|Start_Position_.) = .*\n", "", SETTINGS["track"])


# The weekend

@contextlib.contextmanager
def started(track=SETTINGS["track"]):
    """The world of test_robustness.py, on these settings, with the app started."""
    with world(**{**SETTINGS, "track": track}) as sim:
        sim.sent, sim.checkpoints, sim.frames = [], [], 0
        sim.app.start()
        yield sim


class Update(partial):
    """A call of the app's frame. When one raises, the host leaves the rest of that frame's calls out."""


def frame(sim, seconds=0.125):
    """The clock moves on, and the cars stay where they were put."""
    sim.now += seconds
    sim.advance(0)
    sim.frames += 1
    for method, arguments in sim.app.frame_calls:
        update = Update(method, *arguments)
        update.frame = sim.frames
        yield update
    yield from (partial(draw, seconds) for draw in dict.fromkeys(w.on_render for w in sim.windows) if draw)
    yield from server(sim)


def server(sim):
    """What the server side does about the messages of the frame."""
    context, app = sim.context, sim.app
    messages = context.important_messages_list.take() + context.tcp_messages_list.take()
    sim.sent += [(name, payload) for name, _, payload in messages]
    for name, _, payload in messages:
        if name == "becomeAdmin" and payload[1:].decode() == ADMIN_PASSWORD:
            yield app.stewdesk._set_admin
        elif name == "scOn":
            yield from (app.safety_car._race_safety_car_on, app.wingtel._set_use_unenabled)
        elif name == "scOff":
            laps = [[car_id, car.counted_laps] for car_id, car in enumerate(sim.cars)]
            yield from hooks(sim, "_race_safety_car_this_lap", laps)


def at(sim, position, frames=3, seconds=0.125, laps=None, kmh=180, side=0, wheels_out=0, flap=0.0, **pits):
    """The car at a place for some frames."""
    sim.car.put(position, laps, kmh, **pits)
    sim.car.side, sim.physics.numberOfTyresOut, sim.physics.drs = side, wheels_out, flap
    for _ in range(frames):
        yield from frame(sim, seconds)


def cut(sim):
    yield from at(sim, 0.3, frames=4, wheels_out=4)
    yield from at(sim, 0.32, frames=12)


def over_the_line(sim, laps, lap_time=100_000, seconds=0.125):
    yield from at(sim, 0.995, laps=laps - 1)
    sim.graphics.iLastTime = lap_time
    yield from at(sim, 0.005, laps=laps, seconds=seconds)


def practice(sim):
    """A cut lap, which the simulator spoils."""
    sim.set_up_session(PRACTICE, laps=0)
    yield from hooks(sim, "_new_session")
    yield from at(sim, 0.2)
    yield from cut(sim)
    yield from over_the_line(sim, 1)
    yield from at(sim, 0.1)
    yield checkpoint(sim)


def qualify(sim):
    """A clean lap; a faster one across the chicane and wide at the last corner, which spoils the next one too;
    and the clean lap stands when the session ends."""
    sim.set_up_session(QUALIFY, minutes=10)
    sim.extension = FAILING  # so that the cut laps stand, and are reported
    yield from hooks(sim, "_new_session")
    yield from at(sim, 0.02, kmh=0, in_pit_box=True)
    yield from at(sim, 0.2, kmh=150)
    yield from over_the_line(sim, 1, lap_time=99_000)
    yield from cut(sim)
    yield from at(sim, 0.87, wheels_out=4)
    yield from at(sim, 0.9)
    yield from over_the_line(sim, 2, lap_time=95_000)
    yield from at(sim, 0.5, seconds=2)
    yield checkpoint(sim)
    yield from over_the_line(sim, 3, lap_time=94_000)
    yield from at(sim, 0.5, seconds=2)
    yield checkpoint(sim)
    yield from hooks(sim, "_end_session")
    yield from over_the_line(sim, 4, lap_time=101_000, seconds=2)
    sim.extension = PRESENT


def start(sim):
    sim.set_up_session(RACE, laps=12)
    yield from hooks(sim, "_new_session")
    sim.graphics.flag = PENALTY_FLAG  # a jump start, as the simulator sees it during the countdown
    yield from at(sim, 0.0, kmh=0)
    sim.graphics.flag, sim.lap_began = NO_FLAG, sim.now
    for place, car in enumerate(sim.cars[1:]):
        car.put(0.02 + 0.01 * place, kmh=180)
    yield from at(sim, 0.001, frames=1, kmh=12)  # the start signal
    yield from at(sim, 0.002, kmh=40)  # and away, faster in each frame


def pit_lane(sim, laps, kmh=80, box_seconds=0):
    """A pass through the pit lane, across the line, from the serving window at the entry to the one at the exit."""
    yield from at(sim, 0.945, laps=laps - 1)
    yield from at(sim, 0.951, kmh=kmh, in_pit_lane=True)
    if box_seconds:
        yield from at(sim, 0.97, frames=box_seconds // 2 + 1, seconds=2, kmh=0, in_pit_lane=True)
    yield from at(sim, 0.99, kmh=70, in_pit_lane=True)
    yield from at(sim, 0.01, laps=laps, kmh=70, in_pit_lane=True)
    yield from at(sim, 0.0395, kmh=70, in_pit_lane=True)


def offend(sim):
    # DRS before it is enabled: open a frame before the activation zone, which is not judged, then for a moment
    # in it, which is warned
    yield from at(sim, 0.545, frames=1, flap=1.0)
    yield from at(sim, 0.56, frames=1)
    yield from at(sim, 0.57, frames=1, flap=1.0)
    yield from at(sim, 0.7)
    yield from pit_lane(sim, 1, kmh=103)  # too fast, and the jump start served
    yield from at(sim, 0.05, side=4)  # across the pit-exit line
    yield from at(sim, 0.1)
    yield from cut(sim)
    yield from at(sim, 0.45, seconds=6)
    yield from cut(sim)
    yield from at(sim, 0.51)
    yield from at(sim, 0.58, frames=12, flap=1.0)  # and for long
    yield from at(sim, 0.7)
    yield checkpoint(sim)


def serve(sim):
    """The stop & go cut short, then in full; the drive-through for DRS is left to run out."""
    yield from pit_lane(sim, 2, box_seconds=4)
    yield from at(sim, 0.1)
    yield checkpoint(sim)
    yield from pit_lane(sim, 3, box_seconds=12)
    yield from at(sim, 0.1)
    yield checkpoint(sim)


def safety_car(sim):
    app = sim.app
    sim.controls[app.stewdesk.adm_password_text].text = ADMIN_PASSWORD
    yield app.stewdesk._send_password
    yield from at(sim, 0.55)
    yield app.stewdesk._set_safety_car_start
    yield from at(sim, 0.62)
    yield checkpoint(sim)
    yield app.stewdesk._set_safety_car_this_lap
    yield from at(sim, 0.7)
    yield from over_the_line(sim, 4)
    yield from at(sim, 0.3)
    yield checkpoint(sim)
    yield from at(sim, 0.62)


def chequered_flag(sim, position, closed_again=True):
    """The driver's chequered flag and the end of the race, which the server may close again a moment later."""
    yield sim.app.pennrow._set_checkered_flag
    yield from hooks(sim, "_end_session")
    yield from at(sim, position, seconds=1)
    if closed_again:
        yield from hooks(sim, "_end_session")
    yield from at(sim, position + 0.1, seconds=1)


def short_race(sim, laps):
    sim.set_up_session(RACE, laps=laps)
    yield from hooks(sim, "_new_session")
    sim.lap_began = sim.now


def finish(sim):
    """The leader laps the driver, the drive-through for DRS runs out, and the race ends with nothing to add for a
    driver disqualified."""
    leader = sim.cars[1]
    leader.put(0.48, laps=5, kmh=250)
    yield from at(sim, 0.5, frames=8)
    yield checkpoint(sim)
    leader.put(0.7)
    yield from at(sim, 0.6)
    for laps in range(5, 10):
        yield from over_the_line(sim, laps)
        yield from at(sim, 0.5)
        yield checkpoint(sim)
    yield from chequered_flag(sim, 0.6)


def into_an_empty_ledger(sim):
    """A short race whose first penalty is for DRS before it is enabled. In one frame the driver passes the
    detection line a frame behind another car and enters the activation zone, with the flap open: a tolerated
    opening; then one too many in the frame that reaches the end of the zone. As the first, the ledger reads the
    field for the laps to serve it. The race ends with it open, once, so its seconds are added to the final
    time."""
    yield from short_race(sim, 12)
    ahead = sim.cars[1]
    ahead.put(0.45, kmh=180)
    yield from at(sim, 0.1, frames=3)
    for place in (0.49675, 0.498, 0.49925, 0.5005):  # on its way over the line, at 6.25 m a frame
        ahead.put(place, kmh=180)
        yield from at(sim, 0.1, frames=1)
    ahead.put(0.50175, kmh=180)
    yield from at(sim, 0.56, frames=1, flap=1.0)
    yield from at(sim, 0.57, frames=1)
    yield checkpoint(sim)
    yield from at(sim, 0.65, frames=1, flap=1.0)
    yield from at(sim, 0.7)
    yield checkpoint(sim)
    yield from chequered_flag(sim, 0.8, closed_again=False)


def out_of_laps_at_the_flag(sim):
    """A short race whose first penalty is for speeding, with the limiter on from the frame after the entry. As
    the first, the ledger reads the field for the laps to serve it. The stop & go is left to its last lap, which
    is the race's, and then driven through without a stop: the driver is disqualified in the pit lane."""
    yield from short_race(sim, 5)
    yield from at(sim, 0.9)
    yield from at(sim, 0.945)
    yield from at(sim, 0.951, frames=1, kmh=100, in_pit_lane=True)
    yield from at(sim, 0.96, kmh=60, in_pit_lane=True)
    yield from at(sim, 0.01, laps=1, kmh=60, in_pit_lane=True)
    yield from at(sim, 0.0395, kmh=60, in_pit_lane=True)
    yield from at(sim, 0.1)
    yield checkpoint(sim)
    for laps in range(2, 5):
        yield from over_the_line(sim, laps)
        yield from at(sim, 0.5)
        yield checkpoint(sim)
    yield from pit_lane(sim, 5)
    yield from at(sim, 0.1)
    yield checkpoint(sim)
    yield from chequered_flag(sim, 0.6)


def disabled_while_waiting(sim):
    """A short race that the driver leads into the lap from which DRS is enabled, in an activation zone, where
    enabling waits for its end; meanwhile the server disables DRS."""
    yield from short_race(sim, 5)
    yield from at(sim, 0.1)
    yield from at(sim, 0.6, laps=int(sim.app.wingtel.new_min_laps_enabled))
    yield sim.app.wingtel._set_use_unenabled
    yield from at(sim, 0.7)
    yield from at(sim, 0.8)
    yield checkpoint(sim)


def disqualified_for_speeding(sim):
    """A short race whose pit entry at 150 km/h disqualifies the driver."""
    yield from short_race(sim, 3)
    yield from at(sim, 0.945)
    yield from at(sim, 0.951, frames=1, kmh=150, in_pit_lane=True)
    yield from at(sim, 0.96, kmh=60, in_pit_lane=True)
    yield from at(sim, 0.0395, laps=1, kmh=60, in_pit_lane=True)
    yield from at(sim, 0.1)
    yield checkpoint(sim)


def weekend(sim):
    chapters = (practice, qualify, start, offend, serve, safety_car, finish, into_an_empty_ledger,
                out_of_laps_at_the_flag, disabled_while_waiting, disqualified_for_speeding)
    return itertools.chain.from_iterable(chapter(sim) for chapter in chapters)


# What the weekend comes to

# Lines that carry a verdict of their own, by the verdict. A line that fails is not compared; the end-of-race
# seconds, the qualifying report and the ledger's disqualification wait until they are told, while the jump-start
# lines are told once, as written.
OWN_LINES = {"final time": ("penalty to final time", "penalties not taken"),
             "qualifying report": ("Invalid qualify time", "Best qualify"), "jump start": ("for jump start",),
             "disqualification": ("Disqualified",)}
TOLD_ONCE = {"jump start"}


def verdict_of(line):
    return next((verdict for verdict, words in OWN_LINES.items() if any(word in line for word in words)), None)


def state(sim):
    """What a verdict leaves in the ledger, the safety car, DRS and the flags."""
    app = sim.app
    return {
        "ledger": [(record.id, record.cause, record.taken, record.laps_left) for record in app.penalties.penalties],
        "disqualified": app.penalties.disqualified,
        "time penalties": app.penalties.tot_time_penalty,
        "cuts": app.cutting.cutting_ammount,
        "invalid lap": (app.cutting.invalid_qualify_lap, app.cutting.qualify_penalty),
        "best lap": (app.cutting.best_qualify_time_ok, app.cutting.best_qualify_lap_ok),
        "safety car": (app.safety_car.race_safety_car, app.safety_car.show_pacemond, app.safety_car.green_flag),
        "drs": (app.wingtel.use_enabled, app.wingtel.new_min_laps_enabled, app.wingtel.use_unenabled_sc,
                app.wingtel.drsPenAwarded, [zone.use_enabled for zone in app.wingtel.cars_list[0].drs_zones_list]),
        "flag": sim.shown("Flag"),
        "penalty window": RUNNING.sub("", " | ".join(sim.shown("Penalty"))),
        "spoiled laps": sorted(sim.spoiled_laps),
    }


def checkpoint(sim):
    return lambda: sim.checkpoints.append(state(sim))


def outcome(sim):
    """The messages sent to the server, the lines of the verdicts that have lines of their own, and the state at
    each checkpoint and at the end."""
    lines = {verdict: set() for verdict in OWN_LINES}
    for line in sim.chat:
        if verdict := verdict_of(line):
            lines[verdict].add(line)
    return {"sent": sim.sent, **lines, "checkpoints": sim.checkpoints, **state(sim)}


# Striking at one host call, or at one read of the telemetry where a verdict falls

# `touch` counts the step's reads of the telemetry too; `names`: the step's touches up to this one. With `again`,
# the first touch of the same name in the next frame fails too.
Spot = namedtuple("Spot", "step touch operation names line again", defaults=[False])
Spots = namedtuple("Spots", "calls reads ends_and_starts")
# The host's answers on a car, which the field's rules read as the local car's rules read the telemetry.
CAR_STATE_READS = {"getCarState", "isConnected", "isCarInPitline", "isCarInPit"}


def is_sanitized(libraries=ctypes.CDLL(None)):
    return hasattr(libraries, "__sanitizer_get_current_allocated_bytes")


def kind_of_spot(operation, where, names, touch):
    """Spots of one kind fail alike: by their operation, where they are (the session of a host call, the frame of
    a read) and the touches before them. Under the sanitizers, which are slow, a kind is only a touch and the one
    before it."""
    if is_sanitized():
        return operation, names[max(touch - 1, 0):touch + 1]
    return operation, where, names, touch


def so_far(sim):
    """What the verdicts have come to, and the sounds of those that only warn: a step that changes it is one in
    which a verdict falls."""
    return state(sim), [line for line in sim.chat if verdict_of(line)], len(sim.sounds)


def fields(sim):
    """What the telemetry answers in this frame, by field."""
    return {name: value for page in (sim.physics, sim.graphics, sim.static) for name, value in vars(page).items()}


def call_spots(number, operation, session, touches, kinds):
    """The step's host calls, the first of each kind."""
    names = tuple(name for name, _ in touches)
    calls = [(touch, name, arguments) for touch, (name, arguments) in enumerate(touches) if arguments is not None]
    call_names = tuple(name for _, name, _ in calls)
    for place, (touch, name, arguments) in enumerate(calls):
        kind = kind_of_spot(operation, session, call_names, place)
        if kind not in kinds:
            kinds.add(kind)
            line = "".join(arguments) if name == "_add_message" else None
            yield Spot(number, touch, operation, names[:touch + 1], line)


def read_spots(number, operation, touches, frame, answers, read_before, kinds):
    """The step's reads of the telemetry's fields and of the cars' states, the first of each kind; but for the
    first read in its frame of a field that the next frame answers otherwise: that read alone told the frame's
    news, and no rule can have it again. A page of the telemetry fails as the first read of a field on it does."""
    names = tuple(name for name, _ in touches)
    read = set(read_before)
    for touch, (name, arguments) in enumerate(touches):
        is_field = arguments is None and name in answers[frame]
        is_news = is_field and name not in read and answers.get(frame + 1, {}).get(name) != answers[frame][name]
        kind = kind_of_spot(operation, frame, names, touch)
        if (is_field or name in CAR_STATE_READS) and not is_news and kind not in kinds:
            kinds.add(kind)
            yield Spot(number, touch, operation, names[:touch + 1], None)
        read.add(name)


# The telemetry's pages, which fail as the first read of a field on them does.
PAGES = {"physics", "graphics", "static"}


def every_spot(number, operation, touches, kinds, is_news=lambda name: False):
    """Each touch of a step but a page and the frame's news, as it is and, for a read, with the same read failing in
    the next frame too, where the rules catch up with what the failed one could not do."""
    names = tuple(name for name, _ in touches)
    for touch, (name, arguments) in enumerate(touches):
        kind = kind_of_spot(operation, number, names, touch)
        if name not in PAGES and not is_news(name) and kind not in kinds:
            kinds.add(kind)
            line = "".join(arguments) if name == "_add_message" else None
            yield Spot(number, touch, operation, names[:touch + 1], line)
            if arguments is None or name in CAR_STATE_READS:
                yield Spot(number, touch, operation, names[:touch + 1], line, again=True)


def news_of(frame, answers):
    """What the next frame answers otherwise, and no rule can have again; but the race clock, of which the rules
    read that it runs."""
    return lambda name: name != "iCurrentTime" and name in answers[frame] and (
        answers.get(frame + 1, {}).get(name) != answers[frame][name])


def field_spots(number, operation, touches, kinds):
    """The reads of the other cars' states in a step."""
    names = tuple(name for name, _ in touches)
    for touch, (name, arguments) in enumerate(touches):
        kind = kind_of_spot(operation, number, names, touch)
        if name in CAR_STATE_READS and arguments[0] != 0 and kind not in kinds:
            kinds.add(kind)
            yield Spot(number, touch, operation, names[:touch + 1], None)


def passes_into_or_out_of_the_pits(sim):
    lane = sim.app.boxvale
    return (lane.in_boxvale, lane.in_pit_stop) != (lane.was_in_boxvale, lane.was_in_pit_stop)


@functools.cache
def clean_run(track=SETTINGS["track"]):
    """The outcome, and the spots: the first host call of each kind, and the reads of each update in which a
    verdict falls, and of the pit lane's update in its frame when the car passes into or out of the pits there:
    every rule reads the passage from it; the reads of the other cars in DRS's update of the frame before one of
    its verdicts; and every touch of every session's end and of each race's start."""
    spots, kinds, end_kinds = Spots([], [], []), set(), set()
    start, judged_start = None, False  # the first frame of a race whose clock runs; its jump start's update on
    answers, read_in_frame, verdict_steps = {}, set(), []  # answers and names read by frame; the verdicts' steps
    passages = {}  # the pit lane's step by frame, where the car passes into or out of the pits
    start_steps, drs_steps, field_steps = [], {}, []  # DRS's steps by frame; those in a frame before its verdict
    with started(track) as sim:
        verdicts = so_far(sim)
        for number, step in enumerate(weekend(sim)):
            operation, touches = (function_of(step).__module__, function_of(step).__qualname__), []
            if isinstance(step, Update) and step.frame not in answers:
                answers[step.frame], read_in_frame = fields(sim), set()
                if start == "awaited" and sim.graphics.session == RACE and sim.graphics.iCurrentTime > 0:
                    start = step.frame
            start = "awaited" if operation[1].endswith("._new_session") else start
            with tapped(sim, lambda name, arguments: touches.append((name, arguments)), telemetry=True):
                step()
            spots.calls.extend(call_spots(number, operation, sim.graphics.session, touches, kinds))
            judged_start = getattr(step, "frame", None) == start and (
                judged_start or operation[1] == "Launchet._ac_update")
            if operation[1].endswith("._end_session"):
                spots.ends_and_starts.extend(every_spot(number, operation, touches, end_kinds))
            start_steps += [(number, operation, touches, step.frame)] if judged_start else []
            this_step = (number, operation, touches, getattr(step, "frame", None), set(read_in_frame))
            if operation[1] == "Boxvale._ac_update" and passes_into_or_out_of_the_pits(sim):
                passages[step.frame] = this_step
            # The start's own verdict is swept with the start.
            if isinstance(step, Update) and so_far(sim) != verdicts and not judged_start:
                verdict_steps += [passages.pop(step.frame)] if step.frame in passages else []
                verdict_steps.append(this_step)
                # DRS times the field in the frame before the one in which the driver passes a detection line.
                if operation[1] == "Wingtel._ac_update" and step.frame - 1 in drs_steps:
                    field_steps.append(drs_steps[step.frame - 1])
            if operation[1] == "Wingtel._ac_update":
                drs_steps[step.frame] = (number, operation, touches)
            read_in_frame.update(name for name, _ in touches)
            verdicts = so_far(sim)
        read_kinds = set()
        for number, operation, touches, frame, read_before in verdict_steps:
            spots.reads.extend(read_spots(number, operation, touches, frame, answers, read_before, read_kinds))
        for number, operation, touches in field_steps:
            spots.reads.extend(field_spots(number, operation, touches, read_kinds))
        for number, operation, touches, frame in start_steps:
            spots.ends_and_starts.extend(every_spot(number, operation, touches, end_kinds, news_of(frame, answers)))
        return outcome(sim), spots


def struck_run(spot, track):
    """The outcome of the weekend in which the spot's host call fails."""
    with started(track) as sim:
        steps = weekend(sim)
        play(itertools.islice(steps, spot.step))
        touches = itertools.count()

        def strike(name, arguments):
            if next(touches) == spot.touch:
                raise HostFailure(name)
        struck = next(steps)
        next_frame = getattr(struck, "frame", sim.frames) + 1
        try:
            with tapped(sim, strike, telemetry=True):
                struck()
        except HostFailure:
            steps = (step for step in steps if not is_in_frame(step, struck))
            if spot.again:
                steps = struck_again(sim, steps, spot.names[-1], next_frame)
        play(steps)
        return outcome(sim)


def struck_again(sim, steps, name, frame):
    """The steps, in whose frame the first touch of the name fails too."""
    struck = None
    for step in steps:
        if struck is None and isinstance(step, Update) and step.frame == frame:
            try:
                with tapped(sim, lambda touched, _: touched == name and fail(touched), telemetry=True):
                    step()
            except HostFailure:
                struck = step
        elif not is_in_frame(step, struck):
            yield step


def fail(name):
    raise HostFailure(name)


def is_in_frame(step, update):
    return isinstance(step, Update) and isinstance(update, Update) and step.frame == update.frame


def differences(spot, track=SETTINGS["track"]):
    """The names of the outcomes that the failure changed."""
    clean, struck = dict(clean_run(track)[0]), struck_run(spot, track)
    verdict = spot.line and verdict_of(spot.line)
    if verdict:
        if verdict in TOLD_ONCE:
            del clean[verdict], struck[verdict]
        else:
            clean, struck = ({**each, verdict: each[verdict] - {spot.line}} for each in (clean, struck))
    return [name for name in clean if struck[name] != clean[name]]


def test_the_weekend_has_its_verdicts():
    clean, _ = clean_run()
    assert {name for name, _ in clean["sent"]} >= {"addPenaltyRace", "addPenaltyTime", "penaltyTaken", "scOn", "scOff"}
    assert all(clean[verdict] for verdict in OWN_LINES)
    moments = [lambda each: each["disqualified"], lambda each: each["spoiled laps"],
               lambda each: each["invalid lap"][0], lambda each: each["safety car"][1],
               lambda each: "BlueFlag" in each["flag"], lambda each: "Retake!" in each["penalty window"],
               lambda each: each["drs"][3]]
    assert [any(map(moment, clean["checkpoints"])) for moment in moments] == [True] * len(moments)


def changed_by(spots, track=SETTINGS["track"]):
    """Each failure is named by its operation, its host call or read, and what it changed."""
    return [(spot.operation[1], spot.names[-1], found) for spot in spots if (found := differences(spot, track))]


# The sweeps are dealt out in shares, so that the suite's workers each strike at some of the spots.
SHARES = 8


@pytest.mark.parametrize("share", range(SHARES))
def test_one_failing_host_call_changes_no_verdict(share):
    _, spots = clean_run()
    assert changed_by(spots.calls[share::SHARES]) == []


@pytest.mark.parametrize("share", range(SHARES))
def test_one_failing_read_of_the_telemetry_where_a_verdict_falls_changes_no_verdict(share):
    _, spots = clean_run()
    assert (len(spots.reads) > share, changed_by(spots.reads[share::SHARES])) == (True, [])


@pytest.mark.parametrize("share", range(SHARES))
def test_one_failing_touch_of_a_session_end_or_a_race_start_changes_no_verdict(share):
    """Also when the same read fails in the next frame."""
    _, spots = clean_run()
    assert (len(spots.ends_and_starts) > share, changed_by(spots.ends_and_starts[share::SHARES])) == (True, [])


def test_a_failing_host_call_of_the_pit_lane_changes_no_verdict_where_the_lane_is_learned():
    """The pit lane's frame fails after it has learned an end, and the ledger must still see the pass."""
    _, spots = clean_run(LEARNED_LANE)
    in_lane = [spot for spot in spots.calls if spot.operation[1] == "Boxvale._ac_update"]
    assert (len(in_lane) > 0, changed_by(in_lane, LEARNED_LANE)) == (True, [])
