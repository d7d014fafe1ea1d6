#!/usr/bin/env bash
# test_printer_stalled.sh: a printer that never takes a byte does not hang the program. The
# printer is a FIFO: with no reader at all (the open would block), or with a reader that holds
# it full and reads nothing (the writes would block). Alt+Ctrl+C and SIGINT act while it
# stalls, switching the echo off ends the wait, and a printer that stays unready ends the run
# with "Device timeout" at the numbered line whose output it refused. After every ending the
# terminal modes (stty -g) and the pane's (cursor shown, scrolling region, ...) are those from
# before.
source "$(dirname "$0")/lib.sh"
tt_init "$@"

fifo="$TT_DIR/printer.fifo"
mkfifo "$fifo"

modes='cursor=#{cursor_flag} insert=#{insert_flag} keypad=#{keypad_flag} origin=#{origin_flag} wrap=#{wrap_flag} region=#{scroll_region_upper}..#{scroll_region_lower}'

# The pane's shell waits for "go", then runs the program between two stty -g, so the test can
# compare them, and the pane's modes before and after.
start_with_printer() {
  rm -f "$TT_DIR"/{go,before,after,pid,done}
  tt_start_shell "cd $(printf '%q' "$TT_DIR") || exit 1
    while [ ! -e go ]; do sleep 0.05; done
    stty -g >before
    EQUALG_PRINTER=$(printf '%q' "$fifo") sh -c 'echo \$\$ >pid; exec \"\$0\"' $(printf '%q' "$TT_PROGRAM")
    stty -g >after
    : >done
    exec sleep 3600"
  modes_before=$(tt_format "$modes")
  : >"$TT_DIR/go"
  tt_wait_first_prompt
  # Echo on, then the degree: its line end is the first output the printer must take.
  tt_hex 1b 10
  sleep 0.3  # the switch shows no sign; the key wait's next check takes it
  tt_text 2
  tt_keys Enter
  sleep 0.5  # the program is now waiting for the printer: nothing shows that either
}

expect_restored() {
  finished() { [ -e "$TT_DIR/done" ]; }
  tt_poll finished || tt_fail "$1: the program did not end within ${TT_TIMEOUT}s"
  [ "$(cat "$TT_DIR/after")" = "$(cat "$TT_DIR/before")" ] \
    || tt_fail "$1: stty -g before '$(cat "$TT_DIR/before")', after '$(cat "$TT_DIR/after")'"
  [ "$(tt_format "$modes")" = "$modes_before" ] \
    || tt_fail "$1: pane modes before '$modes_before', after '$(tt_format "$modes")'"
}

# After a break while the typed degree goes to the printer: *Break* on row 9 (where the cursor
# stands while the typed line is printed), the key wait on the row below.
expect_break() {
  tt_wait_text "$TT_HIT_ANY_KEY"
  [[ $(tt_row 9) == *'*Break*'* ]] || tt_fail "$1: expected *Break* on row 9; it shows '$(tt_row 9)'"
  tt_expect_rows 10 "$TT_HIT_ANY_KEY"
  sleep 1  # the key wait begins after a brief pause that gives no sign
  tt_text y
  expect_restored "$1"
  tt_ok "$1: *Break*, the key wait, the terminal restored"
}

# No reader: the open must not block.
start_with_printer
tt_hex 1b 03
expect_break "no reader, Alt+Ctrl+C"

# The echo switched off again while the open waits for a reader: the wait ends there, and the
# dialogue goes on at once (a wait left running would end in "Device timeout" after 10 s).
start_with_printer
tt_hex 1b 10
TT_TIMEOUT=5 tt_wait_prompt "a( 1 )? "
tt_has_text "Device timeout" && tt_fail "echo off: the printer's wait still ran to its timeout"
tt_hex 1b 03
tt_wait_text "$TT_HIT_ANY_KEY"
sleep 1  # the key wait begins after a brief pause that gives no sign
tt_text y
expect_restored "echo off while the open waits"
tt_ok "no reader, the echo switched off while the open waits: the dialogue goes on"

# A reader that holds the FIFO full: the writes must not block.
exec 3<>"$fifo"
head -c 65536 /dev/zero >&3
start_with_printer
tt_hex 1b 03
expect_break "full FIFO, Alt+Ctrl+C"

start_with_printer
kill -INT "$(cat "$TT_DIR/pid")"
expect_break "full FIFO, SIGINT"

# Left alone, the printer times out: "Device timeout" at the degree entry's line 130.
start_with_printer
TT_TIMEOUT=30 tt_wait_text "$TT_HIT_ANY_KEY"
[[ $(tt_row 10) =~ ^Device\ timeout\ in\ line\ 130\ of\ module\ TANVERIL\ at\ address\ [0-9A-F]{4}:[0-9A-F]{4}$ ]] \
  || tt_fail "expected row 10 to read 'Device timeout in line 130 of module TANVERIL at address XXXX:XXXX'; it shows '$(tt_row 10)'"
tt_expect_rows 11 "" "$TT_HIT_ANY_KEY"
sleep 1
tt_text y
expect_restored "full FIFO, timeout"
tt_ok "a printer that takes nothing ends the run with 'Device timeout in line 130 ...'"
exec 3>&-
