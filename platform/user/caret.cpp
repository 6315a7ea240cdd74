// The caret: one per program, owned by a window (normally the one with the focus), drawn by
// inverting its rectangle in the window's client area, so that drawing it twice takes it off.
// It is off the surface while any window paints or scrolls (what is drawn underneath must not be
// inverted with it) and put back afterwards. On a desktop it blinks on a timer of the layer; a
// headless run shows it steadily, so that a waiting loop never sees the blink as pending work.
#include "platform/gdi/gdi.h"
#include "platform/user/backend.h"
#include "platform/user/internal.h"

using namespace user;

namespace {

// The blink timer's identifier on the caret's window, far above the small numbers programs use.
constexpr UINT_PTR kBlinkTimerId = 0xCA7E;
// A caret created with no width is as wide as a window border.
constexpr int kDefaultCaretWidth = 1;

struct CaretState {
    HWND window = 0;
    int width = 0, height = 0;
    POINT pos{0, 0};
    int hidden = 1;          // ShowCaret/HideCaret count: shown at 0
    bool blink_off = false;  // the off half of a blink
    int painting = 0;        // windows between BeginPaint and EndPaint, or scrolling
    bool drawn = false;      // the inverted rectangle is on the surface
    HWND drawn_window = 0;
    RECT drawn_rect{};
    UINT blink_ms = 530;
    bool timer = false;
};

CaretState& cs() {
    static CaretState s;
    return s;
}

void invert(HWND window, const RECT& r) {
    if (!find_window(window)) return;
    const HDC dc = GetDC(window);
    if (!dc) return;
    InvertRect(dc, &r);
    ReleaseDC(window, dc);
}

bool wanted(const CaretState& s) {
    return s.window && s.hidden == 0 && s.painting == 0 && !s.blink_off && IsWindowVisible(s.window);
}

void take_off() {
    auto& s = cs();
    if (!s.drawn) return;
    s.drawn = false;
    invert(s.drawn_window, s.drawn_rect);
}

// Brings the surface in line with the caret's state.
void refresh() {
    auto& s = cs();
    const RECT r{s.pos.x, s.pos.y, s.pos.x + (s.width > 0 ? s.width : kDefaultCaretWidth), s.pos.y + s.height};
    if (s.drawn && (!wanted(s) || s.drawn_window != s.window || !EqualRect(&s.drawn_rect, &r))) take_off();
    if (!s.drawn && wanted(s)) {
        s.drawn = true;
        s.drawn_window = s.window;
        s.drawn_rect = r;
        invert(s.window, r);
    }
}

void blink(HWND, UINT, UINT_PTR, DWORD) {
    auto& s = cs();
    s.blink_off = !s.blink_off;
    refresh();
}

void start_blinking() {
    auto& s = cs();
    s.blink_off = false;
    if (s.timer || !s.window || !backend().interactive()) return;
    s.timer = SetTimer(s.window, kBlinkTimerId, s.blink_ms, blink) != 0;
}

void stop_blinking() {
    auto& s = cs();
    if (s.timer && find_window(s.window)) KillTimer(s.window, kBlinkTimerId);
    s.timer = false;
    s.blink_off = false;
}

}  // namespace

namespace user {

void caret_forget_window(HWND window) {
    auto& s = cs();
    if (s.drawn_window == window) s.drawn = false;  // its pixels go with it
    if (s.window != window) return;
    s.timer = false;  // the window's timers go with it
    s.window = 0;
    s.hidden = 1;
    s.blink_off = false;
}

void caret_window_hidden(HWND window) {
    auto& s = cs();
    if (s.window && (s.window == window || IsChild(window, s.window))) {
        s.hidden = 1;
        refresh();
    }
}

void caret_reset() {
    stop_blinking();
    cs() = CaretState{};
}

void caret_paint_begin() {
    ++cs().painting;
    take_off();
}

void caret_paint_end() {
    auto& s = cs();
    if (s.painting > 0) --s.painting;
    refresh();
}

}  // namespace user

BOOL CreateCaret(HWND window, HBITMAP, int width, int height) {
    if (!find_window(window)) return FALSE;
    DestroyCaret();
    auto& s = cs();
    s.window = window;
    s.width = width;
    s.height = height;
    s.pos = {0, 0};
    s.hidden = 1;
    return TRUE;
}

BOOL DestroyCaret() {
    auto& s = cs();
    if (!s.window) return FALSE;
    stop_blinking();
    s.window = 0;
    s.hidden = 1;
    refresh();
    return TRUE;
}

BOOL ShowCaret(HWND window) {
    auto& s = cs();
    if (!s.window || (window && window != s.window)) return FALSE;
    if (s.hidden > 0 && --s.hidden == 0) start_blinking();
    refresh();
    return TRUE;
}

BOOL HideCaret(HWND window) {
    auto& s = cs();
    if (!s.window || (window && window != s.window)) return FALSE;
    ++s.hidden;
    refresh();
    return TRUE;
}

BOOL SetCaretPos(int x, int y) {
    auto& s = cs();
    if (!s.window) return FALSE;
    if (s.pos.x == x && s.pos.y == y) return TRUE;
    s.pos = {x, y};
    s.blink_off = false;  // a moved caret shows at once
    refresh();
    return TRUE;
}

BOOL GetCaretPos(POINT* out) {
    if (!out) return FALSE;
    *out = cs().pos;
    return TRUE;
}

UINT GetCaretBlinkTime() { return cs().blink_ms; }

BOOL SetCaretBlinkTime(UINT ms) {
    auto& s = cs();
    s.blink_ms = ms;
    if (s.timer) {
        stop_blinking();
        start_blinking();
    }
    return TRUE;
}
