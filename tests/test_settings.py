import configparser
import contextlib
import re

import pytest

import circfold
import rulefold
from app_entry import App
from settings_files import read_settings
from support import ini, logged
from world import RACE

UNREADABLE = object()


def document(text):
    parsed = rulefold.Settings_Document()
    parsed.read_string(text)
    return parsed


@pytest.mark.parametrize("read, text, value", [
    ("getint", "+007", 7),
    ("getint", "-9223372036854775808", -2**63),
    ("getint", "9223372036854775808", UNREADABLE),
    ("getint", "1_000", UNREADABLE),
    ("getint", "3.5", UNREADABLE),
    ("getint", "+-3", UNREADABLE),
    ("getint", "", UNREADABLE),
    ("getint", "3 ; laps", UNREADABLE),
    ("getfloat", "-.5e1", -5.0),
    ("getfloat", "1e-999", 0.0),
    ("getfloat", "1e999", UNREADABLE),
    ("getfloat", "1_0.5", UNREADABLE),
    ("getfloat", "nan", UNREADABLE),
    ("getfloat", "inf", UNREADABLE),
    ("getfloat", "1\n  2", UNREADABLE),
    ("getboolean", "On", True),
    ("getboolean", "2", UNREADABLE),
    ("get", "%(base)s%% = x", "7% = x"),
    ("get", "50%", UNREADABLE),
])
def test_values_of_the_dialect(read, text, value):
    parsed = document(f"[DEFAULT]\nbase: 7\n# comment\n[A]\nKEY = {text}\n")
    if value is UNREADABLE:
        with pytest.raises((ValueError, configparser.Error)):
            getattr(parsed, read)("A", "key")
    else:
        assert getattr(parsed, read)("A", "key") == value


def test_a_section_name_ends_at_the_first_bracket():
    parsed = document("[z]\n[a]b]\n[DEFAULT]\n")
    assert parsed.sections() == ["z", "a"]
    assert [parsed.has_section(name) for name in ("a", "A", "DEFAULT")] == [True, False, False]


@pytest.mark.parametrize("broken", ["k = 1", "[A]\n[A]", "[A]\nk = 1\nK = 2", "[A]\nwords", "\ufeff[A]\nk = 1"])
@pytest.mark.parametrize("attribute", ["rulefold_content", "ac_settings_content", "circfold_content"])
def test_a_broken_text_fails_the_start_names_its_attribute_and_fills_nothing(simulator, broken, attribute):
    sim = simulator()
    setattr(sim.context, attribute, broken)
    app = App(sim.context, ["rulefold", "circfold"])
    holder = app.circfold if attribute == "circfold_content" else app.rulefold
    with pytest.raises(configparser.Error, match=f"'{attribute}'"):
        holder._ac_main()
    assert (holder._read(), holder._get_config().sections()) == (False, [])
    if holder is app.circfold:
        assert holder.track_name == "brackwell"
    assert sim.log == []


def test_with_no_settings_every_rule_is_off_and_the_rest_runs(simulator):
    """As when the downloads have failed: the texts are empty."""
    sim = simulator()
    sim.start()
    for component, line in [("Cutting", "_read_settings - cutting NOT enabled"),
                            ("Speeding", "_read_settings - speeding NOT enabled"),
                            ("Crossing", "_read_settings - crossing not enabled"),
                            ("Wingtel", "DRS penalties not enabled")]:
        assert line in logged(sim, component)
    sim.new_session(RACE)
    sim.start_race()
    sim.drive(100)
    sim.app.red_flag()
    sim.frame()
    assert (sim.shown("Flag"), sim.shown("Admin")) == (["RedFlag"], ["Login"])


