"""The downloads, against a real FTP server on loopback."""

import ftplib
import json
import os
import re
import shutil
import socket
import subprocess
import sys
import threading
from pathlib import Path
from types import SimpleNamespace

import pytest
from pyftpdlib.authorizers import AuthenticationFailed, DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.ioloop import IOLoop
from pyftpdlib.servers import FTPServer

import ac
from app_entry import App
from settings_files import EXAMPLES
from support import ini, logged
from world import RACE

SECRETS = {"MARVESSA_FTP_USER_1": "race", "MARVESSA_FTP_USER_3": "control", "MARVESSA_FTP_PASSWORD": "for-the-test",
           "MARVESSA_ARCHIVE_PASSWORD": "zip-for-the-test"}
RULES = b"[General]\n" * 500
EXIT = {"Exit_Line_Start_Spline_Position": 0.02, "Exit_Line_End_Spline_Position": 0.08,
        **{f"Point_{number}_{axis}": value for number, point in enumerate([(0, -3), (400, -3), (400, 3), (0, 3)])
           for axis, value in zip("XY", point)}}
NOT_FOUND = "Circfold - Remote track file name not found {0} ----> dummy !!!"


@pytest.fixture
def server(tmp_path, monkeypatch):
    root = tmp_path / "server"
    (root / "settings").mkdir(parents=True)
    (root / "tracks").mkdir()

    class Handler(FTPHandler):
        authorizer = DummyAuthorizer()
        auth_failed_timeout = 0
        failing_quits = 0
        replies = []  # what the server said, but for its codes

        def respond(self, resp, *arguments, **keywords):
            Handler.replies.append(resp[4:])
            super().respond(resp, *arguments, **keywords)

        def ftp_QUIT(self, line):
            Handler.failing_quits -= 1
            self.respond("421 Not yet.") if Handler.failing_quits >= 0 else super().ftp_QUIT(line)

    Handler.authorizer.add_user("racecontrol", SECRETS["MARVESSA_FTP_PASSWORD"], str(root))
    ftp = FTPServer(("127.0.0.1", 0), Handler, IOLoop())
    monkeypatch.setattr(ftplib.FTP, "port", ftp.address[1])
    monkeypatch.delenv("MARVESSA_FTP_USER_2", raising=False)
    for name, value in SECRETS.items():
        monkeypatch.setenv(name, value)
    done = threading.Event()

    def serve():
        while not done.is_set():
            ftp.ioloop.loop(timeout=0.002, blocking=False)
        ftp.close_all()
    thread = threading.Thread(target=serve)
    thread.start()
    yield SimpleNamespace(root=root, handler=Handler)
    done.set()
    thread.join()


@pytest.fixture
def sim(started, tmp_path):
    (tmp_path / "app").mkdir()
    sim = started(doubles={"app_path": str(tmp_path / "app")})
    sim.log.take()
    return sim


def put_archive(server, name, password=SECRETS["MARVESSA_ARCHIVE_PASSWORD"], track=None):
    folder = server.root / "packing" / "inner"
    folder.mkdir(parents=True)
    (folder / "temp.ini").write_text(track or name)
    (folder.parent / "escape.ini").write_text("outside")
    subprocess.run(["zip", "-q", "-P", password, server.root / "tracks" / name, "temp.ini", "../escape.ini"],
                   cwd=folder, check=True)


def downloaded(sim):
    app = Path(sim.context.app_path)
    return {str(path.relative_to(app)): path.read_text() for path in app.rglob("*") if path.is_file()}


@pytest.mark.parametrize("failing_quits", [0, 2])
def test_the_penalty_settings_arrive_once_however_many_attempts_it_takes(server, sim, failing_quits):
    (server.root / "settings" / "ZRT_8081.ini").write_bytes(RULES)
    server.handler.failing_quits = failing_quits
    began = sim.now
    assert sim.app.rulefold._import() is True
    assert Path(sim.app.rulefold.local_file_name).read_bytes() == RULES
    assert (sim.now - began, sim.log) == (4 * failing_quits, [
        f"Rulefold: _import - transfer attempt {attempt} of 3 failed: the quit broke off: the server answered (421)"
        for attempt in range(1, failing_quits + 1)])


