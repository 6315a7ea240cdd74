// What the generator benchmarks share: CPU time, streams by path, and one timed generator run
// (the model loaded, the writer run on it, both counted; the model freed afterwards, not counted).
#pragma once

#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "app/pdmodel.h"
#include "framework/base/file.h"
#include "framework/base/path.h"
#include "framework/base/stream.h"

inline double bench_cpu_now() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

inline Stream* bench_open(const std::string& path, int mode) {
    char name[PATH_BUF_SIZE];
    std::snprintf(name, sizeof name, "%s", path.c_str());
    return stream_open(0, name, mode);
}

// The generator's output as the program opens it: written over the former file in place.
inline Stream* bench_open_output(const std::string& path) {
    char name[PATH_BUF_SIZE];
    std::snprintf(name, sizeof name, "%s", path.c_str());
    return stream_open_replace(0, name, 0);
}

// Loads the model, runs the writer on it (none: the load alone) and answers the time of both.
// A load or writer that fails ends the program.
inline double bench_timed_run(const char* path, int keep_texts, int with_xattr,
                              const std::function<int(PdmModel*)>& write) {
    Stream* file = bench_open(path, FM_READ);
    if (file == nullptr) std::exit(1);
    PdmModel model{};
    const double start = bench_cpu_now();
    if (!pdmodel_read_file(0, file, keep_texts, with_xattr, &model)) std::exit(1);
    if (write && !write(&model)) std::exit(1);
    const double seconds = bench_cpu_now() - start;
    stream_close(file);
    pdmodel_free_all(&model);
    return seconds;
}
