#!/usr/bin/env python3
"""whole_runs.py: process time of whole redirected runs of several builds of equalg, side by side.

    bench/whole_runs.py PROGRAM[@TARGET] [PROGRAM[@TARGET] ...] [--runs N] [--only NAME]

PROGRAM@TARGET runs PROGRAM with EQUALG_SIMD=TARGET, its search's filter held to that vector
target (avx3, avx2, sse4, ssse3, scalar or emu128); the same program may come several times.
The runs (each one equation, then the empty answer that ends the run):
  - x^80 - 1;
  - a random degree-80 equation, whole coefficients -9 .. 9 (seed 80);
  - random degree-40 and degree-80 equations, coefficients normal (mean 0, deviation 1; seeds
    40 and 80);
  - x^80 - 10^200, whose growth bound leaves every start but those next to the origin to the
    search's store-checked path (it ends in "Overflow" after some 1.3 s on the old build);
  - a set of 20 test polynomials of degrees 3 to 80 (Wilkinson, Chebyshev, Legendre scaled to
    whole coefficients, x^n +- 1, products with roots spread over powers of two and with
    multiple roots), one run each, reported as their total.
Every program runs every input in turn, round robin, N times (default 3); the figure is the
median process time (user + system, from wait4). The outputs of all programs must be the same
bytes, the timing line's figure and a fault report's code address aside.
"""
import argparse
import math
import os
import random
import re
import statistics
import sys
import tempfile
import time
from fractions import Fraction


def poly_from_roots(roots):
    p = [Fraction(1)]
    for r in roots:
        q = [Fraction(0)] * (len(p) + 1)
        for i, c in enumerate(p):
            q[i] += c
            q[i + 1] -= c * r
        p = q
    return p


def scaled_whole(p):
    """Multiplies by the common denominator: whole coefficients."""
    den = 1
    for c in p:
        den = den * c.denominator // math.gcd(den, c.denominator)
    return [int(c * den) for c in p]


def chebyshev(n):
    t0, t1 = [1], [1, 0]
    for _ in range(n - 1):
        nxt = [2 * c for c in t1] + [0]
        for i, c in enumerate(t0):
            nxt[i + 2] -= c
        t0, t1 = t1, nxt
    return t1


def legendre_times_2n(n):
    """2^n P_n(x): sum over k of (-1)^k C(n,k) C(2n-2k,n) x^(n-2k), whole numbers."""
    a = [0] * (n + 1)
    for k in range(n // 2 + 1):
        a[2 * k] = (-1) ** k * math.comb(n, k) * math.comb(2 * n - 2 * k, n)
    return a


def x_n(n, sign):
    return [1] + [0] * (n - 1) + [sign]


def test_set():
    third = Fraction(1, 10)
    return [
        ("Wilkinson (x-1)...(x-10)", poly_from_roots(range(1, 11))),
        ("Wilkinson (x-1)...(x-12)", poly_from_roots(range(1, 13))),
        ("Chebyshev T(6)", chebyshev(6)),
        ("Chebyshev T(10)", chebyshev(10)),
        ("Chebyshev T(16)", chebyshev(16)),
        ("Legendre 2^8 P(8)", legendre_times_2n(8)),
        ("Legendre 2^12 P(12)", legendre_times_2n(12)),
        ("x^3 + 1", x_n(3, 1)),
        ("x^5 - 1", x_n(5, -1)),
        ("x^10 + 1", x_n(10, 1)),
        ("x^20 - 1", x_n(20, -1)),
        ("x^40 + 1", x_n(40, 1)),
        ("x^60 - 1", x_n(60, -1)),
        ("x^80 + 1", x_n(80, 1)),
        ("roots 1, 2, 4, 8, 16, 32", poly_from_roots([2 ** k for k in range(6)])),
        ("(x-0.1)^3 (x-0.5)(x-0.6)(x-0.7)",
         scaled_whole(poly_from_roots([third] * 3 + [Fraction(5, 10), Fraction(6, 10), Fraction(7, 10)]))),
        ("(x-1)^4 (x-2)", poly_from_roots([1, 1, 1, 1, 2])),
        ("(x-2)^3 (x+3)^2 (x-1)", poly_from_roots([2, 2, 2, -3, -3, 1])),
        ("x^4 + x^3 + x^2 + x + 1", [1, 1, 1, 1, 1]),
        ("(x^2 + 1)^3 (x - 5)", [1, -5, 3, -15, 3, -15, 1, -5]),
    ]


def input_text(coefficients):
    def text(c):
        if isinstance(c, int) and abs(c) >= 10 ** 17:
            return f"{float(c):.16e}".replace("e+", "D+")  # the program's exponent letter
        return str(int(c)) if float(c).is_integer() else repr(float(c))
    lines = [str(len(coefficients) - 1)] + [text(c) for c in coefficients] + [""]
    return "\n".join(lines) + "\n"


def run_once(path, input_path, output_path, env):
    """One redirected run: wall and process time (user + system, from wait4) and the bytes
    written, the timing line's figure and a fault report's code address taken out (the address
    names a point of the program's code: a build's own)."""
    with open(input_path, "rb") as stdin, open(output_path, "wb") as stdout:
        start = time.perf_counter()
        pid = os.posix_spawn(path, [path], env, file_actions=[
            (os.POSIX_SPAWN_DUP2, stdin.fileno(), 0), (os.POSIX_SPAWN_DUP2, stdout.fileno(), 1)])
        _, status, usage = os.wait4(pid, 0)
        wall = time.perf_counter() - start
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"{path} ended with status {status}")
    with open(output_path, "rb") as f:
        text = re.sub(rb"impiegato:[^\r]*", b"", f.read())
    return wall, usage.ru_utime + usage.ru_stime, re.sub(rb"address [0-9A-F:]{9}", b"", text)


