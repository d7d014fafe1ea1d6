# lib.sh: the real program in a real terminal: a private tmux server, one 80 x 25 pane, keys in,
# screen rows, cursor and exit status out. Sourced by the test_*.sh scripts of this folder.
#
#   tt_init PROGRAM                    check the program, make the work dir, arm the clean-up
#   tt_start [VAR=value ...]           run the program directly in the pane (pane_pid is its pid)
#   tt_start_locale [VAR=value ...]    the same with no locale variable but those given
#   tt_start_shell SCRIPT              run the shell script SCRIPT in the pane instead
#   tt_text TEXT                       type TEXT literally (send-keys -l; UTF-8 for CP437 letters)
#   tt_keys KEY ...                    tmux key names: Enter, BSpace, Left, Home, C-t, ...
#   tt_hex XX ...                      raw bytes, e.g. tt_hex 1b 03 for Alt+Ctrl+C
#   tt_screen / tt_row N / tt_cursor   the 25 rows, row N (1..25), "x y" (0-based)
#   tt_wait_text TEXT                  until TEXT shows somewhere on the screen
#   tt_wait_row N TEXT                 until row N reads TEXT
#   tt_wait_cursor X Y                 until the cursor stands at x, y (0-based)
#   tt_wait_prompt TEXT                until a read waits behind TEXT (cursor right after it)
#   tt_wait_exit                       until the program has exited; sets TT_STATUS
#   tt_expect_rows FIRST LINE ...      rows FIRST, FIRST+1, ... read exactly these lines
#   tt_expect_tail LINE ...            rows 1..24 show the last 24 of all rows written so far
#   tt_start_endless_search            a search that never ends, typed at the degree prompt
#   tt_endless_input FILE              the same as a redirected standard input
#   tt_shows_status / tt_count_status_rows   a long search's status on the screen
#   tt_fail MESSAGE                    print MESSAGE and the screen, exit 1
#
# tmux drops the blanks at the end of every captured row, so every expected row is compared
# with its trailing blanks dropped too: "a( 1 )? " is looked for as "a( 1 )?".
# TT_PIPE=FILE before a start: every byte the program sends to the pane is copied into FILE.
# Waits poll the pane every 50 ms up to TT_TIMEOUT seconds (10 unless set): no fixed sleeps,
# except where the program gives no sign that it has taken a key (said at each such place).

set -u -o pipefail

# CP437 letters show as UTF-8 characters; tmux and the program must both work in UTF-8.
export LANG=C.UTF-8 LC_ALL=C.UTF-8

TT_TIMEOUT=${TT_TIMEOUT:-10}
TT_SERVER=""  # a new private server for every start; see tt_launch
TT_TARGET="tt:0.0"
TT_PROGRAM=""
TT_DIR=""
TT_STATUS=""
TT_LAUNCHES=0

# The screen texts shared by several scripts.
TT_DEGREE_PROMPT="INTRODURRE il GRADO dell'EQUAZIONE:"
TT_COEFFICIENTS="INTRODURRE I COEFFICIENTI (numeri interi o decimali):"
TT_ANOTHER="se vuoi risolvere un'altra equazione  scrivi SI e quindi premi il tasto Invio"
TT_QUIT="se vuoi uscire devi premere solo il tasto Invio"
TT_HIT_ANY_KEY="Hit any key to return to system"
TT_DASHES=$(printf -- '-%.0s' $(seq 70))
TT_EQUALS=$(printf -- '=%.0s' $(seq 80))
TT_VERIFY="----------- VERIFICA (Tramite l'algoritmo di HORNER)------------------"

# The rows of a fresh run up to the first degree prompt (exclusive).
TT_BANNER_ROWS=(
  ""
  "                   Risoluzione dell'equazione algebrica"
  ""
  "a(1)x^n + a(2)x^(n-1) + a(3)x^(n-2) +.........+ a(n-1)x^2 + a(n)x + a(n+1) = 0"
  ""
)
TT_INSTRUCTION_ROWS=(
  "attenzione!!: battere tasto Invio subito dopo aver introdotto, sia il grado"
  "              dell'equazione, sia ogni suo coefficiente"
  ""
)

# The timing line, whose figure depends on the clock: stands for any
# "tempo impiegato:" ; number ; "secondi" row in the lists of tt_expect_tail.
TT_TIME_LINE="<tempo impiegato>"
TT_TIME_PATTERN='^tempo impiegato:[ -][0-9.]+(D[+-][0-9]+)? secondi$'

