#!/usr/bin/env bash
# test_break_keys.sh: at the degree prompt, Alt+Ctrl+C (Ctrl+Break), Ctrl+C and SIGINT stop the
# run: "*Break*" at the cursor, "Hit any key to return to system" on the next row, and one key
# later the program ends with status 0 and the cursor at the start of the row below.
source "$(dirname "$0")/lib.sh"
tt_init "$@"

# After *Break*: the closing prompt, a key wait that typed-ahead keys do not end, and the exit.
expect_break_ending() {
  local typed_row=$1 why=$2
  tt_wait_row 10 "$TT_HIT_ANY_KEY"
  tt_expect_rows 9 "$typed_row" "$TT_HIT_ANY_KEY"
  tt_wait_cursor 31 9
  # The closing key wait gives no sign when it starts: it follows a brief pause and discards
  # every key typed before, so the key is sent after a second.
  tt_expect_running_for 1 "$why: the program ended before a key was pressed"
  tt_text y
  tt_wait_exit
  tt_expect_status_zero
  tt_expect_rows 9 "$typed_row" "$TT_HIT_ANY_KEY" ""
  tt_expect_cursor 0 10
  tt_ok "$why: '$typed_row', '$TT_HIT_ANY_KEY', one key, exit status 0"
}

# typed text | keys after it (tmux arguments) | kind | degree row afterwards | why
cases=(
  "12|1b 03|hex|${TT_DEGREE_PROMPT}12*Break*|Alt+Ctrl+C (Ctrl+Break) after 12"
  "12|C-c|keys|${TT_DEGREE_PROMPT}12*Break*|Ctrl+C after 12"
  "12||sigint|${TT_DEGREE_PROMPT}12*Break*|kill -INT after 12"
  "1234|Left Left 1b 03|mixed|${TT_DEGREE_PROMPT}12*Break*|Ctrl+Break writes *Break* where the cursor stands"
  "1234|Left Left C-c|keys|${TT_DEGREE_PROMPT}1234*Break*|Ctrl+C first moves the cursor to the end of the text"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r typed keys kind row why <<<"$entry"
  tt_start
  tt_wait_first_prompt
  tt_text "$typed"
  tt_wait_row 9 "${TT_DEGREE_PROMPT}$typed"
  case $kind in
    hex) tt_hex $keys ;;
    keys) tt_keys $keys ;;
    mixed)
      tt_keys Left Left
      tt_wait_cursor 37 8
      tt_hex 1b 03
      ;;
    sigint) kill -INT "$(tt_pane_pid)" ;;
  esac
  expect_break_ending "$row" "$why"
done

# A key typed right behind Ctrl+C waits in the keyboard buffer and is discarded with it: it
# does not answer the closing key wait.
tt_start
tt_wait_first_prompt
tt_text 12
tt_wait_row 9 "${TT_DEGREE_PROMPT}12"
tt_keys C-c x
expect_break_ending "${TT_DEGREE_PROMPT}12*Break*" "Ctrl+C followed at once by x"

# *Break* is an item like any other: with 5 columns left on the row (35 of the prompt, 40
# typed) it goes whole to the next row instead of being broken across two.
ones=$(printf '1%.0s' $(seq 40))
tt_start
tt_wait_first_prompt
tt_text "$ones"
tt_wait_row 9 "${TT_DEGREE_PROMPT}$ones"
tt_hex 1b 03
tt_wait_text "$TT_HIT_ANY_KEY"
tt_expect_rows 9 "${TT_DEGREE_PROMPT}$ones" "*Break*" "$TT_HIT_ANY_KEY"
tt_ok "Alt+Ctrl+C after 40 typed characters: *Break* whole on the next row"
