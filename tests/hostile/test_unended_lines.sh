#!/usr/bin/env bash
# test_unended_lines.sh: files that end in the middle of a line, at each read: the run stops
# with "Input past end of file" in the numbered line of that read, even when characters of
# the line had arrived; they are not written.
source "$(dirname "$0")/lib.sh"

new_case empty_file eof130
: >"$in"
new_case inside_degree eof130
printf '2' >"$in"
new_case inside_coefficient eof130
printf '2\r1\r-3' >"$in"
new_case inside_closing_answer eof120
printf '2\r1\r-3\r2\rsi' >"$in"
new_case before_second_degree eof130
printf '2\r1\r-3\r2\rSI\r' >"$in"
run_cases

lines_of inside_coefficient | tail -n 2 | head -n 1 | grep -qxF 'a( 2 )? ' ||
    fail "inside_coefficient: the unended line was written"
lines_of inside_closing_answer | tail -n 2 | head -n 1 | grep -qxF ' ? ' ||
    fail "inside_closing_answer: the unended line was written"
finish
