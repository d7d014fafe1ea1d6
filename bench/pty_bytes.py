#!/usr/bin/env python3
"""pty_bytes.py: the bytes equalg sends to a terminal, measured through a pseudo-terminal.

Starts the real program on a pseudo-terminal of 80 x 25 and counts what it writes for:
  - the banner and the instructions, up to the degree prompt;
  - one root line of the results (x( 1 )= ... of x^2 - 3x + 2, with its line end);
  - one character typed in the middle of a 200-character edit line, in overwrite mode and in
    insert mode (where the rest of the line has to move);
  - one scroll of the region: a refused degree (its message and the prompt again) on a full
    screen, repeated; the bytes of every refusal and of every scroll in them.
After each key the program is given time until it has been quiet for QUIET seconds.

    bench/pty_bytes.py path/to/equalg
"""
import fcntl
import os
import pty
import re
import select
import signal
import struct
import sys
import termios
import time

QUIET = 0.25  # seconds without output that count as "done"


class Terminal:
    def __init__(self, program, rows=25, cols=80):
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            os.environ["TERM"] = "xterm"
            os.execv(program, [program])
        fcntl.ioctl(self.fd, termios.TIOCSWINSZ, struct.pack("HHHH", rows, cols, 0, 0))

    def drain(self):
        data = b""
        while True:
            ready, _, _ = select.select([self.fd], [], [], QUIET)
            if not ready:
                return data
            try:
                chunk = os.read(self.fd, 65536)
            except OSError:  # the program has ended
                return data
            if not chunk:
                return data
            data += chunk

    def send(self, keys):
        os.write(self.fd, keys)
        return self.drain()

    def close(self):
        os.kill(self.pid, signal.SIGKILL)
        os.waitpid(self.pid, 0)
        os.close(self.fd)


def report(what, data, note=""):
    print(f"{what:<58} {len(data):6d} bytes{('  ' + note) if note else ''}")


def banner_and_root_line(program):
    term = Terminal(program)
    time.sleep(0.05)
    banner = term.drain()
    report("banner and instructions, to the degree prompt", banner)
    term.send(b"2\r")
    term.send(b"1\r")
    term.send(b"-3\r")
    results = term.send(b"2\r")
    report("  the whole results of x^2 - 3x + 2 (to the closing prompt)", results)
    # The line end that opens the row (a cursor move, and a line feed when the region
    # scrolls), a cursor move to the column if any, then the text up to the next sequence.
    line = re.search(rb"\x1b\[\d+;1H\n?(?:\x1b\[\d+;\d+H)?x\( 1 \)=[^\x1b]*", results)
    if line is None:
        print("root line: not found in the output")
    else:
        text = re.search(rb"x\( 1 \)=[^\x1b]*", line.group(0)).group(0)
        report("one root line, x( 1 )= 2 with its line end", line.group(0),
               f"({len(text)} of them the line's own text)")
    term.close()


def typed_character(program):
    term = Terminal(program)
    time.sleep(0.05)
    term.drain()
    line = b"1234567890" * 20  # varied, so that moving the text changes its cells
    for i in range(0, len(line), 10):  # in tens: a steady typist, not one huge batch
        term.send(line[i:i + 10])
    term.send(b"\x0b")        # Ctrl+K: Home
    term.send(b"\x1c" * 100)  # Ctrl+\: Right, 100 times, to the middle of the text
    over = term.send(b"5")
    report("one character typed mid-line (overwrite), 200-char line", over, repr(over))
    term.send(b"\x12")        # Ctrl+R: insert mode on
    inserted = term.send(b"5")
    report("one character typed mid-line (insert mode), 201-char line", inserted,
           "(the 100 characters after it move right)")
    term.close()


def scrolls(program):
    term = Terminal(program)
    time.sleep(0.05)
    term.drain()
    sizes = []
    scroll_sequences = set()
    scroll_count = 0
    for _ in range(16):  # seven refusals fill the screen; the rest scroll
        refusal = term.send(b"1\r")
        sizes.append(len(refusal))
        found = re.findall(rb"\x1b\[\d+;1H\n", refusal)
        scroll_count += len(found)
        scroll_sequences.update(found)
    print("refused degree, bytes of each of 16 refusals:", " ".join(map(str, sizes)))
    full = sizes[-6:]
    print(f"  on the full screen: {min(full)} .. {max(full)} bytes per refusal "
          f"(two scrolls each); {scroll_count} scrolls in the 16, sent as "
          + ", ".join(repr(s) for s in sorted(scroll_sequences)))
    for s in sorted(scroll_sequences):
        report("one scroll of the region", s)
    term.close()


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: pty_bytes.py path/to/equalg")
    program = sys.argv[1]
    banner_and_root_line(program)
    typed_character(program)
    scrolls(program)


if __name__ == "__main__":
    main()