def test_getters_answer_a_value_or_none_or_fail(started):
    rules = started(
        rules=ini(General={"ENABLE_CUTTING_PENALTIES": "yes", "ENABLE_SPEEDING_PENALTIES": "no",
                           "LAPS_TO_TAKE_PENALTY": 3.5, "PENALTY_SECONDS": 25}),
        admin=ini(Safety_Car={"NORMALIZED_LIGHT_OFF_POSITION": 0.7, "NORMALIZED_START_POSITION": 0.9,
                              "GREEN_LIGHT_DELAY": "soon"},
                  Orbisca={"MANDATORY": 1, "DISTANCE_THRESHOLD": 1, "WORLD_ZOOM": 2, "OPACITY_THRESHOLD": 3,
                           "FRONT_FADE_OUT_ARC": 4, "FRONT_FADE_ANGLE": 5, "CAR_LENGHT": 4.5, "CAR_WIDTH": 2}),
    ).app.rulefold
    expected = {"cutting": True, "speeding": False, "seconds": 25, "normalized_light_off_position": 0.7,
                "normalized_start_position": 0.9, "green_light_delay": None, "orbisca_mandatory": True,
                "orbisca_distance_threshold": 1, "orbisca_world_zoom": 2, "orbisca_opacity_threshold": 3,
                "orbisca_front_fade_out_arc": 4, "orbisca_front_fade_angle": 5, "orbisca_cars_dimensions": (4.5, 2)}
    assert {name: getattr(rules, "_get_" + name)() for name in expected} == expected
    with pytest.raises(ValueError):
        rules._get_laps()
    with pytest.raises(configparser.NoOptionError):
        rules._get_crossing()
    half_a_car = started(admin=ini(Orbisca={"CAR_LENGHT": 4.5})).app.rulefold
    assert half_a_car._get_orbisca_cars_dimensions() == (None, None)
    assert rulefold.Rulefold(None)._get_green_light_delay() is None


@pytest.mark.parametrize("switch, version, mandatory", [
    ("no", "2.0", False), ("yes", None, True), ("maybe", "2.0", True), (None, "", False), (None, None, False)])
def test_the_app_is_mandatory_by_switch_or_else_by_version(started, switch, version, mandatory):
    sim = started(admin=ini(App={"MANDATORY": switch, "PERMITTED_VERSION": version}))
    assert sim.app.rulefold._get_marvessa_mandatory() is mandatory


@pytest.mark.parametrize("guid, guids, ids, exempt", [
    ("1001", "7;1001", None, True),
    (1001, "1001", None, True),
    ("1001", "7; 1001", None, True),
    ("1001", "7;\t1001 ", None, True),
    ("1001", "7;10 01", None, False),
    ("1001", None, "2002 ; 1001", True),
    ("1001", "%", "1001", True),
    ("1001", "", "1001", False),
    ("", "7;", None, False),
])
def test_the_no_penalty_list(started, guid, guids, ids, exempt):
    sim = started(admin=ini(No_Penalty={"GUIDs": guids, "ID": ids}), doubles={"driver_steam_guid": guid})
    assert sim.app.rulefold._get_guid_no_penalty() is sim.app.penalties._get_guid_no_penalty() is exempt
    said = ["_read_settings - admin settings [No_Penalty] GUIDs = % is not understood, so the ID list is "
            "read"] * (guids == "%") + [
        "_read_settings - admin settings [No_Penalty] GUIDs = 7;10 01 cannot be used, so \"10 01\" with its blank "
        "names nothing, and no driver that it names is exempt"] * (guids == "7;10 01") + [
        "_read_settings - admin settings [No_Penalty] ID = 1001 is not used, so the list is that of "
        "GUIDs"] * (guids == "")
    assert logged(sim, "Rulefold") == said + ["_ac_main - NO penalty/check for this GUID!!!"] * exempt
    assert ("_read_settings - NO penalty/check for this GUID!!!" in logged(sim, "Penalties")) is exempt


# In the example settings, which are all understood, one line is written otherwise.
@pytest.mark.parametrize("text, line, written, reader, instead", [
    ("rules", "PENALTY_TYPE = 5", "DSQ", "Cutting: penalty settings [Cutting] PENALTY_TYPE", "a drive-through"),
    ("rules", "PENALTY_TYPE = 10", "SG10", "Crossing: penalty settings [Crossing] PENALTY_TYPE", "a drive-through"),
    ("rules", "PENALTY_TYPE = dt", "sg 10s", "Wingtel: penalty settings [Drs] PENALTY_TYPE", "a drive-through"),
    ("rules", "PENALTY_TYPE_1 = dt", "Dt", "Speeding: penalty settings [Speeding] PENALTY_TYPE_1", "a drive-through"),
    ("rules", "PENALTY_TYPE_1 = sg10", "sg 10 s", "Launchet: penalty settings [Launchet] PENALTY_TYPE_1", "a "
                                                                                                          "drive-through"),
    ("rules", "BOXVALE_SPEED = 80", "80.0", "Speeding: penalty settings [Speeding] BOXVALE_SPEED", "speeding is off"),
    ("rules", "BOXVALE_SPEED = 80", "80 ; km/h", "Speeding: penalty settings [Speeding] BOXVALE_SPEED", "speeding is "
                                                                                                        "off"),
    ("track", "End_Spline_Position = 0.04", "0,04", "Boxvale: track settings [Boxvale] End_Spline_Position",
     "the pit lane is learned"),
    ("track", "Start_Position_X = 4750", "4750,5", "Boxvale: track settings [Boxvale] Start_Position_X", "the pit "
                                                                                                         "entry is "
                                                                                                         "learned"),
])
def test_a_value_that_is_not_understood_is_said_with_what_is_used_instead(simulator, text, line, written, reader,
                                                                           instead):
    settings = read_settings()
    assert settings[text].count(line + "\n") == 1
    settings[text] = settings[text].replace(line + "\n", line.split(" = ")[0] + " = " + written + "\n")
    sim = simulator(**settings)
    sim.start()
    component, key = reader.split(": ")
    assert [entry for entry in sim.log if "not understood" in entry] == [
        f"{component}: _read_settings - {key} = {written} is not understood, so {instead}"]


