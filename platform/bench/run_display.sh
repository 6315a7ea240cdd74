#!/usr/bin/env bash
# Benchmark of the desktop display back end (not a test): mvqlk's main window redrawn after a
# change of its whole client area against a bare blit of the same pixels to the same window; prints
# both times and the ratio (the goal is at most 1.5). Runs on the desktop of DISPLAY, or under an
# Xvfb of its own when there is none.
#
# Usage: [BENCH_BUILD=dir] platform/bench/run_display.sh [FRAMES] [RUNS]     (from anywhere)
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${BENCH_BUILD:-$root/build-bench}"
mkdir -p "$build/bench"
cmake -S "$root" -B "$build" -G "Unix Makefiles" -DCMAKE_BUILD_TYPE=Release -DMVQLK_TESTS=OFF >/dev/null
cmake --build "$build" -j4 --target shell >/dev/null
libs=(app/libshell.a app/libgen_{nsaccess,nsdesign,objectview,pdl,powerbuilder,progress,teamwindows,uniface,viewpoint}.a
      app/libkit.a app/libpdmodel.a report/libreport.a graph/libgraph.a model/libmodel.a framework/window/libframework_window.a
      framework/draw/libframework_draw.a framework/base/libframework_base.a resources/libresources.a
      resources/libmvqlk_rc_core.a platform/libplatform.a)
g++ -std=c++20 -O2 -g -I"$root" "$root/platform/bench/display_bench.cc" -o "$build/bench/display_bench" \
    -Wl,--start-group "${libs[@]/#/$build/}" -Wl,--end-group $(pkg-config --libs cairo freetype2 fontconfig libpng sdl2)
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
