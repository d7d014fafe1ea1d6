#!/usr/bin/env bash
# test_command_line.sh: --help and --version answer on standard output with status 0 and
# touch nothing else; every other argument gets one line on standard error and status 2,
# with nothing on standard output and no dialogue.
# Usage: test_command_line.sh PROGRAM VERSION
set -uo pipefail
program=$1
version=$2

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Runs the program with the given arguments, standard input a degree that the dialogue
# would take: a dialogue started by mistake shows in the output. The input is a file, not a
# pipe: a program that reads none of it would leave printf to die of SIGPIPE, and pipefail
# would report that as the program's status.
printf '2\r1\r-3\r2\r\r' >"$tmp/in"
run() {
  "$program" "$@" <"$tmp/in" >"$tmp/out" 2>"$tmp/err"
  status=$?
}

run --version
[ "$status" -eq 0 ] || fail "--version: status $status"
[ "$(cat "$tmp/out")" = "equalg $version" ] || fail "--version printed: $(cat "$tmp/out")"
[ ! -s "$tmp/err" ] || fail "--version wrote on standard error"

run --help
[ "$status" -eq 0 ] || fail "--help: status $status"
[ ! -s "$tmp/err" ] || fail "--help wrote on standard error"
# What a user looks for in the usage: the form of a redirected run, the printer's
# variable, the interrupting key and where the manual is.
for want in 'Usage: equalg' 'equalg < INPUT > OUTPUT' 'EQUALG_PRINTER' 'Alt+Ctrl+C' \
            'man equalg'; do
  grep -qF -- "$want" "$tmp/out" || fail "--help lacks '$want'"
done
if grep -q 'INTRODURRE' "$tmp/out"; then fail "--help started the dialogue"; fi
# The example in the usage works as printed.
example=$(sed -n 's/^  \(printf .*\) | equalg | iconv.*/\1/p' "$tmp/out")
[ -n "$example" ] || fail "--help has no printf example"
if [ -n "$example" ]; then
  eval "$example" | "$program" >"$tmp/example" 2>&1
  grep -qa 'x( 1 )= 2 ' "$tmp/example" || fail "the --help example does not solve x^2-3x+2"
fi

# argument ... | what the message names
refused=(
  "-h|unknown argument '-h'"
  "--helpme|unknown argument '--helpme'"
  "x|unknown argument 'x'"
  "--|unknown argument '--'"
  "--version --help|too many arguments"
  "--help x|too many arguments"
)
for case in "${refused[@]}"; do
  args=${case%%|*}
  want=${case#*|}
  # shellcheck disable=SC2086  # the arguments are split on purpose
  run $args
  [ "$status" -eq 2 ] || fail "'$args': status $status, not 2"
  [ ! -s "$tmp/out" ] || fail "'$args': wrote on standard output"
  [ "$(wc -l <"$tmp/err")" -eq 1 ] || fail "'$args': not one line on standard error"
  grep -qF -- "equalg: $want" "$tmp/err" || fail "'$args': said $(cat "$tmp/err")"
done

# An argument is shown as text, never as the bytes it holds: an escape sequence or a line end
# in it would act on the terminal that shows the message.
# printf format of the argument | how the message shows it
shown=(
  '\033[2J\033]0;owned\007|\x1b[2J\x1b]0;owned\x07'
  'two\nlines|two\x0alines'
  '\233c|\x9bc'
  'caff\303\250|caff\xc3\xa8'
  "back\\\\slash 'quoted'|back\\\\slash \\'quoted\\'"
)
for case in "${shown[@]}"; do
  # shellcheck disable=SC2059  # the format is the case's own
  arg=$(printf "${case%%|*}x")
  arg=${arg%x}  # the x keeps a trailing line end of the argument
  want="equalg: unknown argument '${case#*|}' (equalg takes none; try 'equalg --help')"
  run "$arg"
  [ "$status" -eq 2 ] || fail "'${case%%|*}': status $status, not 2"
  [ "$(cat "$tmp/err")" = "$want" ] || fail "'${case%%|*}': said $(od -c "$tmp/err" | head -3)"
done

# An empty argument is an argument too.
run ""
[ "$status" -eq 2 ] || fail "empty argument: status $status, not 2"

[ "$failures" -eq 0 ] || exit 1
echo "ok: --help, --version, ${#refused[@]} refused argument lists, ${#shown[@]} arguments shown escaped"
