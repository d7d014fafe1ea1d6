#!/usr/bin/env bash
# test_locale_charset.sh: a locale the C library does not have (as often over ssh, where the
# client's LANG comes along) still names the screen's character set: its set after the dot,
# byte for byte ("è" of the degree refusal as 0xE8 in ISO-8859-1, "?" in ASCII), and UTF-8
# when the name gives none.
source "$(dirname "$0")/lib.sh" "$@"

python3 - "$program" <<'PY' || failures=$((failures + 1))
import os, pty, select, subprocess, sys, time

program = sys.argv[1]
REFUSAL = "il GRADO è troppo elevato: introdurre un grado più piccolo"
cases = [  # (locale, the refusal's bytes, why)
    ("xx_XX.ISO-8859-1", REFUSAL.encode("latin-1"), "a single-byte set named"),
    ("xx_XX.ANSI_X3.4-1968", REFUSAL.encode("ascii", "replace"), "ASCII named: '?' for è, ù"),
    ("xx_XX.UTF-8", REFUSAL.encode(), "UTF-8 named"),
    ("xx_XX", REFUSAL.encode(), "no set named: the C library's C locale, taken as UTF-8"),
]

def screen_bytes(locale):
    master, slave = pty.openpty()
    env = {k: v for k, v in os.environ.items() if not k.startswith("LC_") and k != "LANG"}
    env.update(LC_ALL=locale, TERM="xterm")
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
    os.close(master)
    return bytes(sent)

failed = False
for locale, refusal, why in cases:
    sent = screen_bytes(locale)
    if refusal in sent:
        print(f"ok: LC_ALL={locale}: {why}")
    else:
        failed = True
        print(f"FAIL: LC_ALL={locale} ({why}): {refusal!r} not sent; its bytes above 127: "
              + repr(bytes(b for b in sent if b > 127)[:24]))
sys.exit(1 if failed else 0)
PY

finish 4
