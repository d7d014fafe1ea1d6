#!/usr/bin/env bash
# test_quadratic_solved.sh: x^2 - 3x + 2 solved on the screen: the roots, the verification, the
# timing line, the rule and the closing question, all scrolled up within rows 1..24; Enter ends
# the program with status 0 and the text stays on the screen.
source "$(dirname "$0")/lib.sh"
tt_init "$@"

tt_start
tt_wait_first_prompt
tt_solve_quadratic

session=("${TT_BANNER_ROWS[@]}" "${TT_INSTRUCTION_ROWS[@]}" "${TT_QUADRATIC_ROWS[@]}")
tt_expect_tail "${session[@]}"
tt_expect_cursor 3 23
tt_ok "roots x( 1 )= 2 and x( 2 )= 1, the verification, the timing line, the rule and ' ? ' on rows 1..24"

tt_keys Enter
tt_wait_exit
tt_expect_status_zero
# The line end after the empty answer scrolls once more; nothing else is written.
tt_expect_tail "${session[@]}" ""
tt_expect_cursor 0 23
tt_ok "Enter at ' ? ' ends the program with status 0; the screen keeps the text"
