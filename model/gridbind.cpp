// The grid binding (see gridbind.h): row images, row requests, the grid's notifications, loading
// and storing the bound controls, and the check protocol around every move.
#include "model/gridbind.h"

#include <cstring>
#include <vector>

#include "framework/base/mem.h"
#include "framework/window/ctl.h"
#include "framework/window/dlg.h"
#include "framework/window/listhelp.h"
#include "model/dslist.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/codepage.h"
#include "platform/user/user.h"

namespace {

constexpr int kCellText = 1024;  // characters of a cell or control text read at once
constexpr int kNameBuffer = 36;  // GM_GETCOLUMNNAME buffer
// GetClassNameA cuts a longer name to fit, so the buffer must stay longer than kGridClassName or
// the comparison in grid_is_grid could never match.
constexpr int kClassBuffer = 20;

// Flags shared by all grids (see the header's protocol); they survive from dialog to dialog.
struct GridBindingState {
    // While set, on_row_leave skips validating and storing and only sends GBN_REFRESH. That
    // handler also clears it, so a value left set covers just the next row-leave notification.
    bool quiet = false;
    // One-shot: grid_fill turns it back on after a fill that ran with it off, so
    // grid_set_fill_edit(0) holds for the next fill only.
    bool edit_after_fill = true;
    // Set by grid_put_row around its GM_INSERTROW, so that check and append notifications raised
    // by our own insertion do not validate or create a second row.
    bool filling = false;
    // Raised when a value in the sort column changes or on GN_RESORT, and acted on at GN_SETTLED.
    bool resort_pending = false;
    // Set when GN_CHECKROW finds the current row valid and used up by on_append: one passed check
    // allows one appended row.
    bool row_checked = false;
    // Control id of the grid that last sent GN_APPENDROW, or 0. on_row_leave uses it to recognise
    // an appended row that was left empty.
    int append_grid = 0;
};
GridBindingState g;

HWND grid_of(HWND dialog, int id) { return dialog ? GetDlgItem(dialog, id) : 0; }

// A missing dialog or control gives 0, which callers cannot tell from a genuine answer of 0, such
// as current row 0.
LRESULT gsend(HWND dialog, int id, UINT message, WPARAM wp = 0, LPARAM lp = 0) {
    const HWND grid = grid_of(dialog, id);
    return grid ? SendMessageA(grid, message, wp, lp) : 0;
}

// The same, with quiet set around it: the row-leave notification it may cause only refreshes.
void gsend_quiet(HWND dialog, int id, UINT message, WPARAM wp, LPARAM lp) {
    g.quiet = true;
    gsend(dialog, id, message, wp, lp);
    g.quiet = false;
}

// Makes a cell current and scrolls it into view without the row-leave checks. grid_focus_field
// depends on this: a normal move back to a faulty row could start validation again from inside a
// failed validation.
void move_quiet(HWND dialog, int id, int col, int row) {
    g.quiet = true;
    gsend(dialog, id, GM_SETCURCELL, static_cast<WPARAM>(col), row);
    gsend(dialog, id, GM_SHOWCELL, static_cast<WPARAM>(col), row);
    g.quiet = false;
}

// Sends a GBN_ message with the grid's id in wParam and hands back the dialog's answer, which
// validate and grid_store_controls act on.
LRESULT tell_dialog(HWND dialog, int id, UINT message, LPARAM lp) {
    return SendMessageA(dialog, message, static_cast<WPARAM>(id), lp);
}

// Asks the dialog whether the row may be left. The answer is GRID_ROW_VALID or the place to
// correct, in the form grid_focus_field takes: a dataset column if below the column count,
// otherwise a control id. With 5 columns, 3 means column 3 and 101 means control 101. Only the low
// 16 bits of the row travel, so -1 arrives as 65535.
LRESULT validate(HWND dialog, int id, int row) {
    return tell_dialog(dialog, id, GBN_VALIDATE, static_cast<LPARAM>(row & 0xFFFF)) & 0xFFFF;
}

int cur_col(HWND dialog, int id) { return static_cast<int>(gsend(dialog, id, GM_GETCURCOL) & 0xFFFF); }

// The one test of whether a column exists in the grid. Column set-up, the index mapping, the image
// size and the packing all use it and must agree, or cells would land in the wrong grid columns.
bool shown(const DatasetColumn& c) { return c.display_width != 0 && c.type != CT_ORDER; }

// Bytes of a column's cell in a row image.
int image_bytes(const DatasetColumn& c) {
    // Text gets one extra byte for a terminator that the dataset cell need not have, and a flag
    // grows from a character to a 32-bit integer. grid_pack_row advances by these sizes, so both
    // must change together.
    switch (ct_kind(c.type)) {
    case CT_TEXT: return c.size + 1;
    case CT_SHORT: case CT_INT: case CT_LONG: case CT_REAL: return c.size;
    case CT_CHAR: return 1;
    case CT_FLAG: return 4;
    default: return 0;
    }
}

// The range test relies on the cell kinds from CT_TEXT to CT_FLAG having consecutive values. Other
// kinds are given to the grid as 0.
int grid_type(int type) {
    const int k = ct_kind(type);
    return k >= CT_TEXT && k <= CT_FLAG ? k : 0;
}

// The image of a row in a buffer of its own size.
std::vector<std::uint8_t> image_of(const DatasetRow* row) {
    // The extra byte keeps data() usable when no column is shown and the image size is 0.
    std::vector<std::uint8_t> image(static_cast<std::size_t>(grid_image_size_of(row ? row->dataset : nullptr)) + 1, 0);
    grid_pack_row(0, image.data(), row);
    return image;
}

// Stores a grid cell value (image form) into column d of the row, as the grid edit gave it.
void store_value(DatasetRow* row, int d, const std::uint8_t* value) {
    const DatasetColumn* c = ds_column(row->dataset, d);
    if (!c) return;
    switch (ct_kind(c->type)) {
    case CT_TEXT: {
        // The value is copied into a zero-filled buffer of exactly the column's size, so the bytes
        // after a short text are zeros and a text filling the whole column needs no terminator.
        std::vector<char> text(static_cast<std::size_t>(c->size), 0);
        std::memcpy(text.data(), value, strnlen(reinterpret_cast<const char*>(value), text.size()));
        ds_row_set(row, d, text.data(), c->size);
        break;
    }
    case CT_SHORT: case CT_INT: case CT_LONG: case CT_REAL: ds_row_set(row, d, value, c->size); break;
    case CT_CHAR: ds_row_set_char(row, d, static_cast<char>(value[0])); break;
    case CT_FLAG: {
        std::int32_t v = 0;
        std::memcpy(&v, value, sizeof v);
        // Only 1 counts as true; a value such as 2 is stored as false.
        ds_row_set_flag(row, d, v == 1);
        break;
    }
    default: return;
    }
    // Reached for the kinds stored above, even if the new value equals the old one. Callers that
    // care compare first with value_differs.
    row->flags |= ROW_CHANGED;
}

// Whether the grid's new value differs from the cell (GN_CELLCHANGED).
bool value_differs(const DatasetRow* row, int d, const std::uint8_t* value) {
    const DatasetColumn* c = ds_column(row->dataset, d);
    const std::uint8_t* cell = ds_row_values(row) + c->offset;
    switch (ct_kind(c->type)) {
    case CT_FLAG: {
        std::int32_t v = 0;
        std::memcpy(&v, value, sizeof v);
        // A cell holding some other character never counts as changed.
        return (cell[0] == static_cast<std::uint8_t>(row->dataset->true_char) && v == 0) ||
               (cell[0] == static_cast<std::uint8_t>(row->dataset->false_char) && v == 1);
    }
    case CT_SHORT: case CT_INT: case CT_LONG: case CT_REAL: return std::memcmp(cell, value, static_cast<std::size_t>(c->size)) != 0;
    default: {
        char old[kCellText + 1];
        ds_row_get_text(row, d, old, kCellText);
        // The comparison stops at the column's size, since store_value would keep no more than
        // that.
        return std::strncmp(reinterpret_cast<const char*>(value), old, static_cast<std::size_t>(c->size)) != 0;
    }
    }
}

// Takes over a cell the user edited. The event column and row are read from the grid rather than
// taken from the current cell, and the grid column is then mapped to its dataset column, because
// hidden columns shift the numbering.
void on_cell_changed(HWND dialog, int id, Dataset* ds) {
    const int c = static_cast<int>(gsend(dialog, id, GM_GETEVENTCOL) & 0xFFFF);
    const int r = static_cast<int>(gsend(dialog, id, GM_GETEVENTROW));
    const int kind = static_cast<int>(gsend(dialog, id, GM_GETCOLUMNKIND, static_cast<WPARAM>(c)) & 0xFFFF);
    std::uint8_t value[kCellText] = {};
    gsend(dialog, id, GM_GETCELL, 1, reinterpret_cast<LPARAM>(value));
    value[kCellText - 1] = 0;
    DatasetRow* row = ds_row(ds, r);
    const int d = grid_column_to_ds(ds, c);
    const DatasetColumn* col = ds_column(ds, d);
    if (!row || !col || !value_differs(row, d, value)) return;
    // A bound column is not written here: its linked control is notified instead, and the row gets
    // its values from the controls in grid_store_controls.
    if (kind == GRID_KIND_BOUND && col->link) {
        ctl_send_notify(dialog, col->link, 0xFFFF);
        return;
    }
    store_value(row, d, value);
    // Sorting waits for GN_SETTLED, so the rows do not change places while this notification is
    // still being handled.
    if (d == ds->sort_column) g.resort_pending = true;
}

// Checks and stores the row being left, then loads the controls from the row now current. In quiet
// mode only the refresh at the end is done. If the row is refused, the focus goes back to the
// faulty field and the grid is told to refuse the move.
void on_row_leave(HWND dialog, int id, Dataset* ds) {
    if (!g.quiet && ds) {
        const int r = static_cast<int>(gsend(dialog, id, GM_GETEVENTROW));
        if (const DatasetRow* row = ds_row(ds, r)) {
            // An empty row that the user appended and left is dropped again.
            if (!grid_row_touched(row) && g.append_grid == id && r == ds_row_count(ds) - 1) {
                // grid_remove_row reloads the controls and sends GBN_REFRESH itself, hence the
                // early return.
                grid_remove_row(dialog, id, r);
                g.append_grid = 0;
                return;
            }
            const int cur = static_cast<int>(gsend(dialog, id, GM_GETCURROW));
            // If the event row is still the current row, nothing has been left, so the dialog is
            // not asked; the controls are still stored and reloaded.
            const LRESULT v = r == cur ? GRID_ROW_VALID : validate(dialog, id, r);
            if (v == GRID_ROW_VALID) {
                // Storing must come before loading, because both use the same controls and loading
                // the new row first would overwrite what was typed for the old one.
                grid_store_controls(dialog, id, r);
                grid_load_controls(dialog, id, static_cast<int>(gsend(dialog, id, GM_GETCURROW)));
            } else {
                grid_focus_field(dialog, id, static_cast<int>(v), r);
                gsend(dialog, id, GM_REFUSEMOVE, 0, 1);
            }
        }
    }
    tell_dialog(dialog, id, GBN_REFRESH, 0);
    g.quiet = false;
}

// Answers the grid's own append by adding the matching row to the dataset. It needs a passed
// GN_CHECKROW beforehand and does nothing while grid_put_row is inserting, since add_row then adds
// the dataset row itself.
void on_append(HWND dialog, int id, Dataset* ds) {
    g.append_grid = id;
    if (!g.row_checked || g.filling || !ds) return;
    g.row_checked = false;
    // The count before the append is the index of the new row: with 3 rows present it becomes row
    // 3, and renumbering starts there.
    const int n = ds_row_count(ds);
    DatasetRow* row = ds_row_new(ds);
    if (!row) return;
    row->flags = ROW_NEW;
    if (!ds_append_row(ds, row)) {
        // The row is ours until the dataset accepts it, so a failed append has to free it.
        ds_row_free(row);
        return;
    }
    ds_renumber(ds, n);
    tell_dialog(dialog, id, GBN_NEWROW, reinterpret_cast<LPARAM>(row));
    grid_load_controls(dialog, id, n);
    tell_dialog(dialog, id, GBN_REFRESH, 0);
    grid_refresh_row(dialog, id, n);
    g.quiet = true;  // the row-leave notification that follows the append only refreshes
}

// Appends (at the end) or inserts (before the current row) a new row.
int add_row(HWND dialog, int id, bool insert) {
    Dataset* ds = dslist_dataset(dialog, id);
    if (!ds) return 0;
    const int r = static_cast<int>(gsend(dialog, id, GM_GETCURROW));
    const int c = cur_col(dialog, id);
    // Setting the current cell to itself ends an edit in progress, so the validation below sees
    // the finished value.
    gsend_quiet(dialog, id, GM_SETCURCELL, static_cast<WPARAM>(c), r);
    if (const LRESULT v = validate(dialog, id, r); v != GRID_ROW_VALID) {
        grid_focus_field(dialog, id, static_cast<int>(v), r);
        return 0;
    }
    grid_store_controls(dialog, id, r);
    DatasetRow* row = ds_row_new(ds);
    if (!row) return 0;
    tell_dialog(dialog, id, GBN_NEWROW, reinterpret_cast<LPARAM>(row));
    const int p = insert && r >= 0 ? r : ds_row_count(ds);
    // Assigned after GBN_NEWROW, so flags set while the dialog filled in defaults are overwritten
    // and the row counts as untouched until something really changes it.
    row->flags = ROW_NEW;
    // The grid is filled before the dataset because grid_put_row compares the index with the
    // current row count. When appending to 3 rows, index 3 is not below 3 and gives
    // GRID_AFTER_LAST; once the dataset had grown to 4, it would name a row the grid does not have
    // yet.
    grid_put_row(dialog, id, row, p);
    if (insert && r >= 0) {
        ds_insert_row(ds, r, row);
    } else if (!ds_append_row(ds, row)) {
        ds_row_free(row);
        return 0;
    }
    ds_renumber(ds, p);
    move_quiet(dialog, id, c, p);
    grid_load_controls(dialog, id, p);
    char name[kNameBuffer] = {};
    gsend(dialog, id, GM_GETCOLUMNNAME, static_cast<WPARAM>(c), reinterpret_cast<LPARAM>(name));
    name[kNameBuffer - 1] = 0;
    // The user starts the new row in the first column, or stays in the name or code column.
    if (lstrcmpiA(name, "NAME") != 0 && lstrcmpiA(name, "CODE") != 0) gsend_quiet(dialog, id, GM_SETCURCELL, 0, p);
    gsend(dialog, id, GM_EDITMODE, 1);
    return 1;
}

}  // namespace

