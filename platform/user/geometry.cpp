// Positions, sizes, showing and hiding, z-order, coordinates, rectangles.
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/kernel/display.h"
#include "platform/user/backend.h"
#include "platform/user/internal.h"

using namespace user;

namespace {

// Takes the window out of its parent's child list and puts it back at the place asked for. The
// front of the list is the top of the z-order.
void reorder(Window& w, HWND after) {
    Window* p = find_window_or_desktop(w.parent);
    if (!p) return;
    auto& list = p->children;
    list.erase(std::remove(list.begin(), list.end(), w.handle), list.end());
    // The two topmost values first change the style bit, then count as HWND_TOP, so insert_on_top
    // sees the new style.
    if (after == HWND_TOPMOST) {
        w.ex_style |= WS_EX_TOPMOST;
        after = HWND_TOP;
    } else if (after == HWND_NOTOPMOST) {
        w.ex_style &= ~WS_EX_TOPMOST;
        after = HWND_TOP;
    }
    if (after == HWND_BOTTOM) {
        list.push_back(w.handle);
        return;
    }
    if (after == HWND_TOP) {
        insert_on_top(list, w);
        return;
    }
    // Searched after the window itself was removed, so a window placed after itself, or after one
    // that is not a sibling, goes to the front. Moving C after A in A, B, C gives A, C, B.
    auto it = std::find(list.begin(), list.end(), after);
    if (it == list.end())
        list.insert(list.begin(), w.handle);
    else
        list.insert(it + 1, w.handle);
}

// The parent's client area, widened so that the frame falls outside it. With a client area of 800
// by 600 and a border of 4 the result is {-4, -4, 804, 604}.
RECT maximized_rect(const Window& w) {
    RECT area{};
    if (Window* p = find_window_or_desktop(w.parent)) area = client_rect(*p);
    Window probe = Window();
    probe.style = w.style & ~(WS_MINIMIZE | WS_MAXIMIZE);
    probe.ex_style = w.ex_style;
    probe.menu = w.menu;
    probe.rect = {0, 0, 1000, 1000};
    const Insets in = client_insets(probe);
    // The left inset serves for all four sides, since the top one also has to make room for a
    // caption and menu.
    const int border = in.left;
    return {area.left - border, area.top - border, area.right + border, area.bottom + border};
}

// A strip of 160 by 24 in the lower left corner of the parent's client area: {0, 576, 160, 600} in
// one of 800 by 600.
RECT minimized_rect(const Window& w) {
    RECT area{};
    if (Window* p = find_window_or_desktop(w.parent)) area = client_rect(*p);
    return {area.left, area.bottom - 24, area.left + 160, area.bottom};
}

// Windows the user can size ask their owners for size limits: those with a sizing frame and
// overlapped top-level windows.
bool takes_min_max(const Window& w) {
    return (w.style & WS_THICKFRAME) || (is_top_level(w) && !(w.style & (WS_POPUP | WS_CHILD)));
}

}  // namespace

