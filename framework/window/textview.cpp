// The text view's store (text and line table), appending, scroll ranges and scrolling, and the
// helpers the selection and the window share.
#include <algorithm>
#include <cstring>

#include "framework/base/mem.h"
#include "framework/window/textview_internal.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/memory.h"
#include "platform/user/user.h"

using namespace textview;

namespace {

// Block sizes: the line table starts at 108 bytes and grows to 8 x count + 1008 whenever fewer
// than 8 x (count + 1) bytes are left; the text starts at 1001 bytes and grows to what is used
// plus 10101 whenever fewer than 101 bytes would remain after the next character.
constexpr DWORD kLineBlockStart = 108;
constexpr DWORD kLineBlockSlack = 1008;
constexpr DWORD kTextBlockStart = 1001;
constexpr DWORD kTextReserve = 101;
constexpr DWORD kTextBlockSlack = 10101;
constexpr int kScrollSteps = 1000;  // scroll bars never have more steps than this

// A locked, zero-filled movable block, or 0.
HGLOBAL new_block(DWORD size, void*& locked) {
    const HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    locked = h ? GlobalLock(h) : nullptr;
    // A handle that cannot be locked is freed here, so callers only have to test for 0.
    if (h && !locked) {
        GlobalFree(h);
        return 0;
    }
    return h;
}

// Resizes a locked block, keeping it locked; false (block unchanged) on failure.
bool grow_block(HGLOBAL& h, DWORD size, void*& locked) {
    // Unlocked for the resize because the block may move, then locked again whether or not it
    // grew. After a failed resize h still names the old block and locked points to its old
    // contents, so callers store the pointer in both cases. Pointers and references into the block
    // taken earlier must not be used afterwards.
    GlobalUnlock(h);
    const HGLOBAL grown = GlobalReAlloc(h, size, GMEM_MOVEABLE | GMEM_ZEROINIT);
    if (grown) h = grown;
    locked = GlobalLock(h);
    return grown != 0 && locked != nullptr;
}

bool make_store(TextViewRecord& r) {
    void* lines = nullptr;
    void* text = nullptr;
    r.line_block = new_block(kLineBlockStart, lines);
    r.text_block = r.line_block ? new_block(kTextBlockStart, text) : 0;
    // Covers both failures: the text block is not tried without a line block, and free_store
    // accepts either handle being 0.
    if (!r.text_block) {
        free_store(r);
        return false;
    }
    r.lines = static_cast<TextViewLine*>(lines);
    r.text = static_cast<char*>(text);
    // An empty text is still one line, at offset 0 with no characters. Once a store exists,
    // lines[count - 1] can therefore be used without a test.
    r.count = 1;
    r.lines[0] = {0, 0};
    r.last_line_length = 0;
    return true;
}

void measure_last_line(HDC dc, TextViewRecord& r) {
    TextViewLine& last = r.lines[r.count - 1];
    last.width = measure(dc, r, r.text + last.offset, r.last_line_length);
    r.widest = std::max(r.widest, last.width);
}

// The scroll-bar position of a value whose range may exceed the bar's steps.
int bar_position(int value, int range) {
    // Scales down only for long ranges: value 2503 of range 5000 gives 2503 * 1000 / 5000 = 500.
    // The product is formed in 64 bits so that it cannot overflow an int.
    if (range > kScrollSteps && range > 0) return static_cast<int>(static_cast<long long>(value) * kScrollSteps / range);
    return value;
}
int bar_value(int position, int range) {
    // The way back from bar_position, which can only land on whole steps: position 500 of range
    // 5000 gives 2500, even if the view stood at 2503.
    if (range > kScrollSteps) return static_cast<int>(static_cast<long long>(position) * range / kScrollSteps);
    return position;
}

RECT text_area(const TextViewRecord& r) { return RECT{kMargin, kMargin, r.right_edge, r.bottom_edge}; }

void set_bars(HWND window, const TextViewRecord& r) {
    // The bars are not redrawn while their thumb is being dragged. The horizontal position is the
    // offset plus the margin, because the offset starts at -3 while the bar starts at 0.
    SetScrollRange(window, SB_HORZ, 0, r.hbar_max, !r.htracking);
    SetScrollPos(window, SB_HORZ, bar_position(r.offset + kMargin, r.hrange), !r.htracking);
    SetScrollRange(window, SB_VERT, 0, r.vbar_max, !r.vtracking);
    SetScrollPos(window, SB_VERT, bar_position(r.first, r.last_first_line), !r.vtracking);
}

// Shifts the text area's pixels and paints what came into view. The caller brings the window up
// to date before it changes the first line or the offset.
void shift(HWND window, const TextViewRecord& r, int dx, int dy) {
    // The area serves as both scroll and clip rectangle, so the margins to the left and above stay
    // untouched. UpdateWindow then paints the uncovered strip at once, using the first line and
    // offset already stored in the record.
    const RECT area = text_area(r);
    ScrollWindow(window, dx, dy, &area, &area);
    UpdateWindow(window);
}

void repaint(HWND window) { InvalidateRect(window, nullptr, TRUE); }

void after_scroll(HWND window, TextViewRecord& r) {
    set_bars(window, r);
    // Only an empty selection has a caret to move along. It is hidden and its flag cleared first,
    // so that show_caret_at_start places it anew and calls ShowCaret exactly once if it is still
    // in view.
    if (has_focus(window) && r.sel_start >= 0 && r.sel_end < r.sel_start) {
        if (r.caret_shown) HideCaret(window);
        r.caret_shown = 0;
        show_caret_at_start(window, r);
    }
}

int scroll_vertical(HWND window, TextViewRecord& r, int code, int thumb) {
    const int rows = std::max(r.visible_rows, 1);
    const int before = r.first;
    switch (code) {
    case SB_LINEUP:
        if (r.first > 0) {
            // Pending painting is finished while first still has its old value. Were first changed
            // before that, rows would be painted for the new position and then moved once more by
            // the shift.
            UpdateWindow(window);
            --r.first;
            shift(window, r, 0, r.row_height);
        }
        break;
    case SB_LINEDOWN:
        if (r.first < r.last_first_line) {
            UpdateWindow(window);
            ++r.first;
            shift(window, r, 0, -r.row_height);
        }
        break;
    case SB_PAGEUP:
        r.first = std::max(0, r.first - rows);
        repaint(window);
        break;
    case SB_PAGEDOWN:
        r.first = std::min(r.last_first_line, r.first + rows);
        repaint(window);
        break;
    // Moves nothing itself. Clearing the flag lets set_bars, called from after_scroll, redraw the
    // bar again.
    case SB_THUMBPOSITION: r.vtracking = 0; break;
    case SB_THUMBTRACK: {
        r.vtracking = 1;
        SetScrollPos(window, SB_VERT, thumb, TRUE);
        // The inner max keeps the upper bound from falling below 0, which std::clamp requires.
        const int first = std::clamp(bar_value(thumb, r.last_first_line), 0, std::max(r.last_first_line, 0));
        if (std::abs(first - before) < rows) {
            UpdateWindow(window);
            r.first = first;
            shift(window, r, 0, (before - first) * r.row_height);
        } else {
            r.first = first;
            repaint(window);
        }
        break;
    }
    case SB_TOP:
        r.first = 0;
        repaint(window);
        break;
    case SB_BOTTOM:
        r.first = r.last_first_line;
        repaint(window);
        break;
    default: break;
    }
    return 1;
}

int scroll_horizontal(HWND window, TextViewRecord& r, int code, int thumb) {
    const int low = -kMargin;
    // The offset runs from low to high. With hrange 0 both are -kMargin, so the view cannot move
    // sideways.
    const int high = std::max(r.hrange - kMargin, low);
    const int before = r.offset;
    // Moves to an offset that the caller has already limited. The shift distance is taken from
    // before, the offset on entry, so it must be used at most once per call.
    auto step_to = [&](int offset) {
        if (r.full_repaint) {
            r.offset = offset;
            repaint(window);
        } else {
            UpdateWindow(window);
            r.offset = offset;
            shift(window, r, before - offset, 0);
        }
    };
    switch (code) {
    case SB_LINELEFT:
        if (r.offset > low) step_to(std::max(low, r.offset - r.line_step));
        break;
    case SB_LINERIGHT:
        if (r.offset < high) step_to(std::min(high, r.offset + r.line_step));
        break;
    case SB_PAGELEFT:
        // A page is the width of the text area. Nothing of the old view remains in sight after a
        // full page, so it is repainted instead of shifted.
        r.offset = std::max(low, r.offset - (r.right_edge - kMargin));
        repaint(window);
        break;
    case SB_PAGERIGHT:
        r.offset = std::min(high, r.offset + (r.right_edge - kMargin));
        repaint(window);
        break;
    case SB_THUMBPOSITION: r.htracking = 0; break;
    case SB_THUMBTRACK: {
        r.htracking = 1;
        SetScrollPos(window, SB_HORZ, thumb, TRUE);
        // bar_value gives a position counted from 0; taking off the margin turns it back into an
        // offset that starts at -3.
        const int offset = std::clamp(bar_value(thumb, r.hrange) - kMargin, low, high);
        if (r.full_repaint || std::abs(offset - before) >= r.right_edge - kMargin) {
            r.offset = offset;
            repaint(window);
        } else {
            step_to(offset);
        }
        break;
    }
    case SB_LEFT:
        r.offset = low;
        repaint(window);
        break;
    case SB_RIGHT:
        r.offset = high;
        repaint(window);
        break;
    default: break;
    }
    return 1;
}

}  // namespace

