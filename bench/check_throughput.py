#!/usr/bin/env python3
"""check_throughput.py: equalg --check over many kept transcripts, against the program runs
that made them.

    bench/check_throughput.py PROGRAM [COUNT [RUNS]]

Makes COUNT (default 1000) equations of degrees 2 to 10 as make_equations.py does (its seed),
one per input file, and runs PROGRAM on each over redirected streams, one after another: that
loop is the baseline, the time the program itself takes for the same equations. Its outputs
are the kept transcripts. Then times `PROGRAM --check` on all of them at once (one file per
core), with `--json` and with the table, and pinned to one core (taskset -c 0) for the work
per equation. Every figure is the median of RUNS (default 3) wall times; the process time
(user + system) is beside it. Every transcript must reproduce.
"""
import json
import os
import random
import resource
import statistics
import subprocess
import sys
import tempfile
import time


def equations(count, max_degree=10, seed=1):
    """The equations of make_equations.py, as its lines: degree, then the coefficients."""
    rng = random.Random(seed)
    degrees = list(range(2, max_degree + 1))
    out = []
    for k in range(count):
        n = degrees[k % len(degrees)]
        out.append([str(n), str(rng.randint(1, 9))] + [str(rng.randint(-9, 9)) for _ in range(n)])
    return out


def timed(command, **kwargs):
    """Wall and process seconds of one command (the children's rusage before and after)."""
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.perf_counter()
    done = subprocess.run(command, **kwargs)
    wall = time.perf_counter() - start
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    cpu = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
    return wall, cpu, done


def median_of(runs, measure):
    figures = [measure() for _ in range(runs)]
    return statistics.median(f[0] for f in figures), statistics.median(f[1] for f in figures)


def main():
    program = os.path.abspath(sys.argv[1])
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 1000
    runs = int(sys.argv[3]) if len(sys.argv) > 3 else 3
    with tempfile.TemporaryDirectory() as work:
        inputs = []
        for k, eq in enumerate(equations(count)):
            path = os.path.join(work, f"eq{k:04d}.in")
            with open(path, "w") as f:
                f.write("\n".join(eq) + "\n\n")
            inputs.append(path)
        kept = [p[:-3] + ".out" for p in inputs]

        def program_loop():
            wall = cpu = 0.0
            for source, target in zip(inputs, kept):
                with open(source, "rb") as i, open(target, "wb") as o:
                    w, c, _ = timed([program], stdin=i, stdout=o)
                wall, cpu = wall + w, cpu + c
            return wall, cpu

        loop = median_of(runs, program_loop)

        def check(*options, pin=None):
            command = ([*pin] if pin else []) + [program, "--check", *options, *kept]
            w, c, done = timed(command, stdout=subprocess.PIPE)
            if done.returncode != 0:
                raise SystemExit(f"--check exited {done.returncode}")
            return w, c, done.stdout

        _, _, out = check("--json")
        report = json.loads(out)
        reproduced = sum(e["verdict"] == "reproduced" for e in report)
        roots = sum(len(e["roots"]) for e in report)
        table = median_of(runs, lambda: check()[:2])
        as_json = median_of(runs, lambda: check("--json")[:2])
        one_core = median_of(runs, lambda: check("--json", pin=["taskset", "-c", "0"])[:2])

    cores = len(os.sched_getaffinity(0))
    print(f"{count} equations of degrees 2 to 10, {reproduced} reproduced, {roots} roots "
          f"certified; median of {runs}, wall / process seconds")
    print(f"  program runs, one after another   {loop[0]:8.3f} / {loop[1]:8.3f}")
    print(f"  --check, table, {cores:2d} cores          {table[0]:8.3f} / {table[1]:8.3f}")
    print(f"  --check --json, {cores:2d} cores          {as_json[0]:8.3f} / {as_json[1]:8.3f}")
    print(f"  --check --json, one core          {one_core[0]:8.3f} / {one_core[1]:8.3f}")
    print(f"  per equation on one core: --check {one_core[0] / count * 1e3:.3f} ms, "
          f"a program run {loop[0] / count * 1e3:.3f} ms")


if __name__ == "__main__":
    main()