// WM_GETMINMAXINFO with the defaults: the maximised rectangle, the smallest tracking size of the
// system and no largest one beyond the screen and its frame.
MINMAXINFO user::min_max_info(const Window& w) {
    const RECT max = maximized_rect(w);
    MINMAXINFO info{};
    info.ptMaxSize = {max.right - max.left, max.bottom - max.top};
    info.ptMaxPosition = {max.left, max.top};
    info.ptMinTrackSize = {GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
    info.ptMaxTrackSize = {GetSystemMetrics(SM_CXMAXIMIZED), GetSystemMetrics(SM_CYMAXIMIZED)};
    // The largest tracking size must not be below the maximised size, which can exceed the system
    // metric in a large parent.
    info.ptMaxTrackSize.x = std::max(info.ptMaxTrackSize.x, info.ptMaxSize.x);
    info.ptMaxTrackSize.y = std::max(info.ptMaxTrackSize.y, info.ptMaxSize.y);
    // The handler edits info in place. It may also destroy the window, so callers must look up
    // their pointer again before using it.
    send(w.handle, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    return info;
}

// Position, size, z-order, visibility and activation changes all go through here, in that order,
// between WM_WINDOWPOSCHANGING and WM_WINDOWPOSCHANGED. It returns FALSE if the window is unknown
// or goes away before anything was changed, and TRUE if it goes away later.
BOOL SetWindowPos(HWND handle, HWND after, int x, int y, int cx, int cy, UINT flags) {
    Window* w = find_window(handle);
    if (!w) return FALSE;
    WINDOWPOS wp{handle, after, x, y, cx, cy, flags};
    // The current values replace the ignored arguments, so the comparisons further down find no
    // change unless the handler makes one.
    if (flags & SWP_NOMOVE) {
        wp.x = w->rect.left;
        wp.y = w->rect.top;
    }
    if (flags & SWP_NOSIZE) {
        wp.cx = w->rect.right - w->rect.left;
        wp.cy = w->rect.bottom - w->rect.top;
    }
    if (!(flags & SWP_NOSENDCHANGING)) {
        // The handler can rewrite the position and size in wp, which are read from there
        // afterwards.
        send(handle, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&wp));
        if (!(w = find_window(handle))) return FALSE;
    }
    wp.cx = std::max(0, wp.cx);
    wp.cy = std::max(0, wp.cy);
    // A size the user may change keeps to the limits its window gives; a minimised or maximised
    // window has the system's size.
    const bool resizing = (wp.cx != w->rect.right - w->rect.left || wp.cy != w->rect.bottom - w->rect.top);
    if (resizing && !(flags & SWP_NOSIZE) && takes_min_max(*w) && !(w->style & (WS_MINIMIZE | WS_MAXIMIZE))) {
        const MINMAXINFO info = min_max_info(*w);
        if (!(w = find_window(handle))) return FALSE;
        // std::clamp needs its lower bound not to exceed the upper one, so the maximum is raised
        // to the minimum if a handler gave less. With a minimum of 120 and a maximum of 100, a
        // width of 300 becomes 120.
        wp.cx = std::clamp(wp.cx, static_cast<int>(info.ptMinTrackSize.x), std::max(info.ptMinTrackSize.x, info.ptMaxTrackSize.x));
        wp.cy = std::clamp(wp.cy, static_cast<int>(info.ptMinTrackSize.y), std::max(info.ptMinTrackSize.y, info.ptMaxTrackSize.y));
    }
    const RECT old = w->rect;
    const RECT now{wp.x, wp.y, wp.x + wp.cx, wp.y + wp.cy};
    const bool moved = now.left != old.left || now.top != old.top;
    const bool sized = (now.right - now.left) != (old.right - old.left) || (now.bottom - now.top) != (old.bottom - old.top);
    // The visibility before this call; the show and hide branches below change the style bit
    // itself.
    const bool visible = w->style & WS_VISIBLE;
    // Must come before the new rectangle is stored, because it is the area the window is leaving
    // that the parent has to repaint.
    if ((moved || sized) && visible && !(flags & SWP_NOREDRAW)) invalidate_parent_area(*w);
    w->rect = now;
    // Only top-level windows have a surface and a place of their own in the backend.
    if (sized && is_top_level(*w)) backend().resize_surface(handle, wp.cx, wp.cy);
    if (moved && is_top_level(*w)) backend().place(handle, POINT{now.left, now.top});
    if (!(flags & SWP_NOZORDER)) reorder(*w, after);
    if ((flags & SWP_SHOWWINDOW) && !(w->style & WS_VISIBLE)) {
        w->style |= WS_VISIBLE;
        if (is_top_level(*w)) backend().set_visible(handle, true, !(flags & SWP_NOACTIVATE));
        invalidate(*w, nullptr, true, true);
    } else if ((flags & SWP_HIDEWINDOW) && (w->style & WS_VISIBLE)) {
        // The parent's area is invalidated while the window still counts as visible.
        invalidate_parent_area(*w);
        w->style &= ~WS_VISIBLE;
        if (is_top_level(*w)) backend().set_visible(handle, false);
        // Sends focus and activation messages, whose handlers may destroy the window.
        window_hidden(handle);
        if (!(w = find_window(handle))) return TRUE;
    } else if ((moved || sized || (flags & SWP_FRAMECHANGED)) && visible && !(flags & SWP_NOREDRAW)) {
        invalidate(*w, nullptr, true, true);
    }
    // Activation needs a visible top-level window and either a z-order change or a show request,
    // so a plain move or resize with SWP_NOZORDER does not activate.
    if (!(flags & SWP_NOACTIVATE) && is_top_level(*w) && (w->style & WS_VISIBLE) &&
        (!(flags & SWP_NOZORDER) || (flags & SWP_SHOWWINDOW)))
        activate_window(handle);
    if (!(w = find_window(handle))) return TRUE;
    // The final message reports what really changed: a move to the same place gets SWP_NOMOVE.
    // SWP_NOSIZE is not added after a frame change, even at an equal size.
    wp.hwndInsertAfter = after;
    wp.flags = flags;
    if (!moved) wp.flags |= SWP_NOMOVE;
    if (!sized && !(flags & SWP_FRAMECHANGED)) wp.flags |= SWP_NOSIZE;
    send(handle, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&wp));
    return TRUE;
}

