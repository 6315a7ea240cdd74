// Scroll bars of windows and the scroll-bar control: their ranges and positions, their parts
// (an arrow at each end, the track between, a thumb sized to the page), how they are drawn and
// how they follow a press of the mouse.
#include <algorithm>

#include "platform/gdi/gdi.h"
#include "platform/user/internal.h"

using namespace user;

namespace {

constexpr int kBarThickness = 16;   // SM_CXVSCROLL, SM_CYHSCROLL
constexpr int kMinThumb = 8;        // a thumb is never shorter, however large the range
constexpr UINT kFirstRepeatMs = 400;  // a held arrow or track repeats after this...
constexpr UINT kRepeatMs = 50;        // ...and then this often
constexpr UINT_PTR kRepeatTimerId = 0x5C01;  // far above the small numbers programs use
// EnableScrollBar's arrows.
constexpr UINT kUpArrowOff = 0x0001;    // ESB_DISABLE_LTUP
constexpr UINT kDownArrowOff = 0x0002;  // ESB_DISABLE_RTDN

// A window's own bars start at the range 0 to 100; a scroll-bar control's range starts empty.
struct ScrollBarControl final : WindowState {
    ScrollState s{.min = 0, .max = 0};
};

// The pointer leads into the window's own storage, so it must be fetched again after anything that
// may send messages and so change or destroy the window. Null comes back for an unknown window,
// for SB_BOTH or another value that is not a single bar, and for SB_CTL on a window whose state is
// not a ScrollBarControl.
ScrollState* bar_of(HWND window, int bar) {
    Window* w = find_window(window);
    if (!w) return nullptr;
    if (bar == SB_HORZ) return &w->hscroll;
    if (bar == SB_VERT) return &w->vscroll;
    if (bar == SB_CTL) {
        auto* c = dynamic_cast<ScrollBarControl*>(w->state.get());
        return c ? &c->s : nullptr;
    }
    return nullptr;
}

// The largest position is the one where the page ends exactly at the end of the range. With the
// range 0 to 100 and a page of 10 it is 100 - 10 + 1 = 91; with no page it is 100.
int clamp_pos(const ScrollState& s, int pos) {
    int max = s.max;
    if (s.page > 0) max = s.max - static_cast<int>(s.page) + 1;
    // A page larger than the range, or a maximum below the minimum, leaves only the minimum. It
    // also keeps std::clamp's bounds in order, which it requires.
    if (max < s.min) max = s.min;
    return std::clamp(pos, s.min, max);
}

void redraw_bar(HWND window, int bar) {
    Window* w = find_window(window);
    if (!w) return;
    // A control is all client area, so it is invalidated; a window's own bars lie in its frame, so
    // the frame is marked instead.
    if (bar == SB_CTL)
        invalidate(*w, nullptr, true, false);
    else
        w->frame = true;
}

// A window's bar is shown while its range is not empty; with keep_shown (SIF_DISABLENOSCROLL) a
// bar that shows stays, drawn without its thumb.
void update_visibility(HWND window, int bar, bool keep_shown = false) {
    if (bar == SB_CTL) return;
    Window* w = find_window(window);
    if (!w) return;
    const ScrollState& s = bar == SB_HORZ ? w->hscroll : w->vscroll;
    // A page that covers the whole range leaves nothing to scroll. With the range 0 to 100 a page
    // of 100 still shows the bar (one step is left) and a page of 101 hides it. scroll_parts drops
    // the thumb by the same rule.
    const bool show = s.max > s.min && (s.page == 0 || static_cast<int>(s.page) <= s.max - s.min);
    const DWORD bit = bar == SB_HORZ ? WS_HSCROLL : WS_VSCROLL;
    const bool shown = (w->style & bit) != 0;
    if (show != shown && !(shown && keep_shown)) ShowScrollBar(window, bar, show);
}

// The last position the thumb can take: the range less the page.
int last_pos(const ScrollState& s) { return clamp_pos(s, s.max); }

enum class Part { none, up, page_up, thumb, page_down, down };

// The arrows and the thumb are tested before the track because the thumb lies inside it. What is
// left of the track is a page up or down by its side of the thumb. Without a thumb there are no
// sides, and the track gives none.
Part part_at(const ScrollParts& p, POINT at) {
    if (PtInRect(&p.up, at)) return Part::up;
    if (PtInRect(&p.down, at)) return Part::down;
    if (PtInRect(&p.thumb, at)) return Part::thumb;
    if (!PtInRect(&p.track, at)) return Part::none;
    if (IsRectEmpty(&p.thumb)) return Part::none;
    // One test serves both directions: across the bar the thumb is as wide as the track, so for a
    // point in the track only the comparison along the bar can be true.
    const bool before = p.thumb.top > at.y || p.thumb.left > at.x;
    return before ? Part::page_up : Part::page_down;
}

WORD code_of(Part part) {
    switch (part) {
    case Part::up: return SB_LINEUP;
    case Part::page_up: return SB_PAGEUP;
    case Part::page_down: return SB_PAGEDOWN;
    case Part::down: return SB_LINEDOWN;
    // The thumb and none have no step of their own; track_scroll_bar does not ask for them.
    default: return SB_ENDSCROLL;
    }
}

// One of the arrow boxes: a raised face with a triangle pointing away from the track, grey when
// the bar cannot scroll.
void draw_arrow(HDC dc, const RECT& r, bool vertical, bool towards_start, bool enabled) {
    FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
    draw_raised_edge(dc, r);
    const COLORREF ink = GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
    const int cx = (r.left + r.right - 1) / 2, cy = (r.top + r.bottom - 1) / 2;
    const int size = std::max(1, std::min(r.right - r.left, r.bottom - r.top) / 4);  // rows of the triangle
    // Row i is 2i + 1 pixels wide, so row 0 is the tip. In a box of 16 by 16 the size is 4 and the
    // rows are 1, 3, 5 and 7 pixels wide. Towards the start they lie at -2 to 1 from the centre;
    // towards the end the same offsets are taken in reverse.
    for (int i = 0; i < size; ++i) {
        const int along = (towards_start ? i : size - 1 - i) - size / 2;  // from the tip outwards
        for (int j = -i; j <= i; ++j) {
            if (vertical)
                SetPixel(dc, cx + j, cy + along, ink);
            else
                SetPixel(dc, cx + along, cy + j, ink);
        }
    }
}

// Where a bar stands on the screen, and its state, for a press at a point.
struct BarPlace {
    RECT screen{};  // the bar's rectangle in screen coordinates
    bool vertical = true;
    ScrollState* state = nullptr;
};

// Fills in the place and state afresh from the window as it is now. It fails when the window is
// gone or has no such bar, which track_scroll_bar takes as the sign to stop.
bool place_of(HWND window, int bar, BarPlace& out) {
    Window* w = find_window(window);
    if (!w) return false;
    RECT r;
    GetWindowRect(window, &r);
    if (bar == SB_CTL) {
        out.vertical = (w->style & SBS_VERT) != 0;
        const POINT o = client_origin_screen(*w);
        const RECT c = client_rect(*w);
        out.screen = RECT{o.x, o.y, o.x + c.right, o.y + c.bottom};
    } else {
        out.vertical = bar == SB_VERT;
        out.screen = window_bar_rect(*w, bar);
        // window_bar_rect counts from the window's top left corner, so the window's place on the
        // screen is added.
        OffsetRect(&out.screen, r.left, r.top);
    }
    out.state = bar_of(window, bar);
    return out.state != nullptr;
}

}  // namespace

