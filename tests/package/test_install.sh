#!/usr/bin/env bash
# test_install.sh: cmake --install puts exactly the program into bin/ and its manual page into
# share/man/man1/ under the chosen prefix, and nothing else.
# Usage: test_install.sh CMAKE BUILD_DIR MAN_PAGE
set -euo pipefail
cmake=$1
build=$2
page=$3

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

"$cmake" --install "$build" --prefix "$tmp/prefix" >"$tmp/install.log"

installed=$(cd "$tmp/prefix" && find . -type f | sort)
expected=$'./bin/equalg\n./share/man/man1/equalg.1'
if [ "$installed" != "$expected" ]; then
  echo "FAIL: installed files differ from the expected two:"
  printf '%s\n' "$installed"
  exit 1
fi
[ -x "$tmp/prefix/bin/equalg" ] || { echo "FAIL: bin/equalg is not executable"; exit 1; }
cmp "$page" "$tmp/prefix/share/man/man1/equalg.1"
echo "ok: bin/equalg and share/man/man1/equalg.1 installed"
