#!/usr/bin/python3
"""test_against_mpmath.py: the certified bounds of the program's roots against the roots mpmath
finds at 50 digits, over the 30 published polynomials of bench/published_set.py and a few
hundred random ones up to degree 80.

    test_against_mpmath.py TOOL SOURCE_DIR [SECONDS]

TOOL is certify_tool (the program's roots through libequalg, with their certificates); SECONDS
the limit of each solve (default 3; the equations that do not end in it are counted and left
out). For every equation solved:
  - the enclosures hold mpmath's roots, as many in each cluster as it has roots: there is a
    one-to-one match of mpmath's roots to the clusters' places, each root inside its cluster's
    disc;
  - every error bound is at least the distance from the root to each mpmath root of its
    cluster (the bound holds whichever it is matched to);
  - the bound is at most 1% above the true error wherever that error is well above mpmath's
    own (the factor seen is printed).
Prints, for the published set, the worst true error and the worst bound per polynomial
(relative to the larger of 1 and the root), then the factors. Exits 1 on any failure.
Needs Debian's python3-mpmath.
"""
import concurrent.futures
import json
import os
import random
import subprocess
import sys

import mpmath

DIGITS = 50
FACTOR_LIMIT = 1.01


def published_cases(source):
    sys.path.insert(0, os.path.join(source, "bench"))
    sys.dont_write_bytecode = True
    import published_set  # noqa: E402  (sets mpmath's precision to 40 digits)
    return list(published_set.cases())


def random_cases():
    """Uniform and whole coefficients of every degree range, and clustered roots."""
    rng = random.Random(2024)
    cases = []
    for k in range(100):
        n = rng.randint(2, 80)
        cases.append((f"uniform {k} degree {n}", [rng.uniform(-1, 1) for _ in range(n + 1)]))
    for k in range(100):
        n = rng.randint(2, 80)
        a = [float(rng.randint(1, 9))] + [float(rng.randint(-9, 9)) for _ in range(n)]
        cases.append((f"whole {k} degree {n}", a))
    for k in range(40):
        # A few values, some repeated: double and triple roots, near and exact.
        values = [rng.choice([1, -1, 0.5, 2, -3]) * (1 + rng.choice([0, 0, 1e-9, 1e-5]))
                  for _ in range(rng.randint(2, 12))]
        c = [mpmath.mpf(1)]
        for r in values:
            c = [x - r * y for x, y in zip(c + [0], [0] + c)]
        cases.append((f"clustered {k} degree {len(values)}", [float(x) for x in c]))
    return cases


def run_tool(tool, cases, seconds, jobs):
    chunks = [cases[i::jobs] for i in range(jobs)]

    def run(chunk):
        text = "".join(f"{seconds} " + " ".join(repr(a) for a in c) + "\n" for _, c in chunk)
        out = subprocess.run([tool], input=text, capture_output=True, text=True, check=True)
        return [json.loads(line) for line in out.stdout.splitlines()]

    results = {}
    with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
        for chunk, got in zip(chunks, pool.map(run, chunks)):
            for (name, _), result in zip(chunk, got):
                results[name] = result
    return results


def reference(coefficients):
    """mpmath's roots of the exact coefficients, and an upper estimate of their error; more
    working digits when the iteration does not converge (clustered roots)."""
    mpmath.mp.dps = DIGITS
    a = [mpmath.mpf(v) for v in coefficients]
    for extra in (120, 400, 1200):
        try:
            roots, error = mpmath.polyroots(a, maxsteps=600, extraprec=extra, error=True)
            return [mpmath.mpc(r) for r in roots], mpmath.mpf(error)
        except mpmath.libmp.NoConvergence:
            continue
    raise RuntimeError(f"mpmath found no roots of {coefficients}")


def perfect_match(candidates, places):
    """Kuhn's augmenting paths: root i to one of candidates[i] (cluster ids), each cluster
    taking at most places[cluster] roots. The cluster of each root, or None."""
    taken = {c: [] for c in places}
    owner = [None] * len(candidates)

    def place(i, seen):
        for c in candidates[i]:
            if c in seen:
                continue
            seen.add(c)
            if len(taken[c]) < places[c]:
                taken[c].append(i)
                owner[i] = c
                return True
            for j in list(taken[c]):
                if place(j, seen):
                    taken[c].remove(j)
                    taken[c].append(i)
                    owner[i] = c
                    return True
        return False

    for i in range(len(candidates)):
        if not place(i, set()):
            return None
    return owner


