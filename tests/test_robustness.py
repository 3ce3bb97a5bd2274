"""Whatever its host does, the system may raise, but it may not crash, hang, leak or raise SystemError.

The sweeps play one short script in which everything happens. It is made of steps, each one call into a module.
A touch is a module's call into the host, or its read of the context, the telemetry or a settings file.
"""

import contextlib
import ctypes
import faulthandler
import functools
import gc
import importlib
import inspect
import itertools
import math
import os
import re
import sys
from array import array
from collections import deque, namedtuple
from functools import partial

import pytest

import ac
from app_entry import COMPONENTS, MODULES, App
from settings_files import read_settings
from tap import host_functions, intercepted
from timeline import WINDOWS
from world import FAILING, NO_FLAG, PENALTY_FLAG, PRESENT, QUALIFY, RACE, Simulator


def switched_on(text):
    """With a rolling start, dirty tyres and spoiled laps; without the comments, which are slow to parse."""
    return re.sub(r"(_SC|DIRT_LEVEL|MANDATORY) = no", r"\1 = yes", re.sub(r"(?m)^(#.*)?\n", "", text))


SETTINGS = {name: text if name == "drs_zones" else switched_on(text) for name, text in read_settings().items()}
# A walk over a list that is replaced meanwhile goes wrong only at its second item.
SETTINGS["drs_zones"] += b"[ZONE_1]\nDETECTION = 0.7\nSTART = 0.75\nEND = 0.8\n"
SETTINGS["track"] += "[Cutting_Sector_1]\nStart = 0.4\nEnd = 0.42\n"
HANG_SECONDS = 600
LATER_STEPS = 90  # three frames
SMALLEST_ALLOCATION = 32  # bytes


@pytest.fixture(autouse=True)
def watchdog(capsys):
    """Nothing can interrupt a loop in a module, so a hang ends the whole run, and says where."""
    with capsys.disabled():
        terminal = os.dup(2)
    faulthandler.dump_traceback_later(HANG_SECONDS, exit=True, file=terminal)
    yield
    faulthandler.cancel_dump_traceback_later()
    os.close(terminal)


# The script

@contextlib.contextmanager
def world(**settings):
    """The components are constructed, and not yet started."""
    with Simulator(cars=3, extension=PRESENT, **{**SETTINGS, **settings}) as sim:
        sim.cars[2].model = "safety_car"
        sim.server_name = ""  # offline, so that nothing is downloaded
        sim.app = App(sim.context)
        yield sim
    vars(sim.context).clear()  # it and its components hold each other


def hooks(sim, hook, *arguments):
    return [partial(method, *settings, *arguments) for method, settings in sim.app.calls(hook, sim.app.names)]


def frame(sim, seconds=0.125):
    """The clock moves on, and the cars stay where they were put."""
    sim.now += seconds
    sim.advance(0)
    updates = [partial(method, *arguments) for method, arguments in sim.app.frame_calls]
    return updates + [partial(draw, seconds) for draw in dict.fromkeys(w.on_render for w in sim.windows) if draw]


def at(sim, position, seconds=0.125, laps=None, kmh=180, side=0, wheels_out=0, flap=0.0, **pits):
    sim.car.put(position, laps, kmh, **pits)
    sim.car.side, sim.physics.numberOfTyresOut, sim.physics.drs = side, wheels_out, flap
    return frame(sim, seconds)


def new_session(sim, session):
    sim.set_up_session(session)
    return hooks(sim, "_new_session")


def cut(sim):
    yield from at(sim, 0.3, seconds=6, wheels_out=4)
    yield from at(sim, 0.31)
    yield from at(sim, 0.32, seconds=2)


def qualify(sim):
    yield from new_session(sim, QUALIFY)
    sim.extension, sim.context.settings_app_active = FAILING, True
    yield from at(sim, 0.01, kmh=0, in_pit_box=True)
    sim.windows[0].position = (7, 7)
    yield from frame(sim)
    sim.context.settings_app_active = False
    yield from at(sim, 0.02, laps=1)  # the first lap that it drives whole begins over the line
    sim.cars[1].put(0.29, kmh=250)
    yield from cut(sim)
    yield from at(sim, 0.87, wheels_out=4)
    yield from at(sim, 0.01, laps=2)
    sim.graphics.iLastTime = 90_000
    yield from frame(sim, 2)
    sim.extension = PRESENT


