// Activation, keyboard focus, mouse capture, key state, and cursors (the caret: caret.cpp).
#include <algorithm>
#include <array>
#include <cstring>

#include "platform/user/backend.h"
#include "platform/user/internal.h"

using namespace user;

namespace {

// The one record behind the activation, focus, capture, keyboard and cursor functions below. The
// window handles in it can outlive their windows, so the public getters check them with
// find_window and return 0 for one that is gone.
struct FocusState {
    HWND active = 0;
    HWND focus = 0;
    HWND capture = 0;
    // One byte per virtual key: 0x80 is set while the key is down, and 0x01 flips on each new
    // press.
    std::array<BYTE, 256> keys{};
    POINT cursor_pos{0, 0};
    HCURSOR cursor = 0;
    int cursor_count = 0;
};

FocusState& fs() {
    static FocusState s;
    return s;
}

// A loaded cursor or icon. The icon flag, id and name together are the key that a later load is
// matched against; a resource given by number has an empty name, and one given by name has id 0.
struct CursorEntry {
    HCURSOR handle;
    UINT id;           // system cursor or icon id, or 0
    std::string name;  // resource name of a program cursor
    bool icon;
    // Null for icons, system cursors and cursors loaded without an instance.
    std::shared_ptr<CursorShape> shape;  // a program cursor's image, for the desktop
};

std::vector<CursorEntry>& cursors() {
    static std::vector<CursorEntry> c;
    return c;
}

// Counts on through cursor_reset, so a handle kept from before a reset does not match an entry
// made after it.
HCURSOR next_cursor_handle = 0x50000;

bool is_system_id(UINT id, bool icon) {
    if (icon) return id >= IDI_APPLICATION_ID && id <= IDI_ASTERISK_ID;
    return (id >= IDC_ARROW_ID && id <= IDC_UPARROW_ID) || (id >= IDC_SIZE_ID && id <= IDC_SIZEALL_ID) ||
           id == IDC_NO_ID || id == IDC_APPSTARTING_ID || id == IDC_HELP_ID;
}

HANDLE load_cursor_or_icon(HINSTANCE instance, LPCSTR name, bool icon) {
    if (!name) return 0;
    UINT id = 0;
    std::string text;
    if (IS_INTRESOURCE(name))
        id = static_cast<UINT>(reinterpret_cast<std::uintptr_t>(name));
    else
        text = name;
    // System cursors and icons are known with or without an instance; a program's own are
    // found by name (the shapes are not drawn by the headless layer).
    if (id && !instance && !is_system_id(id, icon)) return 0;
    // Loading the same resource again returns the first handle and adds no entry.
    for (auto& c : cursors())
        if (c.icon == icon && c.id == id && c.name == text) return c.handle;
    // A program cursor is one of its resources, as on the system: none of that name, no cursor.
    std::shared_ptr<CursorShape> shape;
    // The shape is loaded inside the condition, as its last operand, so icons, system cursors and
    // loads without an instance skip the lookup and cannot fail here.
    if (!icon && instance && !(id && is_system_id(id, false)) && !(shape = load_cursor_shape(instance, name)))
        return 0;
    CursorEntry e{next_cursor_handle++, id, text, icon, shape};
    cursors().push_back(e);
    return e.handle;
}

}  // namespace

