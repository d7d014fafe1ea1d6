# The module's solves: the arguments it refuses, faults and what follows them, solve_many
# against a serial loop, pickling, and Ctrl+C in the middle of a search.
import os
import pickle
import signal
import subprocess
import sys
import textwrap

import numpy as np
import pytest

import equalg

# x^2 + 10^200: every start is abandoned (the rows pass 10^100), so the search never ends.
ENDLESS = [1, 0, 1e200]


def same_bits(a, b):
    return np.array_equal(np.asarray(a).view(np.uint64), np.asarray(b).view(np.uint64))


@pytest.mark.parametrize("coefficients", [
    [1, 2],                 # degree 1
    [1.0] * 82,             # degree 81
    [0, 1, 2],              # a(1) = 0
    [1, float("nan"), 2],
    [[1, 2], [3, 4]],       # not flat
    [1, 2j, 3],             # complex: its imaginary part would be dropped
    ["1", "2", "3"],        # text: parse_number reads it as the program does
])
def test_refused_equations(coefficients):
    with pytest.raises(ValueError):
        equalg.solve(coefficients)


def test_roots_is_solve_roots_and_like_numpy_roots():
    a = [1, -6, 11, -6]  # (x - 1)(x - 2)(x - 3)
    got = equalg.roots(a)
    assert got.dtype == np.complex128 and same_bits(got, equalg.solve(a).roots)
    np.testing.assert_allclose(np.sort_complex(got), np.sort_complex(np.roots(a)), rtol=1e-12)
    assert same_bits(equalg.roots(np.array(a, dtype=np.int64)), got)


# Each fault a solve of an accepted equation meets, with its code and numbered line, as the
# program reports it for the same equation; then the next solve in the process is right.
# (Division by zero, Illegal function call and Subscript out of range need a(1) = 0 or a
# degree that is not whole: refused before any solve.)
@pytest.mark.parametrize("coefficients,code,text,line", [
    ([1e307, 1e307, 1e307], 6, "Overflow", 110),
    ([1e307, 1, 1], 6, "Overflow", 110),
    ([2.0**1010, 0, -9900 * 2.0**1010], 6, "Overflow", 110),
    # The verification: the Horner rows at the third root pass the binary64 range.
    ([4.04288909918404e-201, 5.2993809519827705e+106, 4.4178672955016235e-288,
      2.1984582975210467e-114], 6, "Overflow", 120),
])
def test_fault_then_next_solve(program, coefficients, code, text, line):
    typed = "\n".join([str(len(coefficients) - 1)] + [repr(float(c)) for c in coefficients])
    env = {k: v for k, v in os.environ.items() if k != "LD_PRELOAD"}
    report = subprocess.run([str(program)], input=(typed + "\n").encode(), capture_output=True,
                            timeout=60, env=env, start_new_session=True).stdout
    assert f"\r\n{text} in line {line} of module".encode() in report

    before = equalg.solve([3, 1, 4, 1, 5])
    with pytest.raises(equalg.Fault) as raised:
        equalg.solve(coefficients)
    fault = raised.value
    assert (fault.code, fault.text, fault.line) == (code, text, line)
    assert str(fault) == f"{text} in line {line}"
    after = equalg.solve([3, 1, 4, 1, 5])
    assert after.transcript == before.transcript and same_bits(after.roots, before.roots)


def test_solution_fields():
    s = equalg.solve([1, 0, 0, -1], seconds=0.25)  # x^3 - 1
    assert len(s.roots) == len(s.residuals) == 3
    assert len(s.iterations) == len(s.tolerance_exponents) == len(s.factors) == 1
    assert s.transcript.endswith(b"\r\ntempo impiegato: .25 secondi\r\n")
    assert equalg.solve([1, 0, 0, -1], transcript=False).transcript is None
    copy = pickle.loads(pickle.dumps(s))
    assert copy.transcript == s.transcript and same_bits(copy.roots, s.roots)
    assert copy.iterations == s.iterations and copy.factors == s.factors


def random_equations(count, seed=17):
    rng = np.random.default_rng(seed)
    return [rng.uniform(-10, 10, size=rng.integers(3, 14)) for _ in range(count)]


def test_solve_many_equals_a_serial_loop():
    equations = random_equations(200)
    serial = [equalg.solve(a) for a in equations]
    for threads in (1, 3, None):
        many = equalg.solve_many(equations, threads, transcript=True)
        assert len(many) == len(serial)
        for got, want in zip(many, serial):
            assert got.transcript == want.transcript and same_bits(got.roots, want.roots)
            assert same_bits(got.residuals, want.residuals) and got.iterations == want.iterations


def test_solve_many_faults():
    equations = [[1, 2, 1], [1e307, 1, 1], [1, -3, 2]]
    with pytest.raises(equalg.Fault):
        equalg.solve_many(equations, 2)
    # The fault stops the other threads; the search it cuts short is not what is raised.
    with pytest.raises(equalg.Fault):
        equalg.solve_many([ENDLESS, [1e307, 1, 1]], 2)
    got = equalg.solve_many(equations, 2, return_exceptions=True)
    assert isinstance(got[1], equalg.Fault) and got[1].line == 110
    assert same_bits(got[2].roots, equalg.roots([1, -3, 2]))


# In a child Python: SIGINT arrives while solve (or solve_many) runs an endless search; the
# child reports how long KeyboardInterrupt took to reach it.
INTERRUPTED = textwrap.dedent("""
    import os, signal, sys, threading, time
    import equalg
    call = sys.argv[1]
    sent = []
    def interrupt():
        time.sleep(0.3)
        sent.append(time.monotonic())
        os.kill(os.getpid(), signal.SIGINT)
    threading.Thread(target=interrupt).start()
    try:
        if call == "solve":
            equalg.solve({endless})
        else:
            equalg.solve_many([{endless}] * 4, 2)
    except KeyboardInterrupt:
        print(time.monotonic() - sent[0])
        print(equalg.format_number(equalg.roots([1, -3, 2])[0].real))
""").format(endless=ENDLESS)


@pytest.mark.parametrize("call", ["solve", "solve_many"])
def test_ctrl_c_interrupts_an_endless_search(call):
    child = subprocess.run([sys.executable, "-c", INTERRUPTED, call], capture_output=True,
                           text=True, timeout=30, env=os.environ)
    assert child.returncode == 0, child.stderr
    latency, root = child.stdout.split()
    # The bound of the interruption, not a speed target: the solve polls every 5 ms.
    assert float(latency) < 0.1
    assert root == "2"
