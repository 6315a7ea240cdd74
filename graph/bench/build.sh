#!/usr/bin/env bash
# Builds the graph editor in a Release build and links the named benchmark program against it;
# prints the program's path. Used by the graph editor's benchmark scripts.
#
# Usage: [BENCH_BUILD=dir] graph/bench/build.sh NAME     (graph/bench/NAME.cc)
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${BENCH_BUILD:-$root/build-bench}"
mkdir -p "$build/bench"
cmake -S "$root" -B "$build" -G "Unix Makefiles" -DCMAKE_BUILD_TYPE=Release -DMVQLK_TESTS=OFF >/dev/null
cmake --build "$build" -j4 --target graph resources >/dev/null
libs=(graph/libgraph.a model/libmodel.a framework/window/libframework_window.a
      framework/draw/libframework_draw.a framework/base/libframework_base.a resources/libresources.a
      resources/libmvqlk_rc_core.a platform/libplatform.a)
g++ -std=c++20 -O2 -I"$root" "$root/graph/bench/$1.cc" -o "$build/bench/$1" \
    -Wl,--start-group "${libs[@]/#/$build/}" -Wl,--end-group $(pkg-config --libs freetype2 fontconfig libpng cairo sdl2)
echo "$build/bench/$1"
