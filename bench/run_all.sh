#!/usr/bin/env bash
# Runs every benchmark program built in the given build directory (default build/bench) and
# prints its figures. Further arguments go to every program in place of the defaults below,
# ten repetitions of at least 0.2 s, which steady the figures on a busy machine.
set -euo pipefail

build_dir=${1:-build/bench}
shift || true
if [ $# -eq 0 ]; then
  set -- --benchmark_repetitions=10 --benchmark_min_time=0.2
fi

mapfile -t programs < <(find "$build_dir/bench" -maxdepth 1 -type f -name '*_bench' -perm -u+x | sort)
if [ ${#programs[@]} -eq 0 ]; then
  echo "run_all.sh: no benchmark programs in $build_dir/bench (build the bench preset first)" >&2
  exit 1
fi

for program in "${programs[@]}"; do
  echo "== $(basename "$program")"
  "$program" "$@"
  echo
done
