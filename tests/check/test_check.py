#!/usr/bin/python3
"""test_check.py: equalg --check on the program's own transcripts and on damaged copies.

    test_check.py PROGRAM TRANSCRIPTS_DIR

Runs PROGRAM on every TRANSCRIPTS_DIR/*.in over redirected streams, as a user keeps its
output, and checks:
  - every kept output reproduces (exit 0), also as UTF-8 with LF line ends and as a printer
    file (no banner, the echo switched on at the degree prompt), with the same bounds;
  - one digit changed in a root line, a residual line removed, a coefficient line altered:
    exit 1, each named at its line;
  - several runs in one file, a fault, *Break* (not solved again), a truncated file, a binary
    file, an empty file (each with its message, the other files still checked), a solve past
    --timeout, and the usage errors (exit 2).
"""
import json
import os
import pathlib
import signal
import subprocess
import sys
import tempfile
import time

failures = []


def fail(what):
    failures.append(what)
    print("FAIL:", what)


def run_program(program, data, path):
    """The program's output for this input, kept in path."""
    out = subprocess.run([program], input=data, capture_output=True, timeout=120).stdout
    path.write_bytes(out)
    return out


def check(program, *args):
    done = subprocess.run([program, "--check", *map(str, args)], capture_output=True, timeout=300)
    return done.returncode, done.stdout.decode("utf-8"), done.stderr.decode("utf-8")


def check_json(program, *args):
    status, out, err = check(program, "--json", *args)
    if status == 2:
        raise RuntimeError(f"--check {args}: usage error: {err}")
    return status, json.loads(out)


def lines_of(data):
    return data.split(b"\r\n")


def line_number(data, start):
    """The number (from 1) of the first line that starts with start."""
    for number, line in enumerate(lines_of(data), 1):
        if line.startswith(start):
            return number
    raise ValueError(start)


def replace_line(data, number, new):
    lines = lines_of(data)
    lines[number - 1] = new
    return b"\r\n".join(lines)


def remove_line(data, number):
    lines = lines_of(data)
    del lines[number - 1]
    return b"\r\n".join(lines)


def expect_difference(program, work, name, data, line, why):
    path = work / name
    path.write_bytes(data)
    status, report = check_json(program, path)
    if status != 1:
        fail(f"{why}: exit {status}, not 1")
    differing = [e for e in report if e["first_difference"]]
    if not differing or differing[0]["first_difference"]["line"] != line:
        fail(f"{why}: first difference {differing and differing[0]['first_difference']}, "
             f"not at line {line}")


def bounds(report):
    return [(e["file"].rsplit("/", 1)[-1].split(".")[0], e["line"] if e["line"] else 0,
             [(r["printed"], r["error_bound"], r["cluster"]) for r in e["roots"]])
            for e in report]


