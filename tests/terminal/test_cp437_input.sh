#!/usr/bin/env bash
# test_cp437_input.sh: a CP437 letter typed on the UTF-8 terminal is taken into the line and
# shown as itself: "è" in a refused degree line stays "è" on the screen, and "è" at the closing
# question is not "si", so the run ends.
source "$(dirname "$0")/lib.sh"
tt_init "$@"

tt_start
tt_wait_first_prompt
tt_text "2è"
tt_wait_row 9 "${TT_DEGREE_PROMPT}2è"
tt_wait_cursor 37 8
tt_keys Enter
tt_wait_prompt "$TT_DEGREE_PROMPT"
tt_expect_rows 9 "${TT_DEGREE_PROMPT}2è" "" "Redo from start" "$TT_DEGREE_PROMPT"
tt_ok "'2è' shows as 2è, takes one column, and is refused with 'Redo from start'"

tt_solve_quadratic
tt_text "è"
tt_wait_row 24 " ? è"
tt_wait_cursor 4 23
tt_keys Enter
tt_wait_exit
tt_expect_status_zero
tt_expect_rows 23 " ? è" ""
tt_ok "'è' at the closing question shows as è and ends the run with status 0"
