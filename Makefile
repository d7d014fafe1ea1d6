# Thin wrapper over the CMake presets.
.PHONY: run build check bench clean

build:
	cmake --preset release >/dev/null
	cmake --build --preset release

run: build
	./build/release/src/dialogue/equalg

# Every test, with GCC, with Clang, and under the sanitizers (ThreadSanitizer over the unit
# tables and the terminal runs, the tests where the keyboard thread runs); then a short
# fuzzing run.
check:
	@set -e; for p in release clang asan tsan; do \
	  echo "== $$p"; \
	  cmake --preset $$p >/dev/null; \
	  cmake --build --preset $$p; \
	  ctest --preset $$p; \
	done
	@echo "== fuzz"
	scripts/fuzz-short.sh 20

bench:
	cmake --preset bench >/dev/null
	cmake --build --preset bench
	./bench/run_all.sh build/bench

clean:
	rm -rf build