// ---- Mapping ------------------------------------------------------------------------------------

int grid_column_to_ds(const Dataset* ds, int grid_column) {
    const int n = ds_column_count(ds);
    // k counts shown columns only, as the increment is skipped for hidden ones. With columns A
    // shown, B hidden and C shown, grid column 1 gives dataset column 2. An index beyond the shown
    // columns comes back unchanged.
    int k = 0;
    for (int i = 0; i < n; ++i)
        if (shown(*ds_column(ds, i)) && k++ == grid_column) return i;
    return grid_column;
}

// The inverse of grid_column_to_ds, except that a hidden or out-of-range column gives -1. With A
// shown, B hidden and C shown, column 2 gives 1 and column 1 gives -1.
int grid_column_from_ds(const Dataset* ds, int column) {
    if (column < 0 || column >= ds_column_count(ds) || !shown(*ds_column(ds, column))) return -1;
    int k = 0;
    for (int i = 0; i < column; ++i)
        if (shown(*ds_column(ds, i))) ++k;
    return k;
}

// Finds the row by its address, not its contents, so two rows with equal values stay distinct. The
// search is linear in the row count.
int grid_row_index(const DatasetRow* row) {
    if (!row || !row->dataset) return -1;
    const int n = ds_row_count(row->dataset);
    for (int i = 0; i < n; ++i)
        if (ds_row(row->dataset, i) == row) return i;
    return -1;
}

