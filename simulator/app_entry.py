"""Stand-in for the entry script: it builds the components and calls them in the order that they rely on.

Written in the language and library of Python 3.3, which the simulator runs, so that an entry script may start
from it; tests/test_template.py keeps it so. It imports the built modules alone, and they `ac` and `acsys`.
"""

import importlib

# Name, module and class, in the order of start-up.
COMPONENTS = [
    ("rulefold", "rulefold", "Rulefold"),
    ("circfold", "circfold", "Circfold"),
    ("boxvale", "boxvale", "Boxvale"),
    ("notarel", "notarel", "Notarel"),
    ("rivalon", "rivalon", "Rivalon"),
    ("penalties", "corvane", "Penalties"),
    ("corvane", "corvane", "Corvane"),
    ("safety_car", "pacemond", "Safety_Car"),
    ("pacemond", "pacemond", "Pacemond"),
    ("cutting", "trimwell", "Cutting"),
    ("trimwell", "trimwell", "Trimwell"),
    ("speeding", "haskin", "Speeding"),
    ("haskin", "haskin", "Haskin"),
    ("crossing", "crossing", "Crossing"),
    ("launchet", "launchet", "Launchet"),
    ("wingtel", "wingtel", "Wingtel"),
    ("cars_on_the_track", "pennrow", "Cars_On_The_Track"),
    ("pennrow", "pennrow", "Pennrow"),
    ("stewdesk", "stewdesk", "Stewdesk"),
]
MODULES = sorted({module for _, module, _ in COMPONENTS})

PUBLISHED = ["rulefold", "circfold", "boxvale", "penalties", "notarel", "safety_car", "cutting", "speeding",
             "cars_on_the_track"]
# The pit lane model comes first: the others read its flags of the same frame.
UPDATED = ["boxvale", "penalties", "cutting", "speeding", "crossing", "launchet", "wingtel", "safety_car",
           "cars_on_the_track", "stewdesk"]
TAKE_SETTINGS = {("cutting", "_ac_update"), ("cutting", "_new_session"), ("crossing", "_ac_update"),
                 ("penalties", "_end_session")}


class App:
    """Has each component as an attribute: app.penalties, app.haskin, ..."""

    def __init__(self, context, modules=MODULES):
        self.context = context
        self.names = []
        for name, module, class_name in COMPONENTS:
            if module in modules:
                component = getattr(importlib.import_module(module), class_name)(context)
                setattr(self, name, component)
                self.names.append(name)
                if name in PUBLISHED:
                    setattr(context, name, component)
        self.frame_calls = self.calls("_ac_update", UPDATED) + self.calls("_force_gui", self.names)

    def calls(self, hook, names):
        """The hook of each named component that has it, with its arguments."""
        hooks = [(name, getattr(getattr(self, name, None), hook, None)) for name in names]
        return [(method, (self.context.settings,) if (name, hook) in TAKE_SETTINGS else ())
                for name, method in hooks if method]

    def _tell_all(self, hook, *arguments):
        for method, settings in self.calls(hook, self.names):
            method(*(settings + arguments))

    def start(self):
        self._tell_all("_ac_main")

    def frame(self):
        for method, arguments in self.frame_calls:
            method(*arguments)

    def new_session(self):
        self._tell_all("_new_session")

    def end_session(self):
        self._tell_all("_end_session")

    def red_flag(self):
        # The ledger's stops every rule; the cutting's spoils the lap at once, where the ledger's would have it
        # spoiled in the next frame. The admin window's operation of this name is its button, which orders one.
        for method, _ in self.calls("_set_red_flag", ["penalties", "cutting", "safety_car", "pennrow"]):
            method()

    def safety_car_this_lap(self, green_flag_cars_list):
        self._tell_all("_race_safety_car_this_lap", green_flag_cars_list)