// Leaves z-order and activation alone; the size still passes through the limits in SetWindowPos.
BOOL MoveWindow(HWND handle, int x, int y, int width, int height, BOOL repaint) {
    return SetWindowPos(handle, 0, x, y, width, height,
                        SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0u : SWP_NOREDRAW));
}

// Works out the target rectangle and state bits for the command, then lets SetWindowPos apply
// them. The result is whether the window was visible before, not whether the call succeeded.
BOOL ShowWindow(HWND handle, int command) {
    Window* w = find_window(handle);
    if (!w) return FALSE;
    const BOOL was_visible = (w->style & WS_VISIBLE) ? TRUE : FALSE;
    UINT flags = SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE;
    const bool top = is_top_level(*w);
    // Must run before the state bits change. It saves only from the normal state, so a window that
    // is maximised, then minimised, then restored returns to its normal rectangle and not to the
    // maximised one.
    auto save_normal = [&] {
        if (!(w->style & (WS_MINIMIZE | WS_MAXIMIZE))) {
            w->normal_rect = w->rect;
            w->has_normal_rect = true;
        }
    };
    RECT target = w->rect;
    bool state_change = false;
    // Children are shown without activation, which below also means without a z-order change.
    bool activate = top;
    switch (command) {
    case SW_HIDE:
        if (!was_visible) return FALSE;
        // Sent while the window is still visible; its handler may destroy the window.
        send(handle, WM_SHOWWINDOW, FALSE);
        if (!find_window(handle)) return was_visible;
        SetWindowPos(handle, 0, 0, 0, 0, 0, flags | SWP_HIDEWINDOW | SWP_NOACTIVATE);
        return was_visible;
    case SW_SHOWMAXIMIZED:
        save_normal();
        if (!(w->style & WS_MAXIMIZE)) state_change = true;
        // The bits are changed before the limits are asked for, so a WM_GETMINMAXINFO handler sees
        // the window as maximised already.
        w->style = (w->style | WS_MAXIMIZE) & ~WS_MINIMIZE;
        if (takes_min_max(*w)) {
            const MINMAXINFO info = min_max_info(*w);
            if (!(w = find_window(handle))) return was_visible;
            target = {info.ptMaxPosition.x, info.ptMaxPosition.y, info.ptMaxPosition.x + info.ptMaxSize.x,
                      info.ptMaxPosition.y + info.ptMaxSize.y};
        } else {
            target = maximized_rect(*w);
        }
        break;
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
    case SW_SHOWMINNOACTIVE:
        save_normal();
        if (!(w->style & WS_MINIMIZE)) state_change = true;
        w->style = (w->style | WS_MINIMIZE) & ~WS_MAXIMIZE;
        target = minimized_rect(*w);
        // Of the three minimising commands only SW_SHOWMINIMIZED activates.
        activate = top && command == SW_SHOWMINIMIZED;
        break;
    case SW_RESTORE:
    case SW_SHOWNORMAL:
    case SW_SHOWDEFAULT:
        if (w->style & (WS_MINIMIZE | WS_MAXIMIZE)) {
            state_change = true;
            w->style &= ~(WS_MINIMIZE | WS_MAXIMIZE);
            // Without a saved rectangle the window keeps its current one.
            if (w->has_normal_rect) target = w->normal_rect;
        }
        break;
    case SW_SHOWNOACTIVATE:
    case SW_SHOWNA:
        activate = false;
        break;
    default:  // SW_SHOW
        break;
    }
    // WM_SHOWWINDOW marks a change of visibility, so a window already on show does not get it.
    if (!was_visible) {
        send(handle, WM_SHOWWINDOW, TRUE);
        if (!(w = find_window(handle))) return was_visible;
    }
    const bool geometry = state_change || target.left != w->rect.left || target.top != w->rect.top ||
                          target.right != w->rect.right || target.bottom != w->rect.bottom;
    // Built afresh; the earlier flags served only the hide case.
    flags = SWP_SHOWWINDOW | (activate ? 0u : SWP_NOACTIVATE);
    if (!geometry) flags |= SWP_NOMOVE | SWP_NOSIZE;
    if (!activate) flags |= SWP_NOZORDER;
    // Changing the state changes the frame, so it is redrawn even if the rectangle happens to stay
    // the same.
    if (state_change) flags |= SWP_FRAMECHANGED;
    SetWindowPos(handle, HWND_TOP, target.left, target.top, target.right - target.left, target.bottom - target.top,
                 flags);
    // SetWindowPos has usually activated the window by now, and this call then returns at once.
    if (activate && find_window(handle)) activate_window(handle);
    return was_visible;
}

