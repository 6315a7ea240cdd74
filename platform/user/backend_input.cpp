// The events of the display back end turned into the messages of the window system: mouse events
// go to the window under the point (or the capture), in its client area or, over a caption, a
// system-menu box or a menu bar, to its non-client area; keys and typed characters go to the
// focus (or the active window); the desktop's closing, activating, moving and sizing of a window
// become the same as the system's own. One event at a time: its messages are taken (and change
// the capture, the button state and the focus) before the next event is turned into messages.
#include <cstdlib>

#include "platform/kernel/clock.h"
#include "platform/user/backend.h"
#include "platform/user/internal.h"

namespace user {

namespace {

// The previous press, against which a press counts as a double click (on the layer's timing).
struct LastClick {
    DWORD time = 0;
    HWND window = 0;
    POINT point{0, 0};
    int button = 0;
};

WPARAM mouse_key_state() {
    WPARAM keys = 0;
    if (key_down(VK_LBUTTON)) keys |= MK_LBUTTON;
    if (key_down(VK_RBUTTON)) keys |= MK_RBUTTON;
    if (key_down(VK_MBUTTON)) keys |= MK_MBUTTON;
    if (key_down(VK_SHIFT)) keys |= MK_SHIFT;
    if (key_down(VK_CONTROL)) keys |= MK_CONTROL;
    return keys;
}

// The enabled window that a disabled top-level window hands the person's input on to: the popup
// it last activated (the modal dialog that disabled it), followed while that one is disabled in
// turn by a dialog of its own. 0 when there is none.
HWND enabled_popup_of(HWND top) {
    HWND h = top;
    for (int depth = 0; depth < 16 && h && !IsWindowEnabled(h); ++depth) {
        const HWND next = GetLastActivePopup(h);
        if (next == h) return 0;
        h = next;
    }
    return h && IsWindowEnabled(h) ? h : 0;
}

// A disabled top-level window was pressed or given the keyboard: its modal dialog becomes the
// active window and comes to the front (also when it is the active window already and the
// desktop put the owner above it). Answers the dialog, 0 when there is none.
HWND bring_modal_forward(HWND top) {
    const HWND popup = enabled_popup_of(top);
    if (!popup) return 0;
    if (GetActiveWindow() != popup)
        activate_window(popup);
    else  // active already, but a modeless window may have come above it
        SetWindowPos(popup, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    if (find_window(popup)) backend().activate(popup);
    return popup;
}

// Keys go to the focus, or without one to the active window; never to a disabled window: while
// a modal dialog has disabled the active window, its keys go to the dialog.
HWND keyboard_target() {
    const HWND focus = GetFocus();
    if (focus) return IsWindowEnabled(focus) ? focus : 0;
    const HWND active = GetActiveWindow();
    if (!active || IsWindowEnabled(active)) return active;
    if (!bring_modal_forward(active)) return 0;
    return GetFocus() ? GetFocus() : GetActiveWindow();
}

LPARAM screen_lparam(POINT p) { return MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y)); }

// Areas of the frame whose presses the window system handles itself.
bool handled_in_frame(LRESULT hit) {
    return hit == HTCAPTION || hit == HTSYSMENU || hit == HTMENU || hit == HTVSCROLL || hit == HTHSCROLL ||
           hit == HTMINBUTTON || hit == HTMAXBUTTON || hit == HTCLOSE || (hit >= HTLEFT && hit <= HTBOTTOMRIGHT);
}

void post_key(const InputEvent& e) {
    const HWND target = keyboard_target();
    if (!target) return;
    const bool down = e.kind == InputEvent::Kind::key_down;
    // While Alt is held without Ctrl keys are system keys (mnemonics of the menu bar, Alt+F4);
    // F10 is one too.
    const bool alt = key_down(VK_MENU) || (e.virtual_key == VK_MENU && down);
    const bool system = (alt && !key_down(VK_CONTROL)) || e.virtual_key == VK_F10;
    const UINT message = down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
    LPARAM bits = down ? 1 : static_cast<LPARAM>(0xC0000001u);
    if (alt) bits |= LPARAM{1} << 29;
    if (e.text_apart) bits |= kKeyTextApart;
    post(target, message, static_cast<WPARAM>(e.virtual_key), bits);
}

// The desktop gave a window the keyboard: it becomes the active one. A window that a modal
// dialog has disabled passes it on to that dialog; a menu or drop-down (a popup without caption
// that has an owner) never becomes active.
void desktop_activated(HWND handle) {
    Window* w = find_window(handle);
    if (!w || !(w->style & WS_VISIBLE) || (!(w->style & WS_CAPTION) && w->owner)) return;
    if (w->style & WS_DISABLED) {
        bring_modal_forward(handle);
        return;
    }
    if (GetActiveWindow() != handle) activate_window(handle);
}

void desktop_moved_or_sized(const InputEvent& e) {
    if (!find_window(e.window)) return;
    if (e.kind == InputEvent::Kind::moved) {
        SetWindowPos(e.window, 0, e.point.x, e.point.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        return;
    }
    send(e.window, WM_ENTERSIZEMOVE);
    if (find_window(e.window))
        SetWindowPos(e.window, 0, 0, 0, e.size.cx, e.size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (find_window(e.window)) send(e.window, WM_EXITSIZEMOVE);
}

// A press outside any capture activates the window's top-level window, unless it answers
// WM_MOUSEACTIVATE with one of the no-activate codes. Answers false when the press is eaten.
bool activate_on_press(HWND target, LRESULT hit, UINT message) {
    Window* top = top_level_of(target);
    if (!top || top->handle == GetActiveWindow()) return true;
    const LRESULT answer = send(target, WM_MOUSEACTIVATE, static_cast<WPARAM>(top->handle),
                                MAKELPARAM(static_cast<WORD>(hit), static_cast<WORD>(message)));
    if (answer == MA_NOACTIVATEANDEAT) return false;
    if (answer != MA_NOACTIVATE && find_window(top->handle)) activate_window(top->handle);
    return find_window(target) != nullptr;
}

void post_mouse(const InputEvent& e, LastClick& last) {
    SetCursorPos(e.point.x, e.point.y);
    const HWND capture = GetCapture();
    const HWND target = capture ? capture : WindowFromPoint(e.point);
    if (!target) return;
    if (!capture && !IsWindowEnabled(target)) {
        // A press on a window that a modal dialog disabled brings the dialog forward.
        if (e.kind == InputEvent::Kind::button_down) bring_modal_forward(target);
        return;
    }
    const WPARAM keys = mouse_key_state();
    if (e.kind == InputEvent::Kind::wheel) {
        const HWND to = keyboard_target();
        if (to)
            post(to, WM_MOUSEWHEEL, MAKEWPARAM(static_cast<WORD>(keys), static_cast<WORD>(static_cast<short>(e.wheel_delta))),
                 screen_lparam(e.point));
        return;
    }
    const LRESULT hit = capture ? HTCLIENT : send(target, WM_NCHITTEST, 0, screen_lparam(e.point));
    if (!find_window(target)) return;
    const int b = e.button == 2 ? 1 : e.button == 3 ? 2 : 0;
    static constexpr UINT downs[] = {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN};
    static constexpr UINT ups[] = {WM_LBUTTONUP, WM_RBUTTONUP, WM_MBUTTONUP};
    static constexpr UINT doubles[] = {WM_LBUTTONDBLCLK, WM_RBUTTONDBLCLK, WM_MBUTTONDBLCLK};
    static constexpr WPARAM bits[] = {MK_LBUTTON, MK_RBUTTON, MK_MBUTTON};
    if (handled_in_frame(hit)) {
        // Only the left button acts in the frame.
        if (e.kind == InputEvent::Kind::mouse_move) {
            post(target, WM_NCMOUSEMOVE, static_cast<WPARAM>(hit), screen_lparam(e.point));
        } else if (b == 0 && e.kind == InputEvent::Kind::button_down) {
            if (activate_on_press(target, hit, WM_NCLBUTTONDOWN))
                post(target, WM_NCLBUTTONDOWN, static_cast<WPARAM>(hit), screen_lparam(e.point));
        } else if (b == 0) {
            post(target, WM_NCLBUTTONUP, static_cast<WPARAM>(hit), screen_lparam(e.point));
        }
        return;
    }
    POINT client = e.point;
    ScreenToClient(target, &client);
    const LPARAM at = MAKELPARAM(static_cast<WORD>(client.x), static_cast<WORD>(client.y));
    if (e.kind == InputEvent::Kind::mouse_move) {
        post(target, WM_MOUSEMOVE, keys, at);
        return;
    }
    if (e.kind == InputEvent::Kind::button_up) {
        post(target, ups[b], keys & ~bits[b], at);
        return;
    }
    if (!capture && !activate_on_press(target, HTCLIENT, downs[b])) return;
    send(target, WM_SETCURSOR, target, MAKELPARAM(HTCLIENT, static_cast<WORD>(downs[b])));
    const DWORD now = platform_clock_ms();
    Window* w = find_window(target);
    const bool dbl = w && (w->cls->style & CS_DBLCLKS) && last.window == target && last.button == b &&
                     now - last.time <= GetDoubleClickTime() && std::abs(e.point.x - last.point.x) <= 4 &&
                     std::abs(e.point.y - last.point.y) <= 4;
    post(target, dbl ? doubles[b] : downs[b], keys | bits[b], at);
    last.time = now;
    last.window = dbl ? 0 : target;  // a third click starts a new pair
    last.point = e.point;
    last.button = b;
}

}  // namespace

namespace {

// The one previous press of every source of input (the desktop and the script's mouse verbs
// share it, as a user's and a script's clicks would).
LastClick g_last_click;

}  // namespace

void deliver_input_event(const InputEvent& e) {
    switch (e.kind) {
    case InputEvent::Kind::close:
        if (find_window(e.window)) post(e.window, WM_SYSCOMMAND, SC_CLOSE, 0);
        break;
    case InputEvent::Kind::activate: desktop_activated(e.window); break;
    case InputEvent::Kind::moved:
    case InputEvent::Kind::resized: desktop_moved_or_sized(e); break;
    case InputEvent::Kind::key_down:
    case InputEvent::Kind::key_up: post_key(e); break;
    case InputEvent::Kind::character:
        if (const HWND target = keyboard_target()) post(target, WM_CHAR, e.character, 1);
        break;
    case InputEvent::Kind::mouse_move:
    case InputEvent::Kind::button_down:
    case InputEvent::Kind::button_up:
    case InputEvent::Kind::wheel: post_mouse(e, g_last_click); break;
    }
}

bool pump_backend_events() {
    InputEvent e;
    if (!backend().poll_event(e)) return false;
    deliver_input_event(e);
    return true;
}

}  // namespace user
