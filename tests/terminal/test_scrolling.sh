#!/usr/bin/env bash
# test_scrolling.sh: three equations in one run ("si", then "SI"): at every prompt rows 1..24
# show the last 24 rows written, moved up line by line; row 25 stays empty and the cursor never
# goes there, also between the prompts (a sampler watches the pane all the time).
source "$(dirname "$0")/lib.sh"
tt_init "$@"

tt_start
tt_wait_first_prompt

# Samples row 25 and the cursor row every 20 ms until the program ends; records what is wrong.
violations="$TT_DIR/violations"
samples="$TT_DIR/samples"
: >"$violations"
: >"$samples"
(
  while [ "$(tt_pane_dead 2>/dev/null)" = 0 ]; do
    echo >>"$samples"
    row25=$(tt_row 25)
    [ -n "$row25" ] && echo "row 25 showed '$row25'" >>"$violations"
    read -r _ y < <(tt_cursor)
    [ "$y" = 24 ] && echo "the cursor stood on row 25" >>"$violations"
    sleep 0.02
  done
) &
sampler=$!

session=("${TT_BANNER_ROWS[@]}" "${TT_INSTRUCTION_ROWS[@]}")
for answer in si SI ""; do
  tt_solve_quadratic
  session+=("${TT_QUADRATIC_ROWS[@]}")
  tt_expect_tail "${session[@]}"
  tt_expect_cursor 3 23
  tt_text "$answer"
  tt_keys Enter
  session[-1]=" ? $answer"
  [ -z "$answer" ] && break
  session+=("${TT_INSTRUCTION_ROWS[@]}" "$TT_DEGREE_PROMPT")
  tt_wait_prompt "$TT_DEGREE_PROMPT"
  tt_expect_tail "${session[@]}"
  tt_expect_cursor 35 23
  unset 'session[-1]'
  tt_ok "answer '$answer': the instructions and the degree prompt follow on rows 21..24, the rest moved up"
done

tt_wait_exit
wait "$sampler"
tt_expect_status_zero
tt_expect_tail "${session[@]}" ""
tt_ok "three equations scrolled through rows 1..24; the empty answer ends the run with status 0"

[ -s "$violations" ] && tt_fail "while the run scrolled: $(sort -u "$violations" | head -3)"
[ "$(wc -l <"$samples")" -ge 5 ] || tt_fail "the sampler looked at the pane only $(wc -l <"$samples") times"
tt_ok "row 25 stayed empty and the cursor kept off it in $(wc -l <"$samples") samples"

# The rows that scrolled off the top stay in tmux's history: history and screen together hold
# the whole session from the banner on, so a long result can be read back.
tt_tmux capture-pane -p -t "$TT_TARGET" -S - |
  sed -E 's/ +$//; s/'"$TT_TIME_PATTERN"'/'"$TT_TIME_LINE"'/' |
  head -n "${#session[@]}" >"$TT_DIR/history"
printf '%s\n' "${session[@]}" | sed -E 's/ +$//' >"$TT_DIR/session"
if ! cmp -s "$TT_DIR/session" "$TT_DIR/history"; then
  echo "FAIL: tmux's history and screen do not hold the session from its first row"
  diff "$TT_DIR/session" "$TT_DIR/history" | head -20
  exit 1
fi
tt_ok "tmux's history holds the $(( ${#session[@]} - 24 )) rows that scrolled off, from the banner on"
