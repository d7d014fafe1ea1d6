#!/usr/bin/env bash
# Runs every benchmark program built in the given build directory (default build/bench) and
# prints its figures, then the whole-process figures of the program itself (process_figures.py,
# startup_figures.py, whole_runs.py, thread_scaling.py, check_throughput.py), one solve of the
# module against GSL (gsl_ratio_table.py, when the module and libgsl are there) and the bytes it
# sends to a terminal (pty_bytes.py).
# Further arguments go to every benchmark program in place of the defaults below, ten repetitions of at least 0.2 s, which steady the
# figures on a busy machine; solve_vs_gsl_bench, whose slowest cases take a third of a second
# per solve, gets three.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build_dir=${1:-build/bench}
shift || true
custom=$#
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
  if [ "$(basename "$program")" = solve_vs_gsl_bench ] && [ "$custom" -eq 0 ]; then
    "$program" --benchmark_repetitions=3 --benchmark_min_time=0.2
  else
    "$program" "$@"
  fi
  echo
done

equalg="$build_dir/src/dialogue/equalg"
echo "== whole process (redirected standard input and output)"
python3 "$here/process_figures.py" "$equalg"
if command -v hyperfine >/dev/null; then
  printf '2\n1\n-3\n2\n\n' >"$build_dir/quadratic.in"
  # The shell's own start is measured by hyperfine and subtracted.
  hyperfine --warmup 20 --runs 200 --output null "$equalg < $build_dir/quadratic.in" 2>&1 |
    sed -n '/Time/,/Range/p'
fi
echo
echo "== a quadratic's process time beside /bin/true's, and whole runs of degree 80"
printf '2\n1\n-3\n2\n\n' >"$build_dir/quadratic.in"
python3 "$here/startup_figures.py" "$build_dir/quadratic.in" "$equalg" --runs 200
python3 "$here/whole_runs.py" "$equalg" --runs 3
echo
echo "== whole runs with the searches on 1, 2, 4 and 8 threads"
python3 "$here/thread_scaling.py" "$equalg" --runs 3
echo
if [ -d "$build_dir/python/module" ] && python3 -c 'import ctypes.util, sys; sys.exit(not ctypes.util.find_library("gsl"))'; then
  echo "== one solve of the module against GSL and numpy.roots, on 1, 2, 4 and 8 threads"
  module=$(cd "$build_dir/python/module" && pwd)
  (cd "$here" && PYTHONPATH="$module" /usr/bin/python3 gsl_ratio_table.py 5)
  echo
fi
echo "== equalg --check over 1000 kept transcripts, against the program runs that made them"
python3 "$here/check_throughput.py" "$equalg" 1000 3
echo
echo "== bytes sent to a terminal (80 x 25 pseudo-terminal)"
python3 "$here/pty_bytes.py" "$equalg"
