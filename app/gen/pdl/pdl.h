// The PDL generator: the command file of PowerHouse's and Axiant's data dictionary, from a PDM
// model. Development > Axiant and Development > PowerHouse (module codes AXN and PHS) run the same
// generator and write the same file.
//
// One run (gen_pdl_run) opens the model and the PDL file, reads the model with its texts and
// extended attributes, writes the file (gen_pdl_write) and ends with "Generation Completed" or, after
// the box that names the reason, "Generation terminated with error". The file is mostly made of
// the expanded values of the model's PH_ attributes, whose defaults refer to the template
// variables that the writer sets from each domain and column.
#pragma once

#include <cstdint>

#include "framework/base/file.h"
#include "framework/base/path.h"
#include "platform/types.h"
#include "platform/user/constants.h"

struct ExtAttrStore;
struct PdmColumn;
struct PdmDomain;
struct PdmModel;

inline constexpr int PDL_PATH_MAX = static_cast<int>(PATH_BUF_SIZE) - 1;  // a path field: used whole or refused

// The options of one run, as the dialog leaves them.
struct PdlOptions {
    char model_file[PATH_BUF_SIZE];
    char pdl_file[PATH_BUF_SIZE];
    std::int32_t no_foreign_key_elements;  // check box 11005
    PdmModel* model;                       // the run's model, set by gen_pdl_run
};

// ---- Strings and settings of the generator ----
inline constexpr UINT IDS_PDL_READ_ERROR = 11004;   // "Error while reading Physical Data Model"
inline constexpr UINT IDS_PDL_WRITE_ERROR = 11005;  // "Error while writing PDL Command File"
inline constexpr UINT IDS_PDL_COMPLETED = 11006;    // "Generation Completed"
inline constexpr UINT IDS_PDL_TERMINATED = 11007;   // "Generation terminated with error"
inline constexpr UINT IDS_PDL_ALREADY_DEFINED = 11009;  // comment for a repeated element code

inline constexpr const char* PDL_SECTION = "Cognos";

// ---- Dialog 11000 (pdl_dialog.cpp) ----

// The target of commands 11041 (Axiant) and 11047 (PowerHouse): the dialog's result.
INT_PTR gen_pdl_command(HWND parent);
INT_PTR gen_pdl_open_dialog(HWND parent);
LRESULT gen_pdl_dialog_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);

// ---- Run (pdl_run.cpp) ----

// Writes the PDL file; 1 when it was written completely.
int gen_pdl_run(HWND parent, PdlOptions* options);

// ---- Command file (pdl_write.cpp) ----

// The whole file for the model already read (options->model); 1 when every piece was written.
int gen_pdl_write(HWND parent, FileHandle file, const PdlOptions* options);
// One USAGE for the domain, one ELEMENT for the column, from the variables set before; 1 when
// written, 0 for a missing argument or a failed write.
int gen_pdl_write_usage(FileHandle file, const PdmDomain* domain, ExtAttrStore* store);
int gen_pdl_write_element(FileHandle file, const PdmColumn* column, ExtAttrStore* store);

// The template variables of a domain (with the column flag only its own texts, not the clause
// variables) and of a column.
void gen_pdl_set_domain_vars(const PdmDomain* domain, ExtAttrStore* store, int column_context);
void gen_pdl_set_column_vars(const PdmColumn* column, ExtAttrStore* store);
// The clause variables of one object's type: Type and Size (the data type's category, the length
// or the category's default size), Picture and Format, Initial (quoted for a CHARACTER type, as
// set by the last gen_pdl_set_type_size), MinMax (both bounds or none).
void gen_pdl_set_type_size(const char* data_type, std::int32_t length);
void gen_pdl_set_picture_format(const char* format);
void gen_pdl_set_initial(const char* default_value);
void gen_pdl_set_min_max(const char* low_value, const char* high_value);
// The DESCRIPTION clause of a text, and the VALUE clause of a value list (each entry quoted for a
// CHARACTER type); 1 when written.
int gen_pdl_write_description(FileHandle file, HGLOBAL text);
int gen_pdl_write_value_list(FileHandle file, HGLOBAL list);

// 1 for a null or empty text or one of blanks, tabs, CR, LF and ampersands only.
int gen_pdl_text_is_blank(const char* text);
