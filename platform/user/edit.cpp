// The Edit control: single- and multi-line, selection, limit, undo, clipboard.
#include <algorithm>
#include <cstring>

#include "platform/gdi/gdi.h"
#include "platform/kernel/codepage.h"
#include "platform/kernel/memory.h"
#include "platform/user/internal.h"

using namespace user;

namespace {

struct EditState final : WindowState {
    std::size_t sel_start = 0;
    std::size_t sel_end = 0;
    std::size_t caret = 0;
    std::size_t limit = 30000;
    bool modified = false;
    bool can_undo = false;
    std::string undo_text;
    std::size_t undo_start = 0, undo_end = 0;
    char password = 0;
    HFONT font = 0;
    int scroll_x = 0;             // pixels of the text scrolled off the left
    std::size_t first_line = 0;   // multi-line: the top line shown
    bool follow_caret = true;     // the next paint scrolls the caret into view
    bool vertical_bar = false;    // multi-line, made with WS_VSCROLL
    bool horizontal_bar = false;  // multi-line, made with WS_HSCROLL
    RECT format{};                // multi-line: the formatting rectangle EM_SETRECT gave...
    bool format_set = false;      // ...until the control is sized
    // The caret stands at the end of a line that wraps, not at the start of the next one: the same
    // character position, shown on the upper line (after End, or a click right of the line).
    bool caret_at_line_end = false;
    // A drag with the left button held: the selection runs from where it was pressed to the mouse.
    bool dragging = false;
    std::size_t drag_anchor = 0;
};

// Where the text stands in the client area.
constexpr int kTextLeft = 2;
constexpr int kTextTop = 1;
constexpr int kDefaultLineHeight = 13;
// Lines scrolled per notch of the mouse wheel.
constexpr int kWheelLines = 3;

bool multi(const Window& w) { return w.style & ES_MULTILINE; }

// A single line follows the caret sideways; a multi-line edit only with ES_AUTOHSCROLL or a
// horizontal bar (which implies it).
bool scrolls_sideways(const Window& w) { return !multi(w) || (w.style & (ES_AUTOHSCROLL | WS_HSCROLL)); }

// A multi-line edit without a way to scroll sideways wraps its words to the formatting rectangle.
bool wraps(const Window& w) { return multi(w) && !scrolls_sideways(w); }

// A line as shown: its first character and the end of what it shows, before the CR LF (or LF
// alone) of a paragraph's end; a line that wraps ends after its blanks, where the next one starts.
struct Line {
    std::size_t start, end;
};
using Lines = std::vector<Line>;

std::size_t paragraph_end(const std::string& t, std::size_t start) {
    std::size_t e = t.find('\n', start);
    if (e == std::string::npos) return t.size();
    if (e > start && t[e - 1] == '\r') --e;
    return e;
}

// The index just past the line break that ends a paragraph at end.
std::size_t after_break(const std::string& t, std::size_t end) {
    if (end < t.size() && t[end] == '\r') ++end;
    return end < t.size() && t[end] == '\n' ? end + 1 : t.size() + 1;
}

// One line per paragraph: the lines of an edit that does not wrap.
Lines paragraphs(const std::string& t) {
    Lines lines;
    for (std::size_t start = 0; start <= t.size(); start = after_break(t, lines.back().end))
        lines.push_back({start, paragraph_end(t, start)});
    return lines;
}

bool blank(char c) { return c == ' ' || c == '\t'; }

// Breaks the paragraph [start, end) into lines of at most room pixels, after the last blank that
// fits. The blanks at a break stay at the end of the line they end, however wide; a word wider
// than the line is cut at the character that does not fit, and a line holds at least one.
void wrap_paragraph(HDC dc, const std::string& t, std::size_t start, std::size_t end, int room, Lines& lines) {
    while (true) {
        std::size_t fit = start;
        for (int x = 0; fit < end; ++fit) {
            SIZE size{};
            GetTextExtentPoint32A(dc, t.c_str() + fit, 1, &size);
            if (x + size.cx > room) break;
            x += size.cx;
        }
        if (fit == end) break;
        std::size_t next = fit;
        if (blank(t[fit])) {
            while (next < end && blank(t[next])) ++next;
        } else {
            std::size_t b = fit;
            while (b > start && !blank(t[b - 1])) --b;
            next = b > start ? b : std::max(fit, start + 1);
        }
        if (next == end) break;
        lines.push_back({start, next});
        start = next;
    }
    lines.push_back({start, end});
}

// The line holding a character position: the last one starting at or before it.
std::size_t line_of(const Lines& lines, std::size_t index) {
    const auto after = std::upper_bound(lines.begin(), lines.end(), index, [](std::size_t i, const Line& l) { return i < l.start; });
    return after == lines.begin() ? 0 : static_cast<std::size_t>(after - lines.begin()) - 1;
}

// A line that wraps ends where the next one starts.
bool wrapped_at(const Lines& lines, std::size_t line) {
    return line + 1 < lines.size() && lines[line].end == lines[line + 1].start;
}

// The line the caret is shown on.
std::size_t caret_line(const Lines& lines, const EditState& s) {
    const std::size_t line = line_of(lines, s.caret);
    return s.caret_at_line_end && line > 0 && lines[line].start == s.caret && wrapped_at(lines, line - 1) ? line - 1 : line;
}

void select(EditState& s, std::size_t start, std::size_t end, std::size_t size) {
    start = std::min(start, size);
    end = std::min(end, size);
    s.caret = end;
    s.sel_start = std::min(start, end);
    s.sel_end = std::max(start, end);
    s.follow_caret = true;
    s.caret_at_line_end = false;
}

std::string adjust_case(const Window& w, std::string text) {
    if (text.empty()) return text;
    if (w.style & ES_UPPERCASE) CharUpperBuffA(text.data(), static_cast<DWORD>(text.size()));
    if (w.style & ES_LOWERCASE) CharLowerBuffA(text.data(), static_cast<DWORD>(text.size()));
    return text;
}

// Replaces the selection with a text, within the limit and in the control's case, and notifies.
void replace_selection(HWND handle, EditState& s, std::string text, bool undoable) {
    Window* w = find_window(handle);
    if (!w) return;
    std::string& t = w->text;
    if (!multi(*w)) {
        const std::size_t nl = text.find_first_of("\r\n");
        if (nl != std::string::npos) text.resize(nl);
    }
    text = adjust_case(*w, std::move(text));
    const std::size_t kept = t.size() - (s.sel_end - s.sel_start);
    bool maxed = false;
    if (kept + text.size() > s.limit) {
        const std::size_t room = s.limit > kept ? s.limit - kept : 0;
        text.resize(room);
        maxed = true;
    }
    if (text.empty() && s.sel_start == s.sel_end) {
        if (maxed) notify_parent(handle, EN_MAXTEXT);
        return;
    }
    if (undoable) {
        s.undo_text = t;
        s.undo_start = s.sel_start;
        s.undo_end = s.sel_end;
        s.can_undo = true;
    }
    t.replace(s.sel_start, s.sel_end - s.sel_start, text);
    s.sel_start += text.size();
    s.sel_end = s.caret = s.sel_start;
    s.modified = true;
    s.follow_caret = true;
    s.caret_at_line_end = false;
    invalidate(*w, nullptr, true, false);
    notify_parent(handle, EN_UPDATE);
    notify_parent(handle, EN_CHANGE);
    if (maxed) notify_parent(handle, EN_MAXTEXT);
}

bool copy_selection(HWND handle, const EditState& s) {
    Window* w = find_window(handle);
    if (!w || s.sel_start == s.sel_end || (w->style & ES_PASSWORD)) return false;
    const std::string part = w->text.substr(s.sel_start, s.sel_end - s.sel_start);
    if (!OpenClipboard(handle)) return false;
    EmptyClipboard();
    const HGLOBAL g = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(part.size() + 1));
    if (g) {
        if (auto* p = static_cast<char*>(GlobalLock(g))) {
            std::memcpy(p, part.c_str(), part.size() + 1);
            GlobalUnlock(g);
            SetClipboardData(CF_TEXT, g);
        } else {
            GlobalFree(g);
        }
    }
    CloseClipboard();
    return true;
}

