// The text view's window class: its record, the layout of the visible rows, painting, and the
// mouse and keys turned into selection, editing and scrolling.
#include <algorithm>

#include "framework/base/mem.h"
#include "framework/window/textview_internal.h"
#include "framework/window/wclass.h"
#include "platform/gdi/gdi.h"
#include "platform/user/user.h"

using namespace textview;

namespace {

// Runs while WM_CREATE is handled and keeps the record in window word 0, where textview_record
// finds it. A null answer makes the window procedure return -1, which refuses the creation.
TextViewRecord* create_record(HWND window) {
    auto* r = static_cast<TextViewRecord*>(mem_alloc(sizeof(TextViewRecord)));
    if (!r) return nullptr;
    // A negative sel_start stands for neither selection nor caret, and WM_MOUSEMOVE extends a
    // selection only while anchor is 0 or more.
    r->anchor = -1;
    r->sel_start = -1;
    // Text x 0 is drawn at client x -offset, so -3 puts the start of an unscrolled line at x 3.
    r->offset = -kMargin;
    SetWindowLongPtrA(window, 0, reinterpret_cast<LONG_PTR>(r));
    return r;
}

void destroy_record(HWND window) {
    TextViewRecord* r = textview_record(window);
    if (!r) return;
    free_store(*r);
    mem_free(r->rows);
    // The word is cleared before the block goes, so a later message finds no record and gets
    // default processing.
    SetWindowLongPtrA(window, 0, 0);
    mem_free(r);
}

// Row height, line step, text area edges and the row rectangles for the client size.
void lay_out(HWND window, TextViewRecord& r) {
    MeasureDc dc(window);
    TEXTMETRICA tm{};
    if (dc) GetTextMetricsA(dc.get(), &tm);
    // When no device context is to be had, tm stays zero and the lower bound of 1 keeps the
    // division by row_height possible.
    r.row_height = std::max<int>(tm.tmHeight + tm.tmExternalLeading, 1);
    r.line_step = std::max<int>(tm.tmAveCharWidth, 1);
    RECT client{};
    GetClientRect(window, &client);
    r.right_edge = client.right;
    r.bottom_edge = client.bottom;
    // A row cut off at the bottom counts as visible.
    const int height = std::max<int>(r.bottom_edge - kMargin, 0);
    // Rounds up: a height of 50 with rows of 16 gives (50 + 15) / 16 = 4 rows, the fourth showing
    // only 2 pixels.
    r.visible_rows = (height + r.row_height - 1) / r.row_height;
    mem_free(r.rows);
    r.rows = r.visible_rows > 0 ? static_cast<RECT*>(mem_alloc(sizeof(RECT) * static_cast<DWORD>(r.visible_rows))) : nullptr;
    // Without the array the count must be 0 too, since it is the bound for indexing rows.
    if (!r.rows) r.visible_rows = 0;
    for (int j = 0; j < r.visible_rows; ++j) {
        const int top = kMargin + j * r.row_height;
        r.rows[j] = RECT{kMargin, top, r.right_edge, top + r.row_height};
    }
    textview_update_scroll(window, 0, 0);
}

void paint(HWND window, TextViewRecord* r) {
    PAINTSTRUCT ps{};
    const HDC dc = BeginPaint(window, &ps);
    // BeginPaint and EndPaint run even without a record, because they validate the update region;
    // otherwise WM_PAINT would keep coming.
    if (r && r->rows) {
        const auto font = static_cast<HFONT>(SendMessageA(GetParent(window), WM_GETFONT, 0, 0));
        const HGDIOBJ old_font = font ? SelectObject(dc, font) : 0;
        const int old_mode = SetBkMode(dc, TRANSPARENT);
        const RECT area{kMargin, kMargin, r->right_edge, r->bottom_edge};
        const HRGN clip = CreateRectRgn(area.left, area.top, area.right, area.bottom);
        SelectClipRgn(dc, clip);
        for (int j = 0; j < r->visible_rows; ++j) {
            const int line = r->first + j;
            if (line >= r->count) break;
            if (r->rows[j].bottom <= ps.rcPaint.top || r->rows[j].top >= ps.rcPaint.bottom) continue;
            // The tab origin moves with the text, so a tab stop keeps its text x however far the
            // view is scrolled.
            TabbedTextOutA(dc, -r->offset, r->rows[j].top, r->text + r->lines[line].offset, line_chars(*r, line),
                           r->tab_count, r->tabs, -r->offset);
        }
        SelectClipRgn(dc, 0);
        DeleteObject(clip);
        // A caret has sel_end below sel_start and is not inverted here. The paint device context
        // still clips to the update region, so pixels outside it that are already inverted stay as
        // they are.
        if (has_focus(window) && r->sel_start >= 0 && r->sel_end >= r->sel_start)
            invert_span(window, dc, *r, r->start_line, r->start_x, r->end_line, r->end_x);
        SetBkMode(dc, old_mode);
        if (old_font) SelectObject(dc, old_font);
    }
    EndPaint(window, &ps);
}

// The text position under a client point: its offset, line and text x.
struct Position {
    int offset, line, x;
};

// Takes the line from y, then walks its characters until the midpoint of the next one reaches the
// target. A point above the rows counts as row 0, one below the text as the last line.
Position position_at(HWND window, const TextViewRecord& r, int px, int py) {
    if (r.count <= 0) return {0, 0, 0};
    const int row = std::max(py - kMargin, 0) / std::max(r.row_height, 1);
    const int line = std::clamp(r.first + row, 0, r.count - 1);
    const int target = px + r.offset;
    MeasureDc dc(window);
    const char* start = r.text + r.lines[line].offset;
    const int n = line_chars(r, line);
    int k = 0, x = 0;
    while (k < n) {
        // Each prefix is measured from the line start, because the width of a tab depends on where
        // it begins.
        const int next = measure(dc.get(), r, start, k + 1);
        // A character from x 10 to 18 has its midpoint at 14: a target of 14 stops before it, 15
        // goes past it.
        if ((x + next) / 2 >= target) break;
        x = next;
        ++k;
    }
    return {r.lines[line].offset + k, line, x};
}

// An empty selection has its end one below its start: a caret at 5 is (5, 4), while (5, 5) holds
// one character.
void select_caret(HWND window, int offset) { textview_set_selection(window, offset, offset - 1); }

int on_key(HWND window, TextViewRecord& r, int key) {
    const int length = textview_text_length(&r);
    const int at = std::max(r.sel_start, 0);
    switch (key) {
    case VK_DELETE:
        // At a caret the character after it is selected first, so that WM_CLEAR has something to
        // remove; at the end of the text there is none.
        if (r.sel_start >= 0 && r.sel_end < r.sel_start && at < length) textview_set_selection(window, at, at);
        textview_edit(window, WM_CLEAR, 0, nullptr);
        return 1;
    case VK_LEFT: select_caret(window, std::max(at - 1, 0)); return 1;
    case VK_RIGHT: select_caret(window, std::min(at + 1, length)); return 1;
    case VK_HOME: select_caret(window, r.count > 0 ? r.lines[line_of(r, at)].offset : 0); return 1;
    case VK_END: {
        const int line = line_of(r, at);
        select_caret(window, r.count > 0 ? r.lines[line].offset + line_chars(r, line) : 0);
        return 1;
    }
    default: return 0;
    }
}

void on_char(HWND window, TextViewRecord& r, char c) {
    if (c == '\b') {
        if (r.sel_start > 0 && r.sel_end < r.sel_start) textview_set_selection(window, r.sel_start - 1, r.sel_start - 1);
        textview_edit(window, WM_CLEAR, 0, nullptr);
        return;
    }
    if (c == '\r') {
        textview_edit(window, WM_CHAR, 0, "\r\n");
        return;
    }
    // The unsigned cast matters: where char is signed, characters from 0x80 up are negative and
    // would be dropped as control characters.
    if (static_cast<unsigned char>(c) < ' ' && c != '\t') return;
    const char text[2] = {c, 0};
    textview_edit(window, WM_CHAR, 0, text);
}

}  // namespace

