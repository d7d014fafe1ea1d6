#!/usr/bin/env bash
# test_status_put_away_by_signals.sh: SIGTERM, SIGHUP and SIGTSTP during a long search's
# status give the terminal back without the status: the screen's last row as the program's
# screen holds it (empty here), or standard error's line cleared. After SIGTSTP and fg the
# status comes again.
source "$(dirname "$0")/lib.sh"
tt_init "$@"
tt_endless_input "$TT_DIR/endless.in"

# The screen: the status over row 25, then the signal.
for signal in TERM HUP; do
  tt_start
  tt_wait_first_prompt
  tt_start_endless_search
  last_row_is_the_status() { [[ $(tt_row 25) == "Fattore 1/1  "* ]]; }
  tt_poll last_row_is_the_status || tt_fail "SIG$signal: no status on row 25"
  kill -"$signal" "$(tt_pane_pid)"
  tt_wait_exit
  [ "$TT_STATUS" = "signal $(kill -l "$signal")" ] || tt_fail "SIG$signal: the program ended with '$TT_STATUS'"
  tt_row_is 25 "" || tt_fail "SIG$signal: row 25 still shows '$(tt_row 25)'"
  tt_expect_rows 14 "a( 4 )? 1E20"
  tt_ok "the screen: SIG$signal puts the last row back before the terminal is given back"
done

# Standard error the pane, both other streams redirected.
tt_start_shell "echo \$\$ >'$TT_DIR/pid'; exec '$TT_PROGRAM' <'$TT_DIR/endless.in' >'$TT_DIR/out'"
tt_poll tt_shows_status || tt_fail "no status on standard error"
kill -TERM "$(cat "$TT_DIR/pid")"
tt_wait_exit
tt_shows_status && tt_fail "SIGTERM: the status stays on standard error: $(tt_status_rows)"
tt_ok "standard error: SIGTERM clears the status's line"

# SIGTSTP from an interactive shell, then fg, in both places.
stopped() { [[ $(ps -o stat= -p "$pid") == T* ]]; }
in_foreground() { [[ $(ps -o stat= -p "$pid") == *+* ]]; }
start_shell() {
  tt_launch "exec env -u EQUALG_PRINTER LANG=C.UTF-8 LC_ALL=C.UTF-8 PS1='$ ' sh -i"
  tt_wait_text '$'
  rm -f "$TT_DIR/pid"
  tt_text "echo \$\$ >$(printf '%q' "$TT_DIR/shell"); $1"
  tt_keys Enter
}
program_of_the_shell() {
  pid=$(pgrep -P "$(cat "$TT_DIR/shell")" -n)
  [ -n "$pid" ]
}
stop_and_bring_back() {
  local where=$1
  tt_poll program_of_the_shell || tt_fail "$where: no program under the shell"
  kill -TSTP "$pid"
  tt_poll stopped || tt_fail "$where: SIGTSTP did not stop the program"
  tt_wait_text 'Stopped'  # the shell has the terminal again
  tt_shows_status && tt_fail "$where: SIGTSTP left the status on the screen: $(tt_status_rows)"
  tt_text fg
  tt_keys Enter
  tt_poll in_foreground || tt_fail "$where: fg did not bring the program back"
  tt_poll tt_shows_status || tt_fail "$where: after fg, no status came again"
}

start_shell "$(printf '%q' "$TT_PROGRAM")"
tt_wait_first_prompt
tt_start_endless_search
tt_poll tt_shows_status || tt_fail "the screen: no status on row 25"
stop_and_bring_back "the screen"
tt_hex 1b 03
tt_wait_text "$TT_HIT_ANY_KEY"
sleep 1  # the closing key wait begins after a brief pause that gives no sign
tt_text y
end_of_program() { ! kill -0 "$pid" 2>/dev/null; }
tt_poll end_of_program || tt_fail "the screen: the program did not end after SIGTSTP and fg"
tt_ok "the screen: SIGTSTP puts the last row back; after fg the status comes again"

start_shell "$(printf '%q' "$TT_PROGRAM") <$(printf '%q' "$TT_DIR/endless.in") >$(printf '%q' "$TT_DIR/out")"
tt_poll tt_shows_status || tt_fail "standard error: no status"
stop_and_bring_back "standard error"
kill -INT "$pid"
tt_poll end_of_program || tt_fail "standard error: SIGINT did not end the program after SIGTSTP and fg"
grep -q '[*]Break[*]' "$TT_DIR/out" || tt_fail "standard error: the run did not end with *Break*"
tt_ok "standard error: SIGTSTP clears the status's line; after fg the status comes again"
