// KORDAX's program-wide settings and its message stream.
#pragma once

#include <cstdio>
#include <string>

#include "kordax/reclist.h"

namespace kordax {

inline constexpr const char* kProgramName = "KORDAX";
inline constexpr const char* kProgramNameLower = "kordax";
inline constexpr const char* kVersion = "v2.0.03";
inline constexpr const char* kEnvVariable = "KORDAX";

// Path buffers hold 1024 bytes: a longer path is refused, never cut.
inline constexpr std::size_t kMaxPath = 1023;

// The dialect of the files read; decides the column type texts.
enum Mode : int { kModeFoxPro = 1, kModeClipper = 2, kModeDBase4 = 3 };

struct ScanSettings {
    int mode = kModeFoxPro;
    const char* dbms_name = "";
    const char* def_file = "";
    const char* type_prefix = "";
    const char* type_suffix = "";
    int clever = 1;
    int overwrite = 0;
    int verbose = 0;
    FILE* msg = nullptr;   // every message, the banner and the usage
    FILE* out = nullptr;   // the PDM file being written, or standard output
    std::string out_name;  // the PDM file's name (empty for standard output)
    RecList master;        // ScanItem records of everything found

    // The process's standard streams (tests hand their own).
    FILE* std_err = nullptr;
    FILE* std_out = nullptr;
};

extern ScanSettings g_settings;

// Sets the defaults; `err` and `out` stand for standard error and standard output.
void settings_defaults(FILE* err, FILE* out);

// The three dialects as the options set them.
void settings_set_foxpro();
void settings_set_clipper();
void settings_set_dbase4();

// Writes to the message stream.
void msg_printf(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace kordax