// Gives 0 only for a row that is new and has not been changed since. A null row gives 1, so it is
// never taken for an empty row to be dropped.
int grid_row_touched(const DatasetRow* row) {
    return row && (row->flags & ROW_NEW) && !(row->flags & ROW_CHANGED) ? 0 : 1;
}

// ---- Images -------------------------------------------------------------------------------------

int grid_image_size_of(const Dataset* ds) {
    int size = 0;
    for (int i = 0; i < ds_column_count(ds); ++i)
        if (const DatasetColumn* c = ds_column(ds, i); shown(*c)) size += image_bytes(*c);
    return size;
}

int grid_image_size(HWND dialog, int id) { return grid_image_size_of(dslist_dataset(dialog, id)); }

// Lays the shown cells end to end in column order, the order in which grid_prepare declared them.
// A 10-character text, a flag and a 4-byte integer start at 0, 11 and 15 and take 19 bytes. Values
// may therefore be unaligned, which is why they are copied with memcpy. The buffer must hold
// grid_image_size_of bytes.
int grid_pack_row(int, std::uint8_t* buffer, const DatasetRow* row) {
    if (!row || !row->dataset || !buffer) return 0;
    const Dataset* ds = row->dataset;
    std::uint8_t* p = buffer;
    for (int i = 0; i < ds_column_count(ds); ++i) {
        const DatasetColumn* c = ds_column(ds, i);
        if (!shown(*c)) continue;
        const std::uint8_t* cell = ds_row_values(row) + c->offset;
        const int bytes = image_bytes(*c);
        switch (ct_kind(c->type)) {
        case CT_TEXT:
            std::memcpy(p, cell, static_cast<std::size_t>(c->size));
            p[c->size] = 0;
            break;
        case CT_SHORT: case CT_INT: case CT_LONG: case CT_REAL: case CT_CHAR: std::memcpy(p, cell, static_cast<std::size_t>(bytes)); break;
        case CT_FLAG: {
            // Any character other than true_char is shown as 0, including one that is neither of
            // the two flag characters.
            const std::int32_t v = cell[0] == static_cast<std::uint8_t>(ds->true_char) ? 1 : 0;
            std::memcpy(p, &v, sizeof v);
            break;
        }
        default: break;
        }
        p += bytes;
    }
    return 1;
}

