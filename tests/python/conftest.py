"""What the tests of the Python module share: fc-table's JSON of a command,
to compare the module with (FC_TABLE names the built program)."""

import json
import os
import subprocess

import pytest


@pytest.fixture(scope="session")
def fc_table():
    """Runs fc-table with the arguments; its standard output."""
    program = os.environ["FC_TABLE"]

    def run(*args):
        return subprocess.run([program, *args], stdin=subprocess.DEVNULL,
                              capture_output=True, text=True, check=True).stdout

    return run


@pytest.fixture(scope="session")
def fc_table_json(fc_table):
    """fc-table's JSON document for the arguments."""
    return lambda *args: json.loads(fc_table(*args, "--format", "json"))


@pytest.fixture(scope="session")
def fc_table_refusal():
    """The one line fc-table writes on standard error when it refuses the
    arguments (exit status 2), without the program's name."""
    program = os.environ["FC_TABLE"]

    def run(*args):
        completed = subprocess.run([program, *args], stdin=subprocess.DEVNULL,
                                   capture_output=True, text=True)
        assert completed.returncode == 2, completed.stderr
        line = completed.stderr.strip()
        assert line.startswith("fc-table: ")
        return line[len("fc-table: "):]

    return run