def test_missing_penalty_settings_fail_after_three_attempts(server, sim):
    began = sim.now
    assert sim.app.rulefold._import() is False
    assert (sim.now - began, sim.log) == (12, [
        f"Rulefold: _import - transfer attempt {attempt} of 3 failed: the server has no file ZRT_8081.ini (550)"
        for attempt in (1, 2, 3)] + ["Rulefold: _import - import ERR"])
    assert Path(sim.app.rulefold.local_file_name).read_bytes() == b""


def closed_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


@pytest.fixture
def silent_port():
    """Takes connections, and never says a word."""
    with socket.socket() as listener:
        listener.bind(("127.0.0.1", 0))
        listener.listen(16)
        yield listener.getsockname()[1]


def refuse_with_the_secrets_in_the_answer(username, password, handler):
    raise AuthenticationFailed(f"user {username} with password {password} is not known")


@pytest.mark.parametrize("cause, said", [("refused", "the connection was refused"),
                                         ("silent", "no answer within 1 s"),
                                         ("rejected", "the login was rejected (530)"),
                                         # as a stock server does against guessing, later than the time-out
                                         ("rejected late", "no answer within 1 s")])
def test_a_failed_login_says_why_at_each_attempt_and_creates_nothing(server, sim, monkeypatch, silent_port, cause,
                                                                      said):
    password = "not-the-password"
    monkeypatch.setenv("MARVESSA_FTP_PASSWORD", password)
    monkeypatch.setattr(server.handler.authorizer, "validate_authentication", refuse_with_the_secrets_in_the_answer)
    timeouts, connect = [], ftplib.FTP.connect
    if cause == "refused":
        monkeypatch.setattr(ftplib.FTP, "port", closed_port())
    if cause == "silent":
        monkeypatch.setattr(ftplib.FTP, "port", silent_port)
    if cause == "rejected late":
        monkeypatch.setattr(server.handler, "auth_failed_timeout", 0.5)
    if cause in ("silent", "rejected late"):
        def connect_with_a_short_time_out(ftp, host, port, timeout):
            timeouts.append(timeout)
            return connect(ftp, host, port, 0.1)
        monkeypatch.setattr(ftplib.FTP, "connect", connect_with_a_short_time_out)
    began = sim.now
    assert (sim.app.rulefold._import(), sim.app.circfold._import()) == (False, False)
    assert sim.log == [f"{holder}: {line}" for holder in ("Rulefold", "Circfold") for line in (
        [f"_import - login attempt {attempt} of 3 failed: {said}" for attempt in (1, 2, 3)] + ["_import - login ERR"])]
    assert not any(secret in line for line in sim.log for secret in ("racecontrol", password))
    assert (sim.now - began, timeouts) == (24, [1] * 6 if said == "no answer within 1 s" else [])
    assert not Path(sim.app.rulefold.local_path).exists()


def test_the_downloads_reach_the_ftp_service_on_its_standard_port_whatever_the_http_port(sim, monkeypatch):
    reached = []

    def refuse(address, *arguments, **keywords):
        reached.append(address)
        raise ConnectionRefusedError
    monkeypatch.setattr(socket, "create_connection", refuse)
    monkeypatch.setattr(ac, "getServerHttpPort", lambda: 2121)
    assert (sim.app.rulefold._import(), sim.app.circfold._import()) == (False, False)
    assert reached == [("127.0.0.1", 21)] * 6


def without_the_folder(server, monkeypatch):
    shutil.rmtree(server.root / "settings")


def without_the_listing(server, monkeypatch):
    commands = {name: command for name, command in server.handler.proto_cmds.items() if name != "MLSD"}
    monkeypatch.setattr(server.handler, "proto_cmds", commands)


def closing_at_the_transfer(server, monkeypatch):
    monkeypatch.setattr(server.handler, "ftp_RETR", lambda handler, file: handler.close())


def aborting_the_transfer(server, monkeypatch):
    reply = "426 The transfer for racecontrol with for-the-test is aborted."
    monkeypatch.setattr(server.handler, "ftp_RETR", lambda handler, file: handler.respond(reply))


def silent_at_the_transfer(server, monkeypatch):
    monkeypatch.setattr(server.handler, "ftp_RETR", lambda handler, file: None)
    connect = ftplib.FTP.connect
    monkeypatch.setattr(ftplib.FTP, "connect", lambda ftp, host, port, timeout: connect(ftp, host, port, 0.1))