// Works from the grid's window handle and reads the dataset bound to it. On GRQ_OUTSIDE the buffer
// is left untouched.
int grid_fetch_row(HWND grid, std::uint8_t* buffer, int row) {
    const auto* ds = static_cast<const Dataset*>(dlg_bound_data(grid));
    const DatasetRow* r = row >= 0 ? ds_row(ds, row) : nullptr;
    if (!r) return GRQ_OUTSIDE;
    grid_pack_row(0, buffer, r);
    return 0;
}

// ---- Set-up -------------------------------------------------------------------------------------

int grid_is_grid(HWND dialog, int id) {
    const HWND h = grid_of(dialog, id);
    char name[kClassBuffer] = {};
    if (!h || !GetClassNameA(h, name, kClassBuffer)) return 0;
    return std::strcmp(name, kGridClassName) == 0 ? 1 : 0;
}

// The integer arguments are not used. With no headers given, each caption is the column's own
// name.
void grid_prepare(HWND dialog, int id, int, Dataset* ds, int) { grid_prepare(dialog, id, ds, {}); }

void grid_prepare(HWND dialog, int id, Dataset* ds, std::span<const char* const> headers) {
    if (!ds) return;
    // Flag cells are read and written with these two characters, so the dataset's rows must use
    // them too: a cell holding another character is shown as false.
    ds->true_char = '1';
    ds->false_char = '0';
    LOGFONTA lf{};
    lf.lfHeight = 8;
    lf.lfWeight = 400;
    lf.lfOutPrecision = 1;
    lf.lfClipPrecision = 2;
    lf.lfQuality = 1;
    lf.lfPitchAndFamily = 0x22;
    std::strcpy(lf.lfFaceName, "MS Sans Serif");
    gsend(dialog, id, GM_SETFONT, 0, reinterpret_cast<LPARAM>(&lf));
    // The grid learns the shown columns: the caption is the column's header text, else its name;
    // the name is the column's name; the width its display width in dialog units.
    gsend(dialog, id, GM_RESETCOLUMNS);
    for (int i = 0; i < ds_column_count(ds); ++i) {
        const DatasetColumn* c = ds_column(ds, i);
        if (!shown(*c)) continue;
        RECT r{0, 0, c->display_width, 8};
        // Converts dialog units to pixels using the dialog's font; only the right edge is used, as
        // the column width.
        MapDialogRect(dialog, &r);
        const std::size_t at = static_cast<std::size_t>(i);
        // Headers are indexed by dataset column, so hidden columns need a place in the list too. A
        // list that is too short or holds a null falls back to the column name.
        const char* caption = at < headers.size() && headers[at] ? headers[at] : c->name;
        const GridColumnDef def{caption, r.right, grid_type(c->type), c->size, 0, c->name};
        gsend(dialog, id, GM_ADDCOLUMN, 0, reinterpret_cast<LPARAM>(&def));
    }
}

