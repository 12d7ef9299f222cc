"""Shared helpers: the built command-line tool and its outputs parsed back."""

import csv
import os
import pathlib
import subprocess

import pytest

_REPOSITORY = pathlib.Path(__file__).resolve().parents[2]

# The catalogues the command line's tests read too.
FIXTURES = _REPOSITORY / "tests" / "catalogue" / "fixtures"


def tool_path():
    """The tbres program built beside the package (CTest passes its path)."""
    given = os.environ.get("TBRES_EXECUTABLE")
    path = pathlib.Path(given) if given else _REPOSITORY / "build" / "release" / "src" / "tbres"
    if not path.is_file():
        pytest.skip(f"the tbres program is not built ({path})")
    return path


def run_tool(args, cwd=None, stdin=None):
    return subprocess.run([str(tool_path()), *args], cwd=cwd, input=stdin, capture_output=True,
                          text=True, timeout=600)


def csv_rows(text):
    """The header and the rows of the tool's csv output."""
    lines = [line for line in text.splitlines() if not line.startswith("#")]
    rows = list(csv.reader(lines))
    return rows[0], rows[1:]


def bits(value):
    """A real as its exact bits, so that comparisons are bit for bit (NaN included)."""
    return float(value).hex()
