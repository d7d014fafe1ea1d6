#!/usr/bin/env bash
# test_line_feeds.sh: files of line ends only. A CR accepts a line, an LF right after a CR
# does nothing, an LF on its own accepts a line too: each empty line is a degree 0, refused.
source "$(dirname "$0")/lib.sh"

new_case lf_only eof130
head -c 1000 /dev/zero | tr '\0' '\n' >"$in"
new_case cr_only eof130
head -c 1000 /dev/zero | tr '\0' '\r' >"$in"
new_case crlf_only eof130
for _ in $(seq 1000); do printf '\r\n'; done >"$in"
new_case lf_ended_lines normal
printf '2\n1\n-3\n2\n\n' >"$in"
run_cases

for name in lf_only cr_only crlf_only; do
  refused=$(lines_of "$name" | grep -cxF " il GRADO deve essere > 1 ")
  [ "$refused" -eq 1000 ] || fail "$name: $refused refusals, expected 1000"
done
lines_of lf_ended_lines | grep -qxF "I VALORI TROVATI PER LE 2 RADICI DELL'EQUAZIONE SONO:" ||
    fail "lf_ended_lines: the equation was not solved"
finish
