#!/usr/bin/env bash
# test_status_follows_the_terminal.sh: a long search's status is drawn at the terminal's width
# at each draw, so that a terminal made narrower never wraps it (on standard error, a wrapped
# line would leave a copy behind at every draw; over the screen's last row, the row would show
# the status's tail); with TERM=dumb, which cannot erase a line, there is none; and a run in
# the background draws none over the user's shell, until fg brings it to the foreground.
source "$(dirname "$0")/lib.sh"
tt_init "$@"
tt_endless_input "$TT_DIR/endless.in"

# The row the status is on, whole, holds at most this many characters.
status_fits() { [ "$(tt_status_rows | awk '{ print length($0) }' | sort -n | tail -n 1)" -le "$1" ]; }

# Standard error the pane, both other streams redirected; resized to 30 columns before the
# first status, then to 80 again.
tt_start_shell "echo \$\$ >'$TT_DIR/pid'; exec '$TT_PROGRAM' <'$TT_DIR/endless.in' >'$TT_DIR/out'"
tt_poll test -s "$TT_DIR/pid" || tt_fail "the program did not start"
sleep 0.3  # the program has started, and shows nothing until its status: a size read once is read
tt_tmux resize-window -t tt -x 30 -y 25
tt_poll tt_shows_status || tt_fail "no status on standard error"
sleep 1.5  # six draws: a status that wraps leaves two rows more at each
[ "$(tt_count_status_rows)" = 1 ] || tt_fail "30 columns: the status shows on $(tt_count_status_rows) rows"
status_fits 29 || tt_fail "30 columns: the status is wider than 29 characters: $(tt_status_rows)"
tt_tmux resize-window -t tt -x 80 -y 25
wide_again() { tt_status_rows | grep -q 'toll\. 1D'; }
tt_poll wide_again || tt_fail "80 columns again: the status did not take the width: $(tt_status_rows)"
[ "$(tt_count_status_rows)" = 1 ] || tt_fail "80 columns: the status shows on $(tt_count_status_rows) rows"
kill -INT "$(cat "$TT_DIR/pid")"
tt_wait_exit
tt_expect_status_zero
tt_shows_status && tt_fail "standard error: a status left after the end: $(tt_status_rows)"
tt_ok "standard error: the status at 29 of 30 columns, then at 79 of 80, on one row, cleared at the end"

# The screen of 80 columns shown on a pane made narrower during the search: the status over
# the last row is cut at the pane's 30 columns, its first words at the row's start.
tt_start
tt_wait_first_prompt
tt_start_endless_search
tt_tmux resize-window -t tt -x 30 -y 25
last_row_is_the_status() {
  local row
  row=$(tt_row 25)
  [[ $row == "Fattore 1/1  "* ]] && [ "${#row}" -le 30 ]
}
tt_poll last_row_is_the_status || tt_fail "30 columns: row 25 is not the status cut at 30: '$(tt_row 25)'"
tt_tmux resize-window -t tt -x 80 -y 25
tt_hex 1b 03
tt_wait_text "$TT_HIT_ANY_KEY"
tt_wait_row 25 ""
sleep 1  # the closing key wait begins after a brief pause that gives no sign
tt_text y
tt_wait_exit
tt_ok "the screen: the status cut at the pane's width, the row put back after the break"

# TERM=dumb: no status at all on standard error, the run otherwise the same.
tt_start_shell "echo \$\$ >'$TT_DIR/pid'; TERM=dumb exec '$TT_PROGRAM' <'$TT_DIR/endless.in' >'$TT_DIR/out'"
sleep 2.5  # the status would come after a second, four times a second
tt_shows_status && tt_fail "TERM=dumb: a status was drawn: $(tt_status_rows)"
kill -INT "$(cat "$TT_DIR/pid")"
tt_wait_exit
tt_expect_status_zero
grep -q '[*]Break[*]' "$TT_DIR/out" || tt_fail "TERM=dumb: the run did not end with *Break*"
tt_ok "TERM=dumb: no status on standard error"

# A job in the background of an interactive shell: nothing drawn over the line being typed at
# the shell's prompt; in the foreground again (fg), the status comes.
tt_launch "exec env -u EQUALG_PRINTER LANG=C.UTF-8 LC_ALL=C.UTF-8 PS1='$ ' sh -i"
tt_wait_text '$'
tt_text "$(printf '%q' "$TT_PROGRAM") <$(printf '%q' "$TT_DIR/endless.in") >$(printf '%q' "$TT_DIR/out") & echo \$! >$(printf '%q' "$TT_DIR/pid")"
rm -f "$TT_DIR/pid"
tt_keys Enter
tt_poll test -s "$TT_DIR/pid" || tt_fail "the background job did not start"
tt_text "echo a line typed meanwhile"
sleep 2.5  # long enough for a status to come, several times
tt_shows_status && tt_fail "the background job drew its status over the shell: $(tt_status_rows)"
tt_has_text '$ echo a line typed meanwhile' || tt_fail "the line typed at the shell's prompt was overwritten"
tt_keys Enter
tt_wait_text 'a line typed meanwhile'
tt_text fg
tt_keys Enter
tt_poll tt_shows_status || tt_fail "in the foreground again, no status came"
kill -INT "$(cat "$TT_DIR/pid")"
end_of_job() { ! kill -0 "$(cat "$TT_DIR/pid")" 2>/dev/null; }
tt_poll end_of_job || tt_fail "SIGINT did not end the job"
grep -q '[*]Break[*]' "$TT_DIR/out" || tt_fail "the job did not end with *Break*"
tt_ok "a job in the background draws no status over the shell; after fg it does"
