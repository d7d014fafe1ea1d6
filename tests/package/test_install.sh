#!/usr/bin/env bash
# test_install.sh: cmake --install puts exactly the program into bin/, equalg-check into
# libexec/equalg/ (and equalg --check finds it there) and its manual page into
# share/man/man1/ under the chosen prefix, libequalg with its header and CMake package into
# lib/ and include/, and the Python module where Debian's python3 looks under that prefix;
# nothing else.
# Usage: test_install.sh CMAKE BUILD_DIR MAN_PAGE [PYTHON_MODULE_DIR]
#   PYTHON_MODULE_DIR: the module's folder under the prefix; none when it is not built
set -euo pipefail
cmake=$1
build=$2
page=$3
python_dir=${4:-}

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

"$cmake" --install "$build" --prefix "$tmp/prefix" >"$tmp/install.log"

installed=$(cd "$tmp/prefix" && find . -type f | sort)
expected=(./bin/equalg ./include/equalg/equalg.h ./libexec/equalg/equalg-check
          ./lib/cmake/equalg/equalgConfig.cmake ./lib/cmake/equalg/equalgConfigVersion.cmake
          ./lib/cmake/equalg/equalgTargets-*.cmake ./lib/cmake/equalg/equalgTargets.cmake
          ./lib/libequalg.a ./lib/libequalg.so.*.*.*
          ./share/man/man1/equalg.1)
if [ -n "$python_dir" ]; then
  expected+=("./$python_dir"/equalg.cpython-*.so "./$python_dir/equalg.pyi")
fi
# The globs are expanded against the installed tree, so each must match exactly one file.
expected_list=$(cd "$tmp/prefix" && for f in "${expected[@]}"; do printf '%s\n' $f; done | sort)
if [ "$installed" != "$expected_list" ]; then
  echo "FAIL: installed files differ from the expected ones:"
  diff <(printf '%s\n' "$expected_list") <(printf '%s\n' "$installed")
  exit 1
fi
[ -x "$tmp/prefix/bin/equalg" ] || { echo "FAIL: bin/equalg is not executable"; exit 1; }
cmp "$page" "$tmp/prefix/share/man/man1/equalg.1"
[ -L "$tmp/prefix/lib/libequalg.so" ] || { echo "FAIL: no lib/libequalg.so link"; exit 1; }
# The installed equalg finds its equalg-check from where it is, whatever the current folder.
printf '2\r1\r-3\r2\r\r' | "$tmp/prefix/bin/equalg" >"$tmp/kept.txt"
(cd / && "$tmp/prefix/bin/equalg" --check "$tmp/kept.txt" >"$tmp/check.txt") ||
  { echo "FAIL: the installed equalg --check exits $?:"; cat "$tmp/check.txt"; exit 1; }
grep -q 'reproduced' "$tmp/check.txt" || { echo "FAIL: --check wrote:"; cat "$tmp/check.txt"; exit 1; }
echo "ok: the program, equalg-check, the manual page, libequalg and the module installed"
