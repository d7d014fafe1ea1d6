#!/usr/bin/env bash
# check.sh: builds each preset named and runs its tests through CTest, then the short fuzzing
# run, and ends with one summary line: passed, failed and skipped tests per build, the runs
# of each fuzz target. Exits non-zero when a build, a test or the fuzzing failed.
#
#   scripts/check.sh PRESET ...          (make check: release clang asan tsan)
#
# FUZZ_SECONDS (default 20) is the fuzzing time per target.
set -uo pipefail
cd "$(dirname "$0")/.."

failed=0
summary=()
for preset in "$@"; do
  echo "== $preset"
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
  summary+=("$preset: $passed passed, $bad failed, $skipped skipped")
done

echo "== fuzz"
fuzz_log=build/check-fuzz.log
scripts/fuzz-short.sh "${FUZZ_SECONDS:-20}" 2>&1 | tee "$fuzz_log"
if [ "${PIPESTATUS[0]}" -ne 0 ]; then
  failed=1
  summary+=("fuzz: FAILED")
else
  # fuzz_fields: 123456 runs in 20 s, corpus 50 inputs
  summary+=("fuzz: $(sed -n 's/^\(fuzz_[a-z]*\): \([0-9]*\) runs in.*/\1 \2 runs/p' "$fuzz_log" |
                    paste -sd, - | sed 's/,/, /g')")
fi

verdict=PASSED
[ "$failed" -eq 0 ] || verdict=FAILED
line=$(printf '%s; ' "${summary[@]}")
echo "make check $verdict: ${line%; }"
exit "$failed"
