#!/usr/bin/env python3
"""run_limited.py: runs the program once per input file, with the input as its standard input,
its standard output to OUTDIR/NAME.out, no controlling terminal, under a wall-clock limit, and
checks how each run ended: exit status 0, no signal, within the time, and its peak resident
memory under a limit.

    run_limited.py PROGRAM OUTDIR [--seconds S] [--max-rss-mb M] INPUT...

The peak memory is the child's ru_maxrss as /usr/bin/time reports it. Linux keeps that peak
across exec, so a child forked from this Python process would carry the interpreter's own
resident pages: time, small itself, is the parent the program needs. Without /usr/bin/time
the memory is not checked, and the run says so.
Prints one line per input; exits 1 when any run broke a limit.
"""
import argparse
import os
import signal
import subprocess
import sys
import time

TIME = "/usr/bin/time"


def run_once(program, input_path, output_path, seconds):
    """Returns (exit status or None, signal number or None, seconds, peak KiB or None,
    timed out)."""
    measure = os.access(TIME, os.X_OK)
    rss_path = output_path + ".rss"
    command = [TIME, "-f", "%M", "-o", rss_path, program] if measure else [program]
    with open(input_path, "rb") as stdin, open(output_path, "wb") as stdout, \
            open(output_path + ".err", "wb") as stderr:
        start = time.monotonic()
        child = subprocess.Popen(command, stdin=stdin, stdout=stdout, stderr=stderr,
                                 start_new_session=True)
        try:
            child.wait(timeout=seconds)
            timed_out = False
        except subprocess.TimeoutExpired:
            timed_out = True
            os.killpg(child.pid, signal.SIGKILL)
            child.wait()
        elapsed = time.monotonic() - start

    status, signum, rss_kb = child.returncode, None, None
    if status < 0:
        status, signum = None, -status
    if measure and os.path.exists(rss_path):
        with open(rss_path) as report:
            lines = report.read().splitlines()
        for line in lines:  # "Command terminated by signal N" when the program was killed
            if line.startswith("Command terminated by signal "):
                status, signum = None, int(line.split()[-1])
        if lines and lines[-1].isdigit():
            rss_kb = int(lines[-1])
    return status, signum, elapsed, rss_kb, timed_out


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("program")
    parser.add_argument("outdir")
    parser.add_argument("--seconds", type=float, default=20)
    parser.add_argument("--max-rss-mb", type=float, default=16)
    parser.add_argument("inputs", nargs="+")
    args = parser.parse_args()
    if not os.access(TIME, os.X_OK):
        print(f"note: no {TIME}, peak memory not checked")

    failed = False
    for input_path in args.inputs:
        name = os.path.splitext(os.path.basename(input_path))[0]
        output_path = os.path.join(args.outdir, name + ".out")
        status, signum, elapsed, rss_kb, timed_out = run_once(
            args.program, input_path, output_path, args.seconds)
        problems = []
        if timed_out:
            problems.append(f"no end within {args.seconds:g} s")
        elif signum is not None:
            problems.append(f"ended by signal {signum}")
        elif status != 0:
            problems.append(f"exit status {status}")
        if rss_kb is not None and rss_kb > args.max_rss_mb * 1024:
            problems.append(f"peak memory {rss_kb} KiB, over {args.max_rss_mb:g} MiB")
        verdict = "FAIL: " + "; ".join(problems) if problems else "ok"
        memory = f"{rss_kb} KiB" if rss_kb is not None else "memory not measured"
        print(f"{verdict}: {name} ({elapsed:.3f} s, {memory})")
        failed |= bool(problems)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
