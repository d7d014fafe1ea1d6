#!/usr/bin/env bash
# test_status_when_the_terminal_stalls.sh: a terminal that stops taking output during a long
# search (Ctrl+S; a pty whose output is suspended) keeps no write of the program waiting where
# the user's requests cannot act: the status is dropped while it cannot be written, SIGINT
# ends the run on standard error at once, and on the screen the first SIGINT begins the ending
# (shown once the terminal takes output again) and a second one ends the program meanwhile.
# The bounds are generous: they tell a request acted on from one never acted on.
source "$(dirname "$0")/lib.sh"
tt_init "$@"
tt_endless_input "$TT_DIR/endless.in"

# Output to the pane's terminal suspended or resumed, as Ctrl+S and Ctrl+Q do with IXON.
flow() {
  python3 -c 'import os, sys, termios
fd = os.open(sys.argv[1], os.O_RDWR | os.O_NOCTTY)
termios.tcflow(fd, termios.TCOOFF if sys.argv[2] == "off" else termios.TCOON)' \
    "$(tt_format '#{pane_tty}')" "$1"
}

# A new program in a long search, its status shown, then the terminal's output suspended for a
# second (statuses come meanwhile); pid is the program's.
suspended_search() {
  tt_start
  pid=$(tt_pane_pid)
  tt_wait_first_prompt
  tt_start_endless_search
  tt_wait_text "Fattore 1/1"
  flow off
  sleep 1
}

# Standard error the pane (in its own modes, Ctrl+S stopping output), both other streams
# redirected: Ctrl+S, then SIGINT.
tt_start_shell "echo \$\$ >'$TT_DIR/pid'; exec '$TT_PROGRAM' <'$TT_DIR/endless.in' >'$TT_DIR/out'"
tt_poll tt_shows_status || tt_fail "no status on standard error"
pid=$(cat "$TT_DIR/pid")
stty -F "$(tt_format '#{pane_tty}')" -a | grep -qE '(^| )ixon' || tt_fail "the pane's terminal has no ixon"
tt_keys C-s
sleep 1  # a few statuses come while the terminal takes nothing
kill -INT "$pid"
TT_TIMEOUT=5 tt_poll tt_is_dead || tt_fail "Ctrl+S, then SIGINT: the program still runs after 5 s"
tt_keys C-q
grep -q '[*]Break[*]' "$TT_DIR/out" || tt_fail "Ctrl+S, then SIGINT: the run did not end with *Break*"
tt_ok "standard error: after Ctrl+S, SIGINT ends the run at once"

# The screen. The status shows, then output is suspended: one SIGINT begins the ending, whose
# *Break* waits for the terminal; once output resumes, the screen shows it whole.
suspended_search
kill -INT "$pid"
sleep 0.5  # the ending waits for the terminal: nothing to see until output resumes
flow on
tt_wait_text "$TT_HIT_ANY_KEY"
tt_expect_rows 17 "I VALORI TROVATI PER LE 3 RADICI DELL'EQUAZIONE SONO:" "" "*Break*" "$TT_HIT_ANY_KEY"
tt_wait_row 25 ""
sleep 1  # the closing key wait begins after a brief pause that gives no sign
tt_text y
tt_wait_exit
tt_expect_status_zero
tt_ok "the screen: output suspended, one SIGINT; once it resumes, *Break* and the key wait, the status row put back"

# Two SIGINTs while output stays suspended: the second one ends the program there.
suspended_search
kill -INT "$pid"
sleep 0.3
kill -INT "$pid"
TT_TIMEOUT=5 tt_poll tt_is_dead || tt_fail "output suspended: two SIGINTs, and the program still runs after 5 s"
flow on
tt_wait_exit
tt_expect_status_zero
tt_ok "the screen: output suspended, a second SIGINT ends the program at once"
