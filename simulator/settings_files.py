"""Reads a folder of settings files for the stand-in."""

import codecs
import configparser
import os
import sys

import rulefold
import wingtel
from context import APP_PATH

EXAMPLES = os.path.join(APP_PATH, "examples")
# The modules read no byte-order mark, which some editors write at the head of a file.
WITH_BOM = "it begins with a byte-order mark: save it without one"
NOT_UTF8 = "is not UTF-8, which the modules read: save the file as UTF-8"
FILES = {"rules": "penalties.ini", "admin": "admin.ini", "track": "track.ini", "drs_zones": "drs_zones.ini"}


def read_settings(folder=EXAMPLES):
    """The Simulator's settings arguments. A file that does not parse ends the program with one line."""
    settings = {}
    for name, file_name in FILES.items():
        path = os.path.join(folder, file_name)
        raw = b""
        try:
            with open(path, "rb") as file:
                content = raw = file.read()
            if name == "drs_zones":
                wingtel.DRS(content)
            else:
                content = content.decode()
                document = rulefold.Settings_Document()
                document.read_string(content)
        except UnicodeDecodeError as error:
            line = raw[:error.start].count(b"\n") + 1
            sys.exit(f"{path}: line {line} {NOT_UTF8}")
        except (OSError, ValueError, configparser.Error) as error:
            sys.exit(f"{path}: {WITH_BOM if raw.startswith(codecs.BOM_UTF8) else one_line(error)}")
        settings[name] = content
    return settings


def one_line(error):
    return " ".join(str(getattr(error, "strerror", None) or error).replace("'<string>'", "the file").split())
