# lib.sh: the real program in a real X terminal (xterm or kitty) on a private Xvfb display,
# driven with real key events (xdotool key, through the XTEST extension) and read back
# through the terminal's own dump of its screen and scrollback. Sourced by the test_*.sh
# scripts of this folder.
#
#   xv_init PROGRAM TERMINAL       check the tools (exit 77, skipped, when one is missing),
#                                  start Xvfb, make the work dir, arm the clean-up
#   xv_start COMMAND ...           run COMMAND in a new 80 x 25 terminal window, focused
#   xv_keys KEY ...                X key names: Return, Home, ctrl+Left, ctrl+alt+c, Pause ...
#   xv_type TEXT                   type TEXT (digits, letters, blanks, - and .)
#   xv_dump                        the screen and the scrollback above it, one line per row,
#                                  trailing blanks dropped, into $XV_DIR/dump
#   xv_wait_line TEXT              until a row reads TEXT exactly
#   xv_wait_file FILE PATTERN      until FILE has a line matching the extended regex PATTERN
#   xv_close                       end the terminal window
#   xv_fail MESSAGE                print MESSAGE and the last dump, exit 1
#
# Waits poll every 100 ms up to XV_TIMEOUT seconds (30 unless set): no fixed sleeps, except
# where the program gives no sign that it has taken a key (said at each such place).

set -u -o pipefail
export LANG=C.UTF-8 LC_ALL=C.UTF-8

XV_TIMEOUT=${XV_TIMEOUT:-30}
XV_DIR=""
XV_TERMINAL=""
XV_PROGRAM=""
XV_XVFB_PID=""
XV_TERM_PID=""

xv_fail() {
  echo "FAIL: $*"
  if [ -s "$XV_DIR/dump" ]; then
    echo "--- last dump of the $XV_TERMINAL window (screen and scrollback):"
    tail -n 40 "$XV_DIR/dump"
  fi
  exit 1
}

xv_ok() { echo "ok: $*"; }

xv_skip() {
  echo "SKIP: $*"
  exit 77
}

xv_cleanup() {
  xv_close
  if [ -n "$XV_XVFB_PID" ]; then kill "$XV_XVFB_PID" 2>/dev/null; wait "$XV_XVFB_PID" 2>/dev/null; fi
  if [ -n "$XV_DIR" ]; then rm -rf "$XV_DIR"; fi
}

# xv_poll COMMAND ...: until COMMAND succeeds, or XV_TIMEOUT has passed (then status 1).
xv_poll() {
  local deadline=$((SECONDS + XV_TIMEOUT))
  until "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.1
  done
}

xv_init() {
  XV_PROGRAM=$1
  XV_TERMINAL=$2
  [ -x "$XV_PROGRAM" ] || { echo "FAIL: no program at $XV_PROGRAM"; exit 1; }
  local tool
  for tool in Xvfb xdotool "$XV_TERMINAL" /usr/bin/python3; do
    command -v "$tool" >/dev/null 2>&1 || xv_skip "$tool is not installed"
  done
  if [ "$XV_TERMINAL" = kitty ]; then
    # kitty draws with OpenGL 3.3: Mesa's software renderer stands in for a GPU under Xvfb.
    export LIBGL_ALWAYS_SOFTWARE=1
  fi
  XV_DIR=$(mktemp -d)
  trap xv_cleanup EXIT
  # A display number nobody uses: Xvfb picks it and writes it on the descriptor.
  # -noreset: by default the server resets when its last client goes, and a terminal that
  # connects during the reset finds no display. -nolisten unix: the clients reach it on
  # Linux's abstract socket alone, so no /tmp/.X11-unix is made for it (its lock file in /tmp
  # is the server's own, fixed there, and goes when it ends).
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -nolisten unix -noreset 3>"$XV_DIR/display" \
    >"$XV_DIR/xvfb.log" 2>&1 &
  XV_XVFB_PID=$!
  display_known() { [ -s "$XV_DIR/display" ]; }
  xv_poll display_known || xv_skip "Xvfb did not start: $(head -c 300 "$XV_DIR/xvfb.log")"
  export DISPLAY=":$(head -n 1 "$XV_DIR/display")"
  # The number is written before the server takes connections on a loaded machine: wait until
  # a client can talk to it, so that the terminal's first connection does not fail.
  display_answers() { xdotool getdisplaygeometry >/dev/null 2>&1; }
  xv_poll display_answers || xv_fail "Xvfb on $DISPLAY does not answer: $(head -c 300 "$XV_DIR/xvfb.log")"
}

