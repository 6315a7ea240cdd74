// The MDI client window, the default frame and MDI-child procedures, MDI system accelerators.
#include <algorithm>
#include <string>

#include "platform/user/internal.h"

using namespace user;

namespace {

// One record per client window, made by mdiclient_proc on the first message; having it is what
// makes a window count as an MDI client. Pointers to it last no longer than the window, so code
// that sends messages looks it up again by handle before going on.
struct MdiClientState final : WindowState {
    HMENU window_menu = 0;
    UINT first_id = 0;
    std::vector<HWND> children;  // in creation order; ids are first_id + index
    HWND active = 0;
    // unlist removes this many items from the end of the menu, so it must match what relist
    // appended: at most ten, a separator and nine titles.
    int listed = 0;  // items the client added to the window menu (separator included)
    // Counts only children created with a default position and is not lowered when one closes.
    int cascade = 0;
    DWORD allowed_bars = 0;  // WS_HSCROLL, WS_VSCROLL of the creation: bars that may show
    // Set while the bars or children are being moved: a WM_SIZE or WM_WINDOWPOSCHANGED arriving
    // meanwhile makes calc_child_scroll return at once instead of recursing.
    bool calculating = false;
};

constexpr int kScrollLine = 16;  // pixels the children move for a press on an arrow

MdiClientState* client_state(HWND h) { return state_of<MdiClientState>(h); }

// Looks at the direct parent only and gives 0 for a dead handle or any other window, so message
// handlers also use it to check that a handle they were passed is their own child.
HWND client_of(HWND child) {
    Window* w = find_window(child);
    return (w && is_mdi_client(w->parent)) ? w->parent : 0;
}

// Takes items off the end of the menu, which relies on the client's items still being the last
// ones there.
void unlist(MdiClientState& s) {
    if (!s.window_menu) {
        s.listed = 0;
        return;
    }
    for (; s.listed > 0; --s.listed) {
        const int n = GetMenuItemCount(s.window_menu);
        // GetMenuItemCount gives -1 for a menu that no longer exists, so this ends the loop for a
        // destroyed menu as well as an empty one.
        if (n <= 0) break;
        RemoveMenu(s.window_menu, static_cast<UINT>(n - 1), MF_BYPOSITION);
    }
    s.listed = 0;
}

// Rebuilds the list from nothing. With first_id 100 and children A and B, B active, the menu gets
// a separator, "&1 A" with id 100 and "&2 B" with id 101, checked.
void relist(HWND client) {
    MdiClientState* s = client_state(client);
    if (!s) return;
    unlist(*s);
    if (!s->window_menu || !IsMenu(s->window_menu)) return;
    int shown = 0;
    // Nine at most, so that each label keeps a one-digit mnemonic. The label counts the live
    // children shown, while the id uses the index i, which DefFrameProcA turns back into a child.
    for (std::size_t i = 0; i < s->children.size() && shown < 9; ++i) {
        Window* c = find_window(s->children[i]);
        if (!c) continue;
        // The separator comes with the first live child, so a client without children adds nothing
        // to the menu.
        if (shown == 0) {
            AppendMenuA(s->window_menu, MF_SEPARATOR, 0, nullptr);
            ++s->listed;
        }
        const std::string text = "&" + std::to_string(shown + 1) + " " + c->text;
        AppendMenuA(s->window_menu, MF_STRING | (s->children[i] == s->active ? MF_CHECKED : 0),
                    s->first_id + static_cast<UINT>(i), text.c_str());
        ++s->listed;
        ++shown;
    }
}

// Restores the rule that id equals first_id plus index after the list changes. With ids 100, 101
// and 102, removing the middle child turns 102 into 101.
void renumber(HWND client) {
    MdiClientState* s = client_state(client);
    if (!s) return;
    for (std::size_t i = 0; i < s->children.size(); ++i)
        if (Window* c = find_window(s->children[i])) c->id = s->first_id + static_cast<UINT>(i);
}

// Moves the active state from one child to another; a child of 0 only deactivates the old one.
// Asking for the child that is already active does nothing, which also ends the recursion when the
// SetFocus below comes back through WM_SETFOCUS.
void activate_child(HWND client, HWND child) {
    MdiClientState* s = client_state(client);
    if (!s || s->active == child) return;
    const HWND old = s->active;
    // Stored before any message goes out, so that handlers asking for the active child already see
    // the new one.
    s->active = child;
    if (old && find_window(old)) {
        send(old, WM_NCACTIVATE, FALSE);
        send(old, WM_MDIACTIVATE, static_cast<WPARAM>(old), static_cast<LPARAM>(child));
    }
    // The old child's handlers may have destroyed the client or activated yet another child. In
    // the second case the nested call has done its own work and this one must not undo it.
    if ((s = client_state(client)) == nullptr || s->active != child) return;
    if (child && find_window(child)) {
        SetWindowPos(child, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        send(child, WM_NCACTIVATE, TRUE);
        send(child, WM_MDIACTIVATE, static_cast<WPARAM>(old), static_cast<LPARAM>(child));
        // Focus moves only when the client's top-level window is the active one, so activating a
        // child in a background frame does not pull the focus there. The child is looked up again
        // because its handlers may have destroyed it.
        Window* top = top_level_of(client);
        if (top && GetActiveWindow() == top->handle && find_window(child)) SetFocus(child);
    }
    relist(client);
}

void arrange(HWND client, UINT message, WPARAM flags) {
    MdiClientState* s = client_state(client);
    Window* cw = find_window(client);
    if (!s || !cw) return;
    const RECT area = client_rect(*cw);
    std::vector<HWND> list;
    for (HWND h : s->children) {
        Window* c = find_window(h);
        if (c && (c->style & WS_VISIBLE) && !(c->style & WS_MINIMIZE)) list.push_back(h);
    }
    // Minimised children go in one row along the bottom edge, in creation order, at x = 0, 160,
    // 320 and so on.
    if (message == WM_MDIICONARRANGE) {
        int x = 0;
        for (HWND h : s->children)
            if (IsIconic(h)) {
                SetWindowPos(h, 0, x, area.bottom - 24, 160, 24, SWP_NOZORDER | SWP_NOACTIVATE);
                x += 160;
            }
        return;
    }
    if (list.empty()) return;
    // Maximised children go back to normal size first, since they are about to be given a place
    // and size of their own.
    for (HWND h : list)
        if (IsZoomed(h)) ShowWindow(h, SW_RESTORE);
    if (message == WM_MDICASCADE) {
        // The active child ends on top: it is placed last.
        std::stable_partition(list.begin(), list.end(), [&](HWND h) { return h != s->active; });
        // In an 800 by 600 client area each child becomes 600 by 450, and the third one (k = 2)
        // lands at 52, 52.
        const int step = 26;
        int k = 0;
        for (HWND h : list) {
            const int x = step * k, y = step * k;
            SetWindowPos(h, 0, x, y, std::max(100, static_cast<int>(area.right) * 3 / 4),
                         std::max(60, static_cast<int>(area.bottom) * 3 / 4), SWP_NOZORDER | SWP_NOACTIVATE);
            ++k;
        }
        return;
    }
    // Tile: rows of columns; vertical tiling (the default) stacks them side by side.
    const int n = static_cast<int>(list.size());
    // The smallest column count whose square holds n. Five children give 3 columns and 2 rows,
    // with one cell left empty.
    int cols = 1;
    while (cols * cols < n) ++cols;
    const bool horizontal = flags & 1;  // MDITILE_HORIZONTAL
    int rows = (n + cols - 1) / cols;
    // Horizontal tiling swaps the counts and fills column by column: five children then use 2
    // columns of 3 rows, and the fourth (i = 3) starts the second column at row 0.
    if (horizontal) std::swap(cols, rows);
    const int width = area.right / std::max(cols, 1), height = area.bottom / std::max(rows, 1);
    for (int i = 0; i < n; ++i) {
        const int col = horizontal ? i / rows : i % cols;
        const int row = horizontal ? i % rows : i / cols;
        SetWindowPos(list[static_cast<std::size_t>(i)], 0, col * width, row * height, width, height,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

// The client's bars, those its style allowed, cover the visible children and the client area,
// the position 0 being the client area's own place: a bar shows only while a child lies (partly)
// outside the client area on its axis, and never beside a maximised child, which fills it.
void calc_child_scroll(HWND client) {
    MdiClientState* s = client_state(client);
    if (!s || !s->allowed_bars || s->calculating) return;
    s->calculating = true;
    // A bar that comes or goes narrows or widens the client area, which may call for the
    // other bar: a few rounds settle it.
    for (int round = 0; round < 3; ++round) {
        Window* cw = find_window(client);
        if (!cw) return;
        // The bars shown at the start of the round; a round that leaves them as they were ends the
        // loop.
        const DWORD before = cw->style & s->allowed_bars;
        const RECT area = client_rect(*cw);
        RECT children{};
        bool zoomed = false;
        for (HWND h : s->children) {
            const Window* c = find_window(h);
            if (!c || !(c->style & WS_VISIBLE)) continue;
            zoomed = zoomed || (c->style & WS_MAXIMIZE);
            // UnionRect ignores empty rectangles, so the first child replaces the zero rectangle
            // instead of being joined to the origin.
            UnionRect(&children, &children, &c->rect);
        }
        // Children that fit the client area without its bars need none: a shown bar must not
        // keep itself by the room it takes.
        RECT bare = area;
        // With a bar 16 wide and an area of 784, bare.right is 800: a child ending at 790 fits and
        // the bar goes, though measured against 784 it would keep the bar in place.
        if (cw->style & WS_VSCROLL) bare.right += GetSystemMetrics(SM_CXVSCROLL);
        if (cw->style & WS_HSCROLL) bare.bottom += GetSystemMetrics(SM_CYHSCROLL);
        const bool fits = zoomed || IsRectEmpty(&children) ||
                          (children.left >= 0 && children.top >= 0 && children.right <= bare.right &&
                           children.bottom <= bare.bottom);
        RECT all = area;
        UnionRect(&all, &all, &children);
        for (const int bar : {SB_HORZ, SB_VERT}) {
            if (!(s->allowed_bars & (bar == SB_HORZ ? WS_HSCROLL : WS_VSCROLL))) continue;
            const bool horizontal = bar == SB_HORZ;
            SCROLLINFO si{};
            si.cbSize = sizeof si;
            si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
            // For an area 400 wide and a child from -50 to 500, the range is -50 to 499 with a
            // page of 400. When everything fits, the zeros stay, and an empty range makes
            // SetScrollInfo hide the bar. An axis without overflow gets a page as long as its
            // range, which hides its bar too.
            if (!fits) {
                si.nMin = horizontal ? all.left : all.top;
                si.nMax = (horizontal ? all.right : all.bottom) - 1;
                si.nPage = static_cast<UINT>(horizontal ? area.right : area.bottom);
            }
            SetScrollInfo(client, bar, &si, TRUE);
        }
        if ((s = client_state(client)) == nullptr) return;
        cw = find_window(client);
        if (!cw || (cw->style & s->allowed_bars) == before) break;
    }
    s->calculating = false;
}

// A scroll message of a client's bar: the children move against it, then the bars follow.
void scroll_children(HWND client, UINT message, WPARAM wparam) {
    MdiClientState* s = client_state(client);
    const int bar = message == WM_HSCROLL ? SB_HORZ : SB_VERT;
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    si.fMask = SIF_ALL;
    if (!s || !GetScrollInfo(client, bar, &si)) return;
    int pos = si.nPos;
    const int page = static_cast<int>(si.nPage);
    switch (LOWORD(wparam)) {
    case SB_LINEUP: pos -= kScrollLine; break;
    case SB_LINEDOWN: pos += kScrollLine; break;
    case SB_PAGEUP: pos -= page; break;
    case SB_PAGEDOWN: pos += page; break;
    case SB_TOP: pos = si.nMin; break;
    case SB_BOTTOM: pos = si.nMax; break;
    // While the thumb is dragged the range stays; the children move when it is let go.
    case SB_THUMBPOSITION: pos = static_cast<short>(HIWORD(wparam)); break;
    // Covers SB_THUMBTRACK and SB_ENDSCROLL, which move nothing.
    default: return;
    }
    // The last position leaves one full page in view: a range of -50 to 499 with a page of 400
    // allows -50 to 100. This also corrects SB_BOTTOM, which asked for nMax. The inner max keeps
    // the upper bound from falling below the lower, which std::clamp requires.
    pos = std::clamp(pos, si.nMin, std::max(si.nMin, si.nMax - page + 1));
    const int by = pos - si.nPos;
    if (!by) return;
    // ScrollWindow moves the child windows, and each move may report back through
    // WM_WINDOWPOSCHANGED; the flag holds the bars still until all have moved. It must be cleared
    // before the final calc_child_scroll, which would otherwise return at once.
    s->calculating = true;
    ScrollWindow(client, bar == SB_HORZ ? -by : 0, bar == SB_VERT ? -by : 0, nullptr, nullptr);
    if ((s = client_state(client)) == nullptr) return;
    s->calculating = false;
    calc_child_scroll(client);
}

// Creates the child hidden and in its normal state, enters it in the list, then shows and
// activates it, so that the handlers run by those last steps find it already listed. Returns 0 if
// the child did not survive them.
HWND create_child(HWND client, const MDICREATESTRUCTA* mcs) {
    MdiClientState* s = client_state(client);
    Window* cw = find_window(client);
    if (!s || !cw || !mcs) return 0;
    const RECT area = client_rect(*cw);
    int x = mcs->x, y = mcs->y, cx = mcs->cx, cy = mcs->cy;
    // A default x also overrides y. The places run from 0, 0 in steps of 26 to 182, 182 for the
    // eighth child, then start again.
    if (x == CW_USEDEFAULT) {
        x = y = 26 * (s->cascade++ % 8);
    }
    // A default width replaces the given height as well.
    if (cx == CW_USEDEFAULT) {
        cx = std::max(100, static_cast<int>(area.right) * 3 / 4);
        cy = std::max(60, static_cast<int>(area.bottom) * 3 / 4);
    }
    const DWORD style = (mcs->style & ~(WS_POPUP | WS_VISIBLE | WS_MAXIMIZE | WS_MINIMIZE)) | WS_CHILD | WS_CLIPSIBLINGS |
                        WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
    const UINT id = s->first_id + static_cast<UINT>(s->children.size());
    const HWND child = create_window(WS_EX_MDICHILD | WS_EX_NOPARENTNOTIFY, mcs->szClass, mcs->szTitle, style, x, y, cx, cy,
                                     client, static_cast<HMENU>(id), mcs->hOwner, const_cast<MDICREATESTRUCTA*>(mcs), nullptr);
    if (!child) return 0;
    // Creation runs the child's own handlers, which may have destroyed the client; there is then
    // no list to enter the child in.
    if ((s = client_state(client)) == nullptr) return child;
    s->children.push_back(child);
    renumber(client);
    ShowWindow(child, (mcs->style & WS_MAXIMIZE) ? SW_SHOWMAXIMIZED : (mcs->style & WS_MINIMIZE) ? SW_SHOWMINIMIZED : SW_SHOW);
    if (find_window(child)) activate_child(client, child);
    return find_window(child) ? child : 0;
}

}  // namespace

namespace user {

bool is_mdi_client(HWND handle) { return client_state(handle) != nullptr; }

// Drops a child from the list, closes the gap in the ids and, if it was the active one, picks a
// successor. A handle that is not in the list changes no entry.
void mdi_child_gone(HWND client, HWND child) {
    MdiClientState* s = client_state(client);
    if (!s) return;
    auto& c = s->children;
    c.erase(std::remove(c.begin(), c.end(), child), c.end());
    renumber(client);
    if (s->active == child) {
        // Cleared first, so that activate_child has no old child to notify: the one that went gets
        // no more messages.
        s->active = 0;
        // The next child in the z-order becomes active.
        HWND next = 0;
        if (Window* cw = find_window(client))
            for (HWND h : cw->children)
                if (h != child && find_window(h) && std::find(c.begin(), c.end(), h) != c.end() && IsWindowVisible(h)) {
                    next = h;
                    break;
                }
        if (next) activate_child(client, next);
    }
    // Needed even when activate_child has rebuilt the menu in some cases, since the loss of an
    // inactive child changes the titles and ids too.
    relist(client);
    calc_child_scroll(client);
}

// The menu holds copies of the titles, so a new title calls for a rebuild. Windows that are not
// MDI children are ignored.
void mdi_child_text_changed(HWND child) {
    if (const HWND client = client_of(child)) relist(client);
}

LRESULT mdiclient_proc(HWND h, UINT message, WPARAM wparam, LPARAM lparam) {
    Window* w = find_window(h);
    if (!w) return 0;
    // Done before the message is looked at, so that the state exists by the time WM_CREATE fills
    // it in.
    if (!w->state) w->state = std::make_unique<MdiClientState>();
    MdiClientState* s = client_state(h);
    if (!s) return DefWindowProcA(h, message, wparam, lparam);
    switch (message) {
    case WM_CREATE: {
        const auto* cs = reinterpret_cast<const CREATESTRUCTA*>(lparam);
        if (cs && cs->lpCreateParams) {
            const auto* ccs = static_cast<const CLIENTCREATESTRUCT*>(cs->lpCreateParams);
            s->window_menu = ccs->hWindowMenu;
            s->first_id = ccs->idFirstChild;
        }
        // The scroll bars of the style are only allowed: they show when children need them.
        s->allowed_bars = w->style & (WS_HSCROLL | WS_VSCROLL);
        w->style &= ~s->allowed_bars;
        return 0;
    }
    case WM_MDICREATE: return static_cast<LRESULT>(create_child(h, reinterpret_cast<const MDICREATESTRUCTA*>(lparam)));
    case WM_MDIDESTROY: {
        const auto child = static_cast<HWND>(wparam);
        // A handle that is not a child of this client is ignored.
        if (client_of(child) != h) return 0;
        // The active child hands over before it goes: the next child in the z-order is activated,
        // or, with none left, the child is told that it is deactivated.
        if (s->active == child) {
            HWND next = 0;
            for (HWND c : w->children)
                if (c != child && std::find(s->children.begin(), s->children.end(), c) != s->children.end() &&
                    IsWindowVisible(c)) {
                    next = c;
                    break;
                }
            activate_child(h, next);
        }
        // The handlers run by the hand-over may have destroyed the child already.
        if (find_window(child)) DestroyWindow(child);
        return 0;
    }
    case WM_MDIACTIVATE:
        if (client_of(static_cast<HWND>(wparam)) == h) activate_child(h, static_cast<HWND>(wparam));
        return 0;
    case WM_MDIGETACTIVE:
        if (lparam) *reinterpret_cast<BOOL*>(lparam) = (s->active && IsZoomed(s->active)) ? TRUE : FALSE;
        return static_cast<LRESULT>(find_window(s->active) ? s->active : 0);
    case WM_MDINEXT: {
        if (s->children.empty()) return 0;
        HWND from = wparam ? static_cast<HWND>(wparam) : s->active;
        auto& c = s->children;
        auto it = std::find(c.begin(), c.end(), from);
        // Steps follow creation order, not the z-order. An unknown starting handle counts as index
        // 0, so going forward tries index 1 first.
        std::size_t i = it == c.end() ? 0 : static_cast<std::size_t>(it - c.begin());
        const std::size_t n = c.size();
        for (std::size_t step = 0; step < n; ++step) {
            // Adding n before subtracting keeps the unsigned index from wrapping: with four
            // children, going back from 0 gives (0 + 4 - 1) % 4 = 3. Hidden children are passed
            // over.
            i = lparam ? (i + n - 1) % n : (i + 1) % n;
            if (IsWindowVisible(c[i])) {
                activate_child(h, c[i]);
                break;
            }
        }
        return 0;
    }
    case WM_MDIMAXIMIZE:
        if (client_of(static_cast<HWND>(wparam)) == h) ShowWindow(static_cast<HWND>(wparam), SW_SHOWMAXIMIZED);
        return 0;
    case WM_MDIRESTORE:
        if (client_of(static_cast<HWND>(wparam)) == h) ShowWindow(static_cast<HWND>(wparam), SW_RESTORE);
        return 0;
    case WM_MDITILE:
    case WM_MDICASCADE:
    case WM_MDIICONARRANGE: arrange(h, message, wparam); return TRUE;
    // Either menu may be 0, which leaves that one as it is. The result is the frame's previous
    // menu.
    case WM_MDISETMENU: {
        const HWND frame = w->parent;
        const HMENU old = GetMenu(frame);
        if (wparam && static_cast<HMENU>(wparam) != old) SetMenu(frame, static_cast<HMENU>(wparam));
        if (lparam && (s = client_state(h)) != nullptr && static_cast<HMENU>(lparam) != s->window_menu) {
            // The count of listed items belongs to the old menu, so they must come off before the
            // handle is replaced.
            unlist(*s);
            s->window_menu = static_cast<HMENU>(lparam);
            relist(h);
        }
        return static_cast<LRESULT>(old);
    }
    case WM_MDIREFRESHMENU:
        relist(h);
        return static_cast<LRESULT>(GetMenu(w->parent));
    case WM_SETFOCUS:
        if (s->active && find_window(s->active)) SetFocus(s->active);
        return 0;
    case WM_SIZE:
        // Runs over a copy, because ShowWindow calls handlers that may add or remove children.
        // Showing a maximised child again fits it to the new client size.
        for (HWND c : std::vector<HWND>(s->children))
            if (IsZoomed(c)) ShowWindow(c, SW_SHOWMAXIMIZED);
        calc_child_scroll(h);
        return 0;
    case WM_HSCROLL:
    case WM_VSCROLL: scroll_children(h, message, wparam); return 0;
    default: return DefWindowProcA(h, message, wparam, lparam);
    }
}

}  // namespace user

LRESULT DefFrameProcA(HWND frame, HWND client, UINT message, WPARAM wparam, LPARAM lparam) {
    MdiClientState* s = client ? client_state(client) : nullptr;
    switch (message) {
    case WM_COMMAND:
        if (s) {
            const UINT id = LOWORD(wparam);
            // With first_id 100 and three children, ids 100 to 102 select a child. The test uses
            // the whole list, so children beyond the nine in the menu can be reached by id too.
            if (id >= s->first_id && id < s->first_id + s->children.size()) {
                const HWND child = s->children[id - s->first_id];
                if (IsIconic(child)) ShowWindow(child, SW_RESTORE);
                activate_child(client, child);
                return 0;
            }
            // System command values start at 0xF000; while a child is maximised they are passed to
            // it as WM_SYSCOMMAND rather than handled by the frame.
            if (id >= 0xF000 && s->active && IsZoomed(s->active)) {
                send(s->active, WM_SYSCOMMAND, wparam, lparam);
                return 0;
            }
        }
        return DefWindowProcA(frame, message, wparam, lparam);
    case WM_SIZE:
        if (client && find_window(client)) {
            RECT r;
            GetClientRect(frame, &r);
            MoveWindow(client, 0, 0, r.right, r.bottom, TRUE);
        }
        return 0;
    case WM_SETFOCUS:
        // Focus is handed down in steps: the frame gives it to the client, whose WM_SETFOCUS gives
        // it to the active child.
        if (client && find_window(client)) SetFocus(client);
        return 0;
    case WM_NCACTIVATE:
        // The active child's caption follows the frame's, drawn active or inactive along with it.
        if (s && s->active && find_window(s->active)) send(s->active, WM_NCACTIVATE, wparam, 0);
        return DefWindowProcA(frame, message, wparam, lparam);
    default: return DefWindowProcA(frame, message, wparam, lparam);
    }
}

LRESULT DefMDIChildProcA(HWND child, UINT message, WPARAM wparam, LPARAM lparam) {
    const HWND client = client_of(child);
    switch (message) {
    case WM_CLOSE:
        // The child asks the client to destroy it instead of doing so itself, so that activation
        // passes to the next child first.
        if (client) send(client, WM_MDIDESTROY, static_cast<WPARAM>(child));
        return 0;
    case WM_CHILDACTIVATE:
    case WM_MOUSEACTIVATE:
        if (client) activate_child(client, child);
        return message == WM_MOUSEACTIVATE ? MA_ACTIVATE : 0;
    case WM_SETFOCUS:
        if (client) {
            MdiClientState* s = client_state(client);
            if (s && s->active != child) activate_child(client, child);
        }
        return 0;
    case WM_SYSCOMMAND:
        // The system uses the low four bits of the command for itself, so they are masked off
        // before comparing.
        switch (wparam & 0xFFF0) {
        case SC_NEXTWINDOW:
            if (client) send(client, WM_MDINEXT, static_cast<WPARAM>(child), 0);
            return 0;
        case SC_PREVWINDOW:
            if (client) send(client, WM_MDINEXT, static_cast<WPARAM>(child), 1);
            return 0;
        default: return DefWindowProcA(child, message, wparam, lparam);
        }
    // The high word 1 is MNC_CLOSE: a key that matches no menu item closes the menu.
    case WM_MENUCHAR: return 0x10000;
    case WM_WINDOWPOSCHANGED: {
        // A child moved, sized, shown or hidden may change what the client's bars cover.
        const LRESULT r = DefWindowProcA(child, message, wparam, lparam);
        // Runs after the default handling, whose handlers may have destroyed the client, hence the
        // new lookup.
        if (client && find_window(client)) calc_child_scroll(client);
        return r;
    }
    default: return DefWindowProcA(child, message, wparam, lparam);
    }
}

// Acts on Ctrl without Alt: F4 closes the active child, F6 or Tab goes to the next, and Shift
// reverses the direction. TRUE means the key was used and the message loop should not dispatch it.
BOOL TranslateMDISysAccel(HWND client, MSG* msg) {
    if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) return FALSE;
    MdiClientState* s = client_state(client);
    if (!s || !s->active || !find_window(s->active) || !IsWindowEnabled(s->active)) return FALSE;
    if (!key_down(VK_CONTROL) || key_down(VK_MENU)) return FALSE;
    WPARAM command = 0;
    switch (static_cast<int>(msg->wParam)) {
    case VK_F4: command = SC_CLOSE; break;
    case VK_F6:
    case VK_TAB: command = key_down(VK_SHIFT) ? SC_PREVWINDOW : SC_NEXTWINDOW; break;
    default: return FALSE;
    }
    // Posted, not sent, so the command runs from the message loop after this call has returned.
    post(s->active, WM_SYSCOMMAND, command, 0);
    return TRUE;
}

// Only an MDI client has its icons arranged; for other windows nothing moves and the result is
// still TRUE.
BOOL ArrangeIconicWindows(HWND parent) {
    if (is_mdi_client(parent)) arrange(parent, WM_MDIICONARRANGE, 0);
    return TRUE;
}
