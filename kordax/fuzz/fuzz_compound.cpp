// Fuzzes the compound index readers (.CDX, .CMX, .MDX) with their linking. The first byte
// chooses the reader and the linking option.
#include "kordax/fuzz/harness.h"
#include "kordax/readers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const std::uint8_t choice = data[0];
    kxfuzz::fresh_state({(choice & 4) ? "-dull" : "-clever"});
    kxfuzz::add_sample_table();
    if (choice & 8) kxfuzz::add_sample_table();  // two candidates of the same name
    const std::string path = kxfuzz::put_file("cust.cdx", data + 1, size - 1);
    switch (choice % 3) {
    case 0: kordax::cdx_read_tags(path.c_str(), "cust"); break;
    case 1: kordax::cmx_read_tags(path.c_str(), "cust"); break;
    default: kordax::mdx_read_tags(path.c_str(), "cust"); break;
    }
    kxfuzz::finish_run();
    return 0;
}