def main():
    program, transcripts = sys.argv[1], pathlib.Path(sys.argv[2])
    work = pathlib.Path(tempfile.mkdtemp(prefix="check."))
    kept = {}
    for source in sorted(transcripts.glob("*.in")):
        kept[source.stem] = run_program(program, source.read_bytes(),
                                        work / (source.stem + ".out"))

    # Every kept output reproduces.
    outs = sorted(work.glob("*.out"))
    status, report = check_json(program, *outs)
    if status != 0:
        fail(f"the program's own transcripts: exit {status}")
    verdicts = {e["verdict"] for e in report}
    if not verdicts <= {"reproduced", "stopped", "ended in the entry"}:
        fail(f"verdicts {verdicts}")
    if sum(e["verdict"] == "reproduced" for e in report) < len(outs) - 5:
        fail("fewer reproduced equations than kept outputs")
    stopped = [e for e in report if e["stopped"]]
    if [pathlib.Path(e["file"]).stem for e in stopped] != ["ctrl_c_after_typed_degree"]:
        fail(f"stopped: {stopped}")
    faults = [e for e in report if e["fault"] and e["verdict"] == "reproduced"]
    if not any(pathlib.Path(e["file"]).stem == "overflow_in_factor_search" for e in faults):
        fail("the Overflow in the factor search is not a reproduced fault")
    by_file = {}
    for e in report:
        by_file.setdefault(pathlib.Path(e["file"]).stem, []).append(e)
    if len(by_file["two_equations_crlf_input_with_refusal"]) != 2:
        fail("two equations with a refused line: not two equations")
    if any(e["verdict"] != "reproduced" for e in by_file["coefficient_malformed_fields"]):
        fail("refused lines retyped: not reproduced")
    unity = by_file["degree_80_roots_of_unity"][0]
    if len(unity["roots"]) != 80 or not any(r["flagged"] for r in unity["roots"]):
        fail("x^80 - 1: not 80 roots, or none flagged at 10 digits")

    # The same as UTF-8 with LF ends, and as a printer file begun at the degree prompt.
    converted = work / "converted"
    converted.mkdir()
    for out in outs:
        text = out.read_bytes().decode("cp437").replace("\r\n", "\n")
        (converted / out.name).write_bytes(text.encode("utf-8"))
    status, again = check_json(program, *sorted(converted.glob("*.out")))
    if status != 0 or bounds(again) != bounds(report):
        fail(f"UTF-8 with LF line ends: exit {status}, or other verdicts or bounds")
    if {e["encoding"] for e in again} != {"UTF-8", "CP437"} or {e["line_ends"] for e in again} != {"LF"}:
        fail(f"UTF-8 copies read as {({e['encoding'] for e in again}, {e['line_ends'] for e in again})}")
    quadratic = kept["negative_real_roots"]
    prompt = b"INTRODURRE il GRADO dell'EQUAZIONE:"
    degree_line = line_number(quadratic, prompt)
    printer = b"\r\n".join(lines_of(quadratic)[degree_line - 1:])[len(prompt):]
    (work / "printer.txt").write_bytes(printer)
    status, report = check_json(program, work / "printer.txt")
    if status != 0 or report[0]["verdict"] != "reproduced":
        fail(f"printer file from the degree on: exit {status}, {report}")

    # Damaged copies, each named at its line. The cubic x^3 - 6x^2 + 11x - 6 has three root lines.
    cubic = run_program(program, b"3\n1\n-6\n11\n-6\n\n", work / "cubic.kept")
    first_root = line_number(cubic, b"x( 1 )=")
    root_line = lines_of(cubic)[first_root - 1]
    digit = next(i for i, ch in enumerate(root_line) if chr(ch).isdigit() and i > 7)
    changed = root_line[:digit] + bytes([ord("0") + (root_line[digit] - ord("0") + 1) % 10]) + \
        root_line[digit + 1:]
    expect_difference(program, work, "digit.txt", replace_line(cubic, first_root, changed),
                      first_root, "one digit changed in a root line")
    residual = line_number(cubic, b"VALORE di P (x( 2 ))")
    expect_difference(program, work, "residual.txt", remove_line(cubic, residual), residual,
                      "a residual line removed")
    coefficient = line_number(cubic, b"a( 3 )? ")
    expect_difference(program, work, "coefficient.txt",
                      replace_line(cubic, coefficient, b"a( 3 )? 12"), first_root,
                      "a coefficient line altered")

    # Several runs in one file; a truncated file, a binary and an empty one beside a good one.
    (work / "two_runs.txt").write_bytes(cubic + quadratic)
    (work / "truncated.txt").write_bytes(cubic[: len(cubic) * 2 // 3])
    (work / "binary.txt").write_bytes(pathlib.Path("/bin/true").read_bytes()[:4096])
    (work / "empty.txt").write_bytes(b"")
    status, report = check_json(program, work / "two_runs.txt", work / "truncated.txt",
                                work / "binary.txt", work / "empty.txt", work / "cubic.kept")
    names = [pathlib.Path(e["file"]).name for e in report]
    if status != 1 or names != ["two_runs.txt", "two_runs.txt", "truncated.txt", "binary.txt",
                                "empty.txt", "cubic.kept"]:
        fail(f"several files: exit {status}, objects for {names}")
    else:
        if [e["verdict"] for e in report[:2]] != ["reproduced", "reproduced"]:
            fail(f"two runs in one file: {[e['verdict'] for e in report[:2]]}")
        for e, words in ((report[2], "ends"), (report[3], "never writes"), (report[4], "empty")):
            if e["reproduced"] is not None or not e["problem"] or words not in e["problem"]:
                fail(f"{e['file']}: {e['problem']}")
        if report[5]["verdict"] != "reproduced":
            fail("a good file beside damaged ones is not checked")

    # *Break* in a search that never ends: stopped, not solved again (it would not end).
    endless = subprocess.Popen([program], stdin=subprocess.PIPE, stdout=subprocess.PIPE)
    endless.stdin.write(b"3\n1\n-1\n-1e20\n1e20\n")  # the roots 1 and +-1e10
    endless.stdin.flush()
    time.sleep(0.5)
    endless.send_signal(signal.SIGINT)
    out, _ = endless.communicate(timeout=60)
    (work / "break.txt").write_bytes(out)
    started = time.monotonic()
    status, report = check_json(program, work / "break.txt")
    if status != 0 or not report[0]["stopped"] or time.monotonic() - started > 30:
        fail(f"*Break* in a search: exit {status}, {report}")

    # A kept result of that endless equation: the solve runs into --timeout.
    faked = replace_line(cubic, line_number(cubic, b"a( 3 )? "), b"a( 3 )? -1E20")
    faked = replace_line(faked, line_number(faked, b"a( 2 )? "), b"a( 2 )? -1")
    faked = replace_line(faked, line_number(faked, b"a( 4 )? "), b"a( 4 )? 1E20")
    (work / "endless.txt").write_bytes(faked)
    started = time.monotonic()
    status, report = check_json(program, "--timeout", "1", work / "endless.txt")
    took = time.monotonic() - started
    if status != 1 or report[0]["finished"] or report[0]["verdict"] != "not finished" or took > 20:
        fail(f"--timeout 1: exit {status} after {took:.1f} s, {report}")

    # The table, and the usage.
    status, table, _ = check(program, work / "cubic.kept", work / "digit.txt")
    if status != 1 or "reproduced" not in table or "differs at line" not in table:
        fail(f"the table: exit {status}:\n{table}")
    for args in ([], ["--digits", "0", "x"], ["--digits"], ["--timeout", "-1", "x"], ["--bogus", "x"]):
        status, out, err = check(program, *args)
        if status != 2 or out or "equalg --check" not in err:
            fail(f"usage {args}: exit {status}, stdout {out!r}, stderr {err!r}")
    status, out, _ = check(program, "--help")
    if status != 0 or "Usage: equalg --check" not in out:
        fail(f"--check --help: exit {status}")

    if failures:
        print(f"{len(failures)} failures; files kept in {work}")
        return 1
    subprocess.run(["rm", "-rf", str(work)], check=True)
    print(f"ok: {len(outs)} kept outputs reproduce; damaged, converted and cut copies reported")
    return 0


if __name__ == "__main__":
    sys.exit(main())
