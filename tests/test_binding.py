"""What holds for every class, seen on a few of them."""

import contextlib
import gc
import sys

import pytest

import boxvale
import corvane


def test_arguments_go_by_position_or_keyword(started):
    model = started().app.boxvale
    assert model._is_between(0.95, end_position=0.1, start_position=0.9) is True
    assert boxvale.Boxvale(online_obj="context").online_obj == "context"


@pytest.mark.parametrize("arguments, keywords", [
    ((0.1, 0.2), {}),
    ((0.1, 0.2, 0.3, 0.4), {}),
    ((0.1, 0.2), {"end": 0.3}),
    ((0.1, 0.2), {"car_position": 0.3}),
    ((0.1, 0.2, "0.3"), {}),
])
def test_a_wrong_call_is_a_type_error(started, arguments, keywords):
    with pytest.raises(TypeError):
        started().app.boxvale._is_between(*arguments, **keywords)


@pytest.mark.parametrize("component, hook, arguments, error", [
    ("wingtel", "_set_first_lap_enabled", (3,), None),
    ("wingtel", "_set_first_lap_enabled", (3.0,), None),
    ("wingtel", "_set_first_lap_enabled", ("3",), TypeError),
    ("safety_car", "_race_safety_car_this_lap", (((1, 2.0), [0, 2, "ignored"]),), None),
    ("safety_car", "_race_safety_car_this_lap", ([[1.0, 2]],), TypeError),
    ("safety_car", "_race_safety_car_this_lap", ([[0, 2], [2, 2]],), IndexError),
    ("safety_car", "_race_safety_car_this_lap", ([[1, "2"]],), TypeError),
    ("penalties", "_add_new_to_taken_last_driver", (7, 10.5, "cut", ["100"]), None),
    ("penalties", "_add_new_to_taken_last_driver", (7, 0, "swap", None), None),
    ("penalties", "_add_new_to_taken_last_driver", (7.0, 0, "cut", None), TypeError),
    ("penalties", "_add_new_to_taken_last_driver", (7, 0, "cut", [100]), TypeError),
    ("penalties", "_add_end_race_time_penalty", (5.5,), None),
    ("penalties", "_add_new_time_last_driver", ("5",), TypeError),
])
def test_the_hooks_take_the_types_that_the_host_page_gives(started, component, hook, arguments, error):
    """A field of two cars: an id beyond it fails as the simulator fails it."""
    app = started("pacemond", "wingtel", cars=2).app
    with pytest.raises(error) if error else contextlib.nullcontext():
        getattr(getattr(app, component), hook)(*arguments)


def test_fields_are_read_only(started):
    with pytest.raises(AttributeError):
        started().app.boxvale.in_boxvale = True


def test_use_before_start_up_or_construction_raises(simulator):
    context = simulator().context
    for model in (boxvale.Boxvale(context), boxvale.Boxvale.__new__(boxvale.Boxvale)):
        with pytest.raises(AttributeError):
            model._ac_update()
    with pytest.raises(TypeError):
        boxvale.Boxvale(context).__init__(context)


def test_an_error_of_the_host_reaches_the_caller_unchanged(started):
    sim = started()
    error = KeyError("the host's own")

    def fail(*arguments):
        raise error
    sim.context._write_ac_log = fail
    with pytest.raises(KeyError) as raised:
        sim.app.boxvale._ac_log("text")
    assert raised.value is error


def test_a_subclass_logs_under_its_own_name_and_is_freed(simulator):
    sim = simulator()

    class Lane(boxvale.Boxvale):
        pass
    before = sys.getrefcount(sim.context), sys.getrefcount(Lane), sys.getrefcount(boxvale.Boxvale)
    Lane(sim.context)._ac_console("hello")
    boxvale.Boxvale(sim.context)._ac_log("hello")
    gc.collect()
    after = sys.getrefcount(sim.context), sys.getrefcount(Lane), sys.getrefcount(boxvale.Boxvale)
    assert (sim.console, sim.log, after) == (["Lane: hello"], ["Boxvale: hello"], before)


@pytest.mark.parametrize("number", [20, 20.0, 27.35, 1e-05, 0.0001, 1e15, 1e16, 0.1 + 0.2, float("inf")])
def test_numbers_print_as_python_prints_them(started, number):
    """As the window is given them; from the ledger it reads them to the millisecond."""
    sim = started()
    sim.frame()
    sim.app.corvane._hide_app(number)
    assert sim.shown("Penalty") == [f"+ {number} sec."]


@pytest.mark.parametrize("operation, arguments, payload", [
    ("write_byte", [255], "ff"),
    ("write_uint16", [258], "0201"),
    ("write_uint64", [2**64 - 2], "feffffffffffffff"),
    ("write_bytes", [b"\1\2\3", 3], "010203"),
    ("write_string", [""], "00"),
    ("write_string", ["é"], "02c3a9"),
    ("write_string", ["a" * 255], "ff" + "61" * 255),
    ("write_byte_string", ["abc"], "0300000000000000616263"),
    ("write_utf_string", ["aé€🏁"], "04" + "aé€🏁".encode("utf-32-le").hex()),
    ("write_byte", [-1], None),
    ("write_byte", [10.0], None),
    ("write_uint16", [65536], None),
    ("write_uint64", [2**64], None),
    ("write_uint64", [-1], None),
    ("write_bytes", [[1, 2], 3], None),
    ("write_bytes", [[1, 256], 2], None),
    ("write_string", ["é" * 128], None),
    ("write_string", ["\ud800"], None),
    ("write_utf_string", ["a" * 256], None),
])
def test_the_writer_appends_a_whole_field_or_nothing(operation, arguments, payload):
    writer = corvane.BinaryWriter()
    writer.write_byte(7)
    if payload is None:
        with pytest.raises((TypeError, ValueError, OverflowError)):
            getattr(writer, operation)(*arguments)
    else:
        getattr(writer, operation)(*arguments)
    assert writer._get_buff().hex() == "07" + (payload or "")
