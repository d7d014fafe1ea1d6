# The bounds of a solve: what each timeout means, and a cancel callable's answer taken for its
# truth value, as Python's `if` would take it.
import math
import time

import numpy as np
import pytest

import equalg

# x^2 + 10^200: every start is abandoned, so the search never ends.
ENDLESS = [1, 0, 1e200]
QUADRATIC = [1, -3, 2]
DEADLINE = "equalg: the solve's deadline has passed"
CANCELLED = "equalg: the solve was cancelled"


def test_timeout_and_cancel_callable():
    start = time.monotonic()
    with pytest.raises(equalg.Cancelled, match=DEADLINE):
        equalg.solve(ENDLESS, timeout=0.05)
    with pytest.raises(equalg.Cancelled, match=CANCELLED):
        equalg.solve(ENDLESS, cancel=lambda: time.monotonic() - start > 0.1)
    with pytest.raises(ZeroDivisionError):
        equalg.solve(ENDLESS, cancel=lambda: 1 / 0)
    got = equalg.solve_many([ENDLESS, QUADRATIC], 2, timeout=0.05, return_exceptions=True)
    assert isinstance(got[0], equalg.Cancelled)
    assert np.array_equal(got[1].roots, equalg.roots(QUADRATIC))


class StopAfter:
    """A cancel callable that turns true 0.2 s after it was made, and says whether it did."""

    def __init__(self):
        self.start = time.monotonic()
        self.stopped = False

    def __call__(self):
        self.stopped = time.monotonic() - self.start > 0.2
        return self.stopped


# "none": no limit, the endless search runs until the callable stops it; "at once": the
# deadline has passed before the first step, so even a quadratic is Cancelled, every time;
# "bound": the endless search is Cancelled by the timeout, a quadratic solved.
@pytest.mark.parametrize("timeout,limit", [
    (math.inf, "none"),
    (1e300, "none"),
    (9.3e9, "none"),      # past the end of the steady clock (about 292 years in nanoseconds)
    (0.05, "bound"),
    (0.0, "at once"),
    (-0.0, "at once"),
    (-1.0, "at once"),
    (-math.inf, "at once"),
])
def test_timeouts(timeout, limit):
    stop = StopAfter()
    with pytest.raises(equalg.Cancelled) as ended:
        equalg.solve(ENDLESS, timeout=timeout, cancel=stop)
    assert str(ended.value) == (CANCELLED if limit == "none" else DEADLINE)
    assert stop.stopped == (limit == "none")

    many = equalg.solve_many([QUADRATIC] * 200, 4, timeout=timeout, return_exceptions=True)
    singly = []
    for _ in range(200):
        try:
            singly.append(equalg.solve(QUADRATIC, timeout=timeout, transcript=False))
        except equalg.Cancelled as cancelled:
            singly.append(cancelled)
    for got in many + singly:
        if limit == "at once":
            assert isinstance(got, equalg.Cancelled) and str(got) == DEADLINE
        else:
            assert isinstance(got, equalg.Solution)


def test_nan_timeout_is_refused():
    with pytest.raises(ValueError, match="timeout"):
        equalg.solve(QUADRATIC, timeout=math.nan)
    with pytest.raises(ValueError, match="timeout"):
        equalg.solve_many([QUADRATIC], timeout=math.nan)


class Undecided:
    def __bool__(self):
        raise LookupError("neither")


@pytest.mark.parametrize("answer,cancels", [
    (True, True),
    ("yes", True),
    (1, True),
    ([0], True),
    (np.True_, True),
    (False, False),
    ("", False),
    (0, False),
    (None, False),
    ([], False),
    (np.False_, False),
])
def test_cancel_answer_is_taken_for_its_truth(answer, cancels):
    with pytest.raises(equalg.Cancelled) as ended:
        equalg.solve(ENDLESS, timeout=0.05, cancel=lambda: answer)
    assert str(ended.value) == (CANCELLED if cancels else DEADLINE)


def test_cancel_answer_without_a_truth_value():
    with pytest.raises(LookupError, match="neither"):
        equalg.solve(ENDLESS, cancel=Undecided)
