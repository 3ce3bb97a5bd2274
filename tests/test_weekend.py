"""The whole system, as `make race` runs it."""

import shutil
import subprocess
import sys
from pathlib import Path

import pytest
from PIL import Image

from settings_files import EXAMPLES, FILES, read_settings
from timeline import Timeline
from weekend import CARS, Weekend
from world import Simulator

ROOT = Path(__file__).parent.parent


def weekend(*options):
    return subprocess.run([sys.executable, ROOT / "simulator" / "weekend.py", *options], capture_output=True, text=True)


def test_the_weekend_goes_as_recorded(tmp_path):
    """After a change that is meant, `make timeline` renews the record."""
    result = weekend("--screens", tmp_path)
    assert result.stderr == ""
    assert result.stdout.splitlines()[:-2] == (ROOT / "tests" / "weekend_timeline.txt").read_text().splitlines()
    screens = [Image.open(path).tobytes() for path in tmp_path.iterdir()]
    assert len(set(screens)) == len(screens) > 10


@pytest.mark.parametrize("name, content, reason", [
    ("track.ini", "[Boxvale]\nwords\n", "[line 2]: 'words"),
    ("admin.ini", "[Admin]\n[Admin]\n", "section 'Admin' already exists"),
    ("penalties.ini", "[General]\nGAP = 1\ngap = 2\n", "option 'gap' in section 'General' already exists"),
    ("drs_zones.ini", "[A]\nDETECTION = soon\n", "DETECTION is not a number"),
    ("admin.ini", None, "No such file"),
    ("drs_zones.ini", "\ufeff[A]\nDETECTION = 0.5\n", "byte-order mark: save it without one"),
])
def test_a_bad_settings_file_is_named_in_one_line(tmp_path, name, content, reason):
    path = shutil.copytree(EXAMPLES, tmp_path / "league") / name
    path.unlink() if content is None else path.write_text(content, encoding="utf-8")
    result = weekend("--settings", path.parent)
    [line] = result.stderr.splitlines()
    assert (result.returncode, result.stdout) == (1, "")
    assert line.startswith(f"{path}: ") and reason in line


def test_the_pictures_are_those_that_the_windows_name(simulator):
    sim = simulator(**read_settings())
    sim.start()
    assert {Path(control.texture) for control in sim.controls if control.texture} == set(ROOT.glob("images/*.png"))


def test_the_rules_that_the_settings_switch_off_are_named_before_the_timeline(tmp_path):
    """A slip in a key's name or in a number switches a rule off, and the weekend runs on without it. A key that no
    rule reads, and a value that is read otherwise than written, are said beside them."""
    league = shutil.copytree(EXAMPLES, tmp_path / "league")
    rules = league / "penalties.ini"
    rules.write_text(rules.read_text().replace("BOXVALE_SPEED = 80", "BOXVALE_SPEED = 80.0")
                     .replace("WHEELS_OUT", "WHEEL_OUT").replace("GAP = 1.0", "GAP = 1,0")
                     .replace("PENALTY_TYPE = 10", "PENALTY_TYPE = SG10"))
    result = weekend("--settings", league)
    assert (result.returncode, result.stderr) == (0, "")
    in_force, off, *said = result.stdout.splitlines()[:6]
    assert in_force == "Rules in force: the pit-exit line, drive-throughs and stop & gos"
    assert off.startswith("Rules off: cutting, pit-lane speeding (by [Speeding] BOXVALE_SPEED = 80.0), "
                          "DRS (by [Drs] GAP = 1,0) (")
    assert said == ["Rulefold: _read_settings - [Cutting] WHEEL_OUT is read by no rule",
                    "Speeding: _read_settings - [Speeding] BOXVALE_SPEED = 80.0 is not understood, so speeding is off",
                    "Crossing: _read_settings - [Crossing] PENALTY_TYPE = SG10 is not understood, so a drive-through",
                    "Wingtel: _read_settings - [Drs] GAP = 1,0 is not understood, so DRS is not controlled"]


