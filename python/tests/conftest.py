"""Shared fixtures: where kestrane-cli, the repository's test files and the third-party files are,
and the command line's option spelling turned into the keywords'.

ctest sets KESTRANE_CLI, KESTRANE_TEST_DATA and KESTRANE_SHARED_DATA; run by hand, the test files
are found beside this folder and the shared data beside the checkout.
"""

import os
import pathlib
import re

import pytest

from kestrane import _core

_REPOSITORY = pathlib.Path(__file__).resolve().parents[2]


@pytest.fixture(scope="session")
def test_data():
    return pathlib.Path(os.environ.get("KESTRANE_TEST_DATA", _REPOSITORY / "tests" / "data"))


@pytest.fixture(scope="session")
def shared_data():
    folder = pathlib.Path(
        os.environ.get("KESTRANE_SHARED_DATA", _REPOSITORY.parent / "shared" / "data")
    )
    if not folder.is_dir():
        pytest.skip(f"the third-party files are not at {folder}")
    return folder


@pytest.fixture(scope="session")
def cli():
    path = os.environ.get("KESTRANE_CLI", str(_REPOSITORY / "build" / "kestrane-cli"))
    if not os.access(path, os.X_OK):
        pytest.skip(f"kestrane-cli is not at {path}; set KESTRANE_CLI")
    return path


_OPTION = re.compile(r"--([a-z][a-z0-9-]*[a-z0-9])(?: ([A-Za-z0-9/-]+))?")


@pytest.fixture(scope="session")
def in_keywords():
    """A text of kestrane-cli's with its options spelt as keywords: "--average sphere" becomes
    "average='sphere'" (a value of the option's, its choices or default), "--angles" "angles"."""
    rows = {row["name"]: row for row in _core._options()}

    def spell(match):
        row = rows.get(match[1])
        if row is None:
            return match[0]
        word = match[2]
        if word is not None and (word in row["choices"] or word == row["default"]):
            return f"{row['keyword']}='{word}'"
        return row["keyword"] + ("" if word is None else " " + word)

    return lambda text: _OPTION.sub(spell, text)