xv_window=""
xv_start() {
  xv_close
  local title="equalg-test-$$-$RANDOM"
  rm -f "$XV_DIR/dump"
  case "$XV_TERMINAL" in
    xterm)
      # The dump: xterm's print-everything (screen and saved lines) on a key of its own,
      # Shift+Ctrl+F9, that never reaches the program; printed to a file through the printer
      # command, renamed when complete.
      xterm -u8 -geometry 80x25 -title "$title" \
        -xrm 'XTerm*saveLines: 1000' -xrm 'XTerm*printAttributes: 0' \
        -xrm "XTerm*printerCommand: cat >$XV_DIR/dump.part && mv $XV_DIR/dump.part $XV_DIR/dump" \
        -xrm 'XTerm*VT100.translations: #override Shift Ctrl <Key>F9: print-everything()' \
        -e "$@" >"$XV_DIR/terminal.log" 2>&1 &
      ;;
    kitty)
      rm -f "$XV_DIR/kitty.sock"
      kitty --config NONE -o allow_remote_control=yes --listen-on "unix:$XV_DIR/kitty.sock" \
        -o initial_window_width=80c -o initial_window_height=25c -o remember_window_size=no \
        -o enable_audio_bell=no -o scrollback_lines=1000 -T "$title" \
        "$@" >"$XV_DIR/terminal.log" 2>&1 &
      ;;
  esac
  XV_TERM_PID=$!
  # Only a mapped window can take the focus.
  find_window() {
    xv_window=$(xdotool search --onlyvisible --name "$title" 2>/dev/null | head -n 1)
    [ -n "$xv_window" ]
  }
  xv_poll find_window || xv_fail "no $XV_TERMINAL window came up: $(head -c 500 "$XV_DIR/terminal.log")"
  # No window manager: the keys go to the focused window.
  xdotool windowfocus --sync "$xv_window" 2>/dev/null
  if [ "$XV_TERMINAL" = kitty ]; then
    socket_up() { [ -S "$XV_DIR/kitty.sock" ]; }
    xv_poll socket_up || xv_fail "kitty opened no remote-control socket"
  fi
}

xv_close() {
  if [ -n "$XV_TERM_PID" ]; then
    kill "$XV_TERM_PID" 2>/dev/null
    wait "$XV_TERM_PID" 2>/dev/null
  fi
  XV_TERM_PID=""
}

# The focus is set again before the keys, in the same connection, so the server takes it
# first. XGetInputFocus complains on a display without a window manager; the keys still arrive.
xv_keys() {
  xdotool windowfocus "$xv_window" key "$@" 2>&1 | grep -v 'XGetInputFocus' || true
}

xv_type() {
  local text=$1 i c keys=()
  for ((i = 0; i < ${#text}; i++)); do
    c=${text:i:1}
    case "$c" in
      [0-9a-z]) keys+=("$c") ;;
      [A-Z]) keys+=("shift+${c,}") ;;
      " ") keys+=(space) ;;
      -) keys+=(minus) ;;
      .) keys+=(period) ;;
      *) xv_fail "xv_type cannot type '$c'" ;;
    esac
  done
  xv_keys "${keys[@]}"
}

xv_dump() {
  case "$XV_TERMINAL" in
    xterm)
      # A key pressed while the window is still coming up is lost: pressed again after 2 s.
      rm -f "$XV_DIR/dump"
      local asked=-10
      dump_written() {
        [ -e "$XV_DIR/dump" ] && return 0
        if [ $((SECONDS - asked)) -ge 2 ]; then xv_keys shift+ctrl+F9; asked=$SECONDS; fi
        return 1
      }
      xv_poll dump_written || xv_fail "xterm wrote no dump"
      ;;
    kitty)
      kitty @ --to "unix:$XV_DIR/kitty.sock" get-text --extent all >"$XV_DIR/dump.part" 2>/dev/null \
        || return 1
      mv "$XV_DIR/dump.part" "$XV_DIR/dump"
      ;;
  esac
  sed -i 's/ *$//' "$XV_DIR/dump"
}

