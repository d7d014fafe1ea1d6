#!/usr/bin/env python3
"""gsl_ratio_table.py: one solve of the module against GSL's gsl_poly_complex_solve (through
ctypes, the same binary64 arrays) and numpy.roots, on five equations, with the search given
1, 2, 4 and 8 threads (EQUALG_THREADS, read by each solve).

    PYTHONPATH=BUILD/python/module /usr/bin/python3 bench/gsl_ratio_table.py [ROUNDS]

Round-robin batches: each round times one batch of calls of every solver in turn (a batch
lasts some 20 ms), so that a machine's load falls on all of them alike; the figure of a solver
is the median over the rounds of its time per call, and the ratios are of those medians.
"""
import os
import statistics
import sys
import time

import numpy as np

import equalg
from library_bench import GSL, gsl_roots

THREADS = (1, 2, 4, 8)


def equations():
    rng = np.random.default_rng(2024)
    wilkinson = np.poly(np.arange(1, 11)).astype(np.float64)
    legendre = np.polynomial.legendre.leg2poly([0] * 20 + [1])[::-1].astype(np.float64)
    return [
        ("x^80 - 1", np.array([1.0] + [0.0] * 79 + [-1.0])),
        ("random normal, n = 40", rng.standard_normal(41)),
        ("random normal, n = 80", rng.standard_normal(81)),
        ("Wilkinson (x - 1)...(x - 10)", wilkinson),
        ("Legendre P20", legendre),
    ]


def with_threads(count):
    def solve(a):
        os.environ["EQUALG_THREADS"] = str(count)
        return equalg.roots(a)
    return solve


def batch_size(solve, a, seconds=0.02):
    start = time.perf_counter()
    solve(a)
    took = time.perf_counter() - start
    return max(1, min(1000, int(seconds / max(took, 1e-7))))


def main():
    rounds = int(sys.argv[1]) if len(sys.argv) > 1 else 15
    if not GSL:
        sys.exit("gsl_ratio_table.py: libgsl is not installed")
    solvers = {"gsl": gsl_roots, "numpy.roots": np.roots}
    for count in THREADS:
        solvers[f"equalg, {count} thread{'s' if count > 1 else ''}"] = with_threads(count)
    print(f"{len(os.sched_getaffinity(0))} processors; median of {rounds} round-robin batches")
    for name, a in equations():
        sizes = {s: batch_size(solve, a) for s, solve in solvers.items()}
        times = {s: [] for s in solvers}
        for _ in range(rounds):
            for s, solve in solvers.items():
                start = time.perf_counter()
                for _ in range(sizes[s]):
                    solve(a)
                times[s].append((time.perf_counter() - start) / sizes[s])
        median = {s: statistics.median(t) for s, t in times.items()}
        print(f"\n{name}: gsl {median['gsl'] * 1e6:.1f} us, "
              f"numpy.roots {median['numpy.roots'] * 1e6:.1f} us")
        for s in solvers:
            if s.startswith("equalg"):
                print(f"  {s:<20} {median[s] * 1e6:10.1f} us  {median[s] / median['gsl']:7.1f}x gsl"
                      f"  {median[s] / median['numpy.roots']:6.1f}x numpy.roots")
    os.environ.pop("EQUALG_THREADS", None)


if __name__ == "__main__":
    main()
