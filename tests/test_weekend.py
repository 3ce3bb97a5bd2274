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
    ("admin.ini", "[Safety_Car]\nCAR_MODEL = M\xfcller\n".encode("latin-1"), "line 2 is not UTF-8, which the modules "
     "read: save the file as UTF-8"),
    ("admin.ini", "[Safety_Car]\nCAR_MODEL = M\n\xdcber = 1\n".encode("latin-1"), "line 3 is not UTF-8"),
])
def test_a_bad_settings_file_is_named_in_one_line(tmp_path, name, content, reason):
    path = shutil.copytree(EXAMPLES, tmp_path / "league") / name
    if content is None:
        path.unlink()
    else:
        path.write_bytes(content if isinstance(content, bytes) else content.encode())
    result = weekend("--settings", path.parent)
    [line] = result.stderr.splitlines()
    assert (result.returncode, result.stdout) == (1, "")
    assert line.startswith(f"{path}: ") and reason in line


@pytest.mark.parametrize("name, file", [("track.ini", "track settings"), ("penalties.ini", "penalty settings"),
                                        ("admin.ini", "admin settings")])
def test_a_file_with_the_line_ends_of_old_macs_is_named_once(tmp_path, name, file):
    """A carriage return alone ends no line for the modules, so the whole file is one line."""
    path = shutil.copytree(EXAMPLES, tmp_path / "league") / name
    path.write_bytes(path.read_bytes().replace(b"\n", b"\r"))
    result = weekend("--settings", path.parent)
    assert (result.returncode, result.stderr) == (0, "")
    said = [line for line in result.stdout.splitlines() if "carriage return" in line]
    assert said == [f"{'Circfold' if name == 'track.ini' else 'Rulefold'}: _read_settings - {file} end each line with "
                    "a carriage return alone, so the file is read as one line, and none of its keys counts: save it "
                    "with other line ends"]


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
    assert in_force == ("Rules in force: the pit-exit line, the jump start (step 2 disqualifies, from 80 km/h), "
                        "drive-throughs and stop & gos")
    assert off == ("Rules off: cutting (by penalty settings [Cutting] WHEELS_OUT missing), pit-lane speeding "
                   "(by penalty settings [Speeding] BOXVALE_SPEED = 80.0), DRS (by penalty settings [Drs] GAP = 1,0)")
    assert said == ["Rulefold: _read_settings - penalty settings [Cutting] WHEEL_OUT is read by no rule",
                    "Speeding: _read_settings - penalty settings [Speeding] BOXVALE_SPEED = 80.0 is not understood, so "
                    "speeding is off",
                    "Crossing: _read_settings - penalty settings [Crossing] PENALTY_TYPE = SG10 is not understood, so "
                    "a drive-through",
                    "Wingtel: _read_settings - penalty settings [Drs] GAP = 1,0 is not understood, so DRS is not "
                    "controlled"]


