"""A race weekend in the stand-in, in which every part of race control has its moment."""

import argparse

from settings_files import EXAMPLES, FILES, read_settings
from timeline import Timeline
from world import QUALIFY, RACE, Simulator

CARS = 6
KMH = 180
ADMIN_PASSWORD = "chequers"  # of the server side that this script plays
# The components of the rules, each of which answers whether it can act, in the order of the summary.
RULES = ["cutting", "speeding", "crossing", "launchet", "wingtel", "penalties"]
# In the log lines of a value that the modules read otherwise than written, cannot use or pass over for another, of
# a setting that no rule reads, of a member of a family or a group that is missing, and of a file whose lines do not
# end.
SAID = (" is not understood, so ", " cannot be used, so ", " not used, so ", " is read by no rule", " missing beside ",
        " are missing, so ", " with a carriage return alone, so ")


class Weekend:
    def __init__(self, sim, timeline):
        self.sim, self.timeline = sim, timeline
        self.tell, self.screen = timeline.tell, timeline.screen
        self.me, self.rival, self.leader, *self.others, self.safety_car = sim.cars
        self.safety_car.model = "safety_car"
        sim.after_frame = self.after_frame

    def run(self):
        self.sim.start()
        self.name_rules()
        for chapter in (self.arrange_windows, self.qualify, self.jump_the_start, self.use_drs, self.get_lapped,
                        self.follow_safety_car, self.finish):
            chapter()

    def name_rules(self):
        """Says which rules are in force, so that an organiser sees one that a slip in the settings switched off,
        and the values that the modules read otherwise than written."""
        answers = [getattr(self.sim.app, component)._rule_answer() for component in RULES]
        on = [rule for rule, off_by in answers if not off_by]
        off = [f"{rule} ({off_by})" for rule, off_by in answers if off_by]
        self.timeline.write("Rules in force: " + (", ".join(on) or "none"))
        self.timeline.write("Rules off: " + (", ".join(off) or "none"))
        for line in self.sim.log:
            if any(said in line for said in SAID):
                self.timeline.write(line)

    def after_frame(self):
        self.timeline.follow()
        context = self.sim.context
        for message in context.important_messages_list.take() + context.tcp_messages_list.take():
            self.timeline.sent(message)
            self.answer(message[0], message[2])

    def answer(self, name, payload):
        """What the server side does about a message."""
        app = self.sim.app
        if name == "becomeAdmin" and payload[1:].decode() == ADMIN_PASSWORD:
            app.stewdesk._set_admin()
        elif name == "scOn":
            app.safety_car._race_safety_car_on()
            app.wingtel._set_use_unenabled()
        elif name == "scOff":
            self.sim.call_safety_car_in()
        elif name == "redFlag":
            app.red_flag()

    def close_in(self, car, metres, laps_ahead=0, kmh=KMH):
        """Puts a car so far ahead of the local one on the track, or behind it if the metres are negative."""
        car.put(self.me.position + metres / self.sim.track.length, self.me.laps + laps_ahead, kmh)

    def cut_chicane(self):
        self.sim.drive_to(0.3)
        self.sim.go_off_track()
        self.sim.wait(1.5)

    def arrange_windows(self):
        self.tell("The driver arranges the windows.")
        self.sim.context.settings_app_active = True
        self.sim.frame()
        self.screen("arranging")
        self.sim.context.settings_app_active = False

    def qualify(self):
        sim = self.sim
        sim.new_session(QUALIFY, minutes=10)
        self.tell("Qualifying: out of the box.")
        self.me.put(0.01, in_pit_box=True)
        sim.stand(1)
        self.me.in_pit_box = False
        sim.leave_pit_lane()
        sim.drive_to(0.2, kmh=120)
        self.tell("A car on a flying lap comes up behind the out-lap.")
        self.close_in(self.rival, -200, kmh=250)
        sim.wait(3)
        self.screen("blue-flag-on-out-lap")
        sim.wait(4)
        self.rival.put(0.5)

        sim.drive_to(0.0)
        self.tell("A clean lap, with one moment off the track on which the driver lifts.")
        sim.drive_to(0.3)
        sim.go_off_track()
        sim.drive(40, kmh=100)
        sim.drive_to(0.0)

        self.tell("A faster lap, straight across the chicane.")
        self.cut_chicane()
        self.screen("invalid-lap")
        sim.drive_to(0.0, kmh=220)
        sim.wait(8)
        self.tell("The session ends, and the driver takes the flag.")
        sim.app.end_session()
        sim.drive_to(0.02, kmh=150, step=0.5)

    def jump_the_start(self):
        sim = self.sim
        sim.new_session(RACE, laps=9)
        self.tell("The race: the driver jumps the start.")
        sim.stand(1)
        sim.jump_start(kmh=12)
        for place, car in enumerate([*self.others, self.rival, self.leader]):
            self.close_in(car, 150 * (place + 1))
        sim.drive(50)
        self.screen("jump-start")

        self.tell("In to serve it, too fast, and out across the pit-exit line.")
        sim.enter_pit_lane(kmh=103)
        sim.drive(20, kmh=80)
        self.screen("speeding")
        sim.leave_pit_lane()
        self.me.side = 4
        sim.drive_to(0.1)
        self.me.side = 0

        self.tell("The stop & go: first cut short, then in full.")
        for seconds in (6, 4.5):
            sim.enter_pit_lane()
            sim.stand(seconds)
            self.screen("stop-and-go")
            sim.leave_pit_lane()
            sim.drive_to(0.1)

    def use_drs(self):
        sim = self.sim
        self.tell("Half a second behind a rival at the detection line.")
        sim.drive_to(0.45)
        self.close_in(self.rival, 25)
        sim.drive_to(0.56)
        sim.open_flap(3)
        self.screen("drs")
        sim.close_flap()
        self.close_in(self.rival, 500)

        self.tell("Two cuts in the race, and the flap open without a car ahead.")
        self.cut_chicane()
        sim.drive_to(0.56)
        sim.open_flap(2)
        sim.close_flap()
        self.cut_chicane()

    def get_lapped(self):
        sim = self.sim
        self.tell("The leader comes up to lap the driver.")
        sim.app.rivalon._add_info("Ana Ruiz", "Drive through for speeding")
        self.close_in(self.leader, -150, laps_ahead=1, kmh=250)
        sim.wait(0.25)
        self.screen("being-lapped")
        sim.wait(10)
        self.leader.kmh = KMH

    def follow_safety_car(self):
        sim = self.sim
        if not sim.app.stewdesk.admin:
            self.tell("The driver logs in as the administrator.")
            sim.type("Admin", ADMIN_PASSWORD)
            sim.click("Admin", "Login")
            sim.wait(1)
        self.tell("The safety car is sent out, and called in again.")
        sim.click("Admin", "SC start")
        sim.wait(1)
        self.screen("safety-car")
        sim.drive_to(0.7)
        sim.click("Admin", "SC this lap")
        sim.drive_to(0.01)
        self.screen("restart")
        sim.drive_to(0.2)

    def finish(self):
        sim = self.sim
        self.tell("A red flag ends the race, with a drive-through still open.")
        sim.click("Admin", "Red flag")
        sim.wait(1)
        self.screen("red-flag")
        sim.app.pennrow._set_checkered_flag()
        sim.app.end_session()
        sim.wait(1)
        self.screen("finish")


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--settings", default=EXAMPLES, help="a folder with " + ", ".join(FILES.values()))
    parser.add_argument("--screens", help="a folder for pictures of the driver's screen")
    options = parser.parse_args()
    with Simulator(cars=CARS, **read_settings(options.settings)) as sim:
        Weekend(sim, Timeline(sim, screens=options.screens)).run()
    if options.screens:
        print(f"\nThe driver's screen at the telling moments is in {options.screens}/.")


if __name__ == "__main__":
    main()
