#!/usr/bin/env bash
# test_terminal_restored.sh: the program runs from a shell inside the pane; after every way out
# (normal end, a fault with its key wait, Alt+Ctrl+C, SIGTERM, SIGHUP, SIGABRT, SIGSEGV) the shell finds the
# terminal modes (stty -g) and the pane's modes (cursor shown, scrolling region, keypad, ...)
# as they were before the program started.
source "$(dirname "$0")/lib.sh"
tt_init "$@"

modes='cursor=#{cursor_flag} insert=#{insert_flag} keypad_cursor=#{keypad_cursor_flag} keypad=#{keypad_flag} origin=#{origin_flag} wrap=#{wrap_flag} alternate=#{alternate_on} mouse=#{mouse_any_flag} region=#{scroll_region_upper}..#{scroll_region_lower}'

# The pane's shell waits for "go", runs the program between two stty -g, then waits for "quit"
# so that the pane stays as the program left it.
start_in_shell() {
  rm -f "$TT_DIR"/{go,quit,before,after,pid,status,done}
  tt_start_shell "cd $(printf '%q' "$TT_DIR") || exit 1
    ulimit -c 0
    while [ ! -e go ]; do sleep 0.05; done
    stty -g >before
    sh -c 'echo \$\$ >pid; exec \"\$0\"' $(printf '%q' "$TT_PROGRAM")
    echo \$? >status
    stty -g >after
    : >done
    while [ ! -e quit ]; do sleep 0.05; done"
  modes_before=$(tt_format "$modes")
  : >"$TT_DIR/go"
  tt_wait_first_prompt
  # Raw mode is on while the program reads keys; otherwise this comparison would prove nothing.
  [ "$(stty -F "$(tt_format '#{pane_tty}')" -g)" != "$(cat "$TT_DIR/before")" ] \
    || tt_fail "the terminal modes at the degree prompt are those of the shell: no raw mode"
}

expect_restored() {
  local why=$1
  finished() { [ -e "$TT_DIR/done" ]; }
  tt_poll finished || tt_fail "$why: the program did not end within ${TT_TIMEOUT}s"
  [ "$(cat "$TT_DIR/after")" = "$(cat "$TT_DIR/before")" ] \
    || tt_fail "$why: stty -g before '$(cat "$TT_DIR/before")', after '$(cat "$TT_DIR/after")'"
  local modes_after
  modes_after=$(tt_format "$modes")
  [ "$modes_after" = "$modes_before" ] \
    || tt_fail "$why: pane modes before '$modes_before', after '$modes_after'"
  tt_ok "$why: terminal modes restored (exit status $(cat "$TT_DIR/status"))"
  : >"$TT_DIR/quit"
}

# After a fault or a break: the key wait starts after a brief pause that gives no sign.
answer_key_wait() {
  tt_wait_text "$TT_HIT_ANY_KEY"
  sleep 1
  tt_text y
}

start_in_shell
tt_solve_quadratic
tt_keys Enter
expect_restored "normal end"

start_in_shell
tt_text 2
tt_keys Enter
tt_enter_coefficients 1 1E308 1E308
tt_wait_text "Overflow in line 110 of module TANVERIL at address "
answer_key_wait
expect_restored "fault (Overflow) and its key wait"

start_in_shell
tt_hex 1b 03
answer_key_wait
expect_restored "Alt+Ctrl+C and its key wait"

# ABRT and SEGV as a failed assertion or a bad access would raise them (no core file: the
# pane's shell sets ulimit -c 0).
for signal in TERM HUP ABRT SEGV; do
  start_in_shell
  kill -"$signal" "$(cat "$TT_DIR/pid")"
  expect_restored "SIG$signal at the degree prompt"
done
