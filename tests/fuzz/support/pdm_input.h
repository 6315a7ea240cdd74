// What the harnesses that read a fuzzed PDM file share: a private working directory that holds the
// input file, and a script that answers the message boxes the reader may show (a format refused,
// a declaration too large, a record that does not fit): an "answer ok" for every line of the
// input and a few more. Running out of answers is a fault of the harness.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "framework/base/path.h"
#include "framework/base/stream.h"
#include "platform/kernel/profile.h"
#include "platform/script/script.h"

namespace fuzz {

[[noreturn]] inline void script_exhausted_abort(const char* what) {
    std::fprintf(stderr, "script exhausted: %s\n", what);
    std::abort();
}

inline std::string& input_path() {
    static std::string path;
    return path;
}

// Makes the working directory /tmp/mvqlk-fuzz-<tag>-XXXXXX (also the Windows directory), keeps the
// script's log quiet and has an exhausted script abort the run.
inline void set_up_input(const char* tag) {
    std::string dir = std::string("/tmp/mvqlk-fuzz-") + tag + "-XXXXXX";
    if (mkdtemp(dir.data()) == nullptr) std::abort();
    platform_set_windows_directory(dir.c_str());
    input_path() = dir + "/input.pdm";
    script_set_log_file("/dev/null");
    script_set_exhausted_handler(script_exhausted_abort);
}

// Writes the input (its bytes from data + 1 on, the first byte being the harness's choice) to the
// input file, loads the answers for it and opens the file for reading; null when that fails.
inline Stream* open_input(const std::uint8_t* data, std::size_t size) {
    std::FILE* out = std::fopen(input_path().c_str(), "wb");
    if (out == nullptr) return nullptr;
    std::fwrite(data + 1, 1, size - 1, out);
    std::fclose(out);
    std::size_t lines = 8;
    for (std::size_t i = 1; i < size; ++i) lines += data[i] == '\n' || data[i] == '\r';
    std::string answers;
    for (std::size_t i = 0; i < lines; ++i) answers += "answer ok\n";
    script_load_text(answers.c_str());
    char name[PATH_BUF_SIZE];
    std::snprintf(name, sizeof name, "%s", input_path().c_str());
    return stream_open(0, name, FM_READ);
}

}  // namespace fuzz
