#!/usr/bin/env bash
# test_banner_and_prompt.sh: a fresh run shows the banner, the instructions and the degree
# prompt on rows 1..9 of a cleared screen, and waits with the cursor right after the prompt.
source "$(dirname "$0")/lib.sh"
tt_init "$@"

tt_start
tt_wait_first_prompt

tt_expect_rows 1 \
  "" \
  "                   Risoluzione dell'equazione algebrica" \
  "" \
  "a(1)x^n + a(2)x^(n-1) + a(3)x^(n-2) +.........+ a(n-1)x^2 + a(n)x + a(n+1) = 0" \
  "" \
  "attenzione!!: battere tasto Invio subito dopo aver introdotto, sia il grado" \
  "              dell'equazione, sia ogni suo coefficiente" \
  "" \
  "$TT_DEGREE_PROMPT"
tt_expect_empty_rows 10 25
tt_expect_cursor 35 8
tt_ok "banner on rows 1..8, degree prompt on row 9, cursor in column 36"

tt_is_dead && tt_fail "the program ended at the degree prompt instead of waiting for a key"
tt_ok "the program waits at the degree prompt"
