#!/usr/bin/env python3
"""thread_scaling.py: whole redirected runs of the program with its searches on 1, 2, 4 and 8
threads (EQUALG_THREADS): wall time and process time (user + system, all threads), median of
round-robin runs, and a check that every thread count writes the same bytes.

    bench/thread_scaling.py PROGRAM [--runs N] [--threads 1,2,4,8]

The equations are those of whole_runs.py: x^80 - 1, the random degree-80 one of seed 80,
x^80 - 10^200 and the 20 test polynomials of degrees 3 to 80 (their total).
"""
import argparse
import os
import random
import re
import statistics
import tempfile
import time

from whole_runs import input_text, test_set, x_n


def run_once(program, input_path, output_path, threads):
    env = dict(os.environ, EQUALG_THREADS=str(threads))
    with open(input_path, "rb") as stdin, open(output_path, "wb") as stdout:
        start = time.perf_counter()
        pid = os.posix_spawn(program, [program], env, file_actions=[
            (os.POSIX_SPAWN_DUP2, stdin.fileno(), 0), (os.POSIX_SPAWN_DUP2, stdout.fileno(), 1)])
        _, status, usage = os.wait4(pid, 0)
        wall = time.perf_counter() - start
    if os.waitstatus_to_exitcode(status) != 0:
        raise SystemExit(f"{program} ended with status {status}")
    with open(output_path, "rb") as f:
        text = re.sub(rb"impiegato:[^\r]*", b"", f.read())
    return wall, usage.ru_utime + usage.ru_stime, text


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("program")
    parser.add_argument("--runs", type=int, default=9)
    parser.add_argument("--threads", default="1,2,4,8")
    args = parser.parse_args()
    program = os.path.abspath(args.program)
    counts = [int(t) for t in args.threads.split(",")]
    rng = random.Random(80)
    random80 = [rng.randint(1, 9)] + [rng.randint(-9, 9) for _ in range(80)]
    runs = [("x^80 - 1", [x_n(80, -1)]),
            ("random degree 80, whole -9 .. 9", [random80]),
            ("x^80 - 10^200 (the store-checked path)", [[1] + [0] * 79 + [-10 ** 200]]),
            ("20 test polynomials, degrees 3 to 80 (total)", [p for _, p in test_set()])]
    print(f"{len(os.sched_getaffinity(0))} processors; median of {args.runs} round-robin runs")
    with tempfile.TemporaryDirectory() as work:
        out = os.path.join(work, "out")
        for name, polys in runs:
            inputs = []
            for k, p in enumerate(polys):
                path = os.path.join(work, f"in{k}")
                with open(path, "w") as f:
                    f.write(input_text(p))
                inputs.append(path)
            walls = {t: [] for t in counts}
            cpus = {t: [] for t in counts}
            reference = None
            for _ in range(args.runs):
                for t in counts:
                    wall = cpu = 0.0
                    texts = []
                    for path in inputs:
                        w, c, text = run_once(program, path, out, t)
                        wall += w
                        cpu += c
                        texts.append(text)
                    if reference is None:
                        reference = texts
                    elif texts != reference:
                        raise SystemExit(f"{name}: {t} threads write other bytes than {counts[0]}")
                    walls[t].append(wall)
                    cpus[t].append(cpu)
            base = statistics.median(walls[counts[0]])
            print(name)
            for t in counts:
                w = statistics.median(walls[t])
                print(f"  {t} thread{'s' if t > 1 else ' '}  wall {w * 1000:8.1f} ms ({w / base:5.2f}x)"
                      f"  process time {statistics.median(cpus[t]) * 1000:8.1f} ms")


if __name__ == "__main__":
    main()
