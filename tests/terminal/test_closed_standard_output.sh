#!/usr/bin/env bash
# test_closed_standard_output.sh: `equalg >&-` at a terminal. Standard output is closed, so the
# dialogue's text goes nowhere; the terminal opened for the typed lines must not take the
# place of descriptor 1, or the redirected text lands on the screen among the typed lines.
source "$(dirname "$0")/lib.sh"
tt_init "$@"

tt_start_shell "exec $(printf '%q' "$TT_PROGRAM") >&-"
# Nothing shows that the program is ready for keys but its raw mode.
tty=$(tt_format '#{pane_tty}')
is_raw() { stty -F "$tty" -a | grep -E '(^| )-icanon( |;|$)' >/dev/null; }
tt_poll is_raw || tt_fail "the terminal never went to raw mode"
tt_text 2
tt_wait_text 2
tt_has_text "Risoluzione" && tt_fail "the dialogue's text, meant for the closed standard output, is on the screen"
tt_keys Enter
for value in 1 -3 2; do
  tt_text "$value"
  tt_keys Enter
done
tt_keys Enter
tt_wait_exit
tt_expect_status_zero
tt_has_text "INTRODURRE" && tt_fail "the prompts, meant for the closed standard output, are on the screen"
tt_ok "with standard output closed only the typed lines show, and the run ends with status 0"
