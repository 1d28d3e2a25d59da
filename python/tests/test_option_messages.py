"""A bad value gets one message from every front end: kestrane-cli and kestrane-mpi print
"kestrane-cli: --NAME: BODY" and leave with status 2, the module raises ValueError "KEYWORD: BODY",
and BODY is the same, its option names spelt each front end's way."""

import math
import os
import pathlib
import subprocess

import pytest

import kestrane
from kestrane import _core

# (option, bad value, other options the value needs to be looked at). A value is given to the
# command lines as str() gives it to Python.
SPHERE = {"average": "sphere"}
GRID = {"average": "grid"}
CASES = [
    ("angles", 0, GRID),
    ("angles", "x", GRID),
    ("angles", 10**30, GRID),
    ("steps", 50, GRID),
    ("alpha", 400, GRID),
    ("beta", -1, GRID),
    ("average", "cube", {}),
    ("area", "rough", {}),
    ("gas-radius", "1,2", {}),
    ("gas-radius", math.inf, {}),
    ("precision", 200, SPHERE),
    ("precision", "abc", SPHERE),
    ("precision", 0.0001, SPHERE),
    ("directions", 3, SPHERE),
    ("seed", -1, SPHERE),
    ("point-set", "grid", SPHERE),
    ("threads", 0, {}),
    ("boltzmann-temperature", 2e6, {}),
    ("boltzmann-temperature", 0, {}),
    ("charge", 0, {}),
    ("charge", 2000, {}),
    ("charge", "1.5", {}),
    ("ion-mass", "abc", {}),
    ("gas-mass", "4,0", {}),
    ("pressure", "low", {}),
    # The mobility's inputs: nothing at or below 0.
    ("pressure", 0, {}),
    ("gas-mass", 0, {}),
    ("gas-mass", -4, {}),
    ("ion-mass", -100, {}),
    ("temperature", -5, {"method": "ehss"}),
    ("temperature", 0, {"method": "tm"}),
    ("xyz-format", "csv", {}),
    ("energy-unit", "eV", {}),
    ("max-file-size", 0, {}),
    ("frames", "0", {}),
    ("frames", "5-2", {}),
    # Options that do not go together: the bodies name other options.
    ("precision", 1, GRID),
    ("angles", 10, SPHERE),
    ("directions", 80, {**SPHERE, "precision": 1}),
    ("steps", 200, {"area": "exact"}),
    ("gas-radius", 1, {"radii": "mobcal-he"}),
    # The methods that follow gas particles: their choices, and what only the projection
    # approximation takes.
    ("method", "md", {}),
    ("potential", "lj", {"method": "tm"}),
    ("potential", "mobcal2012", {}),
    ("potential", "mobcal2000", {"method": "ehss"}),
    ("gas", "ar", {"method": "tm"}),
    ("gas", "n2", {}),
    ("gas", "n2", {"method": "ehss"}),
    ("potential", "mobcal2000", {"method": "tm", "gas": "n2"}),
    ("potential", "kim2008", {"method": "tm"}),
    ("average", "grid", {"method": "tm"}),
    ("area", "exact", {"method": "ehss"}),
    ("angles", 10, {"method": "tm"}),
    ("steps", 200, {"method": "ehss"}),
    ("point-set", "fibonacci", {"method": "tm"}),
    ("charges", "lowdin", {}),
    ("radii", "mobcal-he", {"method": "tm"}),
    ("gas-radius", 1.5, {"method": "tm", "gas": "n2"}),
]
IDS = [f"{name}={value!r}{'+' if others else ''}" for name, value, others in CASES]

NUMBER_KINDS = {row["name"]: {"integer": "a whole number", "real": "a number"}.get(row["kind"])
                for row in _core._options()}
READ = {"xyz-format", "energy-unit", "max-file-size", "frames", "charges"}
MOBILITY = {"charge", "ion-mass", "gas-mass", "pressure"}


def keyword(option):
    return option.replace("-", "_")


def command_line(name, value, others):
    return [f"--{option}={given}" for option, given in {**others, name: value}.items()]


def python_call(structure_file, name, value, others):
    """The module's call that takes the option, and the keyword it goes by there."""
    options = {keyword(option): given for option, given in {**others, name: value}.items()}
    if name in READ:
        return (lambda: kestrane.read(structure_file, **options)), keyword(name)
    if name in MOBILITY:
        return (lambda: kestrane.mobility(100.0, **options)), keyword(name)
    if name == "boltzmann-temperature":
        return (lambda: kestrane.summarize([100.0], temperature=value)), "temperature"
    structure = kestrane.read(structure_file)[0]
    return (lambda: kestrane.cross_section(structure, **options)), keyword(name)


@pytest.fixture(scope="module")
def structure_file(test_data):
    return test_data / "spartan" / "chloromethane.txt"


@pytest.fixture(scope="module")
def mpi(cli):
    path = pathlib.Path(cli).with_name("kestrane-mpi")
    if not os.access(path, os.X_OK):
        pytest.skip(f"kestrane-mpi is not beside kestrane-cli ({path}); the MPI front end was "
                    "not built")
    return path


def refusal(command):
    """The one line a command line says of a refused value; its status must be 2."""
    # Started alone, kestrane-mpi is an MPI job of one; OpenMPI asks root to confirm that.
    run = subprocess.run(command, capture_output=True, text=True, timeout=120,
                         env={**os.environ, "OMPI_ALLOW_RUN_AS_ROOT": "1",
                              "OMPI_ALLOW_RUN_AS_ROOT_CONFIRM": "1"})
    assert (run.returncode, run.stdout) == (2, ""), run.stderr
    lines = [line for line in run.stderr.splitlines() if line.startswith("kestrane-cli: ")]
    assert len(lines) == 1, run.stderr
    return lines[0].removeprefix("kestrane-cli: ")


@pytest.mark.parametrize("name,value,others", CASES, ids=IDS)
def test_the_module_says_what_kestrane_cli_says(cli, structure_file, in_keywords, name, value,
                                                others):
    said = refusal([cli, "sigma", str(structure_file)] + command_line(name, value, others))
    call, expected_keyword = python_call(structure_file, name, value, others)
    with pytest.raises(ValueError) as raised:
        call()
    # The command line reads every value from text; the module takes numbers as numbers only.
    kind = NUMBER_KINDS.get(name)
    if isinstance(value, str) and kind:
        assert str(raised.value) == f"{expected_keyword}: expected {kind}, not str"
        return
    prefix, body = said.split(": ", 1)
    python_prefix, python_body = str(raised.value).split(": ", 1)
    assert python_body == in_keywords(body)
    if prefix == f"--{name}":
        assert python_prefix == expected_keyword
    else:  # two options together
        assert python_prefix == in_keywords(prefix)


@pytest.mark.parametrize("name,value,others", CASES, ids=IDS)
def test_kestrane_mpi_says_what_kestrane_cli_says(cli, mpi, structure_file, name, value, others):
    arguments = [str(structure_file)] + command_line(name, value, others)
    assert refusal([str(mpi)] + arguments) == refusal([cli, "sigma"] + arguments)
