#!/usr/bin/env bash
# Runs a test program on a display and a session bus of its own: a fresh Xvfb
# (the server picks a free display number itself, so parallel runs never
# collide) and a private bus from dbus-run-session, with a throwaway home and
# temp folder so that nothing it writes outlives it. Listing tests needs none.
set -euo pipefail
for arg in "$@"; do
  if [[ $arg == --gtest_list_tests ]]; then exec "$@"; fi
done

dir=$(mktemp -d)
xvfb=
# Services the bus started for the test (a file dialog's, say) may outlive
# it, holding the test's output open so that its run would only end at the
# time limit. They carry the marker in their environment, and end with it.
end_leftovers() {
  local environ pid
  for environ in /proc/[0-9]*/environ; do
    pid=${environ#/proc/}
    pid=${pid%/environ}
    if tr '\0' '\n' 2>/dev/null <"$environ" | grep -qxF "ZEPRA_TEST_RUN=$dir"; then
      kill -KILL "$pid" 2>/dev/null || true
    fi
  done
}
cleanup() {
  end_leftovers
  if [[ -n $xvfb ]]; then kill "$xvfb" 2>/dev/null || true; wait "$xvfb" 2>/dev/null || true; fi
  rm -rf "$dir"
}
trap cleanup EXIT

# -noreset: a server resetting after its last client left refuses the next
# one for a moment, and tests open a connection right after closing another.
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

mkdir -p "$dir/home" "$dir/runtime" "$dir/tmp"
chmod 700 "$dir/runtime"
unset WAYLAND_DISPLAY
export DISPLAY=":$display" GDK_BACKEND=x11 HOME="$dir/home" TMPDIR="$dir/tmp" \
  XDG_CONFIG_HOME="$dir/home/.config" XDG_DATA_HOME="$dir/home/.local/share" \
  XDG_CACHE_HOME="$dir/home/.cache" XDG_RUNTIME_DIR="$dir/runtime"
# No accessibility bus: the bus would start one that outlives the test and
# keeps its output open, so the run would only end at its time limit.
export NO_AT_BRIDGE=1 GTK_A11Y=none AT_SPI_BUS_ADDRESS="unix:path=$dir/no-accessibility-bus"
status=0
ZEPRA_TEST_RUN="$dir" dbus-run-session -- "$@" || status=$?
exit "$status"