# Each row writes one setting of the examples as organisers do; the weekend says it before its timeline.
@pytest.mark.parametrize("text, lines, said", [
    ("track", {"Start = 0.28": "Start = 0,28"}, ["Cutting: _read_settings - track settings [Cutting_Sector_0] Start = "
                                                 "0,28 is not "
                                                 "understood, so the zone is left out, and cuts count everywhere"]),
    ("track", {"Point_2_Z = 40": "Point_2_Z = 40,0"},
     ["Cutting: _read_settings - track settings [Prohibited_Sector_0] Point_2_Z = 40,0 is not understood, so the area "
      "is left out, "
      "and run-off passes are not penalised"]),
    ("rules", {"SPEED_LIMIT_PENALTY_1 = 95": "SPEED_LIMIT_PENALTY_1 = 95 ; km/h"},
     ["Speeding: _read_settings - penalty settings [Speeding] SPEED_LIMIT_PENALTY_1 = 95 ; km/h is not understood, so "
      "the ladder ends "
      "at step 0, which then takes every speed"]),
    ("rules", {"SPEED_LIMIT_PENALTY_0 = 86": "SPEED_LIMIT_PENALTY_0 = 86 ; km/h"},
     ["Rules off: pit-lane speeding (by penalty settings [Speeding] SPEED_LIMIT_PENALTY_0 = 86 ; km/h)",
      "Speeding: _read_settings - penalty settings [Speeding] SPEED_LIMIT_PENALTY_0 = 86 ; km/h is not understood, so "
      "speeding is off"]),
    ("rules", {"SPEED_LIMIT_PENALTY_0 = 30": "SPEED_LIMIT_PENALTY_0 = 30 ; km/h"},
     ["Launchet: _read_settings - penalty settings [Launchet] SPEED_LIMIT_PENALTY_0 = 30 ; km/h is not understood, so "
      "a drive-through "
      "at any speed"]),
    ("rules", {"LAPS_TO_TAKE_PENALTY = 3": "LAPS_TO_TAKE_PENALTY = 2 ; laps", "PENALTY_SECONDS = 20": "PENALTY_SECONDS = 30"},
     ["Penalties: _read_settings - penalty settings [General] LAPS_TO_TAKE_PENALTY = 2 ; laps is not understood, so 3 "
      "and 20"]),
    ("admin", {"RACE_START_BEHIND_SC = no": "RACE_START_BEHIND_SC = yes ; rolling start"},
     ["Safety_Car: _read_settings - admin settings [Safety_Car] RACE_START_BEHIND_SC = yes ; rolling start is not "
      "understood, so no"]),
    ("rules", {"ENABLED_DURING_SAFETY_CAR = no\n# Default: dt.": "ENABLED_DURING_SAFETY_CAR = yes ; SC too\n# Default: dt."},
     ["Wingtel: _read_settings - penalty settings [Drs] ENABLED_DURING_SAFETY_CAR = yes ; SC too is not understood, so "
      "no"]),
    ("rules", {"RACE_TIME_THRESHOLD = 2.5": "RACE_TIME_THRESHOLD = 1,5"},
     ["Cars_On_The_Track: _read_settings - penalty settings [Blue_Flag] RACE_TIME_THRESHOLD = 1,5 is not understood, "
      "so 2.5"]),
    ("track", {"End_Outlap_Norm_Position = 0.85": "End_Outlap_Norm_Position = 0,85"},
     ["Cars_On_The_Track: _read_settings - track settings [Qualify_Blue_Flag] End_Outlap_Norm_Position = 0,85 is not "
      "understood, "
      "so 1.0"]),
    ("rules", {"MIN_SLOW_DOWN_RATIO = 0.8": "MIN_SLOW_DOWN_RATIO = 0,8"},
     ["Rules off: cutting (by penalty settings [Cutting] MIN_SLOW_DOWN_RATIO = 0,8)",
      "Cutting: _read_settings - penalty settings [Cutting] MIN_SLOW_DOWN_RATIO = 0,8 is not understood, so cutting is "
      "off"]),
    ("track", {"Exit_Line_Start_Spline_Position = 0.02": "Exit_Line_Start_Spline_Position = 0,02"},
     ["Rules off: the pit-exit line (by track settings [Exit_Boxvale_Area] Exit_Line_Start_Spline_Position = 0,02)",
      "Crossing: _read_settings - track settings [Exit_Boxvale_Area] Exit_Line_Start_Spline_Position = 0,02 is not "
      "understood, so "
      "crossing is off"]),
    ("rules", {"PENALTY_TYPE = 10": "PENALTY_TYPE = dsq"},
     ["Crossing: _read_settings - penalty settings [Crossing] PENALTY_TYPE = dsq cannot be used, so a drive-through"]),
    ("rules", {"TOTAL_CUT_WARNINGS = 1": "TOTAL_CUT_WARNINGS = -1"},
     ["Cutting: _read_settings - penalty settings [Cutting] TOTAL_CUT_WARNINGS = -1 cannot be used, so the first cut "
      "is penalised"]),
    ("rules", {"WHEELS_OUT = 2": "WHEELS_OUT = 5"},
     ["Rules off: cutting (by penalty settings [Cutting] WHEELS_OUT = 5)",
      "Cutting: _read_settings - penalty settings [Cutting] WHEELS_OUT = 5 cannot be used, so no cut is ever seen"]),
    ("track", {"[Boxvale]": "[boxvale]"}, ["Circfold: _read_settings - track settings [boxvale] is read by no rule"]),
    ("track", {"Exit_Line_End_Spline_Position = 0.07": "Exit_Line_End_Spline_Position = 7"},
     ["Rules off: the pit-exit line (by track settings [Exit_Boxvale_Area] Exit_Line_End_Spline_Position = 7)",
      "Crossing: _read_settings - track settings [Exit_Boxvale_Area] Exit_Line_End_Spline_Position = 7 cannot be used, "
      "so crossing "
      "is off (if it is a percent, write 0.07)"]),
    ("track", {"Start_Spline_Position = 0.95": "Start_Spline_Position = 95"},
     ["Boxvale: _read_settings - track settings [Boxvale] Start_Spline_Position = 95 cannot be used, so the pit entry "
      "is learned "
      "(if it is a percent, write 0.95)"]),
    ("track", {"End_Spline_Position = 0.04": "End_Spline_Position = 4"},
     ["Boxvale: _read_settings - track settings [Boxvale] End_Spline_Position = 4 cannot be used, so the pit lane is "
      "learned "
      "(if it is a percent, write 0.04)"]),
    ("drs_zones", {"START = 0.55": "START = 55"},
     ["Rules off: DRS (by DRS zones [ZONE_0] START = 55)", "Wingtel: _read_settings - DRS zones [ZONE_0] START = 55 cannot be used, so the zone is left out (if it "
      "is a percent, write 0.55)"]),
    # A ratio or a place on the lap beyond its range, and one that is likely a percent.
    ("rules", {"MIN_SLOW_DOWN_RATIO = 0.8": "MIN_SLOW_DOWN_RATIO = 80",
               "QUALIFY_SLOW_DOWN_SPEED_RATIO = 0.9": "QUALIFY_SLOW_DOWN_SPEED_RATIO = 90"},
     ["Cutting: _read_settings - penalty settings [Cutting] MIN_SLOW_DOWN_RATIO = 80 cannot be used, so every cut is "
      "excused, as if the "
      "driver had lifted (if it is a percent, write 0.8)",
      "Cutting: _read_settings - penalty settings [Cutting] QUALIFY_SLOW_DOWN_SPEED_RATIO = 90 cannot be used, so "
      "running wide in a "
      "last sector never loses the next lap (if it is a percent, write 0.9)"]),
    ("track", {"Start = 0.28": "Start = 28", "End = 0.34": "End = 34"},
     ["Cutting: _read_settings - track settings [Cutting_Sector_0] Start = 28 cannot be used, so no cut in this zone "
      "is ever judged "
      "(if it is a percent, write 0.28)",
      "Cutting: _read_settings - track settings [Cutting_Sector_0] End = 34 cannot be used, so no cut in this zone is "
      "ever judged "
      "(if it is a percent, write 0.34)"]),
    ("track", {"Start = 0.9": "Start = 90", "End_Outlap_Norm_Position = 0.85": "End_Outlap_Norm_Position = 85"},
     ["Speeding: _read_settings - track settings [No_Entry_Boxvale_Area] Start = 90 cannot be used, so the approach to "
      "the pit entry "
      "lies on no lap, and its display shows out of place (if it is a percent, write 0.9)",
      "Cars_On_The_Track: _read_settings - track settings [Qualify_Blue_Flag] End_Outlap_Norm_Position = 85 cannot be "
      "used, so the "
      "end of the out-lap is never reached (if it is a percent, write 0.85)"]),
    ("admin track", {"RACE_START_BEHIND_SC = no": "RACE_START_BEHIND_SC = yes",
                     "NORMALIZED_LIGHT_OFF_POSITION = 0.6": "NORMALIZED_LIGHT_OFF_POSITION = 60"},
     ["Safety_Car: _read_settings - track settings [Safety_Car] NORMALIZED_LIGHT_OFF_POSITION = 60 cannot be used, so "
      "the lights "
      "never go off, and a rolling start never turns green (if it is a percent, write 0.6)"]),
    # The admin's marks, which hold over the track's when both are given.
    ("admin", {"RACE_START_BEHIND_SC = no": "RACE_START_BEHIND_SC = yes",
               "# NORMALIZED_LIGHT_OFF_POSITION = 0.6": "NORMALIZED_LIGHT_OFF_POSITION = 2.5",
               "# NORMALIZED_START_POSITION = 0.99": "NORMALIZED_START_POSITION = 0.99"},
     ["Safety_Car: _read_settings - admin settings [Safety_Car] NORMALIZED_LIGHT_OFF_POSITION = 2.5 cannot be used, "
      "so the lights never go off, and a rolling start never turns green (if it is a percent, write 0.025)"]),
    # A family with a member missing: where the outline or the ladder ends, and what is left unread after it.
    ("track", {"Point_2_Z = 40": ""},
     ["Cutting: _read_settings - track settings [Prohibited_Sector_0] Point_2_Z is missing beside Point_2_X = 1550, so "
      "the area is "
      "left out, and run-off passes are not penalised"]),
    ("track", {"Point_3_Y = 3": ""},
     ["Rules off: the pit-exit line (by track settings [Exit_Boxvale_Area] Point_3_Y missing)",
      "Crossing: _read_settings - track settings [Exit_Boxvale_Area] Point_3_Y is missing beside Point_3_X = 90, so "
      "crossing is off"]),
    ("track", {"Point_3_Y = 3": "Point_3_Y = 3\nPoint_5_X = x"},
     ["Crossing: _read_settings - track settings [Exit_Boxvale_Area] Point_4_X and Point_4_Y are missing, so the "
      "outline ends at "
      "point 3, and Point_5_X is left unread"]),
    # A coordinate that is not understood, with its partner missing, after a whole outline.
    ("track", {"Point_3_Y = 3": "Point_3_Y = 3\nPoint_4_X = x"},
     ["Crossing: _read_settings - track settings [Exit_Boxvale_Area] Point_4_X = x is not understood, and Point_4_Y "
      "is missing beside it, so the outline ends at point 3"]),
    ("track", {"Point_1_X = 4750": ""},
     ["Speeding: _read_settings - track settings [No_Entry_Boxvale_Area] Point_1_X is missing beside Point_1_Z = 3, so "
      "there is no "
      "no-entry area, and the approach display also shows to a car that stays out, and Point_2_X to Point_3_Z are left "
      "unread"]),
    ("rules", {"SPEED_LIMIT_PENALTY_2 = 140": ""},
     ["Speeding: _read_settings - penalty settings [Speeding] SPEED_LIMIT_PENALTY_2 is missing beside PENALTY_TYPE_2 = "
      "sg10, so the "
      "ladder ends at step 1, which then takes every speed above 86 km/h, and PENALTY_TYPE_3 to SPEED_LIMIT_PENALTY_3 "
      "are left unread"]),
    ("rules", {"SPEED_LIMIT_PENALTY_2 = 140": "SPEED_LIMIT_PENALTY_2 = 90"},
     ["Speeding: _read_settings - penalty settings [Speeding] SPEED_LIMIT_PENALTY_2 = 90 cannot be used, so step 2 is "
      "never reached, as "
      "its limit is not above step 1's 95"]),
    ("rules", {**{f"{key}_{step} = {value}": "" for step, values in enumerate([(5, 86), ("dt", 95), ("sg10", 140),
                                                                               ("dsq", 999)])
                  for key, value in zip(("PENALTY_TYPE", "SPEED_LIMIT_PENALTY"), values)},
               "# DRIVE_THROUGH_SPEED_LIMIT = 90": "", "# STOPNGO_20_SPEED_LIMIT = 130": "STOPNGO_20_SPEED_LIMIT = x"},
     ["Rules off: pit-lane speeding (by penalty settings [Speeding] DRIVE_THROUGH_SPEED_LIMIT and "
      "STOPNGO_10_SPEED_LIMIT missing)",
      "Speeding: _read_settings - penalty settings [Speeding] DRIVE_THROUGH_SPEED_LIMIT and STOPNGO_10_SPEED_LIMIT are "
      "missing beside "
      "STOPNGO_20_SPEED_LIMIT = x, so speeding is off",
      "Speeding: _read_settings - penalty settings [Speeding] STOPNGO_20_SPEED_LIMIT = x is not understood, so "
      "speeding is off"]),
    # An indented line, which the format joins to the key above.
    ("rules", {"WHEELS_OUT = 2": "\tWHEELS_OUT = 2"},
     ["Rules off: cutting (by penalty settings [Cutting] TOTAL_CUT_WARNINGS = 1 + the indented line \"WHEELS_OUT = "
      "2\")",
      "Cutting: _read_settings - penalty settings [Cutting] TOTAL_CUT_WARNINGS = 1 + the indented line \"WHEELS_OUT = "
      "2\" is not "
      "understood, so cutting is off"]),
    ("track", {"Start = 0.28": "\tStart = 0.28"},
     ["Cutting: _read_settings - track settings [Cutting_Sector_0] Start is missing beside End = 0.34 (its line is "
      "indented, so it is "
      "read as part of Name = Chicane + the indented line \"Start = 0.28\"), so the zone is left out, and cuts count "
      "everywhere"]),
    # A value that another shadows, or that its rule passes over without its partner.
    ("rules admin", {"RACE_TIME_THRESHOLD = 2.5": "RACE_TIME_THRESHOLD = 1.5", "# [Blue_Flag]": "[Blue_Flag]"},
     ["Cars_On_The_Track: _read_settings - penalty settings [Blue_Flag] RACE_TIME_THRESHOLD = 1.5 and "
      "QUALIFY_TIME_THRESHOLD = 2.5 are "
      "not used, so 2.5, as the admin settings have a [Blue_Flag] that leaves them out"]),
    ("rules", {"# This section may also be named [DRS].": "[DRS]\nGAP = 2"},
     ["Wingtel: _read_settings - penalty settings [DRS] is not used, so [Drs] holds the rules"]),
    ("rules", {"# DRIVE_THROUGH_SPEED_LIMIT = 90": "DRIVE_THROUGH_SPEED_LIMIT = 90"},
     ["Speeding: _read_settings - penalty settings [Speeding] DRIVE_THROUGH_SPEED_LIMIT = 90 is not used, so the "
      "numbered steps hold"]),
    ("admin", {"GUIDs = 2001": "GUIDs = 2001\nID = 1001"},
     ["Rulefold: _read_settings - admin settings [No_Penalty] ID = 1001 is not used, so the list is that of GUIDs"]),
    ("track", {"Double_Outlap = no": "Double_Outlap = no\nStart_Penalty_Spline_Position = 0.97"},
     ["Boxvale: _read_settings - track settings [Boxvale] End_Penalty_Spline_Position is missing beside "
      "Start_Penalty_Spline_Position "
      "= 0.97, so the usual serving lines hold"]),
    ("track", {"Start = 0.9": ""},
     ["Speeding: _read_settings - track settings [No_Entry_Boxvale_Area] Start is missing beside Point_0_X = 4500, so "
      "no car is ever "
      "seen in the area, and the approach display also shows to a car that stays out"]),
    # A blank, a comma or quotes in a list or a name.
    ("rules", {"OMIT_CARS = kart;tourer": "OMIT_CARS = kart; formula"},
     ["Wingtel: _read_settings - penalty settings [Drs] OMIT_CARS = kart; formula cannot be used, so \" formula\" with "
      "its blank names "
      "nothing, and DRS is still controlled for that car"]),
    ("admin", {"GUIDs = 2001": "GUIDs = 2001,1001"},
     ["Rulefold: _read_settings - admin settings [No_Penalty] GUIDs = 2001,1001 cannot be used, so 2001,1001 with its "
      "comma names "
      "nothing, and no driver that it names is exempt"]),
    ("admin", {"CAR_MODEL = safety_car": "CAR_MODEL = \"safety_car\""},
     ["Safety_Car: _read_settings - admin settings [Safety_Car] CAR_MODEL = \"safety_car\" cannot be used, so "
      "\"safety_car\" with "
      "its quotes names nothing, and the safety car stays in the rolling-start field and gives DRS to a car behind "
      "it"]),
    # Items parted otherwise than by semicolons, two names for one, and a GUID as a spreadsheet writes it.
    ("rules", {"OMIT_CARS = kart;tourer": "OMIT_CARS = kart tourer"},
     ["Wingtel: _read_settings - penalty settings [Drs] OMIT_CARS = kart tourer cannot be used, so \"kart tourer\" "
      "with its blank names nothing, and DRS is still controlled for that car"]),
    ("admin", {"GUIDs = 2001;2002": "GUIDs = 2001/2002"},
     ["Stewdesk: _read_settings - admin settings [Admin] GUIDs = 2001/2002 cannot be used, so 2001/2002 with its "
      "slash names nothing, and no driver that it names is an administrator"]),
    ("admin", {"GUIDs = 2001": "GUIDs = 7.65612E+16"},
     ["Rulefold: _read_settings - admin settings [No_Penalty] GUIDs = 7.65612E+16 cannot be used, so 7.65612E+16 "
      "with its exponent names nothing, and no driver that it names is exempt"]),
    ("admin", {"CAR_MODEL = safety_car": "CAR_MODEL = safety_car;safety_car_2"},
     ["Safety_Car: _read_settings - admin settings [Safety_Car] CAR_MODEL = safety_car;safety_car_2 cannot be used, "
      "so safety_car;safety_car_2 with its semicolon names nothing, and the safety car stays in the rolling-start "
      "field and gives DRS to a car behind it"]),
    # The switches, each named as written.
    ("rules", {"ENABLE_CUTTING_PENALTIES = yes": "ENABLE_CUTTING_PENALTIES = no",
               "ENABLE_CROSSING_PENALTIES = yes": "ENABLE_CROSSING_PENALTIES = Off"},
     ["Rules off: cutting (by penalty settings [General] ENABLE_CUTTING_PENALTIES = no), the pit-exit line (by penalty "
      "settings [General] ENABLE_CROSSING_PENALTIES = Off)"]),
    # A rule that is off for what is neither its switch nor a setting that it cannot read.
    ("rules", {"OMIT_CARS = kart;tourer": "OMIT_CARS = kart;formula"},
     ["Rules off: DRS (for the car model formula, which OMIT_CARS names)"]),
    ("drs_zones", {"[ZONE_0]": "", "DETECTION = 0.50": "", "START = 0.55": "", "END = 0.65": ""},
     ["Rules off: DRS (no zone in the DRS zones)"]),
    # A ladder numbered from 1.
    ("rules", {f"{key}_{step} = {value}": f"{key}_{step + 1} = {value}"
               for step, values in enumerate([(5, 86), ("dt", 95), ("sg10", 140), ("dsq", 999)])
               for key, value in zip(("PENALTY_TYPE", "SPEED_LIMIT_PENALTY"), values)},
     ["Rules off: pit-lane speeding (by penalty settings [Speeding] PENALTY_TYPE_0 and SPEED_LIMIT_PENALTY_0 missing)",
      "Speeding: _read_settings - penalty settings [Speeding] PENALTY_TYPE_0 and SPEED_LIMIT_PENALTY_0 are missing, so "
      "speeding is off, "
      "and PENALTY_TYPE_1 to SPEED_LIMIT_PENALTY_4 are left unread"]),
    # A section whose name has a blank around it, which stands for no section.
    ("track", {"[Cutting_Sector_0]": "[Cutting_Sector_0 ]"},
     ["Circfold: _read_settings - track settings [Cutting_Sector_0 ] is read by no rule, as its blank keeps it from "
      "standing for [Cutting_Sector_0], so the zone is left out, and cuts count everywhere"]),
    ("rules", {"[Cutting]": "[Cutting ]"},
     ["Rules off: cutting (by penalty settings [Cutting ] with its blank, in place of [Cutting])",
      "Rulefold: _read_settings - penalty settings [Cutting ] is read by no rule, as its blank keeps it from standing "
      "for [Cutting], so cutting is off"]),
    # A [DEFAULT] section, whose keys count in every section, in one line.
    ("track", {"[Boxvale]": "[DEFAULT]\nCAR_MODEL = safety_car\n[Boxvale]"},
     ["Circfold: _read_settings - track settings [DEFAULT] is read by no rule, but its keys count in every section: "
      "['CAR_MODEL']"]),
    # A DRS zone written backwards, around its own detection line.
    ("drs_zones", {"START = 0.55": "START = 0.65", "END = 0.65": "END = 0.55"},
     ["Wingtel: _read_settings - DRS zones [ZONE_0] START = 0.65 and END = 0.55 cannot be used, so the zone runs from "
      "0.65 "
      "across the line to 0.55, over its own detection line at 0.50"]),
    # A key of a group that is missing, named rather than the others that are then not read.
    ("track", {"Start_Spline_Position = 0.95": "", "Start_Position_Y = 0": "Start_Position_Y = zero"},
     ["Boxvale: _read_settings - track settings [Boxvale] Start_Spline_Position is missing beside Start_Position_X = "
      "4750, so the pit "
      "entry is learned"]),
    ("rules", {"LAPS_TO_TAKE_PENALTY = 3": "", "PENALTY_SECONDS = 20": "PENALTY_SECONDS = 20 s"},
     ["Penalties: _read_settings - penalty settings [General] LAPS_TO_TAKE_PENALTY is missing beside PENALTY_SECONDS = "
      "20 s, so 3 and "
      "20"]),
    # A number that the rule maps to another, said with what is used.
    ("rules", {"LAPS_TO_TAKE_PENALTY = 3": "LAPS_TO_TAKE_PENALTY = 300"},
     ["Penalties: _read_settings - penalty settings [General] LAPS_TO_TAKE_PENALTY = 300 cannot be used, so 254"]),
    # The documented way to switch drive-throughs and stop & gos off, with the rule whose penalty is one of them.
    ("rules", {"LAPS_TO_TAKE_PENALTY = 3": "LAPS_TO_TAKE_PENALTY = 0"},
     ["Rules off: DRS (by penalty settings [General] LAPS_TO_TAKE_PENALTY = 0), drive-throughs and stop & gos (by "
      "penalty settings [General] LAPS_TO_TAKE_PENALTY = 0)"]),
    ("rules", {"LAPS_TO_TAKE_PENALTY = 3": "LAPS_TO_TAKE_PENALTY = -1"},
     ["Rules off: DRS (by penalty settings [General] LAPS_TO_TAKE_PENALTY = -1), drive-throughs and stop & gos (by "
      "penalty settings [General] LAPS_TO_TAKE_PENALTY = -1)",
      "Penalties: _read_settings - penalty settings [General] LAPS_TO_TAKE_PENALTY = -1 cannot be used, so "
      "drive-throughs and stop & "
      "gos are off"]),
    ("rules", {"PENALTY_SECONDS = 20": "PENALTY_SECONDS = -20"},
     ["Penalties: _read_settings - penalty settings [General] PENALTY_SECONDS = -20 cannot be used, so a drive-through "
      "open at the flag takes 20 seconds off the final time"]),
    # Laps that the ledger does not use without its seconds: it keeps its defaults.
    ("rules", {"LAPS_TO_TAKE_PENALTY = 3": "LAPS_TO_TAKE_PENALTY = 0", "PENALTY_SECONDS = 20": ""},
     ["Penalties: _read_settings - penalty settings [General] PENALTY_SECONDS is missing beside LAPS_TO_TAKE_PENALTY = "
      "0, so 3 and 20"]),
    ("rules", {"LAPS_TO_TAKE_PENALTY = 3": "LAPS_TO_TAKE_PENALTY = -1", "PENALTY_SECONDS = 20": "PENALTY_SECONDS = 20 s"},
     ["Penalties: _read_settings - penalty settings [General] PENALTY_SECONDS = 20 s is not understood, so 3 and 20"]),
    ("rules", {"LAPS_TO_TAKE_PENALTY = 3": "LAPS_TO_TAKE_PENALTY = 300", "PENALTY_SECONDS = 20": ""},
     ["Penalties: _read_settings - penalty settings [General] PENALTY_SECONDS is missing beside LAPS_TO_TAKE_PENALTY = "
      "300, so 3 and 20"]),
    ("rules", {"GAP = 1.0": "GAP = 0", "ENABLED_AFTER_LAPS = 2": "ENABLED_AFTER_LAPS = 1"},
     ["Wingtel: _read_settings - penalty settings [Drs] GAP = 0 cannot be used, so 1",
      "Wingtel: _read_settings - penalty settings [Drs] ENABLED_AFTER_LAPS = 1 cannot be used, so 2"]),
])
def test_the_weekend_names_the_values_that_are_read_otherwise_than_written(text, lines, said):
    settings = read_settings()
    settings["drs_zones"] = settings["drs_zones"].decode()
    for line, written in lines.items():
        [name] = [name for name in text.split() if "\n" + line + "\n" in settings[name]]
        assert settings[name].count("\n" + line + "\n") == 1
        settings[name] = settings[name].replace("\n" + line + "\n", "\n" + written + "\n")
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


