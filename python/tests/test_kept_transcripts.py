# read_transcript and check_transcript on what the program writes: its own runs of
# tests/transcripts/*.in (the .out files there stand some root lines in by a placeholder)
# all reproduce; check_transcript gives what equalg --check --json gives, field for field, on
# them and on damaged, converted, cut, binary and empty copies; a digit changed, UTF-8 with LF,
# several equations, a fault, *Break*, the time limit and the arguments refused.
import json
import math
import os
import signal
import subprocess
import sys
import textwrap
import time

import pytest

import equalg

from conftest import SOURCE

SETTLED = {"reproduced", "stopped", "ended in the entry"}


def program_env():
    # The program as it is built (a preloaded sanitizer runtime is for this Python only).
    return {k: v for k, v in os.environ.items() if k != "LD_PRELOAD"}


def run_program(program, data):
    return subprocess.run([str(program)], input=data, capture_output=True, timeout=120,
                          env=program_env(), start_new_session=True).stdout


@pytest.fixture(scope="module")
def kept(program, tmp_path_factory):
    """name -> (path, bytes): the program's output for every tests/transcripts/*.in, kept in
    a file, and a few runs made here."""
    folder = tmp_path_factory.mktemp("kept")
    runs = {path.stem: path.read_bytes() for path in (SOURCE / "tests/transcripts").glob("*.in")}
    runs["cubic"] = b"3\n1\n-6\n11\n-6\n\n"  # x^3 - 6x^2 + 11x - 6
    runs["root_at_zero"] = b"3\n1\n-3\n2\n0\n\n"  # x^3 - 3x^2 + 2x: no relative bound at 0
    out = {}
    for name, data in sorted(runs.items()):
        path = folder / (name + ".out")
        path.write_bytes(run_program(program, data))
        out[name] = (path, path.read_bytes())
    return out


def lines_of(data):
    return data.split(b"\r\n")


def line_number(data, start):
    """The number (from 1) of the first line that starts with start."""
    return next(n for n, line in enumerate(lines_of(data), 1) if line.startswith(start))


def replace_line(data, number, new):
    lines = lines_of(data)
    lines[number - 1] = new
    return b"\r\n".join(lines)


def utf8_lf(data):
    return data.decode("cp437").replace("\r\n", "\n").encode("utf-8")


def printed(text):
    return text.strip()


def test_the_programs_own_runs_read_back_and_reproduce(kept):
    solved = 0
    for name, (path, data) in kept.items():
        report = equalg.check_transcript(data)
        assert {o["verdict"] for o in report} <= SETTLED, name
        equations = equalg.read_transcript(data)
        assert len(equations) == len(report), name
        for eq, checked in zip(equations, report):
            assert eq.line == checked["line"] and eq.degree == checked["degree"], name
            assert [a.text for a in eq.coefficients] == checked["coefficients"], name
            assert [printed(r.re_text) for r in eq.roots] == \
                [printed(r["printed"]).split(" ")[0] for r in checked["roots"]], name
            if eq.ending != "results":
                continue
            # The values read back are the typed ones: today's solve of them writes every root
            # text and residual text kept.
            solution = equalg.solve([a.value for a in eq.coefficients])
            assert len(eq.roots) == len(solution.roots), name
            for r, x in zip(eq.roots, solution.roots):
                assert r.re_text == equalg.format_number(x.real), name
                if r.im_text is None:
                    assert x.imag == 0, name
                else:
                    assert r.im_text == equalg.format_number(abs(x.imag)), name
                    assert math.copysign(1, r.value.imag) == math.copysign(1, x.imag), name
            assert [r.re_text for r in eq.residuals] == \
                [equalg.format_number(v.real) for v in solution.residuals], name
            solved += 1
    assert solved >= len(kept) - 5


def check_json(program, paths):
    done = subprocess.run([str(program), "--check", "--json", *map(str, paths)],
                          capture_output=True, timeout=300, env=program_env())
    assert done.returncode in (0, 1), done.stderr
    return json.loads(done.stdout)


