// One run of the Progress generator: the files, the model, the writer's main loop and the tables'
// unique abbreviations, from which the trigger file names are made.
#include <algorithm>
#include <cstdio>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "app/gen/kit/run.h"
#include "framework/window/msgwin.h"
#include "app/gen/progress/prg_common.h"
#include "app/gen/progress/progress.h"
#include "app/pdmodel/pdmodel.h"
#include "framework/base/mem.h"
#include "framework/base/msgbox.h"
#include "framework/base/path.h"
#include "framework/base/str.h"
#include "framework/base/stream.h"
#include "framework/window/wclass.h"

using namespace prg;

namespace {

constexpr int kAbbreviationMax = 6;  // keeps the trigger file names to eight characters

}  // namespace

char* gen_prg_grow_text(char* text, int length) {
    if (length < 0) return nullptr;
    const DWORD size = static_cast<DWORD>(length) + 1;
    void* grown = mem_realloc(text, size);
    if (grown == nullptr || mem_size(grown) < size) return nullptr;
    return static_cast<char*>(grown);
}

namespace {

// The names the tables carry, without regard to case (the files made from them must differ on
// any file system), each with the number of tables that carry it.
using TakenNames = std::unordered_map<std::string, int>;

// Per run of numbered names, the lowest number that may still be free in it. A numbered name is
// the base cut to leave room for the number, so the bases that share that cut prefix try the same
// names for every number of that many digits: the run is keyed by the cut prefix (without regard
// to case) and the number of digits, and what one base found taken is not tried again by another.
using NextNumbers = std::unordered_map<std::string, int>;

// The table's work name made unique among the names taken by the other tables. The counter only
// grows: each clash tries the next number. With next, the numbers below its entry for the run are
// known to be taken and are not tried again; it holds while names are only ever added to the
// taken ones.
void make_unique(PdmTable* table, const TakenNames& taken, NextNumbers* next = nullptr) {
    const std::string base = std::string(table->work_name).substr(0, kAbbreviationMax);
    std::string key = lower(base);
    if (taken.count(key) == 0) {  // the plain name is free
        std::snprintf(table->work_name, sizeof table->work_name, "%s", base.c_str());
        return;
    }
    int counter = 1;
    int* hint = nullptr;
    std::size_t width = 0;  // digits of the numbers of the current run
    std::size_t kept = 0;   // characters of the base before the number
    for (;;) {
        const std::string digits = std::to_string(counter);
        const std::size_t room = digits.size() < kAbbreviationMax ? kAbbreviationMax - digits.size() : 0;
        kept = std::min(base.size(), room);
        if (next != nullptr && digits.size() != width) {
            if (hint != nullptr) *hint = counter;  // every number of the run before was taken
            width = digits.size();
            std::string run = lower(base.substr(0, kept));
            run += '\x01';
            run += std::to_string(width);
            hint = &(*next)[run];
            if (*hint > counter) {
                counter = *hint;
                continue;
            }
        }
        key.assign(base, 0, kept);
        key += digits;
        str_lower(key.data());
        if (taken.count(key) == 0) break;
        ++counter;
    }
    if (hint != nullptr) *hint = counter;
    std::snprintf(table->work_name, sizeof table->work_name, "%.*s%d", static_cast<int>(kept), base.c_str(), counter);
}

void take(TakenNames& taken, const PdmTable* table) { ++taken[lower(table->work_name)]; }

void give_back(TakenNames& taken, const PdmTable* table) {
    const auto it = taken.find(lower(table->work_name));
    if (it != taken.end() && --it->second == 0) taken.erase(it);
}

}  // namespace

int gen_prg_unique_abbreviation(const GenRunModel& run, PdmTable* table) {
    if (table == nullptr) return 0;
    TakenNames taken;
    for (const PdmTable* t : run.index().tables)
        if (t != table) take(taken, t);
    make_unique(table, taken);
    return 1;
}

int gen_prg_make_abbreviations(const GenRunModel& run) {
    const std::vector<PdmTable*>& tables = run.index().tables;
    // Every table carries its plain prefix before any is made unique, so that of the codes that
    // share their first six characters the earlier tables take the numbered names.
    TakenNames taken;
    for (PdmTable* t : tables) {
        const std::string prefix = file_safe(std::string(t->code).substr(0, kAbbreviationMax));
        std::snprintf(t->work_name, sizeof t->work_name, "%s", prefix.c_str());
        take(taken, t);
    }
    // The names taken are kept up to date as each table gets its own, so that the whole model is
    // not walked again for every table. A table either keeps its plain name or takes a numbered
    // one while its plain name stays taken by another, so the set of names only grows and the
    // numbers found taken in a run need not be tried again.
    NextNumbers next;
    for (PdmTable* t : tables) {
        give_back(taken, t);
        make_unique(t, taken, &next);
        take(taken, t);
    }
    return 1;
}

int gen_prg_write_df(HWND parent, Stream* df, const ProgressOptions* options, PdmModel* model) {
    if (df == nullptr || options == nullptr) return 0;
    const GenRunModel run(model);
    msgwin_clear();
    set_var("@NOLOCK", options->version7 ? "NO-LOCK" : "");
    gen_prg_make_abbreviations(run);
    for (PdmTable* table : run.index().tables) {
        if (!gen_prg_write_table(parent, df, options, run, table) ||
            !gen_prg_write_fields(parent, df, options, run, table) ||
            !gen_prg_write_indexes(parent, df, options, run, table))
            return 0;
    }
    return 1;
}

int gen_prg_run(HWND parent, const ProgressOptions* options) {
    if (options == nullptr) return 0;
    return gen_run_model_writer(
        parent, options->model_file, options->df_file,
        [&](Stream* df, PdmModel* model) { return gen_prg_write_df(parent, df, options, model); }, IDS_PRG_COMPLETED,
        IDS_PRG_TERMINATED);
}
