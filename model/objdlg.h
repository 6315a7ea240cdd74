// What the object dialogs share between the list binding and the objects the rows stand for:
// the outcome of a dialog (the question before changes are thrown away, the deletions carried
// out on OK, the new objects dropped on Cancel, the release of the list's Dataset) and the checks
// of names and codes typed in fields beside a list or in the cells of a grid row.
#pragma once

#include <cstdint>

#include "model/dataset.h"
#include "platform/types.h"

struct Model;
struct ModelObject;

inline constexpr unsigned IDS_OBJDLG_CANCEL_CHANGES = 26025;  // Yes/No question
inline constexpr unsigned IDS_OBJDLG_ATTACH_NAME = 26041;
inline constexpr unsigned IDS_OBJDLG_ATTACH_CODE = 26042;
inline constexpr unsigned IDS_OBJDLG_NAME_REQUIRED = 26502;
inline constexpr unsigned IDS_OBJDLG_CODE_REQUIRED = 26503;
inline constexpr unsigned IDS_OBJDLG_NAME_EXISTS = 26504;
inline constexpr unsigned IDS_OBJDLG_CODE_EXISTS = 26505;
inline constexpr unsigned IDS_OBJDLG_INVALID_NAME = 20512;
inline constexpr unsigned IDS_OBJDLG_INVALID_CODE = 20513;

// Names and codes are read into buffers of this size; texts from fields are cut at 30.
inline constexpr int OBJDLG_NAME_BUFFER = 32;

// ---- Descriptions and annotations ----
// 1 (0 for a null object): the object's placeholders set (with the name, or its own when null) and
// its text edited under the caption string; a changed text marks the object modified.
int objdlg_edit_description(HWND owner, ModelObject* object, unsigned caption, const char* name);
int objdlg_edit_annotation(HWND owner, ModelObject* object, unsigned caption, const char* name);
// The same for the object of the list's current row, named by its text in the name column; 0 when
// no row with an object is current. With a flag column above 0 the row's flag follows whether the
// object has an annotation, and the line is redrawn.
int objdlg_describe_current(HWND dialog, int list_id, int name_column, unsigned caption);
int objdlg_annotate_current(HWND dialog, int list_id, int name_column, int flag_column, unsigned caption);

// ---- Outcome of a dialog ----
int objdlg_confirm_cancel(HWND dialog, int list_id);
int objdlg_apply_removals(Dataset* ds, Model* model);
int objdlg_is_removed(const Dataset* ds, const void* object);
int objdlg_discard_new(HWND dialog, int list_id, Model* model);
int objdlg_discard_new_all(HWND dialog, int list_id);
void objdlg_release(HWND dialog, int list_id);

// ---- Names and codes in dialog fields ----
// out, when given, holds OBJDLG_NAME_BUFFER characters.
int objdlg_read_name(HWND dialog, int name_id, char* out);
int objdlg_read_code(HWND dialog, int code_id, char* out);
void objdlg_name_from_code(HWND dialog, int name_id, int code_id);
void objdlg_code_from_name(HWND dialog, int code_id, int name_id);
void objdlg_complete_name_code(HWND dialog, int name_id, int code_id);
int objdlg_name_in_list(HWND dialog, int list_id, int name_column, const void* object, const char* name);
int objdlg_code_in_list(HWND dialog, int list_id, int code_column, const void* object, const char* code);
ModelObject* objdlg_name_in_root(HWND dialog, int list_id, int ignored, const char* name, std::int32_t class_id, Model* model);
ModelObject* objdlg_code_in_root(HWND dialog, int list_id, int ignored, const char* code, std::int32_t class_id, Model* model);
int objdlg_check_name_field(HWND dialog, int list_id, int name_column, const void* object, std::int32_t class_id, Model* model,
                            int name_id);
int objdlg_check_code_field(HWND dialog, int list_id, int code_column, const void* object, std::int32_t class_id, Model* model,
                            int code_id);

// ---- Names and codes in grid rows ----
// Buffers, when given, hold OBJDLG_NAME_BUFFER characters. Answers 0xFFFF or the column to go back to.
int grid_complete_name_code(HWND dialog, int grid_id, DatasetRow* row, int code_column, int name_column, char* code,
                            char* name);
void grid_derive_name_code(HWND dialog, int grid_id, int code_column, int name_column);
int grid_check_name(HWND dialog, int grid_id, int name_column, int ignored, std::int32_t class_id, Model* model,
                    DatasetRow* row);
int grid_check_code(HWND dialog, int grid_id, int code_column, const void* object, std::int32_t class_id, Model* model,
                    DatasetRow* row);
