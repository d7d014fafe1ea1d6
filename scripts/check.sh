#!/usr/bin/env bash
# check.sh: lints every source (scripts/lint.sh), builds each preset named and runs its tests
# through CTest, then the short fuzzing run, and ends with one summary line: the lint's
# findings, passed, failed and skipped tests per build, the runs of each fuzz target, each step
# with the seconds it took (building included); then the totals as a plain "N passed, N failed, N skipped" line. Exits non-zero when the lint found
# anything or could not run, or a build, a test or the fuzzing failed.
#
#   scripts/check.sh PRESET ...          (make check: release clang asan tsan)
#
# FUZZ_SECONDS (default 20) is the fuzzing time per target.
set -uo pipefail
cd "$(dirname "$0")/.."

# What the tests make for a while (mktemp, Python's tempfile, Dask's worker space, tmux's
# socket folder, GoogleTest's scratch files) goes into the build tree instead of /tmp;
# emptied at every start.
check_tmp=$PWD/build/check-tmp
rm -rf "$check_tmp"
mkdir -p "$check_tmp"
export TMPDIR=$check_tmp TMUX_TMPDIR=$check_tmp TEST_TMPDIR=$check_tmp

failed=0
summary=()
total_passed=0
total_failed=0
total_skipped=0

# First, so that a finding shows within minutes; its build trees are build/lint/.
echo "== lint"
mkdir -p build
lint_log=build/check-lint.log
step_start=$SECONDS
scripts/lint.sh 2>&1 | tee "$lint_log"
lint_status=${PIPESTATUS[0]}
# clang-tidy: 0 findings, cppcheck: 0 findings
lint_counts=$(sed -n 's/^clang-tidy: \([0-9]*\) findings, cppcheck: \([0-9]*\) findings$/clang-tidy \1, cppcheck \2 findings/p' "$lint_log")
case $lint_status in
  0) summary+=("lint: ${lint_counts:-no summary} ($((SECONDS - step_start)) s)") ;;
  1) summary+=("lint: ${lint_counts:-no summary} ($((SECONDS - step_start)) s)"); failed=1 ;;
  *) summary+=("lint: COULD NOT RUN"); failed=1 ;;
esac

for preset in "$@"; do
  echo "== $preset"
  step_start=$SECONDS
  log=build/check-$preset.log
  if ! { cmake --preset "$preset" >/dev/null && cmake --build --preset "$preset"; }; then
    summary+=("$preset: BUILD FAILED")
    failed=1
    continue
  fi
  ctest --preset "$preset" 2>&1 | tee "$log"
  [ "${PIPESTATUS[0]}" -eq 0 ] || failed=1
  # CTest's result column: "Passed", "***Failed", "***Skipped", "***Timeout", "Not Run".
  passed=$(grep -c ' Passed  *[0-9.]* sec$' "$log")
  skipped=$(grep -c '\*\*\*Skipped ' "$log")
  bad=$(grep -cE '\*\*\*(Failed|Timeout|Exception)|\*\*\*Not Run|Not Run ' "$log")
  summary+=("$preset: $passed passed, $bad failed, $skipped skipped ($((SECONDS - step_start)) s)")
  total_passed=$((total_passed + passed))
  total_failed=$((total_failed + bad))
  total_skipped=$((total_skipped + skipped))
done

echo "== fuzz"
fuzz_log=build/check-fuzz.log
step_start=$SECONDS
scripts/fuzz-short.sh "${FUZZ_SECONDS:-20}" 2>&1 | tee "$fuzz_log"
if [ "${PIPESTATUS[0]}" -ne 0 ]; then
  failed=1
  summary+=("fuzz: FAILED")
else
  # fuzz_fields: 123456 runs in 20 s, corpus 50 inputs
  summary+=("fuzz: $(sed -n 's/^\(fuzz_[a-z]*\): \([0-9]*\) runs in.*/\1 \2 runs/p' "$fuzz_log" |
                    paste -sd, - | sed 's/,/, /g') ($((SECONDS - step_start)) s)")
fi

verdict=PASSED
[ "$failed" -eq 0 ] || verdict=FAILED
line=$(printf '%s; ' "${summary[@]}")
echo "make check $verdict in $SECONDS s: ${line%; }"
# The same in the plain form test reports close with: every build's tests added up.
echo "tests: $total_passed passed, $total_failed failed, $total_skipped skipped"
exit "$failed"
