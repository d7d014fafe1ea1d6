#!/usr/bin/env bash
# test_label_row.sh: Ctrl+T shows the function-key label row on row 25 and Ctrl+T again blanks
# it, leaving the edit line and the cursor alone; the row stays from one read to the next and
# through scrolling, which never touches row 25.
source "$(dirname "$0")/lib.sh"
tt_init "$@"

labels=$(printf '%-8s' 1 2 3 4 5 6 7 8 9)10

tt_start
tt_wait_first_prompt
tt_text 2
tt_wait_cursor 36 8
tt_keys C-t
tt_wait_row 25 "$labels"
tt_expect_rows 9 "${TT_DEGREE_PROMPT}2"
tt_expect_cursor 36 8
tt_ok "Ctrl+T: row 25 reads '$labels' (1 in column 1 ... 10 in columns 73-74); edit line and cursor unchanged"

tt_keys C-t
tt_wait_row 25 ""
tt_expect_rows 9 "${TT_DEGREE_PROMPT}2"
tt_expect_cursor 36 8
tt_ok "Ctrl+T again blanks row 25; edit line and cursor unchanged"

# Editing goes on where it was: Backspace and a new digit change the line as usual.
tt_keys BSpace
tt_text 2
tt_keys C-t
tt_wait_row 25 "$labels"
tt_keys Enter
tt_wait_prompt "a( 1 )? "
tt_expect_rows 25 "$labels"
tt_enter_coefficients 1 -3 2
tt_wait_prompt " ? "
TT_ROW25=$labels tt_expect_tail "${TT_BANNER_ROWS[@]}" "${TT_INSTRUCTION_ROWS[@]}" "${TT_QUADRATIC_ROWS[@]}"
tt_ok "the label row stays on row 25 through the coefficient reads and the scrolled results"

tt_keys C-t
tt_wait_row 25 ""
tt_expect_cursor 3 23
tt_keys Enter
tt_wait_exit
tt_expect_status_zero
tt_ok "Ctrl+T at the closing question blanks row 25; Enter ends the run with status 0"
