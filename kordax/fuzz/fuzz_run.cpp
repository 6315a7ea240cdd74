// Fuzzes a whole run over a directory: the input is cut into a database file and an index file
// of each kind (at 0xFF 0x00 0xFF markers).
#include <cstring>
#include <string>
#include <vector>

#include "kordax/fuzz/harness.h"
#include "kordax/run.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const char* const names[] = {"a.dbf", "a.ndx", "a.ntx", "a.idx", "a.cdx", "a.cmx", "a.mdx", "b.dbf"};
    std::size_t start = 0, chunk = 0;
    for (std::size_t i = 0; i <= size && chunk < 8; ++i) {
        const bool marker = i + 2 < size && data[i] == 0xFF && data[i + 1] == 0x00 && data[i + 2] == 0xFF;
        if (i == size || marker) {
            kxfuzz::put_file(names[chunk++], data + start, i - start);
            start = i + 3;
            i += 2;
        }
    }
    for (; chunk < 8; ++chunk) kxfuzz::put_file(names[chunk], nullptr, 0);

    FILE* null = std::fopen("/dev/null", "w");
    std::string program = "kordax", option = (size % 2) ? "-dull" : "-verbose", over = "-overwrite";
    std::string out = kxfuzz::work_dir() + "/out.pdm", pattern = kxfuzz::work_dir() + "/*.*";
    char* argv[] = {program.data(), option.data(), over.data(), out.data(), pattern.data(), nullptr};
    kordax::kordax_run(5, argv, null, null);
    std::fclose(null);
    return 0;
}
