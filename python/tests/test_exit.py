# The interpreter ending while another thread is still inside a solve: the process ends with
# the status Python gives it and its output whole, exactly as when that thread only sleeps.
import os
import signal
import subprocess
import sys
import textwrap

import pytest

# The main thread starts a daemon thread that runs `work`, waits until the work is under way,
# prints, and then ends as `ending` says: returning normally, or KeyboardInterrupt.
SCRIPT = textwrap.dedent("""
    import os, signal, sys, threading, time
    import equalg
    work, ending = sys.argv[1:]
    if work == "solve-helped":
        os.environ["EQUALG_THREADS"] = "8"  # read by each solve
    ENDLESS = [1, 0, 1e200]
    UNIT_ROOTS_80 = [1] + [0] * 79 + [-1]  # searches whose filter lends its verdicts to helpers
    under_way = threading.Event()

    def polled():
        under_way.set()
        return False

    def run():
        if work == "solve-cancel":
            equalg.solve(ENDLESS, cancel=polled)  # under way at its first poll
            return
        under_way.set()
        if work == "sleep":
            while True:
                time.sleep(1)
        elif work == "solve":
            equalg.solve(ENDLESS)
        elif work == "solve-helped":
            while True:
                equalg.solve(UNIT_ROOTS_80)
        else:
            equalg.solve_many([ENDLESS] * 4, 2)

    def threads():
        return len(os.listdir("/proc/self/task"))

    ours = threads() + 1  # with the thread that runs the work
    threading.Thread(target=run, daemon=True).start()
    under_way.wait()
    if work in ("solve", "solve-many"):
        # The call is past the GIL once a thread of the library's own runs: the poll thread of
        # the solve, or solve_many's workers. On a loaded machine that can take longer than any
        # fixed pause, and Python's exit while a daemon thread still runs Python code is not
        # what this test is about.
        while threads() <= ours:
            time.sleep(0.001)
    if work != "solve-cancel":
        time.sleep(0.2)  # long enough for the call to be well inside its search
    print("main thread done", flush=True)
    sys.stdout.write("x" * 100000)  # left in the buffer until the interpreter flushes it
    if ending == "interrupt":
        os.kill(os.getpid(), signal.SIGINT)
        time.sleep(10)
""")


def run(work, ending):
    return subprocess.run([sys.executable, "-c", SCRIPT, work, ending], capture_output=True,
                          text=True, timeout=60, env=os.environ)


@pytest.mark.parametrize("ending,status", [("return", 0), ("interrupt", -signal.SIGINT)])
@pytest.mark.parametrize("work", ["solve", "solve-cancel", "solve-many", "solve-helped"])
def test_interpreter_ends_while_a_thread_solves(work, ending, status):
    sleeping = run("sleep", ending)
    assert sleeping.returncode == status  # what Python gives the script, with no solve
    solving = run(work, ending)
    assert solving.returncode == status, solving.stderr
    assert solving.stdout == sleeping.stdout == "main thread done\n" + "x" * 100000
    assert "KeyboardInterrupt" in solving.stderr if ending == "interrupt" else not solving.stderr


# The first calls of a process run no Python code on the caller's thread (numpy comes with the
# module, not with the first solve): Python ends a daemon thread at its exit where that thread
# runs Python code, and the unwind would pass through the call's references to Python objects.
FIRST_CALLS = textwrap.dedent("""
    import sys
    import equalg
    ran = []
    sys.setprofile(lambda frame, event, arg: event == "call" and ran.append(frame.f_code.co_name))
    equalg.solve([1, -3, 2])
    try:
        equalg.solve([1, 0, 1e200], timeout=0.05)  # polled for signals until its deadline
    except equalg.Cancelled:
        pass
    equalg.solve_many([[1, -3, 2]] * 2, 2)
    sys.setprofile(None)
    print(ran)
""")


def test_first_calls_run_no_python_code():
    done = subprocess.run([sys.executable, "-c", FIRST_CALLS], capture_output=True, text=True,
                          timeout=60, env=os.environ)
    assert done.returncode == 0, done.stderr
    assert done.stdout == "[]\n"
