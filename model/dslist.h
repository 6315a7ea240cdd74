// The list binding: the rows of a Dataset shown in an owner-drawn list box of a dialog (one line
// per row, the shown columns side by side) or in a grid, with dialog controls bound to columns
// (a column's link is the control's id) kept in step with the selected row.
//
// Each list item's text is one character (the row's first character in the sort column) so that
// the list box's own letter search works; the line itself is drawn from the Dataset. The
// Dataset's work_row holds the snapshot: the bound controls' values when a row was last shown,
// added or updated; change detection compares the controls with it.
#pragma once

#include "model/dataset.h"
#include "platform/types.h"

struct DRAWITEMSTRUCT;

// The Dataset bound to the dialog's control, or null.
Dataset* dslist_dataset(HWND dialog, int id);

// Binding and filling.
int dslist_attach(HWND dialog, int id, Dataset* ds);
void dslist_fill(HWND dialog, int id, Dataset* ds);
int dslist_clear(HWND dialog, int id);
void dslist_item_text(char* out, const DatasetRow* row);  // out holds at least 2 characters
void dslist_item_text_at(char* out, const Dataset* ds, int row);

// Drawing.
int dslist_on_owner_draw(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
void dslist_draw_row(HWND dialog, const DRAWITEMSTRUCT* item);

// Showing and storing.
int dslist_show_row(HWND dialog, int id, int row);
int dslist_show_current(HWND dialog, int id);
int dslist_show_field(HWND dialog, int id, int row, int control);
int dslist_store_field(HWND dialog, int id, int row, int control);
int dslist_read_controls(HWND dialog, DatasetRow* row);
int dslist_store_row(HWND dialog, int id, int* row);
int dslist_snapshot(HWND dialog, int id);
// Shows one cell in its bound control (check box, combo box text and item, or text); the text is
// read at most max characters (-1: the whole cell).
void dslist_show_cell(HWND dialog, const DatasetRow* row, int column, int max);

// Change detection.
int dslist_controls_changed(HWND dialog, int id);
int dslist_control_changed(HWND dialog, int id, int control);
void dslist_mark_changed(HWND dialog, int id);
int dslist_has_changes(HWND dialog, int id);

// Row operations.
int dslist_add_row(HWND dialog, int id);
int dslist_update_row(HWND dialog, int id, int row);
int dslist_update_current(HWND dialog, int id);
int dslist_delete_row(HWND dialog, int id, int row);
int dslist_delete_current(HWND dialog, int id);
int dslist_move_up(HWND dialog, int id);
int dslist_move_down(HWND dialog, int id);
int dslist_sort_by(HWND dialog, int id, int column);
int dslist_renumber_from(HWND dialog, int id, int row);
int dslist_redraw_range(HWND dialog, int id, int first, int last);
int dslist_redraw_current(HWND dialog, int id);

// Selection.
DatasetRow* dslist_current_row(HWND dialog, int id);
void* dslist_current_object(HWND dialog, int id);
int dslist_set_current_object(HWND dialog, int id, void* object);
