#!/usr/bin/env bash
# lint.sh: clang-tidy (.clang-tidy) and cppcheck (.cppcheck-suppressions) over the program's
# sources, src/, from the compile commands of a build tree. Prints every finding and exits
# non-zero when there is one.
#
#   scripts/lint.sh [BUILD_DIR]     (default build/lint, configured here with clang++)
set -uo pipefail

for tool in run-clang-tidy cppcheck; do
  command -v "$tool" >/dev/null || { echo "lint.sh: $tool is not installed" >&2; exit 2; }
done

here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build/lint}

if [ ! -f "$build/compile_commands.json" ]; then
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug \
        -DEQUALG_TESTS=OFF >/dev/null || exit 2
fi

tidy_log=$(mktemp)
trap 'rm -f "$tidy_log"' EXIT

echo "== clang-tidy"
run-clang-tidy -p "$build" -quiet "$here/src/" >"$tidy_log" 2>&1
tidy_status=$?
# One line per finding, colours removed, each finding once (a header is seen by every file).
sed 's/\x1b\[[0-9;]*m//g' "$tidy_log" | grep -E '^/.*: (warning|error): ' | sort -u | tee "$tidy_log.findings"
tidy_findings=$(wc -l <"$tidy_log.findings")
rm -f "$tidy_log.findings"
if [ "$tidy_status" -ne 0 ] && [ "$tidy_findings" -eq 0 ]; then
  echo "run-clang-tidy failed (status $tidy_status) without a finding:"
  tail -20 "$tidy_log"
  exit 2
fi

echo "== cppcheck"
cppcheck --project="$build/compile_commands.json" --file-filter="$here/src/*" \
         --enable=warning,style,performance,portability --std=c++20 --inline-suppr \
         --suppressions-list="$here/.cppcheck-suppressions" --quiet -j "$(nproc)" \
         --template='{file}:{line}: {severity} [{id}] {message}' 2>&1 | sort -u | tee "$tidy_log"
cppcheck_findings=$(grep -c . "$tidy_log")

echo "clang-tidy: $tidy_findings findings, cppcheck: $cppcheck_findings findings"
[ "$tidy_findings" -eq 0 ] && [ "$cppcheck_findings" -eq 0 ]
