// Reads every table of a model file into Datasets and reports the time taken and the peak memory
// of the process. Usage: pdm_bench FILE [stream|keep]
// With "keep" every Dataset stays in memory to the end; otherwise each is freed after its table,
// its multi-line texts and pictures given back as a loader that takes them over would.
// Prints the time spent reading (the tables given back are not counted) and the whole time.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

#include "framework/base/path.h"
#include "framework/base/stream.h"
#include "bench/model/read_tables.h"
#include "resources/resources.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: pdm_bench FILE [keep]\n");
        return 2;
    }
    const bool keep = argc > 2 && std::strcmp(argv[2], "keep") == 0;
    resources_install();
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    Clock::duration giving_back{};
    char name[PATH_BUF_SIZE];
    std::snprintf(name, sizeof name, "%s", argv[1]);
    Stream* file = stream_open(0, name, FM_READ);
    if (file == nullptr) return 1;
    std::vector<Dataset*> kept;
    long tables = 0;
    const long rows = bench_read_tables_timed<Clock>(file, &tables, keep, kept, giving_back);
    stream_close(file);
    const auto whole = Clock::now() - start;
    const double seconds = std::chrono::duration<double>(whole - giving_back).count();
    const double total = std::chrono::duration<double>(whole).count();
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("tables %ld rows %ld seconds %.4f peak_kb %ld total %.4f\n", tables, rows, seconds, usage.ru_maxrss,
                total);
    for (Dataset* ds : kept) bench_free_dataset(ds);
    return 0;
}
