#!/usr/bin/env bash
# Builds what is needed and runs the whole suite three times: the Release build, the same tests
# built with AddressSanitizer and UndefinedBehaviorSanitizer, and built with ThreadSanitizer
# (the concurrency tree). Any sanitizer finding fails the run.
set -euo pipefail
cd "$(dirname "$0")"

./build.sh
jobs=$(nproc)

# The window tests open the editor on a virtual X display of their own, kept for the whole
# run, with the XEmbed atoms interned (by the display check) before any test runs.
source scripts/xvfb.sh
start_xvfb
build/tests/window/x11_display_check

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELTORAN_SANITIZE=ON >/dev/null
cmake --build build-asan
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELTORAN_TSAN=ON >/dev/null
cmake --build build-tsan

echo "== Release suite"
ctest --test-dir build --output-on-failure -j "$jobs"
echo "== Sanitizer suite"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-asan --output-on-failure -j "$jobs"
# Ardour is not built with ThreadSanitizer and cannot load a bundle that is: its two tests run
# in the Release suite only.
echo "== ThreadSanitizer suite"
TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
  ctest --test-dir build-tsan --output-on-failure -j "$jobs" --exclude-regex '^ardour_'