void grid_fill(HWND dialog, int id) {
    if (Dataset* ds = dslist_dataset(dialog, id)) {
        // Only the number of rows is passed here; the contents are supplied on request through
        // grid_on_row_request.
        gsend(dialog, id, GM_SETROWCOUNT, 0, ds_row_count(ds));
        gsend(dialog, id, GM_SETCURSOR, 0, 0);
        // The cursor selects the row that the next message applies to: row 0 is measured, then the
        // header is given that measure plus 2.
        const LRESULT m = gsend(dialog, id, GM_GETROWMEASURE) + 2;
        gsend(dialog, id, GM_SETCURSOR, 0, GRID_HEADER);
        gsend(dialog, id, GM_SETROWMEASURE, 0, m);
    }
    grid_load_controls(dialog, id, 0);
    if (g.edit_after_fill) {
        if (ds_row_count(dslist_dataset(dialog, id)) > 0) gsend(dialog, id, GM_EDITMODE, 1);
    } else {
        g.edit_after_fill = true;
    }
}

void grid_set_fill_edit(int flag) { g.edit_after_fill = flag != 0; }
void grid_set_quiet(int flag) { g.quiet = flag != 0; }
void grid_reset_state() { g = GridBindingState{}; }

void grid_install() {
    // Static, so the table handed over by address is still there after this function returns.
    static const DlgGridOps ops{grid_is_grid, grid_current_row, grid_goto_row};
    dlg_set_grid_ops(&ops);
}

// ---- Requests and notifications -------------------------------------------------------------

int grid_on_row_request(HWND dialog, UINT message, WPARAM id, GridRowRequest* request) {
    // The range test relies on the request messages being numbered without gaps from GRQ_ROW to
    // GRQ_PERCENT. A return of 0 means the message was not handled.
    if (message < GRQ_ROW || message > GRQ_PERCENT || !request) return 0;
    const HWND grid = grid_of(dialog, static_cast<int>(id));
    const Dataset* ds = dslist_dataset(dialog, static_cast<int>(id));
    if (!ds) return 0;
    const int count = ds_row_count(ds);
    switch (message) {
    case GRQ_FIRST: request->index = 0; break;
    case GRQ_LAST: request->index = count - 1; break;
    case GRQ_PREV: --request->index; break;
    case GRQ_NEXT: ++request->index; break;
    // A percentage of the rows, computed in 64 bits so that short lists and long ones both work.
    case GRQ_PERCENT: request->index = static_cast<std::int32_t>(static_cast<std::int64_t>(request->index) * count / 100); break;
    default: break;
    }
    // The stepped index stays in the request even if there is no such row: GRQ_PREV from row 0
    // leaves -1 and the result is GRQ_OUTSIDE. The function still returns 1, as the request was
    // answered.
    request->result = static_cast<std::int16_t>(grid_fetch_row(grid, request->buffer, request->index));
    return 1;
}