namespace user {

// Drawing and hit testing both take their rectangles from here, so what is pressed is what is
// seen. An empty thumb is the sign that the bar cannot scroll. A vertical bar 200 long with the
// range 0 to 100, page 10 and position 50 has arrows of 16 and a track of 168. Its thumb is 168 *
// 10 / 101 = 16 long and starts at 16 + 50 * 152 / 91 = 99.
ScrollParts scroll_parts(const RECT& bar, bool vertical, const ScrollState& s) {
    ScrollParts p{};
    const int start = vertical ? bar.top : bar.left, end = vertical ? bar.bottom : bar.right;
    const int length = end - start;
    // On a bar shorter than two full arrows, each arrow takes half and the track is empty.
    const int arrow = std::min(kBarThickness, length / 2);
    auto span = [&](int from, int to) {
        return vertical ? RECT{bar.left, from, bar.right, to} : RECT{from, bar.top, to, bar.bottom};
    };
    p.up = span(start, start + arrow);
    p.down = span(end - arrow, end);
    p.track = span(start + arrow, end - arrow);
    const int track = length - 2 * arrow;
    // Counted in 64 bits, since a range across most of int would overflow.
    const long long range = static_cast<long long>(s.max) - s.min + 1;
    if (s.max <= s.min || (s.page > 0 && s.page >= range)) return p;
    int thumb = s.page > 0 ? static_cast<int>(track * static_cast<long long>(s.page) / range) : kBarThickness;
    thumb = std::max(thumb, kMinThumb);
    // The minimum length can exceed a very short track; the bar then goes without a thumb.
    if (thumb > track) return p;
    const int steps = last_pos(s) - s.min;
    // The thumb's free travel, track less thumb, is spread over the steps, so the last position
    // puts it flush against the far arrow.
    const int offset = steps > 0 ? static_cast<int>(static_cast<long long>(s.pos - s.min) * (track - thumb) / steps) : 0;
    p.thumb = span(start + arrow + offset, start + arrow + offset + thumb);
    return p;
}

// Turns a scroll message into the new first row of a list. With 100 rows of which 10 fit,
// SB_BOTTOM sets 100 and the clamp at the end makes it 90. A list shorter than the view stays at
// 0.
int scrolled_top(WPARAM wparam, int top, int rows, int count, int line) {
    switch (LOWORD(wparam)) {
    case SB_LINEUP: top -= line; break;
    case SB_LINEDOWN: top += line; break;
    case SB_PAGEUP: top -= rows; break;
    case SB_PAGEDOWN: top += rows; break;
    case SB_TOP: top = 0; break;
    case SB_BOTTOM: top = count; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: top = static_cast<short>(HIWORD(wparam)); break;
    // Other codes, SB_ENDSCROLL among them, ask for no movement. A real result is at least 0, so
    // -1 cannot be mistaken for a row.
    default: return -1;
    }
    return std::clamp(top, 0, std::max(0, count - rows));
}

void set_vertical_bar(HWND window, int max, UINT page, int pos, bool keep_shown) {
    set_window_bar(window, SB_VERT, max, page, pos, keep_shown);
}

void set_window_bar(HWND window, int bar, int max, UINT page, int pos, bool keep_shown) {
    const ScrollState* now = bar_of(window, bar);
    if (!now) return;
    // Compared with the position the bar would take: one past its end would otherwise be set
    // again at every paint, and each setting asks for another.
    ScrollState next = *now;
    next.min = 0;
    next.max = max;
    next.page = page;
    // The stored position has already been clamped, so it is compared with a clamped one. With the
    // range 0 to 100 and page 10, a request for 95 matches a stored 91 and nothing is set.
    if (now->min == 0 && now->max == max && now->page == page && now->pos == clamp_pos(next, pos)) return;
    SCROLLINFO want{};
    want.cbSize = sizeof want;
    want.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | (keep_shown ? SIF_DISABLENOSCROLL : 0);
    want.nMax = max;
    want.nPage = page;
    want.nPos = pos;
    SetScrollInfo(window, bar, &want, TRUE);
}

// The result is relative to the window's corner, and the bar lies just outside the client area.
// Each bar ends where the client area does, so the corner square between two bars belongs to
// neither.
RECT window_bar_rect(const Window& w, int bar) {
    const Insets in = client_insets(w);
    const RECT c = client_rect(w);
    if (bar == SB_VERT) return RECT{in.left + c.right, in.top, in.left + c.right + kBarThickness, in.top + c.bottom};
    return RECT{in.left, in.top + c.bottom, in.left + c.right, in.top + c.bottom + kBarThickness};
}

void draw_scroll_bar(HDC dc, const RECT& bar, bool vertical, const ScrollState& s) {
    // A dragged thumb follows the mouse, whether or not the window scrolls as it moves.
    ScrollState shown = s;
    // Only the copy is changed: the real position stays as the program last set it, and the
    // drawing returns to it once tracking ends.
    if (s.tracking) shown.pos = clamp_pos(s, s.track);
    const ScrollParts p = scroll_parts(bar, vertical, shown);
    // The track is a fine check of the scroll bar colour and white, so that the thumb (of the
    // button face colour, often the same grey) stands out from it.
    const COLORREF ground = GetSysColor(COLOR_SCROLLBAR), light = GetSysColor(COLOR_BTNHIGHLIGHT);
    for (int y = p.track.top; y < p.track.bottom; ++y)
        for (int x = p.track.left; x < p.track.right; ++x) SetPixel(dc, x, y, (x + y) % 2 ? light : ground);
    const bool enabled = !IsRectEmpty(&p.thumb);
    // An arrow is grey when it is switched off or when the bar has no thumb, that is, nothing to
    // scroll.
    draw_arrow(dc, p.up, vertical, true, enabled && !(s.disabled_arrows & kUpArrowOff));
    draw_arrow(dc, p.down, vertical, false, enabled && !(s.disabled_arrows & kDownArrowOff));
    if (enabled) {
        FillRect(dc, &p.thumb, GetSysColorBrush(COLOR_BTNFACE));
        draw_raised_edge(dc, p.thumb);
    }
}

// Runs its own message loop from the press until the button is released, the capture is lost, the
// window goes or the program quits. It sends scroll codes and leaves the position alone: the
// receiver must answer with SetScrollPos or SetScrollInfo, or the thumb falls back after a drag.
void track_scroll_bar(HWND window, int bar, POINT screen) {
    BarPlace place;
    if (!place_of(window, bar, place)) return;
    Window* w = find_window(window);
    // A control reports to its parent and names itself in lParam; a window's own bar reports to
    // the window with lParam 0.
    const HWND target = bar == SB_CTL ? w->parent : window;
    const LPARAM control = bar == SB_CTL ? static_cast<LPARAM>(window) : 0;
    const UINT message = place.vertical ? WM_VSCROLL : WM_HSCROLL;
    auto scroll = [&](WORD code, int pos) {
        // The message holds only 16 bits of the position: 70000 arrives as 4464. The full value
        // can be read with SIF_TRACKPOS during a drag.
        send(target, message, MAKEWPARAM(code, static_cast<WORD>(pos)), control);
    };
    ScrollParts parts = scroll_parts(place.screen, place.vertical, *place.state);
    const Part pressed = part_at(parts, screen);
    if (pressed == Part::none) return;
    // The thumb is held at the point where it was taken.
    const int grip = place.vertical ? screen.y - parts.thumb.top : screen.x - parts.thumb.left;
    // A drag is measured against the state at the press, so a program that moves the bar or
    // changes its range while it scrolls does not shift the thumb under the mouse.
    ScrollState start = *place.state;
    int track_pos = start.pos;
    SetCapture(window);
    if (pressed != Part::thumb) {
        // The first step is sent at once; the timer then supplies the repeats.
        scroll(code_of(pressed), 0);
        SetTimer(window, kRepeatTimerId, kFirstRepeatMs, nullptr);
    }
    POINT at = screen;
    MSG m;
    // Asked again after each message, since a handler may take the capture away and so end the
    // press.
    while (GetCapture() == window) {
        if (!GetMessageA(&m, 0, 0, 0)) {
            // GetMessageA has consumed WM_QUIT, so it is posted again for the outer message loop
            // to see.
            PostQuitMessage(static_cast<int>(m.wParam));
            break;
        }
        const bool mine = m.hwnd == window;
        if (mine && (m.message == WM_MOUSEMOVE || m.message == WM_LBUTTONUP)) {
            // Captured mouse messages come in client coordinates.
            at = POINT{GET_X_LPARAM(m.lParam), GET_Y_LPARAM(m.lParam)};
            ClientToScreen(window, &at);
            // The messages sent may have moved, resized or destroyed the window, so its place and
            // state pointer are renewed before use.
            if (!place_of(window, bar, place)) break;
            if (pressed == Part::thumb) {
                parts = scroll_parts(place.screen, place.vertical, start);
                const int track = place.vertical ? parts.track.bottom - parts.track.top : parts.track.right - parts.track.left;
                const int thumb = place.vertical ? parts.thumb.bottom - parts.thumb.top : parts.thumb.right - parts.thumb.left;
                const int moved = (place.vertical ? at.y - parts.track.top : at.x - parts.track.left) - grip;
                const int steps = last_pos(start) - start.min;
                // The inverse of the offset in scroll_parts, with half the divisor added to round
                // to the nearest step. In the example there, a thumb 83 pixels along the track
                // gives (83 * 91 + 76) / 152 = 50, the position it was drawn for; plain division
                // would give 49.
                const int pos = track > thumb ? start.min + static_cast<int>((static_cast<long long>(moved) * steps +
                                                                              (track - thumb) / 2) / (track - thumb))
                                              : start.min;
                const int clamped = std::clamp(pos, start.min, start.min + std::max(0, steps));
                if (clamped != track_pos) {
                    track_pos = clamped;
                    // Stored before the message is sent, so that a handler calling GetScrollInfo
                    // finds the new position.
                    place.state->track = clamped;
                    place.state->tracking = true;
                    scroll(SB_THUMBTRACK, clamped);
                    redraw_bar(window, bar);
                }
            }
            if (m.message == WM_LBUTTONUP) {
                if (pressed == Part::thumb) scroll(SB_THUMBPOSITION, track_pos);
                break;
            }
            continue;
        }
        if (mine && m.message == WM_TIMER && m.wParam == kRepeatTimerId) {
            // Setting the same timer again replaces the longer first delay with the short one.
            SetTimer(window, kRepeatTimerId, kRepeatMs, nullptr);
            if (!place_of(window, bar, place)) break;
            // The track repeats while the point stays on the same side of the moving thumb.
            if (part_at(scroll_parts(place.screen, place.vertical, *place.state), at) == pressed) scroll(code_of(pressed), 0);
            continue;
        }
        TranslateMessage(&m);
        DispatchMessageA(&m);
    }
    // Looked up again, as the window may have been destroyed in the loop.
    if (ScrollState* s = bar_of(window, bar); s && s->tracking) {
        s->tracking = false;
        redraw_bar(window, bar);
    }
    // A destroyed window gets no closing message. Otherwise SB_ENDSCROLL follows however the loop
    // ended.
    if (find_window(window)) {
        KillTimer(window, kRepeatTimerId);
        if (GetCapture() == window) ReleaseCapture();
        scroll(SB_ENDSCROLL, 0);
    }
}

}  // namespace user

