import contextlib

import pytest

from world import Simulator

# What every rule stands on; a test names the modules that it needs besides.
BASE_MODULES = ["rulefold", "circfold", "boxvale", "notarel", "corvane"]


@pytest.fixture
def simulator():
    """Makes a stand-in whose app has not been started."""
    with contextlib.ExitStack() as stack:
        yield lambda **settings: stack.enter_context(Simulator(**settings))


@pytest.fixture
def started(simulator):
    """Makes a stand-in with the base modules and the named ones running; `doubles` go on the context."""
    def start(*modules, doubles=None, **settings):
        sim = simulator(**settings)
        vars(sim.context).update(doubles or {})
        sim.start(BASE_MODULES + list(modules))
        return sim
    return start
