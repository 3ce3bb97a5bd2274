"""Each built module loads in the simulator's Python 3.3 as well as in every later one."""

import importlib
import re
import subprocess
from pathlib import Path

import pytest

from app_entry import MODULES

LIST = Path(__file__).with_name("interpreter_symbols.txt")
KNOWN = {line for line in LIST.read_text().splitlines() if line and not line.startswith("#")}


def symbols(module, kind):
    """The dynamic symbols of the module's binary: "--undefined-only" or "--defined-only"."""
    path = importlib.import_module(module).__file__
    listing = subprocess.run(["nm", "-D", kind, path], capture_output=True, text=True, check=True).stdout
    return {line.split()[-1] for line in listing.splitlines()}


@pytest.mark.parametrize("module", MODULES)
def test_a_module_takes_from_the_interpreter_only_what_3_3_has(module):
    imported = {name for name in symbols(module, "--undefined-only") if re.match(r"_?Py", name)}
    assert imported - KNOWN == set(), f"not in {LIST.name}"


@pytest.mark.parametrize("module", MODULES)
def test_a_module_exports_its_init_function_alone(module):
    # Fourteen copies of the shared code live in one process, and must not bind to each other.
    assert symbols(module, "--defined-only") == {f"PyInit_{module}"}
