#!/usr/bin/env python3
"""process_figures.py: whole-process figures of equalg over redirected streams.

    bench/process_figures.py path/to/equalg [RUNS]

  - a quadratic (x^2 - 3x + 2) and a file of 1000 equations of degrees 2 to 10 (made by
    make_equations.py): wall time and process time (user + system), median of RUNS runs
    (default 15 for the quadratic, 5 for the file), from wait4's resource usage;
  - where the time of the 1000 equations goes: the share of the factor search, inclusive,
    from perf's call graph sampled at 1 kHz (skipped when perf cannot record);
  - peak memory (max RSS, from GNU time) of each, and of a degree-80 run, x^80 - 1.
Standard output goes to a file, as in `equalg < in > out`.
"""
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))


def run_once(program, input_path, output_path):
    with open(input_path, "rb") as stdin, open(output_path, "wb") as stdout:
        start = time.perf_counter()
        # posix_spawn, not fork: a forked Python child spends about 2 ms of its own on
        # copying Python's pages before the exec, and wait4 would count them.
        pid = os.posix_spawn(program, [program], os.environ, file_actions=[
            (os.POSIX_SPAWN_DUP2, stdin.fileno(), 0), (os.POSIX_SPAWN_DUP2, stdout.fileno(), 1)])
        _, status, usage = os.wait4(pid, 0)
        wall = time.perf_counter() - start
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"{program} ended with status {status}")
    return wall, usage.ru_utime + usage.ru_stime


def peak_memory(program, input_path, output_path):
    """Max RSS in kB, from GNU time: wait4's figure of a child forked from Python counts the
    Python pages the child had before exec (about 10 MB), GNU time's own are small."""
    if not os.access("/usr/bin/time", os.X_OK):
        return None
    with open(input_path, "rb") as stdin, open(output_path, "wb") as stdout:
        done = subprocess.run(["/usr/bin/time", "-f", "%M", program], stdin=stdin,
                              stdout=stdout, stderr=subprocess.PIPE, text=True, check=True)
    return int(done.stderr.strip().splitlines()[-1])


def measure(what, program, input_path, output_path, runs, target=None):
    results = [run_once(program, input_path, output_path) for _ in range(runs)]
    wall = statistics.median(r[0] for r in results)
    cpu = statistics.median(r[1] for r in results)
    rss = peak_memory(program, input_path, output_path)
    rss = f"{rss} kB" if rss is not None else "- (no /usr/bin/time)"
    note = f"  (target: {target})" if target else ""
    print(f"{what:<44} wall {wall * 1000:9.2f} ms   process {cpu * 1000:9.2f} ms   "
          f"max RSS {rss}   median of {runs}{note}")
    return cpu


def search_share(program, input_path, work):
    """The inclusive share of the factor search in perf samples, or None."""
    if shutil.which("perf") is None:
        print("search share: perf is not installed (linux-perf); skipped")
        return None
    data = os.path.join(work, "perf.data")
    with open(input_path, "rb") as stdin:
        record = subprocess.run(
            ["perf", "record", "-q", "-F", "1000", "-e", "cpu-clock", "--call-graph",
             "dwarf,16384", "-o", data, "--", program], stdin=stdin,
            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    if record.returncode != 0:
        print("search share: perf record failed (perf_event_paranoid?); skipped:",
              record.stderr.decode(errors="replace").strip().splitlines()[-1:])
        return None
    report = subprocess.run(
        ["perf", "report", "-i", data, "--children", "--sort", "symbol", "--stdio", "-g", "none"],
        capture_output=True, text=True)
    shares = {}
    for line in report.stdout.splitlines():
        m = re.match(r"\s*([\d.]+)%\s+([\d.]+)%\s+\[\.\]\s+(\S.*?)\s*$", line)
        if m:
            shares[m.group(3)] = (float(m.group(1)), float(m.group(2)))
    search = max((total for name, (total, _) in shares.items()
                  if name.startswith("equalg::solver::") and "factor_roots" not in name),
                 default=None)
    if search is None:
        print("search share: no factor search symbol in the profile; skipped")
        return None
    write = max((total for name, (total, _) in shares.items() if "write" in name.lower()),
                default=0.0)
    print(f"  of the 1000 equations: factor search {search:.1f}% of the samples (inclusive), "
          f"everything else (reading, number text, Horner check, output) {100 - search:.1f}%, "
          f"of which write() calls {write:.1f}%")
    return search


def main():
    if len(sys.argv) < 2:
        sys.exit("usage: process_figures.py path/to/equalg [RUNS]")
    program = os.path.abspath(sys.argv[1])
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    with tempfile.TemporaryDirectory() as work:
        out = os.path.join(work, "out")
        quadratic = os.path.join(work, "quadratic.in")
        with open(quadratic, "w") as f:
            f.write("2\n1\n-3\n2\n\n")
        many = os.path.join(work, "equations.in")
        with open(many, "w") as f:
            subprocess.run([sys.executable, os.path.join(HERE, "make_equations.py"), "1000"],
                           stdout=f, check=True)
        degree80 = os.path.join(work, "degree80.in")
        with open(degree80, "w") as f:
            f.write("80\n1\n" + "0\n" * 79 + "-1\n\n")

        measure("one quadratic, x^2 - 3x + 2", program, quadratic, out, max(runs, 15),
                "under 5 ms of process time")
        measure("1000 equations, degrees 2 to 10", program, many, out, runs)
        with open(out, "rb") as f:
            written = f.read()
        print(f"  of the 1000 equations: {written.count(b'VERIFICA')} solved, "
              f"{len(written)} bytes written")
        search_share(program, many, work)
        measure("degree 80, x^80 - 1", program, degree80, out, 3, "peak memory under 8 MB")


if __name__ == "__main__":
    main()
