#!/usr/bin/env bash
# test_byte_values.sh: every byte value 0..255 at the degree prompt, alone, as a run of 300 and
# as a run of 300 ended by CR. Ctrl+C (3) stops the run with *Break*; every other byte leaves
# the prompt waiting when the input ends, even CR and LF, whose empty lines read as degree 0 and
# are refused. A run of 300 keeps 255 characters: the rest are refused with the bell.
source "$(dirname "$0")/lib.sh"

for b in $(seq 0 255); do
  oct=$(printf '\\%03o' "$b")
  ending=eof130
  [ "$b" -eq 3 ] && ending=break
  new_case "byte_${b}_alone" "$ending"
  printf "$oct" >"$in"
  new_case "byte_${b}_run" "$ending"
  head -c 300 /dev/zero | LC_ALL=C tr '\0' "$oct" >"$in"
  new_case "byte_${b}_run_line" "$ending"
  { head -c 300 /dev/zero | LC_ALL=C tr '\0' "$oct"; printf '\r'; } >"$in"
done
run_cases

# A printable run ended by CR is echoed as its first 255 characters.
prompt="INTRODURRE il GRADO dell'EQUAZIONE:"
for b in 48 65 200; do
  char=$(printf "\\$(printf %03o "$b")")
  want="$prompt$(head -c 255 /dev/zero | LC_ALL=C tr '\0' "$char")"
  LC_ALL=C grep -qxF -- "$want" <(lines_of "byte_${b}_run_line") ||
      fail "byte_${b}_run_line: the echo is not the first 255 characters"
done
finish