def benchmark_runs():
    """The runs both scripts time, each a name and its equations (one run each)."""
    rng = random.Random(80)
    random80 = [rng.randint(1, 9)] + [rng.randint(-9, 9) for _ in range(80)]
    def normal(n, seed):
        normal_rng = random.Random(seed)
        return [normal_rng.gauss(0, 1) for _ in range(n + 1)]
    return [("x^80 - 1", [x_n(80, -1)]),
            ("random degree 80, whole -9 .. 9", [random80]),
            ("random degree 40, normal", [normal(40, 40)]),
            ("random degree 80, normal", [normal(80, 80)]),
            ("x^80 - 10^200 (the store-checked path)", [[1] + [0] * 79 + [-10 ** 200]]),
            ("20 test polynomials, degrees 3 to 80 (total)", [p for _, p in test_set()])]


def round_robin(variants, rounds, only=None):
    """Times every run of benchmark_runs() under every variant, a (label, path, environment),
    in turn, `rounds` times; exits when two variants write other bytes. Yields, run by run, its
    name and for each variant's label the (wall, process) totals of every round."""
    with tempfile.TemporaryDirectory() as work:
        out = os.path.join(work, "out")
        for name, polys in benchmark_runs():
            if only and only not in name:
                continue
            inputs = []
            for k, p in enumerate(polys):
                path = os.path.join(work, f"in{k}")
                with open(path, "w") as f:
                    f.write(input_text(p))
                inputs.append(path)
            times = {label: [] for label, _, _ in variants}
            reference = None
            for _ in range(rounds):
                for label, program, env in variants:
                    wall = cpu = 0.0
                    outputs = []
                    for path in inputs:
                        w, c, text = run_once(program, path, out, env)
                        wall += w
                        cpu += c
                        outputs.append(text)
                    times[label].append((wall, cpu))
                    if reference is None:
                        reference = outputs
                    elif outputs != reference:
                        sys.exit(f"{name}: {label} writes other bytes than {variants[0][0]}")
            yield name, times


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("programs", nargs="+")
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--only")
    args = parser.parse_args()
    variants = []
    for named in args.programs:
        path, _, target = named.partition("@")
        env = dict(os.environ)
        env.pop("EQUALG_SIMD", None)
        if target:
            env["EQUALG_SIMD"] = target
        label = os.path.basename(path) + (f"@{target}" if target else "")
        variants.append((label, os.path.abspath(path), env))
    first = variants[0][0]
    for name, times in round_robin(variants, args.runs, args.only):
        base = statistics.median(cpu for _, cpu in times[first])
        print(f"{name}")
        for label, _, _ in variants:
            t = statistics.median(cpu for _, cpu in times[label])
            print(f"  {label:<24} {t * 1000:10.1f} ms  {base / t:6.2f}x faster "
                  f"than {first}  (median of {args.runs})")


if __name__ == "__main__":
    main()
