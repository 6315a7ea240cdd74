// The list binding (see dslist.h): filling and drawing owner-drawn lists, the bound controls and
// their snapshot, adding, updating, deleting, moving and sorting rows with the order column kept
// numbered.
#include "model/dslist.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "framework/window/ctl.h"
#include "framework/window/dlg.h"
#include "framework/window/listhelp.h"
#include "model/gridbind.h"
#include "platform/gdi/gdi.h"
#include "platform/user/user.h"

namespace {

// Each control is bound to one Dataset, which dslist_dataset looks up from the window again on
// every call, so this code keeps no state of its own. List item i stands for row i: an operation
// changes the Dataset and the list together, and painting reads the cells from the row, not from
// the item text. Edits travel from the bound controls into a row through read_control, and back
// through dslist_show_cell. The Dataset's work_row holds the control values as last snapshotted;
// change detection compares against it, so operations that show or store a row take a new snapshot
// at the end.
constexpr int kLineUnits = 8;     // an item's height in dialog units
constexpr int kDrawText = 3000;   // characters of a cell drawn
constexpr int kCellGap = 2;       // pixels left free at the right of each drawn cell

bool is_grid(HWND dialog, int id) { return grid_is_grid(dialog, id) != 0; }

// The whole text of a cell (its length is bounded by the column's size).
std::string cell_text(const DatasetRow* row, int column, int max = -1) {
    // With no max, the room is at least 64 characters, because a number's text is longer than its
    // bytes: a CT_INT has size 4, but -2147483648 needs 11 characters. The extra character is for
    // the terminator that ds_row_get_text writes.
    const DatasetColumn* c = ds_column(row->dataset, column);
    const int room = max >= 0 ? max : std::max(c ? c->size : 0, 64);
    std::string text(static_cast<std::size_t>(room) + 1, '\0');
    ds_row_get_text(row, column, text.data(), room);
    // Cuts the string at the terminator. Otherwise its size would be the whole room, and both the
    // comparison with the snapshot and the length given to DrawTextA would include the padding.
    text.resize(std::strlen(text.c_str()));
    return text;
}

// Reads one bound control into a cell.
void read_control(HWND dialog, DatasetRow* row, int column) {
    // The column must have a nonzero link; callers check this or match the link first. A check box
    // gives the Dataset's own true or false character in a CT_FLAG column and "1" or "0" in other
    // types.
    const DatasetColumn* c = ds_column(row->dataset, column);
    if (ctl_is_check_button(dialog, c->link)) {
        const bool on = IsDlgButtonChecked(dialog, c->link) == BST_CHECKED;
        if (ct_kind(c->type) == CT_FLAG) ds_row_set_flag(row, column, on);
        else ds_row_set_text(row, column, on ? "1" : "0");
        return;
    }
    // Sized by width, the characters of the value as text, and not by size, the bytes of the
    // stored value. The one extra character holds the terminator, and a negative width counts as
    // 0.
    std::vector<char> text(static_cast<std::size_t>(std::max(c->width, 0)) + 1, 0);
    ctl_get_text(dialog, c->link, text.data(), c->width);
    ds_row_set_text(row, column, text.data());
}

// The order column's control as a position 1..limit: 0 after the validation message.
int typed_position(HWND dialog, const DatasetColumn& order, int limit, int fallback) {
    // Positions start at 1, which leaves 0 free to mean rejected, so callers can test the result
    // directly. The fallback is handed to ctl_get_int for the value.
    if (!ctl_validate_int(dialog, order.link, VALIDATE_RANGE, 1, limit)) return 0;
    int p = fallback;
    ctl_get_int(dialog, order.link, &p, fallback);
    return p;
}

// Rewrites the item texts of rows first..last keeping the selection, with redraw off.
void rewrite_items(HWND dialog, int id, const Dataset* ds, int first, int last) {
    const HWND list = GetDlgItem(dialog, id);
    // The selection is read before the items are replaced and set again before redraw returns, so
    // callers that want a new selection must set it before calling this.
    const int selected = listbox_selection(dialog, id);
    SendMessageA(list, WM_SETREDRAW, FALSE, 0);
    for (int i = first; i <= last; ++i) {
        char text[2];
        dslist_item_text_at(text, ds, i);
        listbox_replace_batch(dialog, id, i, text);
    }
    if (selected >= 0) listbox_select(dialog, id, selected);
    SendMessageA(list, WM_SETREDRAW, TRUE, 0);
}

void repaint(HWND dialog, int id) { InvalidateRect(GetDlgItem(dialog, id), nullptr, TRUE); }

// Reads all the bound controls into a temporary row and compares it with the snapshot as text,
// column by column. only_control limits the comparison to one control id; 0 compares every bound
// column. Without a snapshot, or without memory for the row, the answer is false. Blob columns
// cannot show a difference here, since ds_row_set_text stores nothing for them;
// dslist_mark_changed can report those edits.
bool changed_against_snapshot(HWND dialog, const Dataset* ds, int only_control) {
    if (!ds->work_row) return false;
    DatasetRow* fresh = ds_row_new(const_cast<Dataset*>(ds));
    if (!fresh) return false;
    dslist_read_controls(dialog, fresh);
    bool changed = false;
    for (int i = 0; i < ds_column_count(ds) && !changed; ++i) {
        const int link = ds_column(ds, i)->link;
        if (!link || (only_control && link != only_control)) continue;
        changed = cell_text(ds->work_row, i) != cell_text(fresh, i);
    }
    ds_row_free(fresh);
    return changed;
}

}  // namespace

