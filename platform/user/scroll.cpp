// Scroll bars of windows and the scroll-bar control.
#include <algorithm>

#include "platform/user/internal.h"

using namespace user;

namespace {

struct ScrollBarControl final : WindowState {
    ScrollState s;
};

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

int clamp_pos(const ScrollState& s, int pos) {
    int max = s.max;
    if (s.page > 0) max = s.max - static_cast<int>(s.page) + 1;
    if (max < s.min) max = s.min;
    return std::clamp(pos, s.min, max);
}

void redraw_bar(HWND window, int bar) {
    Window* w = find_window(window);
    if (!w) return;
    if (bar == SB_CTL)
        invalidate(*w, nullptr, true, false);
    else
        w->frame = true;
}

// A window's bar is shown while its range is not empty.
void update_visibility(HWND window, int bar) {
    if (bar == SB_CTL) return;
    Window* w = find_window(window);
    if (!w) return;
    const ScrollState& s = bar == SB_HORZ ? w->hscroll : w->vscroll;
    const bool show = s.max > s.min && (s.page == 0 || static_cast<int>(s.page) <= s.max - s.min);
    const DWORD bit = bar == SB_HORZ ? WS_HSCROLL : WS_VSCROLL;
    if (show != ((w->style & bit) != 0)) ShowScrollBar(window, bar, show);
}

}  // namespace

int SetScrollPos(HWND window, int bar, int pos, BOOL redraw) {
    ScrollState* s = bar_of(window, bar);
    if (!s) return 0;
    const int old = s->pos;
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
    s->pos = clamp_pos(*s, s->pos);
    if (info->fMask & (SIF_RANGE | SIF_PAGE)) update_visibility(window, bar);
    if (redraw) redraw_bar(window, bar);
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
    if (bar == SB_CTL) return ShowWindow(window, show ? SW_SHOW : SW_HIDE), TRUE;
    DWORD bits = 0;
    if (bar == SB_HORZ || bar == SB_BOTH) bits |= WS_HSCROLL;
    if (bar == SB_VERT || bar == SB_BOTH) bits |= WS_VSCROLL;
    const DWORD before = w->style;
    w->style = show ? (w->style | bits) : (w->style & ~bits);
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
    s->disabled_arrows = arrows;
    return TRUE;
}

namespace user {

LRESULT scrollbar_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    Window* w = find_window(window);
    if (!w) return 0;
    if (!w->state) w->state = std::make_unique<ScrollBarControl>();
    auto* c = dynamic_cast<ScrollBarControl*>(w->state.get());
    if (!c) return DefWindowProcA(window, message, wparam, lparam);
    switch (message) {
    case SBM_SETPOS: return SetScrollPos(window, SB_CTL, static_cast<int>(wparam), static_cast<BOOL>(lparam));
    case SBM_GETPOS: return c->s.pos;
    case SBM_SETRANGE:
    case SBM_SETRANGEREDRAW: {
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
        if (code >= 0 && (w->style & WS_CHILD)) {
            send(w->parent, vert ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(static_cast<WORD>(code), 0), static_cast<LPARAM>(window));
            send(w->parent, vert ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(SB_ENDSCROLL, 0), static_cast<LPARAM>(window));
        }
        return 0;
    }
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    default: return DefWindowProcA(window, message, wparam, lparam);
    }
}

}  // namespace user
