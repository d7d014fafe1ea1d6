#!/usr/bin/env bash
# test_prompts_over_pipes.sh: a program that drives the dialogue through pipes answers each
# prompt only once it has seen it. Two equations, a refused degree and the closing question,
# answered prompt by prompt: every prompt must reach the pipe while the program waits for its
# answer, however the output is buffered; then the run ends by itself with status 0.
source "$(dirname "$0")/lib.sh" "$@"

python3 - "$program" <<'PY' || fail "the dialogue over pipes did not go through"
import os, select, subprocess, sys, time

# (what the program must have written, the answer to send once it has)
steps = [
    (b"INTRODURRE il GRADO dell'EQUAZIONE:", b"90\r"),
    (b"INTRODURRE il GRADO dell'EQUAZIONE:", b"2\r"),
    (b"a( 1 )? ", b"1\r"),
    (b"a( 2 )? ", b"-3\r"),
    (b"a( 3 )? ", b"2\r"),
    (b"premere solo il tasto Invio\r\n ? ", b"SI\r"),
    (b"INTRODURRE il GRADO dell'EQUAZIONE:", b"3\r"),
    (b"a( 1 )? ", b"1\r"),
    (b"a( 2 )? ", b"0\r"),
    (b"a( 3 )? ", b"0\r"),
    (b"a( 4 )? ", b"-8\r"),
    (b"premere solo il tasto Invio\r\n ? ", b"\r"),
]
proc = subprocess.Popen([sys.argv[1]], stdin=subprocess.PIPE, stdout=subprocess.PIPE)
seen = b""
everything = b""
for step, (prompt, answer) in enumerate(steps, 1):
    deadline = time.monotonic() + 10
    while prompt not in seen:
        left = deadline - time.monotonic()
        if left <= 0 or not select.select([proc.stdout], [], [], left)[0]:
            proc.kill()
            sys.exit(f"step {step}: no {prompt!r} within 10 s; last bytes {seen[-80:]!r}")
        chunk = os.read(proc.stdout.fileno(), 65536)
        if not chunk:
            sys.exit(f"step {step}: output ended before {prompt!r}")
        seen += chunk
        everything += chunk
    seen = seen[seen.index(prompt) + len(prompt):]
    proc.stdin.write(answer)
    proc.stdin.flush()
everything += proc.stdout.read()
status = proc.wait(timeout=10)
if status != 0:
    sys.exit(f"exit status {status}")
if everything.count(b"VERIFICA") != 2:
    sys.exit("not two equations solved")
PY
finish 1