@pytest.mark.parametrize("holder, fault, said", [
    ("rulefold", without_the_folder, ["the server has no folder /settings (550)"] * 3),
    ("circfold", without_the_listing, ["the server has no listing command MLSD (500)"] * 3),
    # The attempts after the first go on over the connection that it lost.
    ("rulefold", closing_at_the_transfer, [
        "the transfer of ZRT_8081.ini broke off: the server closed the connection"] + [
        "the change to /settings broke off: the server closed the connection"] * 2),
    ("circfold", aborting_the_transfer, ["the transfer of brackwell.zip broke off: the server answered (426)"] * 3),
    ("circfold", silent_at_the_transfer, ["the transfer of brackwell.zip broke off: no answer within 1 s"] + [
        "the change to /tracks broke off: OSError"] * 2),
])
def test_a_failed_transfer_says_why_at_each_attempt(server, sim, monkeypatch, holder, fault, said):
    """Never with the login name, the password or what the server said, which may quote them: only its code."""
    (server.root / "settings" / "ZRT_8081.ini").write_bytes(RULES)
    put_archive(server, "brackwell.zip")
    fault(server, monkeypatch)
    component = getattr(sim.app, holder)
    began = sim.now
    assert component._import() is False
    assert (sim.now - began, logged(sim, holder.capitalize())) == (12, [
        f"_import - transfer attempt {attempt} of 3 failed: {cause}" for attempt, cause in enumerate(said, 1)] + [
        "_import - import ERR" if holder == "rulefold" else "_import - export ERR"])
    secrets = ["racecontrol", SECRETS["MARVESSA_FTP_PASSWORD"], SECRETS["MARVESSA_ARCHIVE_PASSWORD"]]
    assert not any(told in line for line in sim.log for told in server.handler.replies + secrets if told)


def test_offline_only_a_leftover_archive_is_removed(sim):
    sim.server_name = ""
    Path(sim.app.circfold.track_dir).mkdir()
    Path(sim.app.circfold.local_zip_file_name).write_text("leftover")
    assert (sim.app.rulefold._import(), sim.app.circfold._import()) == (False, False)
    assert (downloaded(sim), sim.log) == ({}, [])


@pytest.mark.parametrize("archive, layout", [("brackwell.zip", ""), ("dummy.zip", ""),
                                             ("brackwell(north).zip", "north"), ("dummy.zip", "north")])
def test_the_track_archive_or_the_fallback_is_extracted_inside_the_temp_folder(server, sim, archive, layout):
    """With a layout, the archive of the track alone is not the layout's."""
    fallback = archive == "dummy.zip"
    sim.track.layout = layout
    sim.app.circfold._ac_main()
    put_archive(server, archive)
    (server.root / "tracks" / "Brackwell.zip").write_text("another track")
    if layout:
        (server.root / "tracks" / "brackwell.zip").write_text("another layout")
    elif fallback:
        (server.root / "tracks" / "brackwell.zip").mkdir()
    assert sim.app.circfold._import() is True
    assert downloaded(sim) == {"temp/temp.ini": archive, "temp/escape.ini": "outside"}
    assert sim.app.circfold.dummy_file is fallback
    wanted = f"brackwell({layout}).zip" if layout else "brackwell.zip"
    assert logged(sim, "Circfold") == [NOT_FOUND.format(wanted)] * fallback


@pytest.mark.parametrize("packed_with, password_set, said", [
    ("another", True, "the archive does not open with the archive password"),
    (SECRETS["MARVESSA_ARCHIVE_PASSWORD"], False, "the archive is encrypted, and the archive password is not set"),
    (None, True, "the file fetched is no ZIP archive, or a damaged one")])  # None: a page in its place
def test_an_archive_that_does_not_open_is_a_failure_that_says_why(server, sim, monkeypatch, packed_with, password_set,
                                                                   said):
    if packed_with:
        put_archive(server, "brackwell.zip", password=packed_with)
    else:
        (server.root / "tracks" / "brackwell.zip").write_text("<html>The archive has gone.</html>")
    if not password_set:
        monkeypatch.delenv("MARVESSA_ARCHIVE_PASSWORD")
    assert sim.app.circfold._import() is False
    assert logged(sim, "Circfold") == [f"_import - {said}", "_import - export ERR"]
    assert not Path(sim.app.circfold.local_zip_file_name).exists()


def test_without_any_archive_the_fallback_is_sought_again(server, sim):
    assert sim.app.circfold._import() is False
    sought, cause = ["brackwell.zip", "dummy.zip", "dummy.zip"], "the server has no file dummy.zip (550)"
    assert logged(sim, "Circfold") == [line for attempt, name in enumerate(sought, 1) for line in (
        NOT_FOUND.format(name), f"_import - transfer attempt {attempt} of 3 failed: {cause}")] + [
        "_import - export ERR"]
    assert downloaded(sim) == {}


