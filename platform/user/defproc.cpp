// The default window procedure.
#include <algorithm>
#include <cstring>

#include "platform/user/backend.h"
#include "platform/user/internal.h"
#include "platform/user/menutrack.h"

namespace user {
void default_paint(HWND window);                       // paint.cpp
LRESULT default_erase(HWND window, HDC dc);            // paint.cpp
void default_nc_paint(HWND window);                    // paint.cpp
LRESULT default_ctl_color(UINT message, HDC dc);       // paint.cpp
}  // namespace user

using namespace user;

namespace {

// Lines scrolled per notch of the mouse wheel.
constexpr int kWheelLines = 3;

// Takes a screen point and tests regions in a fixed order: outside, client area, frame, caption,
// menu bar, scroll bars. Each later test leans on the earlier ones having failed, so the caption
// test checks only a lower limit and the scroll bar tests check one coordinate each. Reordering
// them would change the answers.
int hit_test(const Window& w, POINT screen) {
    RECT r;
    GetWindowRect(w.handle, &r);
    if (screen.x < r.left || screen.x >= r.right || screen.y < r.top || screen.y >= r.bottom) return HTNOWHERE;
    const POINT c = client_origin_screen(w);
    const RECT cr = client_rect(w);
    // The client rectangle's right and bottom serve as width and height, added to the client
    // origin in screen coordinates.
    if (screen.x >= c.x && screen.x < c.x + cr.right && screen.y >= c.y && screen.y < c.y + cr.bottom)
        return HTCLIENT;
    const Insets in = client_insets(w);
    const int border = in.left;
    const int cap = caption_height(w);
    const bool top = screen.y < r.top + border, bottom = screen.y >= r.bottom - border;
    const bool left = screen.x < r.left + border, right = screen.x >= r.right - border;
    const bool on_frame = top || bottom || left || right;
    // Without a sizing frame the border answers HTBORDER, which lies outside the HTLEFT to
    // HTBOTTOMRIGHT range that WM_NCLBUTTONDOWN turns into sizing.
    if (on_frame && !(w.style & WS_THICKFRAME)) return HTBORDER;
    if (on_frame) {
        // The frame's corners size two edges at once; a corner reaches along each edge as far
        // as a caption button is wide beyond the frame.
        const int corner = border + GetSystemMetrics(SM_CXSIZE);
        // With a border of 4 and a button width of 18, corner is 22: a point on the top edge 10
        // pixels from the left gives HTTOPLEFT, one 30 pixels in gives HTTOP.
        const bool near_left = screen.x < r.left + corner, near_right = screen.x >= r.right - corner;
        const bool near_top = screen.y < r.top + corner, near_bottom = screen.y >= r.bottom - corner;
        if ((top || left) && near_top && near_left) return HTTOPLEFT;
        if ((top || right) && near_top && near_right) return HTTOPRIGHT;
        if ((bottom || left) && near_bottom && near_left) return HTBOTTOMLEFT;
        if ((bottom || right) && near_bottom && near_right) return HTBOTTOMRIGHT;
        return top ? HTTOP : bottom ? HTBOTTOM : left ? HTLEFT : HTRIGHT;
    }
    if (cap && screen.y < r.top + border + cap) {
        // The button rectangles are relative to the window's corner, so the screen point is
        // shifted before the tests.
        const CaptionButtons b = caption_buttons(w);
        const POINT at{screen.x - r.left, screen.y - r.top};
        if (PtInRect(&b.close, at)) return HTCLOSE;
        if (PtInRect(&b.maximize, at)) return HTMAXBUTTON;
        if (PtInRect(&b.minimize, at)) return HTMINBUTTON;
        // The system menu takes a square at the left end, as wide as the caption is high, and only
        // where no button has already claimed the point.
        if ((w.style & WS_SYSMENU) && screen.x < r.left + border + cap) return HTSYSMENU;
        return HTCAPTION;
    }
    if (menu_bar_height(w) && screen.y < r.top + border + cap + menu_bar_height(w)) return HTMENU;
    // Where both scroll bars are present, the corner between them counts as the vertical one
    // because it is tested first.
    if ((w.style & WS_VSCROLL) && screen.x >= c.x + cr.right) return HTVSCROLL;
    if ((w.style & WS_HSCROLL) && screen.y >= c.y + cr.bottom) return HTHSCROLL;
    return HTBORDER;
}

// The command of a caption button.
WPARAM command_of(const Window& w, WPARAM hit) {
    // Maximize and minimize turn into restore when the window is already in that state, so the
    // style must be read when the command is sent, not when the press begins.
    if (hit == HTCLOSE) return SC_CLOSE;
    if (hit == HTMAXBUTTON) return (w.style & WS_MAXIMIZE) ? SC_RESTORE : SC_MAXIMIZE;
    return (w.style & WS_MINIMIZE) ? SC_RESTORE : SC_MINIMIZE;
}

// A press on a caption button: the button shows pressed while the mouse stays on it, and its
// command is carried out when the button is let go there.
void track_caption_button(HWND handle, WPARAM hit) {
    // Looks the window up on each call, since a message dispatched by the loop below may have
    // destroyed it. HTNOWHERE stands for no button pressed.
    auto draw = [&](bool pressed) {
        Window* w = find_window(handle);
        if (!w) return;
        const HDC dc = GetWindowDC(handle);
        if (!dc) return;
        paint_caption_buttons(dc, *w, pressed ? static_cast<int>(hit) : HTNOWHERE);
        ReleaseDC(handle, dc);
    };
    // Mouse messages carry client coordinates while WM_NCHITTEST takes screen ones, hence the
    // conversion. Sending the message, rather than calling hit_test, lets a window procedure with
    // its own hit testing decide.
    auto over = [&](LPARAM client) {
        POINT at{GET_X_LPARAM(client), GET_Y_LPARAM(client)};
        ClientToScreen(handle, &at);
        return static_cast<WPARAM>(send(handle, WM_NCHITTEST, 0, MAKELPARAM(static_cast<WORD>(at.x), static_cast<WORD>(at.y)))) ==
               hit;
    };
    // Capture brings moves and the release here even when the mouse is outside the window. It is
    // also the loop's condition: if capture is lost, the loop ends with chosen still false and no
    // command is sent.
    SetCapture(handle);
    draw(true);
    bool inside = true, chosen = false;
    MSG m;
    while (GetCapture() == handle) {
        if (!GetMessageA(&m, 0, 0, 0)) {
            // GetMessageA has taken WM_QUIT off the queue, so it is posted again with its exit
            // code for the outer message loop to find.
            PostQuitMessage(static_cast<int>(m.wParam));
            break;
        }
        // This window's moves and releases are consumed here; everything else is dispatched below,
        // so painting and timers go on during the press.
        if (m.hwnd == handle && (m.message == WM_MOUSEMOVE || m.message == WM_LBUTTONUP)) {
            const bool now = over(m.lParam);
            // Redraws only when the mouse crosses the button's edge, not on every move.
            if (now != inside) draw(inside = now);
            if (m.message == WM_LBUTTONUP) {
                chosen = now;
                break;
            }
            continue;
        }
        TranslateMessage(&m);
        DispatchMessageA(&m);
    }
    if (!find_window(handle)) return;
    // Capture is released and the button drawn up before the command goes out, because the command
    // may close the window or start a tracking loop of its own.
    if (GetCapture() == handle) ReleaseCapture();
    draw(false);
    if (chosen)
        if (Window* w = find_window(handle)) send(handle, WM_SYSCOMMAND, command_of(*w, hit), 0);
}

}  // namespace