void grid_on_notify(HWND dialog, int id, int code) {
    Dataset* ds = dslist_dataset(dialog, id);
    switch (code) {
    case GN_CELLCHANGED:
        if (ds) on_cell_changed(dialog, id, ds);
        break;
    case GN_SETTLED:
        if (g.resort_pending) {
            grid_sort(dialog, id, GRID_RESORT);
            // Cleared after the sort, so a resort request raised by the sorting itself does not
            // start another one.
            g.resort_pending = false;
        }
        break;
    case GN_ROWLEAVE: on_row_leave(dialog, id, ds); break;
    case GN_CHECKROW: {
        if (g.filling) break;
        const int r = static_cast<int>(gsend(dialog, id, GM_GETCURROW));
        if (validate(dialog, id, r) == GRID_ROW_VALID) {
            // Storing here puts the old row's values into the dataset before a following
            // GN_APPENDROW loads the controls from the new row.
            grid_store_controls(dialog, id, r);
            g.row_checked = true;
        } else {
            gsend(dialog, id, GM_REFUSEMOVE, 0, 1);
            g.row_checked = false;
        }
        break;
    }
    case GN_APPENDROW: on_append(dialog, id, ds); break;
    case GN_FORWARD10: tell_dialog(dialog, id, GBN_FORWARD10, 0); break;
    case GN_FORWARD40: tell_dialog(dialog, id, GBN_FORWARD40, 0); break;
    case GN_RESORT: g.resort_pending = true; break;
    default: break;
    }
}

// ---- Rows and controls --------------------------------------------------------------------------

int grid_current_row(HWND dialog, int id) { return static_cast<int>(gsend(dialog, id, GM_GETCURROW)); }

void grid_current_text(HWND dialog, int id, int column, char* out, int out_size) {
    if (!out || out_size <= 0) return;
    out[0] = 0;
    const Dataset* ds = dslist_dataset(dialog, id);
    const DatasetRow* row = ds ? ds_row(ds, grid_current_row(dialog, id)) : nullptr;
    // The length passed leaves out the terminator, hence one less than the buffer size.
    if (row) ds_row_get_text(row, column, out, out_size - 1);
}

// Shows every column, including those hidden in the grid, since a control may be bound to any of
// them. For a negative row the controls keep their contents, but GBN_LOADED is still sent.
void grid_load_controls(HWND dialog, int id, int row) {
    const Dataset* ds = dslist_dataset(dialog, id);
    if (!ds) return;
    if (const DatasetRow* r = row >= 0 ? ds_row(ds, row) : nullptr)
        for (int i = 0; i < ds_column_count(ds); ++i) dslist_show_cell(dialog, r, i, kCellText);
    tell_dialog(dialog, id, GBN_LOADED, static_cast<LPARAM>(row & 0xFFFF));
}

// Copies the bound controls into the row and marks it changed only if its bytes differ or the
// dialog says so. The GBN_STORED handler runs before the comparison, so values it adjusts directly
// in the row are noticed as well.
void grid_store_controls(HWND dialog, int id, int row) {
    Dataset* ds = dslist_dataset(dialog, id);
    DatasetRow* r = ds && row >= 0 ? ds_row(ds, row) : nullptr;
    if (!r) return;
    const std::vector<std::uint8_t> before(ds_row_values(r), ds_row_values(r) + ds->record_length);
    dslist_read_controls(dialog, r);
    if (tell_dialog(dialog, id, GBN_STORED, static_cast<LPARAM>(row & 0xFFFF))) r->flags |= ROW_CHANGED;
    if (std::memcmp(before.data(), ds_row_values(r), before.size()) != 0) r->flags |= ROW_CHANGED;
    grid_refresh_row(dialog, id, row);
}

// Writes one value to the current row and, if the column is shown, to its grid cell. The column is
// a dataset index. The value is in image form, so a flag must point to a 32-bit 0 or 1 and not to
// the flag character.
void grid_set_cell(HWND dialog, int id, int column, const void* value) {
    gsend(dialog, id, GM_EDITMODE, 2);
    Dataset* ds = dslist_dataset(dialog, id);
    if (!ds || !value) return;
    const int r = grid_current_row(dialog, id);
    if (DatasetRow* row = r >= 0 ? ds_row(ds, r) : nullptr) {
        // The value in image form, bounded by the column's size.
        const DatasetColumn* c = ds_column(ds, column);
        if (!c) return;
        std::vector<std::uint8_t> v(static_cast<std::size_t>(std::max(image_bytes(*c), 4)) + 1, 0);
        if (ct_kind(c->type) == CT_TEXT)
            std::memcpy(v.data(), value, strnlen(static_cast<const char*>(value), static_cast<std::size_t>(c->size)));
        else
            std::memcpy(v.data(), value, static_cast<std::size_t>(image_bytes(*c)));
        store_value(row, column, v.data());
        // A column hidden in the grid is changed in the dataset only.
        if (const int gcol = grid_column_from_ds(ds, column); gcol != -1) {
            gsend(dialog, id, GM_SETCURSOR, static_cast<WPARAM>(gcol), r);
            gsend(dialog, id, GM_SETCELL, 0, reinterpret_cast<LPARAM>(v.data()));
        }
    }
}

