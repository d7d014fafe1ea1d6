#!/usr/bin/env bash
# test_nul_bytes.sh: NUL is no key of the line editor: it is ignored wherever it comes, and
# never reaches the output.
source "$(dirname "$0")/lib.sh"

new_case nul_alone eof130
printf '\0' >"$in"
new_case nul_inside_degree normal
printf '2\0\r1\r-3\r\0002\r\r' >"$in"
new_case nul_run_then_quadratic normal
{ head -c 10000 /dev/zero; printf '2\r1\r-3\r2\r\r'; } >"$in"
run_cases

for name in nul_inside_degree nul_run_then_quadratic; do
  lines_of "$name" | grep -qxF "INTRODURRE il GRADO dell'EQUAZIONE:2" ||
      fail "$name: the degree line is not 2"
done
lines_of nul_inside_degree | grep -qxF 'a( 3 )? 2' || fail "nul_inside_degree: a(3) is not 2"
finish
