# The virtual screen of an end-to-end script.
# shellcheck shell=bash

# Re-runs the calling script inside an Xvfb server of its own (once), on the screen
# $xvfb_screen (default 1024x768x24). The server picks a free display number itself and says
# which once it accepts clients, so scripts of any number of checkouts run side by side.
inside_xvfb() {
  [ -n "${ZV_E2E_INNER:-}" ] && return 0
  local dir server status=0
  dir=$(mktemp -d)
  Xvfb -displayfd 3 -screen 0 "${xvfb_screen:-1024x768x24}" -nolisten tcp \
    3>"$dir/display" >"$dir/xvfb.log" 2>&1 &
  server=$!
  for _ in $(seq 1 200); do
    [ -s "$dir/display" ] && break
    kill -0 "$server" 2>/dev/null || break
    sleep 0.05 # the poll's interval
  done
  if [ ! -s "$dir/display" ]; then
    echo "FAIL: Xvfb did not start"
    cat "$dir/xvfb.log"
    kill "$server" 2>/dev/null
    exit 1
  fi
  ZV_E2E_INNER=1 DISPLAY=":$(head -n 1 "$dir/display")" bash "$0" "$@" || status=$?
  kill "$server" 2>/dev/null || true
  wait "$server" 2>/dev/null || true
  rm -rf "$dir"
  exit "$status"
}
