"""Stand-in for the context that the entry script hands to every component, and for its services.

Written in the language and library of Python 3.3, which the simulator runs, so that an entry script may start
from it; tests/test_template.py keeps it so. It imports nothing of the stand-in. What the game itself gives
comes from `world`: the telemetry `sim_info`, the lists `chat`, `sounds`, `log` and `console` that stand for
the game's chat, sound player and log, and `cars`, each with the laps that the server has counted for it.
"""

import os

# The pictures are in `images` inside OBJECTS_PATH, a folder of the app's, or in the app's folder itself when
# it is empty. The app's folder is this file's own when it is copied there, or else the one above it, as in the
# stand-in.
OBJECTS_PATH = ""
HERE = os.path.dirname(os.path.abspath(__file__))
APP_PATH = HERE if os.path.isdir(os.path.join(HERE, OBJECTS_PATH, "images")) else os.path.dirname(HERE)

WINDOW_POSITIONS = {
    "pennrow": (410, 10),
    "pacemond": (600, 120),
    "notarel": (440, 260),
    "rivalon": (860, 120),
    "corvane": (30, 560),
    "trimwell": (30, 480),
    "haskin": (1040, 560),
    "wingtel": (610, 640),
}


class Journal(list):
    """What the system has put out on one channel."""

    def take(self):
        """The entries since the last take."""
        entries = list(self)
        del self[:]
        return entries


class Chat:
    def __init__(self, journal):
        self.journal = journal

    def _add_message(self, prefix, text):
        self.journal.append(prefix + text)


class Sound:
    def __init__(self, journal):
        self.journal = journal
        self.names = {}

    def _new_sound(self, key, name):
        self.names[key] = name

    def _play_sound(self, key):
        self.journal.append(self.names[key])


class CarsList:
    def __init__(self, cars):
        self.cars = cars

    def _get_cars_count(self):
        return len(self.cars)

    def _get_lap_completed(self, car_id):
        return self.cars[car_id].counted_laps


class Settings:
    """The driver's preferences."""

    def __init__(self):
        self.positions = dict(WINDOW_POSITIONS)
        self.size = 20
        self.color = (1, 1, 1)
        self.duration = 5
        self.penalty_sound = self.drs_sound = self.drs_use_sound = True
        self.haskin_distance = 200
        for word in WINDOW_POSITIONS:
            self._add_window(word)

    def _add_window(self, word):
        setattr(self, "_get_{0}_position".format(word), lambda: self.positions[word])
        setattr(self, "_set_{0}_position".format(word), lambda x, y: self.positions.update({word: (x, y)}))
        setattr(self, "_get_{0}_size".format(word), lambda: self.size)
        setattr(self, "_get_{0}_rgb_color".format(word), lambda: self.color)

    def _get_notarel_duration(self):
        return self.duration

    def _get_corvane_sound(self):
        return self.penalty_sound

    def _get_wingtel_sound(self):
        return self.drs_sound

    def _get_drs_use_sound(self):
        return self.drs_use_sound


class Online_Context:
    def __init__(self, world, rules, admin, track, drs_zones):
        self._world = world
        self.sim_info = world.sim_info
        self.settings = Settings()
        self.chat = Chat(world.chat)
        self.sound = Sound(world.sounds)
        self.cars_list = CarsList(world.cars)

        self.app_path = APP_PATH
        self.objects_path = OBJECTS_PATH
        self.ac_video_width = 1280
        self.ac_video_hight = 720
        self.settings_app_active = False
        self.force_app_visible = self.app_activated = self.run_rendering = True
        self.next_rendering_blink_on = True

        self.driver_steam_guid = "1001"
        self.race_session_already_started = False
        self.race_first_car_id = 0
        self.race_laps_completed = 0

        self.rulefold_content = rules
        self.ac_settings_content = admin
        self.circfold_content = track
        self.track_drs_content = drs_zones

        self.abcd = True
        self.important_messages_list = Journal()
        self.tcp_messages_list = Journal()

    def _write_ac_log(self, class_name, message):
        self._world.log.append("{0}: {1}".format(class_name, message))

    def _write_ac_console(self, class_name, message):
        self._world.console.append("{0}: {1}".format(class_name, message))
