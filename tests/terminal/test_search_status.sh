#!/usr/bin/env bash
# test_search_status.sh: a search that lasts shows its status over the last row (reverse video,
# outside the screen's own rows) about a second after it starts, updated while it runs, and the
# row is blank again when the search is interrupted; EQUALG_PROGRESS=0 shows none. With both
# streams redirected the status goes to standard error, the terminal, and is cleared at the end.
# The equation is (x - 1)(x^2 - 10^20), whose search never ends: every grid start fails a guard
# at its first iteration.
source "$(dirname "$0")/lib.sh"
tt_init "$@"

# Within its first second the start runs far past the grid, its number grows long, and on a
# row of 80 the tolerance and the seconds stay all the same.
status_pattern='^Fattore 1/1  (partenza -?[0-9]+|fuori griglia [0-9]+),-?[0-9]+  toll\. 1D[-+][0-9]+  [0-9]+ s  Alt\+Ctrl\+C ferma(, Ctrl\+C dopo)?$'
endless=(1 -1 -1E20 1E20)
start_endless_search() { tt_start_search 3 "${endless[@]}"; }

tt_start
tt_wait_first_prompt
start_endless_search
tt_wait_text "Fattore 1/1"
[[ $(tt_row 25) =~ $status_pattern ]] || tt_fail "expected the status on row 25; it reads '$(tt_row 25)'"
first=$(tt_row 25)
status_changed() { [ "$(tt_row 25)" != "$first" ]; }
tt_poll status_changed || tt_fail "the status was not updated: '$first'"
tt_hex 1b 03
tt_wait_text "$TT_HIT_ANY_KEY"
tt_row_is 25 "" || tt_fail "the status stayed after the break: '$(tt_row 25)'"
sleep 1  # the closing key wait begins after a brief pause that gives no sign
tt_text y
tt_wait_exit
tt_ok "the status of a long search on row 25, updated, gone after Alt+Ctrl+C"

tt_start EQUALG_PROGRESS=0
tt_wait_first_prompt
start_endless_search
tt_expect_running_for 2 "the program ended during the long search"
tt_row_is 25 "" || tt_fail "EQUALG_PROGRESS=0 still shows a status: '$(tt_row 25)'"
tt_hex 1b 03
tt_wait_text "$TT_HIT_ANY_KEY"
sleep 1  # as above
tt_text y
tt_wait_exit
tt_ok "EQUALG_PROGRESS=0: no status"

# Both streams redirected, standard error the pane: the status is written there, and SIGINT
# (which acts as Ctrl+Break) ends the run with the status cleared.
{
  printf '3\r'
  printf '%s\r' "${endless[@]}"
} >"$TT_DIR/long.in"
tt_start_shell "echo \$\$ >'$TT_DIR/pid'; exec '$TT_PROGRAM' <'$TT_DIR/long.in' >'$TT_DIR/long.out'"
tt_wait_text "Fattore 1/1"
kill -INT "$(cat "$TT_DIR/pid")"
tt_wait_exit
tt_expect_status_zero
tt_has_text "Fattore" && tt_fail "the status on standard error was not cleared at the end"
grep -q "Fattore" "$TT_DIR/long.out" && tt_fail "the status went to standard output"
grep -q "[*]Break[*]" "$TT_DIR/long.out" || tt_fail "the run did not end with *Break*"
tt_ok "both streams redirected: the status on standard error, cleared when SIGINT ends the run"
