#include "kordax/fuzz/harness.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "kordax/link.h"
#include "kordax/master.h"
#include "kordax/pdmout.h"
#include "kordax/run.h"
#include "kordax/settings.h"

namespace kxfuzz {

namespace {

FILE* dev_null() {
    static FILE* stream = std::fopen("/dev/null", "w");
    return stream;
}

}  // namespace

const std::string& work_dir() {
    static const std::string dir = [] {
        char pattern[] = "/tmp/kordax-fuzz-XXXXXX";
        const char* made = ::mkdtemp(pattern);
        if (!made) std::abort();
        return std::string(made);
    }();
    return dir;
}

std::string put_file(const std::string& name, const std::uint8_t* data, std::size_t size) {
    const std::string path = work_dir() + "/" + name;
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) std::abort();
    if (size) std::fwrite(data, 1, size, file);
    std::fclose(file);
    return path;
}

void fresh_state(const std::vector<std::string>& options) { kordax::kordax_start(dev_null(), dev_null(), options); }

void add_sample_table() {
    kordax::ScanItem table{};
    table.kind = kordax::kKindTable;
    std::strcpy(table.name, "cust");
    kordax::ScanItem* stored = kordax::master_append(table);
    const char* const names[] = {"NAME", "CITY", "ZIP"};
    std::int16_t position = 1;
    for (const char* name : names) {
        kordax::ScanItem column{};
        column.kind = kordax::kKindColumn;
        std::strcpy(column.name, name);
        std::strcpy(column.type_text, "C(10)");
        column.count = 10;
        column.position = position++;
        column.link = stored;
        kordax::master_append(column);
    }
}

void finish_run() {
    kordax::link_single_indexes();
    kordax::g_settings.out = dev_null();
    kordax::pdmout_write_all();
    kordax::g_settings.out = nullptr;
    kordax::kordax_reset();
}

}  // namespace kxfuzz
