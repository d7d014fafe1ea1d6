#!/usr/bin/env bash
# test_repaint_during_a_search.sh: SIGWINCH and SIGCONT while the program computes (here a
# search held by the pause key, so that no output of its own would repaint the screen) draw
# the screen again at once: what another program wrote over it goes away.
source "$(dirname "$0")/lib.sh"
tt_init "$@"

tt_start
tt_wait_first_prompt
pid=$(tt_pane_pid)
tty=$(tt_format '#{pane_tty}')
tt_start_long_search
tt_wait_text "x( 3 )="
tt_hex 1b 13
sleep 0.3  # the pause is taken by the search's next check, which shows nothing
tt_has_text "$TT_VERIFY" && tt_fail "the search was over before the pause key was taken"

repainted() { ! tt_has_text GARBLED && tt_has_text "x( 3 )="; }
for signal in WINCH CONT; do
  printf '\033[2J\033[HGARBLED' >"$tty"
  tt_wait_text GARBLED
  kill -"$signal" "$pid"
  tt_poll repainted || tt_fail "SIG$signal during the paused search: the screen was not drawn again"
  tt_ok "SIG$signal during the paused search: the screen drawn again"
done

tt_text k  # resumes the search
TT_TIMEOUT=240 tt_wait_prompt " ? "
tt_keys Enter
tt_wait_exit
tt_expect_status_zero