# Each text of the settings by the name that its lines give it.
FILE_NAMES = {"rules": "penalty settings", "admin": "admin settings", "track": "track settings"}


def written_keys():
    """(text, line number, section, key, value) of each key that the example settings write."""
    keys, settings = [], read_settings()
    for text in ("rules", "admin", "track"):
        section = None
        for number, line in enumerate(settings[text].splitlines()):
            if line.startswith("["):
                section = line[1:line.index("]")]
            elif " = " in line and not line.startswith("#"):
                keys.append((text, number, section, *line.split(" = ", 1)))
    return keys


# A value with a comment after it, and a "%" that no text may hold alone, is understood by no reading.
@pytest.mark.parametrize("text, number, section, key, value", written_keys(),
                         ids=lambda value: value if isinstance(value, str) else None)
def test_every_key_that_is_written_but_not_understood_is_said(simulator, text, number, section, key, value):
    settings = read_settings()
    # The track's marks of a rolling start are read only when the race starts rolling.
    settings["admin"] = settings["admin"].replace("RACE_START_BEHIND_SC = no", "RACE_START_BEHIND_SC = yes")
    written = value + " ; 50%"
    lines = settings[text].splitlines()
    lines[number] = f"{key} = {written}"
    settings[text] = "\n".join(lines) + "\n"
    sim = simulator(**settings)
    with contextlib.suppress(ValueError, configparser.Error):  # the one required switch stops the start-up
        sim.start()
    said = [line.split(": ", 1)[1] for line in sim.log if "not understood" in line]
    assert len(said) == 1 and said[0].startswith(f"_read_settings - {FILE_NAMES[text]} [{section}] {key} = {written} "
                                                 f"is not understood, so ")


# In the example settings, whose every section and key is read, one line is written otherwise.
@pytest.mark.parametrize("text, line, written, said", [
    ("track", "[Boxvale]", "[boxvale]", "track settings [boxvale] is read by no rule"),
    ("rules", "BOXVALE_SPEED = 80", "BOXVALE_SPEEED = 80", "penalty settings [Speeding] BOXVALE_SPEEED is read by no "
                                                           "rule"),
    ("rules", "BOXVALE_SPEED = 80", "boxvale_speed = 80", None),
    ("rules", "PENALTY_TYPE_3 = dsq", "PENALTY_TYPE_03 = dsq", "penalty settings [Speeding] PENALTY_TYPE_03 is read by "
                                                               "no rule"),
    ("track", "[Cutting_Sector_0]", "[Cutting_Sector_1]", "track settings [Cutting_Sector_1] is read by no rule"),
    ("track", "Point_2_X = 1550", "Point_5_X = 1550", None),  # said as where the outline ends
    ("track", "[Cutting_Sector_0]", "[Cutting_Sector]", "track settings [Cutting_Sector] is read by no rule"),
    ("track", "Point_2_Z = 40", "Point_2_Y = 40", "track settings [Prohibited_Sector_0] Point_2_Y is read by no rule"),
    ("admin", "CAR_WIDTH = 1.9", "CAR_WIDTH = 1.9\nCAR_HEIGHT = 1.2", "admin settings [Orbisca] CAR_HEIGHT is read by "
                                                                      "no rule"),
    ("admin", "# [Blue_Flag]\n# RACE_TIME_THRESHOLD = 2.5", "[Blue_Flag]\nRACE_MIN_SPEED = 30",
     "admin settings [Blue_Flag] RACE_MIN_SPEED is read by no rule"),
])
def test_a_section_or_a_key_that_no_rule_reads_is_said(simulator, text, line, written, said):
    settings = read_settings()
    assert settings[text].count(line + "\n") == 1
    settings[text] = settings[text].replace(line + "\n", written + "\n")
    sim = simulator(**settings)
    sim.start()
    reader = "Circfold" if text == "track" else "Rulefold"
    assert [entry for entry in sim.log if "read by no rule" in entry] == [f"{reader}: _read_settings - {said}"] * bool(said)


