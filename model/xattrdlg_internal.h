// What the extended-attribute dialogs' procedures share inside the model library.
#pragma once

#include <cstring>

#include "model/dataset.h"
#include "platform/types.h"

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
void limit_text(HWND dialog, int id, int max);
void enable(HWND dialog, int id, bool on);

}  // namespace xattrdlg
