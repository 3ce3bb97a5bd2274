"""Times one whole race frame on a host that answers at once, beside that frame's host calls alone."""

import time
from collections import deque
from itertools import starmap
from operator import call
from statistics import median

import ac
import acsys
from settings_files import read_settings
from tap import host_functions, recorded
from world import RACE, Simulator

SAMPLES = 400
FRAMES_PER_SAMPLE = 25
HEADING = "cars  host calls  frame (us)  floor (us)  frame / floor"
ROW = "{:4}  {:10}  {:10.1f}  {:10.1f}  {:13.2f}"


def race_into_third_lap(sim):
    """The field is strung out, with the local car in the middle of it."""
    sim.start()
    sim.new_session(RACE)
    for car_id, car in enumerate(sim.cars):
        car.put(0.004 * ((car_id + len(sim.cars) // 2) % len(sim.cars)), kmh=180)
    sim.start_race()
    sim.drive_laps(2.2)


def make_host_thin(sim):
    """Stops the world, and has every function of the frame do no more than hand out its answer."""
    fields = [value for name, value in vars(acsys.CS).items() if not name.startswith("_")]
    states = [{field: getattr(car, field) for field in fields} for car in sim.cars]
    positions = [control.position for control in sim.controls]
    now = sim.now
    time.time = lambda: now
    ac.setVisible = ac.setText = ac.setBackgroundOpacity = lambda control, value: None
    ac.getPosition = lambda control: positions[control]
    ac.getText = lambda control: ""
    ac.getCarState = lambda car_id, field: states[car_id][field]
    ac.isConnected = ac.isCameraOnBoard = lambda car_id: 1
    ac.isCarInPit = ac.isCarInPitline = lambda car_id: 0
    ac.getFocusedCar = lambda: 0
    sim.context.cars_list._get_lap_completed = lambda car_id: 2


def play(calls):
    """Makes each (function, argument, ...) call with no interpreted code between them, lest the loop be
    counted as the host's."""
    deque(starmap(call, calls), maxlen=0)


def microseconds(calls):
    began = time.perf_counter()
    for _ in range(FRAMES_PER_SAMPLE):
        play(calls)
    return (time.perf_counter() - began) / FRAMES_PER_SAMPLE * 1e6


def measure(sim):
    frame = [(method, *arguments) for method, arguments in sim.app.frame_calls]
    frame += [(window.on_render, 0.01) for window in sim.windows]
    functions = {name: getattr(owner, name) for owner, name in host_functions(sim)}
    with recorded(sim) as calls:
        play(frame)
    floor = [(functions[name], *arguments) for name, *arguments in calls]
    # Taken in turns, so that a busy machine slows both alike.
    samples = [(microseconds(frame), microseconds(floor)) for _ in range(SAMPLES)]
    frame_time, floor_time = map(median, zip(*samples))
    return len(floor), frame_time, floor_time, frame_time / floor_time


def main():
    print(HEADING)
    real_api = dict(vars(ac))
    for cars in (1, 24, 64):
        with Simulator(cars=cars, **read_settings()) as sim:
            race_into_third_lap(sim)
            make_host_thin(sim)
            print(ROW.format(cars, *measure(sim)))
        vars(ac).update(real_api)


if __name__ == "__main__":
    main()
