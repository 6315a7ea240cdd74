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

#include "framework/base/mem.h"
#include "framework/base/path.h"
#include "framework/base/stream.h"
#include "framework/draw/picfield.h"
#include "model/dataset.h"
#include "model/pdm.h"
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
    long rows = 0;
    char table[PDM_NAME_BUF];
    while (pdm_next_table(file, table)) {
        Dataset* ds = ds_create(nullptr, 0);
        if (pdm_read_field_decls(file, table, ds) == 0) {
            ds_destroy(ds);
            continue;
        }
        for (;;) {
            DatasetRow* row = ds_row_new(ds);
            if (row == nullptr || !pdm_read_row(file, table, row)) {
                ds_row_free(row);
                break;
            }
            ds_append_row(ds, row);
            ++rows;
        }
        ++tables;
        if (keep) {
            kept.push_back(ds);
        } else {
            const auto given_from = Clock::now();
            std::vector<int> blobs;
            for (int c = 0; c < ds_column_count(ds); ++c) {
                if (ct_is_blob(ds_column(ds, c)->type)) blobs.push_back(c);
            }
            for (int i = 0; i < ds_row_count(ds); ++i) {
                for (int c : blobs) {
                    const HGLOBAL h = ds_row_get_handle(ds_row(ds, i), c);
                    if (h == 0) continue;
                    if (ct_kind(ds_column(ds, c)->type) == CT_PIC) {
                        wmf_free(h);
                    } else {
                        gmem_free(h);
                    }
                }
            }
            ds_destroy(ds);
            giving_back += Clock::now() - given_from;
        }
    }
    stream_close(file);
    const auto whole = Clock::now() - start;
    const double seconds = std::chrono::duration<double>(whole - giving_back).count();
    const double total = std::chrono::duration<double>(whole).count();
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("tables %ld rows %ld seconds %.4f peak_kb %ld total %.4f\n", tables, rows, seconds, usage.ru_maxrss,
                total);
    for (Dataset* ds : kept) {
        for (int i = 0; i < ds_row_count(ds); ++i) ds_row_free_values(ds_row(ds, i));
        ds_destroy(ds);
    }
    return 0;
}
