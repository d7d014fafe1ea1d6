# Thin wrapper over the CMake presets.
.PHONY: run build install check bench clean

# Where `make install` puts bin/equalg, share/man/man1/equalg.1, libequalg and the Python
# module; PREFIX=$HOME/.local needs no root.
PREFIX ?= /usr/local

# The program alone, and equalg-check behind its --check (the tests are built by `make check`).
build:
	cmake --preset release >/dev/null
	cmake --build --preset release --target equalg equalg-check

run: build
	./build/release/src/dialogue/equalg

# The program, libequalg and (with pybind11-dev and python3-dev) the Python module.
# Without the module the last line says so, and why.
install:
	cmake --preset release >/dev/null
	cmake --build --preset release --target equalg_installed
	cmake --install build/release --prefix "$(PREFIX)"
	@if [ -f build/release/python-module-not-built.txt ]; then \
	  echo "make install: the Python module equalg is not built: $$(cat build/release/python-module-not-built.txt) missing" \
	       "(apt-get install -y pybind11-dev python3-dev python3-numpy, then make install again)"; fi

# The lint (clang-tidy and cppcheck over every source), then every test, with GCC, with Clang,
# and under the sanitizers (ThreadSanitizer over the unit tables and the terminal runs, the
# tests where the keyboard thread runs); then a short fuzzing run; one summary line at the end.
check:
	@scripts/check.sh release clang asan tsan

bench:
	cmake --preset bench >/dev/null
	cmake --build --preset bench
	./bench/run_all.sh build/bench

clean:
	rm -rf build
