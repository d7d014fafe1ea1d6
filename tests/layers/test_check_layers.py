"""The layer check on small trees: each case is a fixture tree with at most one fault, and the
problems the check must report for it."""
import json
import pathlib
import sys

import pytest

sys.path.insert(0, str(pathlib.Path(__file__).parent))
import check_layers  # noqa: E402

TABLE = """# layers
<!-- layers -->
| folder | uses |
|---|---|
| base | |
| mid | base |
| top | mid base |
| lib | base |
<!-- /layers -->
"""

# A clean tree: every include allowed, the public header includes only the standard library
# and its own folder.
CLEAN = {
    "src/base/base.h": "#pragma once\n",
    "src/mid/mid.h": '#include "base/base.h"\n',
    "src/mid/mid.cpp": '#include "mid/mid.h"\n#include <hwy/highway.h>\n',
    "src/top/top.cpp": '#include "mid/mid.h"\n#include "base/base.h"\n',
    "src/lib/lib.cpp": '#include <pub/pub.h>\n#include "base/base.h"\n',
    "src/lib/include/pub/pub.h": '#include <vector>\n#include "pub/detail.h"\n',
}


def tree(tmp_path: pathlib.Path, files: dict[str, str], table: str = TABLE) -> pathlib.Path:
    (tmp_path / "ARCHITECTURE.md").write_text(table)
    for name, text in files.items():
        path = tmp_path / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text)
    return tmp_path


@pytest.mark.parametrize("changed, expected", [
    ({}, []),
    ({"src/mid/mid.cpp": '#include "top/top.h"\n'},
     ["src/mid/mid.cpp includes top/, which mid may not use"]),
    ({"src/mid/detail/deep/inner.h": '#include "top/top.h"\n'},
     ["src/mid/detail/deep/inner.h includes top/, which mid may not use"]),
    ({"src/base/base.h": "#include <mid/mid.h>\n"},
     ["src/base/base.h includes mid/, which base may not use"]),
    ({"src/mid/mid.cpp": '#include "other/thing.h"\n'},
     ["src/mid/mid.cpp includes other/, which mid may not use"]),
    ({"src/lib/include/pub/pub.h": '#include "base/base.h"\n'},
     ["src/lib/include/pub/pub.h includes base/, and a public header includes nothing of the "
      "program"]),
    ({"src/lib/include/pub/pub.h": "#include <lib/internal.h>\n"},
     ["src/lib/include/pub/pub.h includes lib/, and a public header includes nothing of the "
      "program"]),
    ({"src/extra/x.cpp": "\n"}, ["src/extra is not in the layer table"]),
], ids=["clean", "top level", "subfolder", "angle include of the program", "unknown folder",
        "public header, another folder", "public header, its own folder", "folder not listed"])
def test_includes(tmp_path, changed, expected):
    problems, _ = check_layers.check(tree(tmp_path, {**CLEAN, **changed}))
    assert problems == expected


@pytest.mark.parametrize("table, expected", [
    (TABLE.replace("| base | |", "| base | top |"),
     ["the layer table has a cycle: base -> top -> base"]),
    (TABLE.replace("| lib | base |", "| lib | base gone |"),
     ["the layer table uses gone, which it does not list"]),
], ids=["cycle", "unlisted folder"])
def test_table(tmp_path, table, expected):
    problems, _ = check_layers.check(tree(tmp_path, CLEAN, table))
    assert problems == expected


def build_tree(root: pathlib.Path, commands: list[dict]) -> pathlib.Path:
    """A build tree whose include roots link to src/<folder>, as the CMake build makes them."""
    build = root / "build"
    for folder in ("base", "mid", "top", "lib"):
        (build / "include" / folder).mkdir(parents=True)
        (build / "include" / folder / folder).symlink_to(root / "src" / folder)
    (build / "compile_commands.json").write_text(json.dumps(commands))
    return build


def command(root: pathlib.Path, source: str, *flags: str) -> dict:
    return {"directory": str(root / "build"), "file": str(root / source),
            "command": " ".join(["c++", *flags, "-c", str(root / source)])}


@pytest.mark.parametrize("flags, expected", [
    (["-I", "include/top", "-Iinclude/mid", "-isystem", "include/base"], []),
    (["-Iinclude/top", "-Iinclude/lib"],
     ["src/top/top.cpp can include lib/ (through include/lib), which top may not use"]),
    (["-isystem", "include/lib"],
     ["src/top/top.cpp can include lib/ (through include/lib), which top may not use"]),
    (["-I../src"],
     ["src/top/top.cpp can include lib/ (through ../src), which top may not use"]),
], ids=["allowed roots", "forbidden root", "forbidden system root", "the whole of src"])
def test_build_include_paths(tmp_path, flags, expected):
    root = tree(tmp_path, CLEAN)
    build = build_tree(root, [command(root, "src/top/top.cpp", *flags),
                              command(root, "tests/unit.cpp", "-Iinclude/lib")])
    problems, _ = check_layers.check(root, build)
    assert problems == expected


def test_build_without_compile_commands(tmp_path):
    root = tree(tmp_path, CLEAN)
    problems, _ = check_layers.check(root, root / "build")
    assert problems == [f"{root / 'build' / 'compile_commands.json'} is missing: configure the "
                        "build tree with CMake first"]
