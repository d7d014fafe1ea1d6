#!/usr/bin/env bash
# test_coefficient_prompt.sh: an accepted degree is followed by the coefficients heading and the
# prompt a( 1 )? with the cursor right after its blank; each value brings the next prompt.
source "$(dirname "$0")/lib.sh"
tt_init "$@"

tt_start
tt_wait_first_prompt
tt_text 2
tt_keys Enter
tt_wait_row 11 "a( 1 )? "
tt_wait_cursor 8 10
tt_expect_rows 9 "${TT_DEGREE_PROMPT}2" "$TT_COEFFICIENTS" "a( 1 )? "
tt_ok "degree 2 accepted: heading on row 10, 'a( 1 )? ' on row 11, cursor at column 9"

tt_text 1.5
tt_keys Enter
tt_wait_row 12 "a( 2 )? "
tt_wait_cursor 8 11
tt_expect_rows 11 "a( 1 )? 1.5" "a( 2 )? "
tt_ok "the typed value stays on its row; 'a( 2 )? ' follows on the next row"
