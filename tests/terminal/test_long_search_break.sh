#!/usr/bin/env bash
# test_long_search_break.sh: during a search of seconds (the long search of degree 80, lib.sh),
# Alt+Ctrl+C stops the run at once: "*Break*" at the start of the row after the last root line,
# then "Hit any key to return to system", and keys typed during the search do not answer that
# wait. Ctrl+C typed during the search waits until the next read: every root, the verification
# and the closing question come first, and the closing question then ends with "*Break*".
source "$(dirname "$0")/lib.sh"
tt_init "$@"

# The search alone, and with seven helper threads judging ahead of it: stopped all the same.
for threads in 1 8; do
  tt_start EQUALG_THREADS=$threads
  tt_wait_first_prompt
  tt_start_long_search
  tt_wait_text "x( 3 )="
  tt_has_text "$TT_VERIFY" && tt_fail "the search was over before Alt+Ctrl+C could be typed"
  tt_text q  # waits in the keyboard buffer and is discarded by the interruption
  tt_hex 1b 03
  tt_wait_text "$TT_HIT_ANY_KEY"
  read -r x y < <(tt_cursor)
  [ "$x" = 31 ] || tt_fail "expected the cursor after '$TT_HIT_ANY_KEY' (x=31); it stands at $x $y"
  [ "$(tt_row "$y")" = "*Break*" ] || tt_fail "expected row $y, above '$TT_HIT_ANY_KEY', to read '*Break*'"
  [[ $(tt_row $((y - 1))) =~ ^x\(\ [0-9]+\ \)=[\ -][0-9.D+-]+ ]] \
    || tt_fail "expected a root line above '*Break*' on row $((y - 1))"
  tt_expect_rows $((y + 1)) "$TT_HIT_ANY_KEY"
  tt_ok "$threads threads: Alt+Ctrl+C during the search: '*Break*' at the start of the row below the last root line, then '$TT_HIT_ANY_KEY'"

  shown=$(tt_screen)
  tt_expect_running_for 1 "the key typed during the search answered the closing key wait"
  [ "$(tt_screen)" = "$shown" ] || tt_fail "the screen changed after '*Break*': the search went on"
  tt_text y
  tt_wait_exit
  tt_expect_status_zero
  tt_ok "nothing is written after '*Break*'; a key typed during the search is discarded; one key ends with status 0"

  tt_start EQUALG_THREADS=$threads
  tt_wait_first_prompt
  tt_start_long_search
  tt_wait_text "x( 3 )="
  tt_keys C-c
  tt_has_text "$TT_VERIFY" && tt_fail "the search was over before Ctrl+C could be typed"
  TT_TIMEOUT=240 tt_wait_text "$TT_HIT_ANY_KEY"
  tt_expect_rows 21 "$TT_ANOTHER" "$TT_QUIT" " ? *Break*" "$TT_HIT_ANY_KEY" ""
  [[ $(tt_row 16) =~ ^VALORE\ di\ P\ \(x\(\ 80\ \)\): ]] \
    || tt_fail "expected the residual of root 80 on row 16; it shows '$(tt_row 16)'"
  [[ $(tt_row 18) =~ $TT_TIME_PATTERN ]] || tt_fail "expected the timing line on row 18; it shows '$(tt_row 18)'"
  tt_expect_cursor 31 23
  tt_ok "$threads threads: Ctrl+C during the search: all 80 roots, the verification and ' ? ' come first; the closing read ends with '*Break*'"

  sleep 1  # the closing key wait begins after a brief pause that gives no sign
  tt_text y
  tt_wait_exit
  tt_expect_status_zero
  tt_ok "one key ends the run with status 0"
done