def offend(sim):
    """Leaves the driver in the race, with penalties open and messages waiting."""
    yield from new_session(sim, RACE)
    sim.graphics.flag = PENALTY_FLAG
    yield from frame(sim)
    sim.graphics.flag, sim.lap_began = NO_FLAG, sim.now
    yield from at(sim, 0.01, kmh=12)
    yield from at(sim, 0.61)  # the safety car's lights go off
    yield from at(sim, 0.995)  # red light
    yield from at(sim, 0.945, seconds=4, laps=1)  # green light
    yield from at(sim, 0.951, kmh=103, in_pit_lane=True)
    yield from at(sim, 0.0395, laps=2, kmh=80, in_pit_lane=True)
    yield from at(sim, 0.045, side=4)
    yield from cut(sim)
    yield from cut(sim)
    yield from at(sim, 0.56, flap=1.0)
    yield from frame(sim, 2)
    yield partial(sim.app.rivalon._add_info, "Ana Ruiz", "Drive through for speeding")
    yield from at(sim, 0.945)


def race_on(sim):
    app, rival = sim.app, sim.cars[1]
    yield from at(sim, 0.951, kmh=80, in_pit_lane=True)
    yield from at(sim, 0.0395, laps=3, kmh=0, in_pit_lane=True)  # too short a stop
    rival.put(0.035, laps=4, kmh=250)
    yield from at(sim, 0.045, seconds=6)
    rival.put(0.51)
    yield from at(sim, 0.49)
    yield from at(sim, 0.56, flap=1.0)  # close behind at the detection line

    sim.controls[app.stewdesk.adm_password_text].text = "chequers"
    yield app.stewdesk._send_password
    yield from frame(sim)
    yield from (app.stewdesk._set_admin, app.stewdesk._set_safety_car_start, app.stewdesk._set_safety_car_this_lap,
                app.safety_car._race_safety_car_on, app.wingtel._set_use_unenabled)
    yield from frame(sim)
    yield from hooks(sim, "_race_safety_car_this_lap", [[0, 3], [1, 4]])
    rival.put(0.01, laps=5)
    yield from frame(sim)
    yield from at(sim, 0.01, laps=4)
    yield from hooks(sim, "_set_red_flag") + hooks(sim, "_end_session")
    yield from frame(sim)


def weekend(sim):
    return itertools.chain(qualify(sim), offend(sim), race_on(sim))


def script(sim):
    return itertools.chain(hooks(sim, "_ac_main"), weekend(sim))


def play(steps):
    for step in steps:
        step()


def survive(steps):
    for step in steps:
        try:
            step()
        except SystemError:
            raise
        except Exception:
            pass


def function_of(step):
    return getattr(step, "func", step)


def is_start_up(step):
    return function_of(step).__name__ == "_ac_main"


def test_everything_happens_in_the_script():
    with world() as sim:
        seen = set()
        for step in script(sim):
            step()
            if not is_start_up(step):
                seen.update(*(sim.shown(name) for name in WINDOWS))
        messages = sim.context.important_messages_list + sim.context.tcp_messages_list
        happened = "\n".join([*sim.chat, *sim.sounds, *seen, *(message[0] for message in messages)])
    assert [event for event in (
        "Cutting on qualify lap", "Cutting at last sector", "Invalid qualify time", "for jump start", "beep_red_light",
        "beep_green_light", "for speeding", "Drive through taken", "for crossing", "Cutting warnings", "for cutting",
        "for illegal DRS", "Invalid stop & go", "drs_enabled", "becomeAdmin", "scOn", "scOff", "safety_car_this_lap",
        "red_flag", "penalties not taken", "addPenaltyRace", "addPenaltyTime", "penaltyTaken", "Warning Text",
        "Ana Ruiz", "Retake!", "meters", "RedCutIndicator", "DrsGreen", "SafetyCarGreenLight", "BlueFlag", "GreenFlag",
    ) if event not in happened] == []


# Striking at one touch

Spot = namedtuple("Spot", "step touch operation names log_line")  # `names`: the step's touches up to this one


@functools.cache
def all_spots():
    spots = []
    with world() as sim:
        for number, step in enumerate(script(sim)):
            names, operation = [], (function_of(step).__module__, function_of(step).__qualname__)

            def note(name, honest_answer):
                names.append(name)
                log_line = re.sub(r"\d", "", honest_answer.args[1]) if name == "_write_ac_log" else None
                spots.append(Spot(number, len(names) - 1, operation, tuple(names), log_line))
                return honest_answer()
            with intercepted(sim, note):
                step()
    return spots


