// The list and selection dialogs: List of Objects (dialog 200, single selection; 204, multiple)
// with its links and sub-models variants, and Select objects (202), which moves objects by code
// between an Available and a Selected list. The list dialogs show number, name and code through
// the list binding, sorted by name or code as the DlgSortName setting says.
#pragma once

#include <cstdint>

#include "platform/types.h"
#include "platform/user/constants.h"

struct List;
struct Model;
struct ModelObject;

inline constexpr int LISTDLG_SINGLE = 200;
inline constexpr int LISTDLG_SELECT = 202;
inline constexpr int LISTDLG_MULTIPLE = 204;
inline constexpr int LISTDLG_LIST = 200;         // the list box of 200 and 204
inline constexpr int LISTDLG_BY_NAME = 20033;
inline constexpr int LISTDLG_BY_CODE = 20034;
inline constexpr int SELECTDLG_AVAILABLE = 240;
inline constexpr int SELECTDLG_SELECTED = 241;
inline constexpr int SELECTDLG_ADD = 242;
inline constexpr int SELECTDLG_ADD_ALL = 243;
inline constexpr int SELECTDLG_REMOVE = 244;
inline constexpr int SELECTDLG_REMOVE_ALL = 245;
inline constexpr unsigned IDS_LISTDLG_CAPTION = 26008;
inline constexpr unsigned IDS_LISTDLG_LINKS_CAPTION = 26009;
inline constexpr unsigned IDS_LISTDLG_SUBMODELS_CAPTION = 26014;

INT_PTR listdlg_run(HWND owner, Model* model, std::int32_t class_id, unsigned caption, int multiple, List* candidates,
                    List* exclusions);
INT_PTR listdlg_run_simple(HWND owner, Model* model, std::int32_t class_id);
INT_PTR listdlg_run_excluding(HWND dialog, Model* model, std::int32_t class_id, unsigned caption, int list_id);
INT_PTR listdlg_run_links(HWND owner, Model* model, std::int32_t class_id, ModelObject* object);
INT_PTR listdlg_run_submodels(HWND owner, Model* model, unsigned caption, int multiple, List* candidates, List* exclusions);
INT_PTR listdlg_pick_submodel(HWND owner, Model* model, unsigned caption, int multiple);
List* listdlg_result();
void listdlg_free_result();
int listdlg_collect_result(HWND dialog, int list_id);
int listdlg_is_excluded(ModelObject* object);

List* selectdlg_run(HWND owner, Model* model, std::int32_t class_id, List* list);
void selectdlg_move_item(HWND dialog, int from, int index, int to);
void selectdlg_move_selected(HWND dialog, int from, int to);
void selectdlg_move_all(HWND dialog, int from, int to);
void selectdlg_update_buttons(HWND dialog);

LRESULT listdlg_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
LRESULT listdlg_links_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
LRESULT listdlg_submodels_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
LRESULT selectdlg_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
