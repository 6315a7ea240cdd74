// Message boxes met while reading a fuzzed PDM file (a format refused, a declaration too large, a
// record that does not fit) are answered by a script loaded for each input: an "answer ok" for
// every line of the input and a few more. Running out of answers is a fault of the harness.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/script/script.h"

namespace fuzz {

[[noreturn]] inline void script_exhausted_abort(const char* what) {
    std::fprintf(stderr, "script exhausted: %s\n", what);
    std::abort();
}

// Quiet script log; an exhausted script aborts the run.
inline void set_up_answers() {
    script_set_log_file("/dev/null");
    script_set_exhausted_handler(script_exhausted_abort);
}

// Loads the answers for this input (its bytes from data + 1 on, the first byte being a choice).
inline void load_answers(const std::uint8_t* data, std::size_t size) {
    std::size_t lines = 8;
    for (std::size_t i = 1; i < size; ++i) lines += data[i] == '\n' || data[i] == '\r';
    std::string answers;
    for (std::size_t i = 0; i < lines; ++i) answers += "answer ok\n";
    script_load_text(answers.c_str());
}

}  // namespace fuzz
