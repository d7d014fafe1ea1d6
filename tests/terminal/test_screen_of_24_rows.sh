#!/usr/bin/env bash
# test_screen_of_24_rows.sh: on a terminal of 24 rows (a default xterm) the last row, row 24,
# is the one scrolling never touches: after a quadratic has scrolled the screen, row 24 is
# still empty and the closing question stands on row 23.
source "$(dirname "$0")/lib.sh"
tt_init "$@"

TT_PANE_ROWS=24 tt_start
tt_wait_first_prompt
tt_solve_quadratic
tt_expect_cursor 3 22
[ "$(tt_row 23)" = " ?" ] || tt_fail "expected the closing question on row 23; it shows '$(tt_row 23)'"
[ -z "$(tt_row 24)" ] || tt_fail "expected row 24 empty; it shows '$(tt_row 24)'"
[ "$(tt_row 22)" = "se vuoi uscire devi premere solo il tasto Invio" ] ||
  tt_fail "expected the last instruction on row 22; it shows '$(tt_row 22)'"
tt_ok "24 rows: the region is rows 1..23, row 24 stays empty, the question on row 23"
tt_keys Enter
tt_wait_exit
tt_expect_status_zero