int SetScrollPos(HWND window, int bar, int pos, BOOL redraw) {
    ScrollState* s = bar_of(window, bar);
    if (!s) return 0;
    const int old = s->pos;
    // The clamp uses the present range and page, so a range meant for this position must be set
    // first.
    s->pos = clamp_pos(*s, pos);
    if (redraw) redraw_bar(window, bar);
    return old;
}

int GetScrollPos(HWND window, int bar) {
    ScrollState* s = bar_of(window, bar);
    return s ? s->pos : 0;
}

BOOL SetScrollRange(HWND window, int bar, int min, int max, BOOL redraw) {
    ScrollState* s = bar_of(window, bar);
    if (!s) return FALSE;
    s->min = min;
    s->max = max;
    // A narrower range pulls the position in: 80 becomes 50 when, with no page, 0 to 100 becomes 0
    // to 50.
    s->pos = clamp_pos(*s, s->pos);
    update_visibility(window, bar);
    if (redraw) redraw_bar(window, bar);
    return TRUE;
}

BOOL GetScrollRange(HWND window, int bar, int* min, int* max) {
    ScrollState* s = bar_of(window, bar);
    if (!s) return FALSE;
    if (min) *min = s->min;
    if (max) *max = s->max;
    return TRUE;
}

int SetScrollInfo(HWND window, int bar, const SCROLLINFO* info, BOOL redraw) {
    ScrollState* s = bar_of(window, bar);
    if (!s || !info) return 0;
    if (info->fMask & SIF_RANGE) {
        s->min = info->nMin;
        s->max = info->nMax;
    }
    if (info->fMask & SIF_PAGE) s->page = info->nPage;
    if (info->fMask & SIF_POS) s->pos = info->nPos;
    // Clamped after range, page and position are all stored, so one call may change them together.
    // It also runs without SIF_POS, as a new range or page can put the old position out of reach.
    s->pos = clamp_pos(*s, s->pos);
    if (info->fMask & (SIF_RANGE | SIF_PAGE)) update_visibility(window, bar, (info->fMask & SIF_DISABLENOSCROLL) != 0);
    if (redraw) redraw_bar(window, bar);
    // Showing or hiding the bar changes the window's frame and can run the program's handlers, so
    // the old pointer is not relied on.
    s = bar_of(window, bar);
    return s ? s->pos : 0;
}

