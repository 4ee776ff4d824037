#!/usr/bin/env bash
# Builds what is needed and runs the whole suite three times: the Release build, the same tests
# built with AddressSanitizer and UndefinedBehaviorSanitizer, and built with ThreadSanitizer
# (the concurrency tree). Any sanitizer finding fails the run.
set -euo pipefail
cd "$(dirname "$0")"

./build.sh
jobs=$(nproc)

# The window tests open the editor on a virtual X display of their own: an Xvfb on the first
# free display number, kept for the whole run (-noreset: atoms stay when the last client goes),
# with the XEmbed atoms interned before any test runs.
display_file=$(mktemp)
Xvfb -displayfd 3 -noreset -nolisten tcp -screen 0 1600x1200x24 3>"$display_file" 2>/dev/null &
xvfb_pid=$!
trap 'kill "$xvfb_pid" 2>/dev/null; rm -f "$display_file"' EXIT
for _ in $(seq 100); do
  [ -s "$display_file" ] && break
  kill -0 "$xvfb_pid" 2>/dev/null || break
  sleep 0.1
done
if [ ! -s "$display_file" ]; then
  echo "test.sh: Xvfb did not start; the window tests need it" >&2
  exit 1
fi
export DISPLAY=":$(head -n1 "$display_file")"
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
