#!/usr/bin/env bash
# Builds what is needed and runs the whole suite twice: the Release build, then the same
# tests built with AddressSanitizer and UndefinedBehaviorSanitizer (any finding fails).
set -euo pipefail
cd "$(dirname "$0")"

./build.sh
jobs=$(nproc)

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELTORAN_SANITIZE=ON >/dev/null
cmake --build build-asan

echo "== Release suite"
ctest --test-dir build --output-on-failure -j "$jobs"
echo "== Sanitizer suite"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-asan --output-on-failure -j "$jobs"
