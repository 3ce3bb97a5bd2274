"""The admin window: getting the rights, and sending race control's commands."""

import contextlib

import pytest

import stewdesk
from stewdesk import Stewdesk
from support import ini, logged
from tap import recorded
from world import PRACTICE, QUALIFY, RACE

COMMANDS = {"SC start": "scOn", "SC this lap": "scOff", "Red flag": "redFlag"}
REQUESTS = {"_set_safety_car_start": "start_safety_car", "_set_safety_car_this_lap": "safety_car_this_lap",
            "_set_red_flag": "set_red_flag", "_send_password": "send_password_temp"}


@pytest.fixture
def desk(started):
    """A session whose admin window has been drawn once."""
    def start(session=RACE, guids=None, guid=1001):
        sim = started("stewdesk", admin=ini(Admin={"GUIDs": guids}), doubles={"driver_steam_guid": guid})
        sim.new_session(session)
        sim.frame()
        return sim
    return start


def sent(sim):
    """What the next frame hands to the server side."""
    sim.frame()
    return sim.context.tcp_messages_list.take()


def password_field(sim):
    return sim.controls[sim.app.stewdesk.adm_password_text]


def test_a_login_is_followed_by_each_command(desk):
    sim = desk()
    sim.click("Admin", "Login")
    assert sent(sim) == []
    sim.type("Admin", "pé🏁x\bt")
    assert sim.shown("Admin") == ["****", "Login"]
    for _ in range(2):  # a refused login can be tried again
        sim.click("Admin", "Login")
        assert sent(sim) == [["becomeAdmin", None, b"\x08" + "pé🏁t".encode()]]
    with pytest.raises(LookupError):
        sim.click("Admin", "Red flag")

    sim.app.stewdesk._set_admin()
    sim.frame()
    assert sim.shown("Admin") == list(COMMANDS)
    assert logged(sim, "Stewdesk") == ["_set_admin - You are now admin of Marvessa"]
    for button, command in COMMANDS.items():
        sim.click("Admin", button)
        assert sent(sim) == [[command, None, None]]


@pytest.mark.parametrize("guids, guid, admin", [
    ("7;1001;1001", 1001, True),
    ("2002; 1001", 1001, True),
    ("10011", 1001, False),
    ("1001;%", 1001, False),  # unreadable
    (None, 1001, False),
    ("7;", "", False),
])
def test_a_listed_driver_needs_no_login(desk, guids, guid, admin):
    sim = desk(guids=guids, guid=guid)
    assert sim.shown("Admin") == (list(COMMANDS) if admin else ["Login"])
    assert password_field(sim).visible is not admin
    said = [f"_read_settings - admin settings [Admin] GUIDs = {guids} is not understood, so nobody is an administrator "
            f"without a "
            "password"] * ("%" in (guids or ""))
    assert logged(sim, "Stewdesk") == said + ["__init__ - You are admin of Marvessa"] * admin


def test_clicks_between_two_frames_give_one_message_each_in_a_fixed_order(desk):
    sim = desk()
    sim.type("Admin", "a")
    sim.click("Admin", "Login")
    sim.app.stewdesk._set_admin()
    sim.now += 1
    sim.draw()
    for button in ["Red flag", "SC this lap", "SC start"] * 2:
        sim.click("Admin", button)
    assert [name for name, _, _ in sent(sim)] == ["scOn", "scOff", "redFlag", "becomeAdmin"]


@pytest.mark.parametrize("session", [PRACTICE, QUALIFY])
def test_outside_a_race_there_is_only_the_red_flag(desk, session):
    sim = desk(guids="1001")
    sim.new_session(session)
    for button in COMMANDS:  # the window has not been drawn since the race
        sim.click("Admin", button)
    assert (sent(sim), sim.shown("Admin")) == ([["redFlag", None, None]], ["Red flag"])
    sim.new_session(RACE)
    assert (sent(sim), sim.shown("Admin")) == ([], list(COMMANDS))


def test_commands_clicked_without_rights_before_the_first_draw_are_dropped(started):
    sim = started("stewdesk")
    sim.new_session(RACE)
    for button in COMMANDS:
        sim.click("Admin", button)
    assert sent(sim) == []
    sim.app.stewdesk._set_admin()
    assert sent(sim) == []


@pytest.mark.parametrize("field, password, mask, log", [
    ("***", "aéc", "***", None),
    ("\u3000 ***dé\t", "aécdé", "*****", "old: *** - new: ***** - hide: *****"),
    ("**", "aé", "**", "old: *** - new: ** - hide: **"),
    ("*x**", "axc", "****", "old: *** - new: *** - hide: ****"),
    ("****", "aéc", "****", None),
    ("", "", "", "old: *** - new:  - hide: "),
])
def test_stars_stand_for_the_password_by_their_place(desk, field, password, mask, log):
    sim = desk()
    sim.type("Admin", "aéc")
    sim.log.take()
    password_field(sim).text = field
    for _ in range(2):
        sim.frame()
        assert (sim.app.stewdesk.psw_text, password_field(sim).text) == (password, mask)
    assert sim.log == (["ADMIN - _ac_update - 0003 - " + log] if log else [])


# Too long to be sent, a password is refused as the server refuses a wrong one: without a word.
@pytest.mark.parametrize("password, error", [("§" * 128, None), ("§\ud800", ValueError)],
                         ids=["too long", "not UTF-8"])
def test_a_password_that_cannot_be_sent_is_refused_and_not_given_away(desk, password, error):
    sim = desk()
    sim.type("Admin", password)
    sim.click("Admin", "Login")
    with pytest.raises(error) if error else contextlib.nullcontext() as raised:
        sim.frame()
    assert sent(sim) == []
    assert "§" not in repr([raised and raised.value, sim.log, sim.console])


@pytest.mark.parametrize("listener, flag", REQUESTS.items())
def test_a_listener_raises_its_own_flag_on_the_class(desk, listener, flag):
    sim = desk()

    def raised():
        return [[name for name in REQUESTS.values() if getattr(owner, name) is not False]
                for owner in (Stewdesk, sim.app.stewdesk)]

    with pytest.raises(TypeError):
        getattr(Stewdesk, listener)(x=1)
    for owner, arguments in [(Stewdesk, ()), (sim.app.stewdesk, (1, 2, 3))]:
        assert raised() == [[], []]
        getattr(owner, listener)(*arguments)
        assert raised() == [[flag], [flag]]
        sim.frame()


def test_the_layout(desk):
    window = desk().window("Admin")
    assert (window.size, window.opacity, window.icon_position) == ((240, 240), 0.5, (-1155, -1155))
    assert [(control.text, control.position, control.size) for control in window.children] == [
        (text, (20, y), (200, 28))
        for text, y in [("", 60), ("Login", 110), ("SC start", 60), ("SC this lap", 110), ("Red flag", 180)]]


def test_the_newest_window_is_drawn_and_at_most_thirty_times_a_second(desk):
    sim = desk()
    newest = Stewdesk(sim.context)
    newest._ac_main()
    began = sim.now

    def switched_at(seconds):
        sim.now = began + seconds
        with recorded(sim) as calls:
            stewdesk._add_render_callback(deltaT=0)
        return [call[1] for call in calls if call[0] == "setVisible"]

    controls = [control.id for control in sim.controls[newest.admin_app].children]
    assert [switched_at(seconds) for seconds in (0, 0.001, 0.033, 0.035)] == [[], controls, [], controls]
