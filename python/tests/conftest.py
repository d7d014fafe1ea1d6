# Where the tests find the program, the project's sources, and the module (PYTHONPATH), as
# CTest passes them; run by hand, they default to the release build.
import os
import pathlib

import pytest

SOURCE = pathlib.Path(os.environ.get("EQUALG_SOURCE", pathlib.Path(__file__).parents[2]))
PROGRAM = pathlib.Path(os.environ.get("EQUALG_PROGRAM",
                                      SOURCE / "build/release/src/dialogue/equalg"))


@pytest.fixture(scope="session")
def source():
    return SOURCE


@pytest.fixture(scope="session")
def program():
    if not PROGRAM.is_file():
        pytest.fail(f"no program at {PROGRAM}")
    return PROGRAM
