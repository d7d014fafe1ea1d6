#!/usr/bin/env python3
"""check_layers.py: the folders of src/ include only the folders that ARCHITECTURE.md's layer
table lets them use, the table has no cycle, and every folder of src/ is in it. Every file of a
folder counts, in its subfolders too; a folder's include/ subfolder is a public interface and
includes nothing of the program. Given a build tree, the include path the build gives each
source of src/ must reach only the folders that source's folder may use, so that the build
itself refuses what the table forbids.

Usage: check_layers.py SOURCE_DIR [--build BUILD_DIR]. Prints every problem found.
"""
import argparse
import json
import pathlib
import re
import shlex
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([A-Za-z0-9_]+)/[^">]+[">]', re.MULTILINE)
SOURCE_FILE = re.compile(r"\.(c|cc|cpp|cxx|h|hh|hpp|inc|ipp)$")
INCLUDE_FLAGS = ("-I", "-isystem", "-iquote", "-idirafter")


def layer_table(architecture: str) -> dict[str, set[str]]:
    block = architecture.split("<!-- layers -->")[1].split("<!-- /layers -->")[0]
    uses = {}
    for line in block.splitlines():
        cells = [c.strip() for c in line.strip().strip("|").split("|")]
        if len(cells) != 2 or cells[0] in ("folder", "") or set(cells[0]) <= set("-"):
            continue
        uses[cells[0]] = set(cells[1].split())
    return uses


def cycle(uses: dict[str, set[str]]) -> list[str]:
    """A cycle of the table as a list of folders, or [] when there is none."""
    state = {}

    def visit(folder, path):
        state[folder] = "open"
        for used in sorted(uses.get(folder, ())):
            if state.get(used) == "open":
                return path + [folder, used]
            if used not in state:
                found = visit(used, path + [folder])
                if found:
                    return found
        state[folder] = "done"
        return []

    for folder in sorted(uses):
        if folder not in state:
            found = visit(folder, [])
            if found:
                return found
    return []


def include_problems(root: pathlib.Path, folder: pathlib.Path, uses: dict[str, set[str]],
                     program: set[str]) -> list[str]:
    """Every include of a file under folder (at any depth) that its place does not allow.

    A quoted include names a folder of the program or of the file's own folder; an angle
    include counts only when it names a folder of the program (<hwy/...> is a system header)."""
    problems = []
    public = folder / "include"
    for source in sorted(p for p in folder.rglob("*") if p.is_file() and SOURCE_FILE.search(p.name)):
        is_public = public in source.parents
        for bracket, used in INCLUDE.findall(source.read_text(encoding="utf-8")):
            where = source.relative_to(root)
            if is_public:
                if used in program:
                    problems.append(f"{where} includes {used}/, and a public header includes "
                                    f"nothing of the program")
            elif (bracket == '"' or used in program) and used != folder.name \
                    and used not in uses[folder.name]:
                problems.append(f"{where} includes {used}/, which {folder.name} may not use")
    return problems


def include_dirs(entry: dict) -> list[str]:
    """The include folders of one compile command, in the order given."""
    args = entry["arguments"] if "arguments" in entry else shlex.split(entry["command"])
    dirs = []
    for i, arg in enumerate(args):
        for flag in INCLUDE_FLAGS:
            if arg == flag and i + 1 < len(args):
                dirs.append(args[i + 1])
            elif arg.startswith(flag) and len(arg) > len(flag):  # -Idir, -isystemdir
                dirs.append(arg[len(flag):])
    return dirs


def build_problems(root: pathlib.Path, build: pathlib.Path,
                   uses: dict[str, set[str]]) -> tuple[list[str], int]:
    """The folders each source of src/ can include through its compile command's include path
    against its folder's line of the table; and how many sources were read."""
    commands = build / "compile_commands.json"
    if not commands.is_file():
        return [f"{commands} is missing: configure the build tree with CMake first"], 0
    src = (root / "src").resolve()
    folders = {p.name: p.resolve() for p in src.iterdir() if p.is_dir()}
    problems, checked = [], 0
    for entry in json.loads(commands.read_text(encoding="utf-8")):
        source = (pathlib.Path(entry["directory"]) / entry["file"]).resolve()
        if src not in source.parents:
            continue
        folder = source.relative_to(src).parts[0]
        if folder not in uses:
            continue  # reported by the include check
        checked += 1
        for directory in include_dirs(entry):
            base = pathlib.Path(entry["directory"]) / directory
            for used, path in folders.items():
                if used == folder or used in uses[folder]:
                    continue
                if (base / used).is_dir() and (base / used).resolve() == path:
                    problems.append(f"{source.relative_to(src.parent)} can include {used}/ "
                                    f"(through {directory}), which {folder} may not use")
    return problems, checked


def check(root: pathlib.Path, build: pathlib.Path | None = None) -> tuple[list[str], str]:
    """Every problem of the tree (and of the build tree when given), and a summary line."""
    uses = layer_table((root / "ARCHITECTURE.md").read_text(encoding="utf-8"))
    problems = []
    if found := cycle(uses):
        problems.append("the layer table has a cycle: " + " -> ".join(found))
    for used in sorted(set().union(*uses.values()) - set(uses)):
        problems.append(f"the layer table uses {used}, which it does not list")
    folders = sorted(p for p in (root / "src").iterdir() if p.is_dir())
    program = {p.name for p in folders}
    for folder in folders:
        if folder.name not in uses:
            problems.append(f"src/{folder.name} is not in the layer table")
            continue
        problems += include_problems(root, folder, uses, program)
    summary = f"{len(folders)} folders checked"
    if build is not None:
        found, checked = build_problems(root, build, uses)
        problems += found
        summary += f", the include paths of {checked} sources"
    return problems, f"{summary}, {len(problems)} problems"


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("source_dir", type=pathlib.Path)
    parser.add_argument("--build", type=pathlib.Path, help="a configured build tree")
    args = parser.parse_args()
    problems, summary = check(args.source_dir, args.build)
    for problem in problems:
        print(problem)
    print(summary)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
