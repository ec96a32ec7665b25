#!/usr/bin/env bash
# Runs a test program on a display and a session bus of its own: a fresh Xvfb
# (the server picks a free display number itself, so parallel runs never
# collide) and a private bus from dbus-run-session. Listing tests needs neither.
set -euo pipefail
for arg in "$@"; do
  if [[ $arg == --gtest_list_tests ]]; then exec "$@"; fi
done

dir=$(mktemp -d)
xvfb=
cleanup() {
  if [[ -n $xvfb ]]; then kill "$xvfb" 2>/dev/null || true; wait "$xvfb" 2>/dev/null || true; fi
  rm -rf "$dir"
}
trap cleanup EXIT

# -noreset: the server must not restart when its last client leaves, or a test that
# closes one connection and opens the next meets a server that is not there.
Xvfb -displayfd 3 -nolisten tcp -noreset -screen 0 1280x800x24 3>"$dir/display" 2>"$dir/xvfb.log" &
xvfb=$!
for _ in $(seq 200); do
  [[ -s $dir/display ]] && break
  kill -0 "$xvfb" 2>/dev/null || break
  sleep 0.05
done
display=$(head -n1 "$dir/display" 2>/dev/null || true)
if [[ -z $display ]]; then
  echo "with-x-and-bus: Xvfb did not start" >&2
  cat "$dir/xvfb.log" >&2
  exit 1
fi

unset WAYLAND_DISPLAY
export DISPLAY=":$display" GDK_BACKEND=x11
dbus-run-session -- "$@"