def test_a_listing_too_long_to_read_is_a_failed_attempt(server, sim, monkeypatch):
    monkeypatch.setattr(ftplib.FTP, "mlsd", lambda ftp, *arguments, **keywords: iter([("x", {})] * 100_001))
    began = sim.now
    assert sim.app.circfold._import() is False
    assert (sim.now - began, logged(sim, "Circfold")) == (12, [
        f"_import - transfer attempt {attempt} of 3 failed: the listing of /tracks broke off: a failure that the app "
        "could not tell" for attempt in (1, 2, 3)] + ["_import - export ERR"])
    assert downloaded(sim) == {}


@pytest.mark.parametrize("served", [True, False])
def test_a_host_that_starts_in_the_order_of_its_page_runs_on_what_it_downloaded(server, simulator, tmp_path, served):
    """Without the files, as on a server whose FTP service is down, it starts with every rule off."""
    if served:
        (server.root / "settings" / "ZRT_8081.ini").write_text(ini(General={"ENABLE_CROSSING_PENALTIES": "yes"}))
        put_archive(server, "brackwell.zip", track=ini(Exit_Boxvale_Area=EXIT))
    sim = simulator()
    sim.context.app_path = str(tmp_path)
    app = App(sim.context)
    holders = [(app.rulefold, "rulefold_content"), (app.circfold, "circfold_content")]
    for holder, _ in holders:
        holder._ac_main()
    for holder, attribute in holders:
        fetched = holder._import()
        setattr(sim.context, attribute, Path(holder.local_file_name).read_text() if fetched else "")
    downloaded_to = app.rulefold.local_file_name
    app.start()
    assert app.rulefold.local_file_name != downloaded_to
    assert (app.circfold.local_file_name, app.crossing.enabled) == (f"{tmp_path}/temp/temp.ini", served)
    assert ("Crossing: _read_settings - crossing not enabled" in sim.log) is not served


def test_without_the_files_the_windows_of_the_rules_that_are_off_stay_empty(simulator):
    """What a failed download leaves: empty texts. Rules that need no settings still show in their windows."""
    sim = simulator(cars=2)
    sim.start()
    sim.new_session(RACE, laps=5)
    sim.jump_start(100)
    shown = {name: set() for name in ("Cutting", "Speeding", "DRS", "Penalty", "Flag")}
    sim.after_frame = lambda: [seen.add(tuple(sim.shown(name))) for name, seen in shown.items()]
    sim.go_off_track(3)
    sim.open_flap(5)
    sim.close_flap()
    sim.enter_pit_lane(kmh=150)
    sim.leave_pit_lane()
    assert [shown[name] for name in ("Cutting", "Speeding", "DRS")] == [{()}] * 3
    assert (any("Drive through" in seen for seen in shown["Penalty"]), ("BlackWhiteFlag",) in shown["Flag"]) == (
        True, True)


# Runs the weekend, then both downloads from the server on the port given: a first login that gets no answer, the
# files at the second. Prints the modules of the standard library that the app asks the interpreter for, before the
# downloads and by them, whether each download worked, and all that the library loaded meanwhile. The modules named
# after the port are missing, as from an interpreter without them.
IMPORTS_OF_THE_APP = """
import sys
for name in sys.argv[2:]:
    sys.modules[name] = None
import builtins, ftplib, json, socket, sysconfig, tempfile
from settings_files import EXAMPLES, read_settings
from timeline import Timeline
from weekend import CARS, Weekend
from world import Simulator

connect = ftplib.FTP.connect


def first_gets_no_answer(ftp, *arguments):
    first_gets_no_answer.attempts += 1
    if first_gets_no_answer.attempts == 1:
        raise socket.timeout("timed out")
    return connect(ftp, *arguments)


first_gets_no_answer.attempts = 0
ftplib.FTP.connect, ftplib.FTP.port = first_gets_no_answer, int(sys.argv[1])
asked, ask = set(), builtins.__import__
library = sysconfig.get_paths()["stdlib"]


def recorded(name, *arguments, **keywords):
    caller = sys._getframe(1).f_code.co_filename
    if name in sys.stdlib_module_names and not caller.startswith((library, "<frozen")):
        asked.add(name)
    return ask(name, *arguments, **keywords)


loaded = set(sys.modules)
builtins.__import__ = recorded
seen = {}
with Simulator(cars=CARS, **read_settings(EXAMPLES)) as sim:
    Weekend(sim, Timeline(sim, write=lambda line: None)).run()
    seen["start-up"] = sorted(asked)
    sim.context.app_path = tempfile.mkdtemp()
    sim.start(["rulefold", "circfold"])
    seen["worked"] = [sim.app.rulefold._import(), sim.app.circfold._import()]
    seen["downloads"] = sorted(asked - set(seen["start-up"]))
builtins.__import__ = ask
seen["loaded"] = sorted(name for name in set(sys.modules) - loaded if name.split(".")[0] in sys.stdlib_module_names)
print(json.dumps(seen))
"""
# Prints what the modules named, and the modules that they import, add to those of the interpreter's own start.
# Those after "--" are missing.
IMPORTED_IN_TURN = """
import sys
start, names = set(sys.modules), sys.argv[1:]
for name in names[names.index("--") + 1:]:
    sys.modules[name] = None
for name in names[:names.index("--")]:
    __import__(name)
print(" ".join(sorted(set(sys.modules) - start - set(names))))
"""


