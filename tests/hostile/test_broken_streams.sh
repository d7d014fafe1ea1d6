#!/usr/bin/env bash
# test_broken_streams.sh: standard streams that fail. A reader that goes away early (the pipe
# breaks), a full device and a closed standard output: the run goes on to its end and exits
# with status 0; a failure other than the broken pipe is reported once on standard error. A
# directory or a closed descriptor as standard input: the input has ended at the first read.
source "$(dirname "$0")/lib.sh" "$@"
limit() { timeout -k 5 20 setsid -w "$@"; }

# 200 equations, some 300 kB of output, far more than a pipe holds: the writes go on after the
# reader has gone.
for _ in $(seq 200); do printf '2\r1\r-3\r2\rSI\r'; done >"$work/many.in"
printf '2\r1\r-3\r2\r\r' >>"$work/many.in"
eof_report="Input past end of file in line 130 of module TANVERIL at address [0-9A-F]{4}:[0-9A-F]{4}"$'\r'

limit "$program" <"$work/many.in" 2>"$work/pipe.err" | head -c 10 >/dev/null
status=${PIPESTATUS[0]}
[ "$status" -eq 0 ] || fail "reader gone: exit status $status"
[ ! -s "$work/pipe.err" ] || fail "reader gone: wrote to standard error: $(head -c 200 "$work/pipe.err")"

limit "$program" <"$work/many.in" >/dev/full 2>"$work/full.err"
status=$?
[ "$status" -eq 0 ] || fail "full device: exit status $status"
[ "$(wc -l <"$work/full.err")" -eq 1 ] || fail "full device: not one line on standard error"

limit "$program" <"$work/many.in" >&- 2>/dev/null
status=$?
[ "$status" -eq 0 ] || fail "closed standard output: exit status $status"

limit "$program" <"$work" >"$work/dir.out" 2>/dev/null
status=$?
[ "$status" -eq 0 ] || fail "directory as input: exit status $status"
LC_ALL=C grep -qaE "^$eof_report\$" "$work/dir.out" || fail "directory as input: not the end-of-file report"

limit "$program" <&- >"$work/closed.out" 2>/dev/null
status=$?
[ "$status" -eq 0 ] || fail "closed standard input: exit status $status"
LC_ALL=C grep -qaE "^$eof_report\$" "$work/closed.out" || fail "closed standard input: not the end-of-file report"

finish 5
