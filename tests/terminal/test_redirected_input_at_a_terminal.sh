#!/usr/bin/env bash
# test_redirected_input_at_a_terminal.sh: `equalg < fifo` with standard output the terminal.
# The input comes from the FIFO; the terminal's own echo is off (typed keys do not land in
# the screen's text) and its keyboard is watched: the pause key holds the run, any key resumes
# it, Alt+Ctrl+C breaks it. At the end the terminal's modes are those from before.
source "$(dirname "$0")/lib.sh"
tt_init "$@"

fifo="$TT_DIR/input.fifo"
mkfifo "$fifo"
exec 3<>"$fifo"  # held open, so the program waits for input instead of meeting its end
tt_start_shell "cd $(printf '%q' "$TT_DIR") || exit 1
  stty -g >before
  $(printf '%q' "$TT_PROGRAM") <$(printf '%q' "$fifo")
  stty -g >after
  exec sleep 3600"
tt_wait_first_prompt

tt_text zzz
sleep 0.5  # keys that go nowhere show no sign of being taken
tt_expect_rows 9 "$TT_DEGREE_PROMPT"
tt_ok "keys typed at the terminal are not echoed into the screen"

printf '2\r' >&3
tt_wait_prompt "a( 1 )? "
tt_hex 1b 13
sleep 0.3  # the pause is taken by the read's next check, which shows nothing
printf '1\r' >&3
sleep 0.5
tt_has_text "a( 1 )? 1" && tt_fail "the pause key did not hold the run"
tt_text k
tt_wait_prompt "a( 2 )? "
tt_expect_rows 11 "a( 1 )? 1"
tt_ok "Alt+Ctrl+S holds the run while the input waits in the FIFO; a key resumes it"

tt_hex 1b 03
tt_wait_text "*Break*"
tt_expect_rows 12 "a( 2 )? *Break*"
exec 3>&-
after_written() { [ -s "$TT_DIR/after" ]; }
tt_poll after_written || tt_fail "the program did not end after *Break*"
[ "$(cat "$TT_DIR/after")" = "$(cat "$TT_DIR/before")" ] \
  || tt_fail "stty -g before '$(cat "$TT_DIR/before")', after '$(cat "$TT_DIR/after")'"
tt_ok "Alt+Ctrl+C breaks the run; the terminal's modes are back"
