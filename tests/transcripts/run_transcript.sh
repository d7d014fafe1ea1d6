#!/usr/bin/env bash
# run_transcript.sh: one whole run of the program over redirected streams, checked byte for byte.
#
#   run_transcript.sh PROGRAM NAME.in
#
# Feeds NAME.in to PROGRAM on standard input, with standard output going to a file and no
# controlling terminal (setsid), under a time limit. The exit status must be 0. The figure of
# the "tempo impiegato:" line and the SSSS:OOOO code address of a fault report change from run
# to run: they are masked in the expected and the actual output alike, and only when they have
# their exact form (a number text between "tempo impiegato:" and "secondi"; four hex digits,
# a colon, four hex digits). Then NAME.out must equal the output byte for byte, except that a
# line "@ROOTS a(1) ... a(n+1)@" in NAME.out stands for the root lines and the verification
# block, which check_roots.py checks against that polynomial.
set -u

if [ $# -ne 2 ]; then
  echo "usage: $0 PROGRAM NAME.in" >&2
  exit 2
fi
program=$1
input=$2
expected=${input%.in}.out
here=$(cd "$(dirname "$0")" && pwd)

if [ ! -x "$program" ]; then
  echo "no program at $program" >&2
  exit 2
fi
if [ ! -f "$expected" ]; then
  echo "no expected output $expected" >&2
  exit 2
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/transcript.XXXXXX")
keep=0
cleanup() { [ "$keep" = 1 ] || rm -rf "$work"; }
trap cleanup EXIT

# timeout kills the program itself (setsid execs it when it is not a group leader).
timeout -k 5 60 setsid -w "$program" <"$input" >"$work/actual" 2>"$work/stderr"
status=$?

# A number text: sign position, fixed form or exponent form with D, one trailing blank.
mask() {
  LC_ALL=C perl -0777 -pe '
    s/tempo impiegato:[ -][0-9]*\.?[0-9]+(?:D[+-][0-9]{2,3})? secondi/tempo impiegato:<T>secondi/g;
    s/( of module TANVERIL at address )[0-9A-F]{4}:[0-9A-F]{4}/${1}SSSS:OOOO/g;
  ' "$1" >"$2"
}
mask "$expected" "$work/expected.masked"
mask "$work/actual" "$work/actual.masked"

failed=0
if [ "$status" -ne 0 ]; then
  if [ "$status" -eq 124 ]; then
    echo "FAIL: no end within 60 s"
  else
    echo "FAIL: exit status $status, expected 0"
  fi
  failed=1
fi
if [ -s "$work/stderr" ]; then
  echo "standard error of the run:"
  head -c 2000 "$work/stderr"
fi

if grep -q '^@ROOTS ' "$work/expected.masked"; then
  python3 "$here/check_roots.py" "$work/expected.masked" "$work/actual.masked" || failed=1
elif ! cmp -s "$work/expected.masked" "$work/actual.masked"; then
  echo "FAIL: output differs from $(basename "$expected") (masked; cat -A, < expected > actual)"
  diff <(cat -A "$work/expected.masked") <(cat -A "$work/actual.masked") | head -n 80
  failed=1
fi

if [ "$failed" -ne 0 ]; then
  keep=1
  echo "actual output kept in $work/actual"
  exit 1
fi
echo "ok: $(basename "$input")"