// ---- Shared helpers ---------------------------------------------------------------------------

namespace textview {

MeasureDc::MeasureDc(HWND window) : window_(window), dc_(GetDC(window)) {
    if (!dc_) return;
    // Measuring must use the font of the parent, or the stored widths and the caret and selection
    // positions would not match each other. Without a font from the parent the context keeps its
    // default.
    const auto font = static_cast<HFONT>(SendMessageA(GetParent(window), WM_GETFONT, 0, 0));
    if (font) old_font_ = SelectObject(dc_, font);
}

MeasureDc::~MeasureDc() {
    if (!dc_) return;
    // The old font goes back in before the context is released, so the parent's font is not left
    // selected in it.
    if (old_font_) SelectObject(dc_, old_font_);
    ReleaseDC(window_, dc_);
}

int measure(HDC dc, const TextViewRecord& r, const char* text, int n) {
    if (n <= 0) return 0;
    // The result packs the height into the high word and the width into the low word; only the
    // width is wanted.
    return LOWORD(GetTabbedTextExtentA(dc, text, n, r.tab_count, r.tabs));
}

int line_chars(const TextViewRecord& r, int line) {
    if (line < 0 || line >= r.count) return 0;
    if (line == r.count - 1) return r.last_line_length;
    // The distance to the next line includes this line's CR LF, hence the 2. For "ab" CR LF the
    // next line starts at offset 4, and 4 - 0 - 2 gives 2 characters.
    return r.lines[line + 1].offset - r.lines[line].offset - 2;
}

int line_of(const TextViewRecord& r, int offset) {
    int line = 0;
    while (line + 1 < r.count && r.lines[line + 1].offset <= offset) ++line;
    return line;
}

int x_of(HDC dc, const TextViewRecord& r, int offset, int line) {
    if (line < 0 || line >= r.count) return 0;
    const int within = offset - r.lines[line].offset;
    // An offset on the LF lies one beyond the CR and would have the break measured as text; the
    // stored line width is used instead.
    if (within > line_chars(r, line)) return r.lines[line].width;
    return measure(dc, r, r.text + r.lines[line].offset, within);
}

void invert_span(HWND, HDC dc, const TextViewRecord& r, int line1, int x1, int line2, int x2) {
    // Inverting the same span twice restores the pixels, so this one function both draws and
    // removes a selection. The x values are text positions and the right one is exclusive. Lines
    // between the first and the last are inverted across the whole text area, and rows out of
    // sight are skipped.
    if (!dc || !r.rows) return;
    for (int j = 0; j < r.visible_rows; ++j) {
        const int n = r.first + j;
        if (n >= r.count) break;
        if (n < line1 || n > line2) continue;
        int left = kMargin, right = r.right_edge;
        if (n == line1) left = x1 - r.offset;
        if (n == line2) right = x2 - r.offset;
        left = std::max(left, kMargin);
        right = std::min(right, static_cast<int>(r.right_edge));
        RECT row{left, r.rows[j].top, right, std::min(r.rows[j].bottom, static_cast<LONG>(r.bottom_edge))};
        if (row.left < row.right && row.top < row.bottom) InvertRect(dc, &row);
    }
}

void hide_selection(HWND window, HDC dc, TextViewRecord& r) {
    // Only the display is undone; the selection fields keep their values. It has to run before
    // those fields change, since it needs the old positions to find the inverted pixels.
    if (r.sel_start < 0) return;
    if (r.sel_end >= r.sel_start) {
        invert_span(window, dc, r, r.start_line, r.start_x, r.end_line, r.end_x);
    } else if (r.caret_shown) {
        HideCaret(window);
        r.caret_shown = 0;
    }
}

void show_caret_at_start(HWND window, TextViewRecord& r) {
    // caret_shown records whether a ShowCaret is outstanding. Because Windows counts HideCaret
    // calls, hiding twice would need two shows, so each call here is made only when the flag says
    // the state really changes.
    const bool in_view = r.start_x >= r.offset + kMargin && r.start_x < r.offset + r.right_edge &&
                         r.start_line >= r.first && r.start_line < r.first + r.visible_rows;
    if (in_view) {
        SetCaretPos(r.start_x - r.offset, (r.start_line - r.first) * r.row_height + kMargin);
        if (!r.caret_shown) ShowCaret(window);
    } else if (r.caret_shown) {
        HideCaret(window);
    }
    r.caret_shown = in_view ? 1 : 0;
}

bool has_focus(HWND window) { return window && GetFocus() == window; }

void invalidate_line(HWND window, const TextViewRecord& r, int line, int from_x) {
    // Lines outside the visible rows are ignored, so callers may pass any line number. A negative
    // from_x takes the row from the client's left edge; otherwise it is a text x and is turned
    // into a client x.
    const int j = line - r.first;
    if (!r.rows || j < 0 || j >= r.visible_rows) return;
    RECT row{from_x < 0 ? 0 : std::max(from_x - r.offset, 0), r.rows[j].top, r.right_edge, r.rows[j].bottom};
    InvalidateRect(window, &row, TRUE);
}

int out_of_memory(HWND window) {
    MessageBoxA(GetParent(window), "Out of Memory!", nullptr, MB_ICONHAND | MB_SYSTEMMODAL);
    return TEXTVIEW_NO_MEMORY;
}

bool reserve_lines(TextViewRecord& r, int lines) {
    // Each entry takes 8 bytes, so 108 bytes hold 13 lines. If the block is just that size, a 14th
    // line needs 112 and it grows to 104 + 1008 = 1112 bytes. The pointer in the record is
    // replaced even on failure, because grow_block locks again.
    const DWORD need = 8u * static_cast<DWORD>(r.count + lines);
    if (GlobalSize(r.line_block) >= need) return true;
    void* locked = nullptr;
    const bool ok = grow_block(r.line_block, need - 8u + kLineBlockSlack, locked);
    r.lines = static_cast<TextViewLine*>(locked);
    return ok;
}

bool reserve_text(TextViewRecord& r, int characters) {
    const DWORD used = static_cast<DWORD>(textview_text_length(&r));
    // The reserve beyond the new characters also leaves room for the terminating 0, which
    // textview_text_length does not count. With 900 characters in a block of 1001 bytes, one more
    // needs 901 + 101 = 1002, so it grows to 11001.
    const DWORD after = used + static_cast<DWORD>(characters);
    if (GlobalSize(r.text_block) >= after + kTextReserve) return true;
    void* locked = nullptr;
    const bool ok = grow_block(r.text_block, after - 1 + kTextBlockSlack, locked);
    r.text = static_cast<char*>(locked);
    return ok;
}

void free_store(TextViewRecord& r) {
    for (HGLOBAL* h : {&r.text_block, &r.line_block}) {
        if (*h) {
            GlobalUnlock(*h);
            GlobalFree(*h);
        }
        *h = 0;
    }
    // A count of 0 is the mark for having no store; the next textview_append then builds a new
    // one.
    r.text = nullptr;
    r.lines = nullptr;
    r.count = 0;
    r.last_line_length = 0;
}

}  // namespace textview

