# Shared by the benchmark scripts (sourced): the release build of the tree with its benchmark
# programs (MVQLK_BENCH), and the generated model files.
# BENCH_BUILD: another build directory than build-bench.
bench_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bench_build="${BENCH_BUILD:-$bench_root/build-bench}"
mkdir -p "$bench_build/bench"

# bench_program NAME: builds the benchmark program NAME (bench/<layer>/NAME.cc) and the libraries
# it links, and prints its path ($bench_build/bench/NAME).
bench_program() {
    cmake -S "$bench_root" -B "$bench_build" -G "Unix Makefiles" -DCMAKE_BUILD_TYPE=Release -DMVQLK_TESTS=OFF \
        -DMVQLK_BENCH=ON >/dev/null
    cmake --build "$bench_build" -j4 --target "$1" >/dev/null
    echo "$bench_build/bench/$1"
}

# bench_model TABLES COLUMNS : the path of the generated model file, made when missing.
bench_model() {
    local file="$bench_build/bench/model-$1x$2.pdm"
    [ -f "$file" ] || python3 "$bench_root/bench/model/gen_model.py" "$file" "$1" "$2"
    echo "$file"
}
