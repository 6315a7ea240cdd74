// Fuzzes the single index readers (.NDX, .NTX, .IDX) with the key expression scanner and the
// linking step. The first byte chooses the reader and the linking option.
#include "kordax/fuzz/harness.h"
#include "kordax/readers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const std::uint8_t choice = data[0];
    kxfuzz::fresh_state({(choice & 4) ? "-dull" : "-clever"});
    kxfuzz::add_sample_table();
    const std::string path = kxfuzz::put_file("cust.idx", data + 1, size - 1);
    switch (choice % 3) {
    case 0: kordax::ndx_read_header(path.c_str(), "cust"); break;
    case 1: kordax::ntx_read_header(path.c_str(), "cust"); break;
    default: kordax::idx_read_header(path.c_str(), "cust"); break;
    }
    kxfuzz::finish_run();
    return 0;
}
