# Shared by the benchmark scripts (sourced): the release build of the tree, the compilation of a
# benchmark program against the libraries of that build, and the generated model files.
# BENCH_BUILD: another build directory than build-bench.
bench_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
bench_build="${BENCH_BUILD:-$bench_root/build-bench}"
mkdir -p "$bench_build/bench"

# The application's libraries that the generator benchmarks link: the loader, the kit and every
# generator (the shell is left out: the benchmarks call the generators themselves).
bench_app_libs=(app/libpdmodel.a app/libkit.a)
for tool in nsaccess nsdesign objectview pdl powerbuilder progress teamwindows uniface viewpoint; do
    bench_app_libs+=("app/libgen_$tool.a")
done

bench_configure() {
    cmake -S "$bench_root" -B "$bench_build" -G "Unix Makefiles" -DCMAKE_BUILD_TYPE=Release -DMVQLK_TESTS=OFF >/dev/null
}

# bench_compile SOURCE OUTPUT LIBRARY... : each library a path below the build directory; those
# that a build does not have are left out.
bench_compile() {
    local src="$1" out="$2"
    shift 2
    local libs=()
    for lib in "$@"; do
        [ -f "$bench_build/$lib" ] && libs+=("$bench_build/$lib")
    done
    g++ -std=c++20 -O2 -I"$bench_root" "$bench_root/$src" -o "$bench_build/bench/$out" \
        -Wl,--start-group "${libs[@]}" -Wl,--end-group $(pkg-config --libs freetype2 fontconfig libpng cairo sdl2)
}

# bench_model TABLES COLUMNS : the path of the generated model file, made when missing.
bench_model() {
    local file="$bench_build/bench/model-$1x$2.pdm"
    [ -f "$file" ] || python3 "$bench_root/model/bench/gen_model.py" "$file" "$1" "$2"
    echo "$file"
}
