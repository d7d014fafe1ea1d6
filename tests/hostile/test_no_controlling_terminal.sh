#!/usr/bin/env bash
# test_no_controlling_terminal.sh: the keyboard is a terminal that is not the process's
# controlling terminal (a new session: no /dev/tty, no SIGHUP when it closes). With standard
# output redirected the keys still work in raw mode; when the terminal goes away the input
# ends and the run ends with status 0 instead of waiting for ever, also while it is paused.
source "$(dirname "$0")/lib.sh" "$@"

python3 - "$program" "$work" <<'PY' || failures=$((failures + 1))
import os, pty, subprocess, sys, time

program, work = sys.argv[1], sys.argv[2]
failed = False

def start(stdout):
    master, slave = pty.openpty()
    child = subprocess.Popen([program], stdin=slave, stdout=slave if stdout is None else stdout,
                             stderr=subprocess.DEVNULL, start_new_session=True)
    os.close(slave)
    return master, child

def ended(child, why):
    global failed
    try:
        status = child.wait(timeout=10)
    except subprocess.TimeoutExpired:
        child.kill()
        print(f"FAIL: {why}: still running after 10 s")
        failed = True
        return False
    if status != 0:
        print(f"FAIL: {why}: exit status {status}")
        failed = True
        return False
    return True

# Standard output redirected: Enter (CR) must reach the editor as Enter.
path = os.path.join(work, "keys.out")
with open(path, "wb") as out:
    master, child = start(out)
    time.sleep(0.3)
    os.write(master, b"2\r1\r-3\r2\r\r")
    if ended(child, "keys with no controlling terminal"):
        residuals = open(path, "rb").read().count(b"VALORE di P")
        if residuals != 2:
            print(f"FAIL: keys with no controlling terminal: {residuals} residual lines, expected 2")
            failed = True
        else:
            print("ok: keys with no controlling terminal")
    os.close(master)

# The terminal as screen and keyboard goes away at the degree prompt, and while the run is
# paused there (Alt+Ctrl+S): no read will see the end of the input, the pause must end too.
for keys, why in ((b"", "terminal gone"), (b"\x1b\x13", "terminal gone while paused")):
    master, child = start(None)
    time.sleep(0.3)
    os.read(master, 4096)  # the banner, drawn on the terminal
    if keys:
        os.write(master, keys)
        time.sleep(0.3)  # the pause is taken by the key wait's next check
    os.close(master)
    if ended(child, why):
        print(f"ok: {why}")
sys.exit(1 if failed else 0)
PY
finish 3