def test_check_transcript_gives_what_check_json_gives(program, kept, tmp_path):
    """Every file, the program's own and damaged or converted copies: the same objects."""
    paths = [path for path, _ in kept.values()]
    cubic = kept["cubic"][1]
    root = line_number(cubic, b"x( 1 )=")
    copies = {
        "digit.txt": replace_line(cubic, root, lines_of(cubic)[root - 1].replace(b"1", b"4", 1)),
        "coefficient.txt": replace_line(cubic, line_number(cubic, b"a( 3 )? "), b"a( 3 )? 12"),
        "truncated.txt": cubic[:len(cubic) * 2 // 3],
        "two_runs.txt": cubic + kept["negative_real_roots"][1],
        "binary.txt": open("/bin/true", "rb").read()[:4096],
        "empty.txt": b"",
        "utf8.txt": utf8_lf(kept["degree_80_roots_of_unity"][1]),
        "fault_utf8.txt": utf8_lf(kept["overflow_in_factor_search"][1]),
    }
    for name, data in copies.items():
        (tmp_path / name).write_bytes(data)
        paths.append(tmp_path / name)
    objects = check_json(program, paths)
    by_file = {}
    for o in objects:
        by_file.setdefault(o["file"], []).append(o)
    assert set(by_file) <= {str(p) for p in paths}
    for path in paths:  # a run that ends before its degree is typed has no equation
        got = equalg.check_transcript(path.read_bytes(), file=str(path))
        assert got == by_file.get(str(path), []), path.name
    assert [o["verdict"] for o in by_file[str(tmp_path / "digit.txt")]] == ["differs"]


def test_a_changed_digit_is_named_at_its_line(kept):
    cubic = kept["cubic"][1]
    root = line_number(cubic, b"x( 1 )=")
    line = lines_of(cubic)[root - 1]
    digit = next(i for i, ch in enumerate(line) if chr(ch).isdigit() and i > 7)
    changed = line[:digit] + bytes([ord("0") + (line[digit] - ord("0") + 1) % 10]) + line[digit + 1:]
    data = replace_line(cubic, root, changed)
    [report] = equalg.check_transcript(data)
    assert report["verdict"] == "differs" and report["reproduced"] is False
    assert report["first_difference"] == {"line": root, "kept": changed.decode(),
                                          "new": line.decode()}
    [eq] = equalg.read_transcript(data)
    assert eq.roots[0].line == root and eq.roots[0].re_text == changed[7:].decode()


def test_utf8_with_lf_reads_as_the_bytes_the_program_wrote(kept):
    for name, (_, data) in kept.items():
        assert equalg.read_transcript(utf8_lf(data)) == equalg.read_transcript(data), name
        same = [dict(o, encoding=None, line_ends=None) for o in equalg.check_transcript(data)]
        converted = equalg.check_transcript(utf8_lf(data))
        assert [dict(o, encoding=None, line_ends=None) for o in converted] == same, name
        assert {o["line_ends"] for o in converted} <= {"LF"}, name


def test_several_equations_and_a_refused_line(kept):
    equations = equalg.read_transcript(kept["two_equations_crlf_input_with_refusal"][1])
    assert len(equations) == 2
    assert sum(eq.refused for eq in equations) >= 1
    assert all(eq.complete and eq.ending == "results" for eq in equations)
    assert equations[1].line > equations[0].roots[-1].line
    two = equalg.check_transcript(kept["cubic"][1] + kept["negative_real_roots"][1])
    assert [o["verdict"] for o in two] == ["reproduced", "reproduced"]
    assert [o["degree"] for o in two] == [3, 2]


def test_a_fault(kept):
    data = kept["overflow_in_factor_search"][1]
    [eq] = equalg.read_transcript(data)
    assert eq.ending == "fault" and not eq.stopped
    assert eq.fault.startswith("Overflow in line 110 of module")
    [report] = equalg.check_transcript(data)
    assert report["verdict"] == "reproduced" and report["fault"] == eq.fault


def test_break_is_stopped_and_not_solved_again(program, kept):
    [eq] = equalg.read_transcript(kept["ctrl_c_after_typed_degree"][1])
    assert eq.stopped and eq.ending == "stopped" and not eq.complete
    # *Break* in a search that would never end (the roots 1 and +-1e10).
    endless = subprocess.Popen([str(program)], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                               env=program_env(), start_new_session=True)
    endless.stdin.write(b"3\n1\n-1\n-1e20\n1e20\n")
    endless.stdin.flush()
    time.sleep(0.5)
    endless.send_signal(signal.SIGINT)
    out, _ = endless.communicate(timeout=60)
    [eq] = equalg.read_transcript(out)
    assert eq.stopped and eq.complete and [a.value for a in eq.coefficients] == [1, -1, -1e20, 1e20]
    [report] = equalg.check_transcript(out, timeout=1)
    assert report["stopped"] and report["finished"] and report["reproduced"] is None


def test_truncated_empty_and_binary(kept):
    cubic = kept["cubic"][1]
    [eq] = equalg.read_transcript(cubic[:len(cubic) * 2 // 3])
    assert eq.ending == "truncated" and eq.complete
    [report] = equalg.check_transcript(cubic[:len(cubic) * 2 // 3])
    assert "ends" in report["problem"] and report["reproduced"] is None
    for data, words in ((b"", "empty"), (open("/bin/true", "rb").read()[:4096], "never writes")):
        with pytest.raises(ValueError, match=words):
            equalg.read_transcript(data)
        [report] = equalg.check_transcript(data)
        assert words in report["problem"] and report["line"] is None and report["roots"] == []


def endless_kept(kept):
    """A kept cubic whose coefficients were changed into those of x^3 - x^2 - 1e20 x + 1e20,
    whose search never ends."""
    data = kept["cubic"][1]
    for prompt, typed in ((b"a( 2 )? ", b"-1"), (b"a( 3 )? ", b"-1E20"), (b"a( 4 )? ", b"1E20")):
        data = replace_line(data, line_number(data, prompt), prompt + typed)
    return data


def test_the_time_limit_of_each_solve(kept):
    started = time.monotonic()
    [report] = equalg.check_transcript(endless_kept(kept), timeout=0.2)
    assert report["verdict"] == "not finished" and report["finished"] is False
    assert report["reproduced"] is None
    assert time.monotonic() - started < 30  # the bound of the limit, not a speed target
    [report] = equalg.check_transcript(kept["cubic"][1], timeout=0)
    assert report["verdict"] == "not finished"
    [report] = equalg.check_transcript(kept["cubic"][1], timeout=None)
    assert report["verdict"] == "reproduced"


# In a child Python: SIGINT while check_transcript runs a search that never ends, with no time
# limit; KeyboardInterrupt reaches the caller, and the module goes on.
INTERRUPTED = textwrap.dedent("""
    import os, signal, sys, threading, time
    import equalg
    threading.Timer(0.3, os.kill, (os.getpid(), signal.SIGINT)).start()
    try:
        equalg.check_transcript(bytes.fromhex(sys.argv[1]), timeout=None)
    except KeyboardInterrupt:
        print("interrupted", equalg.format_number(equalg.roots([1, -3, 2])[0].real))
""")


def test_ctrl_c_interrupts_a_check(kept):
    child = subprocess.run([sys.executable, "-c", INTERRUPTED, endless_kept(kept).hex()],
                           capture_output=True, text=True, timeout=60, env=os.environ)
    assert child.returncode == 0, child.stderr
    assert child.stdout.split() == ["interrupted", "2"]


def test_arguments(kept):
    data = kept["cubic"][1]
    for given in (bytearray(data), memoryview(data)):
        assert equalg.read_transcript(given) == equalg.read_transcript(data)
        assert equalg.check_transcript(given) == equalg.check_transcript(data)
    for wrong in (data.decode("cp437"), 3, None, [data]):
        with pytest.raises(TypeError, match="bytes"):
            equalg.read_transcript(wrong)
        with pytest.raises(TypeError, match="bytes"):
            equalg.check_transcript(wrong)
    for digits in (0, 17):
        with pytest.raises(ValueError, match="digits"):
            equalg.check_transcript(data, digits=digits)
    with pytest.raises(ValueError, match="timeout"):
        equalg.check_transcript(data, timeout=float("nan"))
    flagged = [r["flagged"] for r in equalg.check_transcript(kept["degree_80_roots_of_unity"][1],
                                                             digits=1)[0]["roots"]]
    assert flagged == [False] * 80
    assert equalg.check_transcript(data)[0]["file"] == "-"
