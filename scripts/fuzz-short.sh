#!/usr/bin/env bash
# fuzz-short.sh: builds the libFuzzer targets with clang, replays their seeds once (CTest),
# and runs each for a short while, as many side by side as there are processors (JOBS), printing
# the number of runs per target. Exits non-zero when a seed fails or a target finds a crash.
#
#   scripts/fuzz-short.sh [SECONDS]        (default 60 seconds per target)
#
# BUILD_DIR (default build/fuzz) is the build tree; the corpora grow in WORK_DIR (default
# BUILD_DIR/work, emptied at every start, so that nothing is left in /tmp) from the seeds:
# fuzz/corpus/fields for the fields, fuzz/corpus/filter for the vector filter, the transcript
# inputs tests/transcripts/*.in for the editor and the whole run. A crashing input is written
# to WORK_DIR/crashes/.
set -euo pipefail

seconds=${1:-60}
jobs=${JOBS:-$(nproc)}
here=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$here/build/fuzz}
if [ -n "${WORK_DIR:-}" ]; then
  work=$WORK_DIR
else
  work=$build/work
  rm -rf "$work"
fi

# -O1 with assertions on: the fuzzer looks for broken contracts as well as for memory faults.
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DEQUALG_FUZZ=ON \
      -DEQUALG_TESTS=OFF -DEQUALG_WERROR=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g" >/dev/null
cmake --build "$build" --target fuzz_fields fuzz_editor fuzz_run fuzz_filter fuzz_transcript \
      >/dev/null
# Every seed once, as a test, before any fuzzing.
ctest --test-dir "$build" -R '^fuzz\.' -j "$jobs" --output-on-failure >"$build/seeds.log" 2>&1 || {
  cat "$build/seeds.log"
  exit 1
}

mkdir -p "$work/crashes" "$work/fields" "$work/editor" "$work/run" "$work/filter" \
         "$work/transcript"
cp "$here"/fuzz/corpus/fields/* "$work/fields/"
cp "$here"/fuzz/corpus/filter/* "$work/filter/"
cp "$here"/tests/transcripts/*.in "$work/editor/"
cp "$here"/tests/transcripts/*.in "$work/run/"
cp "$here"/tests/transcripts/*.out "$work/transcript/"

# target, corpus, longest input
targets=(
  "fuzz_fields fields 300"
  "fuzz_editor editor 2048"
  "fuzz_run run 4096"
  "fuzz_filter filter 700"
  "fuzz_transcript transcript 8192"
)

# One target on each processor this process may run on, so that the fuzzing takes SECONDS
# per round of targets rather than per target.
fuzz_one() {
  local target=$1 corpus=$2 max_len=$3 status=0
  "$build/fuzz/$target" -max_total_time="$seconds" -max_len="$max_len" -timeout=30 \
      -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$work/crashes/$target-" \
      "$work/$corpus" >"$work/$target.log" 2>&1 || status=$?
  echo "$status" >"$work/$target.status"
}
running=0
for entry in "${targets[@]}"; do
  read -r target corpus max_len <<<"$entry"
  if [ "$running" -ge "$jobs" ]; then
    wait -n
    running=$((running - 1))
  fi
  fuzz_one "$target" "$corpus" "$max_len" &
  running=$((running + 1))
done
wait

failed=0
summary=()
for entry in "${targets[@]}"; do
  read -r target corpus _ <<<"$entry"
  log="$work/$target.log"
  status=$(cat "$work/$target.status" 2>/dev/null || echo "no status")
  runs=$(sed -n 's/^Done \([0-9]*\) runs in \([0-9]*\) second.*/\1 runs in \2 s/p' "$log")
  units=$(find "$work/$corpus" -type f | wc -l)
  if [ "$status" != 0 ]; then
    failed=1
    summary+=("$target: FAILED (status $status), see $log")
  else
    summary+=("$target: ${runs:-no run count}, corpus $units inputs")
  fi
done

printf '%s\n' "${summary[@]}"
echo "corpora, logs and crashes in $work"
exit "$failed"
