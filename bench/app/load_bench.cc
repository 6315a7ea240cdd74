// Times the generators' model loader against reading the same file's tables into Datasets.
// Usage: load_bench FILE [RUNS]
// "datasets" reads every table into a Dataset, as pdm_bench does (each table, with its multi-line
// texts, given back after it was read, not counted); "load" is pdmodel_read_file with the texts
// and the extended attributes (the model freed afterwards, not counted). The best of RUNS runs of
// each, taken in turns, in CPU time. Prints the times in seconds, the objects kept and the ratios
// (against the tables given back as read, and against every table kept to the end).
#include <time.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "app/pdmodel.h"
#include "framework/base/path.h"
#include "framework/base/stream.h"
#include "bench/model/read_tables.h"
#include "resources/resources.h"

namespace {

// The process's CPU time (page faults included): other work on a busy machine weighs on it far
// less than on the wall clock.
struct Clock {
    using duration = std::chrono::nanoseconds;
    using time_point = std::chrono::time_point<Clock, duration>;
    static time_point now() {
        timespec ts{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
        return time_point(duration(std::int64_t{ts.tv_sec} * 1000000000 + ts.tv_nsec));
    }
};

Stream* open(const char* path) {
    char name[PATH_BUF_SIZE];
    std::snprintf(name, sizeof name, "%s", path);
    return stream_open(0, name, FM_READ);
}

double read_datasets(const char* path, bool keep) {
    Stream* file = open(path);
    if (file == nullptr) std::exit(1);
    const auto start = Clock::now();
    Clock::duration giving_back{};
    std::vector<Dataset*> kept;
    long tables = 0;
    bench_read_tables_timed<Clock>(file, &tables, keep, kept, giving_back);
    const auto whole = Clock::now() - start;
    stream_close(file);
    for (Dataset* ds : kept) bench_free_dataset(ds);
    return std::chrono::duration<double>(whole - giving_back).count();
}

double load(const char* path, int* objects) {
    Stream* file = open(path);
    if (file == nullptr) std::exit(1);
    PdmModel model{};
    const auto start = Clock::now();
    if (!pdmodel_read_file(0, file, 1, 1, &model)) std::exit(1);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    stream_close(file);
    *objects = pdmodel_object_count();
    pdmodel_free_all(&model);
    return seconds;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: load_bench FILE [RUNS]\n");
        return 2;
    }
    const int runs = argc > 2 ? std::atoi(argv[2]) : 5;
    resources_install();
    if (!pdmodel_ensure_registry() || !pdmodel_register_classes()) return 1;
    double best_datasets = 1e30;
    double best_load = 1e30;
    double best_kept = 1e30;
    int objects = 0;
    for (int i = 0; i < runs; ++i) {
        const double d = read_datasets(argv[1], false);
        if (d < best_datasets) best_datasets = d;
        const double k = read_datasets(argv[1], true);
        if (k < best_kept) best_kept = k;
        const double l = load(argv[1], &objects);
        if (l < best_load) best_load = l;
    }
    std::printf("datasets %.4f kept %.4f load %.4f objects %d ratio %.3f kept_ratio %.3f\n", best_datasets,
                best_kept, best_load, objects, best_load / best_datasets, best_load / best_kept);
    return 0;
}
