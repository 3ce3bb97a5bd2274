"""Writes down what race control says, shows and sends, frame by frame."""

import os
import re

SESSIONS = ["practice", "qualifying", "race"]
WINDOWS = ["Warning", "Opponent", "Penalty", "Cutting", "Speeding", "DRS", "Safety Car", "Flag", "Admin"]
# Readings that change in every frame; a window is written down again only when something else has changed.
RUNNING = re.compile(r"\d+\.\d sec\.|\d+ meters|\*+( \| )?")


class Timeline:
    def __init__(self, sim, write=print, screens=None):
        self.sim, self.write, self.screens = sim, write, screens
        self.began = sim.now
        self.on_show = dict.fromkeys(WINDOWS, "")
        self.screens_saved = 0

    def line(self, kind, text):
        minutes, seconds = divmod(int(self.sim.now - self.began), 60)
        session = SESSIONS[self.sim.graphics.session]
        self.write(f"{minutes:2}:{seconds:02}  {session:10} lap {self.sim.car.laps + 1}  {kind:6} {text}")

    def tell(self, text):
        """A line of the story: what the script is about to do."""
        self.write("")
        self.line(">>", text)

    def sent(self, message):
        name, _, payload = message
        # A login's payload is the password.
        fields = "" if payload is None or name == "becomeAdmin" else "".join(f" {byte:02x}" for byte in payload)
        self.line("sent", name + fields)

    def follow(self):
        for text in self.sim.chat.take():
            self.line("said", text)
        for name in self.sim.sounds.take():
            self.line("sound", name)
        for name in WINDOWS:
            shown = " | ".join(self.sim.shown(name))
            if RUNNING.sub("", shown) != RUNNING.sub("", self.on_show[name]):
                self.line("shown", f"{name}: {shown or '-'}")
            self.on_show[name] = shown

    def screen(self, name):
        self.screens_saved += 1
        if self.screens:
            from screen import save_screen  # needs Pillow, which nothing else here does
            os.makedirs(self.screens, exist_ok=True)
            save_screen(self.sim, os.path.join(self.screens, f"{self.screens_saved:02}-{name}.png"))