// Handles what a window procedure leaves over, often by sending further messages back to the same
// window or to its parent. Any such send can destroy the window, so w must be fetched again with
// find_window before it is used after one. An unknown handle gives 0, as does a message with no
// case here.
LRESULT DefWindowProcA(HWND handle, UINT message, WPARAM wparam, LPARAM lparam) {
    Window* w = find_window(handle);
    if (!w) return 0;
    switch (message) {
    case WM_NCCREATE: {
        const auto* cs = reinterpret_cast<const CREATESTRUCTA*>(lparam);
        // The name may be a resource number instead of a pointer; reading that as a string would
        // fault.
        if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName)) w->text = cs->lpszName;
        return TRUE;
    }
    case WM_SETTEXT:
        w->text = lparam ? reinterpret_cast<LPCSTR>(lparam) : "";
        // Plain child windows only store the text. Top-level windows also pass it to the backend,
        // and children of an MDI client report the change.
        if (!(w->style & WS_CHILD) || is_mdi_client(w->parent)) {
            w->frame = true;
            if (is_top_level(*w)) backend().set_caption(handle, w->text);
            if (is_mdi_client(w->parent)) mdi_child_text_changed(handle);
        }
        return TRUE;
    case WM_GETTEXT: {
        auto* buffer = reinterpret_cast<LPSTR>(lparam);
        const auto size = static_cast<std::size_t>(wparam);
        if (!buffer || size == 0) return 0;
        // The size includes the terminating zero: a buffer of 5 for "Untitled" receives "Unti" and
        // the result is 4. Size 0 has to be refused above, as size - 1 would wrap round to a huge
        // count.
        const std::size_t n = std::min(size - 1, w->text.size());
        std::memcpy(buffer, w->text.data(), n);
        buffer[n] = 0;
        return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(w->text.size());
    case WM_CLOSE: DestroyWindow(handle); return 0;
    case WM_PAINT: default_paint(handle); return 0;
    case WM_ERASEBKGND: return default_erase(handle, static_cast<HDC>(wparam));
    case WM_NCPAINT: default_nc_paint(handle); return 0;
    case WM_NCACTIVATE:
        // The caption shows whether the window is the active one.
        if (caption_height(*w)) w->frame = true;
        return TRUE;
    case WM_ACTIVATE:
        // A nonzero high word means the window is minimized, and then it takes no focus. Focus
        // already on the window or one of its descendants is left where it is.
        if (LOWORD(wparam) != WA_INACTIVE && !HIWORD(wparam)) {
            const HWND focus = GetFocus();
            if (!focus || (focus != handle && !IsChild(handle, focus))) SetFocus(handle);
        }
        return 0;
    case WM_MOUSEACTIVATE:
        if ((w->style & WS_CHILD) && w->parent) {
            // Each child asks its parent first, so the question climbs the chain and the first
            // nonzero answer wins.
            const LRESULT r = send(w->parent, WM_MOUSEACTIVATE, wparam, lparam);
            if (r) return r;
        }
        return MA_ACTIVATE;
    case WM_SETCURSOR:
        if ((w->style & WS_CHILD) && w->parent) {
            if (send(w->parent, WM_SETCURSOR, wparam, lparam)) return TRUE;
            // The parent's handler may have destroyed this window, so it is looked up again before
            // its class is read.
            if (!(w = find_window(handle))) return FALSE;
        }
        if (LOWORD(static_cast<std::uintptr_t>(lparam)) == HTCLIENT && w->cls->cursor) {
            SetCursor(w->cls->cursor);
            return TRUE;
        }
        if (LOWORD(static_cast<std::uintptr_t>(lparam)) != HTCLIENT) SetCursor(LoadCursorA(0, IDC_ARROW));
        return FALSE;
    case WM_NCHITTEST: {
        const POINT p{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
        return hit_test(*w, p);
    }
    case WM_WINDOWPOSCHANGED: {
        const auto* wp = reinterpret_cast<const WINDOWPOS*>(lparam);
        if (!wp) return 0;
        // WM_MOVE and WM_SIZE originate here, so a window procedure that keeps WM_WINDOWPOSCHANGED
        // to itself does not get them from this path. WM_MOVE reports the client corner: a window
        // at 100 with a left inset of 4 sends 104.
        if (!(wp->flags & SWP_NOMOVE)) {
            const Insets in = client_insets(*w);
            send(handle, WM_MOVE, 0,
                 MAKELPARAM(static_cast<WORD>(w->rect.left + in.left), static_cast<WORD>(w->rect.top + in.top)));
            if (!(w = find_window(handle))) return 0;
        }
        if (!(wp->flags & SWP_NOSIZE)) {
            const RECT c = client_rect(*w);
            const WPARAM kind = (w->style & WS_MINIMIZE) ? SIZE_MINIMIZED
                                : (w->style & WS_MAXIMIZE) ? SIZE_MAXIMIZED
                                                           : SIZE_RESTORED;
            const bool iconic = w->style & WS_MINIMIZE;
            send(handle, WM_SIZE, kind,
                 iconic ? 0 : MAKELPARAM(static_cast<WORD>(c.right), static_cast<WORD>(c.bottom)));
        }
        return 0;
    }
    case WM_SYSCOMMAND:
        // The low four bits carry a hit code or edge and are masked off for the choice: SC_MOVE |
        // HTCAPTION is 0xF012 and selects SC_MOVE. The move and size case passes on the unmasked
        // value.
        switch (wparam & 0xFFF0) {
        case SC_CLOSE: send(handle, WM_CLOSE); return 0;
        case SC_MINIMIZE:
            // A desktop window is iconified by the desktop, which also gives it back: the window
            // keeps its place and size meanwhile.
            if (is_top_level(*w) && backend().interactive())
                backend().minimize(handle);
            else
                ShowWindow(handle, SW_MINIMIZE);
            return 0;
        case SC_MAXIMIZE: ShowWindow(handle, SW_MAXIMIZE); return 0;
        case SC_RESTORE: ShowWindow(handle, SW_RESTORE); return 0;
        case SC_MOVE:
        case SC_SIZE: move_size_window(handle, wparam, POINT{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)}); return 0;
        default: return 0;
        }
    case WM_SYSKEYDOWN:
        // Bit 29 is set while Alt is held. The close is posted to the top-level window, so this
        // key message finishes before anything is destroyed.
        if (wparam == static_cast<WPARAM>(VK_F4) && (lparam & (1 << 29))) {
            Window* top = top_level_of(handle);
            if (top) post(top->handle, WM_SYSCOMMAND, SC_CLOSE, 0);
        }
        return 0;
    case WM_NCLBUTTONDOWN: {
        const POINT at{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
        if (wparam == HTMENU) menu_track_bar(handle, at, 0);
        if (wparam == HTSYSMENU) menu_track_system(handle);
        if (wparam == HTVSCROLL || wparam == HTHSCROLL) track_scroll_bar(handle, wparam == HTVSCROLL ? SB_VERT : SB_HORZ, at);
        if (wparam == HTCLOSE || wparam == HTMAXBUTTON || wparam == HTMINBUTTON) track_caption_button(handle, wparam);
        // The caption moves the window and a sizing border sizes it: the command carries the
        // edge in its low bits and the press in lParam.
        if (wparam == HTCAPTION) send(handle, WM_SYSCOMMAND, SC_MOVE | HTCAPTION, lparam);
        // The HT and WMSZ codes list the edges in the same order, so a shift converts them:
        // HTBOTTOMRIGHT, 17, becomes 17 - 10 + 1 = 8, WMSZ_BOTTOMRIGHT.
        if (wparam >= HTLEFT && wparam <= HTBOTTOMRIGHT)
            send(handle, WM_SYSCOMMAND, SC_SIZE | (wparam - HTLEFT + WMSZ_LEFT), lparam);
        return 0;
    }
    case WM_MOUSEWHEEL: {
        // A window with a vertical scroll bar scrolls lines; any other passes the wheel on to its
        // parent.
        const int notches = static_cast<short>(HIWORD(wparam)) / WHEEL_DELTA;
        if (w->style & WS_VSCROLL) {
            for (int i = 0; i < std::abs(notches) * kWheelLines && find_window(handle); ++i)
                send(handle, WM_VSCROLL, notches > 0 ? SB_LINEUP : SB_LINEDOWN, 0);
            if (notches && find_window(handle)) send(handle, WM_VSCROLL, SB_ENDSCROLL, 0);
            return 0;
        }
        if ((w->style & WS_CHILD) && w->parent) return send(w->parent, WM_MOUSEWHEEL, wparam, lparam);
        return 0;
    }
    case WM_SYSCHAR:
        // Alt and a title's mnemonic opens the menu bar of the top-level window; Alt+Space its
        // system menu.
        if (Window* top = top_level_of(handle)) {
            // Control characters, which sort below the space, open nothing. The empty point goes
            // with a menu opened by key; a mouse press passes its position and key 0 instead.
            if (wparam == ' ')
                menu_track_system(top->handle);
            else if (wparam > ' ')
                menu_track_bar(top->handle, POINT{}, static_cast<int>(static_cast<unsigned char>(wparam)));
        }
        return 0;
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYUP:
    case WM_CHAR: return 0;
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC: return default_ctl_color(message, static_cast<HDC>(wparam));
    case WM_MENUCHAR: return 0x10000;  // close the menu
    case WM_QUERYENDSESSION:
    case WM_QUERYOPEN: return TRUE;
    case WM_SETREDRAW: w->redraw = wparam != 0; return 0;
    case WM_VKEYTOITEM:
    // For both list box messages -1 asks the list box to carry out its own default action for the
    // key.
    case WM_CHARTOITEM: return -1;
    case WM_CANCELMODE:
        // Only this window's own capture is given up. Doing so also ends a running
        // track_caption_button loop without a command.
        if (GetCapture() == handle) ReleaseCapture();
        return 0;
    case WM_CONTEXTMENU:
        // The request climbs from child to parent until a window procedure handles it or a window
        // that is not a child is reached.
        if ((w->style & WS_CHILD) && w->parent) send(w->parent, WM_CONTEXTMENU, wparam, lparam);
        return 0;
    case WM_GETICON:
        return w->cls->icon;
    case WM_SHOWWINDOW:
    case WM_GETDLGCODE:
    default: return 0;
    }
}
