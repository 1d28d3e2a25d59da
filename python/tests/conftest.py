"""Shared fixtures: where kestrane-cli, the repository's test files and the third-party files are.

ctest sets KESTRANE_CLI, KESTRANE_TEST_DATA and KESTRANE_SHARED_DATA; run by hand, the test files
are found beside this folder and the shared data beside the checkout.
"""

import os
import pathlib

import pytest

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
