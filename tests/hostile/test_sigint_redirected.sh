#!/usr/bin/env bash
# SIGINT to `equalg < in > out` acts as Ctrl+Break: "*Break*" at the end of the output with no
# line end after it, and exit status 0. The input is a pipe that stays open, so the program
# is waiting at a prompt (or searching) when the signal comes.
source "$(dirname "$0")/lib.sh" "$@"

# $1 name, $2 bytes the program gets before the signal, $3 text the output must end with
check_break() {
  local name=$1 input=$2 ending=$3
  mkfifo "$work/$name.fifo"
  setsid "$program" <"$work/$name.fifo" >"$work/$name.out" 2>"$work/$name.err" &
  local pid=$!
  # The writer stays open on descriptor 3 until the program has ended, so its read blocks
  # instead of meeting the end of input.
  exec 3>"$work/$name.fifo"
  printf '%b' "$input" >&3
  # Wait until the program has written what the input leads to, then interrupt it.
  for _ in $(seq 100); do
    if LC_ALL=C grep -qaF "$ending" "$work/$name.out" 2>/dev/null; then break; fi
    sleep 0.05
  done
  kill -INT "$pid"
  wait "$pid"
  local status=$?
  exec 3>&-
  local tail
  tail=$(tail -c $((${#ending} + 7)) "$work/$name.out")
  if [ "$status" -ne 0 ]; then
    fail "$name: exit status $status, expected 0"
  elif [ "$tail" != "$ending*Break*" ]; then
    fail "$name: output ends with '$(printf '%s' "$tail" | cat -A)', expected '$ending*Break*'"
  else
    echo "ok $name"
  fi
}

check_break at_degree_prompt '' "INTRODURRE il GRADO dell'EQUAZIONE:"
check_break at_a_coefficient '2\r' 'a( 1 )? '
check_break after_typed_text '2\r1\r-3' 'a( 2 )? '

finish 3