void paste(HWND handle, EditState& s) {
    Window* w = find_window(handle);
    if (!w || (w->style & ES_READONLY)) return;
    if (!OpenClipboard(handle)) return;
    std::string text;
    if (const HANDLE g = GetClipboardData(CF_TEXT)) {
        if (const auto* p = static_cast<const char*>(GlobalLock(g))) {
            text.assign(p, strnlen(p, GlobalSize(g)));
            GlobalUnlock(g);
        }
    }
    CloseClipboard();
    if (!text.empty()) replace_selection(handle, s, text, true);
}

void undo(HWND handle, EditState& s) {
    Window* w = find_window(handle);
    if (!w || !s.can_undo) return;
    std::swap(w->text, s.undo_text);
    std::swap(s.sel_start, s.undo_start);
    std::swap(s.sel_end, s.undo_end);
    s.sel_start = std::min(s.sel_start, w->text.size());
    s.sel_end = std::min(s.sel_end, w->text.size());
    s.caret = s.sel_end;
    s.modified = true;
    s.follow_caret = true;
    s.caret_at_line_end = false;
    invalidate(*w, nullptr, true, false);
    notify_parent(handle, EN_UPDATE);
    notify_parent(handle, EN_CHANGE);
}

// The text as shown: a password's characters hidden behind the password character.
std::string shown_text(const Window& w, const EditState& s) {
    std::string shown = w.text;
    if (s.password && !multi(w)) shown.assign(shown.size(), s.password);
    return shown;
}

int width_of(HDC dc, const std::string& t, std::size_t from, std::size_t to) {
    if (to <= from) return 0;
    SIZE size{};
    GetTextExtentPoint32A(dc, t.c_str() + from, static_cast<int>(to - from), &size);
    return size.cx;
}

