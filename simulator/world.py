"""The stand-in simulator: a track, a field of cars and a clock, scripted in the words of racing.

The lap is rolled out flat, so a zone's outline is easy to write: x is metres from the start/finish line,
z is metres beside the centre line.
"""

import os
import time
from types import SimpleNamespace

import ac
from app_entry import MODULES, App
from context import Journal, Online_Context

PRACTICE, QUALIFY, RACE = 0, 1, 2
OFF, REPLAY, LIVE, PAUSE = 0, 1, 2, 3
NO_FLAG, BLUE_FLAG, YELLOW_FLAG, BLACK_FLAG, WHITE_FLAG, CHECKERED_FLAG, PENALTY_FLAG = range(7)
ABSENT, PRESENT, FAILING = "absent", "present", "failing"  # the graphics extension

FRAME = 0.125  # seconds; a power of two keeps the clock exact
SHADOW = (0, 0, 0, 1)


class Track:
    name = "brackwell"
    layout = ""
    length = 5000.0
    pit_entry, pit_box, pit_exit = 0.95, 0.98, 0.04


class Telemetry(SimpleNamespace):
    """The shared memory, or one page of it. A class of its own, so that reads of it can be tapped."""


class Car:
    """Keeps its speed until it is given another."""

    def __init__(self):
        self.model = "formula"
        self.connected = True
        self.count_lag = 0  # seconds until the server side has counted a finished lap
        self.put(0.0, laps=0)

    def put(self, position, laps=None, kmh=0.0, in_pit_lane=False, in_pit_box=False, on_grid=False):
        """Sets the car down without driving it there. From a grid slot behind the line, the first lap begins as
        the car crosses the line; it does not end there."""
        if laps is not None:
            self.laps = self.counted_laps = laps
        self.on_grid = on_grid
        self._travelled = position
        self.kmh = kmh
        self.side = 0.0  # metres beside the centre line
        self.in_pit_lane = in_pit_lane or in_pit_box
        self.in_pit_box = in_pit_box
        self.drs_available = False
        self.since_line = 0.0

    @property
    def position(self):
        # Rounded, so that a car sent to a line stops on it and not a hair before or after.
        return abs(round(self._travelled, 9))

    def move(self, seconds, track_length):
        self._travelled += self.kmh / 3.6 * seconds / track_length
        self.since_line += seconds
        if self.position >= 1:
            self._travelled -= 1
            self.laps += not self.on_grid
            self.on_grid = False
            self.since_line = 0.0
        if self.since_line >= self.count_lag:
            self.counted_laps = self.laps


