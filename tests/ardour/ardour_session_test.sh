#!/usr/bin/env bash
# Runs Veltoran in headless Ardour 7 (ardour7-lua on the dummy audio backend, no display):
# a 48 kHz session with a stereo track holding 3 s of noise gets Veltoran with Mode "Left Only",
# LowsRange "15mS" and AheadLow15 -10 ms; the bounced track must be the noise with the left
# channel 480 samples earlier and the right channel sample-aligned, as Ardour compensates the
# reported latency. The saved session is then loaded by a fresh Ardour, which must restore the
# values and render the same audio; loaded once more, the factory preset "Haas15R" chosen from
# Ardour's preset list must put the right channel 720 samples earlier and the left in place.
# Ardour only sees a private home and cache in a temporary folder.
set -euo pipefail

bundle=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)

lua=$(command -v ardour7-lua || true)
scanner=$(dpkg -L ardour 2>/dev/null | grep '/ardour-vst3-scanner$' | head -n 1 || true)
if [ -z "$lua" ] || [ -z "$scanner" ] || [ ! -x "$scanner" ]; then
  echo "FAIL: Ardour 7's ardour7-lua and ardour-vst3-scanner are not installed (Debian package 'ardour')"
  exit 1
fi
if ! command -v python3 >/dev/null; then
  echo "FAIL: python3 is needed to prepare and check the audio"
  exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
home=$work/home
mkdir -p "$home/.vst3" "$home/config/ardour7" "$home/cache" "$home/data"
# The per-user folder is where Ardour looks for VST3 bundles first.
ln -s "$bundle" "$home/.vst3/Veltoran.vst3"
# Release builds of Ardour hide the dummy backend unless the user's configuration shows it.
cat >"$home/config/ardour7/config" <<'EOF'
<?xml version="1.0" encoding="UTF-8"?>
<Ardour>
  <Config>
    <Option name="hide-dummy-backend" value="0"/>
  </Config>
</Ardour>
EOF

in_private_home() {
  env -u DISPLAY -u WAYLAND_DISPLAY -u VST3_PATH -u XDG_RUNTIME_DIR \
      HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_CACHE_HOME="$home/cache" XDG_DATA_HOME="$home/data" \
      "$@"
}

# Ardour's session tools read plug-ins from the scanner's cache only; the GUI would run the
# scanner at start-up, so run it here.
if ! in_private_home LD_LIBRARY_PATH="$(dirname "$scanner")" timeout 60 \
     "$scanner" --force "$home/.vst3/Veltoran.vst3" >"$work/scan.log" 2>&1; then
  cat "$work/scan.log"
  echo "FAIL: Ardour's scanner did not load the bundle"
  exit 1
fi

session=$work/veltoran
# stage NAME: one ardour7-lua run, which must end cleanly after printing "STAGE NAME OK".
stage() {
  local status=0
  in_private_home timeout 60 "$lua" "$here/ardour_session.lua" "$1" "$session" veltoran \
    >"$work/$1.log" 2>&1 || status=$?
  grep -v -e '^$' -e 'new MIDI buffer' "$work/$1.log"
  if [ "$status" -ne 0 ] || ! grep -qx "STAGE $1 OK" "$work/$1.log"; then
    echo "FAIL: the $1 stage in ardour7-lua ended with status $status"
    exit 1
  fi
}

# check STAGE LEFT_ADVANCE RIGHT_ADVANCE: the stage's bounce against the noise.
check() {
  python3 "$here/ardour_session.py" check \
    "$(sed -n 's/^BOUNCED 0 //p' "$work/$1.log")" "$(sed -n 's/^BOUNCED 1 //p' "$work/$1.log")" "$2" "$3"
}

stage create
python3 "$here/ardour_session.py" import "$session" veltoran
# Values set through the host, then the same values restored from the saved session.
stage process
check process 480 0
stage reload
check reload 480 0
stage preset
check preset 0 720
echo "PASS: Veltoran processed, saved, restored and given a preset in a headless Ardour session"
