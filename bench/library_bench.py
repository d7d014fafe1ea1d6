#!/usr/bin/env python3
"""library_bench.py: the in-process solver (the module equalg) against numpy.roots and GSL's
gsl_poly_complex_solve (through ctypes, when libgsl is installed), and solve_many's throughput.

    PYTHONPATH=BUILD/python/module /usr/bin/python3 bench/library_bench.py BUILD/src/dialogue/equalg

1. Time per solve and the largest root error against references, on the same equations:
   degree 5, 20, 40, 80; random (coefficients uniform in [-1, 1), seed fixed), x^n - 1 and
   Chebyshev T_n. The references: x^n - 1 and T_n have exact roots (computed with mpmath at
   50 digits), the random ones mpmath.polyroots at 50 digits. The error of a root is its
   distance to the nearest reference root over max(1, |reference|); the figure is the largest.
2. solve_many on 1000 random equations of degree 10 to 40 (those whose search ends within
   10 s; the others are counted and left out): throughput on 1 .. all threads, one run each,
   against a loop of one process of the program per equation (redirected streams), whose
   printed roots are compared with the library's on the way.
Each time per solve is the best of the runs within about half a second.
"""
import ctypes
import ctypes.util
import math
import os
import subprocess
import sys
import time

import mpmath
import numpy as np

import equalg

mpmath.mp.dps = 50


# ----- the solvers -----

def load_gsl():
    name = ctypes.util.find_library("gsl")
    if not name:
        return None
    ctypes.CDLL(ctypes.util.find_library("gslcblas"), mode=ctypes.RTLD_GLOBAL)
    gsl = ctypes.CDLL(name)
    gsl.gsl_poly_complex_workspace_alloc.restype = ctypes.c_void_p
    gsl.gsl_poly_complex_workspace_alloc.argtypes = [ctypes.c_size_t]
    gsl.gsl_poly_complex_workspace_free.argtypes = [ctypes.c_void_p]
    gsl.gsl_poly_complex_solve.argtypes = [ctypes.c_void_p, ctypes.c_size_t, ctypes.c_void_p,
                                           ctypes.c_void_p]
    gsl.gsl_set_error_handler_off()
    return gsl


GSL = load_gsl()


def gsl_roots(a):
    low_first = np.ascontiguousarray(a[::-1], dtype=np.float64)
    n = len(a)
    z = np.empty(2 * (n - 1))
    w = GSL.gsl_poly_complex_workspace_alloc(n)
    status = GSL.gsl_poly_complex_solve(low_first.ctypes.data, n, w, z.ctypes.data)
    GSL.gsl_poly_complex_workspace_free(w)
    if status != 0:
        raise ArithmeticError(f"gsl status {status}")
    return z[0::2] + 1j * z[1::2]


SOLVERS = {"equalg": equalg.roots, "numpy.roots": np.roots}
if GSL:
    SOLVERS["gsl"] = gsl_roots


# ----- the equations and their references -----

def chebyshev(n):
    c = np.polynomial.chebyshev.cheb2poly([0] * n + [1])  # lowest power first
    return c[::-1].astype(np.float64)


def random_poly(n, rng):
    a = rng.uniform(-1, 1, size=n + 1)
    return a


def references(kind, n, a):
    if kind == "x^n-1":
        return [mpmath.exp(2j * mpmath.pi * k / n) for k in range(n)]
    if kind == "chebyshev":
        return [mpmath.cos((2 * k - 1) * mpmath.pi / (2 * n)) for k in range(1, n + 1)]
    return mpmath.polyroots([mpmath.mpf(float(c)) for c in a], maxsteps=400, extraprec=400)


def largest_error(roots, refs):
    refs = [complex(r) for r in refs]
    worst = 0.0
    for z in roots:
        d = min(abs(z - r) / max(1.0, abs(r)) for r in refs)
        worst = max(worst, d)
    return worst


def time_per_call(solve, a, budget=0.5, limit=20.0):
    """Best of runs of solve(a) within about budget seconds; one run at most limit."""
    best = math.inf
    spent = 0.0
    while spent < budget:
        start = time.perf_counter()
        solve(a)
        took = time.perf_counter() - start
        best = min(best, took)
        spent += took
        if took > limit:
            break
    return best


