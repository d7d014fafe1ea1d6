#!/usr/bin/env bash
# test_backspace_and_overwrite.sh: Backspace (DEL from the terminal, and Ctrl+H) deletes before
# the cursor, typed characters overwrite, and Enter accepts the whole text wherever the cursor is.
source "$(dirname "$0")/lib.sh"
tt_init "$@"

# keys (tmux send-keys arguments, run one by one) | degree row text after them | cursor x | why
cases=(
  "123 BSpace 4|124|38|Backspace (DEL) deletes the 3, the 4 takes its place"
  "123 C-h 4|124|38|Ctrl+H is Backspace too"
  "123 Left Left 9|193|37|overwrite mode: the 9 replaces the 2"
  "123 Home BSpace|23|35|Backspace at position 0 deletes the character under the cursor"
  "12 BSpace BSpace BSpace 7|7|36|Backspace on the empty text does nothing"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r keys text x why <<<"$entry"
  tt_start
  tt_wait_first_prompt
  for key in $keys; do
    if [[ $key =~ ^[0-9]+$ ]]; then tt_text "$key"; else tt_keys "$key"; fi
  done
  tt_poll tt_row_is 9 "${TT_DEGREE_PROMPT}$text" \
    || tt_fail "$why: keys '$keys' should leave '$text' after the prompt; row 9 shows '$(tt_row 9)'"
  tt_wait_cursor "$x" 8
  tt_ok "$why ($keys -> $text)"
done

# 12 with the cursor moved back onto the 2: Enter takes 12, not 1 (1 would be refused with
# " il GRADO deve essere > 1 ").
tt_start
tt_wait_first_prompt
tt_text 12
tt_keys Left
tt_wait_cursor 36 8
tt_keys Enter
tt_wait_prompt "a( 1 )? "
tt_expect_rows 9 "${TT_DEGREE_PROMPT}12" "$TT_COEFFICIENTS" "a( 1 )? "
tt_ok "Enter with the cursor left of the end accepts the whole text 12"