int line_height_of(HDC dc) {
    TEXTMETRICA tm{};
    GetTextMetricsA(dc, &tm);
    return tm.tmHeight > 0 ? tm.tmHeight : kDefaultLineHeight;
}

// A DC of the control with its font, for measuring outside WM_PAINT.
struct MeasureDc {
    HWND window;
    HDC dc;
    HGDIOBJ old = 0;
    MeasureDc(HWND handle, const EditState& s) : window(handle), dc(GetDC(handle)) {
        if (dc && s.font) old = SelectObject(dc, s.font);
    }
    ~MeasureDc() {
        if (!dc) return;
        if (old) SelectObject(dc, old);
        ReleaseDC(window, dc);
    }
    MeasureDc(const MeasureDc&) = delete;
    MeasureDc& operator=(const MeasureDc&) = delete;
};

// The formatting rectangle: where the text stands in the client area, inside the margins, one
// line high for a single line; a multi-line edit's holds whole lines, at least one.
RECT format_rect(const Window& w, const EditState& s, int line_height) {
    const RECT c = client_rect(w);
    RECT r = s.format_set && multi(w) ? s.format : RECT{kTextLeft, kTextTop, c.right - kTextLeft, c.bottom};
    r.right = std::max(r.right, r.left + 1);
    const int rows = multi(w) ? std::max(1, static_cast<int>(r.bottom - r.top) / line_height) : 1;
    r.bottom = r.top + rows * line_height;
    return r;
}

std::size_t visible_lines(const RECT& format, int line_height) {
    return static_cast<std::size_t>(std::max(1, static_cast<int>(format.bottom - format.top) / line_height));
}

// The lines shown, measured with dc when the words wrap. The layout is made anew from the text,
// font and size each time it is asked for, so that it never shows a stale one.
Lines layout(const Window& w, const EditState& s, HDC dc, const std::string& shown) {
    if (!wraps(w) || !dc) return paragraphs(shown);
    const RECT format = format_rect(w, s, line_height_of(dc));
    const int room = format.right - format.left;
    Lines lines;
    for (std::size_t start = 0; start <= shown.size(); start = after_break(shown, lines.back().end))
        wrap_paragraph(dc, shown, start, paragraph_end(shown, start), room, lines);
    return lines;
}

// The lines of the control's text, measured in its own DC when they wrap.
Lines lines_of(HWND handle, const Window& w, const EditState& s) {
    if (!wraps(w)) return paragraphs(w.text);
    const MeasureDc m(handle, s);
    return layout(w, s, m.dc, w.text);
}

// The width of the widest line, in pixels.
int widest_line(HDC dc, const std::string& shown) {
    int widest = 0;
    for (const Line& line : paragraphs(shown)) widest = std::max(widest, width_of(dc, shown, line.start, line.end));
    return widest;
}

// Scrolls so that the caret stands inside the formatting rectangle, sideways just as far as the
// caret passed the edge, so that typed text and the same text set at once show alike.
void scroll_to_caret(const Window& w, EditState& s, HDC dc, const std::string& shown) {
    const RECT r = format_rect(w, s, line_height_of(dc));
    const int room = r.right - r.left;
    if (multi(w)) {
        const Lines lines = layout(w, s, dc, shown);
        const std::size_t line = caret_line(lines, s);
        const std::size_t rows = visible_lines(r, line_height_of(dc));
        if (line < s.first_line) s.first_line = line;
        if (line >= s.first_line + rows) s.first_line = line - rows + 1;
        if (!scrolls_sideways(w)) return;
        const int x = width_of(dc, shown, lines[line].start, s.caret);
        if (x - s.scroll_x > room) s.scroll_x = x - room;
        if (x < s.scroll_x) s.scroll_x = x;
        s.scroll_x = std::clamp(s.scroll_x, 0, std::max(0, widest_line(dc, shown) - room));
        return;
    }
    const int x = width_of(dc, shown, 0, s.caret);
    if (x - s.scroll_x > room) s.scroll_x = x - room;
    if (x < s.scroll_x) s.scroll_x = x;
    if (s.caret == 0 || width_of(dc, shown, 0, shown.size()) <= room) s.scroll_x = 0;
}

// One line of text from start to end at (x, y), the selected part in highlight colours.
void draw_line(HDC dc, const std::string& t, std::size_t start, std::size_t end, int x, int y, int height,
               std::size_t sel_lo, std::size_t sel_hi) {
    TextOutA(dc, x, y, t.c_str() + start, static_cast<int>(end - start));
    const std::size_t a = std::max(sel_lo, start), b = std::min(sel_hi, end);
    if (a >= b) return;
    const int x0 = x + width_of(dc, t, start, a);
    const RECT band{x0, y, x0 + width_of(dc, t, a, b), y + height};
    FillRect(dc, &band, GetSysColorBrush(COLOR_HIGHLIGHT));
    const COLORREF old = SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    TextOutA(dc, x0, y, t.c_str() + a, static_cast<int>(b - a));
    SetTextColor(dc, old);
}

