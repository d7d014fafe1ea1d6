#!/usr/bin/python3
# keylog.py OUT: the terminal in raw mode; every read from it, as hex bytes, one line of OUT.
# "ready" is the first line; a read of "qq" ends it. The key tests run it in a terminal to
# record what the terminal sends for each key.
import os
import sys
import termios
import tty

out = open(sys.argv[1], "w", buffering=1)
saved = termios.tcgetattr(0)
tty.setraw(0)
out.write("ready\n")
try:
    while True:
        data = os.read(0, 256)
        out.write(data.hex(" ") + "\n")
        if data == b"qq":
            break
finally:
    termios.tcsetattr(0, termios.TCSANOW, saved)
