# The module in a child made by fork(): its timeouts, its cancel callables and Ctrl+C work
# there as in the parent, whatever the parent did before or while it forked.
import multiprocessing
import os
import signal
import threading
import time

import pytest

import equalg

# x^2 + 10^200: every start is abandoned, so the search never ends.
ENDLESS = [1, 0, 1e200]
# How long a child may take before it counts as hung: far above what a working child needs.
HUNG_AFTER = 20


def wait_for_child(pid, bound=HUNG_AFTER):
    """The child's exit code, or None after killing it when it has not ended within bound."""
    deadline = time.monotonic() + bound
    while True:
        done, status = os.waitpid(pid, os.WNOHANG)
        if done:
            return os.waitstatus_to_exitcode(status)
        if time.monotonic() > deadline:
            os.kill(pid, signal.SIGKILL)
            os.waitpid(pid, 0)
            return None
        time.sleep(0.005)


def in_child(run):
    """Runs run() in a forked child; its exit code: what run returns, 98 for any exception."""
    pid = os.fork()
    if pid == 0:
        code = 98
        try:
            code = run()
        finally:
            os._exit(code)
    return wait_for_child(pid)


def cancelled_by_timeout():
    try:
        equalg.solve(ENDLESS, timeout=0.05)
    except equalg.Cancelled:
        return 0
    return 1


def cancelled_by_callable():
    start = time.monotonic()
    try:
        equalg.solve(ENDLESS, cancel=lambda: time.monotonic() - start > 0.05)
    except equalg.Cancelled:
        return 0
    return 1


def interrupted_by_sigint():
    threading.Timer(0.05, os.kill, (os.getpid(), signal.SIGINT)).start()
    try:
        equalg.solve(ENDLESS)
    except KeyboardInterrupt:
        return 0
    return 1


@pytest.fixture
def parent_has_polled():
    """The parent has already run a bounded solve, so its own polling is under way."""
    with pytest.raises(equalg.Cancelled):
        equalg.solve(ENDLESS, timeout=0.01)


@pytest.mark.parametrize("run", [cancelled_by_timeout, cancelled_by_callable,
                                 interrupted_by_sigint])
def test_bounds_work_in_a_child(parent_has_polled, run):
    assert in_child(run) == 0


def pool_task(_):
    return cancelled_by_timeout()


def test_a_fork_pool_of_workers(parent_has_polled):
    with multiprocessing.get_context("fork").Pool(2) as pool:
        # A worker whose solve is never cancelled makes get() run out of time.
        assert pool.map_async(pool_task, range(4)).get(timeout=HUNG_AFTER) == [0] * 4


def test_fork_while_another_thread_solves():
    if "asan" in os.environ.get("LD_PRELOAD", ""):
        # A child can find that sanitizer's allocator locked for ever by the solving thread:
        # unlike glibc's malloc, it takes no lock around a fork.
        pytest.skip("AddressSanitizer's allocator is not safe across fork() in a threaded process")
    stop = threading.Event()

    def solve_on():  # bounded solves one after another: each starts and ends being polled
        while not stop.is_set():
            equalg.solve([1, -3, 2], transcript=False, timeout=10)

    solving = threading.Thread(target=solve_on)
    solving.start()
    try:
        for _ in range(60):
            assert in_child(cancelled_by_timeout) == 0
    finally:
        stop.set()
        solving.join()


def test_fork_inside_a_cancel_callable():
    # The child goes on inside the solve the parent was running when its cancel callable
    # forked: that solve is still bounded there, by its own timeout.
    parent = os.getpid()
    children = []

    def fork_once():
        if not children:
            children.append(os.fork())
        return False

    outcome = 1
    try:
        equalg.solve(ENDLESS, timeout=0.2, cancel=fork_once)
    except equalg.Cancelled:
        outcome = 0
    finally:
        if os.getpid() != parent:
            os._exit(outcome)
    assert outcome == 0 and wait_for_child(children[0]) == 0