def solver_table():
    rng = np.random.default_rng(2026)
    print("time per solve (best of runs) and largest relative root error, same equations")
    print(f"{'equation':<16}" + "".join(f"{name:>28}" for name in SOLVERS))
    for n in (5, 20, 40, 80):
        for kind in ("random", "x^n-1", "chebyshev"):
            a = {"random": lambda: random_poly(n, rng),
                 "x^n-1": lambda: np.array([1.0] + [0.0] * (n - 1) + [-1.0]),
                 "chebyshev": lambda: chebyshev(n)}[kind]()
            refs = references(kind, n, a)
            cells = []
            for name, solve in SOLVERS.items():
                try:
                    if name == "equalg":
                        # Bounded: a search may last very long; over 60 s it counts as none.
                        equalg.solve(a, transcript=False, timeout=60)
                    roots = solve(a)
                    t = time_per_call(solve, a)
                    cells.append(f"{t * 1e6:>12.1f} us {largest_error(roots, refs):>10.1e}")
                except equalg.Fault as fault:
                    cells.append(f"{'fault: ' + str(fault):>27}")
                except equalg.Cancelled:
                    cells.append(f"{'none within 60 s':>27}")
                except ArithmeticError as error:
                    cells.append(f"{str(error):>27}")
            print(f"{kind + ' n=' + str(n):<16}" + " ".join(cells))
    print()


# ----- solve_many against a loop of processes of the program -----

def program_input(a):
    lines = [str(len(a) - 1)] + [repr(float(c)) for c in a] + [""]
    return ("\n".join(lines) + "\n").encode()


def program_root_texts(output):
    lines = output.split(b"\r\n")
    return [line for line in lines if line.startswith(b"x(")]


def bounded_equations(rng, count, cores, bound=10.0):
    """count random equations of degree 10 to 40 whose solve ends within bound seconds (a few
    searches last far longer: they are counted and left out, as a loop of the program would
    hang on them too)."""
    kept, left_out = [], 0
    while len(kept) < count:
        batch = [rng.uniform(-10, 10, size=rng.integers(11, 42)) for _ in range(count - len(kept))]
        results = equalg.solve_many(batch, cores, timeout=bound, return_exceptions=True)
        for a, result in zip(batch, results):
            if isinstance(result, equalg.Cancelled):
                left_out += 1
            else:
                kept.append(a)
    return kept, left_out


def throughput(program):
    rng = np.random.default_rng(1000)
    cores = len(os.sched_getaffinity(0))
    equations, left_out = bounded_equations(rng, 1000, cores)
    results = equalg.solve_many(equations, cores, transcript=True, return_exceptions=True)
    faults = sum(isinstance(r, Exception) for r in results)
    print(f"solve_many: 1000 random equations of degree 10 to 40, {faults} of them faults "
          f"({left_out} further ones left out: no end within 10 s)")
    one = None
    for threads in sorted({1, 2, 4, 8, cores}):
        if threads > cores:
            continue
        start = time.perf_counter()
        equalg.solve_many(equations, threads, return_exceptions=True)
        took = time.perf_counter() - start
        one = one or took
        print(f"  {threads:>2} threads: {took:7.2f} s, {1000 / took:8.1f} equations/s, "
              f"speed-up {one / took:5.2f}")

    if not program:
        return
    start = time.perf_counter()
    mismatches = 0
    for a, solved in zip(equations, results):
        out = subprocess.run([program], input=program_input(a), stdout=subprocess.PIPE,
                             stderr=subprocess.DEVNULL, check=True, timeout=120).stdout
        if isinstance(solved, Exception):
            mismatches += f"{solved.text} in line {solved.line}".encode() not in out
            continue
        block = solved.transcript
        mismatches += block not in out
    took = time.perf_counter() - start
    print(f"  a loop of 1000 processes of the program: {took:7.2f} s, "
          f"{1000 / took:8.1f} equations/s; results differing from the library's: {mismatches}")


def main():
    program = sys.argv[1] if len(sys.argv) > 1 else None
    print(f"equalg module {equalg.__file__}; numpy {np.__version__}; "
          f"gsl {'yes' if GSL else 'not installed'}; {len(os.sched_getaffinity(0))} cores")
    print()
    solver_table()
    throughput(program)


if __name__ == "__main__":
    main()
