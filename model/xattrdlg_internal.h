// What the extended-attribute dialogs' procedures share inside the model library.
#pragma once

#include <cstring>

#include "model/dataset.h"
#include "platform/types.h"

struct ExtAttrStore;

namespace xattrdlg {

bool key_held(int key);
// The dialog's answer to a binding message, also set as its message result.
LRESULT answer(HWND dialog, LRESULT value);
// A cell's text (out holds max + 1 characters; empty when it cannot be read).
void cell(const DatasetRow* row, int column, char* out, int max);
// A bounded copy into a record's text field.
void set_field(char* field, std::size_t size, const char* text);
// The grid's bound Dataset.
Dataset* grid_dataset(HWND dialog);
// A new row appended with its object, or freed when it cannot be appended; null then.
DatasetRow* append_row(Dataset* ds, void* object);
// The sort radio pair checked and the grid sorted by the name (by_name) or the type column.
void sort_grid(HWND dialog, int name_radio, int type_radio, bool by_name, int name_column, int type_column);
// The row commands every dialog shares (add 20009, delete 20011, the move buttons); true when the
// command was one of them and carried out.
bool row_command(HWND dialog, int id, bool add_delete);
// The 3-D look, then the grid's row requests (grid) or the owner-drawn lists first: true when one
// of them handled the message, its answer in *result. Otherwise *store is the dialog's store (the
// dialog parameter at WM_INITDIALOG, then its binding).
bool pre_handle(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam, bool grid, LRESULT* result, ExtAttrStore** store);
// The end of a grid dialog: its Dataset released, its binding removed.
void end_dialog(HWND dialog, int result);
// Cancel: the grid leaves edit mode and the user agrees to lose the changes (question 26025).
bool confirm_cancel(HWND dialog);
// What a grid dialog does on OK, Cancel and its row commands.
struct GridDialogActions {
    int (*apply)(HWND dialog, ExtAttrStore* store);    // the rows written back: 1 when accepted
    int (*discard)(HWND dialog, ExtAttrStore* store);  // what the dialog itself created, undone
    void (*update_buttons)(HWND dialog);
    void (*end)(HWND dialog, int result);              // end_dialog, or the dialog's own ending
    bool add_delete;                                   // the row commands include add and delete
};
// OK commits the grid and ends the dialog with 1 once the rows are applied; Cancel, once agreed,
// discards and ends it with 0; a row command is carried out and the buttons updated. False for
// any other command.
bool grid_dialog_command(HWND dialog, int id, ExtAttrStore* store, const GridDialogActions& actions);
// The rows numbered and sorted, then shown: in the grid (with the bound controls' snapshot), or in
// the owner-drawn list with its first row selected.
void show_rows(HWND dialog, int list, Dataset* ds);
// The type combo box of a grid dialog: on a change of selection it is selected again (so that its
// edit part shows it); then, and on the loss of focus, the bound controls go into the current row,
// which is shown again. True when the row was stored.
bool type_combo_changed(HWND dialog, int id, int code);
void enable(HWND dialog, int id, bool on);

}  // namespace xattrdlg
