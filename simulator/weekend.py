"""Drives a short race in the stand-in and prints what race control says."""

from world import RACE, Simulator

with Simulator() as sim:
    sim.start(["rulefold", "circfold", "boxvale", "notarel", "rivalon", "corvane"])
    sim.new_session(RACE)
    sim.start_race()
    sim.app.penalties._set_launchet_checked()
    sim.app.penalties._add_new_to_taken(0, "Race direction", False, 0, "rd", None)
    sim.enter_pit_lane()
    sim.leave_pit_lane()
    print("\n".join(sim.chat))