namespace user {

// Only the change from up to down flips the toggle bit, so repeated presses while a key is held
// leave it alone. From 0x00, press gives 0x81, release 0x01, the next press 0x80 and its release
// 0x00.
void set_key_down(int vk, bool down) {
    auto& k = fs().keys[static_cast<std::size_t>(vk & 0xFF)];
    if (down) {
        if (!(k & 0x80)) k ^= 0x01;  // toggled on each press
        k |= 0x80;
    } else {
        k &= static_cast<BYTE>(~0x80);
    }
}

bool key_down(int vk) { return fs().keys[static_cast<std::size_t>(vk & 0xFF)] & 0x80; }

// Moves the focus and tells both windows, the loser first. Either message can run a handler that
// moves the focus again or destroys a window, hence the checks around each send.
void set_focus_internal(HWND handle) {
    auto& s = fs();
    const HWND old = s.focus;
    if (old == handle) return;
    // Stored before the messages, so a WM_KILLFOCUS handler that asks for the focus already gets
    // the new window.
    s.focus = handle;
    if (old && find_window(old)) send(old, WM_KILLFOCUS, handle);
    if (s.focus != handle) return;  // changed again while the old window lost it
    if (handle && find_window(handle)) send(handle, WM_SETFOCUS, old);
}

// Makes the top-level window of the given handle active; 0 or an unknown handle leaves no window
// active. It can take the focus away from the old window but gives none to the new one. Handlers
// run at each send, so the state is checked again after them.
void activate_window(HWND top) {
    auto& s = fs();
    Window* w = find_window(top);
    if (w && !is_top_level(*w)) w = top_level_of(top);
    const HWND target = w ? w->handle : 0;
    // A window that is already active gets no messages and keeps its place in the z-order.
    if (target == s.active) return;
    const HWND old = s.active;
    s.active = target;
    if (old && find_window(old)) {
        send(old, WM_NCACTIVATE, FALSE, static_cast<LPARAM>(target));
        send(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, IsIconic(old) ? 1 : 0), static_cast<LPARAM>(target));
        // The focus is dropped only if it lies in the window being deactivated, and only if no
        // handler has activated something else meanwhile.
        if (s.focus && (s.focus == old || IsChild(old, s.focus)) && s.active == target) set_focus_internal(0);
    }
    // A handler that activated another window has finished its own activation by now; going on
    // would put this older target above it.
    if (s.active != target) return;
    if (!target) return;
    if (Window* o = find_window(find_window(target)->owner)) o->last_active_popup = target;
    // The activated window comes to the top of the z-order.
    {
        auto& list = desktop().children;
        const Window& t = *find_window(target);
        auto it = std::find(list.begin(), list.end(), target);
        // A topmost window keeps its place; others are taken out and put back through
        // insert_on_top.
        if (it != list.end() && !(t.ex_style & WS_EX_TOPMOST)) {
            list.erase(it);
            insert_on_top(list, t);
        }
    }
    backend().activate(target);
    // Sent only when no window was active before, not on a switch between two windows.
    if (!old) send(target, WM_ACTIVATEAPP, TRUE);
    if (!find_window(target)) return;
    send(target, WM_NCACTIVATE, TRUE, static_cast<LPARAM>(old));
    if (!find_window(target)) return;
    send(target, WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, IsIconic(target) ? 1 : 0), static_cast<LPARAM>(old));
}

// Moves focus and activation off a window that has been hidden. SetWindowPos calls it after
// clearing WS_VISIBLE; the messages sent here may destroy the window, so the caller must look it
// up again.
void window_hidden(HWND handle) {
    auto& s = fs();
    if (s.focus && (s.focus == handle || IsChild(handle, s.focus))) {
        Window* w = find_window(handle);
        HWND next = 0;
        if (w && (w->style & WS_CHILD)) {
            // Focus goes back to the top-level window of the hidden child.
            if (Window* t = top_level_of(handle)) next = t->handle;
        }
        set_focus_internal(next);
    }
    if (s.active == handle) {
        Window* w = find_window(handle);
        HWND next = 0;
        // The owner is the first choice if it is visible and enabled, so closing a dialog leads
        // back to the window behind it; otherwise the frontmost usable top-level window is taken.
        if (w && w->owner) {
            Window* o = find_window(w->owner);
            if (o && (o->style & WS_VISIBLE) && !(o->style & WS_DISABLED)) next = o->handle;
        }
        if (!next) {
            for (HWND h : desktop().children) {
                Window* o = find_window(h);
                if (h != handle && o && (o->style & WS_VISIBLE) && !(o->style & WS_DISABLED) && !o->destroying) {
                    next = h;
                    break;
                }
            }
        }
        activate_window(next);
        if (!next) s.active = 0;
    }
    caret_window_hidden(handle);
}

// Drops each reference to the window without sending messages, unlike SetFocus or ReleaseCapture.
void caret_window_gone(HWND window) {
    auto& s = fs();
    caret_forget_window(window);
    if (s.focus == window) s.focus = 0;
    if (s.active == window) s.active = 0;
    if (s.capture == window) s.capture = 0;
}

void cursor_reset() {
    auto& s = fs();
    s = FocusState{};
    cursors().clear();
    caret_reset();
}

}  // namespace user

// ---- Public functions ---------------------------------------------------------------------------

HWND GetFocus() { return find_window(fs().focus) ? fs().focus : 0; }