TextViewRecord* textview_record(HWND window) { return static_cast<TextViewRecord*>(win_control_record(window)); }

int textview_register_class(HINSTANCE instance) {
    return win_register_control_class(instance, TEXTVIEW_CLASS, textview_window_proc, IDC_IBEAM,
                                      static_cast<HBRUSH>(COLOR_WINDOW + 1));
}

LRESULT textview_window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_CREATE) return create_record(window) ? 0 : -1;
    TextViewRecord* r = textview_record(window);
    if (!r) return DefWindowProcA(window, message, wparam, lparam);
    switch (message) {
    case WM_DESTROY: destroy_record(window); return 0;
    case WM_SIZE: lay_out(window, *r); return 0;
    case WM_PAINT: paint(window, r); return 0;
    case WM_SETFOCUS:
        CreateCaret(window, 0, 1, r->row_height);
        r->caret_shown = 0;
        // Set again now that the view has the focus, because the inversion and the caret are shown
        // only with it.
        if (r->sel_start >= 0) textview_set_selection(window, r->sel_start, r->sel_end);
        return 0;
    case WM_KILLFOCUS: {
        MeasureDc dc(window);
        hide_selection(window, dc.get(), *r);
        r->caret_shown = 0;
        DestroyCaret();
        return 0;
    }
    case WM_LBUTTONDOWN: {
        // Comes first, so that the WM_SETFOCUS handler has created the caret before select_caret
        // places it.
        SetFocus(window);
        const Position p = position_at(window, *r, GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam));
        select_caret(window, p.offset);
        SetCapture(window);
        return 0;
    }
    case WM_MOUSEMOVE:
        if (GetCapture() == window && r->anchor >= 0) {
            const Position p = position_at(window, *r, GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam));
            textview_extend_selection(window, p.offset, p.line, p.x);
        }
        return 0;
    case WM_LBUTTONUP:
        if (GetCapture() == window) ReleaseCapture();
        return 0;
    case WM_KEYDOWN:
        if (on_key(window, *r, static_cast<int>(wparam))) return 0;
        break;
    case WM_CHAR: on_char(window, *r, static_cast<char>(wparam)); return 0;
    case WM_CUT:
    case WM_COPY:
    case WM_CLEAR:
    case WM_PASTE: return textview_edit(window, message, wparam, nullptr);
    case WM_HSCROLL:
    case WM_VSCROLL: return textview_scroll(window, message, LOWORD(wparam), static_cast<short>(HIWORD(wparam)));
    default: break;
    }
    return DefWindowProcA(window, message, wparam, lparam);
}