// ---- Operations -------------------------------------------------------------------------------

int textview_text_length(const TextViewRecord* r) {
    if (!r || r->count <= 0 || !r->lines) return 0;
    return r->lines[r->count - 1].offset + r->last_line_length;
}

int textview_append(HWND window, const char* text) {
    TextViewRecord* r = textview_record(window);
    if (!r) return 0;
    MeasureDc dc(window);
    if (!dc) return 0;
    // The store is made on first use, even for a null or empty text, which then leaves one empty
    // line.
    if (r->count == 0 && !make_store(*r)) return out_of_memory(window);
    int answer = 1;
    for (const char* p = text ? text : ""; *p; ++p) {
        if (!reserve_text(*r, 1)) {
            answer = out_of_memory(window);
            break;
        }
        TextViewLine& last = r->lines[r->count - 1];
        const int end = last.offset + r->last_line_length;
        // The CR is looked up in the stored text, not in the argument, so a CR LF pair split over
        // two calls still ends the line.
        const bool ends_line = *p == '\n' && r->last_line_length > 0 && r->text[end - 1] == '\r';
        // Room for the new line is secured before the LF is stored. If that fails, the CR simply
        // stays the last character of the last line and the table still agrees with the text.
        if (ends_line && !reserve_lines(*r, 1)) {
            answer = out_of_memory(window);
            break;
        }
        r->text[end] = *p;
        if (!ends_line) {
            ++r->last_line_length;
            continue;
        }
        // Fetched again because reserve_lines may have moved the table, which leaves the reference
        // last dangling.
        TextViewLine& done = r->lines[r->count - 1];
        done.width = measure(dc.get(), *r, r->text + done.offset, r->last_line_length - 1);
        r->widest = std::max(r->widest, done.width);
        // last_line_length includes the CR but not the LF at this point. For "ab" CR LF it is 3:
        // the width covers 3 - 1 = 2 characters, and the next line starts at 0 + 3 + 1 = 4.
        r->lines[r->count] = {done.offset + r->last_line_length + 1, 0};
        ++r->count;
        r->last_line_length = 0;
    }
    r->text[textview_text_length(r)] = 0;
    // The unfinished last line is measured once after the loop instead of after each character,
    // also when the loop stopped for lack of memory.
    if (r->last_line_length > 0) measure_last_line(dc.get(), *r);
    return answer;
}

