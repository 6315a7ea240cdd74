// List box and combo box helpers, addressed by dialog and control id.
//
// Item indexes are 0-based, -1 meaning none. Where a buffer and a size are given, the size counts
// characters and the buffer holds size + 1 bytes. Several list-box operations also take the grid
// control of the model dictionary in place of a list box (dlg_grid_is_grid, dlg.h): its row count,
// current row and moves are asked of the grid.
//
// The six move buttons of list dialogs are kept enabled according to the selected position.
#pragma once

#include "platform/types.h"

// Move buttons (and their bitmaps).
inline constexpr int LIST_BTN_NEXT = 20024;   // "BTN_NEXT"
inline constexpr int LIST_BTN_PREV = 20025;   // "BTN_PREV"
inline constexpr int LIST_BTN_FIRST = 20026;  // "BTN_FIRST"
inline constexpr int LIST_BTN_LAST = 20027;   // "BTN_LAST"
inline constexpr int LIST_BTN_UP = 20028;     // "BTN_UP"
inline constexpr int LIST_BTN_DOWN = 20029;   // "BTN_DOWN"

// The number of rows of a grid (its row-count message 1054) or of items of a list box.
int list_item_count(HWND dialog, int id);

// ---- List boxes ----

void listbox_add(HWND dialog, int id, const char* text);  // sorted in a sorted list box
void listbox_insert(HWND dialog, int id, int index, const char* text);
// 1 when an item equals the text exactly; items longer than max never match.
int listbox_contains(HWND dialog, int id, const char* text, int max);
// 0 for a null buffer, a size of 0, an index outside the items, or an item longer than size
// characters (the buffer is then left as it was); else the item's text and 1.
int listbox_get_text(HWND dialog, int id, int index, char* buffer, int size);
// The selected item's text; the buffer is emptied first. 0 when nothing is selected.
int listbox_current_text(HWND dialog, int id, char* buffer, int size);
// Replaces the item at the index (delete with redrawing off, redrawing on, insert). 0 for a null
// text or an index that is not an item.
int listbox_replace(HWND dialog, int id, int index, const char* text);
// The same, redrawing stays off: the caller turns it on after a series of replacements.
int listbox_replace_batch(HWND dialog, int id, int index, const char* text);
int listbox_replace_current(HWND dialog, int id, const char* text);  // 0 when nothing is selected
// The selected index (a grid's current row), or -1.
int listbox_selection(HWND dialog, int id);
// Selects the index: 1 when that worked; else the previous selection is selected again and 0.
// A grid is moved to the row (1).
int listbox_select(HWND dialog, int id, int index);
// Selects the first item, searching from the second one onward and wrapping around, whose text
// begins with the text (case ignored). Answers listbox_selection.
int listbox_select_prefix(HWND dialog, int id, const char* text);
// Multiple-selection list boxes: the number of selected items (0 when it cannot tell), and a new
// block (mem_alloc; the caller frees it) of that many 32-bit indexes, null when none.
int listbox_sel_count(HWND dialog, int id);
std::int32_t* listbox_sel_items(HWND dialog, int id);
// Enables and disables the six move buttons for the list's count and selection.
void listbox_update_move_buttons(HWND dialog, int id);
// Moves the selection as the button (next, previous, first, last) says; 1 when it moved.
int listbox_move_selection(HWND dialog, int id, int button_id);

// ---- Combo boxes (the same rules on their list part) ----

void combo_add(HWND dialog, int id, const char* text);
void combo_insert(HWND dialog, int id, int index, const char* text);
int combo_contains(HWND dialog, int id, const char* text, int max);
int combo_get_text(HWND dialog, int id, int index, char* buffer, int size);
int combo_current_text(HWND dialog, int id, char* buffer, int size);
int combo_selection(HWND dialog, int id);
int combo_select(HWND dialog, int id, int index);
// The index of the first item equal to the text (items longer than max skipped), after selecting
// it; -1 for a null text or when no item matches.
int combo_select_text(HWND dialog, int id, const char* text, int max);