# The cause of each judging rule's penalties, as a penalty sent to the server names it.
CAUSES = {"cutting": b"cut", "pit-lane speeding": b"speed", "the pit-exit line": b"cross", "the jump start": b"jump",
          "DRS": b"drs"}


def rules_that_act(told):
    """The rules whose offence in the weekend kept a verdict: a penalty sent, or a disqualification commanded."""
    sent = [bytes.fromhex(line.split(" sent   ")[1].split(" ", 1)[1]) for line in told
            if " sent   addPenalty" in line]
    disqualified = any(" said   KQ>Disqualified" in line for line in told)
    return {rule for rule, cause in CAUSES.items()
            if any(cause in payload for payload in sent) or (rule == "the jump start" and disqualified)}


# Each summary, and the weekend's one offence of each rule: a rule in force keeps its verdict, one off keeps none.
@pytest.mark.parametrize("text, lines, summary", [
    ("rules", {"WHEELS_OUT = 2": "WHEELS_OUT = 4"},
     ["Rules in force: pit-lane speeding, the pit-exit line, the jump start (step 2 disqualifies, from 80 km/h), DRS, "
      "drive-throughs and stop & gos",
      "Rules off: cutting (by penalty settings [Cutting] WHEELS_OUT = 4)"]),
    # Speeding at 103 km/h and the start at 12 km/h take steps that act without the ledger; the steps that do not are
    # named.
    ("rules", {"LAPS_TO_TAKE_PENALTY = 3": "LAPS_TO_TAKE_PENALTY = 0", "PENALTY_TYPE_2 = sg10": "PENALTY_TYPE_2 = 10",
               "PENALTY_TYPE_0 = dt": "PENALTY_TYPE_0 = dsq"},
     ["Rules in force: cutting, pit-lane speeding (step 1 off by penalty settings [General] LAPS_TO_TAKE_PENALTY = 0), "
      "the pit-exit line, the jump start (step 0 disqualifies, below 30 km/h; step 1 off by penalty settings [General] "
      "LAPS_TO_TAKE_PENALTY = 0)",
      "Rules off: DRS (by penalty settings [General] LAPS_TO_TAKE_PENALTY = 0), drive-throughs and stop & gos (by "
      "penalty settings [General] LAPS_TO_TAKE_PENALTY = 0)"]),
    # A cut still costs its lap in qualifying, so cutting whose race penalty the ledger drops is off in a race alone.
    ("rules", {"LAPS_TO_TAKE_PENALTY = 3": "LAPS_TO_TAKE_PENALTY = 0", "PENALTY_TYPE = 5": "PENALTY_TYPE = dt",
               "PENALTY_TYPE_2 = sg10": "PENALTY_TYPE_2 = 10", "PENALTY_TYPE_0 = dt": "PENALTY_TYPE_0 = dsq"},
     ["Rules in force: pit-lane speeding (step 1 off by penalty settings [General] LAPS_TO_TAKE_PENALTY = 0), the "
      "pit-exit line, the jump start (step 0 disqualifies, below 30 km/h; step 1 off by penalty settings [General] "
      "LAPS_TO_TAKE_PENALTY = 0)",
      "Rules off: cutting (in a race, by penalty settings [General] LAPS_TO_TAKE_PENALTY = 0), DRS (by penalty "
      "settings [General] LAPS_TO_TAKE_PENALTY = 0), drive-throughs and stop & gos (by penalty settings [General] "
      "LAPS_TO_TAKE_PENALTY = 0)"]),
    ("rules", {f"ENABLE_{rule}_PENALTIES = yes": f"ENABLE_{rule}_PENALTIES = no"
               for rule in ("CUTTING", "SPEEDING", "DRS", "CROSSING")},
     ["Rules in force: the jump start (step 2 disqualifies, from 80 km/h), drive-throughs and stop & gos",
      "Rules off: cutting (by penalty settings [General] ENABLE_CUTTING_PENALTIES = no), pit-lane speeding (by penalty "
      "settings [General] ENABLE_SPEEDING_PENALTIES = no), the pit-exit line (by penalty settings [General] "
      "ENABLE_CROSSING_PENALTIES = no), DRS (by penalty settings [General] ENABLE_DRS_PENALTIES = no)"]),
    ("rules", {"[General]": "[General ]"},
     ["Rules in force: the jump start (step 2 disqualifies, from 80 km/h), drive-throughs and stop & gos",
      "Rules off: " + ", ".join(f"{rule} (by penalty settings [General ] with its blank, in place of [General])"
                                for rule in ("cutting", "pit-lane speeding", "the pit-exit line", "DRS"))]),
    ("rules", {"[Cutting]": "[Cutting ]"},
     ["Rules in force: pit-lane speeding, the pit-exit line, the jump start (step 2 disqualifies, from 80 km/h), DRS, "
      "drive-throughs and stop & gos",
      "Rules off: cutting (by penalty settings [Cutting ] with its blank, in place of [Cutting])"]),
])
def test_the_rules_in_force_act_and_those_off_do_not(text, lines, summary):
    settings = read_settings()
    for line, written in lines.items():
        assert settings[text].count("\n" + line + "\n") == 1
        settings[text] = settings[text].replace("\n" + line + "\n", "\n" + written + "\n")
    told = []
    with Simulator(cars=CARS, **settings) as sim:
        Weekend(sim, Timeline(sim, write=told.append)).run()
    assert told[:2] == summary
    in_force = {rule for rule in CAUSES if any(named.startswith(rule) for named in summary[0][16:].split(", "))}
    assert rules_that_act(told) == in_force
    # Off in a race alone, cutting still costs a qualifying lap.
    assert any(" said   KQ:Invalid qualify time" in line for line in told) == ("cutting (by" not in summary[1])
