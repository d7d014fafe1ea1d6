#!/usr/bin/env bash
# test_find_package.sh: a project of a user's own finds the installed libequalg with
# find_package(equalg) and links it, shared and static; the installed Python module imports
# with its folder on PYTHONPATH, also from a folder that holds a directory named equalg. Both
# solve x^2 - 3x + 2 and write the program's root texts.
# Usage: test_find_package.sh CMAKE CXX CXX_FLAGS LINKER_FLAGS BUILD_DIR PYTHON [PYTHON_MODULE_DIR]
#   CXX_FLAGS, LINKER_FLAGS: the build's own (a sanitizer build's library needs its runtime)
set -euo pipefail
cmake=$1
cxx=$2
cxx_flags=$3
linker_flags=$4
build=$5
python=$6
python_dir=${7:-}

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

"$cmake" --install "$build" --prefix "$tmp/prefix" >"$tmp/install.log"

mkdir "$tmp/user"
cat >"$tmp/user/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.22)
project(user CXX)
set(CMAKE_CXX_STANDARD 20)
find_package(equalg 0.1 CONFIG REQUIRED)
add_executable(user_shared user.cpp)
target_link_libraries(user_shared PRIVATE equalg::equalg)
add_executable(user_static user.cpp)
target_link_libraries(user_static PRIVATE equalg::equalg_static)
CMAKE
cat >"$tmp/user/user.cpp" <<'CPP'
#include <equalg/equalg.h>

#include <cstdio>
#include <vector>

int main() {
  const std::vector<double> a = {1, -3, 2};
  for (const auto& root : equalg::solve(a).roots) {
    std::printf("[%s]\n", equalg::format_number(root.real()).c_str());
  }
  try {
    equalg::solve(std::vector<double>{1e307, 1, 1});
  } catch (const equalg::Fault& fault) {
    std::printf("%s %d\n", fault.text().c_str(), fault.line());
  }
}
CPP
"$cmake" -S "$tmp/user" -B "$tmp/user/build" -DCMAKE_CXX_COMPILER="$cxx" \
         -DCMAKE_CXX_FLAGS="$cxx_flags" -DCMAKE_EXE_LINKER_FLAGS="$linker_flags" \
         -DCMAKE_PREFIX_PATH="$tmp/prefix" >"$tmp/configure.log" 2>&1 ||
  { cat "$tmp/configure.log"; exit 1; }
"$cmake" --build "$tmp/user/build" >"$tmp/build.log" 2>&1 || { cat "$tmp/build.log"; exit 1; }

expected=$'[ 2 ]\n[ 1 ]\nOverflow 110'
for program in user_shared user_static; do
  got=$(LD_LIBRARY_PATH="$tmp/prefix/lib" "$tmp/user/build/$program")
  [ "$got" = "$expected" ] || { echo "FAIL: $program wrote:"; echo "$got"; exit 1; }
done
# The shared one really uses the installed library.
ldd "$tmp/user/build/user_shared" | grep "libequalg.so" >/dev/null ||
  { echo "FAIL: user_shared does not load libequalg.so"; exit 1; }

if [ -n "$python_dir" ]; then
  preload=()
  if [[ "$cxx_flags" == *-fsanitize=*address* ]]; then
    preload=(env LD_PRELOAD="$("$cxx" -print-file-name=libclang_rt.asan-x86_64.so)"
             ASAN_OPTIONS=detect_leaks=0)
  fi
  # From a folder that holds a directory named equalg, as the home folder holds README's clone:
  # the current folder comes first on sys.path, but a directory without __init__.py there is
  # only a namespace package, which every module found later on the path comes before.
  mkdir -p "$tmp/home/equalg/python"
  touch "$tmp/home/equalg/README.md"
  got=$(cd "$tmp/home" && PYTHONPATH="$tmp/prefix/$python_dir" "${preload[@]}" "$python" -c \
        'import equalg; print([equalg.format_number(r.real) for r in equalg.roots([1, -3, 2])])')
  [ "$got" = "[' 2 ', ' 1 ']" ] || { echo "FAIL: the installed module gave $got"; exit 1; }
fi
echo "ok: find_package(equalg) links it shared and static; the module imports"
