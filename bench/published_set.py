#!/usr/bin/python3
# published_set.py: runs equalg on published test polynomials (Jenkins-Traub's, Wilkinson's,
# Chebyshev, Legendre, x^n - 1, x^n + 1, random) and on the cubic with the roots 10^6,
# 2*10^6, 3*10^6, over redirected streams, each under a time limit, and measures what ends,
# what never ends within the limit, what faults, and how far the roots are from the roots of
# the same (binary64) coefficients found with mpmath at 40 digits.
#
#   /usr/bin/python3 bench/published_set.py PROGRAM [SECONDS] [JOBS] [MATCH]
#
# Needs python3-mpmath (Debian's; run with /usr/bin/python3). SECONDS is the limit per run
# (default 20), JOBS the runs at once (default 4). The error of a root is
# |x - x*| / max(1, |x*|), x* its reference, the one of a polynomial the largest of its roots;
# "own" is the largest |x - x*| / |x*|, which shows roots near 0 that come out wrong; "cond"
# is how far the reference roots themselves move, measured the same way, when every
# coefficient is changed by one part in 2^53 (random signs, seed 16): errors of that size are
# the conditioning of the roots, not the method. MATCH, a regular expression, runs only the
# polynomials whose names it matches.
import concurrent.futures
import random
import re
import subprocess
import sys
import time

import mpmath

mpmath.mp.dps = 40


def from_roots(roots):
    """Coefficients, highest power first, of the product of (x - r), in binary64."""
    c = [mpmath.mpf(1)]
    for r in roots:
        c = [a - r * b for a, b in zip(c + [0], [0] + c)]
    return [float(mpmath.re(v)) for v in c]


def chebyshev(n):
    t0, t1 = [1], [1, 0]  # highest power first
    for _ in range(n - 1):
        t0, t1 = t1, [2 * a - b for a, b in zip(t1 + [0], [0, 0] + t0)]
    return [float(v) for v in (t1 if n else t0)]


def legendre(n):
    p0, p1 = [mpmath.mpf(1)], [mpmath.mpf(1), mpmath.mpf(0)]
    for k in range(1, n):
        p0, p1 = p1, [((2 * k + 1) * a - k * b) / (k + 1)
                      for a, b in zip(p1 + [0], [0, 0] + p0)]
    return [float(v) for v in p1]


def cases():
    big, small = mpmath.mpf(10) ** 10, mpmath.mpf(10) ** -10
    yield "JT1 zeros 1, +-1e10", from_roots([1, big, -big])
    # Not a published one: README's example of roots far from 1, and of the scaling that helps.
    yield "zeros 1e6, 2e6, 3e6", from_roots([10**6, 2 * 10**6, 3 * 10**6])
    yield "JT2 zeros 1, +-1e-10", from_roots([1, small, -small])
    yield "JT3 zeros .1 .5 .6 .7 and .1 triple", from_roots(
        [mpmath.mpf(v) / 10 for v in (1, 1, 1, 5, 6, 7)])
    yield "JT4 clustered zeros near 1", from_roots(
        [mpmath.mpf(s) for s in (".1", "1.001", ".998", "1.00002", ".99999")])
    yield "JT5 zeros 1/k, k=1..10", from_roots([mpmath.mpf(1) / k for k in range(1, 11)])
    yield "JT6 zeros .1k, k=1..20", from_roots([mpmath.mpf(k) / 10 for k in range(1, 21)])
    for n in (10, 15, 20):
        yield f"Wilkinson W{n} zeros 1..{n}", from_roots(list(range(1, n + 1)))
    for n in (10, 20, 40, 80):
        yield f"Chebyshev T{n}", chebyshev(n)
    for n in (10, 20, 40):
        yield f"Legendre P{n}", legendre(n)
    for n in (5, 10, 20, 40, 80):
        yield f"x^{n}-1", [1.0] + [0.0] * (n - 1) + [-1.0]
        yield f"x^{n}+1", [1.0] + [0.0] * (n - 1) + [1.0]
    rng = random.Random(16)
    for n in (10, 20, 40, 80):
        yield f"random degree {n}, U(-1,1)", [rng.uniform(-1, 1) for _ in range(n + 1)]


NUMBER = r"-?[0-9.]+(?:[DE][+-][0-9]+)?"
ROOT = re.compile(r"x\( *\d+ *\)= *(" + NUMBER + r") *(?:([+-]) i *(" + NUMBER + r"))?")