def spots(memory=sys.maxsize):
    """Every touch, but for those that an operation has reached before by the same last `memory` touches."""
    first = {}
    for spot in all_spots():
        first.setdefault((spot.operation, spot.names[-memory:], spot.log_line), spot)
    return list(first.values())


@contextlib.contextmanager
def played_up_to(spot):
    """Gives the world, the spot's step, and the steps after it."""
    with world() as sim:
        steps = script(sim)
        play(itertools.islice(steps, spot.step))
        try:
            yield sim, next(steps), steps
        except BaseException as error:
            error.add_note(f"struck at {spot}")
            raise


def striking(sim, is_struck, mischief):
    """Meanwhile `mischief(honest_answer)` answers each touch whose number `is_struck`."""
    numbers = itertools.count()
    return intercepted(sim, lambda _, honest: mischief(honest) if is_struck(next(numbers)) else honest())


class HostFailure(Exception):
    pass


def fail(*_):
    raise HostFailure


def is_guarded(spot):
    """An unreadable setting has a default, spoiling a lap is tried again, and a green light needs no sound."""
    green_light = ("time", "_get_corvane_sound", "_play_sound")
    return spot.names[-1] in ("get", "ext_markLapAsSpoiled") or (
        spot.operation[1] == "Safety_Car._ac_update" and spot.names[-3:] == green_light)


# The slow sweeps are dealt out in shares, so that the suite's workers each strike at some of the spots.
SHARES = 4


@pytest.mark.parametrize("share", range(SHARES))
def test_a_failure_of_the_host_reaches_the_caller_and_later_frames_run(share):
    for spot in spots()[share::SHARES]:
        with played_up_to(spot) as (sim, step, later_steps):
            with contextlib.suppress(HostFailure), striking(sim, spot.touch.__eq__, fail):
                step()
                assert is_guarded(spot), "the failure was swallowed"
            if is_start_up(step):
                survive(frame(sim))
                step()
                play(itertools.takewhile(is_start_up, later_steps))
                play(frame(sim))
            else:
                play(itertools.islice(later_steps, LATER_STEPS))


def call_back(sim, hook):
    survive(frame(sim) if hook == "frame" else hooks(sim, hook))


@pytest.mark.parametrize("share", range(SHARES))
@pytest.mark.parametrize("hook", ["_reset", "_new_session", "_end_session", "_ac_main", "frame"])
def test_the_host_calls_back(hook, share):
    for spot in spots(memory=2)[share::SHARES]:
        if spot.step < len(COMPONENTS) and hook not in ("_ac_main", "frame"):
            continue  # during start-up there is no session to wipe or to end
        with played_up_to(spot) as (sim, step, _):
            with striking(sim, spot.touch.__eq__, lambda honest: call_back(sim, hook) or honest()):
                survive([step])
            (survive if is_start_up(step) else play)(frame(sim))  # half started, it may well raise


def test_a_host_that_always_calls_back_meets_the_recursion_limit():
    with world() as sim:
        play(hooks(sim, "_ac_main"))
        with striking(sim, lambda _: True, lambda _: sim.app.penalties._ac_update()), pytest.raises(RecursionError):
            sim.app.penalties._ac_update()
        play(weekend(sim))


# Junk

CLASSES = [value for module in MODULES for value in vars(importlib.import_module(module)).values()
           if inspect.isclass(value)]
NUMBERS = [math.nan, math.inf, -math.inf, 1e308, 5e-324, 0, -1, 2**31 - 1, 2**63 - 1, -2**63, 10**30]


class Hostile:
    """Passes for a number, a text or a sequence, and does its mischief whenever it is used or let go."""

    def __init__(self, mischief):
        self.mischief = mischief

    def answering(value):
        return lambda self, *_: self.mischief() or value

    __bool__, __eq__, __len__, __index__ = answering(True), answering(False), answering(2), answering(1)
    __float__, __str__, __getitem__ = answering(0.5), answering("text"), answering(1)

    def __del__(self):
        with contextlib.suppress(HostFailure):
            self.mischief()


