// The NS-Access generator: one import file (.nsa) of TARGET, TYPEDEF, TABLE, COLUMN and KEY lines
// for the NS-Access tool, from a PDM model.
//
// One run (gen_nsa_run) opens the model and the output file, reads the model with its extended
// attributes, writes the file (gen_nsa_write) and ends with "Generation completed" or "Generation
// terminated with error". The writer first gives every column a code unique in the whole model,
// since NS-Access names columns without their table; the control definitions that the model's NS_
// attributes ask for follow each domain block and each column (gen_nsa_write_control).
#pragma once

#include <cstdint>

#include "framework/base/path.h"
#include "platform/types.h"
#include "platform/user/constants.h"

class GenLineWriter;
class GenRunModel;
struct GenModelIndex;
struct PdmModel;
struct PdmObject;
struct Stream;

inline constexpr int NSA_PATH_MAX = static_cast<int>(PATH_BUF_SIZE) - 1;  // a path field: used whole or refused
inline constexpr int NSA_TARGET_MAX = 30;  // characters of a target name

struct NsAccessOptions {
    char model_file[PATH_BUF_SIZE];
    char output_file[PATH_BUF_SIZE];
    char db_target[80 + 1];  // trimmed and upper-cased; NS_DBName of the model replaces it
    char ui_target[80 + 1];  // the same; NS_UIName replaces it
    std::int32_t externals_only;  // check box 15005
};

inline constexpr UINT IDS_NSA_COMPLETED = 15002;   // "Generation completed"
inline constexpr UINT IDS_NSA_TERMINATED = 15003;  // "Generation terminated with error"

// Dialog 15000 (command 11042), run through gen_run_dialog (app/gen/kit/dialog.h).
INT_PTR gen_nsa_open_dialog(HWND parent);
LRESULT gen_nsa_dialog_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
// Runs the generator on the dialog's last values, with the dialog as parent.
int gen_nsa_start(HWND parent);

// Writes the import file; 1 when it was written completely.
int gen_nsa_run(HWND parent, NsAccessOptions* options);
// The whole file for the model already read (the current model), whose attributes the writers
// look up; 1 when written to its end, 0 when a write failed or an object lacks a link the file
// needs.
int gen_nsa_write(HWND parent, Stream* out, NsAccessOptions* options, PdmModel* model);
// Gives every column whose code another column also has a unique code (its work name).
void gen_nsa_make_unique_codes();
// The same over the columns of the index, made of the current model.
void gen_nsa_make_unique_codes(const GenModelIndex& model);
// The NS kind of a data type (1 integer, 2 float, 3 decimal, 4 string, 8 boolean, 10 date,
// 11 date-time, 12 time, 13 text, 14 other); with the native flag NS-Access's own names first.
int gen_nsa_type_kind(const char* data_type, int native);
// The control line of a domain or column that has an NS_Control of a known kind; 1, or 0 when
// the line could not be written.
int gen_nsa_write_control(HWND parent, Stream* out, const NsAccessOptions* options, const GenRunModel& run,
                          std::int32_t class_id, const PdmObject* object);
// The same written through the run's writer, which keeps it for the lines that follow.
int gen_nsa_write_control(HWND parent, GenLineWriter& out, const NsAccessOptions* options, const GenRunModel& run,
                          std::int32_t class_id, const PdmObject* object);