int textview_insert(HWND window, const char* text, int follow_end) {
    TextViewRecord* r = textview_record(window);
    if (!r) return 0;
    const int before = r->count;
    const int answer = textview_append(window, text);
    if (!textview_record(window)) return answer;
    // Going from 10 to 12 lines touches 3: the two new ones and the old last line, which may have
    // become longer. A first append has no old line to count.
    const int touched = (r->count - before) + (before > 0 ? 1 : 0);
    textview_update_scroll(window, touched, follow_end);
    return answer;
}

int textview_update_scroll(HWND window, int touched, int follow_end) {
    TextViewRecord* rp = textview_record(window);
    if (!rp) return 0;
    TextViewRecord& r = *rp;
    // Horizontal: the range is kept while the widest line still needs it and fits it. A view not
    // laid out yet has no width to divide by: it gets no range.
    const int width = r.right_edge;
    // With a width of 500 and a widest line of 1200, k is 1203 and the range becomes 1000. At 1300
    // it stays, as 1303 - 1000 lies within 1 to 499; at 1600 it becomes 1500. Keeping it within
    // these limits stops the bar from changing with every slightly longer line.
    const int k = r.widest + kMargin;
    if (width <= 0) {
        r.hrange = 0;
    } else if (k - r.hrange >= width || k - r.hrange < 1) {
        r.hrange = (k / width) * width;
    }
    if (r.offset > r.hrange - kMargin) r.offset = r.hrange - kMargin;
    r.hbar_max = r.hrange < kScrollSteps ? r.hrange : kScrollSteps;

    const int rows = r.visible_rows;
    if (rows <= 0) {
        r.last_first_line = 0;
    } else if (r.count - r.last_first_line >= rows || r.count - r.last_first_line <= 0) {
        r.last_first_line = (r.count / rows) * rows;
    }
    r.vbar_max = r.last_first_line <= kScrollSteps - 1 ? r.last_first_line : kScrollSteps;

    const int end = r.count - 1;
    bool repainted = false;
    if (follow_end && rows > 0 && r.last_first_line - r.first < rows) {
        if (end >= r.first + rows) {
            if (end - r.first + 1 < 2 * rows - 1) {
                int missing = end - (r.first + rows) + 1;
                if (rows * r.row_height > r.bottom_edge - kMargin) ++missing;  // the last row is cut off
                UpdateWindow(window);
                r.first += missing;
                shift(window, r, 0, -missing * r.row_height);
            } else {
                r.first = r.last_first_line;
                repaint(window);
            }
            repainted = true;
        }
    } else if (r.first > r.last_first_line) {
        r.first = r.last_first_line;
        repaint(window);
        repainted = true;
    }
    if (!repainted)
        for (int line = std::max(r.count - touched, 0); line < r.count; ++line) invalidate_line(window, r, line, -1);
    after_scroll(window, r);
    return 1;
}

int textview_scroll(HWND window, UINT message, int code, int thumb) {
    TextViewRecord* r = textview_record(window);
    if (!r) return 0;
    // Any message other than WM_HSCROLL counts as vertical. after_scroll runs for every code, so
    // the end of a drag also redraws the bars.
    const int answer = message == WM_HSCROLL ? scroll_horizontal(window, *r, code, thumb)
                                             : scroll_vertical(window, *r, code, thumb);
    after_scroll(window, *r);
    return answer;
}

int textview_toggle_full_repaint(HWND window) {
    TextViewRecord* r = textview_record(window);
    if (!r) return 0;
    // Takes effect with the next horizontal scroll; vertical scrolling does not look at the flag.
    r->full_repaint = !r->full_repaint;
    InvalidateRect(window, nullptr, TRUE);
    return 1;
}