tt_tmux() {
  tmux -L "$TT_SERVER" -f /dev/null "$@"
}

# Ends the current server; kill-server leaves the socket file behind, so that goes too.
tt_kill_server() {
  [ -n "$TT_SERVER" ] || return 0
  local socket
  socket=$(tt_tmux display-message -p '#{socket_path}' 2>/dev/null) || socket=""
  tt_tmux kill-server >/dev/null 2>&1 || true
  if [ -n "$socket" ]; then rm -f "$socket"; fi
  TT_SERVER=""
}

tt_cleanup() {
  tt_kill_server
  if [ -n "$TT_DIR" ]; then rm -rf "$TT_DIR"; fi
}

# Prints MESSAGE, then the whole screen with row numbers, the cursor and the pane state.
tt_fail() {
  echo "FAIL: $*"
  if [ -n "$TT_SERVER" ] && tt_tmux has-session -t tt 2>/dev/null; then
    echo "--- screen (row: text), cursor $(tt_cursor), $(tt_tmux display-message -p -t "$TT_TARGET" \
      'pane_dead=#{pane_dead} status=#{pane_dead_status}') ---"
    tt_screen | awk '{ printf "%2d: %s\n", NR, $0 }'
    echo "---"
  fi
  exit 1
}

tt_init() {
  [ $# -eq 1 ] || { echo "usage: $0 PATH_TO_EQUALG"; exit 2; }
  command -v tmux >/dev/null || { echo "FAIL: tmux is not installed"; exit 1; }
  TT_PROGRAM=$(realpath "$1")
  [ -x "$TT_PROGRAM" ] || { echo "FAIL: $1 is not an executable program"; exit 1; }
  TT_DIR=$(mktemp -d)
  trap tt_cleanup EXIT
  # tmux's folder of sockets (tmux-UID) goes into the work dir, which goes at the end, unless
  # its path would be too long for a socket's name (108 bytes).
  local socket
  socket="$TT_DIR/tmux-$(id -u)/equalg-tt-$$-99"
  if [ "${#socket}" -lt 100 ]; then export TMUX_TMPDIR=$TT_DIR; fi
}

tt_terminal_type() {
  if infocmp tmux-256color >/dev/null 2>&1; then echo tmux-256color; else echo xterm-256color; fi
}

# Creates the server and an 80 x 25 window with a placeholder, then replaces the placeholder
# with COMMAND, so that every option below is in force before the program writes anything.
tt_launch() {
  local command=$1
  # A server that is still going down would take the new session with it: use a new one.
  tt_kill_server
  TT_LAUNCHES=$((TT_LAUNCHES + 1))
  TT_SERVER="equalg-tt-$$-$TT_LAUNCHES"
  local rows=${TT_PANE_ROWS:-25}  # 25 is the standard screen; a test may ask for another height
  tt_tmux new-session -d -s tt -x 80 -y "$rows" 'exec sleep 3600' \
    || tt_fail "tmux could not start a session"
  tt_tmux set-option -g status off \; \
    set-option -g default-size "80x$rows" \; \
    set-option -g window-size manual \; \
    set-option -g default-shell /bin/sh \; \
    set-option -g default-terminal "$(tt_terminal_type)" \; \
    set-option -g remain-on-exit on \; \
    set-option -g remain-on-exit-format '' \; \
    resize-window -t tt -x 80 -y "$rows" >/dev/null || tt_fail "tmux refused the session options"
  local size
  size=$(tt_tmux display-message -p -t "$TT_TARGET" '#{pane_width}x#{pane_height}')
  [ "$size" = "80x$rows" ] || tt_fail "the pane is $size, not 80x$rows"
  # A test that reads the very bytes sent names a file in TT_PIPE: the pane's output goes there.
  if [ -n "${TT_PIPE:-}" ]; then
    tt_tmux pipe-pane -O -t "$TT_TARGET" "cat >$(printf '%q' "$TT_PIPE")" \
      || tt_fail "tmux could not pipe the pane to $TT_PIPE"
  fi
  tt_tmux respawn-pane -k -t "$TT_TARGET" "$command" || tt_fail "tmux could not start: $command"
}

# The program itself in the pane, with a clean environment for the variables it reads; extra
# VAR=value arguments are added to it (EQUALG_PRINTER=...).
tt_start() {
  local command="exec env -u EQUALG_PRINTER LANG=C.UTF-8 LC_ALL=C.UTF-8"
  local assignment
  for assignment in "$@"; do command+=" $(printf '%q' "$assignment")"; done
  command+=" $(printf '%q' "$TT_PROGRAM")"
  tt_launch "$command"
}

# The program with LANG, LC_ALL and LC_CTYPE unset and then the VAR=value arguments: the locale
# exactly as a test gives it (none at all without arguments).
tt_start_locale() {
  local command="exec env -u EQUALG_PRINTER -u LANG -u LC_ALL -u LC_CTYPE"
  local assignment
  for assignment in "$@"; do command+=" $(printf '%q' "$assignment")"; done
  command+=" $(printf '%q' "$TT_PROGRAM")"
  tt_launch "$command"
}

# The pane runs SCRIPT with sh from a file, so that it may span several lines.
tt_start_shell() {
  printf '%s\n' "$1" >"$TT_DIR/pane.sh"
  tt_launch "exec env -u EQUALG_PRINTER LANG=C.UTF-8 LC_ALL=C.UTF-8 sh $(printf '%q' "$TT_DIR/pane.sh")"
}

tt_text() { tt_tmux send-keys -t "$TT_TARGET" -l -- "$1"; }  # "--": text may start with -
tt_keys() { tt_tmux send-keys -t "$TT_TARGET" "$@"; }
tt_hex() { tt_tmux send-keys -t "$TT_TARGET" -H "$@"; }

tt_screen() { tt_tmux capture-pane -p -t "$TT_TARGET"; }
tt_row() { tt_screen | sed -n "$1p"; }
tt_cursor() { tt_tmux display-message -p -t "$TT_TARGET" '#{cursor_x} #{cursor_y}'; }
tt_pane_pid() { tt_tmux display-message -p -t "$TT_TARGET" '#{pane_pid}'; }
tt_pane_dead() { tt_tmux display-message -p -t "$TT_TARGET" '#{pane_dead}'; }
tt_format() { tt_tmux display-message -p -t "$TT_TARGET" "$1"; }

tt_strip() { sed 's/ *$//' <<<"$1"; }

# Polls until the command "$@" succeeds; returns 1 after TT_TIMEOUT seconds.
tt_poll() {
  local deadline=$((SECONDS + TT_TIMEOUT))
  until "$@"; do
    [ "$SECONDS" -ge "$deadline" ] && return 1
    sleep 0.05
  done
}

# grep reads all of the screen: grep -q stops at the first match, and the writer's SIGPIPE
# would fail the pipeline under pipefail.
tt_has_text() { tt_screen | grep -F -- "$1" >/dev/null; }
tt_row_is() { [ "$(tt_row "$1")" = "$(tt_strip "$2")" ]; }
tt_cursor_is() { [ "$(tt_cursor)" = "$1 $2" ]; }
# The pane's terminal closes a moment before tmux learns the exit status: the program counts
# as ended once both are known. When a process with several threads exits, tmux sometimes
# misses its SIGCHLD and the status never comes (seen about once in 20 runs, also with a
# ten-line threaded C program); a job of tmux's own that ends makes it collect the status.
tt_is_dead() {
  local state
  state=$(tt_format '#{pane_dead}:#{pane_dead_status}#{pane_dead_signal}')
  [[ $state =~ ^1:.+ ]] && return 0
  [ "$state" = 1: ] && tt_tmux run-shell true
  return 1
}

tt_wait_text() {
  tt_poll tt_has_text "$1" || tt_fail "expected the text '$1' on the screen within ${TT_TIMEOUT}s"
}

tt_wait_row() {
  tt_poll tt_row_is "$1" "$2" \
    || tt_fail "expected row $1 to read '$(tt_strip "$2")'; it shows '$(tt_row "$1")'"
}

tt_wait_cursor() {
  tt_poll tt_cursor_is "$1" "$2" \
    || tt_fail "expected the cursor at x=$1 y=$2 (0-based); it stands at $(tt_cursor)"
}

tt_wait_exit() {
  tt_poll tt_is_dead || tt_fail "expected the program to end within ${TT_TIMEOUT}s; it still runs"
  TT_STATUS=$(tt_format '#{pane_dead_status}')
  local signal
  signal=$(tt_format '#{pane_dead_signal}')
  if [ -n "$signal" ]; then TT_STATUS="signal $signal"; fi
}

# Fails with MESSAGE if the program ends within SECONDS (whole) seconds.
tt_expect_running_for() {
  local tick
  for ((tick = 0; tick < $1 * 10; tick++)); do
    tt_is_dead && tt_fail "$2"
    sleep 0.1
  done
}

tt_expect_status_zero() {
  [ "$TT_STATUS" = 0 ] || tt_fail "expected exit status 0; the program exited with '$TT_STATUS'"
}

tt_expect_rows() {
  local row=$1
  shift
  local line
  for line in "$@"; do
    [ "$(tt_row "$row")" = "$(tt_strip "$line")" ] \
      || tt_fail "expected row $row to read '$(tt_strip "$line")'; it shows '$(tt_row "$row")'"
    row=$((row + 1))
  done
}

tt_expect_cursor() {
  [ "$(tt_cursor)" = "$1 $2" ] \
    || tt_fail "expected the cursor at x=$1 y=$2 (0-based); it stands at $(tt_cursor)"
}

# Rows FIRST .. LAST are all empty.
tt_expect_empty_rows() {
  local row
  for ((row = $1; row <= $2; row++)); do
    [ -z "$(tt_row "$row")" ] || tt_fail "expected row $row to be empty; it shows '$(tt_row "$row")'"
  done
}

tt_ok() { echo "ok: $*"; }

# LINE ... is everything written since the screen was cleared, one entry per row, the last one
# the row the cursor stands on. Rows 1..24 must show the last 24 of them (all of them, then
# empty rows, while there are fewer): the scrolling region is rows 1..24. Row 25 must read
# TT_ROW25 (empty unless set).
tt_expect_tail() {
  local lines=("$@")
  local count=${#lines[@]}
  local first=$((count > 24 ? count - 24 : 0))
  local screen
  mapfile -t screen < <(tt_screen)
  local row want got
  for ((row = 1; row <= 24; row++)); do
    local index=$((first + row - 1))
    if [ "$index" -lt "$count" ]; then want=$(tt_strip "${lines[$index]}"); else want=""; fi
    got=${screen[$((row - 1))]:-}
    if [ "$want" = "$TT_TIME_LINE" ]; then
      [[ $got =~ $TT_TIME_PATTERN ]] \
        || tt_fail "expected row $row to be the timing line 'tempo impiegato: <figure> secondi'; it shows '$got'"
    else
      [ "$got" = "$want" ] || tt_fail "expected row $row to read '$want'; it shows '$got'"
    fi
  done
  local row25
  row25=$(tt_strip "${TT_ROW25:-}")
  [ "${screen[24]:-}" = "$row25" ] || tt_fail "expected row 25 to read '$row25'; it shows '${screen[24]:-}'"
}

# The rows that a run writes for one equation from the degree prompt on, until the closing
# question; arguments: the degree, the coefficients, then "--", then the root lines, then
# "--", then the residual lines.
tt_equation_rows() {
  local degree=$1
  shift
  TT_ROWS=("${TT_DEGREE_PROMPT}${degree}" "$TT_COEFFICIENTS")
  local i=1
  while [ "$1" != -- ]; do
    TT_ROWS+=("a( $i )? $1")
    i=$((i + 1))
    shift
  done
  shift
  TT_ROWS+=("$TT_DASHES" "" "I VALORI TROVATI PER LE $degree RADICI DELL'EQUAZIONE SONO:" "")
  while [ "$1" != -- ]; do
    TT_ROWS+=("$1")
    shift
  done
  shift
  TT_ROWS+=("" "" "$TT_VERIFY" "" "$@")
  TT_ROWS+=("" "$TT_TIME_LINE" "$TT_EQUALS" "" "$TT_ANOTHER" "$TT_QUIT" " ? ")
}

# Types the quadratic x^2 - 3x + 2 at the degree prompt and waits for the closing question.
tt_solve_quadratic() {
  tt_text 2
  tt_keys Enter
  tt_enter_coefficients 1 -3 2
  tt_wait_prompt " ? "
}

# Waits for the degree prompt of a fresh run: the banner and the prompt on row 9.
tt_wait_first_prompt() {
  tt_wait_row 9 "$TT_DEGREE_PROMPT"
  tt_wait_cursor 35 8
}

# The cursor stands right after TEXT on a row that reads TEXT: a read waits behind that prompt.
tt_prompt_is() {
  local x y
  read -r x y < <(tt_cursor)
  [ "$x" = "${#1}" ] && [ "$(tt_row $((y + 1)))" = "$(tt_strip "$1")" ]
}

tt_wait_prompt() {
  tt_poll tt_prompt_is "$1" \
    || tt_fail "expected the prompt '$1' with the cursor right after it within ${TT_TIMEOUT}s; the cursor stands at $(tt_cursor)"
}

# Answers the coefficient prompts one by one: waits for "a( i )? " before each value.
tt_enter_coefficients() {
  local i=1 value
  for value in "$@"; do
    tt_wait_prompt "a( $i )? "
    tt_text "$value"
    tt_keys Enter
    i=$((i + 1))
  done
}

# x^2 - 3x + 2: the rows from its degree prompt to the closing question, in TT_QUADRATIC_ROWS.
tt_equation_rows 2 1 -3 2 -- "x( 1 )= 2" "x( 2 )= 1" -- \
  "VALORE di P (x( 1 )): 0" "VALORE di P (x( 2 )): 0"
TT_QUADRATIC_ROWS=("${TT_ROWS[@]}")

# The endless search: (x - 1)(x^2 - 10^20), whose every grid start fails a guard at its first
# iteration, so that it never ends and its status keeps coming, four times a second.
TT_ENDLESS=(1 -1 -1E20 1E20)
# Its keys for a redirected standard input, into the file FILE.
tt_endless_input() {
  {
    printf '3\r'
    printf '%s\r' "${TT_ENDLESS[@]}"
  } >"$1"
}
# Rows of the screen that show a status (its first words), and how many.
tt_status_rows() { tt_screen | grep -F -- "Fattore 1/1  " || true; }
tt_count_status_rows() { tt_status_rows | grep -c . || true; }
tt_shows_status() { tt_screen | grep -F -- "Fattore 1/1  " >/dev/null; }

# The long search, degree 80: the product of the double factors (x^2+1)^2, (x^2+x+1)^2,
# (x^2-x+1)^2, (x^2+2)^2, (x^2+x+2)^2, (x^2-x+2)^2, (x^2+2x+2)^2, (x^2-2x+2)^2, (x^2+3)^2 and
# (x^2+x+3)^2 with x^40 + x^39 + ... + 1 (exact integers, made by multiplying the factors out).
# Near a double root the corrections never get below 10^-13, so many factors are found only
# after the tolerance has been loosened once or more (35000 iterations each); the root lines
# keep coming all through the search. Measured: the whole search takes 1.2 s optimised, 4.4 s
# in a debug build, 11 s with the sanitizers; the first factor about a sixth of that.
TT_LONG_SEARCH=(
  1 3 30 76 419 927 3695 7319 23444 42362 115183 192533 458891 716821 1527946 2246684
  4338425 6036121 10649737 14074901 22820792 28738858 42997813 51738131 71664844 82627180
  106319692 117865780 141553152 151599328 171183536 178238160 191315136 195176384 201983808
  203540160 206148096 206562816 207221760 207277056 207360000 207359999 207359997 207359970
  207359924 207359581 207359073 207356305 207352681 207336556 207317638 207244817 207167467
  206901109 206643179 205832054 205113316 203021575 201323879 196710263 193285099 184539208
  178621142 164362187 155621869 135695156 124732820 101040308 89494220 65806848 55760672
  36176464 29121840 16044864 12183616 5376192 3819840 1211904 797184 138240 82944
)

# Types DEGREE at the degree prompt, then the coefficients (typed ahead, in one go), and waits
# until the last one is taken: the search has begun.
tt_start_search() {
  local degree=$1
  shift
  tt_text "$degree"
  tt_keys Enter
  tt_wait_prompt "a( 1 )? "
  local keys=() value
  for value in "$@"; do keys+=("$value" Enter); done
  tt_keys "${keys[@]}"
  tt_wait_text "a( $# )? ${!#}"
}

# The long search of degree 80.
tt_start_long_search() { tt_start_search 80 "${TT_LONG_SEARCH[@]}"; }
# The endless search, at the degree prompt.
tt_start_endless_search() { tt_start_search 3 "${TT_ENDLESS[@]}"; }
