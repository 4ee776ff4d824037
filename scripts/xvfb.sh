# Sourced by test.sh and the window benchmark: start_xvfb starts an Xvfb on the first free
# display number for the rest of the calling script (-noreset: atoms stay when the last client
# goes), exports DISPLAY and stops the server when the script exits. Returns 1 when the server
# does not come up.
start_xvfb() {
  xvfb_display_file=$(mktemp)
  Xvfb -displayfd 3 -noreset -nolisten tcp -screen 0 1600x1200x24 3>"$xvfb_display_file" 2>/dev/null &
  xvfb_pid=$!
  trap 'kill "$xvfb_pid" 2>/dev/null; rm -f "$xvfb_display_file"' EXIT
  for _ in $(seq 100); do
    [ -s "$xvfb_display_file" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.1
  done
  if [ ! -s "$xvfb_display_file" ]; then
    echo "Xvfb did not start" >&2
    return 1
  fi
  export DISPLAY=":$(head -n1 "$xvfb_display_file")"
}
