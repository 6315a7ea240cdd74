// The List of sub-models dialog (205): the sub-models of a model's root with their name, code,
// author and flags, edited as rows of a grid and written back to the sub-models on OK or Open.
// Cancel deletes the sub-models made for new rows. The model windows supply how a sub-model is
// made and how its window opens; until they do, a plain sub-model record is made and Open only
// ends the dialog.
#pragma once

#include "model/dataset.h"
#include "platform/types.h"

struct Model;

inline constexpr int SMDLG_DIALOG = 205;
inline constexpr int SMDLG_PROJECT = 300;
inline constexpr int SMDLG_MODEL = 301;
inline constexpr int SMDLG_LIST = 302;
inline constexpr int SMDLG_NAME = 303;
inline constexpr int SMDLG_CODE = 304;
inline constexpr int SMDLG_LABEL = 305;
inline constexpr int SMDLG_AUTHOR = 306;
inline constexpr int SMDLG_VERSION = 307;
inline constexpr int SMDLG_PRIVATE = 308;
inline constexpr int SMDLG_CREATED = 309;
inline constexpr int SMDLG_MODIFIED = 310;
inline constexpr int SMDLG_OPEN = 311;
inline constexpr int SMDLG_CREATE = 20009;
inline constexpr int SMDLG_MODIFY = 20010;
inline constexpr int SMDLG_DELETE = 20011;
inline constexpr int SMDLG_DESCRIBE = 20013;
inline constexpr int SMDLG_ANNOTATE = 20023;
inline constexpr int SMDLG_BY_NAME = 20033;
inline constexpr int SMDLG_BY_CODE = 20034;
inline constexpr int SMDLG_HELP = 20104;
inline constexpr unsigned IDS_SMDLG_NAME_EXISTS = 26524;  // %@OBJTNAME%
inline constexpr unsigned IDS_SMDLG_CODE_EXISTS = 26525;  // %@OBJTCODE%
inline constexpr unsigned IDS_SMDLG_DELETE = 26017;       // %@MODLNAME%
inline constexpr unsigned IDS_SMDLG_DESCRIPTION = 26045;
inline constexpr unsigned IDS_SMDLG_ANNOTATION = 26046;

struct SubmodelWindowOps {
    Model* (*create)(HWND owner, Model* root);            // a new sub-model of the root, or null
    void (*open)(HWND parent, Model* root, Model* submodel);  // shows the sub-model's window
};
// Copies the table; null (or a null entry) keeps the plain behaviour.
void smdlg_set_window_ops(const SubmodelWindowOps* ops);
// The plain sub-model: a model record of the root's class with the root's project and author.
Model* smdlg_create_submodel(HWND owner, Model* root);

int submodel_list_dialog_run(HWND parent, Model* model);
LRESULT smdlg_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
LRESULT smdlg_validate_row(HWND dialog, int list_id, int row, Model* root);
void smdlg_update_buttons(HWND dialog, int enable);
void smdlg_show_times_current(HWND dialog, int list_id);
void smdlg_fill_row(HWND dialog, Model* submodel, DatasetRow* row);
int smdlg_apply(HWND dialog, Model* root);
int smdlg_discard_new(HWND dialog, Model* root);
