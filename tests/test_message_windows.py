"""The window pattern, and the two windows of one line that are built on it."""

import pytest

from tap import recorded
from world import PRACTICE


@pytest.fixture
def sim(started):
    sim = started("rivalon")
    sim.new_session(PRACTICE)
    return sim


def seen(sim, window, seconds):
    """What the window shows in each of the next seconds."""
    texts = []
    for _ in range(seconds):
        sim.frame(1)
        texts.append("".join(sim.shown(window)))
    return texts


@pytest.mark.parametrize("size, shadow_offset", [(20, 1), (21, 2), (60, 3), (100, 3), (20.5, 2)])
def test_one_size_unit_scales_a_window(sim, size, shadow_offset):
    sim.settings.size, sim.settings.color = size, (1, 0.5, 0)
    sim.frame()
    window = sim.window("Warning")
    assert window.size == (20 * size, 1.8 * size)
    assert [(label.position, label.font_size, label.color) for label in window.children] == 2 * [
        ((shadow_offset, 0.4 * size + shadow_offset), size, (0, 0, 0, 1)),
        ((0, 0.4 * size), size, (1, 0.5, 0, 1))]


@pytest.mark.parametrize("arranging, dragged_to, stored, placed", [
    (True, (10.9, 20.5), (10, 20), (10.9, 20.5)),
    (True, (-30.5, 700), (-30, 700), (0, 684)),
    (True, (1000, 5), (1000, 5), (880, 5)),
    (False, (10, 20), (2000, 260), (880, 260)),
])
def test_a_drag_counts_only_while_arranging_and_stays_on_screen(sim, arranging, dragged_to, stored, placed):
    sim.settings.positions["notarel"] = (2000, 260)
    sim.frame()
    sim.context.settings_app_active = arranging
    sim.window("Warning").position = dragged_to
    sim.wait(1)
    assert (sim.settings.positions["notarel"], sim.window("Warning").position) == (stored, placed)


def test_arranging_swaps_the_messages_for_placeholders(sim):
    sim.app.notarel._add_new("Slow down")
    sim.app.rivalon._add_info("Ana\udc80", 5)
    messages = [["Slow down"], ["Ana\udc80: 5"]]
    for arranging, shown in [(False, messages), (True, [["Warning Text"], ["Opponent Penalty Text"]]),
                             (False, messages)]:
        sim.context.settings_app_active = arranging
        sim.frame()
        assert [sim.shown("Warning"), sim.shown("Opponent")] == shown


def test_the_opponent_window_s_display_step_takes_its_placeholder_down(sim):
    sim.app.rivalon._show_settings()
    sim.app.rivalon._render_app()
    assert sim.shown("Opponent") == []


def test_a_steady_window_leaves_its_labels_alone_and_a_paused_one_everything(sim):
    sim.app.notarel._add_new("Slow down")
    sim.frame()
    with recorded(sim) as calls:
        sim.window("Warning").on_render(0)
        sim.context.run_rendering = False
        sim.draw()
    assert calls == [("setBackgroundOpacity", sim.app.notarel.ac_gui, 0), ("time",)]


def test_warnings_queue_with_a_gap_and_a_lap_bound_one_expires(sim):
    sim.settings.duration = 2
    sim.app.notarel._add_new("A")
    sim.app.notarel._add_new_blinking_lap("stale", False, 7)
    sim.app.notarel._add_new_blinking_lap("B", False, 0)
    assert seen(sim, "Warning", 7) == ["A", "A", "A", "", "", "", "B"]
    sim.car.laps = 1
    assert seen(sim, "Warning", 1) == [""]


def test_a_blinking_warning_follows_the_blink_phase(sim):
    sim.app.notarel._add_new_blinking("A", True)
    for phase in (True, False, True):
        sim.context.next_rendering_blink_on = phase
        assert seen(sim, "Warning", 1) == ["A" * phase]


def test_each_slot_replaces_the_words_of_the_one_below(sim):
    warnings = sim.app.notarel
    warnings._add_new("queued")
    assert seen(sim, "Warning", 1) == ["queued"]
    warnings._fixed_message("fixed")
    warnings._fixed_message("second")
    assert seen(sim, "Warning", 1) == ["fixed"]
    warnings._set_fiexed_time_text("timed", False, 2)
    assert seen(sim, "Warning", 3) == ["timed", "timed", ""]
    warnings._set_fixed_general_message("general", False)
    sim.new_session(PRACTICE)
    assert seen(sim, "Warning", 1) == ["general"]
    assert (warnings.fiexed_text, warnings.fiexed_time_text, warnings.warning_texts) == (None, "timed", [])


def test_a_steady_message_shows_although_its_blinking_twin_was_dark(sim):
    sim.context.next_rendering_blink_on = False
    sim.app.notarel._fixed_message("Stop")
    assert seen(sim, "Warning", 1) == [""]
    sim.app.notarel._set_fixed_general_message("Stop", False)
    assert seen(sim, "Warning", 1) == ["Stop"]


def test_a_new_session_does_not_show_the_last_one_s_words(sim):
    for text in ("old", "new"):
        sim.new_session(PRACTICE)
        sim.app.notarel._add_new(text)
        sim.app.rivalon._add_info("Ana", text)
        sim.frame()
        assert sim.shown("Warning") + sim.shown("Opponent") == [text, "Ana: " + text]


@pytest.mark.parametrize("activated, forced, time_text, visible", [
    (True, True, False, True), (True, False, True, False), (False, True, False, False), (False, False, True, True)])
def test_when_the_warning_window_forces_itself_on_screen(sim, activated, forced, time_text, visible):
    sim.context.app_activated, sim.context.force_app_visible = activated, forced
    if time_text:
        sim.app.notarel._set_fiexed_time_text("Activate the app", False, 10)
    sim.window("Warning").visible = sim.window("Opponent").visible = False
    sim.frame()
    assert (sim.window("Warning").visible, sim.window("Opponent").visible) == (visible, forced)


def test_other_drivers_news_comes_one_at_a_time_with_a_pause(sim):
    sim.settings.duration = 1
    sim.app.rivalon._add_info("Ana", "A")
    sim.app.rivalon._add_info(driver_name="Bo", text="B")
    assert seen(sim, "Opponent", 9) == ["Ana: A"] * 2 + [""] * 4 + ["Bo: B"] * 2 + [""]
    assert sim.console[0] == "_render_app - 0000 - time: 1000001.0"
    assert [line.split(" - ")[1] for line in sim.console[3:10]] == [
        "0000", "0011", "0019", "0000", "0001", "0009", "0000"]
