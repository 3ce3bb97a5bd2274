"""Comes between the modules and their host, to record calls or to make them misbehave."""

import contextlib
import functools
import inspect
import time
from configparser import ConfigParser

import ac


def host_functions(world):
    """Owner and name of everything that the modules call in their host."""
    context = world.context
    found = [(time, "time")] + [(ac, name) for name, value in vars(ac).items() if inspect.isfunction(value)]
    for service in (context, context.chat, context.sound, context.settings, context.cars_list):
        found += [(service, name) for name in dir(service)
                  if name.startswith(("_get", "_set", "_add_message", "_new", "_play", "_write"))]
    return found


@contextlib.contextmanager
def _replaced(functions, wrapped):
    originals = [(owner, name, getattr(owner, name)) for owner, name in functions]
    for owner, name, function in originals:
        setattr(owner, name, wrapped(name, function))
    try:
        yield
    finally:
        for owner, name, function in originals:
            setattr(owner, name, function)


@contextlib.contextmanager
def _reads_answered(classes, answer):
    """Meanwhile `answer(name, honest_answer)` answers each read of an attribute of these classes' objects."""
    def read(owner, name):
        honest_answer = functools.partial(object.__getattribute__, owner, name)
        return honest_answer() if name.startswith("_") else answer(name, honest_answer)

    for read_class in classes:
        read_class.__getattribute__ = read
    try:
        yield
    finally:
        for read_class in classes:
            del read_class.__getattribute__


@contextlib.contextmanager
def tapped(world, before_call, telemetry=False):
    """Meanwhile `before_call(name, arguments)` runs ahead of each call into the host; with `telemetry`, also ahead
    of each read of the telemetry, whose arguments are None."""
    def wrapped(name, function):
        def call(*arguments):
            before_call(name, arguments)
            return function(*arguments)
        return call

    def read(name, honest_answer):
        before_call(name, None)
        return honest_answer()

    read_classes = [type(world.sim_info)] if telemetry else []
    with _replaced(host_functions(world), wrapped), _reads_answered(read_classes, read):
        yield


@contextlib.contextmanager
def intercepted(world, answer):
    """Meanwhile `answer(name, honest_answer)` answers each call into the host, each read of a settings file
    and each read of the context or the telemetry. `honest_answer()` is what the host would have done."""
    def wrapped(name, function):
        return lambda *arguments, **keywords: answer(name, functools.partial(function, *arguments, **keywords))

    functions = host_functions(world) + [(ConfigParser, "get"), (ConfigParser, "has_section")]
    with _replaced(functions, wrapped), _reads_answered((type(world.context), type(world.sim_info)), answer):
        yield


@contextlib.contextmanager
def recorded(world):
    """Gives the list of the calls made meanwhile, each as (name, argument, ...)."""
    calls = []
    with tapped(world, lambda name, arguments: calls.append((name, *arguments))):
        yield calls
