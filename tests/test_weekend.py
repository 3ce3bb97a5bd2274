"""The whole system, as `make race` runs it."""

import shutil
import subprocess
import sys
from pathlib import Path

import pytest
from PIL import Image

from settings_files import EXAMPLES, read_settings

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
    ("penalties.ini", "[General]\n", "enable_crossing_penalties"),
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
