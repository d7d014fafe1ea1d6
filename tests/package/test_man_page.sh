#!/usr/bin/env bash
# test_man_page.sh: the manual page formats without a single warning, in groff (PostScript and
# terminal devices) and through man-db, and its title line carries the program's version.
# Usage: test_man_page.sh MAN_PAGE VERSION
set -uo pipefail
page=$1
version=$2

if ! command -v groff >/dev/null 2>&1; then
  echo "SKIPPED: groff is not installed (Debian package groff-base): the manual page was not checked"
  exit 77  # reported by CTest as skipped, not as passed
fi

failures=0

# Runs a formatter with its output thrown away; anything it says is a warning.
quiet() {
  local what=$1
  shift
  local said status
  said=$("$@" 2>&1 >/dev/null)
  status=$?
  if [ "$status" -ne 0 ] || [ -n "$said" ]; then
    echo "FAIL: $what (status $status):"
    printf '%s\n' "$said"
    failures=$((failures + 1))
  else
    echo "ok: $what"
  fi
}

quiet "groff -man -ww -z" groff -man -ww -z "$page"
quiet "groff -man -ww -z -Tutf8" groff -man -ww -z -Tutf8 "$page"
if command -v man >/dev/null 2>&1; then
  quiet "man --warnings -l" env LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page"
else
  echo "NOT RUN: man is not installed (Debian package man-db): man --warnings -l was skipped"
  man_missing=1
fi

if grep -q "^\.TH EQUALG 1 [0-9-]* \"equalg $version\" " "$page"; then
  echo "ok: title line names equalg $version"
else
  echo "FAIL: the .TH line does not name \"equalg $version\": $(grep '^\.TH' "$page")"
  failures=$((failures + 1))
fi

[ "$failures" -eq 0 ] || exit 1
# The rest passed, but a part was not checked: CTest shows the test as skipped.
[ -z "${man_missing:-}" ] || exit 77
