#!/usr/bin/env bash
# test_terminal_that_cannot_place_the_cursor.sh: on a terminal that cannot move the cursor
# (TERM=dumb) the program refuses to draw: one line on standard error, exit status 1, nothing
# sent to the terminal and its modes left alone. With both streams redirected the terminal
# type does not matter: the run goes on as always.
source "$(dirname "$0")/lib.sh" "$@"

python3 - "$program" <<'PY' || failures=$((failures + 1))
import os, pty, select, subprocess, sys, termios

program = sys.argv[1]
master, slave = pty.openpty()
before = termios.tcgetattr(slave)
env = dict(os.environ, TERM="dumb")
child = subprocess.run([program], stdin=slave, stdout=slave, stderr=subprocess.PIPE, env=env,
                       start_new_session=True, timeout=10)
sent = os.read(master, 4096) if select.select([master], [], [], 0.2)[0] else b""
why = []
if child.returncode != 1:
    why.append(f"exit status {child.returncode}, expected 1")
if child.stderr.count(b"\n") != 1 or not child.stderr.startswith(b"equalg: "):
    why.append(f"standard error {child.stderr!r}, expected one line")
if sent:
    why.append(f"sent to the terminal: {sent[:40]!r}")
if termios.tcgetattr(slave) != before:
    why.append("the terminal's modes changed")
if why:
    print("FAIL: TERM=dumb: " + "; ".join(why))
    sys.exit(1)
print("ok: TERM=dumb refused")
PY

printf '2\r1\r-3\r2\r\r' | TERM=dumb timeout 10 "$program" >"$work/redirected.out" 2>&1
status=$?
[ "$status" -eq 0 ] || fail "TERM=dumb, both streams redirected: exit status $status"
LC_ALL=C grep -qa 'VALORE di P' "$work/redirected.out" || fail "TERM=dumb, both streams redirected: no results"

finish 2
