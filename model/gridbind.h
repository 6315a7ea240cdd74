// The grid binding: a dialog edits the rows of a Dataset in a grid control ("MVDataTbl") and in
// dialog controls bound to its columns. The binding keeps the Dataset, the grid and the bound
// controls in step: it answers the grid's row requests with packed row images, loads the current
// row into the controls and stores them back, asks the dialog to validate a row before the user
// may leave it (GBN_VALIDATE), and adds, inserts, deletes and sorts rows.
//
// The grid shows the Dataset's shown columns (display width not 0, not the order column) in
// column order; grid_prepare tells the grid those columns. Every operation takes the dialog and
// the grid's control id and finds the Dataset bound to the grid's window (dlg_bound_data).
#pragma once

#include <cstdint>
#include <span>

#include "model/dataset.h"
#include "platform/types.h"
#include "platform/user/grid.h"

// Messages from the binding to its dialog (wParam: the grid's id).
inline constexpr UINT GBN_VALIDATE = 5684;   // lParam row; answer 0xFFFF valid, else the field to go back to
inline constexpr UINT GBN_LOADED = 5685;     // lParam row: loaded into the bound controls
inline constexpr UINT GBN_STORED = 5686;     // lParam row: controls stored; nonzero = the dialog changed it
inline constexpr UINT GBN_REFRESH = 5687;    // rows or the current row changed
inline constexpr UINT GBN_NEWROW = 5688;     // lParam: the new DatasetRow, for its default values
inline constexpr UINT GBN_FORWARD10 = 5689;
inline constexpr UINT GBN_FORWARD40 = 5690;
// A notification code of the binding's own: a value of the sort column may have changed.
inline constexpr WORD GN_RESORT = 5691;

inline constexpr LRESULT GRID_ROW_VALID = 0xFFFF;
inline constexpr int GRID_RESORT = 0xFFFE;  // grid_sort: the Dataset's current sort column
// GM_GETCOLUMNKIND answer of a column whose edits the dialog handles through its bound control.
inline constexpr int GRID_KIND_BOUND = 148;

// Set-up.
int grid_is_grid(HWND dialog, int id);
void grid_prepare(HWND dialog, int id, int ignored, Dataset* ds, int ignored2);
// grid_prepare with the header texts of the Dataset's columns, one per column in column order
// (shown or not): the dialogs whose columns have no names give their headers so. A column beyond
// the list, or with a null text, is headed with its name.
void grid_prepare(HWND dialog, int id, Dataset* ds, std::span<const char* const> headers);
void grid_fill(HWND dialog, int id);
void grid_set_fill_edit(int flag);
void grid_set_quiet(int flag);
// Installs the grid operations of the dialog layer (F6 key, list helpers). Idempotent.
void grid_install();
// Tests: GridBindingState back to its start values.
void grid_reset_state();

// Messages and notifications.
int grid_on_row_request(HWND dialog, UINT message, WPARAM id, GridRowRequest* request);
void grid_on_notify(HWND dialog, int id, int code);

// Rows and controls.
int grid_current_row(HWND dialog, int id);
// The text of a cell of the current row, cut to out_size - 1 characters; out is emptied first.
void grid_current_text(HWND dialog, int id, int column, char* out, int out_size);
void grid_load_controls(HWND dialog, int id, int row);
void grid_store_controls(HWND dialog, int id, int row);
void grid_set_cell(HWND dialog, int id, int column, const void* value);
void grid_focus_field(HWND dialog, int id, int field, int row);
int grid_commit(HWND dialog, int id);
void grid_begin_edit(HWND dialog, int id);
void grid_end_edit(HWND dialog, int id);

// Moving, adding, deleting, ordering.
// target: a row index or one of the navigation buttons LIST_BTN_NEXT, _PREV, _FIRST, _LAST.
void grid_goto_row(HWND dialog, int id, int target);
int grid_append_row(HWND dialog, int id, int mode);
int grid_insert_row(HWND dialog, int id, int ignored);
void grid_remove_row(HWND dialog, int id, int row);
void grid_delete_current(HWND dialog, int id);
int grid_sort(HWND dialog, int id, int column);
void grid_scroll_tail(HWND dialog, int id, int row);

// Grid display.
void grid_put_row(HWND dialog, int id, DatasetRow* row, int index);
void grid_refresh_row(HWND dialog, int id, int row);
void grid_refresh_current(HWND dialog, int id);
void grid_redisplay(HWND dialog, int id);
int grid_pack_row(int ignored, std::uint8_t* buffer, const DatasetRow* row);
int grid_fetch_row(HWND grid, std::uint8_t* buffer, int row);
int grid_image_size(HWND dialog, int id);
int grid_image_size_of(const Dataset* ds);

// Mapping.
int grid_column_to_ds(const Dataset* ds, int grid_column);
int grid_column_from_ds(const Dataset* ds, int column);
int grid_row_index(const DatasetRow* row);
int grid_row_touched(const DatasetRow* row);