xv_has_line() { xv_dump && grep -qxF -- "$1" "$XV_DIR/dump"; }

xv_wait_line() {
  local want=${1% }
  while [ "${want% }" != "$want" ]; do want=${want% }; done
  xv_poll xv_has_line "$want" || xv_fail "no row came to read '$want'"
}

xv_file_has() { [ -e "$1" ] && grep -qaE -- "$2" "$1"; }
xv_wait_file() {
  xv_poll xv_file_has "$1" "$2" || xv_fail "$1 never held a line matching '$2'"
}

# xv_check_key_bytes "KEY|HEX" ...: runs keylog.py in a new window and checks, for each X key
# name, the bytes the terminal sends for it (HEX as "1b 5b 48", or nothing for a key the
# terminal does not send at all). Each key is followed by a z, whose 7a closes its bytes.
xv_check_key_bytes() {
  local log="$XV_DIR/keys.log" entry key want got n
  rm -f "$log"
  xv_start /usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/keylog.py" "$log"
  logger_ready() { [ "$(head -n 1 "$log" 2>/dev/null)" = ready ]; }
  xv_poll logger_ready || xv_fail "the key logger did not start"
  # Keys pressed while the window is still coming up are lost: a z until one arrives, each
  # given 3 s.
  local asked=-10
  z_arrived() {
    grep -q '7a' "$log" && return 0
    if [ $((SECONDS - asked)) -ge 3 ]; then xv_keys z; asked=$SECONDS; fi
    return 1
  }
  xv_poll z_arrived || xv_fail "no key reached the key logger"
  local failed=0
  for entry in "$@"; do
    key=${entry%%|*}
    want=${entry#*|}
    n=$(wc -l <"$log")
    xv_keys "$key" z
    z_seen() { tail -n +$((n + 1)) "$log" | tr '\n' ' ' | grep -E '(^| )7a $' >/dev/null; }
    xv_poll z_seen || xv_fail "$key: the z after it never arrived"
    got=$(tail -n +$((n + 1)) "$log" | tr '\n' ' ' | sed -E 's/ ?7a $//; s/^ +//; s/ +$//')
    if [ "$got" = "$want" ]; then
      echo "  $XV_TERMINAL $key: ${got:-(nothing)}"
    else
      echo "FAIL: $XV_TERMINAL sends for $key: '${got:-(nothing)}', expected '${want:-(nothing)}'"
      failed=1
    fi
  done
  xv_keys q q
  xv_close
  [ "$failed" -eq 0 ] || exit 1
  xv_ok "$XV_TERMINAL sends the expected bytes for $# keys"
}

# xv_check_dialogue PAUSE BREAK ECHO: one run of the program in a new window; every editing key
# changes a typed line in a way that shows, and the given keys (X key names) for the pause,
# Ctrl+Break and Ctrl+PrtSc act: the echo copies the session to the printer file, the pause
# swallows the key that ends it, the break ends the run with *Break*. The results that
# scrolled off the top are in the terminal's scrollback.
xv_check_dialogue() {
  local pause=$1 break_key=$2 echo_key=$3
  local printer="$XV_DIR/printer" exited="$XV_DIR/exited"
  local degree="INTRODURRE il GRADO dell'EQUAZIONE:"
  : >"$printer"
  rm -f "$exited"
  xv_start /bin/sh -c 'EQUALG_PRINTER="$1" "$2"; echo $? >"$3"' sh "$printer" "$XV_PROGRAM" "$exited"
  xv_wait_line "$degree"
  xv_keys "$echo_key"

  # The pause: its next key (the 8) only resumes. The pause is taken by the program's next
  # check, which shows nothing: the 8 is sent a moment later.
  xv_type 5
  xv_wait_line "${degree}5"
  xv_keys "$pause"
  sleep 0.5
  xv_type 8
  sleep 0.5
  xv_type 3
  xv_wait_line "${degree}53"
  xv_keys Home Delete  # 3; without Home the line would stay 53, without Delete 53 too
  xv_wait_line "${degree}3"
  xv_keys Return
  xv_wait_line "a( 1 )?"
  xv_type 1
  xv_keys Home End  # End: the 7 goes after the 1, and Backspace takes it away again
  xv_type 7
  xv_keys BackSpace
  xv_wait_line "a( 1 )? 1"
  xv_keys Return
  xv_wait_line "a( 2 )?"
  xv_type 6
  xv_keys Home Insert  # the - goes in before the 6, not over it
  xv_type -
  xv_wait_line "a( 2 )? -6"
  xv_keys Return
  xv_wait_line "a( 3 )?"
  xv_type "1 99"
  xv_keys ctrl+Left ctrl+End  # back to the 99 and away with it
  xv_type 1
  xv_wait_line "a( 3 )? 1 1"
  xv_keys Return
  xv_wait_line "a( 4 )?"
  xv_type -9
  xv_keys Home ctrl+Right  # onto the 9, which the 6 replaces
  xv_type 6
  xv_wait_line "a( 4 )? -6"
  xv_keys Return
  xv_wait_line "se vuoi uscire devi premere solo il tasto Invio"
  xv_type 12
  xv_wait_line " ? 12"
  xv_keys "$break_key"
  xv_wait_line "Hit any key to return to system"
  xv_has_line " ? 12*Break*" || xv_fail "Ctrl+Break ($break_key) did not write *Break* after the 12"
  xv_ok "$XV_TERMINAL: Home, End, Delete, Backspace, Insert, Ctrl+Left, Ctrl+Right, Ctrl+End and the pause ($pause) edit the lines; $break_key breaks"

  # Screen and scrollback: the 42 rows of the run, the title at the top among the rows that
  # scrolled off the 25 of the screen.
  local rows title_row
  rows=$(wc -l <"$XV_DIR/dump")
  title_row=$(grep -nxF "                   Risoluzione dell'equazione algebrica" "$XV_DIR/dump" |
              head -n 1 | cut -d: -f1)
  [ -n "$title_row" ] || xv_fail "the title is not in the screen or the scrollback"
  [ "$rows" -gt 25 ] && [ $((rows - title_row)) -ge 25 ] ||
    xv_fail "the title is not in the scrollback (row $title_row of $rows)"
  for want in "x( 1 )= 2" "x( 2 )= 1" "x( 3 )= 3" "VALORE di P (x( 3 )): 0"; do
    grep -qxF "$want" "$XV_DIR/dump" || xv_fail "no row reads '$want'"
  done
  xv_ok "$XV_TERMINAL: the roots are on the screen and the title in the scrollback, $((rows - title_row)) rows below"

  # Keys in the brief pause after "Hit any key" are thrown away: a blank every half second
  # until the program has ended.
  program_ended() { [ -s "$exited" ] || { xv_keys space; sleep 0.4; false; }; }
  xv_poll program_ended || xv_fail "the program did not end after the key at 'Hit any key'"
  [ "$(cat "$exited")" = 0 ] || xv_fail "exit status $(cat "$exited")"

  # The printer file: each accepted line once, from the degree on (echo switched on at the
  # degree prompt), CR LF line ends.
  local line
  for line in "3" "a( 1 )? 1" "a( 2 )? -6" "a( 3 )? 1 1" "a( 4 )? -6" "x( 1 )= 2 " "x( 2 )= 1 " \
              "x( 3 )= 3 " "se vuoi uscire devi premere solo il tasto Invio"; do
    grep -qxF -- "$line"$'\r' "$printer" || xv_fail "the printer file lacks the line '$line'"
  done
  [ "$(head -n 1 "$printer")" = $'3\r' ] || xv_fail "the printer file does not start with the degree"
  xv_ok "$XV_TERMINAL: Ctrl+PrtSc ($echo_key) copies the session to the printer file"
  xv_close
}
