// Shared helpers of the libFuzzer harnesses of KORDAX's readers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kxfuzz {

// The harness's own temporary directory (made once per process).
const std::string& work_dir();

// Writes `size` bytes to the file `name` in the work directory; answers its path.
std::string put_file(const std::string& name, const std::uint8_t* data, std::size_t size);

// Forgets the previous input's state and sets the defaults with `options`; messages and the PDM
// text go to /dev/null.
void fresh_state(const std::vector<std::string>& options = {});

// Adds a table "cust" with the columns NAME, CITY and ZIP, as a database file would.
void add_sample_table();

// Links the single indexes and writes the PDM text.
void finish_run();

}  // namespace kxfuzz
