# solve_many and the bounds of a solve in a process that may start few threads or none: the
# address space capped (each thread's stack is 8 MiB of it), or the processes of its user
# limited to the one it is (RLIMIT_NPROC, not enforced for root: the child runs as nobody).
import os
import pwd
import subprocess
import sys
import textwrap

import pytest

LIMITED = textwrap.dedent("""
    import os, resource, sys, threading
    import numpy as np
    import equalg

    def started_threads(count):  # how many of count Python threads the limit lets start
        release, threads = threading.Event(), []
        try:
            for _ in range(count):
                thread = threading.Thread(target=release.wait)
                thread.start()
                threads.append(thread)
        except RuntimeError:
            pass
        release.set()
        for thread in threads:
            thread.join()
        return len(threads)

    want = equalg.roots([1, -3, 2])
    equations = [[1, -3, 2]] * 1000
    if sys.argv[1] == "address-space":
        with open("/proc/self/status") as status:
            size = next(int(line.split()[1]) for line in status if line.startswith("VmSize:"))
        room = 256 << 20
        resource.setrlimit(resource.RLIMIT_AS, (size * 1024 + room, resource.RLIM_INFINITY))
        print("started", started_threads(200))
        got = equalg.solve_many(equations, 1000, timeout=1)
        print("same", all(np.array_equal(s.roots, want) for s in got) and len(got) == 1000)
    else:
        resource.setrlimit(resource.RLIMIT_NPROC, (1, 1))
        print("started", started_threads(1))
        try:
            equalg.solve_many(equations, 4)
        except RuntimeError as refused:
            print("refused", refused)
        try:
            equalg.solve([1, 0, 1e200], timeout=0.05)
        except equalg.Cancelled:
            print("cancelled")
        print("same", np.array_equal(equalg.solve([1, -3, 2], timeout=1).roots, want))
""")


def run_limited(limit, **popen):
    env = dict(os.environ, OPENBLAS_NUM_THREADS="1", OMP_NUM_THREADS="1")
    child = subprocess.run([sys.executable, "-c", LIMITED, limit], capture_output=True,
                           text=True, timeout=120, env=env, **popen)
    assert child.returncode == 0, child.stderr
    return child.stdout.splitlines()


def test_fewer_threads_than_asked_for():
    if "asan" in os.environ.get("LD_PRELOAD", ""):
        pytest.skip("AddressSanitizer's shadow memory does not fit under an address space limit")
    started, same = run_limited("address-space")
    assert started.startswith("started ") and int(started.split()[1]) < 200  # the limit bites
    assert same == "same True"


def test_no_thread_at_all():
    popen = {}
    if os.geteuid() == 0:
        nobody = pwd.getpwnam("nobody")
        popen = {"user": nobody.pw_uid, "group": nobody.pw_gid, "extra_groups": []}
        # A build or a virtual environment under a folder only root may enter (/root, a
        # mktemp -d folder) keeps nobody from this Python or from the module.
        try:
            probe = subprocess.run([sys.executable, "-c", "import equalg"], capture_output=True,
                                   timeout=60, env=dict(os.environ), **popen)
        except PermissionError:
            probe = None
        if probe is None or probe.returncode != 0:
            pytest.skip("nobody may not run this Python or import the module from here")
    elif os.getuid() == 0:
        pytest.skip("RLIMIT_NPROC is not enforced for a real user id of 0")
    started, refused, cancelled, same = run_limited("processes", **popen)
    assert started == "started 0"
    assert refused == "refused equalg: no thread could be started for solve_many"
    assert cancelled == "cancelled"  # the timeout still ends a solve with no thread to poll it
    assert same == "same True"
