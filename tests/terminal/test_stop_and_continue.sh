#!/usr/bin/env bash
# test_stop_and_continue.sh: the program started from an interactive shell, stopped with
# SIGTSTP and continued with SIGCONT in quick pairs (the continue may come while it is still
# stopping, or while the shell has the terminal), then brought back with fg: raw mode is on
# again, the screen is repainted, and the degree prompt takes a typed line. At the last
# prompt the shell gets its own modes back.
source "$(dirname "$0")/lib.sh"
tt_init "$@"

tt_launch "exec env -u EQUALG_PRINTER LANG=C.UTF-8 LC_ALL=C.UTF-8 PS1='$ ' sh -i"
tt_wait_text '$'
tty=$(tt_format '#{pane_tty}')
tt_text "stty -g >$(printf '%q' "$TT_DIR/before"); $(printf '%q' "$TT_PROGRAM"); stty -g >$(printf '%q' "$TT_DIR/after")"
tt_keys Enter
tt_wait_first_prompt
pid=$(pgrep -P "$(tt_pane_pid)" -n)
[ -n "$pid" ] || tt_fail "no program under the shell"

# The program's raw mode, not the shell's line editing (which also clears icanon and echo).
is_raw() {
  local all flag
  all=$(stty -F "$tty" -a)
  for flag in -icanon -echo -isig -icrnl -opost; do
    grep -qE "(^| )$flag( |;|\$)" <<<"$all" || return 1
  done
}
in_foreground() { [[ $(ps -o stat= -p "$pid") == *+* ]]; }

for trial in 1 2 3 4 5 6; do
  for ((pair = 0; pair < trial % 3 + 1; pair++)); do
    /bin/kill -TSTP "$pid"
    /bin/kill -CONT "$pid"
  done
  sleep 0.3
  # The shell has the terminal while the program stops; once it is back in the foreground
  # the program must put raw mode back, whatever order the signals took.
  if ! in_foreground; then
    tt_text fg
    tt_keys Enter
  fi
  tt_poll in_foreground || tt_fail "trial $trial: the program is not back in the foreground"
  sleep 0.3  # a terminal put back to raw and then cooked again by a late handler
  tt_poll is_raw || tt_fail "trial $trial: after fg the terminal is not raw: $(stty -F "$tty" -a | tr '\n' ' ')"
  tt_wait_row 9 "$TT_DEGREE_PROMPT"
done
tt_ok "six trials of one to three TSTP and CONT pairs, then fg: raw mode and the screen back"

tt_solve_quadratic
tt_keys Enter
tt_poll test -s "$TT_DIR/after" || tt_fail "the program did not end"
[ "$(cat "$TT_DIR/after")" = "$(cat "$TT_DIR/before")" ] \
  || tt_fail "stty -g before '$(cat "$TT_DIR/before")', after '$(cat "$TT_DIR/after")'"
tt_ok "the quadratic solved after the stops, and the shell's modes back at the end"