# Each row writes one setting of the examples as organisers do; the weekend says it before its timeline.
@pytest.mark.parametrize("text, lines, said", [
    ("track", {"Start = 0.28": "Start = 0,28"}, ["Cutting: _read_settings - [Cutting_Sector_0] Start = 0,28 is not "
                                                 "understood, so the zone is left out, and cuts count everywhere"]),
    ("track", {"Point_2_Z = 40": "Point_2_Z = 40,0"},
     ["Cutting: _read_settings - [Prohibited_Sector_0] Point_2_Z = 40,0 is not understood, so the area is left out"]),
    ("rules", {"SPEED_LIMIT_PENALTY_1 = 95": "SPEED_LIMIT_PENALTY_1 = 95 ; km/h"},
     ["Speeding: _read_settings - [Speeding] SPEED_LIMIT_PENALTY_1 = 95 ; km/h is not understood, so the ladder ends "
      "at step 0"]),
    ("rules", {"SPEED_LIMIT_PENALTY_0 = 86": "SPEED_LIMIT_PENALTY_0 = 86 ; km/h"},
     ["Rules off: pit-lane speeding (by [Speeding] SPEED_LIMIT_PENALTY_0 = 86 ; km/h) (each by its switch, or by a "
      "setting that it needs and cannot read)",
      "Speeding: _read_settings - [Speeding] SPEED_LIMIT_PENALTY_0 = 86 ; km/h is not understood, so speeding is off"]),
    ("rules", {"SPEED_LIMIT_PENALTY_0 = 30": "SPEED_LIMIT_PENALTY_0 = 30 ; km/h"},
     ["Launchet: _read_settings - [Launchet] SPEED_LIMIT_PENALTY_0 = 30 ; km/h is not understood, so a drive-through "
      "at any speed"]),
    ("rules", {"LAPS_TO_TAKE_PENALTY = 3": "LAPS_TO_TAKE_PENALTY = 2 ; laps", "PENALTY_SECONDS = 20": "PENALTY_SECONDS = 30"},
     ["Penalties: _read_settings - [General] LAPS_TO_TAKE_PENALTY = 2 ; laps is not understood, so 3 and 20"]),
    ("admin", {"RACE_START_BEHIND_SC = no": "RACE_START_BEHIND_SC = yes ; rolling start"},
     ["Safety_Car: _read_settings - [Safety_Car] RACE_START_BEHIND_SC = yes ; rolling start is not understood, so no"]),
    ("rules", {"ENABLED_DURING_SAFETY_CAR = no\n# Default: dt.": "ENABLED_DURING_SAFETY_CAR = yes ; SC too\n# Default: dt."},
     ["Wingtel: _read_settings - [Drs] ENABLED_DURING_SAFETY_CAR = yes ; SC too is not understood, so no"]),
    ("rules", {"RACE_TIME_THRESHOLD = 2.5": "RACE_TIME_THRESHOLD = 1,5"},
     ["Cars_On_The_Track: _read_settings - [Blue_Flag] RACE_TIME_THRESHOLD = 1,5 is not understood, so 2.5"]),
    ("track", {"End_Outlap_Norm_Position = 0.85": "End_Outlap_Norm_Position = 0,85"},
     ["Cars_On_The_Track: _read_settings - [Qualify_Blue_Flag] End_Outlap_Norm_Position = 0,85 is not understood, "
      "so 1.0"]),
    ("rules", {"MIN_SLOW_DOWN_RATIO = 0.8": "MIN_SLOW_DOWN_RATIO = 0,8"},
     ["Rules off: cutting (by [Cutting] MIN_SLOW_DOWN_RATIO = 0,8) (each by its switch, or by a setting that it needs "
      "and cannot read)",
      "Cutting: _read_settings - [Cutting] MIN_SLOW_DOWN_RATIO = 0,8 is not understood, so cutting is off"]),
    ("track", {"Exit_Line_Start_Spline_Position = 0.02": "Exit_Line_Start_Spline_Position = 0,02"},
     ["Rules off: the pit-exit line (by [Exit_Boxvale_Area] Exit_Line_Start_Spline_Position = 0,02) (each by its "
      "switch, or by a setting that it needs and cannot read)",
      "Crossing: _read_settings - [Exit_Boxvale_Area] Exit_Line_Start_Spline_Position = 0,02 is not understood, so "
      "crossing is off"]),
    ("rules", {"PENALTY_TYPE = 10": "PENALTY_TYPE = dsq"},
     ["Crossing: _read_settings - [Crossing] PENALTY_TYPE = dsq cannot be used, so a drive-through"]),
    ("rules", {"WHEELS_OUT = 2": "WHEELS_OUT = 5"},
     ["Cutting: _read_settings - [Cutting] WHEELS_OUT = 5 cannot be used, so no cut is ever seen"]),
    ("track", {"[Boxvale]": "[boxvale]"}, ["Circfold: _read_settings - [boxvale] is read by no rule"]),
    ("track", {"Exit_Line_End_Spline_Position = 0.07": "Exit_Line_End_Spline_Position = 7"},
     ["Rules off: the pit-exit line (by [Exit_Boxvale_Area] Exit_Line_End_Spline_Position = 7) (each by its switch, "
      "or by a setting that it needs and cannot read)",
      "Crossing: _read_settings - [Exit_Boxvale_Area] Exit_Line_End_Spline_Position = 7 cannot be used, so crossing "
      "is off"]),
    ("track", {"Start_Spline_Position = 0.95": "Start_Spline_Position = 95"},
     ["Boxvale: _read_settings - [Boxvale] Start_Spline_Position = 95 cannot be used, so the pit entry is learned"]),
    ("track", {"End_Spline_Position = 0.04": "End_Spline_Position = 4"},
     ["Boxvale: _read_settings - [Boxvale] End_Spline_Position = 4 cannot be used, so the pit lane is learned"]),
    ("drs_zones", {"START = 0.55": "START = 55"},
     ["Rules off: DRS (by DRS zone 0: START = 55.0) (each by its switch, or by a setting that it needs and cannot "
      "read)", "Wingtel: _read_settings - DRS zone 0: START = 55.0 cannot be used, so the zone is left out"]),
])
def test_the_weekend_names_the_values_that_are_read_otherwise_than_written(text, lines, said):
    settings = read_settings()
    settings["drs_zones"] = settings["drs_zones"].decode()
    for line, written in lines.items():
        assert settings[text].count("\n" + line + "\n") == 1
        settings[text] = settings[text].replace("\n" + line + "\n", "\n" + written + "\n")
    settings["drs_zones"] = settings["drs_zones"].encode()
    told = []
    with Simulator(cars=CARS, **settings) as sim:
        weekend_script = Weekend(sim, Timeline(sim, write=told.append))
        sim.start()
        weekend_script.name_rules()
    rules_off = said[0] if said[0].startswith("Rules off: ") else "Rules off: none"
    assert told[1:] == [rules_off] + [line for line in said if line != rules_off]


def test_each_example_says_how_a_comment_is_written():
    """A comment after a value makes it a value that is not understood, so each file says where comments go."""
    for name in FILES.values():
        assert "# A comment takes a whole line." in (Path(EXAMPLES) / name).read_text(), name
    assert "If either key is missing or not understood, they\n# are 3 and 20." in (
        Path(EXAMPLES) / FILES["rules"]).read_text()
