# Sourced by the Ardour tests: a private home for Ardour 7 in a temporary folder, so that Ardour
# sees no user's settings, plug-ins or caches, with the bundle under test as its only VST3.
#
#   source ardour_home.sh
#   make_ardour_home BUNDLE      # sets $work (removed at exit) and $home
#   in_ardour_home ardour7-lua script.lua
#   scan_in_ardour_home          # Ardour's scanner fills the plug-in cache
#   stage create "$work/veltoran"  # one stage of ardour_session.lua in ardour7-lua

# Ardour's scanner, which the session tools and the GUI read plug-ins from.
ardour_scanner() {
  dpkg -L ardour 2>/dev/null | grep '/ardour-vst3-scanner$' | head -n 1 || true
}

make_ardour_home() {
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  home=$work/home
  mkdir -p "$home/.vst3" "$home/config/ardour7" "$home/cache" "$home/data"
  # The per-user folder is where Ardour looks for VST3 bundles first.
  ln -s "$1" "$home/.vst3/Veltoran.vst3"
  # Release builds of Ardour hide the dummy backend unless the user's configuration shows it.
  cat >"$home/config/ardour7/config" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<Ardour>
  <Config>
    <Option name="hide-dummy-backend" value="0"/>
  </Config>
</Ardour>
XML
}

# Runs a command with the private home and no display.
in_ardour_home() {
  env -u DISPLAY -u WAYLAND_DISPLAY -u VST3_PATH -u XDG_RUNTIME_DIR \
      HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_CACHE_HOME="$home/cache" XDG_DATA_HOME="$home/data" \
      "$@"
}

# Ardour's session tools read plug-ins from the scanner's cache only; the GUI would run the
# scanner at start-up, so the tests run it first. Prints the log and fails when it failed.
scan_in_ardour_home() {
  local scanner built
  scanner=$(ardour_scanner)
  # Ardour trusts a cache entry only when it is newer than the module to the second: a bundle
  # built this very second (a test run right after the build) is scanned in the next one.
  built=$(find -L "$home/.vst3/Veltoran.vst3" -type f -printf '%T@\n' | sort -n | tail -n 1 | cut -d. -f1)
  while [ "$(date +%s)" -le "$built" ]; do sleep 0.1; done
  if ! in_ardour_home LD_LIBRARY_PATH="$(dirname "$scanner")" timeout 60 \
       "$scanner" --force "$home/.vst3/Veltoran.vst3" >"$work/scan.log" 2>&1; then
    cat "$work/scan.log"
    echo "FAIL: Ardour's scanner did not load the bundle"
    return 1
  fi
}

# stage NAME SESSION_DIR: one ardour7-lua run of a stage of ardour_session.lua on the session
# "veltoran", which must end cleanly after printing "STAGE NAME OK"; its log is $work/NAME.log.
stage() {
  local status=0
  in_ardour_home timeout 60 ardour7-lua "$(dirname "${BASH_SOURCE[0]}")/ardour_session.lua" "$1" "$2" veltoran \
    >"$work/$1.log" 2>&1 || status=$?
  grep -v -e '^$' -e 'new MIDI buffer' "$work/$1.log"
  if [ "$status" -ne 0 ] || ! grep -qx "STAGE $1 OK" "$work/$1.log"; then
    echo "FAIL: the $1 stage in ardour7-lua ended with status $status"
    exit 1
  fi
}
