#!/usr/bin/env bash
# Benchmark of the desktop display back end (not a test): mvqlk's main window redrawn after a
# change of its whole client area against a bare blit of the same pixels to the same window; prints
# both times and the ratio (the goal is at most 1.5). Runs on the desktop of DISPLAY, or under an
# Xvfb of its own when there is none.
#
# Usage: [BENCH_BUILD=dir] bench/app/run_display.sh [FRAMES] [RUNS]     (from anywhere)
set -euo pipefail
source "$(dirname "$0")/../common.sh"
root="$bench_root"
build="$bench_build"
bench_program display_bench >/dev/null
work="$(mktemp -d)"
xvfb=""
cleanup() {
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  Xvfb :${BENCH_XDISPLAY:-97} -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  export DISPLAY=:${BENCH_XDISPLAY:-97}
  for _ in $(seq 100); do [ -e /tmp/.X11-unix/X${BENCH_XDISPLAY:-97} ] && break; sleep 0.05; done
fi
export MVQLK_HOME="$work" DBUS_SESSION_BUS_ADDRESS=disabled:
"$build/bench/display_bench" "${1:-200}" "${2:-5}"
