#!/usr/bin/env bash
# test_xterm.sh: the program in a real xterm under Xvfb, with real key events. What xterm
# sends for the PC keys that have no byte of their own and for the editing keys, and that
# each key reaches its action.
source "$(dirname "$0")/lib.sh"
xv_init "$1" xterm

# xterm sends nothing for Pause, Break (Ctrl+Pause) and Print Screen, with or without Ctrl;
# Alt+Ctrl+letter comes as the C1 character in UTF-8 (eightBitInput).
xv_check_key_bytes \
  "Pause|" "ctrl+Pause|" "Print|" "ctrl+Print|" \
  "ctrl+alt+c|c2 83" "ctrl+alt+s|c2 93" "ctrl+alt+p|c2 90" \
  "Insert|1b 5b 32 7e" "Delete|1b 5b 33 7e" "Home|1b 5b 48" "End|1b 5b 46" \
  "ctrl+Left|1b 5b 31 3b 35 44" "ctrl+Right|1b 5b 31 3b 35 43" "ctrl+End|1b 5b 31 3b 35 46" \
  "BackSpace|7f"

xv_check_dialogue ctrl+alt+s ctrl+alt+c ctrl+alt+p