def junk(sim):
    """Made one by one, so that a module can be left with the last reference."""
    def start_anew():
        if ac.world is sim and hasattr(sim.context, "sim_info"):
            survive(hooks(sim, "_reset") + hooks(sim, "_new_session"))

    yield from NUMBERS
    yield from (None, True, "", "\ud800{0}%s\0", "x" * 70_000, b"\xff\0", {}, object(), itertools.count())
    yield from ([], [[]], [[[None]]], ["\udfff"], [math.nan] * 3, [2**63 - 1, -2**63], [[2**63 - 1] * 2] * 3)
    yield from (range(10**9), range(2**62), range(10**30), [range(10**9)])
    yield from (Hostile(mischief) for mischief in (fail, start_anew))
    yield from ([Hostile(mischief)] * 2 for mischief in (fail, start_anew))
    yield from (blank(cls) for cls in CLASSES if cls.__name__ in ("Area", "Sector", "Car", "Penalty_Details"))


def blank(cls):
    return cls.__new__(cls)


def test_the_host_answers_junk():
    for spot in spots(memory=2):
        if re.match("set[A-Z]|draw|_write", spot.names[-1]):
            continue  # nobody looks at these answers
        with played_up_to(spot) as (sim, step, _):
            with intercepted(sim, lambda _, honest: answer if next(touches) == spot.touch else honest()):
                for answer in junk(sim):
                    touches = itertools.count()
                    survive([step])
            survive(frame(sim))


@pytest.mark.parametrize("value", NUMBERS + [None, "text", [math.nan] * 3, [1e308] * 4], ids=str)
def test_telemetry_holds_junk(value):
    with world() as sim:
        fields = [(page, field) for page, fields in vars(sim.sim_info).items() for field in vars(fields)]
    for page, field in fields:
        with world() as sim:
            for step in script(sim):
                setattr(getattr(sim, page), field, value)
                survive([step])
                setattr(getattr(sim, page), field, 0)


@pytest.mark.parametrize("value", NUMBERS + [-1e308, "", "%", "\ud800", f"sg{2**63 - 1}"], ids=ascii)
def test_settings_hold_junk(value):
    """In all the numbers and penalties of one section at a time."""
    for name, content in SETTINGS.items():
        text = content.decode() if name == "drs_zones" else content
        for section in re.findall(r"^\[.*\n(?:[^[].*\n|\n)*", text, re.MULTILINE):
            spoiled = text.replace(section, re.sub(r"= (-?\d.*|dt|sg10)", f"= {value}", section))
            with world(**{name: spoiled.encode(errors="surrogatepass") if name == "drs_zones" else spoiled}) as sim:
                survive(script(sim))


def members(cls, is_kind):
    return [name for name, value in vars(cls).items() if is_kind(value) and name not in ("__new__", "__doc__")]


def fields_of(instance):
    for name in members(type(instance), inspect.isgetsetdescriptor):
        with contextlib.suppress(AttributeError):
            yield getattr(instance, name)


def specimens(sim):
    """One object of each class, out of the middle of a race where there is one."""
    play(itertools.chain(hooks(sim, "_ac_main"), offend(sim)))
    found, waiting = {}, [getattr(sim.app, name) for name in sim.app.names]
    for value in waiting:
        if type(value) is list:
            waiting += value[:1]
        elif type(value) in CLASSES and type(value) not in found:
            found[type(value)] = value
            waiting += fields_of(value)
    return found


def arity(operation):
    try:
        operation(*[None] * 99)
    except TypeError as error:
        return int(re.search(r"takes (\d+|no) argument", str(error))[1].replace("no", "0"))
    return 0  # a listener ignores its arguments


def fitting_arguments(operation, sim, objects):
    """Arguments that get past the operation's door, so that junk in the place of one of them gets further."""
    count = arity(operation)
    plain = [1, "text", None]
    rich = [sim.settings, b"", [1, 2, 3], [[1, 2]], dict(detection=0.1, start=0.2, end=0.3), *objects]
    for arguments in itertools.product(plain + rich if count < 5 else plain, repeat=count):
        try:
            operation(*arguments)
        except (TypeError, AttributeError):
            continue
        except Exception:
            pass
        return arguments
    assert count == 0, f"no arguments fit {operation}"
    return ()


def with_junk(operation, arguments, sim):
    yield partial(operation, *arguments)
    for place in range(len(arguments)):
        for value in junk(sim):
            yield partial(operation, *arguments[:place], value, *arguments[place + 1:])


