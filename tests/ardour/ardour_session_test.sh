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

source "$here/ardour_home.sh"
lua=$(command -v ardour7-lua || true)
scanner=$(ardour_scanner)
if [ -z "$lua" ] || [ -z "$scanner" ] || [ ! -x "$scanner" ]; then
  echo "FAIL: Ardour 7's ardour7-lua and ardour-vst3-scanner are not installed (Debian package 'ardour')"
  exit 1
fi
if ! command -v python3 >/dev/null; then
  echo "FAIL: python3 is needed to prepare and check the audio"
  exit 1
fi

make_ardour_home "$bundle"
scan_in_ardour_home

session=$work/veltoran

# check STAGE LEFT_ADVANCE RIGHT_ADVANCE: the stage's bounce against the noise.
check() {
  python3 "$here/ardour_session.py" check \
    "$(sed -n 's/^BOUNCED 0 //p' "$work/$1.log")" "$(sed -n 's/^BOUNCED 1 //p' "$work/$1.log")" "$2" "$3"
}

stage create "$session"
python3 "$here/ardour_session.py" import "$session" veltoran
# Values set through the host, then the same values restored from the saved session.
stage process "$session"
check process 480 0
stage reload "$session"
check reload 480 0
stage preset "$session"
check preset 0 720
echo "PASS: Veltoran processed, saved, restored and given a preset in a headless Ardour session"
