#!/usr/bin/env bash
# test_long_lines.sh: lines of 255, 256, 10 000 and 1 000 000 characters. A line holds at most
# 255: every further character is refused with the bell, which redirected output does not
# show, so the line is read as its first 255 characters and memory stays small.
source "$(dirname "$0")/lib.sh"

repeat() { head -c "$2" /dev/zero | LC_ALL=C tr '\0' "$1"; }
quadratic=$'1\r-3\r2\r'
prompt="INTRODURRE il GRADO dell'EQUAZIONE:"

# 254 zeros and a 2: the degree 2, accepted.
new_case line_255 normal
{ repeat 0 254; printf '2\r%s\r' "$quadratic"; } >"$in"
# 255 zeros and a 2: the 2 is refused, the degree 0 is refused, the next line gives 2.
new_case line_256 normal
{ repeat 0 255; printf '2\r2\r%s\r' "$quadratic"; } >"$in"
# 10 000 nines as the degree, too high; then SI and 9 998 blanks at the closing question: the
# 255 characters kept are SI and blanks, trimmed to SI, so a second equation begins.
new_case line_10000 eof130
{ repeat 9 10000; printf '\r2\r%s' "$quadratic"; printf SI; repeat ' ' 9998; printf '\r'; } >"$in"
# A million characters as a coefficient, and the input ends inside that line.
new_case line_1000000_unended eof130
{ printf '2\r'; repeat 7 1000000; } >"$in"
run_cases

lines_of line_255 | LC_ALL=C grep -qxF -- "$prompt$(repeat 0 254)2" ||
    fail "line_255: the echo is not the 255 characters typed"
lines_of line_255 | grep -qxF "I VALORI TROVATI PER LE 2 RADICI DELL'EQUAZIONE SONO:" ||
    fail "line_255: the degree 2 was not read"
lines_of line_256 | LC_ALL=C grep -A1 -xF -- "$prompt$(repeat 0 255)" |
    grep -qxF " il GRADO deve essere > 1 " ||
    fail "line_256: the 256th character was not refused"
lines_of line_10000 | LC_ALL=C grep -A1 -xF -- "$prompt$(repeat 9 255)" |
    LC_ALL=C grep -q "troppo elevato" || fail "line_10000: the degree line is not 255 nines"
lines_of line_10000 | LC_ALL=C grep -qxF -- " ? SI$(repeat ' ' 253)" ||
    fail "line_10000: the closing answer is not SI and 253 blanks"
[ "$(lines_of line_10000 | grep -c '^attenzione!!')" -eq 2 ] ||
    fail "line_10000: SI did not start a second equation"
finish
