#!/usr/bin/env bash
# test_package.sh: cpack makes equalg_<version>_<arch>.deb with the right control fields; the
# program extracted from it solves a small equation over redirected streams, and the manual
# page in it is the one in the source tree.
# With PYTHON given (the module is built), python3-equalg_<version>_<arch>.deb too: its module,
# extracted, imports into PYTHON and solves the same equation.
# Usage: test_package.sh CPACK BUILD_DIR VERSION MAN_PAGE [PYTHON]
set -uo pipefail
cpack=$1
build=$2
version=$3
page=$4
python=${5:-}

missing=()
command -v dpkg-deb >/dev/null 2>&1 || missing+=("dpkg-deb (Debian package dpkg)")
command -v dpkg-shlibdeps >/dev/null 2>&1 || missing+=("dpkg-shlibdeps (Debian package dpkg-dev)")
command -v file >/dev/null 2>&1 || missing+=("file (Debian package file)")
if [ ${#missing[@]} -gt 0 ]; then
  echo "SKIPPED: the Debian package cannot be built here; missing: ${missing[*]}"
  exit 77  # reported by CTest as skipped, not as passed
fi

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

if ! "$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$tmp/out" >"$tmp/cpack.log" 2>&1; then
  echo "FAIL: cpack:"
  cat "$tmp/cpack.log"
  exit 1
fi

arch=$(dpkg --print-architecture)
deb="$tmp/out/equalg_${version}_${arch}.deb"
if [ ! -f "$deb" ]; then
  echo "FAIL: no $(basename "$deb"); cpack made: $(cd "$tmp/out" && ls ./*.deb 2>/dev/null)"
  exit 1
fi
dpkg-deb -I "$deb"

# Control fields: name, version, section, architecture; a maintainer with an address; the
# dependencies that dpkg-shlibdeps computes (without them Depends would be empty).
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = equalg ] || fail "Package is '$(field Package)'"
[ "$(field Version)" = "$version" ] || fail "Version is '$(field Version)', not $version"
[ "$(field Section)" = math ] || fail "Section is '$(field Section)'"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture is '$(field Architecture)'"
[[ "$(field Maintainer)" =~ ^[^\<]+\ \<[^\>]+@[^\>]+\>$ ]] ||
  fail "Maintainer '$(field Maintainer)' is not 'Name <address>'"
depends=$(field Depends | tr ',' '\n' | awk '{print $1}')
grep -qxF libc6 <<<"$depends" || fail "Depends '$(field Depends)' lacks libc6"
[ -n "$(field Description)" ] || fail "no Description"

dpkg-deb -x "$deb" "$tmp/root"
# The program's package holds the program, equalg-check and the page: libequalg and the module
# stay out.
packaged=$(cd "$tmp/root" && find . -type f | sort)
[ "$packaged" = $'./usr/bin/equalg\n./usr/libexec/equalg/equalg-check\n./usr/share/man/man1/equalg.1' ] ||
  fail "the package holds other files: $(tr '\n' ' ' <<<"$packaged")"
program="$tmp/root/usr/bin/equalg"
[ -x "$program" ] || fail "usr/bin/equalg is missing or not executable"
# The libraries the program needs are in Depends (libstdc++ is linked in, except in the
# sanitizer builds), and the link's hardening survives the packaging: a PIE, immediate binding
# and a read-only relocation table.
if command -v readelf >/dev/null 2>&1; then
  dynamic=$(readelf -dW "$program")
  if grep -q 'NEEDED.*\[libstdc++' <<<"$dynamic"; then
    grep -qxF libstdc++6 <<<"$depends" || fail "the program needs libstdc++ but Depends lacks libstdc++6"
  fi
  grep -q 'FLAGS_1.*PIE' <<<"$dynamic" || fail "not a position-independent executable"
  grep -q 'BIND_NOW' <<<"$dynamic" || fail "no immediate binding (-z now)"
  readelf -lW "$program" | grep GNU_RELRO >/dev/null || fail "no read-only relocation table (-z relro)"
fi
if [ -f "$tmp/root/usr/share/man/man1/equalg.1" ]; then
  cmp "$page" "$tmp/root/usr/share/man/man1/equalg.1" || fail "the packaged manual page differs"
else
  fail "usr/share/man/man1/equalg.1 is not in the package"
fi
[ "$failures" -eq 0 ] || exit 1

# A refused degree (its message carries the code page 437 byte 0x8A for "è" and 0x97 for "ù"),
# then x^2 - 3x + 2, then the empty answer that ends the run.
printf '90\r2\r1\r-3\r2\r\r' | "$program" >"$tmp/output" 2>"$tmp/errors"
status=$?
[ "$status" -eq 0 ] || fail "exit status $status"
[ -s "$tmp/errors" ] && fail "standard error: $(cat "$tmp/errors")"

export LC_ALL=C  # the output is code page 437 bytes, not UTF-8
expected_lines=(
  $'INTRODURRE il GRADO dell\'EQUAZIONE:90\r'
  $'il GRADO \x8a troppo elevato: introdurre un grado pi\x97 piccolo\r'
  $'INTRODURRE il GRADO dell\'EQUAZIONE:2\r'
  $'a( 1 )? 1\r'
  $'a( 2 )? -3\r'
  $'a( 3 )? 2\r'
  $'I VALORI TROVATI PER LE 2 RADICI DELL\'EQUAZIONE SONO:\r'
  $'x( 1 )= 2 \r'
  $'x( 2 )= 1 \r'
  $'VALORE di P (x( 1 )): 0 \r'
  $'VALORE di P (x( 2 )): 0 \r'
)
for line in "${expected_lines[@]}"; do
  grep -qxF -- "$line" "$tmp/output" || fail "no output line '${line%$'\r'}' ending in CR LF"
done
if grep -q -v $'\r$' "$tmp/output"; then
  fail "lines without CR LF: $(grep -c -v $'\r$' "$tmp/output")"
fi

if [ "$failures" -ne 0 ]; then
  echo "--- output of the packaged program:"
  od -c "$tmp/output" | head -60
  exit 1
fi
echo "ok: $(basename "$deb") builds, installs its files and solves x^2 - 3x + 2"
[ -n "$python" ] || exit 0

module_deb="$tmp/out/python3-equalg_${version}_${arch}.deb"
[ -f "$module_deb" ] || { echo "FAIL: no $(basename "$module_deb")"; exit 1; }
[ "$(dpkg-deb -f "$module_deb" Package)" = python3-equalg ] || fail "module Package field"
[ "$(dpkg-deb -f "$module_deb" Section)" = python ] || fail "module Section field"
depends=$(dpkg-deb -f "$module_deb" Depends | tr ',' '\n' | awk '{print $1}')
for dep in python3 python3-numpy libc6 libstdc++6; do
  grep -qxF "$dep" <<<"$depends" || fail "python3-equalg Depends lacks $dep"
done
dpkg-deb -x "$module_deb" "$tmp/module"
module_dirs=("$tmp"/module/usr/lib/python3*/dist-packages)
got=$(PYTHONPATH="${module_dirs[0]}" "$python" -c \
      'import equalg; print(b"x( 1 )= 2 \r\nx( 2 )= 1 \r\n" in equalg.solve([1, -3, 2]).transcript)')
[ "$got" = True ] || fail "the packaged module did not solve x^2 - 3x + 2: $got"
[ "$failures" -eq 0 ] || exit 1
echo "ok: $(basename "$module_deb") holds a module that solves x^2 - 3x + 2"
