// The ObjectView generator: the model as an ObjectView data file (.xad), a form for every table
// whose OV_ extended attributes give it a window type and a data object for every column of such
// a table that has an object type.
//
// There is no menu command: the modelling tool reaches it through batch mode (module OBV,
// command 11044). One run (gen_obv_run) asks before an existing data file is replaced, opens the
// model and the data file, reads the model with its extended attributes and writes the file
// (gen_obv_write); it ends with "Generation completed" or "Generation terminated with error".
#pragma once

#include <string>

#include "framework/base/path.h"
#include "platform/types.h"
#include "platform/user/constants.h"

struct PdmModel;
struct Stream;

inline constexpr int OBV_PATH_MAX = static_cast<int>(PATH_BUF_SIZE) - 1;  // a path field: used whole or refused

struct ObjectViewOptions {
    char model_file[PATH_BUF_SIZE];  // the PDM file
    char data_file[PATH_BUF_SIZE];   // the ObjectView data file
};

inline constexpr UINT IDS_OBV_COMPLETED = 18002;   // "Generation completed"
inline constexpr UINT IDS_OBV_TERMINATED = 18003;  // "Generation terminated with error"

// ---- Dialog 18000 and the run (obv_dialog.cpp, obv_run.cpp) ----

// Runs the dialog; 1 when it ended with OK, -1 when it could not be made, else 0.
INT_PTR gen_obv_open_dialog(HWND parent);
LRESULT gen_obv_dialog_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
// Runs the generator with the dialog's last values.
int gen_obv_start(HWND parent);
// 1 when the data file was written completely.
int gen_obv_run(HWND parent, const ObjectViewOptions* options);

// ---- The data file (obv_write.cpp) ----

// Writes the application block and the forms of the model already read; 1 when every line was
// written, 0 at the first failed write or for a column without its table. The model becomes the
// writers' current model. The single quotes of table and column names and labels become blanks in
// the model.
int gen_obv_write(HWND parent, Stream* out, const ObjectViewOptions* options, PdmModel* model);
// The type code (which = 1) or the display code (which = 0) of a data type by the ObjectView type
// table; 0 for a type outside it.
int gen_obv_type_codes(const char* data_type, int which);
// The class code of an object type ("edit box", ..., compared without regard to case); "599" for
// a type outside the eight.
std::string gen_obv_class_code(const std::string& object_type);
