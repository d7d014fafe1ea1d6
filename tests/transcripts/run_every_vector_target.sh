#!/usr/bin/env bash
# run_every_vector_target.sh: every transcript of this folder once more on each vector target
# of the search's filter that the program can use here (EQUALG_SIMD), byte for byte as
# run_transcript.sh checks it: the filter proves the same on every target, so a processor
# with fewer vector instructions writes the same bytes.
#
#   run_every_vector_target.sh PROGRAM
#
# A target the program cannot use here (not built, or not run by this processor) is named on
# its standard error when asked for; it is left out, and the targets run are listed.
set -u

if [ $# -ne 1 ]; then
  echo "usage: $0 PROGRAM" >&2
  exit 2
fi
program=$1
here=$(cd "$(dirname "$0")" && pwd)

ran=()
failed=0
for target in avx3 avx2 sse4 ssse3 emu128 scalar; do
  if EQUALG_SIMD=$target "$program" </dev/null 2>&1 >/dev/null | grep -q "EQUALG_SIMD="; then
    continue
  fi
  ran+=("$target")
  for input in "$here"/*.in; do
    if ! out=$(EQUALG_SIMD=$target "$here/run_transcript.sh" "$program" "$input"); then
      echo "FAIL on $target:"
      echo "$out"
      failed=1
    fi
  done
done
if [ ${#ran[@]} -eq 0 ]; then
  echo "FAIL: the program used none of the targets"
  exit 1
fi
echo "targets run: ${ran[*]}"
exit "$failed"