def check(name, result, ref):
    """The problems found, the factors seen, the worst true and bounded scaled errors."""
    mpmath.mp.dps = DIGITS
    roots, accuracy = ref
    printed = [mpmath.mpc(re, im) for re, im in result["roots"]]
    n = len(printed)
    problems, factors = [], []
    tol = accuracy * 10 + mpmath.mpf(10) ** (-DIGITS + 5)
    clusters = {}
    for k in range(n):
        c = result["cluster_index"][k]
        disc = (mpmath.mpc(*result["centres"][k]), mpmath.mpf(result["radii"][k]),
                result["clusters"][k])
        if clusters.setdefault(c, disc) != disc:
            problems.append(f"{name}: root {k + 1}: its cluster's disc differs between roots")
    members = {c: [k for k in range(n) if result["cluster_index"][k] == c] for c in clusters}
    for c, (centre, radius, size) in clusters.items():
        if len(members[c]) != size:
            problems.append(f"{name}: cluster {c} of {size} roots takes {len(members[c])}")
    candidates = [[c for c, (centre, radius, _) in clusters.items()
                   if abs(r - centre) <= radius + tol * max(1, abs(r))] for r in roots]
    owner = perfect_match(candidates, {c: size for c, (_, _, size) in clusters.items()})
    if owner is None:
        problems.append(f"{name}: the enclosures do not hold mpmath's roots one to one")
        return problems, factors, None, None
    worst_true = worst_bound = mpmath.mpf(0)
    for k in range(n):
        c = result["cluster_index"][k]
        mine = [roots[i] for i in range(n) if owner[i] == c]
        bound = mpmath.mpf(result["errors"][k])
        far = max(abs(printed[k] - r) for r in mine)
        if bound < far - tol * max(1, abs(printed[k])):
            problems.append(f"{name}: root {k + 1}: bound {float(bound):.6g} below the true "
                            f"error {float(far):.6g}")
        near = min(abs(printed[k] - r) for r in mine)
        worst_true = max(worst_true, near / max(1, abs(mine[0])))
        worst_bound = max(worst_bound, mpmath.mpf(result["scaled_errors"][k]))
        if len(mine) == 1 and near > tol * 1e6 * max(1, abs(printed[k])):
            factor = float(bound / near)
            factors.append(factor)
            if factor > FACTOR_LIMIT:
                problems.append(f"{name}: root {k + 1}: bound {float(bound):.6g} is {factor:.4g} "
                                f"times the true error")
    return problems, factors, worst_true, worst_bound


def main():
    tool, source = sys.argv[1], sys.argv[2]
    seconds = float(sys.argv[3]) if len(sys.argv) > 3 else 3.0
    jobs = max(1, min(8, os.cpu_count() or 1))
    published = published_cases(source)
    cases = published + random_cases()
    results = run_tool(tool, cases, seconds, jobs)
    solved = [(name, c) for name, c in cases if results[name]["status"] == "ok"]
    with concurrent.futures.ProcessPoolExecutor(jobs) as pool:
        refs = dict(zip((name for name, _ in solved), pool.map(reference, (c for _, c in solved))))

    problems, factors = [], []
    print(f"{'published polynomial':<38} {'status':<13} {'worst error':>12} {'worst bound':>12}")
    for name, c in cases:
        result = results[name]
        line = None
        if result["status"] == "ok":
            found, seen, worst_true, worst_bound = check(name, result, refs[name])
            problems += found
            factors += seen
            if worst_true is not None:
                line = f"{'ok':<13} {float(worst_true):12.3g} {float(worst_bound):12.3g}"
        if (name, c) in published:
            status = result["status"] + (": " + result["text"] if "text" in result else "")
            print(f"{name:<38} " + (line or f"{status:<13}"))
    others = len(cases) - len(published)
    solved_others = sum(1 for name, _ in solved) - sum(
        1 for name, _ in published if results[name]["status"] == "ok")
    print(f"random: {solved_others} of {others} solved within {seconds} s and checked")
    if factors:
        factors.sort()
        print(f"bound / true error over {len(factors)} isolated roots: median "
              f"{factors[len(factors) // 2]:.9f}, largest {factors[-1]:.9f}")
    for p in problems:
        print("FAIL:", p)
    print(f"{len(solved)} equations checked, {len(problems)} problems")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