class Simulator:
    """Use it in a `with` block: meanwhile it is the world behind `ac`, `time.time` and `time.sleep`."""

    def __init__(self, rules="", admin="", track="", drs_zones=b"", cars=1, extension=ABSENT):
        self.now = 1_000_000.0
        self.track = Track()
        self.cars = [Car() for _ in range(cars)]
        self.car = self.cars[0]
        self.server_name = "Club night"
        self.focused_car = 0
        self.camera = "cockpit"
        self.extension = extension
        self.spoiled_laps = set()  # by their numbers, from 1
        self.controls, self.windows = [], []
        self.chat, self.sounds, self.log, self.console = Journal(), Journal(), Journal(), Journal()
        self.after_frame = lambda: None

        self.physics = Telemetry(numberOfTyresOut=0, tyreDirtyLevel=[0.0] * 4, drs=0.0)
        self.graphics = Telemetry(status=LIVE)
        self.static = Telemetry()
        self.sim_info = Telemetry(physics=self.physics, graphics=self.graphics, static=self.static)
        self.context = Online_Context(self, rules, admin, track, drs_zones)
        self.settings = self.context.settings
        self.set_up_session(PRACTICE, laps=0)

    def __enter__(self):
        self._outside = ac.world, time.time, time.sleep
        ac.world, time.time, time.sleep = self, lambda: self.now, self._sleep
        self._outside_extension = vars(ac).pop("ext_markLapAsSpoiled", None)
        if self.extension != ABSENT:
            ac.ext_markLapAsSpoiled = lambda: self._spoil_lap()  # a plain function, like the rest of `ac`
        return self

    def __exit__(self, *error):
        ac.world, time.time, time.sleep = self._outside
        vars(ac).pop("ext_markLapAsSpoiled", None)
        if self._outside_extension:
            ac.ext_markLapAsSpoiled = self._outside_extension

    def _sleep(self, seconds):
        self.now += seconds

    def _spoil_lap(self):
        if self.extension == FAILING:
            raise RuntimeError("the graphics extension has failed")
        self.spoiled_laps.add(self.car.laps + 1)
        return True

    def start(self, modules=MODULES):
        self.app = App(self.context, modules)
        self.app.start()

    # Sessions

    def new_session(self, session, laps=20, minutes=60):
        """The cars stand on the line. A race waits for `start_race`; with `laps=0` it runs on time."""
        self.set_up_session(session, laps, minutes)
        self.app.new_session()

    def set_up_session(self, session, laps=20, minutes=60):
        for car in self.cars:
            car.put(0.0, laps=0)
        self.spoiled_laps.clear()
        self.static.isTimedRace = int(session == RACE and laps == 0)
        vars(self.graphics).update(session=session, numberOfLaps=laps, sessionTimeLeft=minutes * 60_000.0,
                                   flag=NO_FLAG, iLastTime=0)
        self.lap_began = None if session == RACE else self.now
        self._publish()

    def start_race(self):
        self.lap_began = self.now
        self.frame()

    def jump_start(self, kmh):
        """The simulator flags the car for a moment of the countdown; at the start signal it has this speed."""
        self.graphics.flag = PENALTY_FLAG
        self.frame()
        self.graphics.flag = NO_FLAG
        self.car.kmh = kmh
        self.frame()
        self.start_race()

    def call_safety_car_in(self):
        """The server's word that the safety car comes in this lap, with every car's laps as it counts them."""
        self.app.safety_car_this_lap([[car_id, car.counted_laps] for car_id, car in enumerate(self.cars)])

    # Frames

    def frame(self, seconds=FRAME):
        """Moves the clock and the field on, then runs the app and draws its windows."""
        self.advance(seconds)
        self.app.frame()
        self.draw(seconds)
        self.after_frame()

    def advance(self, seconds):
        self.now += seconds
        laps_before = self.car.laps
        for car in self.cars:
            car.move(seconds, self.track.length)
        if self.lap_began is not None:
            self.graphics.sessionTimeLeft -= seconds * 1000
            if self.car.laps != laps_before:
                self.graphics.iLastTime = round((self.now - self.lap_began) * 1000)
                self.lap_began = self.now
        self._publish()

    def draw(self, seconds=FRAME):
        for window in self.windows:
            if window.visible and window.on_render:
                window.on_render(seconds)

    def _publish(self):
        car = self.car
        self.physics.speedKmh = float(car.kmh)
        vars(self.graphics).update(
            completedLaps=car.laps,
            normalizedCarPosition=car.position,
            carCoordinates=(car.position * self.track.length, 0.0, car.side),
            isInPit=int(car.in_pit_box),
            isInBoxvale=int(car.in_pit_lane),
            iCurrentTime=0 if self.lap_began is None else max(round((self.now - self.lap_began) * 1000), 1))
        leader = max(self.cars, key=lambda car: (car.connected, car.laps + car.position))
        self.context.race_first_car_id = self.cars.index(leader)
        self.context.race_laps_completed = leader.counted_laps

    # Driving the local car; the others go on at their own speeds.

    def wait(self, seconds, step=FRAME):
        """Lets the time pass, with every car at its speed."""
        while seconds > 1e-9:
            self.frame(min(step, seconds))
            seconds -= step

    def drive(self, metres, kmh=180, step=FRAME):
        self.car.kmh = kmh
        self.wait(metres / (kmh / 3.6), step)

    def drive_to(self, position, kmh=180, step=FRAME):
        self.drive((position - self.car.position) % 1 * self.track.length, kmh, step)

    def drive_laps(self, laps, kmh=180):
        """In long strides, for laps on which nothing happens."""
        self.drive(laps * self.track.length, kmh, step=2)

    def go_off_track(self, seconds=1, kmh=180, wheels=4):
        """Ends with the first frame in which all wheels are back."""
        self.car.kmh = kmh
        self.physics.numberOfTyresOut = wheels
        self.wait(seconds)
        self.physics.numberOfTyresOut = 0
        self.frame()

    def stand(self, seconds):
        self.car.kmh = 0
        self.wait(seconds)

    def open_flap(self, seconds=FRAME):
        """Drives on with the DRS flap open, and leaves it open."""
        self.physics.drs = 1.0
        self.wait(seconds)

    def close_flap(self, seconds=FRAME):
        self.physics.drs = 0.0
        self.wait(seconds)

    def enter_pit_lane(self, kmh=80, at=None):
        self.drive_to(at or self.track.pit_entry, step=0.5)
        self.car.in_pit_lane = True
        self.drive(1, kmh)

    def stop_in_box(self, seconds):
        self.drive_to(self.track.pit_box, kmh=80)
        self.car.in_pit_box = True
        self.stand(seconds)
        self.car.in_pit_box = False

    def leave_pit_lane(self, at=None):
        self.drive_to(at or self.track.pit_exit, kmh=80)
        self.car.in_pit_lane = False
        self.drive(1, kmh=80)

    # The screen

    def window(self, name):
        return next(window for window in self.windows if window.name == "Marvessa - " + name)

    def _within_reach(self, name, kind, text):
        window = self.window(name)
        for control in window.children:
            if window.visible and control.visible and (control.kind, control.name) == (kind, text):
                return control
        raise LookupError(f"the {name} window shows no {kind} {text!r}")

    def click(self, name, text):
        """Clicks a button of a window. The app acts on it in the next frame."""
        button = self._within_reach(name, "button", text)
        button.on_click(*button.position)

    def type(self, name, keys):
        """Types at the end of a window's text field, one key in each frame; "\\b" is the backspace key."""
        for key in keys:
            field = self._within_reach(name, "input", "")
            field.text = field.text[:-1] if key == "\b" else field.text + key
            self.frame()

    def shown(self, name):
        """What the driver sees in a window: its texts and its pictures' names, from top left to bottom right."""
        window = self.window(name)
        visible = [control for control in window.children if window.visible and control.visible]
        visible.sort(key=lambda control: control.position[::-1])
        return [os.path.basename(control.texture)[:-len(".png")] if control.texture else control.text
                for control in visible if control.texture or (control.text and control.color != SHADOW)]