// ---- Binding and filling ------------------------------------------------------------------------

Dataset* dslist_dataset(HWND dialog, int id) {
    const HWND h = dialog ? GetDlgItem(dialog, id) : 0;
    return h ? static_cast<Dataset*>(dlg_bound_data(h)) : nullptr;
}

// The Dataset must be bound before the snapshot, which finds it through the window. Only a list
// gets items here; a grid is left unfilled.
int dslist_attach(HWND dialog, int id, Dataset* ds) {
    if (!ds) return 0;
    dlg_bind_with(GetDlgItem(dialog, id), ds);
    if (!is_grid(dialog, id)) dslist_fill(dialog, id, ds);
    dslist_snapshot(dialog, id);
    return 1;
}

// Empties the list first and then adds exactly one item per row in row order, which sets up the
// match between item index and row index that drawing and selection depend on.
void dslist_fill(HWND dialog, int id, Dataset* ds) {
    if (!ds) return;
    SendDlgItemMessageA(dialog, id, LB_RESETCONTENT, 0, 0);
    const int n = ds_row_count(ds);
    for (int i = 0; i < n; ++i) {
        char text[2];
        dslist_item_text_at(text, ds, i);
        listbox_add(dialog, id, text);
    }
}

// ds_free_rows also frees the removed rows and the snapshot, so afterwards dslist_has_changes and
// dslist_controls_changed both give 0 until there is something new to report.
int dslist_clear(HWND dialog, int id) {
    ds_free_rows(dslist_dataset(dialog, id));
    if (!is_grid(dialog, id)) SendDlgItemMessageA(dialog, id, LB_RESETCONTENT, 0, 0);
    return 1;
}

// Writes only the first character and a terminator, so out needs two bytes. The text comes from
// the sort column, or, when that is not a valid index, from the first column that is not CT_ORDER.
// With sort_column -1 and the columns order 3 and name "Invoice", the result is "I". A null row,
// or a Dataset with only order columns, gives an empty text.
void dslist_item_text(char* out, const DatasetRow* row) {
    if (!out) return;
    out[0] = 0;
    if (!row || !row->dataset) return;
    const Dataset* ds = row->dataset;
    int column = ds->sort_column;
    if (column < 0 || column >= ds_column_count(ds)) {
        column = -1;
        for (int i = 0; i < ds_column_count(ds) && column < 0; ++i)
            if (ds_column(ds, i)->type != CT_ORDER) column = i;
        if (column < 0) return;
    }
    const std::string text = cell_text(row, column);
    out[0] = text.empty() ? 0 : text[0];
    out[1] = 0;
}

void dslist_item_text_at(char* out, const Dataset* ds, int row) {
    if (out) out[0] = 0;
    dslist_item_text(out, ds_row(ds, row));
}

// ---- Drawing ------------------------------------------------------------------------------------