// Returns the previous focus, or 0 if the window is unknown or disabled. A handle of 0 removes the
// focus and leaves the activation alone.
HWND SetFocus(HWND handle) {
    auto& s = fs();
    // Read before the activation below, which may itself clear the focus.
    const HWND old = GetFocus();
    if (handle) {
        Window* w = find_window(handle);
        // A disabled window never takes the keyboard: the focus stays where it is.
        if (!w || (w->style & WS_DISABLED)) return 0;
        Window* top = top_level_of(handle);
        if (top && top->handle != s.active) {
            activate_window(top->handle);
            if (!find_window(handle)) return old;
        }
    }
    // A handler run by the activation may already have set this focus.
    if (handle == GetFocus()) return old;
    set_focus_internal(handle);
    return old;
}

HWND GetActiveWindow() { return find_window(fs().active) ? fs().active : 0; }

HWND SetActiveWindow(HWND handle) {
    const HWND old = GetActiveWindow();
    if (handle && !find_window(handle)) return 0;
    activate_window(handle);
    return old;
}

HWND GetForegroundWindow() { return GetActiveWindow(); }

BOOL SetForegroundWindow(HWND handle) {
    if (!find_window(handle)) return FALSE;
    activate_window(handle);
    return TRUE;
}

// Without SWP_NOACTIVATE this also activates a visible top-level window.
BOOL BringWindowToTop(HWND handle) { return SetWindowPos(handle, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); }

HWND SetCapture(HWND handle) {
    auto& s = fs();
    const HWND old = GetCapture();
    if (handle && !find_window(handle)) return old;
    // Stored before the message, so the window losing the capture sees the new holder in
    // GetCapture. A window capturing again gets no message.
    s.capture = handle;
    if (old && old != handle) send(old, WM_CAPTURECHANGED, 0, static_cast<LPARAM>(handle));
    return old;
}

BOOL ReleaseCapture() {
    auto& s = fs();
    const HWND old = GetCapture();
    s.capture = 0;
    if (old) send(old, WM_CAPTURECHANGED, 0, 0);
    return TRUE;
}

HWND GetCapture() { return find_window(fs().capture) ? fs().capture : 0; }

// The sign tells whether the key is down and bit 0 is the toggle: 0x81 gives 0xFF81, which is
// -127, and 0x01 gives 1.
SHORT GetKeyState(int vk) {
    const BYTE k = fs().keys[static_cast<std::size_t>(vk & 0xFF)];
    return static_cast<SHORT>(((k & 0x80) ? 0xFF80 : 0) | (k & 0x01));
}

SHORT GetAsyncKeyState(int vk) { return static_cast<SHORT>((fs().keys[static_cast<std::size_t>(vk & 0xFF)] & 0x80) ? 0x8000 : 0); }

// The buffer must hold 256 bytes.
BOOL GetKeyboardState(BYTE* state) {
    if (!state) return FALSE;
    std::memcpy(state, fs().keys.data(), 256);
    return TRUE;
}

BOOL SetKeyboardState(const BYTE* state) {
    if (!state) return FALSE;
    std::memcpy(fs().keys.data(), state, 256);
    return TRUE;
}

BOOL GetCursorPos(POINT* out) {
    if (!out) return FALSE;
    *out = fs().cursor_pos;
    return TRUE;
}

// Changes the stored position only; no mouse message is sent.
BOOL SetCursorPos(int x, int y) {
    fs().cursor_pos = {x, y};
    return TRUE;
}

HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR name) { return load_cursor_or_icon(instance, name, false); }
HICON LoadIconA(HINSTANCE instance, LPCSTR name) { return load_cursor_or_icon(instance, name, true); }

HCURSOR SetCursor(HCURSOR cursor) {
    const HCURSOR old = fs().cursor;
    fs().cursor = cursor;
    if (cursor != old) {
        // Stays null for 0, an unknown handle or an entry without an image, and the backend is
        // then given null.
        const CursorShape* shape = nullptr;
        for (const auto& c : cursors())
            if (c.handle == cursor) shape = c.shape.get();
        backend().set_cursor(shape);
    }
    return old;
}

HCURSOR GetCursor() { return fs().cursor; }

// Returns the count after the change, so the first hide from 0 gives -1.
int ShowCursor(BOOL show) { return show ? ++fs().cursor_count : --fs().cursor_count; }

// Loads share handles, so the entry stays and other holders can go on using it.
BOOL DestroyCursor(HCURSOR) { return TRUE; }
BOOL DestroyIcon(HICON) { return TRUE; }

UINT GetDoubleClickTime() { return 500; }
