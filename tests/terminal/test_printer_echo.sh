#!/usr/bin/env bash
# test_printer_echo.sh: Alt+Ctrl+P (Ctrl+PrtSc) at the degree prompt sends the rest of the
# session to the file named by EQUALG_PRINTER, with CR LF line ends and each typed line once;
# pressed again it stops the copy. A printer that cannot be opened stops the run with
# "Device unavailable" as soon as a line is written.
source "$(dirname "$0")/lib.sh"
tt_init "$@"

printer="$TT_DIR/printer"
: >"$printer"
tt_start "EQUALG_PRINTER=$printer"
tt_wait_first_prompt
[ "$(tt_format '#{window_bell_flag}')" = 0 ] || tt_fail "the bell sounded before Alt+Ctrl+P"
tt_hex 1b 10
bell_rings() { [ "$(tt_format '#{window_bell_flag}')" = 1 ]; }
tt_poll bell_rings || tt_fail "expected the bell after Alt+Ctrl+P at the degree prompt"
tt_ok "Alt+Ctrl+P at the degree prompt sounds the bell"
# The echo is switched by the key wait's next check, which shows nothing: give it a moment.
sleep 0.3
tt_solve_quadratic
tt_text si
tt_keys Enter
tt_wait_prompt "$TT_DEGREE_PROMPT"
tt_hex 1b 10
sleep 0.3
tt_solve_quadratic
tt_keys Enter
tt_wait_exit
tt_expect_status_zero

crlf() { printf '%s\r\n' "$@"; }
{
  crlf 2 "$TT_COEFFICIENTS" "a( 1 )? 1" "a( 2 )? -3" "a( 3 )? 2" "$TT_DASHES" "" \
    "I VALORI TROVATI PER LE 2 RADICI DELL'EQUAZIONE SONO:" "" "x( 1 )= 2 " "x( 2 )= 1 " "" "" \
    "$TT_VERIFY" "" "VALORE di P (x( 1 )): 0 " "VALORE di P (x( 2 )): 0 " "" \
    "tempo impiegato: <figure> secondi" "$TT_EQUALS" "" "$TT_ANOTHER" "$TT_QUIT" " ? si" \
    "${TT_INSTRUCTION_ROWS[@]}"
  printf '%s' "$TT_DEGREE_PROMPT"
} >"$TT_DIR/expected"
sed -E 's/^tempo impiegato:[ -][0-9.]+(D[+-][0-9]+)? secondi\r$/tempo impiegato: <figure> secondi\r/' \
  "$printer" >"$TT_DIR/got"
if ! cmp -s "$TT_DIR/expected" "$TT_DIR/got"; then
  echo "FAIL: the printer file differs from the session after Alt+Ctrl+P (timing figure masked)"
  diff <(cat -A "$TT_DIR/expected") <(cat -A "$TT_DIR/got") | head -40
  exit 1
fi
tt_ok "the printer file holds the session from the typed degree to the second degree prompt, CR LF line ends, each typed line once"

tt_start "EQUALG_PRINTER=/nonexistent/x"
tt_wait_first_prompt
tt_hex 1b 10
# As above: no sign shows when the echo is switched on.
sleep 0.3
tt_text 2
tt_keys Enter
tt_wait_row 12 "$TT_HIT_ANY_KEY"
tt_expect_rows 9 "${TT_DEGREE_PROMPT}2"
[[ $(tt_row 10) =~ ^Device\ unavailable\ in\ line\ 130\ of\ module\ TANVERIL\ at\ address\ [0-9A-F]{4}:[0-9A-F]{4}$ ]] \
  || tt_fail "expected row 10 to read 'Device unavailable in line 130 of module TANVERIL at address XXXX:XXXX'; it shows '$(tt_row 10)'"
tt_expect_rows 11 "" "$TT_HIT_ANY_KEY"
tt_ok "EQUALG_PRINTER=/nonexistent/x: 'Device unavailable in line 130 ...' under the typed degree, then the key wait"
# The key wait begins after a brief pause that gives no sign.
sleep 1
tt_text y
tt_wait_exit
tt_expect_status_zero
tt_ok "one key ends the run with status 0"