// Puts the user where a failed validation pointed. A shown column is opened for editing in the
// grid; a hidden one leads to its linked control, or nowhere if it has no link; a number outside
// the columns is taken as a control id. The edit is ended first, so moving the cell does not carry
// it along.
void grid_focus_field(HWND dialog, int id, int field, int row) {
    gsend(dialog, id, GM_EDITMODE, 2);
    const Dataset* ds = dslist_dataset(dialog, id);
    if (field >= 0 && field < ds_column_count(ds)) {
        const int gcol = grid_column_from_ds(ds, field);
        if (gcol != -1) {
            move_quiet(dialog, id, gcol, row);
            SetFocus(grid_of(dialog, id));
            gsend(dialog, id, GM_EDITMODE, 1);
            return;
        }
        field = ds_column(ds, field)->link;
        if (!field) return;
    }
    move_quiet(dialog, id, cur_col(dialog, id), row);
    if (const HWND control = GetDlgItem(dialog, field)) SetFocus(control);
}

// Call before leaving the dialog or using its data: 1 means nothing is outstanding, 0 that the row
// was refused and the focus moved to the fault. An invisible grid, an empty dataset or no current
// row counts as committed.
int grid_commit(HWND dialog, int id) {
    if (!IsWindowVisible(grid_of(dialog, id))) return 1;
    const Dataset* ds = dslist_dataset(dialog, id);
    const int r = grid_current_row(dialog, id);
    if (!ds || ds_row_count(ds) == 0 || r == GRID_NO_ROW) return 1;
    // Ending the edit first lets the typed value reach the row before it is validated.
    gsend(dialog, id, GM_EDITMODE, 2);
    const LRESULT v = validate(dialog, id, r);
    if (v == GRID_ROW_VALID) {
        grid_store_controls(dialog, id, r);
        return 1;
    }
    grid_focus_field(dialog, id, static_cast<int>(v), r);
    return 0;
}

void grid_begin_edit(HWND dialog, int id) {
    if (dslist_dataset(dialog, id)) gsend(dialog, id, GM_EDITMODE, 1);
}

void grid_end_edit(HWND dialog, int id) {
    if (IsWindowVisible(grid_of(dialog, id)) && ds_row_count(dslist_dataset(dialog, id)) > 0) gsend(dialog, id, GM_EDITMODE, 2);
}

// ---- Moving, adding, deleting, ordering -------------------------------------------------------

void grid_goto_row(HWND dialog, int id, int target) {
    const int r = grid_current_row(dialog, id);
    const int c = cur_col(dialog, id);
    gsend_quiet(dialog, id, GM_SETCURCELL, static_cast<WPARAM>(c), r);  // ends an edit in progress
    if (const LRESULT v = validate(dialog, id, r); v != GRID_ROW_VALID) {
        grid_focus_field(dialog, id, static_cast<int>(v), r);
        return;
    }
    switch (target) {
    case LIST_BTN_NEXT: target = r + 1; break;
    case LIST_BTN_PREV: target = r - 1; break;
    case LIST_BTN_FIRST: target = 0; break;
    case LIST_BTN_LAST:
        gsend(dialog, id, WM_VSCROLL, SB_BOTTOM);
        target = static_cast<int>(gsend(dialog, id, GM_GETROWCOUNT)) - 1;
        break;
    default: break;
    }
    // Not quiet, unlike the move above: a row-leave notification caused here goes through the full
    // on_row_leave, which stores the controls of the row being left. This function does not store
    // them itself.
    gsend(dialog, id, GM_SETCURCELL, static_cast<WPARAM>(c), target);
    gsend(dialog, id, GM_SHOWCELL, static_cast<WPARAM>(c), target);
    grid_load_controls(dialog, id, target);
    gsend(dialog, id, GM_EDITMODE, 1);
}

int grid_append_row(HWND dialog, int id, int) { return add_row(dialog, id, false); }
int grid_insert_row(HWND dialog, int id, int) { return add_row(dialog, id, true); }

void grid_remove_row(HWND dialog, int id, int row) {
    Dataset* ds = dslist_dataset(dialog, id);
    if (!ds) return;
    const int n = ds_row_count(ds);
    gsend(dialog, id, GM_SETCURSOR, 0, row);
    // Quiet, because a row-leave notification must not validate or store the row that is being
    // deleted.
    gsend_quiet(dialog, id, GM_DELETEROW, 0, 0);
    ds_remove_row(ds, row);
    grid_load_controls(dialog, id, grid_current_row(dialog, id));
    tell_dialog(dialog, id, GBN_REFRESH, 0);
    // n was counted before the removal, so this asks whether a row is left to edit.
    if (n > 1) gsend(dialog, id, GM_EDITMODE, 1);
}