// The comma drops ShowWindow's result, which is the old visibility; success here means that the
// window still exists.
BOOL CloseWindow(HWND handle) { return ShowWindow(handle, SW_MINIMIZE), find_window(handle) != nullptr; }

BOOL GetWindowRect(HWND handle, RECT* out) {
    Window* w = find_window_or_desktop(handle);
    if (!w || !out) return FALSE;
    // A window's rect is relative to its parent, so only the size is taken from it and the origin
    // is worked out in screen coordinates.
    const POINT o = window_origin_screen(*w);
    *out = {o.x, o.y, o.x + (w->rect.right - w->rect.left), o.y + (w->rect.bottom - w->rect.top)};
    return TRUE;
}

BOOL GetClientRect(HWND handle, RECT* out) {
    Window* w = find_window_or_desktop(handle);
    if (!w || !out) return FALSE;
    *out = (w->style & WS_MINIMIZE) ? RECT{0, 0, 0, 0} : client_rect(*w);
    return TRUE;
}

BOOL ClientToScreen(HWND handle, POINT* p) {
    Window* w = find_window_or_desktop(handle);
    if (!w || !p) return FALSE;
    const POINT o = client_origin_screen(*w);
    p->x += o.x;
    p->y += o.y;
    return TRUE;
}

BOOL ScreenToClient(HWND handle, POINT* p) {
    Window* w = find_window_or_desktop(handle);
    if (!w || !p) return FALSE;
    const POINT o = client_origin_screen(*w);
    p->x -= o.x;
    p->y -= o.y;
    return TRUE;
}

// A handle of 0 stands for the screen, whose origin stays at 0, 0. From an origin of 100, 50 to
// one of 30, 20 the shift is 70, 30, so the point 5, 5 becomes 75, 35. The shift is returned with
// x in the low word and y in the high word; 0 can mean an unknown window or no shift.
int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count) {
    POINT a{0, 0}, b{0, 0};
    if (from) {
        Window* w = find_window_or_desktop(from);
        if (!w) return 0;
        a = client_origin_screen(*w);
    }
    if (to) {
        Window* w = find_window_or_desktop(to);
        if (!w) return 0;
        b = client_origin_screen(*w);
    }
    const int dx = a.x - b.x, dy = a.y - b.y;
    // A null array is skipped, and the shift is still returned.
    for (UINT i = 0; points && i < count; ++i) {
        points[i].x += dx;
        points[i].y += dy;
    }
    return static_cast<int>(MAKELONG(static_cast<WORD>(dx), static_cast<WORD>(dy)));
}