int dslist_on_owner_draw(HWND dialog, UINT message, WPARAM, LPARAM lparam) {
    if (message == WM_DRAWITEM) {
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lparam);
        if (!item || (item->CtlType != ODT_LISTBOX && item->CtlType != ODT_COMBOBOX)) return 0;
        // An item number of -1 means the list has no item to draw, so only the focus is shown and
        // no row is looked up.
        if (static_cast<int>(item->itemID) == -1) {
            ctl_draw_item_focus(item, 0);
            return 0;
        }
        // The actions are tested in this order because a full draw paints over the whole item: the
        // focus must be drawn after the row, and only when the item has it.
        if (item->itemAction & ODA_DRAWENTIRE) {
            dslist_draw_row(dialog, item);
            if (item->itemState & ODS_FOCUS) ctl_draw_item_focus(item, 0);
        } else if (item->itemAction & ODA_SELECT) {
            dslist_draw_row(dialog, item);
        } else if (item->itemAction & ODA_FOCUS) {
            ctl_draw_item_focus(item, 0);
        }
        return 1;
    }
    if (message == WM_MEASUREITEM) {
        auto* item = reinterpret_cast<MEASUREITEMSTRUCT*>(lparam);
        if (!item || (item->CtlType != ODT_LISTBOX && item->CtlType != ODT_COMBOBOX)) return 0;
        // Vertical dialog units are eighths of the dialog font's character height, so 8 units make
        // one text line. With a base height of 16 pixels, MapDialogRect turns the bottom 8 into 8
        // * 16 / 8 = 16.
        RECT r{0, 0, kLineUnits, kLineUnits};
        MapDialogRect(dialog, &r);
        item->itemHeight = static_cast<UINT>(r.bottom);
        return 1;
    }
    return 0;
}

