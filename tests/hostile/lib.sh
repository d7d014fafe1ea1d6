# lib.sh: shared by the hostile-input tests. Each test names its cases, writes their inputs,
# then run_cases feeds every input to the program on a redirected standard input (standard
# output to a file, no terminal) under a time and a memory limit, and checks every output:
# it begins with the banner, its only CR and LF bytes are CR LF line ends, it holds no control
# byte that the line editor never takes into a line, and the run ended as the case expects.
#
#   source lib.sh PROGRAM
#   new_case NAME ENDING; printf ... >"$in"    ENDING: eof130, eof120, break, normal, or any
#   run_cases                                  (one of these or another fault report)
#   lines_of NAME                              the output's lines, for further checks
#   fail TEXT; finish [COUNT]                  a failure of the test's own; the summary
#
# HOSTILE_SECONDS (default 20) and HOSTILE_MAX_RSS_MB (default 16) set the limits per run.
set -u

if [ $# -ne 1 ] || [ ! -x "$1" ]; then
  echo "usage: $0 PROGRAM" >&2
  exit 2
fi
program=$1
hostile_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/hostile.XXXXXX")
mkdir -p "$work/in" "$work/out"
keep=0
cleanup() { [ "$keep" = 1 ] || rm -rf "$work"; }
trap cleanup EXIT

declare -A case_ending=()
case_names=()
failures=0

# Sets in to the path of the case's input, which the caller writes.
new_case() {
  case_ending[$1]=$2
  case_names+=("$1")
  in=$work/in/$1.in
}

output() { echo "$work/out/$1.out"; }

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# The checks every output passes, and its ending.
check_output() {
  LC_ALL=C ENDING=$2 perl -0777 -ne '
    my $address = qr/ of module TANVERIL at address [0-9A-F]{4}:[0-9A-F]{4}/;
    my $message = qr/Illegal function call|Overflow|Subscript out of range|Division by zero|Input past end of file/;
    my %ending = (
      eof130 => qr/\r\nInput past end of file in line 130$address\r\n\z/,
      eof120 => qr/\r\nInput past end of file in line 120$address\r\n\z/,
      break  => qr/\*Break\*\z/,
      normal => qr/\r\n \? [^\r\n]*\r\n\z/,
    );
    my $fault = qr/\r\n(?:$message) in line (?:130|555|100|110|120)$address\r\n\z/;
    $ending{any} = qr/$ending{normal}|$ending{break}|$fault/;
    my @why;
    push @why, "no banner first" unless /\A\r\n {19}Risoluzione dell.equazione algebrica\r\n/;
    push @why, "a CR or LF outside a CR LF line end" if /\r(?!\n)|(?<!\r)\n/;
    push @why, "a control byte the editor never places" if /[\x00\x02\x03\x05-\x09\x0b\x0c\x0e\x12\x14\x15\x1b-\x1f\xfd]/;
    push @why, "not the ending $ENV{ENDING}" unless /$ending{$ENV{ENDING}}/;
    if (@why) { print join("; ", @why), "\n"; exit 1 }
  ' "$1"
}

run_cases() {
  local inputs=() name why
  for name in "${case_names[@]}"; do inputs+=("$work/in/$name.in"); done
  python3 "$hostile_dir/run_limited.py" "$program" "$work/out" \
      --seconds "${HOSTILE_SECONDS:-20}" --max-rss-mb "${HOSTILE_MAX_RSS_MB:-16}" \
      "${inputs[@]}" >"$work/limits.log"
  grep -v '^ok: ' "$work/limits.log" | while IFS= read -r line; do echo "$line"; done
  failures=$((failures + $(grep -c '^FAIL: ' "$work/limits.log")))
  for name in "${case_names[@]}"; do
    if [ ! -f "$(output "$name")" ]; then
      fail "$name: no output"
    elif ! why=$(check_output "$(output "$name")" "${case_ending[$name]}"); then
      fail "$name: $why"
    fi
  done
}

# The lines of an output, CR LF removed, one per line, for grep and sed.
lines_of() { LC_ALL=C sed 's/\r$//' "$(output "$1")"; }

# The summary and the exit status; COUNT (default: the cases of run_cases) is how many cases
# the test ran.
finish() {
  if [ "$failures" -ne 0 ]; then
    keep=1
    echo "$failures failures; inputs and outputs kept in $work"
    exit 1
  fi
  echo "ok: ${1:-${#case_names[@]}} cases"
}
