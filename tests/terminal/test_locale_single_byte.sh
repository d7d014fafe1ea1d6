#!/usr/bin/env bash
# test_locale_single_byte.sh: a locale that names a single-byte character set is honoured: the
# screen goes in that set, "è" and "ù" of the degree refusal as its bytes (0xE8 and 0xF9 in
# ISO-8859-1), and a character the set lacks, typed on the UTF-8 terminal, shows as "?".
# The locale is one of the machine's (locale -a), or else en_US made with localedef in
# ISO-8859-1, as Debian defines it, into the test's own folder (LOCPATH): a name that gives no
# set, so the set is the C library's; with neither the test is skipped (exit 77).
source "$(dirname "$0")/lib.sh"
tt_init "$@"

single_byte_charmap() {
  case $1 in
    ISO-8859-* | ANSI_X3.4-1968 | CP125?) return 0 ;;
    *) return 1 ;;
  esac
}

locale_name="" charmap="" locpath=()
while read -r name; do
  case $name in C | C.* | POSIX) continue ;; esac
  set_charmap=$(LC_ALL=$name locale charmap 2>/dev/null) || continue
  if single_byte_charmap "$set_charmap"; then
    locale_name=$name charmap=$set_charmap
    break
  fi
done < <(locale -a 2>/dev/null)
if [ -z "$locale_name" ] && command -v localedef >/dev/null && mkdir -p "$TT_DIR/locales" &&
   localedef -i en_US -f ISO-8859-1 "$TT_DIR/locales/en_US" >/dev/null 2>&1; then
  locale_name=en_US charmap=ISO-8859-1 locpath=("LOCPATH=$TT_DIR/locales")
fi
if [ -z "$locale_name" ]; then
  echo "skipped: no single-byte locale here, and localedef could not make en_US in ISO-8859-1"
  exit 77
fi

TT_PIPE=$TT_DIR/sent.bin
tt_start_locale "${locpath[@]}" "LC_ALL=$locale_name"
tt_wait_first_prompt

tt_text "░"  # code page 437 0xB0, in none of the sets above
tt_wait_row 9 "${TT_DEGREE_PROMPT}?"
tt_ok "$locale_name: a character $charmap lacks shows as '?'"

tt_keys BSpace
tt_text 90
tt_keys Enter
tt_wait_row 12 "$TT_DEGREE_PROMPT"
refusal="il GRADO è troppo elevato: introdurre un grado più piccolo"
sent_in_set() {
  python3 - "$TT_PIPE" "$charmap" "$refusal" <<'PY'
import sys
path, charmap, text = sys.argv[1:]
with open(path, "rb") as sent:
    sys.exit(0 if text.encode(charmap, "replace") in sent.read() else 1)
PY
}
tt_poll sent_in_set ||
  tt_fail "the degree refusal was not sent in $charmap; its bytes above 127 were:" \
    "$(LC_ALL=C grep -ao $'[\x80-\xff]' "$TT_PIPE" | od -An -tx1 | head -3)"
tt_ok "$locale_name: the degree refusal sent in $charmap"