void grid_delete_current(HWND dialog, int id) {
    Dataset* ds = dslist_dataset(dialog, id);
    if (!ds) return;
    const int n = ds_row_count(ds);
    // Read before GM_DELETEROW, after which the grid's current row may be another one; the dataset
    // must lose the row the user was on.
    const int r = grid_current_row(dialog, id);
    gsend(dialog, id, GM_EDITMODE, 2);
    gsend_quiet(dialog, id, GM_DELETEROW, 1, 0);
    ds_remove_row(ds, r);
    grid_load_controls(dialog, id, grid_current_row(dialog, id));
    if (n > 1) gsend(dialog, id, GM_EDITMODE, 1);
}

// Sorts by a dataset column, or again by the present one for GRID_RESORT, and keeps the user on
// the same record. A dataset whose sort column is -1 is not sorted at all. Edit mode is queried
// with 0, ended with 2 and restored with 1 if it was on.
int grid_sort(HWND dialog, int id, int column) {
    Dataset* ds = dslist_dataset(dialog, id);
    if (!ds || ds->sort_column == -1) return 0;
    const bool was = gsend(dialog, id, GM_EDITMODE, 0) != 0;
    gsend(dialog, id, GM_EDITMODE, 2);
    const int col = column == GRID_RESORT ? ds->sort_column : column;
    if (col >= 0 && col < ds_column_count(ds)) {
        const int cur = grid_current_row(dialog, id);
        // A row being appended is not moved away from the user.
        if (cur == ds_row_count(ds) - 1 && column == GRID_RESORT) {
            if (was) gsend(dialog, id, GM_EDITMODE, 1);
            return 0;
        }
        g.quiet = true;
        // Handing the position to the dataset before ds_sort lets the code below read back where
        // that row went: if the record in row 4 moves to row 1, the grid's current cell follows it
        // to row 1.
        ds->current_row = cur;
        const int c = cur_col(dialog, id);
        ds->sort_column = col;
        ds_sort(ds);
        gsend(dialog, id, GM_SETCURCELL, static_cast<WPARAM>(c), ds->current_row);
        gsend(dialog, id, GM_SHOWCELL, static_cast<WPARAM>(c), ds->current_row);
        grid_redisplay(dialog, id);
        grid_load_controls(dialog, id, ds->current_row);
        g.quiet = false;
    }
    if (was) gsend(dialog, id, GM_EDITMODE, 1);
    return 1;
}

void grid_scroll_tail(HWND dialog, int id, int row) {
    const int n = ds_row_count(dslist_dataset(dialog, id));
    // Scrolls down only if fewer rows follow than fit on a page. With 20 rows, row 15 has 4 after
    // it, so a page of 10 scrolls to the bottom.
    if (n > 0 && n - row - 1 < gsend(dialog, id, GM_GETPAGEROWS)) gsend(dialog, id, WM_VSCROLL, SB_BOTTOM);
}

// ---- Display -------------------------------------------------------------------------------------

void grid_put_row(HWND dialog, int id, DatasetRow* row, int index) {
    if (!row) return;
    const int size = grid_image_size(dialog, id);
    auto* image = static_cast<std::uint8_t*>(mem_alloc(static_cast<DWORD>(size) + 1));
    if (!image) return;
    grid_pack_row(0, image, row);
    g.filling = true;
    gsend(dialog, id, GM_SETCURSOR, 0, index < ds_row_count(dslist_dataset(dialog, id)) ? index : GRID_AFTER_LAST);
    gsend(dialog, id, GM_INSERTROW, 0, reinterpret_cast<LPARAM>(image));
    g.filling = false;
    // The image is freed as soon as the send returns, so the grid must not keep the pointer.
    mem_free(image);
}

void grid_refresh_row(HWND dialog, int id, int row) {
    const DatasetRow* r = row >= 0 ? ds_row(dslist_dataset(dialog, id), row) : nullptr;
    if (!r) return;
    // The buffer takes the row's image size (a fixed buffer could be overrun by wide rows).
    auto image = image_of(r);
    gsend(dialog, id, GM_SETCURSOR, 0, row);
    gsend(dialog, id, GM_SETROWDATA, 0, reinterpret_cast<LPARAM>(image.data()));
}

void grid_refresh_current(HWND dialog, int id) {
    const int row = grid_current_row(dialog, id);
    const DatasetRow* r = row >= 0 ? ds_row(dslist_dataset(dialog, id), row) : nullptr;
    if (!r) return;
    auto image = image_of(r);
    // The 1 addresses the grid's current row, so unlike in grid_refresh_row the cursor need not be
    // set first.
    gsend(dialog, id, GM_SETROWDATA, 1, reinterpret_cast<LPARAM>(image.data()));
}

// Sends the grid its own view back so that the rows are shown anew; grid_sort needs this because
// ds_sort changes only the dataset's order.
void grid_redisplay(HWND dialog, int id) { gsend(dialog, id, GM_SETVIEW, 0, gsend(dialog, id, GM_GETVIEW)); }
