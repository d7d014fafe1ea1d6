#!/usr/bin/env bash
# test_pip_venv.sh: `pip install --no-build-isolation .` from a copy of the sources, in a
# virtual environment made with `python3 -m venv --system-site-packages` (numpy, pytest,
# setuptools and wheel from Debian), with no package index, builds the module and installs it
# with its type stubs into the environment; the environment's python then imports it from a
# folder that holds a directory named equalg (the clone, as README makes it) and passes the
# module's tests. Skipped (77) when python3 has no venv module with pip (python3-venv).
# Usage: test_pip_venv.sh SOURCE_DIR PROGRAM PYTHON CXX
#   PROGRAM: the program the module's tests compare with; CXX: the compiler pip's build uses
set -euo pipefail
source_dir=$1
program=$2
python=$3
cxx=$4

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
# pip's and the tests' temporary files go with the rest.
mkdir "$tmp/tmp"
export TMPDIR=$tmp/tmp

if ! "$python" -m venv --system-site-packages "$tmp/venv" >"$tmp/venv.log" 2>&1; then
  echo "skipped: $python -m venv failed (python3-venv not installed?):"
  cat "$tmp/venv.log"
  exit 77
fi

# The sources as a clone has them: no build trees, nothing a build left.
mkdir "$tmp/equalg"
(cd "$source_dir" && tar --exclude=./build --exclude=./.git --exclude='*.egg-info' -cf - .) |
  tar -C "$tmp/equalg" -xf -

# --isolated: no pip configuration or PIP_ variable of this machine; --no-index: nothing is
# fetched, numpy is Debian's.
if ! (cd "$tmp/equalg" && CXX=$cxx "$tmp/venv/bin/pip" --isolated install --no-cache-dir \
        --no-index --no-build-isolation . >"$tmp/pip.log" 2>&1); then
  echo "FAIL: pip install did not install the module:"
  cat "$tmp/pip.log"
  exit 1
fi

site=$("$tmp/venv/bin/python" -c 'import sysconfig; print(sysconfig.get_path("platlib"))')
[[ $site == "$tmp/venv/"* ]] || { echo "FAIL: the environment's site folder is $site"; exit 1; }
cmp "$source_dir/python/equalg.pyi" "$site/equalg.pyi" ||
  { echo "FAIL: the stubs are not installed beside the module"; exit 1; }

# From $tmp, which holds the directory equalg: the installed module, not a namespace package.
found=$(cd "$tmp" && env -u PYTHONPATH "$tmp/venv/bin/python" -c \
        'import equalg; print(equalg.__file__, equalg.format_number(equalg.roots([1, -3, 2])[0].real))')
[[ $found == "$site/equalg."*".so  2 " ]] ||
  { echo "FAIL: import equalg from a folder holding equalg/ gave: $found"; exit 1; }

(cd "$tmp" && env -u PYTHONPATH EQUALG_PROGRAM="$program" EQUALG_SOURCE="$tmp/equalg" \
   "$tmp/venv/bin/python" -m pytest -q -p no:cacheprovider "$tmp/equalg/python/tests")
echo "ok: pip installed the module and its stubs into a venv; its tests pass there"
