// Moving and sizing a window as the user asks (WM_SYSCOMMAND SC_MOVE and SC_SIZE).
//
// A press on the caption or a sizing border starts the loop with the mouse: the window (or the
// edges the press took) follows the mouse's offset from the press until the button is let go.
// From the system menu the keyboard drives it: the arrow keys move the window by a step; for
// sizing the first arrow picks the edge, an arrow across it makes that a corner, and the next
// arrows move it. Enter keeps the new place, Esc puts the window back, and a press ends a
// keyboard loop keeping the place. The window moves itself as it goes (full drag, no outline),
// WM_ENTERSIZEMOVE and WM_EXITSIZEMOVE around the loop, WM_MOVING or WM_SIZING before each step
// with the proposed rectangle in screen coordinates, which the window may change. A size keeps to
// the window's tracking limits (WM_GETMINMAXINFO), the edge not taken staying where it was.
// A maximised window is neither moved nor sized. A top-level window on a desktop is moved by the
// desktop's window manager, which takes presses on its caption and borders before the layer
// sees them: only the keyboard loop runs for it.
#include <algorithm>

#include "platform/user/backend.h"
#include "platform/user/internal.h"

namespace user {

namespace {

// Pixels moved by one arrow key.
constexpr int kKeyStep = 8;

bool takes_left(WPARAM edge) { return edge == WMSZ_LEFT || edge == WMSZ_TOPLEFT || edge == WMSZ_BOTTOMLEFT; }
bool takes_right(WPARAM edge) { return edge == WMSZ_RIGHT || edge == WMSZ_TOPRIGHT || edge == WMSZ_BOTTOMRIGHT; }
bool takes_top(WPARAM edge) { return edge == WMSZ_TOP || edge == WMSZ_TOPLEFT || edge == WMSZ_TOPRIGHT; }
bool takes_bottom(WPARAM edge) { return edge == WMSZ_BOTTOM || edge == WMSZ_BOTTOMLEFT || edge == WMSZ_BOTTOMRIGHT; }

// The edge an arrow key picks while sizing by keys, from the one picked so far (0: none): a side
// first, then an arrow across it makes the corner. Answers edge itself when the arrow moves it.
WPARAM edge_after_arrow(WPARAM edge, int key) {
    const bool across_sides = key == VK_UP || key == VK_DOWN;
    if (edge == 0) {
        switch (key) {
        case VK_LEFT: return WMSZ_LEFT;
        case VK_RIGHT: return WMSZ_RIGHT;
        case VK_UP: return WMSZ_TOP;
        default: return WMSZ_BOTTOM;
        }
    }
    if ((edge == WMSZ_LEFT || edge == WMSZ_RIGHT) && across_sides)
        return edge == WMSZ_LEFT ? (key == VK_UP ? WMSZ_TOPLEFT : WMSZ_BOTTOMLEFT)
                                 : (key == VK_UP ? WMSZ_TOPRIGHT : WMSZ_BOTTOMRIGHT);
    if ((edge == WMSZ_TOP || edge == WMSZ_BOTTOM) && !across_sides)
        return edge == WMSZ_TOP ? (key == VK_LEFT ? WMSZ_TOPLEFT : WMSZ_TOPRIGHT)
                                : (key == VK_LEFT ? WMSZ_BOTTOMLEFT : WMSZ_BOTTOMRIGHT);
    return edge;
}

struct Tracking {
    HWND handle = 0;
    bool sizing = false;
    WPARAM edge = 0;  // WMSZ_* while sizing; 0 until an arrow picks one
    RECT start{};     // screen coordinates
    RECT now{};
    POINT min_size{}, max_size{};
};

// The start rectangle with the edges taken moved by an offset, each size kept to the limits by
// the edge that moves.
RECT sized(const Tracking& t, POINT offset) {
    RECT r = t.start;
    auto width = [&](int w) { return std::clamp(w, static_cast<int>(t.min_size.x), std::max(t.min_size.x, t.max_size.x)); };
    auto height = [&](int h) { return std::clamp(h, static_cast<int>(t.min_size.y), std::max(t.min_size.y, t.max_size.y)); };
    if (takes_left(t.edge)) r.left = r.right - width(r.right - (t.start.left + offset.x));
    if (takes_right(t.edge)) r.right = r.left + width(t.start.right + offset.x - r.left);
    if (takes_top(t.edge)) r.top = r.bottom - height(r.bottom - (t.start.top + offset.y));
    if (takes_bottom(t.edge)) r.bottom = r.top + height(t.start.bottom + offset.y - r.top);
    return r;
}

// Where the window goes for an offset of the mouse or the keys from the start.
RECT proposal(const Tracking& t, POINT offset) {
    if (t.sizing) return sized(t, offset);
    RECT r = t.start;
    OffsetRect(&r, offset.x, offset.y);
    return r;
}

// Puts the window at a rectangle in screen coordinates.
void place_window(const Tracking& t, RECT r) {
    Window* w = find_window(t.handle);
    if (!w) return;
    if (!is_top_level(*w)) MapWindowPoints(0, w->parent, reinterpret_cast<POINT*>(&r), 2);
    SetWindowPos(t.handle, 0, r.left, r.top, r.right - r.left, r.bottom - r.top,
                 SWP_NOZORDER | SWP_NOACTIVATE | (t.sizing ? 0u : SWP_NOSIZE));
}

// One step of the loop: the window sees the proposed rectangle first and may change it.
void propose(Tracking& t, RECT r) {
    if (t.sizing)
        send(t.handle, WM_SIZING, t.edge, reinterpret_cast<LPARAM>(&r));
    else
        send(t.handle, WM_MOVING, 0, reinterpret_cast<LPARAM>(&r));
    if (!find_window(t.handle) || EqualRect(&r, &t.now)) return;
    t.now = r;
    place_window(t, r);
}

// The area the mouse is kept in while it drags: the parent's client area (the screen for a
// top-level window), so that the window cannot be lost beyond it.
RECT mouse_area(const Window& w) {
    RECT area{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    if (!is_top_level(w)) {
        GetClientRect(w.parent, &area);
        MapWindowPoints(w.parent, 0, reinterpret_cast<POINT*>(&area), 2);
    }
    return area;
}

}  // namespace

void move_size_window(HWND handle, WPARAM command, POINT screen) {
    Window* w = find_window(handle);
    if (!w || (w->style & WS_MAXIMIZE)) return;
    Tracking t;
    t.handle = handle;
    t.sizing = (command & 0xFFF0) == SC_SIZE;
    if (t.sizing && (!(w->style & WS_THICKFRAME) || (w->style & WS_MINIMIZE))) return;
    const WPARAM low = command & 0x000F;
    const bool by_mouse = t.sizing ? (low >= WMSZ_LEFT && low <= WMSZ_BOTTOMRIGHT) : low == static_cast<WPARAM>(HTCAPTION);
    if (by_mouse && is_top_level(*w) && backend().interactive()) return;
    if (t.sizing) {
        t.edge = by_mouse ? low : 0;
        const MINMAXINFO info = min_max_info(*w);
        if (!(w = find_window(handle))) return;
        t.min_size = info.ptMinTrackSize;
        t.max_size = info.ptMaxTrackSize;
    }
    GetWindowRect(handle, &t.start);
    t.now = t.start;
    const RECT area = mouse_area(*w);
    const POINT origin{std::clamp(screen.x, area.left, area.right - 1), std::clamp(screen.y, area.top, area.bottom - 1)};
    POINT keyed{};  // the offset the arrow keys have made

    send(handle, WM_ENTERSIZEMOVE);
    if (!find_window(handle)) return;
    SetCapture(handle);
    bool keep = true;
    MSG m;
    while (GetCapture() == handle) {
        if (!GetMessageA(&m, 0, 0, 0)) {
            PostQuitMessage(static_cast<int>(m.wParam));
            break;
        }
        if (m.message == WM_MOUSEMOVE && m.hwnd == handle) {
            if (!by_mouse) continue;
            POINT at{GET_X_LPARAM(m.lParam), GET_Y_LPARAM(m.lParam)};  // client coordinates under capture
            ClientToScreen(handle, &at);
            at.x = std::clamp(at.x, area.left, area.right - 1);
            at.y = std::clamp(at.y, area.top, area.bottom - 1);
            propose(t, proposal(t, POINT{at.x - origin.x, at.y - origin.y}));
        } else if (m.message == WM_LBUTTONUP) {
            if (by_mouse) break;
        } else if (m.message == WM_LBUTTONDOWN || m.message == WM_RBUTTONDOWN) {
            if (!by_mouse) break;
        } else if (m.message == WM_KEYDOWN || m.message == WM_SYSKEYDOWN) {
            const int key = static_cast<int>(m.wParam);
            if (key == VK_RETURN) break;
            if (key == VK_ESCAPE) {
                keep = false;
                break;
            }
            if (by_mouse || (key != VK_LEFT && key != VK_RIGHT && key != VK_UP && key != VK_DOWN)) continue;
            if (t.sizing) {
                const WPARAM edge = edge_after_arrow(t.edge, key);
                if (edge != t.edge) {
                    t.edge = edge;
                    continue;
                }
            }
            keyed.x += key == VK_LEFT ? -kKeyStep : key == VK_RIGHT ? kKeyStep : 0;
            keyed.y += key == VK_UP ? -kKeyStep : key == VK_DOWN ? kKeyStep : 0;
            propose(t, proposal(t, keyed));
        } else if (m.message == WM_KEYUP || m.message == WM_SYSKEYUP || m.message == WM_CHAR || m.message == WM_SYSCHAR ||
                   m.message == WM_RBUTTONUP || m.message == WM_LBUTTONDBLCLK) {
            // The loop owns the keyboard and the mouse while it runs.
        } else {
            TranslateMessage(&m);
            DispatchMessageA(&m);
        }
        if (!find_window(handle)) return;
    }
    if (!find_window(handle)) return;
    if (GetCapture() == handle) ReleaseCapture();
    if (!keep && !EqualRect(&t.now, &t.start)) place_window(t, t.start);
    if (find_window(handle)) send(handle, WM_EXITSIZEMOVE);
}

}  // namespace user