BOOL GetScrollInfo(HWND window, int bar, SCROLLINFO* info) {
    ScrollState* s = bar_of(window, bar);
    if (!s || !info) return FALSE;
    if (info->fMask & SIF_RANGE) {
        info->nMin = s->min;
        info->nMax = s->max;
    }
    if (info->fMask & SIF_PAGE) info->nPage = s->page;
    if (info->fMask & SIF_POS) info->nPos = s->pos;
    if (info->fMask & SIF_TRACKPOS) info->nTrackPos = s->track;
    return TRUE;
}

BOOL ShowScrollBar(HWND window, int bar, BOOL show) {
    Window* w = find_window(window);
    if (!w) return FALSE;
    // ShowWindow returns whether the window was visible before, not success, so its result is
    // dropped.
    if (bar == SB_CTL) return ShowWindow(window, show ? SW_SHOW : SW_HIDE), TRUE;
    DWORD bits = 0;
    if (bar == SB_HORZ || bar == SB_BOTH) bits |= WS_HSCROLL;
    if (bar == SB_VERT || bar == SB_BOTH) bits |= WS_VSCROLL;
    const DWORD before = w->style;
    w->style = show ? (w->style | bits) : (w->style & ~bits);
    // The client area is worked out again only when a style bit really changed. This also stops a
    // program that sets its bars on every size change from going round for ever.
    if (before != w->style)
        SetWindowPos(window, 0, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    return TRUE;
}

BOOL EnableScrollBar(HWND window, UINT bar, UINT arrows) {
    if (bar == static_cast<UINT>(SB_BOTH)) {
        EnableScrollBar(window, SB_HORZ, arrows);
        return EnableScrollBar(window, SB_VERT, arrows);
    }
    ScrollState* s = bar_of(window, static_cast<int>(bar));
    if (!s) return FALSE;
    // The whole mask is replaced, so 0 enables both arrows again.
    s->disabled_arrows = arrows;
    return TRUE;
}

namespace user {

LRESULT scrollbar_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    Window* w = find_window(window);
    if (!w) return 0;
    // The control's state is made at the first message that arrives, so bar_of can find it from
    // then on.
    if (!w->state) w->state = std::make_unique<ScrollBarControl>();
    auto* c = dynamic_cast<ScrollBarControl*>(w->state.get());
    if (!c) return DefWindowProcA(window, message, wparam, lparam);
    switch (message) {
    case SBM_SETPOS: return SetScrollPos(window, SB_CTL, static_cast<int>(wparam), static_cast<BOOL>(lparam));
    case SBM_GETPOS: return c->s.pos;
    case SBM_SETRANGE:
    case SBM_SETRANGEREDRAW: {
        // Read before the call, which may clamp the position to the new range.
        const int old = c->s.pos;
        SetScrollRange(window, SB_CTL, static_cast<int>(wparam), static_cast<int>(lparam), message == SBM_SETRANGEREDRAW);
        return old;
    }
    case SBM_GETRANGE:
        if (wparam) *reinterpret_cast<int*>(wparam) = c->s.min;
        if (lparam) *reinterpret_cast<int*>(lparam) = c->s.max;
        return 0;
    case SBM_ENABLE_ARROWS: c->s.disabled_arrows = static_cast<UINT>(wparam); return TRUE;
    case SBM_SETSCROLLINFO: return SetScrollInfo(window, SB_CTL, reinterpret_cast<const SCROLLINFO*>(lparam), static_cast<BOOL>(wparam));
    case SBM_GETSCROLLINFO: return GetScrollInfo(window, SB_CTL, reinterpret_cast<SCROLLINFO*>(lparam));
    case WM_KEYDOWN: {
        const bool vert = w->style & SBS_VERT;
        int code = -1;
        switch (wparam) {
        case VK_UP: case VK_LEFT: code = SB_LINEUP; break;
        case VK_DOWN: case VK_RIGHT: code = SB_LINEDOWN; break;
        case VK_PRIOR: code = SB_PAGEUP; break;
        case VK_NEXT: code = SB_PAGEDOWN; break;
        case VK_HOME: code = SB_TOP; break;
        case VK_END: code = SB_BOTTOM; break;
        default: break;
        }
        // As with the mouse, a key only tells the parent, which must set the position itself. The
        // code is followed by SB_ENDSCROLL, so a key press looks like a complete scroll.
        if (code >= 0 && (w->style & WS_CHILD)) {
            send(w->parent, vert ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(static_cast<WORD>(code), 0), static_cast<LPARAM>(window));
            send(w->parent, vert ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(SB_ENDSCROLL, 0), static_cast<LPARAM>(window));
        }
        return 0;
    }
    // Keeps a dialog from using the arrow keys to move the focus, so that they reach WM_KEYDOWN
    // here.
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    case WM_LBUTTONDOWN: {
        POINT at{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
        ClientToScreen(window, &at);
        track_scroll_bar(window, SB_CTL, at);
        return 0;
    }
    // Painting covers the arrows and the whole track, so erasing first would only cause flicker.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        const HDC dc = BeginPaint(window, &ps);
        if (!dc) return 0;
        // BeginPaint can send messages, so the window and its state are looked up again. EndPaint
        // runs even if they are gone, to match BeginPaint.
        if ((w = find_window(window)) != nullptr)
            if (auto* bar = dynamic_cast<ScrollBarControl*>(w->state.get()))
                draw_scroll_bar(dc, client_rect(*w), (w->style & SBS_VERT) != 0, bar->s);
        EndPaint(window, &ps);
        return 0;
    }
    default: return DefWindowProcA(window, message, wparam, lparam);
    }
}

}  // namespace user
