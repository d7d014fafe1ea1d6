#!/usr/bin/env python3
"""thread_scaling.py: whole redirected runs of the program with its searches on 1, 2, 4 and 8
threads (EQUALG_THREADS): wall time and process time (user + system, all threads), median of
round-robin runs, and a check that every thread count writes the same bytes.

    bench/thread_scaling.py PROGRAM [--runs N] [--threads 1,2,4,8]

The runs are those of whole_runs.py, timed by its round robin.
"""
import argparse
import os
import statistics

from whole_runs import round_robin


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("program")
    parser.add_argument("--runs", type=int, default=9)
    parser.add_argument("--threads", default="1,2,4,8")
    args = parser.parse_args()
    program = os.path.abspath(args.program)
    counts = [int(t) for t in args.threads.split(",")]
    variants = [(t, program, dict(os.environ, EQUALG_THREADS=str(t))) for t in counts]
    print(f"{len(os.sched_getaffinity(0))} processors; median of {args.runs} round-robin runs")
    for name, times in round_robin(variants, args.runs):
        base = statistics.median(wall for wall, _ in times[counts[0]])
        print(name)
        for t in counts:
            w = statistics.median(wall for wall, _ in times[t])
            cpu = statistics.median(c for _, c in times[t])
            print(f"  {t} thread{'s' if t > 1 else ' '}  wall {w * 1000:8.1f} ms ({w / base:5.2f}x)"
                  f"  process time {cpu * 1000:8.1f} ms")


if __name__ == "__main__":
    main()