@pytest.mark.parametrize("cls", CLASSES, ids=lambda cls: f"{cls.__module__}.{cls.__name__}")
def test_every_operation_is_given_junk(cls):
    for name in members(cls, callable):
        with world() as sim:
            objects = specimens(sim)
            running = objects[cls] if cls in objects else cls()
            if name == "__init__":
                operations = [cls]
            else:
                not_started = cls(sim.context) if hasattr(cls, "_ac_main") else running
                operations = [getattr(each, name) for each in (running, not_started, blank(cls))]
            arguments = fitting_arguments(operations[0], sim, [sim.context, *objects.values()])
            for operation in operations:
                survive(with_junk(operation, arguments, sim))
            survive(frame(sim))


def test_every_field_and_module_function_is_given_junk():
    with world() as sim:
        not_started = [getattr(sim.app, name) for name in sim.app.names]
        survive(partial(list, fields_of(instance)) for instance in not_started)
        for instance in [*specimens(sim).values(), *map(blank, CLASSES)]:
            for name in members(type(instance), inspect.isgetsetdescriptor):
                survive(partial(act, instance, name) for act in (getattr, delattr))
                survive(with_junk(partial(setattr, instance, name), [None], sim))
        for module in map(importlib.import_module, MODULES):
            for name in members(module, inspect.isbuiltin):
                survive(with_junk(getattr(module, name), [None], sim))
        survive(race_on(sim))


# Leaks

class Mallinfo(ctypes.Structure):
    _fields_ = [("counts", ctypes.c_size_t * 10)]


def heap_bytes(libraries=ctypes.CDLL(None)):
    if count := getattr(libraries, "__sanitizer_get_current_allocated_bytes", None):
        count.restype = ctypes.c_size_t
        return count()
    libraries.mallinfo2.restype, libraries.malloc.restype = Mallinfo, ctypes.c_void_p
    # The allocator counts its cache of small freed pieces as in use, so that is filled to the brim first.
    for size in range(24, 1040, 16):
        for piece in [libraries.malloc(size) for _ in range(16)]:
            libraries.free(ctypes.c_void_p(piece))
    counts = libraries.mallinfo2().counts
    return counts[4] + counts[7]  # in use: mapped, and in the arenas


def holdings(sim):
    """The interpreter's blocks, the C heap's, and the references to each object that a module handles."""
    context = sim.context
    for journal in (sim.chat, sim.sounds, sim.log, sim.console, context.important_messages_list,
                    context.tcp_messages_list):
        journal.take()
    shared = [None, True, False, "", *range(-1, 256), ac, context, HostFailure, *CLASSES, *vars(sim.sim_info).values(),
              *(value for value in vars(context).values() if not isinstance(value, int)),
              *(vars(owner)[name] for owner, name in host_functions(sim) if name in vars(owner))]
    while gc.collect():
        pass
    sys._clear_type_cache()
    # Packed, since a list of counts would itself refer to the small numbers.
    return array("q", [sys.getallocatedblocks(), heap_bytes() // SMALLEST_ALLOCATION, *map(sys.getrefcount, shared)])


def a_lap(sim):
    for car in sim.cars:
        car.kmh = 180
    sim.drive_laps(1)


def a_weekend(sim):
    play(weekend(sim))


def a_weekend_on_a_bad_host(sim):
    mischiefs = itertools.cycle([each for value in junk(sim) for each in (fail, lambda _, value=value: value)])
    in_step = False
    with striking(sim, lambda touch: in_step and touch % 23 == 0, lambda honest: next(mischiefs)(honest)):
        for step in weekend(sim):
            in_step = True
            survive([step])
            in_step = False
    a_weekend(sim)


# Alone: a worker of a parallel run talks to its master on a thread of its own, whose allocations would count.
@pytest.mark.alone
@pytest.mark.parametrize("stint", [a_lap, a_weekend, a_weekend_on_a_bad_host])
def test_memory_stays_flat(stint):
    """Whatever is lost, or let go too often, once in a stint changes by as much as there are stints."""
    stints = 60
    with world() as sim:
        play(hooks(sim, "_ac_main"))
        sim.new_session(RACE, laps=200)
        sim.start_race()
        readings = deque(maxlen=2)
        for count in (2, 2, 2, stints):
            for _ in range(count):
                stint(sim)
            readings.append(holdings(sim))
    changes = [after - before for before, after in zip(*readings)]
    assert max(map(abs, changes)) < stints * 0.75
