#!/usr/bin/env bash
# lint.sh: clang-tidy (.clang-tidy) and cppcheck (.cppcheck-suppressions) over every C++ source
# of the program, its tests, its fuzz targets and its Python module (src/, tests/, fuzz/,
# python/), and over the headers of those folders that the sources include. The two tools run
# side by side on the compile commands of two build trees configured here with clang++: one
# with the tests and the module, one with the fuzz targets. Prints every finding (paths from
# the top of the project, each once) and a summary line; exits 1 on a finding, 2 when a tool
# is missing, fails without a finding, or a source has no compile command.
#
#   scripts/lint.sh [BUILD_DIR]     (default build/lint; the trees are BUILD_DIR/main, /fuzz)
#
# JOBS (default: the processors this process may run on) is the number of parallel jobs of
# each tool.
set -uo pipefail

for tool in run-clang-tidy clang-tidy cppcheck cmake python3; do
  command -v "$tool" >/dev/null || { echo "lint.sh: $tool is not installed" >&2; exit 2; }
done

here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build/lint}
jobs=${JOBS:-$(nproc)}
mkdir -p "$build" || exit 2
build=$(cd "$build" && pwd)

# Configured every time (a second configure takes a second or two), so that a source added
# since the last run has its compile command.
configure() {
  cmake -S "$here" -B "$1" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug \
        -DEQUALG_WERROR=OFF "${@:2}" >"$1.configure.log" 2>&1 ||
    { echo "lint.sh: configuring $1 failed:"; tail -20 "$1.configure.log"; exit 2; } >&2
}
configure "$build/main" -DEQUALG_TESTS=ON -DEQUALG_PYTHON=ON -DEQUALG_FUZZ=OFF
configure "$build/fuzz" -DEQUALG_TESTS=OFF -DEQUALG_FUZZ=ON

# One compile database: the program, tests and module from the main tree, the fuzz targets
# from the fuzz tree (whose copies of the program's sources carry only the fuzzer's flags).
# Every source of the four folders must be in it, or it would go unchecked.
python3 - "$here" "$build" <<'EOF' || exit 2
import json, pathlib, sys
here, build = map(pathlib.Path, sys.argv[1:])
def entries(tree, folders):
    for e in json.loads((build / tree / "compile_commands.json").read_text()):
        path = pathlib.Path(e["directory"], e["file"]).resolve()
        if here in path.parents and path.relative_to(here).parts[0] in folders:
            yield str(path), e
merged = dict(entries("main", {"src", "tests", "python"}))
merged.update(entries("fuzz", {"fuzz"}))
(build / "compile_commands.json").write_text(json.dumps(list(merged.values()), indent=1))
sources = {str(p.resolve()) for folder in ("src", "tests", "fuzz", "python")
           for p in (here / folder).rglob("*") if p.suffix in (".cpp", ".cc", ".c")}
missing = sorted(sources - set(merged))
for path in missing:
    print(f"lint.sh: no compile command for {pathlib.Path(path).relative_to(here)}", file=sys.stderr)
sys.exit(1 if missing else 0)
EOF

# Headers are reported where the sources see them: through the include roots of the build
# tree (build/.../include/<folder>/<folder> links to src/<folder>) or in the folders themselves.
quote() { printf '%s' "$1" | sed 's/[][\.*^$+?(){}|]/\\&/g'; }
header_filter="^($(quote "$here")/(src|tests|fuzz|python)/|$(quote "$build")/main/include/)"
# One line per finding: colours removed, include roots shown as the folders they link to,
# paths from the top of the project.
tidy_lines() {
  sed -e 's/\x1b\[[0-9;]*m//g' | grep -E '^/.*: (warning|error): ' |
    sed -E -e "s#^$(quote "$build")/main/include/([a-z_]+)/\\1/#src/\\1/#" -e "s#^$(quote "$here")/##" |
    sort -u | sort -t: -k1,1 -k2,2n -k3,3n
}
cppcheck_lines() {
  sed -E -e "s#^$(quote "$build")/main/include/([a-z_]+)/\\1/#src/\\1/#" -e "s#^$(quote "$here")/##" |
    grep . | sort -u | sort -t: -k1,1 -k2,2n
}

tidy_log=$build/clang-tidy.log
cppcheck_log=$build/cppcheck.log
run-clang-tidy -p "$build" -j "$jobs" -quiet -header-filter="$header_filter" >"$tidy_log" 2>&1 &
tidy_pid=$!
# --library=googletest: the tables' TEST macros are known to it, not read as code.
cppcheck --project="$build/compile_commands.json" --library=googletest \
         --enable=warning,style,performance,portability --std=c++20 --inline-suppr \
         --suppressions-list="$here/.cppcheck-suppressions" --quiet -j "$jobs" \
         --template='{file}:{line}: {severity} [{id}] {message}' >"$cppcheck_log" 2>&1 &
cppcheck_pid=$!
wait "$tidy_pid"
tidy_status=$?
wait "$cppcheck_pid"
cppcheck_status=$?

echo "== clang-tidy"
tidy_lines <"$tidy_log" >"$tidy_log.findings"
cat "$tidy_log.findings"
tidy_findings=$(wc -l <"$tidy_log.findings")
if [ "$tidy_status" -ne 0 ] && [ "$tidy_findings" -eq 0 ]; then
  echo "run-clang-tidy failed (status $tidy_status) without a finding:"
  tail -20 "$tidy_log"
  exit 2
fi
echo "== cppcheck"
cppcheck_lines <"$cppcheck_log" >"$cppcheck_log.findings"
cat "$cppcheck_log.findings"
cppcheck_findings=$(wc -l <"$cppcheck_log.findings")
if [ "$cppcheck_status" -ne 0 ]; then
  echo "cppcheck failed (status $cppcheck_status):"
  tail -20 "$cppcheck_log"
  exit 2
fi

echo "clang-tidy: $tidy_findings findings, cppcheck: $cppcheck_findings findings"
[ "$tidy_findings" -eq 0 ] && [ "$cppcheck_findings" -eq 0 ]
