// The TeamWindows exchange of column attributes: the export (module SWG, dialog 14000) writes the
// model's SW_ attributes of columns into a CSV file and starts the TeamWindows program to import
// it; the import (module SWR, dialog 14100) starts that program to write an EXA file. MVQLK waits
// until the program's window (class "SqlWin:Form") has closed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/pdmodel/pdmodel.h"
#include "framework/base/path.h"
#include "platform/types.h"
#include "platform/user/constants.h"

struct PdmColumn;

inline constexpr UINT SWG_DIALOG = 14000;
inline constexpr int SWG_FIELD_MODEL = 14001;
inline constexpr int SWG_BROWSE_MODEL = 14002;
inline constexpr int SWG_FIELD_CSV = 14003;
inline constexpr int SWG_BROWSE_CSV = 14004;
inline constexpr int SWG_FIELD_OWNER = 14005;
inline constexpr int SWG_CHECK_NOT_IMPORT = 14006;
inline constexpr int SWG_HELP_CONTEXT = 3155;

inline constexpr UINT SWR_DIALOG = 14100;
inline constexpr int SWR_FIELD_EXA = 14101;
inline constexpr int SWR_BROWSE_EXA = 14102;
inline constexpr int SWR_HELP_CONTEXT = 3145;

inline constexpr UINT IDS_TW_READ_ERROR = 14004;   // "Error during PDM reading"
inline constexpr UINT IDS_TW_WRITE_ERROR = 14005;  // "Error during CSV writing"
inline constexpr UINT IDS_TW_TERMINATED = 14007;   // "CSV file generation terminated with error"

inline constexpr char TW_SECTION[] = "TW";
inline constexpr char TW_WINDOW_CLASS[] = "SqlWin:Form";
inline constexpr int TW_FIELD_MAX = 120;   // characters of the file fields
inline constexpr int TW_OWNER_MAX = 30;    // the owner as typed
inline constexpr int TW_OWNER_CUT = 8;     // the owner written
inline constexpr int TW_CODE_CUT = 18;     // table and column codes written
// The Execute setting (a program path with its arguments): longer ones are refused, never cut.
inline constexpr int TW_SETTING_MAX = 1023;

struct TwOptions {
    char model_file[PATH_BUF_SIZE];
    char csv_file[PATH_BUF_SIZE];
    char exa_file[PATH_BUF_SIZE];
    char owner[TW_OWNER_MAX + 1];
    std::int32_t not_import;
    PdmModel model;
};

// ---- Dialogs and the program (tw_dialog.cpp) ----

INT_PTR gen_swg_open_dialog(HWND parent);
INT_PTR gen_swr_open_dialog(HWND parent);
LRESULT gen_swg_dialog_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
LRESULT gen_swr_dialog_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
// Start TeamWindows on the CSV file (import) or to write the EXA file (export). 1.
int gen_swg_start_import(HWND dialog);
int gen_swr_start_export(HWND dialog);
// The program command's words, then the arguments, each one word, started without a shell;
// waits while its window is there: prog_run_modal's answer.
int gen_tw_run_program(HWND dialog, const char* program, const std::vector<std::string>& arguments);

// ---- CSV file (tw_csv.cpp) ----

// Reads the model and writes the CSV file; 0 after a reported failure or when the user keeps an
// existing file.
int gen_swg_run(HWND parent, TwOptions* options);
int gen_swg_write_csv(HWND parent, std::uint32_t file, TwOptions* options);
// The lines of the column's SW_ attributes; the column's table and the owner give their prefix.
int gen_swg_write_column(HWND parent, std::uint32_t file, TwOptions* options, PdmColumn* column);
