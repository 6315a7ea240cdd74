// The Messages window: opening and closing, the kept text, appending lines, and the dialog
// procedure with its layout on sizing and its tool-strip commands.
#include "framework/window/msgwin.h"

#include <cstring>

#include "framework/base/appval.h"
#include "framework/base/fsys.h"
#include "framework/base/mem.h"
#include "framework/base/tmpl.h"
#include "framework/window/ctl.h"
#include "framework/window/hooks.h"
#include "framework/window/look3d.h"
#include "platform/kernel/memory.h"
#include "platform/user/user.h"

namespace {

// Layout of dialog 20003 in dialog units: the tool strip's left edge and height, the push
// buttons' top and their distances from the right edge, the text's margins.
constexpr int kStripLeft = -1;
constexpr int kStripHeight = 20;
constexpr int kButtonTop = 2;
constexpr int kOkFromRight = 34;
constexpr int kCancelFromRight = 68;
constexpr int kEraseFromRight = 102;
constexpr int kTextMargin = 2;
constexpr int kTextTopBelowStrip = 22;
// Pixels the tool strip reaches beyond the client width, so that its right edge stays hidden.
constexpr int kStripOverhang = 4;

// What OK kept when the window was last closed (a global block holding a text), or 0.
HGLOBAL g_kept = 0;

void forget_kept_text() {
    gmem_free(g_kept);
    g_kept = 0;
}

// Dialog units converted to pixels for the dialog's font.
int du_x(HWND dialog, int units) {
    RECT r{0, 0, units, 0};
    MapDialogRect(dialog, &r);
    return r.right;
}
int du_y(HWND dialog, int units) {
    RECT r{0, 0, 0, units};
    MapDialogRect(dialog, &r);
    return r.bottom;
}

// The control's rectangle in the dialog's client coordinates.
RECT client_rect_of(HWND dialog, HWND control) {
    RECT r{};
    GetWindowRect(control, &r);
    MapWindowPoints(0, dialog, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

int text_length(HWND dialog) {
    const HWND text = GetDlgItem(dialog, MSGWIN_TEXT);
    return text ? GetWindowTextLengthA(text) : 0;
}

// A new text (mem_alloc) with the whole text of control 20022; null after the out-of-memory box.
char* copy_text(HWND dialog) {
    const int length = text_length(dialog);
    auto* copy = static_cast<char*>(mem_alloc(static_cast<DWORD>(length) + 1));
    if (copy) GetDlgItemTextA(dialog, MSGWIN_TEXT, copy, length + 1);
    return copy;
}

// The whole text of control 20022 in a new global block; 0 after the out-of-memory box.
HGLOBAL copy_text_to_global(HWND dialog) {
    const int length = text_length(dialog);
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

void move_button(HWND dialog, int id, int from_right, int client_width) {
    const HWND button = GetDlgItem(dialog, id);
    if (!button) return;
    const RECT r = client_rect_of(dialog, button);
    MoveWindow(button, client_width - du_x(dialog, from_right), du_y(dialog, kButtonTop), r.right - r.left,
               r.bottom - r.top, TRUE);
}

// The tool strip spans the width, the push buttons keep to the right edge and the text fills the
// rest of the client area.
void layout(HWND dialog, int width, int height) {
    const HWND strip = GetDlgItem(dialog, MSGWIN_TOOL_STRIP);
    if (strip) {
        const RECT r = client_rect_of(dialog, strip);
        MoveWindow(strip, r.left, r.top, width + kStripOverhang - du_x(dialog, kStripLeft),
                   du_y(dialog, kStripHeight), TRUE);
    }
    move_button(dialog, MSGWIN_OK, kOkFromRight, width);
    move_button(dialog, MSGWIN_CANCEL, kCancelFromRight, width);
    move_button(dialog, MSGWIN_ERASE, kEraseFromRight, width);
    if (const HWND text = GetDlgItem(dialog, MSGWIN_TEXT)) {
        const RECT r = client_rect_of(dialog, text);
        const int top = du_y(dialog, strip ? kTextTopBelowStrip : kTextMargin);
        MoveWindow(text, r.left, r.top, width - du_x(dialog, kTextMargin) - du_x(dialog, kTextMargin),
                   height - du_y(dialog, kTextMargin) - top, TRUE);
    }
    InvalidateRect(dialog, nullptr, TRUE);
}

// A text control that is not an edit control (a dialog of msgwin_open_with) gets the report
// writer's sunken frame in the 3-D look.
void paint(HWND dialog) {
    PAINTSTRUCT ps{};
    const HDC dc = BeginPaint(dialog, &ps);
    const HWND text = GetDlgItem(dialog, MSGWIN_TEXT);
    if (dc && text && !ctl_is_edit(dialog, MSGWIN_TEXT) && look3d_setting()) {
        RECT r = client_rect_of(dialog, text);
        gdi_draw_sunken_frame(dc, &r);
    }
    EndPaint(dialog, &ps);
}

void save_text(HWND dialog) {
    if (text_length(dialog) == 0) return;
    if (char* copy = copy_text(dialog)) {
        text_save_file(dialog, copy, nullptr);
        mem_free(copy);
    }
}

void print_text(HWND dialog) {
    if (text_length(dialog) == 0) return;
    if (char* copy = copy_text(dialog)) {
        prn_print_text(dialog, copy, nullptr, 0);
        mem_free(copy);
    }
}

int command(HWND dialog, int id) {
    switch (id) {
    case MSGWIN_CANCEL: msgwin_close(0); return 1;
    case MSGWIN_OK: msgwin_close(1); return 1;
    case MSGWIN_SAVE: save_text(dialog); return 1;
    case MSGWIN_PRINT: print_text(dialog); return 1;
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
        if (wparam != SIZE_MINIMIZED) layout(dialog, LOWORD(lparam), HIWORD(lparam));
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
