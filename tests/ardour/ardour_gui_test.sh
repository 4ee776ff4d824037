#!/usr/bin/env bash
# Opens Veltoran's editor in Ardour 7's GUI on the X display that DISPLAY names (the suite's
# Xvfb): a session with Veltoran on a stereo track, its plug-in window marked open, loaded by
# Ardour with the dummy audio backend and a private home.
#   1. Ardour shows the editor in its plug-in window, drawn as veltoran-snapshot draws a fresh
#      instance;
#   2. a drag on the I/O knob and the wheel over the low trim knob reach Ardour: the session
#      saved with Control-S holds both new values. A right click on the Pol-L switch asks Ardour
#      for its menu of the parameter and does not press the switch: Ardour 7 offers plug-ins no
#      such menu, so nothing shows (a later Ardour's menu would be closed with Escape), and the
#      saved session holds Pol-L unchanged;
#   3. the window closes as a window manager closes it, and Ardour quits cleanly with Control-Q;
#   4. a second Ardour reopens the saved session with the window, and the editor shows the
#      restored values; Ardour quits cleanly again.
# What the values are and how X11 delivers the pointer is tested below this layer (the
# headless editor and the window tests); here the host is the real one.
# usage: ardour_gui_test.sh BUNDLE DRIVER SNAPSHOT
set -euo pipefail

bundle=$(realpath "$1")
driver=$2
snapshot=$3
here=$(cd "$(dirname "$0")" && pwd)

source "$here/ardour_home.sh"
scanner=$(ardour_scanner)
if ! command -v ardour >/dev/null || ! command -v ardour7-lua >/dev/null || [ -z "$scanner" ]; then
  echo "FAIL: Ardour 7 is not installed (Debian package 'ardour')"
  exit 1
fi
if [ -z "${DISPLAY:-}" ]; then
  echo "FAIL: no X display (DISPLAY): run under test.sh's Xvfb or scripts/xvfb.sh"
  exit 1
fi

make_ardour_home "$bundle"
scan_in_ardour_home
session=$work/veltoran
stage editor "$session"
python3 "$here/ardour_gui.py" show-editor "$session" veltoran 100 100

# The GUI starts the dummy backend as last used instead of asking for the audio set-up, and
# the marker file tells it that its first-run wizard has been through.
cat >"$home/config/ardour7/config" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<Ardour>
  <Config>
    <Option name="hide-dummy-backend" value="0"/>
    <Option name="try-autostart-engine" value="1"/>
  </Config>
  <Extra>
    <AudioMIDISetup>
      <EngineStates>
        <State backend="None (Dummy)" driver="Normal Speed" device="Silence" input-device=""
               output-device="" sample-rate="48000" buffer-size="1024" n-periods="0"
               input-latency="0" output-latency="0" lm-input="" lm-output="" active="1"
               use-buffered-io="0" midi-option="1 in, 1 out, Silence" lru="1">
          <MIDIDevices/>
        </State>
      </EngineStates>
    </AudioMIDISetup>
  </Extra>
</Ardour>
XML
touch "$home/config/ardour7/.a7"

"$snapshot" "$work/fresh.png" >/dev/null
"$snapshot" "$work/trimmed.png" --param IOTrim=1.8 --param LowTrim=0.3 >/dev/null

editor="Noise: Veltoran"
main="veltoran - Ardour"
ardour_pid=

# Keeps what the editor showed last in the current folder, and Ardour's output in the log.
fail() {
  echo "FAIL: $1"
  [ -n "$ardour_pid" ] && kill "$ardour_pid" 2>/dev/null
  for picture in first second; do
    [ -f "$work/$picture.png" ] && cp "$work/$picture.png" "ardour_gui_$picture.png" &&
      echo "the editor's last pixels: $PWD/ardour_gui_$picture.png"
  done
  echo "--- Ardour's output"
  grep -v -e '^$' -e 'new MIDI buffer' "$work"/ardour-*.log || true
  exit 1
}

# start_ardour RUN: Ardour's GUI on the session, its output in $work/ardour-RUN.log.
start_ardour() {
  env -u WAYLAND_DISPLAY -u VST3_PATH -u XDG_RUNTIME_DIR \
      HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_CACHE_HOME="$home/cache" XDG_DATA_HOME="$home/data" \
      ardour --no-splash --no-announcements "$session" >"$work/ardour-$1.log" 2>&1 &
  ardour_pid=$!
}

# quit_ardour: Control-Q on the saved session; Ardour must end by itself with status 0.
quit_ardour() {
  "$driver" control-key "$main" q || fail "Control-Q did not reach Ardour"
  local status=0
  for _ in $(seq 100); do
    kill -0 "$ardour_pid" 2>/dev/null || break
    sleep 0.2
  done
  kill -0 "$ardour_pid" 2>/dev/null && fail "Ardour did not quit"
  wait "$ardour_pid" || status=$?
  ardour_pid=
  [ "$status" -eq 0 ] || fail "Ardour ended with status $status"
}

# saved_value PARAMETER EXPECTED: waits until the saved session holds the value.
saved_value() {
  local value=
  for _ in $(seq 50); do
    value=$(python3 "$here/ardour_gui.py" value "$session" veltoran "$1")
    python3 -c "import sys; sys.exit(abs(float('$value') - $2) > 0.01)" && return 0
    sleep 0.2
  done
  fail "Ardour saved $1 = $value, not $2"
}

start_ardour first
"$driver" wait-editor "$editor" "$work/fresh.png" 60 "$work/first.png" ||
  fail "Ardour did not show Veltoran's editor"
# The I/O knob at (356, 283): 30 pixels up turn it from 0 to 1.8 dB.
"$driver" drag "$editor" 356 283 -30 || fail "the drag did not happen"
# The low trim knob at (341, 190): five notches up turn it from 0 to 0.3 dB.
"$driver" wheel "$editor" 341 190 5 || fail "the wheel did not turn"
# The Pol-L switch at (271, 192).
"$driver" right-click "$editor" 271 192 2 || fail "the right click went wrong"
"$driver" control-key "$main" s || fail "Control-S did not reach Ardour"
saved_value IOTrim 1.8
saved_value LowTrim 0.3
saved_value Pol-L 0
"$driver" close "$editor" 10 || fail "the plug-in window did not close"
kill -0 "$ardour_pid" 2>/dev/null || fail "Ardour ended when the plug-in window closed"
quit_ardour
echo "first Ardour: editor shown, drag and wheel saved, right click pressed nothing, window closed, quit"

start_ardour second
"$driver" wait-editor "$editor" "$work/trimmed.png" 60 "$work/second.png" ||
  fail "the reopened editor does not show the restored values"
quit_ardour
echo "PASS: Ardour's GUI showed Veltoran's editor, took a drag, the wheel and a right click on it and reopened it"
