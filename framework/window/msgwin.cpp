// The Messages window: opening and closing, the kept text, appending lines, and the dialog
// procedure with its layout on sizing and its tool-strip commands.
#include "framework/window/msgwin.h"

#include <cstring>

#include "framework/base/appval.h"
#include "framework/base/mem.h"
#include "framework/base/tmpl.h"
#include "framework/window/ctl.h"
#include "framework/window/hooks.h"
#include "framework/window/look3d.h"
#include "framework/window/textstrip.h"
#include "platform/kernel/memory.h"
#include "platform/user/user.h"

namespace {

// Push buttons of dialog 20003 and their distances from the right edge, in dialog units.
constexpr StripButton kButtons[] = {{MSGWIN_OK, 34}, {MSGWIN_CANCEL, 68}, {MSGWIN_ERASE, 102}};

// What OK kept when the window was last closed (a global block holding a text), or 0.
HGLOBAL g_kept = 0;

void forget_kept_text() {
    gmem_free(g_kept);
    g_kept = 0;
}

// The whole text of control 20022 in a new global block; 0 after the out-of-memory box.
HGLOBAL copy_text_to_global(HWND dialog) {
    const int length = strip_text_length(dialog, MSGWIN_TEXT);
    const HGLOBAL block = gmem_alloc(static_cast<DWORD>(length) + 1);
    if (!block) return 0;
    if (auto* p = static_cast<char*>(GlobalLock(block))) {
        GetDlgItemTextA(dialog, MSGWIN_TEXT, p, length + 1);
        GlobalUnlock(block);
    }
    return block;
}

// Opens the dialog as the Messages window. The edit control's default limit (30000 characters)
// would silently drop the lines of a long run: it is lifted to the largest the control takes.
int create_window(HWND owner, int resource, DLGPROC proc) {
    const HWND window =
        CreateDialogParamA(app_instance(), MAKEINTRESOURCE(static_cast<UINT>(resource)), owner, proc, 0);
    if (!window) return 0;
    msgwin_set_window(window);
    if (ctl_is_edit(window, MSGWIN_TEXT)) SendDlgItemMessageA(window, MSGWIN_TEXT, EM_LIMITTEXT, 0, 0);
    return 1;
}

// A text control that is not an edit control (a dialog of msgwin_open_with) gets the report
// writer's sunken frame in the 3-D look.
void paint(HWND dialog) {
    PAINTSTRUCT ps{};
    const HDC dc = BeginPaint(dialog, &ps);
    const HWND text = GetDlgItem(dialog, MSGWIN_TEXT);
    if (dc && text && !ctl_is_edit(dialog, MSGWIN_TEXT) && look3d_setting()) {
        RECT r = strip_rect_in_dialog(dialog, text);
        gdi_draw_sunken_frame(dc, &r);
    }
    EndPaint(dialog, &ps);
}

int command(HWND dialog, int id) {
    switch (id) {
    case MSGWIN_CANCEL: msgwin_close(0); return 1;
    case MSGWIN_OK: msgwin_close(1); return 1;
    case MSGWIN_SAVE: strip_save_text(dialog, MSGWIN_TEXT); return 1;
    case MSGWIN_PRINT: strip_print_text(dialog, MSGWIN_TEXT, 0); return 1;
    case MSGWIN_CUT: SendDlgItemMessageA(dialog, MSGWIN_TEXT, WM_CUT, 0, 0); return 1;
    case MSGWIN_COPY: SendDlgItemMessageA(dialog, MSGWIN_TEXT, WM_COPY, 0, 0); return 1;
    case MSGWIN_PASTE: SendDlgItemMessageA(dialog, MSGWIN_TEXT, WM_PASTE, 0, 0); return 1;
    case MSGWIN_ERASE:
        SendDlgItemMessageA(dialog, MSGWIN_TEXT, EM_SETSEL, 0, -1);
        SendDlgItemMessageA(dialog, MSGWIN_TEXT, WM_CLEAR, 0, 0);
        return 1;
    default: return 0;
    }
}

}  // namespace

int msgwin_open(HWND owner) {
    if (msgwin_window()) return 1;
    return create_window(owner, MSGWIN_DIALOG, msgwin_dialog_proc);
}

int msgwin_open_with(HWND owner, int resource, DLGPROC proc) {
    if (!resource || !proc) return 1;
    msgwin_close(0);
    forget_kept_text();
    return create_window(owner, resource, proc);
}

int msgwin_show_text(HWND owner, const char* text) {
    if (!msgwin_open(owner)) return 0;
    if (text) msgwin_append_text(text);
    return 1;
}

int msgwin_show_string(HWND owner, UINT string_id) {
    if (!msgwin_open(owner)) return 0;
    if (string_id) msgwin_append_string(string_id);
    return 1;
}

int msgwin_append_text(const char* text) {
    const HWND window = msgwin_window();
    if (!window || !text) return 0;
    if (!ctl_is_edit(window, MSGWIN_TEXT)) return 1;
    // Lines go to the end whatever the user did with the caret.
    const HWND edit = GetDlgItem(window, MSGWIN_TEXT);
    const int length = GetWindowTextLengthA(edit);
    SendMessageA(edit, EM_SETSEL, static_cast<WPARAM>(length), length);
    if (length > 0) SendMessageA(edit, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>("\r\n"));
    SendMessageA(edit, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(text));
    return 1;
}

int msgwin_append_string(UINT string_id) {
    if (!msgwin_window() || !string_id) return 0;
    if (char* text = res_load_expanded(string_id)) {
        msgwin_append_text(text);
        mem_free(text);
    }
    return 1;
}

void msgwin_clear() {
    forget_kept_text();
    const HWND window = msgwin_window();
    if (window && ctl_is_edit(window, MSGWIN_TEXT)) SetDlgItemTextA(window, MSGWIN_TEXT, "");
}

int msgwin_close(int keep) {
    const HWND window = msgwin_window();
    if (!window) return 0;
    if (keep) {
        const HGLOBAL block = copy_text_to_global(window);
        if (!block) return 0;
        forget_kept_text();
        g_kept = block;
    }
    msgwin_set_window(0);
    DestroyWindow(window);
    return 1;
}

LRESULT msgwin_dialog_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
    LRESULT result = 0;
    if (look3d_ctl_color(dialog, message, wparam, lparam, &result)) return result;
    switch (message) {
    case WM_INITDIALOG:
        if (g_kept) ctl_set_text_from_global(dialog, MSGWIN_TEXT, g_kept);
        return 1;
    case WM_SIZE:
        if (wparam != SIZE_MINIMIZED) strip_layout(dialog, LOWORD(lparam), HIWORD(lparam), kButtons, 3);
        return 0;
    case WM_GETMINMAXINFO: {
        auto* info = reinterpret_cast<MINMAXINFO*>(lparam);
        info->ptMinTrackSize.x = MSGWIN_MIN_WIDTH;
        info->ptMinTrackSize.y = MSGWIN_MIN_HEIGHT;
        return 1;
    }
    case WM_PAINT: paint(dialog); return 0;
    case WM_COMMAND: return command(dialog, LOWORD(wparam));
    case WM_DESTROY:
        // Destroyed with its owner (a generator's dialog that ends) the window is gone like after
        // Cancel: the handle is forgotten, so that the next line opens a new window instead of
        // going to the dead one.
        if (msgwin_window() == dialog) msgwin_set_window(0);
        return 0;
    default: return 0;
    }
}

HGLOBAL msgwin_kept_text() { return g_kept; }
