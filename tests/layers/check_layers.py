#!/usr/bin/env python3
"""check_layers.py: the folders of src/ include only the folders that ARCHITECTURE.md's layer
table lets them use, the table has no cycle, and every folder of src/ is in it.

Usage: check_layers.py SOURCE_DIR. Prints every include across a layer that is not allowed.
"""
import pathlib
import re
import sys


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


def main() -> int:
    root = pathlib.Path(sys.argv[1])
    uses = layer_table((root / "ARCHITECTURE.md").read_text(encoding="utf-8"))
    problems = []
    if found := cycle(uses):
        problems.append("the layer table has a cycle: " + " -> ".join(found))
    for used in sorted(set().union(*uses.values()) - set(uses)):
        problems.append(f"the layer table uses {used}, which it does not list")
    include = re.compile(r'^\s*#\s*include\s+"([a-z_]+)/[^"]+"', re.MULTILINE)
    folders = sorted(p for p in (root / "src").iterdir() if p.is_dir())
    for folder in folders:
        if folder.name not in uses:
            problems.append(f"src/{folder.name} is not in the layer table")
            continue
        for source in sorted(folder.glob("*.[ch]*")):
            for used in include.findall(source.read_text(encoding="utf-8")):
                if used != folder.name and used not in uses[folder.name]:
                    problems.append(f"{source.relative_to(root)} includes {used}/, "
                                    f"which {folder.name} may not use")
    for problem in problems:
        print(problem)
    print(f"{len(folders)} folders checked, {len(problems)} problems")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