// Grows a wanted client rectangle to the window rectangle around it, using the same insets as real
// windows. With insets of 4 at the sides and bottom and 23 at the top, {0, 0, 200, 100} becomes
// {-4, -23, 204, 104}.
BOOL AdjustWindowRectEx(RECT* rect, DWORD style, BOOL menu, DWORD ex_style) {
    if (!rect) return FALSE;
    Window probe;
    probe.style = style;
    // A window that is neither child nor popup has a caption even if the style does not ask for
    // one.
    if (!(style & (WS_CHILD | WS_POPUP))) probe.style |= WS_CAPTION;
    probe.ex_style = ex_style;
    probe.menu = menu ? 1 : 0;
    probe.rect = {0, 0, 100000, 100000};
    const Insets in = client_insets(probe);
    rect->left -= in.left;
    rect->top -= in.top;
    rect->right += in.right;
    rect->bottom += in.bottom;
    return TRUE;
}

BOOL AdjustWindowRect(RECT* rect, DWORD style, BOOL menu) { return AdjustWindowRectEx(rect, style, menu, 0); }

namespace {
// The right and bottom edges lie outside, so a point on the line shared by two neighbours belongs
// to only one of them.
bool contains(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

// The window under a point among a parent's children, front to back, and in the deepest child
// there. Hidden children are passed over; so are disabled children that are not top-level (a
// disabled top-level window still holds the point, so that a press on an owner a modal dialog
// has disabled can bring the dialog forward), and every child that answers WM_NCHITTEST with
// HTTRANSPARENT (group boxes, static labels and frames), so that a click in a frame reaches the
// control below it. 0 when no child holds the point.
HWND window_at(HWND parent, POINT screen) {
    Window* p = find_window_or_desktop(parent);
    if (!p) return 0;
    const std::vector<HWND> children = p->children;  // a hit test may change the z-order
    for (HWND h : children) {
        // Looked up afresh on each turn, as a hit test on an earlier sibling may have destroyed
        // this window.
        Window* c = find_window(h);
        if (!c || !(c->style & WS_VISIBLE)) continue;
        RECT r{};
        GetWindowRect(h, &r);
        if (!contains(r, screen)) continue;
        // Kept in a local because c may no longer be valid after the hit tests in the recursion
        // below.
        const bool child = (c->style & WS_CHILD) != 0;
        if (child && (c->style & WS_DISABLED)) continue;
        // The search does not go into a disabled top-level window; it is the answer itself.
        if (c->style & WS_DISABLED) return h;
        if (const HWND deeper = window_at(h, screen)) return deeper;
        if (child && send(h, WM_NCHITTEST, 0, MAKELPARAM(static_cast<WORD>(screen.x), static_cast<WORD>(screen.y))) ==
                         HTTRANSPARENT)
            continue;
        // The window may have been destroyed by its own hit test; the search then goes on to the
        // next sibling.
        if (find_window(h)) return h;
    }
    return 0;
}
}  // namespace

HWND WindowFromPoint(POINT screen) { return window_at(desktop().handle, screen); }

// Looks at direct children only and sends no hit test, so disabled and transparent children count
// too, unlike in WindowFromPoint. It gives 0 outside the client area and the parent itself where
// no visible child lies.
HWND ChildWindowFromPoint(HWND parent, POINT client) {
    Window* p = find_window_or_desktop(parent);
    if (!p) return 0;
    // A copy, since the client coordinates are still needed for the bounds check.
    POINT s = client;
    ClientToScreen(parent, &s);
    const RECT c = client_rect(*p);
    if (client.x < c.left || client.y < c.top || client.x >= c.right || client.y >= c.bottom) return 0;
    for (HWND h : p->children) {
        RECT r{};
        Window* cw = find_window(h);
        if (!cw || !(cw->style & WS_VISIBLE)) continue;
        GetWindowRect(h, &r);
        if (s.x >= r.left && s.x < r.right && s.y >= r.top && s.y < r.bottom) return h;
    }
    return parent;
}

// ---- Rectangles ---------------------------------------------------------------------------------

BOOL SetRect(RECT* r, int left, int top, int right, int bottom) {
    if (!r) return FALSE;
    *r = {left, top, right, bottom};
    return TRUE;
}
BOOL SetRectEmpty(RECT* r) { return SetRect(r, 0, 0, 0, 0); }
BOOL CopyRect(RECT* dst, const RECT* src) {
    if (!dst || !src) return FALSE;
    *dst = *src;
    return TRUE;
}
// A null pointer counts as empty, as does a rectangle with its edges reversed.
BOOL IsRectEmpty(const RECT* r) { return !r || r->right <= r->left || r->bottom <= r->top; }
BOOL PtInRect(const RECT* r, POINT p) {
    return r && p.x >= r->left && p.x < r->right && p.y >= r->top && p.y < r->bottom;
}
BOOL OffsetRect(RECT* r, int dx, int dy) {
    if (!r) return FALSE;
    r->left += dx;
    r->right += dx;
    r->top += dy;
    r->bottom += dy;
    return TRUE;
}
// Moves each edge outwards, so the size changes by twice the amount; negative values shrink. {0,
// 0, 10, 10} by -2, -3 becomes {2, 3, 8, 7}.
BOOL InflateRect(RECT* r, int dx, int dy) {
    if (!r) return FALSE;
    r->left -= dx;
    r->right += dx;
    r->top -= dy;
    r->bottom += dy;
    return TRUE;
}
BOOL IntersectRect(RECT* dst, const RECT* a, const RECT* b) {
    if (!dst || !a || !b) return FALSE;
    // Worked out in a local first, so dst may be the same rectangle as a or b.
    RECT r{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
           std::min(a->bottom, b->bottom)};
    // Rectangles that only touch do not intersect: {0, 0, 10, 10} and {10, 0, 20, 10} leave a
    // width of 0, and dst is cleared.
    if (r.right <= r.left || r.bottom <= r.top) {
        *dst = {0, 0, 0, 0};
        return FALSE;
    }
    *dst = r;
    return TRUE;
}
BOOL UnionRect(RECT* dst, const RECT* a, const RECT* b) {
    if (!dst || !a || !b) return FALSE;
    // An empty rectangle adds nothing, wherever it lies; without this its coordinates would
    // stretch the result.
    if (IsRectEmpty(a)) {
        *dst = IsRectEmpty(b) ? RECT{0, 0, 0, 0} : *b;
    } else if (IsRectEmpty(b)) {
        *dst = *a;
    } else {
        *dst = {std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
                std::max(a->bottom, b->bottom)};
    }
    return !IsRectEmpty(dst);
}
// Compares coordinates only, so two empty rectangles at different places are not equal, and a null
// pointer equals nothing.
BOOL EqualRect(const RECT* a, const RECT* b) {
    return a && b && a->left == b->left && a->top == b->top && a->right == b->right && a->bottom == b->bottom;
}

namespace {

// The format of wsprintf in the C library's terms. Its "l" size (%ld, %lu, %lx) is the 32-bit LONG
// of the system, which the C library here would read as a 64-bit long: the size is dropped, so
// that the value is read as the 32-bit int it is passed as.
std::string c_format(const char* format) {
    std::string out;
    for (const char* p = format; *p; ++p) {
        out += *p;
        if (*p != '%') continue;
        // Both signs are copied together, so the second one is not taken for the start of a
        // conversion.
        if (p[1] == '%') {
            out += *++p;
            continue;
        }
        while (p[1] && std::strchr("-+ #0123456789.", p[1])) out += *++p;
        // Skips the "l" only before an integer conversion: "%08lx" becomes "%08x", while "%ls"
        // stays. The test of p[2] is needed because strchr also finds the terminating zero.
        if (p[1] == 'l' && p[2] && std::strchr("diuxX", p[2])) ++p;
    }
    return out;
}

}  // namespace

// The caller's buffer has to have room for the whole text, up to 1024 characters and the final
// zero, as no size is passed in.
int wsprintfA(LPSTR buffer, LPCSTR format, ...) {
    if (!buffer || !format) return 0;
    const std::string f = c_format(format);
    va_list args;
    va_start(args, format);
    // The system's limit for this function is 1024 characters.
    const int n = std::vsnprintf(buffer, 1025, f.c_str(), args);
    va_end(args);
    // vsnprintf returns the length the full text would have had, so 1500 is reported as the 1024
    // characters written; a formatting error gives 0.
    return n < 0 ? 0 : std::min(n, 1024);
}
