#!/usr/bin/env python3
"""startup_figures.py: the process time of short redirected runs, side by side with /bin/true.

    bench/startup_figures.py INPUT PROGRAM [PROGRAM ...] [--runs N]

Runs /bin/true and every PROGRAM with standard input from INPUT and standard output to a
file, round robin (so a busy moment of the machine hits them all alike), N times each
(default 400), and prints for each the median process time (user + system, from wait4) and
wall time, and its ratio to /bin/true's.
"""
import argparse
import os
import statistics
import tempfile

# The same spawn and wait4 as the whole-run figures (the script's folder is on the path).
from process_figures import run_once


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("input")
    parser.add_argument("programs", nargs="+")
    parser.add_argument("--runs", type=int, default=400)
    args = parser.parse_args()
    programs = ["/bin/true"] + [os.path.abspath(p) for p in args.programs]
    results = {p: [] for p in programs}
    with tempfile.TemporaryDirectory() as work:
        out = os.path.join(work, "out")
        for _ in range(20):  # warm the page cache
            for p in programs:
                run_once(p, args.input, out)
        for _ in range(args.runs):
            for p in programs:
                results[p].append(run_once(p, args.input, out))
    base = statistics.median(r[1] for r in results["/bin/true"])
    for p in programs:
        cpu = statistics.median(r[1] for r in results[p])
        wall = statistics.median(r[0] for r in results[p])
        print(f"{p:<48} process {cpu * 1000:7.3f} ms  wall {wall * 1000:7.3f} ms  "
              f"{cpu / base:5.2f}x /bin/true  (median of {args.runs})")


if __name__ == "__main__":
    main()
