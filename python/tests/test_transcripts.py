# The library against the program: for every transcript input that solves equations, the
# program is run on it and each of its results blocks is compared with equalg.solve on the
# coefficients the program echoed: the bytes, every root's text, and a fault's code and line.
import os
import re
import subprocess

import numpy as np
import pytest

import equalg

from conftest import SOURCE

RULE = b"-" * 70 + b"\r\n"
HEADING = re.compile(rb"I VALORI TROVATI PER LE (\d+) RADICI")
TIMING = re.compile(rb"\r\n\r\ntempo impiegato:(.*?)secondi\r\n")
FAULT = re.compile(rb"\r\n(\w[\w /]*) in line (\d+) of module")
ROOT_LINE = re.compile(rb"x\( (\d+) \)=(.*?)(?:([+-]) i(.*))?\r\n")
FAULT_CODES = {"Overflow": 6, "Division by zero": 11, "Illegal function call": 5,
               "Subscript out of range": 9}


def echoed_coefficients(entry, degree):
    """The accepted text of each coefficient, read with the program's number field: the last
    answer between the prompt a( i )? and the next prompt (a refused line is asked again
    with "? " alone)."""
    values = []
    for i in range(1, degree + 2):
        start = entry.rfind(b"a( %d )? " % i)
        assert start != -1, f"no a( {i} ) line"
        end = entry.find(b"a( %d )? " % (i + 1), start)
        answers = re.findall(rb"\? (.*?)\r\n", entry[start:end if end != -1 else len(entry)])
        values.append(equalg.parse_number(answers[-1]))
    return values


def results_blocks(output):
    """(coefficients, block bytes from the rule line on, the rest) for each equation solved."""
    blocks = []
    start = 0
    while (rule := output.find(RULE, start)) != -1:
        degree = int(HEADING.search(output, rule).group(1))
        blocks.append((echoed_coefficients(output[start:rule], degree), output[rule:]))
        start = rule + len(RULE)
    return blocks


def program_runs():
    runs = []
    for path in sorted((SOURCE / "tests/transcripts").glob("*.in")):
        runs.append(pytest.param(path, id=path.stem))
    return runs


@pytest.mark.parametrize("path", program_runs())
def test_library_writes_what_the_program_writes(program, path):
    # The program as it is built (a preloaded sanitizer runtime is for this Python only).
    env = {k: v for k, v in os.environ.items() if k != "LD_PRELOAD"}
    output = subprocess.run([str(program)], stdin=path.open("rb"), stdout=subprocess.PIPE,
                            stderr=subprocess.DEVNULL, timeout=60, start_new_session=True,
                            env=env).stdout
    blocks = results_blocks(output)
    assert len(blocks) == path.with_suffix(".out").read_bytes().count(RULE)
    if not blocks:
        pytest.skip("solves no equation")
    for coefficients, rest in blocks:
        timing = TIMING.search(rest)
        fault = FAULT.search(rest)
        if fault and (not timing or fault.start() < timing.start()):
            with pytest.raises(equalg.Fault) as raised:
                equalg.solve(coefficients)
            text = fault.group(1).decode()
            assert (raised.value.code, raised.value.text, raised.value.line) == \
                (FAULT_CODES[text], text, int(fault.group(2)))
            continue
        expected = rest[:timing.start() + 2]
        solution = equalg.solve(coefficients)
        assert solution.transcript == expected

        # The timing line too, with the program's own figure (a difference of two binary32
        # clock readings, so itself a binary32 value here).
        figure = equalg.parse_number(timing.group(1))
        if np.float32(figure) == figure:
            timed = equalg.solve(coefficients, seconds=figure)
            assert timed.transcript == rest[:timing.end()]

        # Each root, bit for bit, is the value the program printed.
        printed = ROOT_LINE.findall(expected)
        assert len(printed) == len(solution.roots)
        for number, re_text, sign, im_text in printed:
            root = solution.roots[int(number) - 1]
            assert equalg.format_number(root.real) == re_text.decode()
            if sign:
                im = root.imag if sign == b"+" else -root.imag
                assert equalg.format_number(im) == im_text.decode()
                assert np.signbit(root.imag) == (sign == b"-")
            else:
                assert root.imag == 0
