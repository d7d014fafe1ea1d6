#!/usr/bin/env bash
# test_locale_c_is_utf8.sh: under the C or POSIX locale, named or not named at all (a fresh
# root shell has no LANG), the screen is sent in UTF-8: the degree refusal shows "è" and "ù"
# on the UTF-8 terminal, not "?".
source "$(dirname "$0")/lib.sh"
tt_init "$@"

refusal="il GRADO è troppo elevato: introdurre un grado più piccolo"
for locale in "" LC_ALL=C LANG=POSIX; do
  # shellcheck disable=SC2086  # no argument at all for the empty case
  tt_start_locale $locale
  tt_wait_first_prompt
  tt_text 90
  tt_keys Enter
  tt_wait_row 12 "$TT_DEGREE_PROMPT"
  tt_expect_rows 9 "${TT_DEGREE_PROMPT}90" "$refusal" "" "$TT_DEGREE_PROMPT"
  tt_ok "${locale:-no locale variable set}: the degree refusal with è and ù"
done