// A multi-line edit's bars follow its text: the vertical bar's range the lines, its page the
// rows shown, its thumb the top line; the horizontal bar's range the widest line's pixels, its
// page the formatting rectangle's width, its thumb the first pixel shown. They stay while the
// text fits, without a thumb.
void sync_scroll_bars(HWND handle, const EditState& s, HDC dc) {
    Window* w = find_window(handle);
    if (!w) return;
    const RECT format = format_rect(*w, s, line_height_of(dc));
    if (s.vertical_bar)
        set_vertical_bar(handle, static_cast<int>(layout(*w, s, dc, w->text).size()) - 1,
                         static_cast<UINT>(visible_lines(format, line_height_of(dc))), static_cast<int>(s.first_line), true);
    if (s.horizontal_bar && (w = find_window(handle)) != nullptr)
        set_window_bar(handle, SB_HORZ, std::max(0, widest_line(dc, shown_text(*w, s)) - 1),
                       static_cast<UINT>(format.right - format.left), s.scroll_x, true);
}

void paint(HWND handle, EditState& s) {
    if (s.vertical_bar || s.horizontal_bar) {
        // The text scrolls to the caret first, so that the bars show where it ends up.
        const MeasureDc m(handle, s);
        if (Window* w = find_window(handle); w && m.dc) {
            if (s.follow_caret) scroll_to_caret(*w, s, m.dc, shown_text(*w, s));
            s.follow_caret = false;
            sync_scroll_bars(handle, s, m.dc);
        }
    }
    PAINTSTRUCT ps;
    const HDC dc = BeginPaint(handle, &ps);
    if (!dc) return;
    Window* w = find_window(handle);
    const RECT r = client_rect(*w);
    const bool grey = (w->style & (ES_READONLY | WS_DISABLED)) != 0;
    HBRUSH brush = 0;
    if (w->style & WS_CHILD)
        brush = static_cast<HBRUSH>(send(w->parent, grey ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT, static_cast<WPARAM>(dc),
                                         static_cast<LPARAM>(handle)));
    if (!brush) brush = static_cast<HBRUSH>(DefWindowProcA(handle, WM_CTLCOLOREDIT, static_cast<WPARAM>(dc), 0));
    FillRect(dc, &r, brush);
    const HGDIOBJ old_font = s.font ? SelectObject(dc, s.font) : 0;
    SetBkMode(dc, TRANSPARENT);
    if (w->style & WS_DISABLED) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    const std::string shown = shown_text(*w, s);
    const int height = line_height_of(dc);
    if (s.follow_caret) scroll_to_caret(*w, s, dc, shown);
    s.follow_caret = false;
    // The selection shows while the control has the focus (always with ES_NOHIDESEL).
    const bool focused = GetFocus() == handle;
    const bool show_sel = focused || (w->style & ES_NOHIDESEL);
    const std::size_t sel_lo = show_sel ? s.sel_start : 0, sel_hi = show_sel ? s.sel_end : 0;
    const RECT format = format_rect(*w, s, height);
    const int left = format.left - s.scroll_x;
    POINT caret{format.left, format.top};
    if (multi(*w)) {
        const Lines lines = layout(*w, s, dc, shown);
        int y = format.top;
        for (std::size_t line = s.first_line; line < lines.size() && y < r.bottom; ++line, y += height)
            draw_line(dc, shown, lines[line].start, lines[line].end, left, y, height, sel_lo, sel_hi);
        const std::size_t at = caret_line(lines, s);
        caret.x = left + width_of(dc, shown, lines[at].start, s.caret);
        caret.y = format.top + (static_cast<int>(at) - static_cast<int>(s.first_line)) * height;
    } else {
        draw_line(dc, shown, 0, shown.size(), left, format.top, height, sel_lo, sel_hi);
        caret.x = left + width_of(dc, shown, 0, s.caret);
    }
    if (old_font) SelectObject(dc, old_font);
    // The caret is put back at its new place when the painting ends.
    if (focused) SetCaretPos(caret.x, caret.y);
    EndPaint(handle, &ps);
}

// The character position nearest to a point of the client area, and whether it is the end of a
// line that wraps (the caret then stays on that line).
struct Hit {
    std::size_t index = 0;
    bool at_line_end = false;
};

Hit char_at(HWND handle, const EditState& s, POINT p) {
    Window* w = find_window(handle);
    if (!w) return {};
    const MeasureDc m(handle, s);
    if (!m.dc) return {};
    const std::string shown = shown_text(*w, s);
    const RECT format = format_rect(*w, s, line_height_of(m.dc));
    std::size_t start = 0, end = shown.size();
    bool wrapped = false;
    const int x = p.x - format.left + s.scroll_x;
    if (multi(*w)) {
        const Lines lines = layout(*w, s, m.dc, shown);
        const int row = std::max(0, static_cast<int>(p.y - format.top) / line_height_of(m.dc));
        const std::size_t line = std::min(s.first_line + static_cast<std::size_t>(row), lines.size() - 1);
        start = lines[line].start;
        end = lines[line].end;
        wrapped = wrapped_at(lines, line);
    }
    // The first character whose middle lies right of the point.
    for (std::size_t i = start; i < end; ++i) {
        const int left = width_of(m.dc, shown, start, i), right = width_of(m.dc, shown, start, i + 1);
        if (x < (left + right) / 2) return {i, false};
    }
    return {end, wrapped};
}

