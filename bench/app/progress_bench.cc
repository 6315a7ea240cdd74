// Times the Progress generator's whole run on a model against loading the same model.
// Usage: progress_bench MODEL OUT_DIR [RUNS]
// "load" is pdmodel_read_file as the run calls it (extended attributes, no texts kept), the model
// freed afterwards, not counted; "run" is gen_prg_run: the model opened and loaded, the .df file
// written to OUT_DIR (made the current directory, where trigger and include files go), closed.
// The best of RUNS runs of each, taken in turns, in CPU time. Prints both times in seconds, the
// size of the .df file and the ratio.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "app/gen/progress/progress.h"
#include "app/pdmodel.h"
#include "framework/base/path.h"
#include "framework/base/stream.h"
#include "platform/script/script.h"
#include "resources/resources.h"

namespace {

double cpu_seconds() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

double load(const char* path) {
    char name[PATH_BUF_SIZE];
    std::snprintf(name, sizeof name, "%s", path);
    Stream* file = stream_open(0, name, FM_READ);
    if (file == nullptr) std::exit(1);
    PdmModel model{};
    const double start = cpu_seconds();
    if (!pdmodel_read_file(0, file, 0, 1, &model)) std::exit(1);
    const double seconds = cpu_seconds() - start;
    stream_close(file);
    pdmodel_free_all(&model);
    return seconds;
}

double run(const char* model, const std::string& df) {
    ProgressOptions options{};
    options.referential_integrity = 1;
    std::snprintf(options.model_file, sizeof options.model_file, "%s", model);
    std::snprintf(options.df_file, sizeof options.df_file, "%s", df.c_str());
    std::remove(df.c_str());
    script_load_text("answer ok\n");  // "Generation completed"
    const double start = cpu_seconds();
    if (!gen_prg_run(0, &options)) std::exit(1);
    return cpu_seconds() - start;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: progress_bench MODEL OUT_DIR [RUNS]\n");
        return 2;
    }
    const int runs = argc > 3 ? std::atoi(argv[3]) : 5;
    if (chdir(argv[2]) != 0) return 1;
    resources_install();
    script_set_log_file("/dev/null");
    if (!pdmodel_ensure_registry() || !pdmodel_register_classes()) return 1;
    const std::string df = std::string(argv[2]) + "/bench.df";
    double best_load = 1e30;
    double best_run = 1e30;
    for (int i = 0; i < runs; ++i) {
        const double l = load(argv[1]);
        if (l < best_load) best_load = l;
        const double r = run(argv[1], df);
        if (r < best_run) best_run = r;
    }
    FILE* f = std::fopen(df.c_str(), "rb");
    long size = 0;
    if (f) {
        std::fseek(f, 0, SEEK_END);
        size = std::ftell(f);
        std::fclose(f);
    }
    std::printf("load %.4f run %.4f df %ld ratio %.3f\n", best_load, best_run, size, best_run / best_load);
    return 0;
}
