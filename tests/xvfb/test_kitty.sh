#!/usr/bin/env bash
# test_kitty.sh: the program in a real kitty under Xvfb, with real key events. What kitty
# sends for the PC keys and the editing keys, and that each key reaches its action: the PC
# keys Pause, Ctrl+Pause (Ctrl+Break) and Ctrl+Print Screen as well as their Alt+Ctrl twins.
source "$(dirname "$0")/lib.sh"
xv_init "$1" kitty

# kitty reports Pause and Print Screen as CSI 57362 u and CSI 57361 u (with ;5 for Ctrl)
# without being asked; Alt+Ctrl+letter comes as ESC and the control byte.
xv_check_key_bytes \
  "Pause|1b 5b 35 37 33 36 32 75" "ctrl+Pause|1b 5b 35 37 33 36 32 3b 35 75" \
  "Print|1b 5b 35 37 33 36 31 75" "ctrl+Print|1b 5b 35 37 33 36 31 3b 35 75" \
  "ctrl+alt+c|1b 03" "ctrl+alt+s|1b 13" "ctrl+alt+p|1b 10" \
  "Insert|1b 5b 32 7e" "Delete|1b 5b 33 7e" "Home|1b 5b 48" "End|1b 5b 46" \
  "ctrl+Left|1b 5b 31 3b 35 44" "ctrl+Right|1b 5b 31 3b 35 43" "ctrl+End|1b 5b 31 3b 35 46" \
  "BackSpace|7f"

xv_check_dialogue Pause ctrl+Pause ctrl+Print
xv_check_dialogue ctrl+alt+s ctrl+alt+c ctrl+alt+p
