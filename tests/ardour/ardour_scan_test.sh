#!/usr/bin/env bash
# Runs Ardour 7's VST3 scanner, a real host, on the built bundle and checks what it reports:
# it loaded the module, found the class, the vendor and the stereo in/out configuration.
set -euo pipefail

bundle=$1
scanner=$(dpkg -L ardour 2>/dev/null | grep '/ardour-vst3-scanner$' | head -n 1 || true)
if [ -z "$scanner" ] || [ ! -x "$scanner" ]; then
  echo "FAIL: Ardour's ardour-vst3-scanner is not installed (Debian package 'ardour')"
  exit 1
fi

cache=$(mktemp -d)
trap 'rm -rf "$cache"' EXIT
if ! XDG_CACHE_HOME="$cache" LD_LIBRARY_PATH="$(dirname "$scanner")" \
     "$scanner" --force --verbose "$bundle" >"$cache/scan.log" 2>&1; then
  cat "$cache/scan.log"
  echo "FAIL: the scanner did not load the bundle"
  exit 1
fi
cat "$cache/scan.log"

info=$(cat "$cache"/ardour7/vst/*.v3i 2>/dev/null || true)
failed=0
for expected in 'uid="F2AEE70D00DE4F4E57716E6F7A4B6665"' 'name="Veltoran"' 'vendor="Dalvimore"' \
                'category="Fx|Delay"' 'version="1.0.3"' 'n_inputs="2"' 'n_outputs="2"' \
                'n_aux_inputs="0"' 'n_midi_inputs="0"'; do
  if ! grep -qF "$expected" <<<"$info"; then
    echo "FAIL: the scanner's cache lacks $expected"
    failed=1
  fi
done
[ "$failed" -eq 0 ] && echo "PASS: Ardour's scanner loaded Veltoran"
exit "$failed"
