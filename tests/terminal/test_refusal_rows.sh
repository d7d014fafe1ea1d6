#!/usr/bin/env bash
# test_refusal_rows.sh: a refused line leaves the typed row, an empty row, the message rows and
# the prompt again; a refused coefficient shows only "? " again, not its a( i ) text.
source "$(dirname "$0")/lib.sh"
tt_init "$@"

tt_start
tt_wait_first_prompt

tt_text abc
tt_keys Enter
tt_wait_row 12 "$TT_DEGREE_PROMPT"
tt_wait_cursor 35 11
tt_expect_rows 9 "${TT_DEGREE_PROMPT}abc" "" "Redo from start" "$TT_DEGREE_PROMPT"
tt_ok "'abc' at the degree prompt: typed row, empty row, 'Redo from start', the prompt again"

tt_text 2
tt_keys Enter
tt_wait_row 14 "a( 1 )? "
tt_text 1E999
tt_keys Enter
tt_wait_row 18 "? "
tt_wait_cursor 2 17
tt_expect_rows 12 "${TT_DEGREE_PROMPT}2" "$TT_COEFFICIENTS" \
  "a( 1 )? 1E999" "" "Overflow" "Redo from start" "? "
tt_ok "'1E999' at a( 1 ): typed row, empty row, 'Overflow', 'Redo from start', '? '"

# The new attempt still reads a( 1 ): the next value brings a( 2 ).
tt_text 1
tt_keys Enter
tt_wait_row 19 "a( 2 )? "
tt_expect_rows 18 "? 1" "a( 2 )? "
tt_ok "the value typed at the repeated '? ' is a( 1 ); 'a( 2 )? ' follows"
