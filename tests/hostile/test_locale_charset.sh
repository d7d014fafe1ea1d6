#!/usr/bin/env bash
# test_locale_charset.sh: on a terminal whose locale is not UTF-8 (LC_ALL=C, ASCII) the screen
# is sent in that set: no byte above 127, "è" of the degree refusal as "?".
source "$(dirname "$0")/lib.sh" "$@"

python3 - "$program" <<'PY' || failures=$((failures + 1))
import os, pty, select, subprocess, sys, time

program = sys.argv[1]
master, slave = pty.openpty()
env = dict(os.environ, LC_ALL="C", LANG="C", TERM="xterm")
child = subprocess.Popen([program], stdin=slave, stdout=slave, stderr=subprocess.DEVNULL,
                         env=env, start_new_session=True)
os.close(slave)
sent = bytearray()
def collect(seconds):
    end = time.time() + seconds
    while time.time() < end:
        if select.select([master], [], [], 0.05)[0]:
            try:
                sent.extend(os.read(master, 65536))
            except OSError:
                return
collect(0.5)
os.write(master, b"90\r")
collect(0.5)
child.kill()
child.wait()
why = []
if any(b > 127 for b in sent):
    why.append("bytes above 127 sent: " + repr(bytes(b for b in sent if b > 127)[:12]))
if b"il GRADO ? troppo elevato" not in sent:
    why.append("no 'il GRADO ? troppo elevato'")
if why:
    print("FAIL: LC_ALL=C: " + "; ".join(why))
    sys.exit(1)
print("ok: LC_ALL=C: the screen in ASCII")
PY

finish 1
