// The NS-Design generator: one segment definition file per table for NS-DK's design tool, named
// after the table with the extension .SEG, in a chosen directory.
//
// One run (gen_nsd_run) reads the model without texts or extended attributes and writes the
// segment files (gen_nsd_write_segments), replacing existing ones without a question. The files
// are made by joining the directory and the segment name: the program's current directory is
// never changed, and a segment name made from a model code never leaves the directory.
#pragma once

#include <cstdint>

#include "framework/base/path.h"
#include "platform/types.h"
#include "platform/user/constants.h"

inline constexpr int NSD_PATH_MAX = static_cast<int>(PATH_BUF_SIZE) - 1;  // a path field: used whole or refused

struct GenModelIndex;

struct NsDesignOptions {
    char model_file[PATH_BUF_SIZE];
    char directory[PATH_BUF_SIZE];  // where the segment files go
    std::int32_t generate_indexes;     // check box 16005
};

inline constexpr UINT IDS_NSD_COMPLETED = 16002;   // "Generation completed"
inline constexpr UINT IDS_NSD_TERMINATED = 16003;  // "Generation terminated with error"

// Dialog 16000 (command 11043), run through gen_run_dialog (app/gen/kit/dialog.h).
INT_PTR gen_nsd_open_dialog(HWND parent);
LRESULT gen_nsd_dialog_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
// Runs the generator on the dialog's last values, its messages owned by the main window.
int gen_nsd_start();

// Writes the segment files; 1 when every file was written completely.
int gen_nsd_run(HWND parent, const NsDesignOptions* options);
// The files for the model already read; 1 when all were written.
int gen_nsd_write_segments(HWND parent, const NsDesignOptions* options);
// The segment names of the index's tables (their work names), unique among the tables; 0 when a
// table has an empty code.
int gen_nsd_make_segment_names(const GenModelIndex& model);
// The field kind of a data type: 1 binary and dates, 2 integer, 3 numeric, 5 character string,
// 4 for a type no row matches.
int gen_nsd_type_kind(const char* data_type);