def number(text):
    return float(text.replace("D", "E"))


def run(program, coefficients, seconds):
    lines = [str(len(coefficients) - 1)] + [repr(c) for c in coefficients] + [""]
    data = "\r".join(lines).encode() + b"\r"
    start = time.monotonic()
    try:
        p = subprocess.run(["timeout", str(seconds), program], input=data,
                           stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    except OSError as e:
        return "error", str(e), [], 0.0
    elapsed = time.monotonic() - start
    text = p.stdout.decode("cp437")
    if p.returncode == 124:
        return "no end", f"killed after {seconds} s", [], elapsed
    fault = re.search(r"^(.*) in line (\d+) of module", text, re.M)
    if fault:
        return "fault", f"{fault.group(1)} (line {fault.group(2)})", [], elapsed
    roots = []
    for m in ROOT.finditer(text):
        re_, sign, im = m.groups()
        z = complex(number(re_), 0.0 if im is None else number(im) * (1 if sign == "+" else -1))
        roots.append(z)
    return "ends", "", roots, elapsed


def reference_roots(coefficients):
    reference = None
    for extra in (60, 300, 1000):  # more working digits only where the roots are ill-conditioned
        try:
            reference = mpmath.polyroots(coefficients, maxsteps=400, extraprec=extra)
            break
        except mpmath.libmp.NoConvergence:
            continue
    return reference


def distance(roots, reference):
    """Largest error against the reference, relative to max(1, |x*|), and to |x*|."""
    if reference is None:
        return float("nan"), float("nan")
    left = [mpmath.mpc(r) for r in reference]
    worst = own = 0.0
    for z in roots:
        best = min(range(len(left)), key=lambda k: abs(left[k] - z))
        r = left.pop(best)
        d = abs(mpmath.mpc(z) - r)
        worst = max(worst, float(d / max(1, abs(r))))
        own = max(own, float(d / abs(r)) if r != 0 else float(d))
    return worst, own


def errors(coefficients, roots):
    reference = reference_roots(coefficients)
    rng = random.Random(16)
    nudged = [mpmath.mpf(c) * (1 + rng.choice((-1, 1)) * mpmath.mpf(2) ** -53)
              for c in coefficients]
    moved = reference_roots(nudged)
    return distance(roots, reference) + (distance(moved, reference)[0],)


def measure(program, name, coefficients, seconds):
    outcome, detail, roots, elapsed = run(program, coefficients, seconds)
    worst = own = cond = None
    if outcome == "ends" and len(roots) == len(coefficients) - 1:
        worst, own, cond = errors(coefficients, roots)
    elif outcome == "ends":
        outcome, detail = "ends", f"{len(roots)} root lines read"
    return name, len(coefficients) - 1, outcome, detail, elapsed, worst, own, cond


def main():
    program = sys.argv[1]
    seconds = int(sys.argv[2]) if len(sys.argv) > 2 else 20
    jobs = int(sys.argv[3]) if len(sys.argv) > 3 else 4
    match = re.compile(sys.argv[4] if len(sys.argv) > 4 else "")
    print(f"{'polynomial':38} {'n':>3} {'outcome':8} {'time':>7} {'error':>9} {'own':>9} "
          f"{'cond':>9}", flush=True)
    with concurrent.futures.ProcessPoolExecutor(jobs) as pool:
        futures = [pool.submit(measure, program, name, c, seconds) for name, c in cases()
                   if match.search(name)]
        results = []
        for f in futures:  # in the order of the table, each as soon as it is there
            name, n, outcome, detail, elapsed, *figures = f.result()
            results.append(f.result())
            shown = " ".join(f"{v:9.2e}" if v is not None else " " * 9 for v in figures)
            print(f"{name:38} {n:3} {outcome:8} {elapsed:6.2f}s {shown} {detail}", flush=True)
    ends = [r for r in results if r[2] == "ends" and r[5] is not None]
    print(f"{len(results)} polynomials: {len(ends)} end, "
          f"{sum(r[2] == 'no end' for r in results)} do not end within {seconds} s, "
          f"{sum(r[2] == 'fault' for r in results)} fault; largest error of those that end "
          f"{max((r[5] for r in ends), default=0):.2e}")


if __name__ == "__main__":
    main()