// The selection of a drag follows the mouse from the anchor. Beyond the formatting rectangle the
// text scrolls one step per move towards the mouse: a line up or down in a multi-line edit, a
// character sideways where the edit scrolls sideways.
void drag_to(HWND handle, EditState& s, POINT p) {
    Window* w = find_window(handle);
    if (!w) return;
    const MeasureDc m(handle, s);
    if (!m.dc) return;
    const std::string shown = shown_text(*w, s);
    const int height = line_height_of(m.dc);
    const RECT format = format_rect(*w, s, height);
    if (multi(*w)) {
        const std::size_t count = layout(*w, s, m.dc, shown).size();
        if (p.y < format.top && s.first_line > 0) --s.first_line;
        if (p.y >= format.bottom && s.first_line + visible_lines(format, height) < count) ++s.first_line;
    }
    const POINT inside{std::clamp(p.x, format.left, format.right - 1), std::clamp(p.y, format.top, format.bottom - 1)};
    Hit at = char_at(handle, s, inside);
    if (scrolls_sideways(*w)) {
        // One character past the edge, which the caret then brings into view.
        const Lines lines = multi(*w) ? layout(*w, s, m.dc, shown) : Lines{{0, shown.size()}};
        const Line& line = lines[line_of(lines, at.index)];
        if (p.x < format.left && at.index > line.start) --at.index;
        if (p.x >= format.right && at.index < line.end) ++at.index;
    }
    select(s, s.drag_anchor, at.index, w->text.size());
    s.caret_at_line_end = at.at_line_end;
    scroll_to_caret(*w, s, m.dc, shown);
    s.follow_caret = false;
}

// A double click selects the word under the mouse: its run of characters up to a blank or a line
// end, with the blanks after it.
void select_word(EditState& s, const std::string& t, std::size_t at) {
    auto in_word = [&](std::size_t i) { return !blank(t[i]) && t[i] != '\r' && t[i] != '\n'; };
    std::size_t start = std::min(at, t.size()), end = start;
    while (start > 0 && in_word(start - 1)) --start;
    while (end < t.size() && in_word(end)) ++end;
    while (end < t.size() && blank(t[end])) ++end;
    select(s, start, end, t.size());
}

}  // namespace