void dslist_draw_row(HWND dialog, const DRAWITEMSTRUCT* item) {
    const Dataset* ds = item ? dslist_dataset(dialog, static_cast<int>(item->CtlID)) : nullptr;
    if (!ds || static_cast<int>(item->itemID) < 0) return;
    // The background comes first, since the cell texts are then drawn transparently on top of it.
    ctl_draw_item_selection(item, 0, 1);
    const DatasetRow* row = ds_row(ds, static_cast<int>(item->itemID));
    if (!row) return;
    const bool selected = (item->itemState & ODS_SELECTED) != 0;
    // The cells use the dialog's font because their widths are in dialog units, which
    // MapDialogRect scales by that same font. A result of 0 leaves the device context's font as it
    // is.
    const auto font = static_cast<HGDIOBJ>(SendMessageA(dialog, WM_GETFONT, 0, 0));
    const HGDIOBJ old_font = font ? SelectObject(item->hDC, font) : 0;
    SetBkMode(item->hDC, TRANSPARENT);
    SetTextColor(item->hDC, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    int x = 0;
    for (int i = 0; i < ds_column_count(ds); ++i) {
        const DatasetColumn* c = ds_column(ds, i);
        if (!c->display_width) continue;
        // x stays in dialog units and is mapped afresh for each cell, so rounding does not add up
        // across columns. With display widths 40 and 60 and 2 pixels per unit, the second cell
        // maps to 80..200; after the gap it ends at 198, plus the item's left edge.
        RECT r{x, 0, x + c->display_width, kLineUnits};
        MapDialogRect(dialog, &r);
        r.left += item->rcItem.left;
        r.right += item->rcItem.left - kCellGap;
        r.top = item->rcItem.top;
        r.bottom = item->rcItem.bottom;
        const std::string text = cell_text(row, i, kDrawText);
        DrawTextA(item->hDC, text.c_str(), static_cast<int>(text.size()), &r, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);
        x += c->display_width;
    }
    // The device context belongs to the list, so its former font is put back before returning.
    if (old_font) SelectObject(item->hDC, old_font);
}

// ---- Showing and storing --------------------------------------------------------------------

void dslist_show_cell(HWND dialog, const DatasetRow* row, int column, int max) {
    const DatasetColumn* c = row ? ds_column(row->dataset, column) : nullptr;
    if (!c || !c->link) return;
    const std::string text = cell_text(row, column, max);
    if (ctl_is_check_button(dialog, c->link)) {
        // Accepts both forms a checked cell can have: '*', the default true character of a flag,
        // and the '1' that read_control stores in other column types. An empty text reads as a
        // terminator here and unchecks the box.
        CheckDlgButton(dialog, c->link, text[0] == '*' || text[0] == '1' ? BST_CHECKED : BST_UNCHECKED);
    } else if (ctl_is_combo(dialog, c->link)) {
        ctl_set_text(dialog, c->link, text.c_str());
        combo_select_text(dialog, c->link, text.c_str(), c->width);
    } else {
        ctl_set_text(dialog, c->link, text.c_str());
    }
}

// Fills the controls, selects the row and takes the snapshot last, so that the values just shown
// count as unchanged. A row index out of range changes nothing and still gives 1; 0 means only
// that no Dataset is bound.
int dslist_show_row(HWND dialog, int id, int row) {
    const Dataset* ds = dslist_dataset(dialog, id);
    if (!ds) return 0;
    const DatasetRow* r = row >= 0 ? ds_row(ds, row) : nullptr;
    if (!r) return 1;
    for (int i = 0; i < ds_column_count(ds); ++i) dslist_show_cell(dialog, r, i, -1);
    if (is_grid(dialog, id)) grid_goto_row(dialog, id, row);
    else listbox_select(dialog, id, row);
    dslist_snapshot(dialog, id);
    return 1;
}

int dslist_show_current(HWND dialog, int id) {
    if (!dslist_dataset(dialog, id)) return 0;
    const int row = listbox_selection(dialog, id);
    return row < 0 ? 0 : dslist_show_row(dialog, id, row);
}

int dslist_show_field(HWND dialog, int id, int row, int control) {
    const Dataset* ds = dslist_dataset(dialog, id);
    if (!ds) return 0;
    if (const DatasetRow* r = ds_row(ds, row))
        for (int i = 0; i < ds_column_count(ds); ++i)
            if (ds_column(ds, i)->link == control) {
                // For a combo box only the text is set; dslist_show_cell would also select the
                // matching entry in its list.
                if (ctl_is_combo(dialog, control)) ctl_set_text(dialog, control, cell_text(r, i).c_str());
                else dslist_show_cell(dialog, r, i, -1);
            }
    return 1;
}

// Stores into the first column linked to the control and stops there. Unlike dslist_store_row, it
// neither validates an order position nor sets ROW_CHANGED itself.
int dslist_store_field(HWND dialog, int id, int row, int control) {
    const Dataset* ds = dslist_dataset(dialog, id);
    if (!ds) return 0;
    if (DatasetRow* r = ds_row(ds, row))
        for (int i = 0; i < ds_column_count(ds); ++i)
            if (ds_column(ds, i)->link == control) {
                read_control(dialog, r, i);
                break;
            }
    return 1;
}

// Order columns are read here as plain text, without the range check and its message, so taking a
// snapshot or testing for changes does not interrupt the user. A null row gives 0.
int dslist_read_controls(HWND dialog, DatasetRow* row) {
    if (!row || !row->dataset) return 0;
    for (int i = 0; i < ds_column_count(row->dataset); ++i)
        if (ds_column(row->dataset, i)->link) read_control(dialog, row, i);
    return 1;
}

// row is both input and output: it comes back as the index the user asked for in the order
// control, while the row itself is not moved. With 5 rows, index 1 and a typed 4, the order cell
// becomes 4 and *row becomes 3; dslist_update_row then does the move. A rejected position gives 0,
// leaves *row alone and does not set ROW_CHANGED.
int dslist_store_row(HWND dialog, int id, int* row) {
    Dataset* ds = dslist_dataset(dialog, id);
    if (!ds || !row) return 1;
    DatasetRow* r = ds_row(ds, *row);
    if (!r) return 1;
    int result = 1;
    for (int i = 0; i < ds_column_count(ds); ++i) {
        const DatasetColumn* c = ds_column(ds, i);
        if (!c->link) continue;
        if (c->type == CT_ORDER) {
            if (const int p = typed_position(dialog, *c, ds_row_count(ds), *row + 1)) {
                *row = p - 1;
                ds_row_set_int(r, i, p);
            } else {
                result = 0;
            }
        } else {
            read_control(dialog, r, i);
        }
    }
    if (result) r->flags |= ROW_CHANGED;
    return result;
}

int dslist_snapshot(HWND dialog, int id) {
    Dataset* ds = dslist_dataset(dialog, id);
    if (!ds) return 0;
    // The old snapshot goes first, and any ROW_DIRTY mark goes with it. If the new row cannot be
    // had, work_row stays null, dslist_read_controls ignores it, and change detection reports no
    // changes.
    ds_row_free(ds->work_row);
    ds->work_row = ds_row_new(ds);
    dslist_read_controls(dialog, ds->work_row);
    return 1;
}

// ---- Change detection -----------------------------------------------------------------------

int dslist_controls_changed(HWND dialog, int id) {
    const Dataset* ds = dslist_dataset(dialog, id);
    if (!ds || !ds->work_row) return 0;
    // The mark set by dslist_mark_changed wins over the comparison and lasts until the next
    // snapshot. dslist_control_changed does not look at it.
    if (ds->work_row->flags & ROW_DIRTY) return 1;
    return changed_against_snapshot(dialog, ds, 0) ? 1 : 0;
}

int dslist_control_changed(HWND dialog, int id, int control) {
    const Dataset* ds = dslist_dataset(dialog, id);
    return ds && changed_against_snapshot(dialog, ds, control) ? 1 : 0;
}

void dslist_mark_changed(HWND dialog, int id) {
    if (Dataset* ds = dslist_dataset(dialog, id); ds && ds->work_row) ds->work_row->flags |= ROW_DIRTY;
}

int dslist_has_changes(HWND dialog, int id) {
    const Dataset* ds = dslist_dataset(dialog, id);
    if (!ds) return 0;
    // Deleted rows are kept in the removed list, so a deletion counts as a change even when no
    // remaining row has a flag.
    if (ds_removed_count(ds) > 0) return 1;
    for (int i = 0; i < ds_row_count(ds); ++i)
        if (ds_row(ds, i)->flags & (ROW_NEW | ROW_CHANGED)) return 1;
    return 0;
}

// ---- Row operations -------------------------------------------------------------------------

int dslist_add_row(HWND dialog, int id) {
    Dataset* ds = dslist_dataset(dialog, id);
    if (!ds) return 0;
    const int n = ds_row_count(ds);
    int p = n;
    DatasetRow* row = ds_row_new(ds);
    if (!row) return 0;
    bool valid = true;
    for (int i = 0; i < ds_column_count(ds); ++i) {
        const DatasetColumn* c = ds_column(ds, i);
        if (c->type == CT_ORDER) {
            if (c->link) {
                // The limit is n + 1, since a new row may also go after the last one. With 5 rows
                // and a typed 3, p is 2, the order cell gets 3 and the row goes in at index 2.
                if (const int typed = typed_position(dialog, *c, n + 1, n + 1)) p = typed - 1;
                else valid = false;
            }
            ds_row_set_int(row, i, p + 1);
        } else if (c->link) {
            read_control(dialog, row, i);
        }
    }
    if (!valid) {
        // The row was not added: it is freed here rather than left behind.
        ds_row_free(row);
        dslist_snapshot(dialog, id);
        return 1;
    }
    row->flags |= ROW_NEW;
    char text[2];
    dslist_item_text(text, row);
    const HWND list = GetDlgItem(dialog, id);
    if (ds->sort_column < 0) {
        if (p == n) {
            ds_append_row(ds, row);
            listbox_add(dialog, id, text);
            listbox_select(dialog, id, n);
        } else {
            ds_insert_row(ds, p, row);
            listbox_select(dialog, id, p);
            SendMessageA(list, WM_SETREDRAW, FALSE, 0);
            listbox_insert(dialog, id, p, text);
            // The new row already has its number, so renumbering starts at the row after it. In
            // the example of 5 rows and position 3, the rows pushed to indexes 3 to 5 get new
            // numbers.
            dslist_renumber_from(dialog, id, p + 1);
            SendMessageA(list, WM_SETREDRAW, TRUE, 0);
            listbox_select(dialog, id, p);
            repaint(dialog, id);
        }
    } else {
        SendMessageA(list, WM_SETREDRAW, FALSE, 0);
        ds_append_row(ds, row);
        listbox_add(dialog, id, text);
        // The new row is made current before sorting, and the selection is then taken from
        // current_row; this relies on ds_sort keeping current_row on the same row as it moves.
        ds->current_row = n;
        const int m = ds_sort(ds);
        listbox_select(dialog, id, ds->current_row);
        SendMessageA(list, WM_SETREDRAW, TRUE, 0);
        // The sort result is the first index that moved, so everything from there to the end is
        // redrawn. With -1 the new row stayed last, and its own item is enough.
        if (m != -1) dslist_redraw_range(dialog, id, m, -1);
        else dslist_redraw_range(dialog, id, n, n);
    }
    dslist_snapshot(dialog, id);
    return 1;
}

// Stores the controls into row a, then moves it to the typed position, or sorts again when a sort
// column is set. The snapshot at the end is taken even when the position was rejected.
int dslist_update_row(HWND dialog, int id, int a) {
    Dataset* ds = dslist_dataset(dialog, id);
    if (!ds) return 0;
    int q = a;
    if (ds_row_count(ds) > 0 && dslist_store_row(dialog, id, &q)) {
        const HWND list = GetDlgItem(dialog, id);
        char text[2];
        // The text is taken while the row is still at index a; after the move, that index holds
        // another row.
        dslist_item_text_at(text, ds, a);
        if (ds->sort_column < 0) {
            if (q == a) {
                listbox_replace(dialog, id, a, text);
                listbox_select(dialog, id, a);
            } else {
                listbox_select(dialog, id, q < a ? q : std::min(q + 1, ds_row_count(ds) - 1));
                SendMessageA(list, WM_SETREDRAW, FALSE, 0);
                // ds_move_row counts the target after the removal, which matches deleting item a
                // and then inserting at q, so rows and items stay in step.
                ds_move_row(ds, a, q);
                SendMessageA(list, LB_DELETESTRING, static_cast<WPARAM>(a), 0);
                listbox_insert(dialog, id, q, text);
                listbox_select(dialog, id, q);
                // Only rows from the smaller of the two indexes on can have a new number. Moving
                // from 1 to 3 leaves row 0 untouched.
                dslist_renumber_from(dialog, id, std::min(a, q));
                SendMessageA(list, WM_SETREDRAW, TRUE, 0);
                repaint(dialog, id);
            }
        } else {
            SendMessageA(list, WM_SETREDRAW, FALSE, 0);
            ds->current_row = a;
            const int m = ds_sort(ds);
            listbox_select(dialog, id, ds->current_row);
            SendMessageA(list, WM_SETREDRAW, TRUE, 0);
            // The row did not move, but its cells may have changed, so its item is still redrawn.
            if (m == -1) dslist_redraw_range(dialog, id, a, a);
            else dslist_redraw_range(dialog, id, m, -1);
        }
    }
    dslist_snapshot(dialog, id);
    return 1;
}

int dslist_update_current(HWND dialog, int id) {
    if (!dslist_dataset(dialog, id)) return 0;
    return dslist_update_row(dialog, id, listbox_selection(dialog, id));
}

int dslist_delete_row(HWND dialog, int id, int a) {
    Dataset* ds = dslist_dataset(dialog, id);
    if (!ds) return 0;
    const int n = ds_row_count(ds);
    if (n == 0 || a < 0 || a >= n) return 1;
    // The row goes to the removed list instead of being freed, so dslist_has_changes can still see
    // the deletion.
    ds_remove_row(ds, a);
    SendDlgItemMessageA(dialog, id, LB_DELETESTRING, static_cast<WPARAM>(a), 0);
    // The next row has slid into index a and is selected; after deleting the last row the one
    // before it is. With 3 rows, deleting index 1 selects 1 and deleting index 2 selects 1.
    // Deleting the sole row selects nothing.
    if (a < n - 1) listbox_select(dialog, id, a);
    else if (a > 0) listbox_select(dialog, id, a - 1);
    dslist_renumber_from(dialog, id, a);
    repaint(dialog, id);
    return 1;
}

int dslist_delete_current(HWND dialog, int id) {
    if (!dslist_dataset(dialog, id)) return 0;
    return dslist_delete_row(dialog, id, listbox_selection(dialog, id));
}

namespace {

// Moves the selected row one place, with step -1 or 1. The selection is tested as well as the
// target, since no selection (-1) with step 1 would give the valid index 0. At either end nothing
// happens and the result is still 1.
int move_by(HWND dialog, int id, int step) {
    Dataset* ds = dslist_dataset(dialog, id);
    if (!ds) return 0;
    const int a = listbox_selection(dialog, id);
    const int b = a + step;
    if (a < 0 || b < 0 || b >= ds_row_count(ds)) return 1;
    ds_move_row(ds, a, b);
    if (is_grid(dialog, id)) {
        ds_renumber(ds, std::min(a, b));
        grid_redisplay(dialog, id);
        grid_load_controls(dialog, id, a);
        // The setting names neither a dialog nor a control, so it must be switched off again right
        // after the row change it covers.
        grid_set_quiet(1);
        grid_goto_row(dialog, id, b);
        grid_set_quiet(0);
    } else {
        // Selected before renumbering, because rewrite_items restores whatever selection it finds.
        listbox_select(dialog, id, b);
        dslist_renumber_from(dialog, id, std::min(a, b));
        repaint(dialog, id);
    }
    return 1;
}

}  // namespace

int dslist_move_up(HWND dialog, int id) { return move_by(dialog, id, -1); }
int dslist_move_down(HWND dialog, int id) { return move_by(dialog, id, 1); }

int dslist_sort_by(HWND dialog, int id, int column) {
    Dataset* ds = dslist_dataset(dialog, id);
    if (!ds) return 0;
    // Choosing the current sort column again does nothing; it does not reverse the order.
    if (ds_row_count(ds) == 0 || column < 0 || column >= ds_column_count(ds) || column == ds->sort_column) return 1;
    ds->sort_column = column;
    ds->current_row = listbox_selection(dialog, id);
    ds_sort(ds);
    listbox_select(dialog, id, ds->current_row);
    dslist_redraw_range(dialog, id, 0, -1);
    return 1;
}

int dslist_renumber_from(HWND dialog, int id, int row) {
    Dataset* ds = dslist_dataset(dialog, id);
    if (!ds) return 0;
    ds_renumber(ds, row);
    // row may equal the row count, as after deleting the last row, and then there is no item to
    // rewrite. A grid gets only its cells renumbered here, so its display is the caller's to
    // refresh.
    if (!is_grid(dialog, id) && row < ds_row_count(ds)) rewrite_items(dialog, id, ds, std::max(row, 0), ds_row_count(ds) - 1);
    return 1;
}

// A negative first or last stands for the last row, so 0, -1 covers all rows. An index past the
// end gives 0 without drawing.
int dslist_redraw_range(HWND dialog, int id, int first, int last) {
    const Dataset* ds = dslist_dataset(dialog, id);
    const int n = ds_row_count(ds);
    if (!ds || n == 0) return 0;
    if (first < 0) first = n - 1;
    if (last < 0) last = n - 1;
    if (first >= n || last >= n) return 0;
    if (is_grid(dialog, id)) grid_redisplay(dialog, id);
    else rewrite_items(dialog, id, ds, first, last);
    repaint(dialog, id);
    return 1;
}

int dslist_redraw_current(HWND dialog, int id) {
    if (!dslist_dataset(dialog, id)) return 0;
    const int row = listbox_selection(dialog, id);
    if (row < 0) return 0;
    if (is_grid(dialog, id)) {
        grid_refresh_current(dialog, id);
    } else {
        RECT r;
        // Only the rectangle of the selected item is invalidated, and only when the list could
        // supply it, since r is otherwise unset.
        if (SendDlgItemMessageA(dialog, id, LB_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&r)) != LB_ERR)
            InvalidateRect(GetDlgItem(dialog, id), &r, TRUE);
    }
    return 1;
}

// ---- Selection ------------------------------------------------------------------------------

DatasetRow* dslist_current_row(HWND dialog, int id) {
    const Dataset* ds = dslist_dataset(dialog, id);
    if (!ds || ds_row_count(ds) == 0) return nullptr;
    const int row = listbox_selection(dialog, id);
    return row < 0 ? nullptr : ds_row(ds, row);
}

void* dslist_current_object(HWND dialog, int id) {
    const DatasetRow* row = dslist_current_row(dialog, id);
    return row ? row->object : nullptr;
}

// Without a selected row nothing is stored, yet the result is 1. The row only points to the object
// and does not own it.
int dslist_set_current_object(HWND dialog, int id, void* object) {
    if (!dslist_dataset(dialog, id)) return 0;
    if (DatasetRow* row = dslist_current_row(dialog, id)) row->object = object;
    return 1;
}