def run_alone(script, *arguments):
    environment = {**os.environ, "PYTHONPATH": os.pathsep.join(sys.path)}
    finished = subprocess.run([sys.executable, "-S", "-c", script, *arguments], env=environment, capture_output=True,
                              text=True, cwd=Path(__file__).parent.parent / "simulator", timeout=60)
    assert finished.stderr == ""
    return finished.stdout


def library_to_ship(missing):
    """Beyond the modules that the app asks for: all that they and the library's own use load."""
    seen = json.loads(run_alone(IMPORTS_OF_THE_APP, str(ftplib.FTP.port), *missing))
    asked = seen["start-up"] + seen["downloads"]
    in_turn = run_alone(IMPORTED_IN_TURN, *asked, *seen["loaded"], "--", *missing).split()
    return seen, sorted(set(seen["loaded"] + in_turn) - set(asked))


def test_the_app_asks_for_the_modules_of_the_library_that_its_page_names(server):
    """A host whose interpreter lacks one of them learns it from the page, not in a race. The modules that the
    library may do without are missing in a second run, and both downloads still work."""
    (server.root / "settings" / "ZRT_8081.ini").write_bytes(RULES)
    put_archive(server, "dummy.zip", track=Path(EXAMPLES, "track.ini").read_text())  # large enough to be compressed
    page = (Path(__file__).parent.parent / "docs" / "entry-script.md").read_text()
    rows = re.findall(r"^\| (start-up|downloads|always|where present) \|(.*)\|$", page, re.MULTILINE)
    named = {when: sorted(re.findall(r"`([\w.]+)`", modules)) for when, modules in rows}
    seen, everything = library_to_ship(missing=())
    assert ({when: seen[when] for when in ("start-up", "downloads")}, seen["worked"]) == (
        {when: named[when] for when in ("start-up", "downloads")}, [True, True])
    measured_on = re.search(r"measured on\s+Python (\d+\.\d+)", page).group(1)
    if sys.version.split(".")[:2] != measured_on.split("."):
        pytest.skip(f"the page's lists are measured on Python {measured_on}")
    seen, shipped = library_to_ship(missing=named["where present"])
    assert (seen["worked"], shipped, everything) == ([True, True], named["always"],
                                                     sorted(named["always"] + named["where present"]))


QUIT_DURING_IMPORT = """
import ftplib, threading, time
from world import Simulator

waiting, sleep = threading.Event(), time.sleep

def never_answer(ftp, *arguments, **keywords):
    waiting.set()
    while True:
        sleep(0.001)

ftplib.FTP.connect = never_answer
sim = Simulator().__enter__()
sim.start(["rulefold", "circfold"])
time.sleep = sleep
threading.Thread(target=sim.app.circfold._import, daemon=True).start()
waiting.wait()
"""


def test_the_interpreter_can_quit_while_a_download_runs_on_a_thread_of_its_own():
    environment = {**os.environ, "PYTHONPATH": os.pathsep.join(sys.path)}
    for _ in range(10):
        finished = subprocess.run([sys.executable, "-c", QUIT_DURING_IMPORT], env=environment, capture_output=True,
                                  timeout=60)
        assert (finished.returncode, finished.stderr) == (0, b"")
