// The grid control "MVDataTbl": columns, virtual rows fetched from the parent, the current cell,
// in-place editing and the notifications of a user's moves (see grid.h for the protocol).
#include "platform/user/grid.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "platform/gdi/gdi.h"
#include "platform/user/internal.h"

using namespace user;

namespace {

constexpr int kDefaultRowHeight = 16;
constexpr int kCellPadding = 3;    // pixels left of a cell's text
constexpr int kNameLimit = 35;     // characters of a column name (GM_GETCOLUMNNAME buffer: 36)
constexpr int kFlagBox = 9;        // side of a flag cell's box

// One column's layout: its cell occupies cell_bytes() bytes from `offset` in every row image. A
// text column of size 10 followed by a 4-byte integer gets offsets 0 and 11, and the image is 15
// bytes long.
struct Column {
    std::string caption;
    std::string name;
    int width = 0;
    int type = GRID_TEXT;
    // For text, the capacity without the terminator; for the numeric types, the width in bytes.
    // add_column() keeps it at 1 or more.
    int size = 1;
    // Kept for the parent, which reads it with GM_GETCOLUMNKIND; nothing in the grid depends on
    // it.
    int kind = 0;
    int offset = 0;  // within a row image
};

// Everything one grid window remembers. It belongs to the window, so a parent that destroys the
// grid inside a notification also ends this object, and a reference to it must not be used
// afterwards.
struct GridState final : WindowState {
    std::vector<Column> columns;
    int image_size = 0;
    int row_count = 0;
    // Holds one slot per row, so its length must stay equal to row_count. Resetting a slot makes
    // row_image() ask the parent again, and values held only in the image are then lost.
    std::vector<std::optional<std::vector<std::uint8_t>>> rows;  // images, empty until needed
    // The row the user is on, or GRID_NO_ROW when none is current.
    int cur_row = GRID_NO_ROW;
    int cur_col = 0;
    // The cell that GM_GETCELL, GM_SETCELL and the other cell messages work on. GM_SETCURSOR
    // stores it unchecked, so each use has to test the range itself, and it is independent of the
    // current cell.
    int cursor_row = 0, cursor_col = 0;
    // What the latest notification is about: the edited cell for GN_CELLCHANGED, the row being
    // left for GN_ROWLEAVE.
    int event_row = GRID_NO_ROW, event_col = 0;
    // First visible row. It may be set to any number as long as update_scroll() follows and brings
    // it back into range.
    int top = 0;
    bool edit_mode = false;
    bool editing = false;
    std::string edit_text;
    int edit_row = 0, edit_col = 0;
    std::vector<std::uint8_t> edited_value;  // the value of the edit being notified
    // The parent's answer to GN_CHECKROW or GN_ROWLEAVE, set by GM_REFUSEMOVE while it handles
    // them. It is cleared just before each of the two, so an earlier refusal does not carry over.
    bool refused = false;
    // Owned by the grid: released here on destruction and in set_font() when another one replaces
    // it.
    HFONT font = 0;
    int row_height = kDefaultRowHeight;
    int header_height = kDefaultRowHeight + 2;
    bool has_caret = false;  // the caret of an edit in place is the grid's
    ~GridState() override {
        if (font) DeleteObject(font);
    }
};

// Bytes a cell takes in the row image. Text has one more than its size for the terminating zero;
// an unknown type takes none, so such a column shares its offset with the next one.
int cell_bytes(const Column& c) {
    switch (c.type) {
    case GRID_TEXT: return c.size + 1;
    case GRID_SHORT: case GRID_INT: case GRID_LONG: case GRID_REAL: return c.size;
    case GRID_CHAR: return 1;
    case GRID_FLAG: return 4;
    default: return 0;
    }
}

// Besides finding the state, this tells whether the grid still exists. Callers repeat it after a
// notification or a row request, because the parent's handler may have destroyed the window.
GridState* grid_of(HWND h) { return state_of<GridState>(h); }

void notify(HWND h, WORD code) { notify_parent(h, code); }

// The image of a row, fetched from the parent the first time it is needed. Null for a row the
// grid does not have or the parent does not supply.
std::vector<std::uint8_t>* row_image(HWND h, GridState& s, int row) {
    // This also covers GRID_NO_ROW, so callers may pass the current row without testing it first.
    if (row < 0 || row >= s.row_count) return nullptr;
    auto& slot = s.rows[static_cast<std::size_t>(row)];
    if (!slot) {
        // The parent fills a zeroed buffer one byte longer than the image; the extra byte is cut
        // off again before the image is stored.
        std::vector<std::uint8_t> image(static_cast<std::size_t>(s.image_size) + 1, 0);
        GridRowRequest req{0, 0, row, image.data()};
        const HWND parent = GetParent(h);
        if (!parent) return nullptr;
        send(parent, GRQ_ROW, static_cast<WPARAM>(GetDlgCtrlID(h)), reinterpret_cast<LPARAM>(&req));
        // A failed request leaves the slot empty, so the parent is asked again the next time the
        // row is needed.
        if (!grid_of(h) || req.result != 0) return nullptr;
        image.resize(static_cast<std::size_t>(s.image_size));
        slot = std::move(image);
    }
    // The pointer is good only until the rows are reset, inserted or deleted, which a notification
    // handler may do.
    return &*slot;
}

// Copies the bytes rather than casting the pointer, since a cell may start at an odd offset.
// Two-byte values keep their sign (FF FF gives -1), while a one-byte value is widened with zeros
// (FF gives 255).
std::int32_t read_int(const std::uint8_t* p, int size) {
    if (size == 2) {
        std::int16_t v;
        std::memcpy(&v, p, 2);
        return v;
    }
    std::int32_t v = 0;
    std::memcpy(&v, p, static_cast<std::size_t>(std::min(size, 4)));
    return v;
}

// The text shown in a cell and offered for editing by F2. `p` points at the cell inside the row
// image.
std::string cell_text(const Column& c, const std::uint8_t* p) {
    switch (c.type) {
    // Bounded by the column size, so a text that fills its cell without a terminator does not run
    // into the next column.
    case GRID_TEXT: return std::string(reinterpret_cast<const char*>(p), strnlen(reinterpret_cast<const char*>(p), static_cast<std::size_t>(c.size)));
    case GRID_SHORT: case GRID_INT: case GRID_LONG: return std::to_string(read_int(p, c.size));
    case GRID_REAL: {
        float f = 0;
        std::memcpy(&f, p, std::min<std::size_t>(sizeof f, static_cast<std::size_t>(c.size)));
        char buf[32];
        // %g keeps six significant digits: 1234567 is shown as 1.23457e+06.
        std::snprintf(buf, sizeof buf, "%g", static_cast<double>(f));
        return buf;
    }
    case GRID_CHAR: return p[0] ? std::string(1, static_cast<char>(p[0])) : std::string();
    case GRID_FLAG: return read_int(p, 4) ? "1" : "0";
    default: return {};
    }
}

// A typed text as the cell value of a column.
std::vector<std::uint8_t> value_of_text(const Column& c, const std::string& text) {
    // Starts as zeros of exactly the cell's length, so short values are padded, and end_edit() can
    // compare and copy the result over the whole cell.
    std::vector<std::uint8_t> v(static_cast<std::size_t>(cell_bytes(c)), 0);
    switch (c.type) {
    // At most `size` of the `size + 1` bytes are written, so the last one remains the terminator.
    // "abcdef" in a column of size 4 is stored as "abcd".
    case GRID_TEXT: std::memcpy(v.data(), text.data(), std::min(text.size(), static_cast<std::size_t>(c.size))); break;
    case GRID_SHORT: case GRID_INT: case GRID_LONG: {
        // Conversion stops at the first character that is not part of a number: "12abc" gives 12
        // and "abc" gives 0.
        const long n = std::strtol(text.c_str(), nullptr, 10);
        if (c.size == 2) {
            const auto s16 = static_cast<std::int16_t>(n);
            std::memcpy(v.data(), &s16, 2);
        } else {
            const auto s32 = static_cast<std::int32_t>(n);
            std::memcpy(v.data(), &s32, std::min<std::size_t>(4, v.size()));
        }
        break;
    }
    case GRID_REAL: {
        const float f = std::strtof(text.c_str(), nullptr);
        std::memcpy(v.data(), &f, std::min(sizeof f, v.size()));
        break;
    }
    case GRID_CHAR: v[0] = text.empty() ? 0 : static_cast<std::uint8_t>(text[0]); break;
    case GRID_FLAG: {
        // An empty text and "0" clear the flag; any other text sets it.
        const std::int32_t one = (!text.empty() && text != "0") ? 1 : 0;
        std::memcpy(v.data(), &one, 4);
        break;
    }
    default: break;
    }
    return v;
}

// A cell value handed in by the parent (GM_SETCELL), in image form.
std::vector<std::uint8_t> value_from_parent(const Column& c, const void* value) {
    std::vector<std::uint8_t> v(static_cast<std::size_t>(cell_bytes(c)), 0);
    // A null value gives an all-zero cell, which is how GM_SETCELL empties one.
    if (!value || v.empty()) return v;
    // Text is read only up to its terminator or the column size. For the other types the parent
    // must supply the full cell width.
    if (c.type == GRID_TEXT)
        std::memcpy(v.data(), value, strnlen(static_cast<const char*>(value), static_cast<std::size_t>(c.size)));
    else
        std::memcpy(v.data(), value, v.size());
    return v;
}

bool valid_col(const GridState& s, int col) { return col >= 0 && col < static_cast<int>(s.columns.size()); }

// Stores a value without notifying the parent. `value` must have the length cell_bytes() gives for
// the column, as value_from_parent() returns it.
void set_cell_value(HWND h, GridState& s, int row, int col, const std::vector<std::uint8_t>& value) {
    auto* image = row_image(h, s, row);
    if (!image || !valid_col(s, col)) return;
    const Column& c = s.columns[static_cast<std::size_t>(col)];
    std::copy(value.begin(), value.end(), image->begin() + c.offset);
}

// Counts the rows that fit completely below the header. A client height of 200 with an 18-pixel
// header and 16-pixel rows gives 182 / 16 = 11. The result is at least 1, so paging moves even in
// a tiny window.
int page_rows(const HWND h, const GridState& s) {
    RECT r;
    GetClientRect(h, &r);
    return std::max(1, static_cast<int>((r.bottom - s.header_height) / std::max(1, s.row_height)));
}

// Brings `top` into range and hands the result to the scroll bar. It has to follow every change of
// the row count, the row height, the window size or `top` itself.
void update_scroll(HWND h, GridState& s) {
    const int page = page_rows(h, s);
    // The last page stays full: with 100 rows and 11 to a page, `top` stops at 89. With fewer rows
    // than a page it is 0.
    s.top = std::clamp(s.top, 0, std::max(0, s.row_count - page));
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    si.nMin = 0;
    // The range is inclusive, so it ends at the last row's index. Together with nPage this gives
    // the bar the same last position as the clamp above.
    si.nMax = std::max(0, s.row_count - 1);
    si.nPage = static_cast<UINT>(page);
    si.nPos = s.top;
    SetScrollInfo(h, SB_VERT, &si, TRUE);
    InvalidateRect(h, nullptr, TRUE);
}

// Scrolls as little as needed. A row above the view becomes the first one; a row below it becomes
// the last full one: with `top` 0 and 11 rows to a page, row 15 sets `top` to 5.
void show_row(HWND h, GridState& s, int row) {
    if (row < 0) return;
    const int page = page_rows(h, s);
    if (row < s.top) s.top = row;
    else if (row >= s.top + page) s.top = row - page + 1;
    update_scroll(h, s);
}

// Ends an edit in place; a new value is stored in the row image and reported.
void end_edit(HWND h, GridState& s, bool keep) {
    if (!s.editing) return;
    // Cleared before the parent can be called, so an end_edit() reached again from its handlers
    // returns at once instead of storing and reporting twice.
    s.editing = false;
    InvalidateRect(h, nullptr, FALSE);
    if (!keep || !valid_col(s, s.edit_col)) return;
    const Column& c = s.columns[static_cast<std::size_t>(s.edit_col)];
    auto* image = row_image(h, s, s.edit_row);
    if (!image) return;
    auto value = value_of_text(c, s.edit_text);
    // An unchanged value is not reported. The whole cell is compared, bytes after a text's
    // terminator included.
    if (std::equal(value.begin(), value.end(), image->begin() + c.offset)) return;
    std::copy(value.begin(), value.end(), image->begin() + c.offset);
    // The value and its cell are recorded before the notification, because the parent reads them
    // from its handler with GM_GETCELL, GM_GETEVENTROW and GM_GETEVENTCOL.
    s.edited_value = std::move(value);
    s.event_row = s.edit_row;
    s.event_col = s.edit_col;
    notify(h, GN_CELLCHANGED);
}

// A flag cell changed by a click or the space bar: stored and reported at once.
void toggle_flag(HWND h, GridState& s) {
    // Flags have no text edit, so edit mode is checked here rather than in begin_edit().
    if (!s.edit_mode || !valid_col(s, s.cur_col) || s.columns[static_cast<std::size_t>(s.cur_col)].type != GRID_FLAG) return;
    const Column& c = s.columns[static_cast<std::size_t>(s.cur_col)];
    auto* image = row_image(h, s, s.cur_row);
    if (!image) return;
    const std::int32_t next = read_int(image->data() + c.offset, 4) ? 0 : 1;
    s.edited_value.assign(4, 0);
    std::memcpy(s.edited_value.data(), &next, 4);
    std::copy(s.edited_value.begin(), s.edited_value.end(), image->begin() + c.offset);
    s.event_row = s.cur_row;
    s.event_col = s.cur_col;
    InvalidateRect(h, nullptr, FALSE);
    notify(h, GN_CELLCHANGED);
}

// Opens the current cell for editing with `text` as its content: empty when the user starts
// typing, the present value for F2. It may decline without a sign, so a caller that goes on must
// look at `editing`. The row image stays untouched until end_edit().
void begin_edit(HWND h, GridState& s, std::string text) {
    if (!s.edit_mode || s.cur_row < 0 || !valid_col(s, s.cur_col)) return;
    if (s.columns[static_cast<std::size_t>(s.cur_col)].type == GRID_FLAG) return;
    s.editing = true;
    s.edit_row = s.cur_row;
    s.edit_col = s.cur_col;
    s.edit_text = std::move(text);
    InvalidateRect(h, nullptr, FALSE);
}

// Makes the current row `row` (notifying the parent) and answers whether the move took place.
bool change_row(HWND h, GridState& s, int row) {
    const int old = s.cur_row;
    // The new row is set before GN_ROWLEAVE, so during that notification GM_GETCURROW gives the
    // row being entered and GM_GETEVENTROW the one being left.
    s.cur_row = row;
    s.event_row = old;
    s.refused = false;
    notify(h, GN_ROWLEAVE);
    if (!grid_of(h)) return false;
    // Goes back only if the current row is still the requested one; a row the handler chose itself
    // is left alone.
    if (s.refused && s.cur_row == row) s.cur_row = old;
    return !s.refused;
}

// Puts an image in before row `at`, or after the last row when `at` is out of range. The image is
// cut or zero-filled to the row length, so an empty vector makes a blank row.
void insert_image(GridState& s, int at, std::vector<std::uint8_t> image) {
    at = (at < 0 || at > s.row_count) ? s.row_count : at;
    image.resize(static_cast<std::size_t>(s.image_size), 0);
    s.rows.insert(s.rows.begin() + at, std::move(image));
    ++s.row_count;
    // Keeps the same row current when one is inserted at or above it: with row 2 current,
    // inserting at 1 makes it 3. The count has already grown, hence the `- 1`.
    if (s.cur_row != GRID_NO_ROW && s.cur_row >= at && s.cur_row < s.row_count - 1) ++s.cur_row;
}

// A user's move to a cell: the full sequence of notifications. Moving one row past the last
// row appends an empty row when editing is on.
void user_move(HWND h, GridState& s, int col, int row) {
    col = valid_col(s, col) ? col : s.cur_col;
    // The edit is stored and reported before anything moves, so the parent sees the finished row
    // when it is asked to check it.
    end_edit(h, s, true);
    if (!grid_of(h)) return;
    if (row != s.cur_row) {
        // Only a step off the last row appends. With 5 rows, row 4 current and edit mode on, a
        // move to row 5 adds it; with edit mode off the move is dropped below.
        const bool append = row >= s.row_count && s.edit_mode && s.cur_row == s.row_count - 1;
        if (row < 0 || (row >= s.row_count && !append)) return;
        s.refused = false;
        if (s.cur_row >= 0) {
            // Asked while the old row is still current. A refusal here leaves row and column as
            // they were, and nothing has been appended yet.
            notify(h, GN_CHECKROW);
            if (!grid_of(h)) return;
            if (s.refused) {
                InvalidateRect(h, nullptr, FALSE);
                return;
            }
        }
        if (append) {
            row = s.row_count;
            // The row exists and the scroll range covers it before GN_APPENDROW, so the parent can
            // already fill it from its handler.
            insert_image(s, row, {});
            update_scroll(h, s);
            notify(h, GN_APPENDROW);
            if (!grid_of(h)) return;
        }
        s.cur_col = col;
        // The GN_APPENDROW handler may have changed the number of rows, so the target is capped at
        // the last one.
        if (!change_row(h, s, std::min(row, s.row_count - 1))) {
            InvalidateRect(h, nullptr, FALSE);
            return;
        }
    } else {
        // Within a row only the column changes: no check, no GN_ROWLEAVE, just GN_SETTLED at the
        // end.
        s.cur_col = col;
    }
    show_row(h, s, s.cur_row);
    notify(h, GN_SETTLED);
}

void delete_row(GridState& s, int row) {
    if (row < 0 || row >= s.row_count) return;
    s.rows.erase(s.rows.begin() + row);
    --s.row_count;
    // An edit in the deleted row is dropped without a report, since there is no longer a row to
    // store it in.
    if (s.editing && s.edit_row == row) s.editing = false;
    // Below the deleted row the current row moves up with its data. If the current row itself
    // goes, its index now names the next row, or the new last one: deleting row 4 of 5 while it is
    // current makes row 3 current.
    if (s.cur_row > row) --s.cur_row;
    if (s.cur_row >= s.row_count) s.cur_row = s.row_count ? s.row_count - 1 : GRID_NO_ROW;
}

void set_font(HWND h, GridState& s, const LOGFONTA* lf) {
    if (!lf) return;
    if (s.font) DeleteObject(s.font);
    s.font = CreateFontIndirectA(lf);
    const HDC dc = GetDC(h);
    // The font must be selected for GetTextMetricsA to measure it, and deselected again before the
    // device context is released.
    const HGDIOBJ old = SelectObject(dc, s.font);
    TEXTMETRICA tm{};
    if (GetTextMetricsA(dc, &tm) && tm.tmHeight > 0) {
        // The heights follow the font, replacing those set by GM_SETROWMEASURE. A text height of
        // 13 gives rows of 17 and a header of 19.
        s.row_height = static_cast<int>(tm.tmHeight) + 4;
        s.header_height = s.row_height + 2;
    }
    SelectObject(dc, old);
    ReleaseDC(h, dc);
    update_scroll(h, s);
}

void paint(HWND h, GridState& s) {
    PAINTSTRUCT ps;
    const HDC dc = BeginPaint(h, &ps);
    if (!dc) return;
    RECT client;
    GetClientRect(h, &client);
    FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));
    const HGDIOBJ old_font = s.font ? SelectObject(dc, s.font) : 0;
    SetBkMode(dc, TRANSPARENT);
    const HPEN grid_pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
    const HGDIOBJ old_pen = SelectObject(dc, grid_pen);
    const bool focused = GetFocus() == h;
    // A negative x means the edited cell was not drawn, because there is no edit or it is scrolled
    // out of view; the caret is then taken away at the end.
    POINT caret{-1, -1};
    // Header.
    RECT head{0, 0, client.right, s.header_height};
    FillRect(dc, &head, GetSysColorBrush(COLOR_BTNFACE));
    int x = 0;
    for (const Column& c : s.columns) {
        RECT cell{x, 0, x + c.width, s.header_height};
        RECT text = cell;
        text.left += kCellPadding;
        DrawTextA(dc, c.caption.c_str(), -1, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
        MoveToEx(dc, cell.right - 1, 0, nullptr);
        LineTo(dc, cell.right - 1, client.bottom);
        x += c.width;
    }
    MoveToEx(dc, 0, s.header_height - 1, nullptr);
    LineTo(dc, client.right, s.header_height - 1);
    // Rows.
    const int page = page_rows(h, s) + 1;
    for (int i = 0; i < page && s.top + i < s.row_count; ++i) {
        const int row = s.top + i;
        const int y = s.header_height + i * s.row_height;
        const auto* image = row_image(h, s, row);
        if (!grid_of(h)) return;
        x = 0;
        for (std::size_t k = 0; k < s.columns.size(); ++k) {
            const Column& c = s.columns[k];
            // One pixel less on the right and at the bottom, so that filling a cell does not cover
            // the grid lines.
            RECT cell{x, y, x + c.width - 1, y + s.row_height - 1};
            const bool current = row == s.cur_row && static_cast<int>(k) == s.cur_col;
            if (current && !s.editing) {
                FillRect(dc, &cell, GetSysColorBrush(focused ? COLOR_HIGHLIGHT : COLOR_BTNFACE));
                SetTextColor(dc, GetSysColor(focused ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
            } else {
                SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
            }
            if (c.type == GRID_FLAG) {
                const int bx = cell.left + (c.width - kFlagBox) / 2, by = cell.top + (s.row_height - kFlagBox) / 2;
                RECT box{bx, by, bx + kFlagBox, by + kFlagBox};
                FrameRect(dc, &box, GetSysColorBrush(COLOR_WINDOWTEXT));
                if (image && read_int(image->data() + c.offset, 4)) {
                    // LineTo leaves out its end point, so both strokes cover pixels 2 to 6 of the
                    // 9-pixel box. That is why the second one starts at 6 and aims at 1.
                    MoveToEx(dc, bx + 2, by + 2, nullptr);
                    LineTo(dc, bx + kFlagBox - 2, by + kFlagBox - 2);
                    MoveToEx(dc, bx + kFlagBox - 3, by + 2, nullptr);
                    LineTo(dc, bx + 1, by + kFlagBox - 2);
                }
            } else {
                const bool edited = s.editing && row == s.edit_row && static_cast<int>(k) == s.edit_col;
                // A row the parent did not supply is drawn with blank cells.
                const std::string text = edited ? s.edit_text : image ? cell_text(c, image->data() + c.offset) : "";
                RECT tr = cell;
                tr.left += kCellPadding;
                if (edited) {
                    SIZE size{};
                    GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size);
                    // Placed just after the typed text, but held inside the cell when the text is
                    // wider than the column.
                    caret = POINT{std::min(tr.left + size.cx, cell.right - 2), cell.top};
                }
                // Numbers are right-aligned by a range test, which relies on the numeric types
                // lying together between GRID_SHORT and GRID_REAL. An edited cell stays
                // left-aligned, as the caret position is measured from the left.
                const UINT align = (c.type >= GRID_SHORT && c.type <= GRID_REAL && !edited) ? DT_RIGHT : DT_LEFT;
                if (align == DT_RIGHT) tr.right -= kCellPadding;
                DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &tr, align | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
                if (edited) FrameRect(dc, &cell, GetSysColorBrush(COLOR_WINDOWTEXT));
            }
            x += c.width;
        }
        MoveToEx(dc, 0, y + s.row_height - 1, nullptr);
        LineTo(dc, x, y + s.row_height - 1);
    }
    // The pen has to be out of the device context before it can be deleted.
    SelectObject(dc, old_pen);
    DeleteObject(grid_pen);
    // The caret of an edit in place, at the end of its text, while the grid has the focus.
    if (focused && caret.x >= 0) {
        TEXTMETRICA tm{};
        GetTextMetricsA(dc, &tm);
        const int height = std::min<int>(tm.tmHeight > 0 ? tm.tmHeight : s.row_height, s.row_height - 2);
        // Created once per edit and then only moved by later paints; creating it each time would
        // restart its blinking.
        if (!s.has_caret) {
            CreateCaret(h, 0, 1, height);
            ShowCaret(h);
            s.has_caret = true;
        }
        // Centred in the row: a height of 13 in a 16-pixel row is put (16 - 1 - 13) / 2 = 1 pixel
        // down.
        SetCaretPos(caret.x, caret.y + (s.row_height - 1 - height) / 2);
    } else if (s.has_caret) {
        DestroyCaret();
        s.has_caret = false;
    }
    if (old_font) SelectObject(dc, old_font);
    EndPaint(h, &ps);
}

// Turns a client position into a cell. The header gives -1 for both, and a point right of the last
// column leaves `col` at -1. `row` may lie past the last row, which the caller has to check. With
// `top` 5, an 18-pixel header and 16-pixel rows, y = 40 is row 6.
void hit_test(const GridState& s, int px, int py, int& col, int& row) {
    col = -1;
    row = -1;
    if (py < s.header_height) return;
    row = s.top + (py - s.header_height) / std::max(1, s.row_height);
    int x = 0;
    for (std::size_t k = 0; k < s.columns.size(); ++k) {
        if (px >= x && px < x + s.columns[k].width) col = static_cast<int>(k);
        x += s.columns[k].width;
    }
}

void on_key(HWND h, GridState& s, int vk) {
    const int last_col = static_cast<int>(s.columns.size()) - 1;
    switch (vk) {
    case VK_UP: user_move(h, s, s.cur_col, s.cur_row - 1); break;
    case VK_DOWN: user_move(h, s, s.cur_col, s.cur_row + 1); break;
    case VK_PRIOR: user_move(h, s, s.cur_col, std::max(0, s.cur_row - page_rows(h, s))); break;
    // Capped at the last row, so unlike the Down key it does not append one.
    case VK_NEXT: user_move(h, s, s.cur_col, std::min(s.row_count - 1, s.cur_row + page_rows(h, s))); break;
    case VK_HOME:
        if (key_down(VK_CONTROL)) user_move(h, s, s.cur_col, 0);
        else user_move(h, s, 0, s.cur_row);
        break;
    case VK_END:
        if (key_down(VK_CONTROL)) user_move(h, s, s.cur_col, s.row_count - 1);
        else user_move(h, s, last_col, s.cur_row);
        break;
    case VK_LEFT:
        // Left and Right are ignored during an edit; moving would end it through user_move().
        if (!s.editing && s.cur_col > 0) user_move(h, s, s.cur_col - 1, s.cur_row);
        break;
    case VK_RIGHT:
        if (!s.editing && s.cur_col < last_col) user_move(h, s, s.cur_col + 1, s.cur_row);
        break;
    case VK_TAB:
        if (key_down(VK_SHIFT)) {
            // Tab runs through the cells in reading order and wraps at the row ends. Before the
            // first cell the row becomes negative and user_move() stays put; after the last one it
            // may append a row.
            if (s.cur_col > 0) user_move(h, s, s.cur_col - 1, s.cur_row);
            else user_move(h, s, last_col, s.cur_row - 1);
        } else if (s.cur_col < last_col) {
            user_move(h, s, s.cur_col + 1, s.cur_row);
        } else {
            user_move(h, s, 0, s.cur_row + 1);
        }
        break;
    case VK_RETURN:
        if (key_down(VK_CONTROL)) {
            end_edit(h, s, true);
            if (grid_of(h)) notify(h, GN_FORWARD10);
        } else if (s.editing) {
            end_edit(h, s, true);
        } else {
            user_move(h, s, s.cur_col, s.cur_row + 1);
        }
        break;
    case VK_ESCAPE: end_edit(h, s, false); break;
    case VK_F2: {
        const auto* image = row_image(h, s, s.cur_row);
        if (image && valid_col(s, s.cur_col))
            begin_edit(h, s, cell_text(s.columns[static_cast<std::size_t>(s.cur_col)], image->data() + s.columns[static_cast<std::size_t>(s.cur_col)].offset));
        break;
    }
    case VK_F4:
        end_edit(h, s, true);
        if (grid_of(h)) notify(h, GN_FORWARD40);
        break;
    default: break;
    }
}

void on_char(HWND h, GridState& s, unsigned char ch) {
    if (ch == ' ' && !s.editing && valid_col(s, s.cur_col) && s.columns[static_cast<std::size_t>(s.cur_col)].type == GRID_FLAG) {
        toggle_flag(h, s);
        return;
    }
    if (ch == '\b') {
        // Backspace outside an edit opens the cell empty, so closing it then stores an empty
        // value.
        if (!s.editing) begin_edit(h, s, "");
        else if (!s.edit_text.empty()) s.edit_text.pop_back();
        InvalidateRect(h, nullptr, FALSE);
        return;
    }
    // Enter, Tab and Escape also arrive as characters; on_key() has already dealt with them.
    if (ch < ' ') return;
    if (!s.editing) begin_edit(h, s, "");
    // begin_edit() declines when edit mode is off, there is no current row or the column is a
    // flag.
    if (!s.editing) return;
    const Column& c = s.columns[static_cast<std::size_t>(s.edit_col)];
    // Text is limited to what the cell can hold and a character cell to one; numbers get a fixed
    // 24 characters and are cut to their width only when converted.
    const std::size_t limit = c.type == GRID_TEXT ? static_cast<std::size_t>(c.size) : c.type == GRID_CHAR ? 1 : 24;
    if (s.edit_text.size() < limit) s.edit_text.push_back(static_cast<char>(ch));
    else MessageBeep(0);
    InvalidateRect(h, nullptr, FALSE);
}

// Appends a column behind the existing ones and returns its index, or -1 for a missing definition
// or a negative width. Caption and name are copied.
LRESULT add_column(HWND h, GridState& s, const GridColumnDef* def) {
    if (!def || def->width < 0) return -1;
    Column c;
    c.caption = def->caption ? def->caption : "";
    c.name = def->name ? std::string(def->name).substr(0, kNameLimit) : "";
    c.width = def->width;
    c.type = def->type;
    c.size = std::max(1, def->size);
    c.kind = def->kind;
    c.offset = s.image_size;
    s.image_size += cell_bytes(c);
    s.columns.push_back(std::move(c));
    // Images fetched so far have the old length and lack the new cell, so they are dropped and
    // requested again.
    for (auto& row : s.rows) row.reset();
    update_scroll(h, s);
    return static_cast<LRESULT>(s.columns.size() - 1);
}

// Row messages pass nonzero for the current row and zero for the one set by GM_SETCURSOR.
int row_arg(const GridState& s, WPARAM which) { return which ? s.cur_row : s.cursor_row; }

}  // namespace

