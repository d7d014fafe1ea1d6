#!/usr/bin/env bash
# test_lagging_reader.sh: a standard output whose reader lags. A pipe left non-blocking by
# whoever started the program (node, asyncio) must lose nothing: the output is the same as to a
# file. A pipe that is full and not read while SIGINT comes: the break is taken at once, so
# the output, once read, ends with *Break* long before the input's last equation; a second
# SIGINT while *Break* still waits for the reader ends the program without it.
source "$(dirname "$0")/lib.sh" "$@"

# 2000 equations, some 3 MB of output: far more than a pipe holds.
for _ in $(seq 2000); do printf '2\r1\r-3\r2\rSI\r'; done >"$work/many.in"
printf '2\r1\r-3\r2\r\r' >>"$work/many.in"
timeout 60 "$program" <"$work/many.in" >"$work/file.out" 2>/dev/null \
  || fail "to a file: exit status $?"

why=$(python3 - "$program" "$work/many.in" "$work/file.out" <<'PY'
import fcntl, os, re, signal, subprocess, sys, time
program, many, reference = sys.argv[1:]
# The timing figures differ from run to run.
mask = lambda out: re.sub(rb"tempo impiegato:[ -][0-9.D+-]+ secondi", b"tempo impiegato", out)
expected = mask(open(reference, "rb").read())

def run(nonblocking, interrupts):
    r, w = os.pipe()
    if nonblocking:
        fcntl.fcntl(w, fcntl.F_SETFL, fcntl.fcntl(w, fcntl.F_GETFL) | os.O_NONBLOCK)
    with open(many, "rb") as stdin:
        child = subprocess.Popen([program], stdin=stdin, stdout=w, stderr=subprocess.DEVNULL)
    os.close(w)
    time.sleep(0.5)  # the pipe fills and the program waits for its reader
    ended_unread = None
    for _ in range(interrupts):
        child.send_signal(signal.SIGINT)
        time.sleep(0.2)
    if interrupts:
        try:
            child.wait(timeout=2)
            ended_unread = True
        except subprocess.TimeoutExpired:
            ended_unread = False
    out = bytearray()
    while chunk := os.read(r, 65536):
        out += chunk
    os.close(r)
    return child.wait(timeout=60), mask(bytes(out)), ended_unread

failed = []
status, out, _ = run(nonblocking=True, interrupts=0)
if status != 0 or out != expected:
    failed.append(f"non-blocking pipe: status {status}, {len(out)} of {len(expected)} bytes")
# One SIGINT: the break is taken at once; its text waits for the reader.
status, out, ended = run(nonblocking=False, interrupts=1)
if status != 0 or ended or not out.endswith(b"*Break*") or len(out) * 2 > len(expected):
    failed.append(f"full pipe and SIGINT: status {status}, ended unread {ended}, "
                  f"{len(out)} of {len(expected)} bytes, ends {out[-20:]!r}")
# A second SIGINT while *Break* cannot be written ends the program without its reader.
status, out, ended = run(nonblocking=False, interrupts=2)
if status != 0 or not ended:
    failed.append(f"full pipe and two SIGINTs: status {status}, ended unread {ended}")
print("; ".join(failed))
sys.exit(1 if failed else 0)
PY
) || fail "$why"

finish 3