# In the example settings, which can all be used, one value is written that its rule can read but not use.
@pytest.mark.parametrize("text, line, written, said", [
    ("rules", "WHEELS_OUT = 2", "4", "Cutting: penalty settings [Cutting] WHEELS_OUT = 4 cannot be used, so no cut is "
                                     "ever seen"),
    ("rules", "PENALTY_SECONDS = 20", "-20",
     "Penalties: penalty settings [General] PENALTY_SECONDS = -20 cannot be used, so a drive-through open at the flag "
     "takes 20 seconds off the final time"),
    ("rules", "PENALTY_TYPE = 5", "sg0", "Cutting: penalty settings [Cutting] PENALTY_TYPE = sg0 cannot be used, so a "
                                         "drive-through"),
    ("rules", "PENALTY_TYPE = 5", "dsq", "Cutting: penalty settings [Cutting] PENALTY_TYPE = dsq cannot be used, so a "
                                         "drive-through"),
    ("rules", "PENALTY_TYPE = 10", "sg-10",
     "Crossing: penalty settings [Crossing] PENALTY_TYPE = sg-10 cannot be used, so a drive-through"),
    ("rules", "PENALTY_TYPE = dt", "-5", "Wingtel: penalty settings [Drs] PENALTY_TYPE = -5 cannot be used, so 0 "
                                         "seconds"),
    ("rules", "PENALTY_TYPE_2 = sg10", "sg70000",
     "Speeding: penalty settings [Speeding] PENALTY_TYPE_2 = sg70000 cannot be used, so a stop & go of 65535 seconds"),
    ("rules", "PENALTY_TYPE_1 = sg10", "20",
     "Launchet: penalty settings [Launchet] PENALTY_TYPE_1 = 20 cannot be used, so a drive-through"),
    ("track", "Start_Spline_Position = 0.95", "1.95",
     "Boxvale: track settings [Boxvale] Start_Spline_Position = 1.95 cannot be used, so the pit entry is learned (if "
     "it is a percent, write 0.0195)"),
    ("track", "Exit_Line_End_Spline_Position = 0.07", "-0.07",
     "Crossing: track settings [Exit_Boxvale_Area] Exit_Line_End_Spline_Position = -0.07 cannot be used, so crossing "
     "is off"),
    ("drs_zones", "DETECTION = 0.50", "1.5",
     "Wingtel: DRS zones [ZONE_0] DETECTION = 1.5 cannot be used, so the zone is left out (if it is a percent, write "
     "0.015)"),
])
def test_a_value_that_its_rule_cannot_use_is_said_with_what_it_becomes(simulator, text, line, written, said):
    settings = read_settings()
    content = settings[text].decode() if text == "drs_zones" else settings[text]
    assert content.count(line + "\n") == 1
    content = content.replace(line + "\n", line.split(" = ")[0] + " = " + written + "\n")
    settings[text] = content.encode() if text == "drs_zones" else content
    sim = simulator(**settings)
    sim.start()
    component, line = said.split(": ", 1)
    assert [entry for entry in sim.log if "cannot be used" in entry] == [f"{component}: _read_settings - {line}"]


# The examples show, as comments, the keys that have a default: each of them is read, and understood.
@pytest.mark.parametrize("text", ["rules", "admin", "track"])
def test_every_key_that_the_examples_leave_to_its_default_is_read(simulator, text):
    settings = read_settings()
    settings[text], shown = re.subn(r"(?m)^# (\[\w+\]|\w+ = .*)$", r"\1", settings[text])
    assert shown > 2
    sim = simulator(**settings)
    sim.start()
    assert [entry for entry in sim.log if "read by no rule" in entry or "not understood" in entry] == []


def test_names_and_paths_of_the_track(simulator):
    sim = simulator()
    sim.context.app_path = "app"
    sim.track.layout = "club"
    track = circfold.Circfold(sim.context)
    track._ac_main()
    first_archive = track.local_zip_file_name
    track._ac_main()
    assert (track.track_name, track.track_dir, track.local_file_name) == (
        "brackwell(club)", "app/temp", "app/temp/temp.ini")
    assert re.fullmatch("app/temp/[a-z]{16}", first_archive) and track.local_zip_file_name != first_archive
