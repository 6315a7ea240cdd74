// Times the Uniface and ViewPoint generators against loading their model.
// Usage: tools_bench unf|vwp FILE OUTDIR [RUNS]
// "load" is pdmodel_read_file without the texts, with the extended attributes (the model freed
// afterwards, not counted); the generator is its load and its writer, as one run does them
// without its message boxes, writing into OUTDIR. The best of RUNS runs of each, taken in turns,
// in CPU time. Prints both times in seconds and their ratio.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include "app/gen/uniface/uniface.h"
#include "app/gen/viewpoint/viewpoint.h"
#include "app/pdmodel/pdmodel.h"
#include "bench/app/generator_timing.h"
#include "framework/base/file.h"
#include "framework/base/path.h"
#include "framework/base/stream.h"
#include "resources/resources.h"


int main(int argc, char** argv) {
    if (argc < 4 || (std::strcmp(argv[1], "unf") != 0 && std::strcmp(argv[1], "vwp") != 0)) {
        std::fprintf(stderr, "usage: tools_bench unf|vwp FILE OUTDIR [RUNS]\n");
        return 2;
    }
    const bool uniface = std::strcmp(argv[1], "unf") == 0;
    const char* model_path = argv[2];
    const std::string out = argv[3];
    const int runs = argc > 4 ? std::atoi(argv[4]) : 5;
    resources_install();
    if (!pdmodel_ensure_registry() || !pdmodel_register_classes()) return 1;

    const auto unf = [&](PdmModel* m) {
        Stream* s = bench_open_output(out + "/bench.cif");
        UnifaceOptions o{};
        std::snprintf(o.dbms, sizeof o.dbms, "DEF");
        const int ok = gen_unf_write_cif(0, s, &o, m);
        return stream_close(s) && ok;
    };
    const auto vwp = [&](PdmModel* m) {
        ViewPointOptions o{};
        std::snprintf(o.directory, sizeof o.directory, "%s", out.c_str());
        std::snprintf(o.owner, sizeof o.owner, "BENCH");
        ViewPointRun run;
        gen_vwp_set_model(run, m);
        const int ok = gen_vwp_write_superviews(run, 0, &o);
        return ok;
    };

    double load = 1e30, generator = 1e30;
    for (int i = 0; i < runs; ++i) {
        const double l = bench_timed_run(model_path, 0, 1, nullptr);
        const double g = uniface ? bench_timed_run(model_path, 0, 1, unf) : bench_timed_run(model_path, 0, 1, vwp);
        if (l < load) load = l;
        if (g < generator) generator = g;
    }
    std::printf("load %.4f generator %.4f ratio %.3f\n", load, generator, generator / load);
    return 0;
}
