#!/usr/bin/env bash
# test_pause.sh: Alt+Ctrl+S (the pause key) holds the run: at a prompt the next key only
# resumes and is typed nowhere, Alt+Ctrl+C while paused resumes instead of stopping, and during
# a search the screen stands still and the program takes no processor time until a letter
# resumes the search, which then goes on.
source "$(dirname "$0")/lib.sh"
tt_init "$@"

# The pause and the resume are taken by the program's next check, which shows nothing: each
# key that follows them is sent after this moment.
settle() { sleep 0.3; }

tt_start
tt_wait_first_prompt
tt_hex 1b 13
settle
tt_text 7
settle
tt_text 2
tt_wait_row 9 "${TT_DEGREE_PROMPT}2"
tt_wait_cursor 36 8
tt_ok "paused at the degree prompt: the 7 only resumes; the 2 typed next is the whole line"

tt_hex 1b 13
settle
tt_hex 1b 03
settle
tt_keys Enter
tt_wait_prompt "a( 1 )? "
tt_has_text "*Break*" && tt_fail "Alt+Ctrl+C while paused stopped the run"
tt_expect_rows 9 "${TT_DEGREE_PROMPT}2" "$TT_COEFFICIENTS" "a( 1 )? "
tt_ok "Alt+Ctrl+C while paused resumes the run; degree 2 is then accepted"

# The search alone, and with seven helper threads judging ahead of it: held all the same.
for threads in 1 8; do
  tt_start EQUALG_THREADS=$threads
  tt_wait_first_prompt
  pid=$(tt_pane_pid)
  # CPU time of the program so far, in clock ticks (user + system, all threads).
  cpu_ticks() { sed 's/^.*) //' "/proc/$pid/stat" | awk '{ print $12 + $13 }'; }
  tick_hz=$(getconf CLK_TCK)
  tt_start_long_search
  tt_wait_text "x( 3 )="
  tt_has_text "$TT_VERIFY" && tt_fail "the search was over before the pause key could be typed"
  tt_hex 1b 13
  settle
  shown=$(tt_screen)
  cpu_before=$(cpu_ticks)
  for ((tick = 0; tick < 15; tick++)); do
    sleep 0.1
    [ "$(tt_screen)" = "$shown" ] || tt_fail "the screen changed while the search was paused"
  done
  cpu_used=$(($(cpu_ticks) - cpu_before))
  # The search keeps one processor busy; a held run uses next to none of it.
  [ "$cpu_used" -le $((tick_hz / 10)) ] \
    || tt_fail "the search went on while paused: it used $cpu_used of $((tick_hz * 3 / 2)) clock ticks in 1.5 s"
  tt_has_text "$TT_VERIFY" && tt_fail "the search was over when the pause key was taken"
  tt_ok "$threads threads, paused during the search: the screen stood still for 1.5 s and the program used $cpu_used clock ticks"

  tt_text k
  changed() { [ "$(tt_screen)" != "$shown" ]; }
  tt_poll changed || tt_fail "the search did not go on after the letter that ends the pause"
  TT_TIMEOUT=240 tt_wait_prompt " ? "
  tt_ok "$threads threads: the letter resumes the search; the closing question waits with an empty line (the k went nowhere)"
  tt_keys Enter
  tt_wait_exit
  tt_expect_status_zero
done
