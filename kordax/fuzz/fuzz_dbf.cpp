// Fuzzes the database file reader (and the writing of what it found).
#include "kordax/fuzz/harness.h"
#include "kordax/readers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const char* const dialects[] = {"-foxpro", "-clipper", "-dbase4"};
    kxfuzz::fresh_state({dialects[size % 3]});
    const std::string path = kxfuzz::put_file("t.dbf", data, size);
    kordax::dbf_read_header(path.c_str(), "t");
    kxfuzz::finish_run();
    return 0;
}
