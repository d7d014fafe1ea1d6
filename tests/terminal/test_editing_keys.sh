#!/usr/bin/env bash
# test_editing_keys.sh: Home, End, Left, Right, Insert, Delete, Ctrl+Left, Ctrl+Right, Ctrl+End
# and Esc, in the sequences tmux sends for them, reach the line editor and give the expected
# text and cursor at the degree prompt.
source "$(dirname "$0")/lib.sh"
tt_init "$@"

# Tokens separated by commas: tmux key names (they start with a capital or C-), or literal
# text. | the text after the prompt | the cursor's text position | why
cases=(
  "1234,Home,IC,9|91234|1|Insert at the start puts 9 before the text"
  "1234,Left,IC,9,9|123994|5|insert mode stays on from one character to the next"
  "1234,Home,DC|234|0|Delete removes the character under the cursor"
  "1234,Left,Left,DC|124|2|Delete in the middle closes the gap"
  "1234,End,DC|1234|4|Delete at the end of the text does nothing"
  "1234,Home,End,5|12345|5|End goes back to the end of the text"
  "1234,Home,Right,9|1934|2|Right moves one position; typing overwrites"
  "12,Right,3|12 3|4|Right at the end of the text adds a blank"
  "12 34,C-Left,9|12 94|4|Ctrl+Left goes to the first character of the word"
  "12 34,Home,C-Right,9|12 94|4|Ctrl+Right goes to the first character of the next word"
  "1234,IC,Left,9|1239|4|Left switches insert mode off"
  "1234,Home,IC,DC,9|9234|1|Delete leaves insert mode on"
  "1234,Left,Left,C-End|12|2|Ctrl+End deletes from the cursor to the end"
  "1234,Escape,5|5|1|Esc alone clears the whole text"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r keys text position why <<<"$entry"
  tt_start
  tt_wait_first_prompt
  IFS=',' read -r -a tokens <<<"$keys"
  for token in "${tokens[@]}"; do
    if [[ $token =~ ^([A-Z]|C-) ]]; then tt_keys "$token"; else tt_text "$token"; fi
    # A lone ESC is told from the start of a sequence only by the silence after it: wait until
    # it has cleared the text before typing on.
    [ "$token" = Escape ] && tt_wait_row 9 "$TT_DEGREE_PROMPT"
  done
  tt_poll tt_row_is 9 "${TT_DEGREE_PROMPT}$text" \
    || tt_fail "$why: keys '$keys' should leave '$text' after the prompt; row 9 shows '$(tt_row 9)'"
  tt_poll tt_cursor_is $((35 + position)) 8 \
    || tt_fail "$why: keys '$keys' should leave the cursor at text position $position (x=$((35 + position))); it stands at $(tt_cursor)"
  tt_ok "$why ($keys -> '$text')"
done
