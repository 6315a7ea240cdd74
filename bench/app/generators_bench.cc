// Times the PDL, NS-Access and NS-Design generators against loading their model.
// Usage: generators_bench FILE OUTDIR [RUNS] [id]
// "load" is pdmodel_read_file with the texts and the extended attributes (the model freed
// afterwards, not counted); each generator is its load and its writer, as one run does them
// without its message boxes, writing into OUTDIR. With "id" every table's first column is coded
// ID before NS-Access writes, so that every one of them needs a unique code. The best of RUNS runs
// of each, taken in turns, in CPU time. Prints the times in seconds and the ratios.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include "app/gen/nsaccess/nsaccess.h"
#include "app/gen/nsdesign/nsdesign.h"
#include "app/gen/pdl/pdl.h"
#include "app/gen/kit/model_index.h"
#include "bench/app/generator_timing.h"
#include "app/pdmodel/pdmodel.h"
#include "framework/base/file.h"
#include "framework/base/path.h"
#include "framework/base/stream.h"
#include "resources/resources.h"


int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: generators_bench FILE OUTDIR [RUNS] [id]\n");
        return 2;
    }
    const char* model_path = argv[1];
    const std::string out = argv[2];
    const int runs = argc > 3 ? std::atoi(argv[3]) : 5;
    const bool ids = argc > 4 && std::strcmp(argv[4], "id") == 0;
    resources_install();
    if (!pdmodel_ensure_registry() || !pdmodel_register_classes()) return 1;

    const auto pdl = [&](PdmModel* m) {
        char name[PATH_BUF_SIZE];
        std::snprintf(name, sizeof name, "%s/bench.pdl", out.c_str());
        const FileHandle f = file_open(0, name, FM_CREATE);
        PdlOptions o{};
        o.model = m;
        const int ok = gen_pdl_write(0, f, &o);
        file_close(f);
        return ok;
    };
    const auto nsa = [&](PdmModel* m) {
        if (ids) {
            const GenModelIndex index = GenModelIndex::build();
            for (const PdmTable* t : index.tables) {
                const auto& columns = index.columns_of(t);
                if (!columns.empty()) std::snprintf(columns.front()->code, sizeof columns.front()->code, "ID");
            }
        }
        Stream* s = bench_open_output(out + "/bench.nsa");
        NsAccessOptions o{};
        const int ok = gen_nsa_write(0, s, &o, m);
        return stream_close(s) && ok;
    };
    const auto nsd = [&](PdmModel*) {
        NsDesignOptions o{};
        std::snprintf(o.directory, sizeof o.directory, "%s", out.c_str());
        o.generate_indexes = 1;
        return gen_nsd_write_segments(0, &o);
    };

    double best[4] = {1e30, 1e30, 1e30, 1e30};
    for (int i = 0; i < runs; ++i) {
        const double times[4] = {bench_timed_run(model_path, 1, 1, nullptr), bench_timed_run(model_path, 1, 1, pdl),
                                 bench_timed_run(model_path, 0, 1, nsa), bench_timed_run(model_path, 0, 0, nsd)};
        for (int k = 0; k < 4; ++k)
            if (times[k] < best[k]) best[k] = times[k];
    }
    std::printf("load %.4f pdl %.4f nsa %.4f nsd %.4f ratios %.3f %.3f %.3f\n", best[0], best[1], best[2], best[3],
                best[1] / best[0], best[2] / best[0], best[3] / best[0]);
    return 0;
}