namespace user {

LRESULT grid_proc(HWND h, UINT message, WPARAM wp, LPARAM lp) {
    Window* w = find_window(h);
    if (!w) return 0;
    // The state is created by the first message that reaches the window.
    if (!w->state) w->state = std::make_unique<GridState>();
    auto* sp = dynamic_cast<GridState*>(w->state.get());
    if (!sp) return DefWindowProcA(h, message, wp, lp);
    GridState& s = *sp;
    const int iwp = static_cast<int>(wp);
    const int ilp = static_cast<int>(lp);
    switch (message) {
    case GM_ADDCOLUMN: return add_column(h, s, reinterpret_cast<const GridColumnDef*>(lp));
    case GM_RESETCOLUMNS:
        end_edit(h, s, false);
        s.columns.clear();
        s.image_size = 0;
        for (auto& row : s.rows) row.reset();
        s.cur_col = 0;
        InvalidateRect(h, nullptr, TRUE);
        return 0;
    case GM_GETCOLUMNKIND: return valid_col(s, iwp) ? static_cast<WORD>(s.columns[wp].kind) : 0;
    case GM_GETCOLUMNNAME:
        if (auto* out = reinterpret_cast<char*>(lp)) {
            const std::string name = valid_col(s, iwp) ? s.columns[wp].name : "";
            std::memcpy(out, name.c_str(), name.size() + 1);
        }
        return 0;
    case GM_GETROWCOUNT: return s.row_count;
    // Starts over with the new count: an open edit is discarded and the images are dropped. A
    // current row that no longer fits becomes row 0, without notifying the parent.
    case GM_SETROWCOUNT:
        end_edit(h, s, false);
        s.row_count = std::max(0, ilp);
        s.rows.assign(static_cast<std::size_t>(s.row_count), std::nullopt);
        if (s.row_count == 0) s.cur_row = GRID_NO_ROW;
        else if (s.cur_row < 0 || s.cur_row >= s.row_count) s.cur_row = 0;
        update_scroll(h, s);
        return 0;
    case GM_GETVIEW: return s.top;
    case GM_SETVIEW:
        // Dropping the images makes this a refresh as well: the visible rows are fetched anew even
        // if the position stays the same.
        for (auto& row : s.rows) row.reset();
        s.top = ilp;
        update_scroll(h, s);
        return 0;
    case GM_GETCURROW: return s.cur_row;
    case GM_GETCURCOL: return s.cur_col;
    // A move made by the program: it sends GN_ROWLEAVE when the row changes, but neither
    // GN_CHECKROW nor GN_SETTLED. A row out of range moves nothing, though an open edit has been
    // stored by then.
    case GM_SETCURCELL:
        end_edit(h, s, true);
        if (!grid_of(h)) return 0;
        if (ilp >= 0 && ilp < s.row_count) {
            if (valid_col(s, iwp)) s.cur_col = iwp;
            if (ilp != s.cur_row) change_row(h, s, ilp);
        }
        InvalidateRect(h, nullptr, FALSE);
        return 0;
    case GM_SETCURSOR:
        s.cursor_col = iwp;
        s.cursor_row = ilp;
        return 0;
    case GM_SETROWDATA:
        if (auto* image = row_image(h, s, row_arg(s, wp)); image && lp) {
            // The parent must pass a complete row image; its length is taken from the columns, not
            // from the message.
            std::memcpy(image->data(), reinterpret_cast<const void*>(lp), image->size());
            InvalidateRect(h, nullptr, FALSE);
        }
        return 0;
    case GM_INSERTROW: {
        if (!lp) return 0;
        const auto* p = reinterpret_cast<const std::uint8_t*>(lp);
        insert_image(s, s.cursor_row, std::vector<std::uint8_t>(p, p + s.image_size));
        update_scroll(h, s);
        return 0;
    }
    case GM_DELETEROW:
        delete_row(s, row_arg(s, wp));
        update_scroll(h, s);
        return 0;
    case GM_GETCELL: {
        auto* out = reinterpret_cast<std::uint8_t*>(lp);
        if (!out) return 0;
        // Nonzero asks for the value of the latest edit, zero for the cell set by GM_SETCURSOR.
        // The buffer must hold the cell's full width, and it is left untouched if that cell cannot
        // be had.
        if (wp) {
            std::copy(s.edited_value.begin(), s.edited_value.end(), out);
            return 0;
        }
        const auto* image = row_image(h, s, s.cursor_row);
        if (image && valid_col(s, s.cursor_col)) {
            const Column& c = s.columns[static_cast<std::size_t>(s.cursor_col)];
            std::memcpy(out, image->data() + c.offset, static_cast<std::size_t>(cell_bytes(c)));
        }
        return 0;
    }
    case GM_SETCELL:
        if (valid_col(s, s.cursor_col)) {
            set_cell_value(h, s, s.cursor_row, s.cursor_col, value_from_parent(s.columns[static_cast<std::size_t>(s.cursor_col)], reinterpret_cast<const void*>(lp)));
            InvalidateRect(h, nullptr, FALSE);
        }
        return 0;
    case GM_GETPAGEROWS: return page_rows(h, s);
    case GM_GETEVENTROW: return s.event_row;
    case GM_GETEVENTCOL: return s.event_col;
    case GM_EDITMODE:
        // 0 only asks for the mode, 1 turns it on, and 2 stores an open edit before turning it
        // off.
        if (wp == 0) return s.edit_mode ? 1 : 0;
        if (wp == 2) end_edit(h, s, true);
        if (!grid_of(h)) return 0;
        s.edit_mode = wp == 1;
        return 0;
    case GM_SETFONT: set_font(h, s, reinterpret_cast<const LOGFONTA*>(lp)); return 0;
    case GM_GETROWMEASURE: return s.cursor_row == GRID_HEADER ? s.header_height : s.row_height;
    case GM_SETROWMEASURE:
        if (ilp > 0) (s.cursor_row == GRID_HEADER ? s.header_height : s.row_height) = ilp;
        update_scroll(h, s);
        return 0;
    case GM_SHOWCELL: show_row(h, s, ilp); return 0;
    case GM_REFUSEMOVE: s.refused = true; return 0;
    case GM_USERMOVE: user_move(h, s, iwp, ilp); return 0;
    // Acts as if the user had typed the text into the column: it moves there first, and gives up
    // if the move did not reach it.
    case GM_USERTYPE:
        if (valid_col(s, iwp) && iwp != s.cur_col) user_move(h, s, iwp, s.cur_row);
        if (!grid_of(h) || s.cur_col != iwp) return 0;
        if (s.columns[wp].type == GRID_FLAG) {
            const auto* image = row_image(h, s, s.cur_row);
            const std::string want = lp && *reinterpret_cast<const char*>(lp) && std::strcmp(reinterpret_cast<const char*>(lp), "0") ? "1" : "0";
            // A flag can only be toggled, so that is done just when the wanted state differs from
            // the present one.
            if (image && cell_text(s.columns[wp], image->data() + s.columns[wp].offset) != want) toggle_flag(h, s);
            return 0;
        }
        begin_edit(h, s, lp ? reinterpret_cast<const char*>(lp) : "");
        end_edit(h, s, true);
        return 0;
    case WM_VSCROLL: {
        const int page = page_rows(h, s);
        switch (LOWORD(wp)) {
        case SB_LINEUP: --s.top; break;
        case SB_LINEDOWN: ++s.top; break;
        case SB_PAGEUP: s.top -= page; break;
        case SB_PAGEDOWN: s.top += page; break;
        case SB_TOP: s.top = 0; break;
        // Deliberately past the end; update_scroll() pulls it back to the last full page.
        case SB_BOTTOM: s.top = s.row_count; break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: s.top = static_cast<int>(static_cast<short>(HIWORD(wp))); break;
        default: break;
        }
        update_scroll(h, s);
        return 0;
    }
    case WM_KEYDOWN: on_key(h, s, iwp); return 0;
    case WM_CHAR: on_char(h, s, static_cast<unsigned char>(wp)); return 0;
    // During an edit the grid asks for all keys, so that Enter and Escape close the edit instead
    // of pressing a dialog's buttons.
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS | (s.editing ? DLGC_WANTALLKEYS : 0);
    case WM_LBUTTONDOWN: {
        SetFocus(h);
        int col = -1, row = -1;
        hit_test(s, static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp)), col, row);
        if (col < 0 || row < 0 || row >= s.row_count) return 0;
        // Taken before the move, which makes the clicked cell current. A first click on a flag
        // thus only selects it, and a click on the already current cell toggles it.
        const bool same = row == s.cur_row && col == s.cur_col;
        user_move(h, s, col, row);
        if (same && grid_of(h)) toggle_flag(h, s);
        return 0;
    }
    case WM_LBUTTONDBLCLK:
        end_edit(h, s, true);
        if (grid_of(h)) notify(h, GN_FORWARD40);
        return 0;
    case WM_KILLFOCUS:
        // The caret is shared among windows, so it is given up as the focus leaves; paint()
        // creates it anew when needed.
        if (s.has_caret) DestroyCaret();
        s.has_caret = false;
        // The focus going elsewhere (a click on another control, a button pressed by its
        // mnemonic) ends an edit in place as Enter does: its text reaches the row first.
        end_edit(h, s, true);
        if (grid_of(h)) InvalidateRect(h, nullptr, FALSE);
        return 0;
    case WM_SETFOCUS: InvalidateRect(h, nullptr, FALSE); return 0;
    case WM_SIZE: update_scroll(h, s); return 0;
    // paint() fills the whole client area itself, so erasing first would only cause flicker.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: paint(h, s); return 0;
    default: return DefWindowProcA(h, message, wp, lp);
    }
}

}  // namespace user