namespace user {

LRESULT edit_proc(HWND handle, UINT message, WPARAM wparam, LPARAM lparam) {
    Window* w = find_window(handle);
    if (!w) return 0;
    if (!w->state) {
        auto st = std::make_unique<EditState>();
        if (w->style & ES_PASSWORD) st->password = '*';
        st->vertical_bar = multi(*w) && (w->style & WS_VSCROLL);
        st->horizontal_bar = multi(*w) && (w->style & WS_HSCROLL);
        w->state = std::move(st);
    }
    auto* s = dynamic_cast<EditState*>(w->state.get());
    if (!s) return DefWindowProcA(handle, message, wparam, lparam);
    std::string& t = w->text;
    switch (message) {
    case WM_SETTEXT:
        t = lparam ? reinterpret_cast<LPCSTR>(lparam) : "";
        s->sel_start = s->sel_end = s->caret = 0;
        s->caret_at_line_end = false;
        s->first_line = 0;
        s->scroll_x = 0;
        s->can_undo = false;
        s->modified = false;
        invalidate(*w, nullptr, true, false);
        if (!multi(*w)) {
            notify_parent(handle, EN_UPDATE);
            notify_parent(handle, EN_CHANGE);
        }
        return TRUE;
    case EM_GETSEL:
        if (wparam) *reinterpret_cast<DWORD*>(wparam) = static_cast<DWORD>(s->sel_start);
        if (lparam) *reinterpret_cast<DWORD*>(lparam) = static_cast<DWORD>(s->sel_end);
        return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(std::min<std::size_t>(s->sel_start, 0xFFFF)),
                                             static_cast<WORD>(std::min<std::size_t>(s->sel_end, 0xFFFF))));
    case EM_SETSEL: {
        const auto start = static_cast<std::intptr_t>(wparam);
        const auto end = static_cast<std::intptr_t>(lparam);
        if (start == -1 || static_cast<int>(wparam) == -1) {
            s->sel_start = s->sel_end = s->caret;
            return 0;
        }
        const std::size_t e = (end < 0 || static_cast<int>(lparam) == -1) ? t.size() : static_cast<std::size_t>(end);
        select(*s, static_cast<std::size_t>(start < 0 ? 0 : start), e, t.size());
        invalidate(*w, nullptr, false, false);
        return 0;
    }
    case EM_REPLACESEL:
        replace_selection(handle, *s, lparam ? reinterpret_cast<LPCSTR>(lparam) : "", wparam != 0);
        return 0;
    case EM_LIMITTEXT: s->limit = wparam ? static_cast<std::size_t>(wparam) : 0x7FFFFFFE; return 0;
    case EM_GETLIMITTEXT: return static_cast<LRESULT>(s->limit);
    case EM_GETMODIFY: return s->modified ? TRUE : FALSE;
    case EM_SETMODIFY: s->modified = wparam != 0; return 0;
    case EM_CANUNDO: return s->can_undo ? TRUE : FALSE;
    case EM_UNDO:
    case WM_UNDO: undo(handle, *s); return TRUE;
    case EM_EMPTYUNDOBUFFER: s->can_undo = false; s->undo_text.clear(); return 0;
    case EM_SETREADONLY:
        w->style = wparam ? (w->style | ES_READONLY) : (w->style & ~ES_READONLY);
        invalidate(*w, nullptr, true, false);
        return TRUE;
    case EM_SETPASSWORDCHAR:
        s->password = static_cast<char>(wparam);
        w->style = wparam ? (w->style | ES_PASSWORD) : (w->style & ~ES_PASSWORD);
        invalidate(*w, nullptr, true, false);
        return 0;
    case EM_GETPASSWORDCHAR: return static_cast<unsigned char>(s->password);
    // The line messages count the lines as shown, a paragraph that wraps as several.
    case EM_GETLINECOUNT: return multi(*w) ? static_cast<LRESULT>(lines_of(handle, *w, *s).size()) : 1;
    case EM_LINEINDEX: {
        if (!multi(*w)) return wparam == 0 || static_cast<int>(wparam) == -1 ? 0 : -1;
        const Lines lines = lines_of(handle, *w, *s);
        const std::size_t line = static_cast<int>(wparam) == -1 ? caret_line(lines, *s) : static_cast<std::size_t>(wparam);
        return line < lines.size() ? static_cast<LRESULT>(lines[line].start) : -1;
    }
    case EM_LINELENGTH: {
        if (!multi(*w)) return static_cast<LRESULT>(t.size());
        const Lines lines = lines_of(handle, *w, *s);
        const std::size_t line = static_cast<int>(wparam) == -1 ? caret_line(lines, *s)
                                                                 : line_of(lines, std::min<std::size_t>(wparam, t.size()));
        return static_cast<LRESULT>(lines[line].end - lines[line].start);
    }
    case EM_LINEFROMCHAR: {
        if (!multi(*w)) return 0;
        const Lines lines = lines_of(handle, *w, *s);
        if (static_cast<int>(wparam) == -1) return static_cast<LRESULT>(caret_line(lines, *s));
        return static_cast<LRESULT>(line_of(lines, std::min<std::size_t>(wparam, t.size())));
    }
    case EM_GETLINE: {
        auto* buffer = reinterpret_cast<char*>(lparam);
        if (!buffer) return 0;
        WORD max = 0;
        std::memcpy(&max, buffer, sizeof max);
        const Lines lines = multi(*w) ? lines_of(handle, *w, *s) : Lines{{0, t.size()}};
        const std::size_t line = multi(*w) ? static_cast<std::size_t>(wparam) : 0;
        if (line >= lines.size()) return 0;
        const std::size_t n = std::min<std::size_t>(lines[line].end - lines[line].start, max);
        std::memcpy(buffer, t.data() + lines[line].start, n);
        return static_cast<LRESULT>(n);
    }
    case EM_GETFIRSTVISIBLELINE: return multi(*w) ? static_cast<LRESULT>(s->first_line) : 0;
    case EM_SCROLLCARET:
        s->follow_caret = true;
        invalidate(*w, nullptr, false, false);
        return TRUE;
    case EM_LINESCROLL:
        if (multi(*w)) {
            const auto count = static_cast<long long>(lines_of(handle, *w, *s).size());
            s->first_line = static_cast<std::size_t>(std::clamp(
                static_cast<long long>(s->first_line) + static_cast<int>(lparam), 0LL, std::max(0LL, count - 1)));
            invalidate(*w, nullptr, true, false);
        }
        return TRUE;
    case EM_SETTABSTOPS:
    case EM_FMTLINES: return TRUE;
    case EM_SCROLL: return 0;
    case EM_GETRECT:
        if (lparam) {
            int height = kDefaultLineHeight;
            if (const MeasureDc m(handle, *s); m.dc) height = line_height_of(m.dc);
            *reinterpret_cast<RECT*>(lparam) = format_rect(*w, *s, height);
        }
        return 0;
    case EM_SETRECT:
    case EM_SETRECTNP:
        // Only a multi-line edit takes a formatting rectangle; none gives back the default.
        if (!multi(*w)) return 0;
        s->format_set = lparam != 0;
        if (lparam) s->format = *reinterpret_cast<const RECT*>(lparam);
        s->follow_caret = true;
        if (message == EM_SETRECT) invalidate(*w, nullptr, true, false);
        return 0;
    case WM_SIZE:
        s->format_set = false;
        return DefWindowProcA(handle, message, wparam, lparam);
    case EM_GETHANDLE: return 0;
    case WM_CUT:
        if (!(w->style & ES_READONLY) && copy_selection(handle, *s)) replace_selection(handle, *s, "", true);
        return 0;
    case WM_COPY: copy_selection(handle, *s); return 0;
    case WM_PASTE: paste(handle, *s); return 0;
    case WM_CLEAR:
        if (!(w->style & ES_READONLY) && s->sel_start != s->sel_end) replace_selection(handle, *s, "", true);
        return 0;
    case WM_CHAR: {
        const auto ch = static_cast<unsigned char>(wparam);
        switch (ch) {
        case 3: copy_selection(handle, *s); return 0;
        case 22: paste(handle, *s); return 0;
        case 24:
            if (!(w->style & ES_READONLY) && copy_selection(handle, *s)) replace_selection(handle, *s, "", true);
            return 0;
        case 26: undo(handle, *s); return 0;
        default: break;
        }
        if (w->style & ES_READONLY) {
            MessageBeep(0);
            return 0;
        }
        if (ch == '\b') {
            if (s->sel_start == s->sel_end && s->sel_start > 0) {
                s->sel_start -= (s->sel_start >= 2 && t[s->sel_start - 1] == '\n' && t[s->sel_start - 2] == '\r') ? 2 : 1;
            }
            if (s->sel_start != s->sel_end) replace_selection(handle, *s, "", true);
            return 0;
        }
        // A typed line feed (Ctrl+Enter, or sent by a dialog whose Enter goes to a button)
        // breaks the line as Enter does.
        if (ch == '\r' || ch == '\n') {
            if (multi(*w)) replace_selection(handle, *s, "\r\n", true);
            return 0;
        }
        if (ch == '\t') {
            if (multi(*w)) replace_selection(handle, *s, "\t", true);
            return 0;
        }
        if (ch < ' ') return 0;
        if ((w->style & ES_NUMBER) && (ch < '0' || ch > '9')) {
            MessageBeep(0);
            return 0;
        }
        replace_selection(handle, *s, std::string(1, static_cast<char>(ch)), true);
        return 0;
    }
    case WM_KEYDOWN: {
        const bool shift = key_down(VK_SHIFT);
        std::size_t caret = s->caret;
        const std::size_t anchor = (s->caret == s->sel_end) ? s->sel_start : s->sel_end;
        // Home, End, Up and Down move on the lines as shown; a caret put at the end of a line
        // that wraps stays on it.
        const Lines lines = multi(*w) ? lines_of(handle, *w, *s) : Lines{{0, t.size()}};
        const std::size_t line = caret_line(lines, *s);
        std::size_t caret_on = lines.size();  // the line the caret is put at the end of, if any
        switch (static_cast<int>(wparam)) {
        case VK_LEFT: if (caret > 0) --caret; break;
        case VK_RIGHT: if (caret < t.size()) ++caret; break;
        case VK_HOME: caret = lines[line].start; break;
        case VK_END: caret = lines[line].end; caret_on = line; break;
        case VK_UP:
        case VK_DOWN: {
            // The same column of the line above or below, or the end of a shorter line.
            if (!multi(*w)) return 0;
            const bool up = static_cast<int>(wparam) == VK_UP;
            if (up ? line == 0 : line + 1 >= lines.size()) break;
            const std::size_t column = caret - lines[line].start;
            const Line& target = lines[up ? line - 1 : line + 1];
            caret = std::min(target.start + column, target.end);
            caret_on = up ? line - 1 : line + 1;
            break;
        }
        case VK_DELETE:
            if (w->style & ES_READONLY) return 0;
            if (shift) {
                if (copy_selection(handle, *s)) replace_selection(handle, *s, "", true);
                return 0;
            }
            if (s->sel_start == s->sel_end && s->sel_end < t.size())
                s->sel_end += (t[s->sel_end] == '\r' && s->sel_end + 1 < t.size() && t[s->sel_end + 1] == '\n') ? 2 : 1;
            if (s->sel_start != s->sel_end) replace_selection(handle, *s, "", true);
            return 0;
        case VK_INSERT:
            if (shift) paste(handle, *s);
            else if (key_down(VK_CONTROL)) copy_selection(handle, *s);
            return 0;
        default: return 0;
        }
        if (shift)
            select(*s, anchor, caret, t.size());
        else
            select(*s, caret, caret, t.size());
        s->caret_at_line_end = caret_on < lines.size() && caret == lines[caret_on].end && wrapped_at(lines, caret_on);
        invalidate(*w, nullptr, false, false);
        return 0;
    }
    case WM_LBUTTONDOWN: {
        SetFocus(handle);
        if (!(w = find_window(handle))) return 0;
        // A click puts the caret at the character clicked; with Shift it extends the selection.
        const Hit at = char_at(handle, *s, POINT{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)});
        const std::size_t anchor = (s->caret == s->sel_end) ? s->sel_start : s->sel_end;
        s->drag_anchor = (wparam & MK_SHIFT) ? anchor : at.index;
        select(*s, s->drag_anchor, at.index, t.size());
        s->caret_at_line_end = at.at_line_end;
        invalidate(*w, nullptr, false, false);
        // The mouse is ours until the button is let go, so that a drag outside still selects.
        SetCapture(handle);
        s->dragging = GetCapture() == handle;
        return 0;
    }
    case WM_MOUSEMOVE:
        if (!s->dragging || !(wparam & MK_LBUTTON)) return DefWindowProcA(handle, message, wparam, lparam);
        drag_to(handle, *s, POINT{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)});
        if ((w = find_window(handle))) invalidate(*w, nullptr, true, false);
        return 0;
    case WM_LBUTTONUP:
        if (!s->dragging) return DefWindowProcA(handle, message, wparam, lparam);
        s->dragging = false;
        if (GetCapture() == handle) ReleaseCapture();
        return 0;
    case WM_CAPTURECHANGED:
        s->dragging = false;
        return DefWindowProcA(handle, message, wparam, lparam);
    case WM_LBUTTONDBLCLK: {
        const Hit at = char_at(handle, *s, POINT{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)});
        select_word(*s, shown_text(*w, *s), at.index);
        invalidate(*w, nullptr, false, false);
        return 0;
    }
    case WM_HSCROLL: {
        // The text moves sideways by a character's average width per arrow, by the formatting
        // rectangle's width per page, or to the thumb; the caret stays where it is.
        if (!multi(*w) || !scrolls_sideways(*w)) return 0;
        const MeasureDc m(handle, *s);
        if (!m.dc) return 0;
        TEXTMETRICA tm{};
        GetTextMetricsA(m.dc, &tm);
        const RECT format = format_rect(*w, *s, line_height_of(m.dc));
        const int x = scrolled_top(wparam, s->scroll_x, format.right - format.left, widest_line(m.dc, shown_text(*w, *s)),
                                   std::max(1, static_cast<int>(tm.tmAveCharWidth)));
        if (x >= 0 && x != s->scroll_x) {
            s->scroll_x = x;
            s->follow_caret = false;
            invalidate(*w, nullptr, true, false);
        }
        return 0;
    }
    case WM_VSCROLL: {
        if (!multi(*w)) return 0;
        int rows = 1;
        if (const MeasureDc m(handle, *s); m.dc) rows = static_cast<int>(visible_lines(format_rect(*w, *s, line_height_of(m.dc)), line_height_of(m.dc)));
        const int top = scrolled_top(wparam, static_cast<int>(s->first_line), rows, static_cast<int>(lines_of(handle, *w, *s).size()));
        if (top >= 0 && static_cast<std::size_t>(top) != s->first_line) {
            s->first_line = static_cast<std::size_t>(top);
            invalidate(*w, nullptr, true, false);
        }
        return 0;
    }
    case WM_MOUSEWHEEL: {
        if (!multi(*w)) return DefWindowProcA(handle, message, wparam, lparam);
        const int lines = -static_cast<short>(HIWORD(wparam)) / WHEEL_DELTA * kWheelLines;
        const auto count = static_cast<long long>(lines_of(handle, *w, *s).size());
        s->first_line = static_cast<std::size_t>(
            std::clamp(static_cast<long long>(s->first_line) + lines, 0LL, std::max(0LL, count - 1)));
        invalidate(*w, nullptr, true, false);
        return 0;
    }
    case WM_SETFOCUS: {
        int height = kDefaultLineHeight;
        if (const MeasureDc m(handle, *s); m.dc) height = line_height_of(m.dc);
        CreateCaret(handle, 0, 1, height);
        ShowCaret(handle);
        s->follow_caret = true;
        invalidate(*w, nullptr, false, false);  // the caret's place, and the selection shown
        notify_parent(handle, EN_SETFOCUS);
        return 0;
    }
    case WM_KILLFOCUS:
        DestroyCaret();
        invalidate(*w, nullptr, false, false);  // the selection hidden
        notify_parent(handle, EN_KILLFOCUS);
        return 0;
    case WM_GETDLGCODE: {
        LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
        if (multi(*w)) {
            code |= DLGC_WANTALLKEYS;
            if (const auto* m = reinterpret_cast<const MSG*>(lparam); m && m->message == WM_KEYDOWN) {
                const int vk = static_cast<int>(m->wParam);
                if (vk == VK_TAB || vk == VK_ESCAPE || (vk == VK_RETURN && !(w->style & ES_WANTRETURN)))
                    code &= ~DLGC_WANTALLKEYS;
            }
        }
        return code;
    }
    case WM_SETFONT:
        s->font = static_cast<HFONT>(wparam);
        if (lparam) invalidate(*w, nullptr, true, false);
        return 0;
    case WM_GETFONT: return s->font;
    case WM_ENABLE: invalidate(*w, nullptr, true, false); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: paint(handle, *s); return 0;
    default: return DefWindowProcA(handle, message, wparam, lparam);
    }
}

}  // namespace user
