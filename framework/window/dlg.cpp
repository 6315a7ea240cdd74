// Modal dialogs, the dialog message hook, dialog parameters and bindings, dialog settings.
#include "framework/window/dlg.h"

#include <cstring>

#include "framework/base/appval.h"
#include "framework/base/list.h"
#include "framework/base/settings.h"
#include "framework/window/look3d.h"
#include "platform/user/user.h"

namespace {

constexpr const char* kSortKey = "DlgSortName";
constexpr const char* kShowKey = "DlgDispName";
constexpr UINT kGridCurrentRow = 1060;  // the grid's current-row message

struct HookState {
    HHOOK hook = 0;
    int depth = 0;
};
HookState g_hook;

void* g_param = nullptr;
void* g_param2 = nullptr;
List* g_bindings = nullptr;

struct DialogSettings {
    bool read = false;
    bool sort_by_name = true;
    bool show_names = true;
};
DialogSettings g_settings;

DlgGridOps g_grid{};

// The binding list, made on first use.
List* bindings() {
    if (!g_bindings) g_bindings = list_create(sizeof(DialogBinding), 1, 4);
    return g_bindings;
}

int binding_index(HWND window) {
    const int n = list_count(g_bindings);
    for (int i = 0; i < n; ++i) {
        const auto* row = static_cast<const DialogBinding*>(list_at(g_bindings, i));
        if (row && row->window == window) return i;
    }
    return -1;
}

// Where a key of a dialog's loop belongs: the dialog, and the dialog's own control that holds the
// window with the key. The window may lie inside a control (the edit field of a combo box), so
// the walk goes up to the first window that is not a child window. A key for a top-level window
// itself (a dialog without a focused control) has that window as its dialog and no control, so
// that it is never handed to the dialog's owner.
struct KeyTarget {
    HWND dialog = 0;
    HWND control = 0;
};

KeyTarget key_target(HWND window) {
    KeyTarget t;
    HWND w = window;
    while (w && (static_cast<DWORD>(GetWindowLongPtrA(w, GWL_STYLE)) & WS_CHILD)) {
        t.control = w;
        w = GetParent(w);
    }
    t.dialog = w;
    return t;
}

int builtin_is_grid(HWND dialog, int id) {
    const HWND h = GetDlgItem(dialog, id);
    if (!h) return 0;
    char name[20] = {};
    GetClassNameA(h, name, sizeof name);
    return std::strcmp(name, "MVDataTbl") == 0 ? 1 : 0;
}

int builtin_current_row(HWND dialog, int id) {
    return static_cast<int>(SendDlgItemMessageA(dialog, id, kGridCurrentRow, 0, 0));
}

// F6: to the nearest grid before the focused control.
LRESULT on_f6(HWND dialog, HWND focus) {
    if (!focus) return 0;
    if (dlg_grid_is_grid(dialog, GetDlgCtrlID(focus))) return 0;
    for (HWND h = GetWindow(focus, GW_HWNDPREV); h; h = GetWindow(h, GW_HWNDPREV)) {
        if (dlg_grid_is_grid(dialog, GetDlgCtrlID(h))) {
            SetFocus(h);
            return 1;
        }
    }
    return 0;
}

}  // namespace

// ---- Modal runs and the hook ------------------------------------------------------------------

INT_PTR dlg_run_modal(HWND parent, DLGPROC proc, int resource) {
    dlg_hook_install();
    const INT_PTR result = DialogBoxParamA(app_instance(), MAKEINTRESOURCE(static_cast<UINT>(resource)), parent, proc, 0);
    dlg_hook_remove();
    if (parent) UpdateWindow(parent);
    return result;
}

int dlg_hook_install() {
    if (g_hook.depth == 0) g_hook.hook = SetWindowsHookExA(WH_MSGFILTER, dlg_msg_filter_hook, app_instance(), 0);
    ++g_hook.depth;
    return 1;
}

int dlg_hook_remove() {
    if (g_hook.depth <= 0) return 1;
    if (g_hook.depth == 1 && g_hook.hook) {
        UnhookWindowsHookEx(g_hook.hook);
        g_hook.hook = 0;
    }
    --g_hook.depth;
    return 1;
}

int dlg_hook_depth() { return g_hook.depth; }

LRESULT dlg_msg_filter_hook(int code, WPARAM wparam, LPARAM lparam) {
    if (code < 0) return CallNextHookEx(g_hook.hook, code, wparam, lparam);
    if (code != MSGF_DIALOGBOX) return 0;
    const auto* msg = reinterpret_cast<const MSG*>(lparam);
    if (!msg || msg->message != WM_KEYDOWN) return 0;
    const KeyTarget target = key_target(msg->hwnd);
    if (msg->wParam == VK_F1) {
        PostMessageA(target.dialog, WM_COMMAND, DLG_HELP_BUTTON, 0);
        return 1;
    }
    if (msg->wParam == VK_F6) return on_f6(target.dialog, target.control);
    return 0;
}

// ---- Parameters and bindings --------------------------------------------------------------------

void dlg_set_param(void* value) { g_param = value; }

void* dlg_set_param2(void* value) {
    g_param2 = value;
    return value;
}

void* dlg_param() { return g_param; }
void* dlg_param2() { return g_param2; }

int dlg_bind(HWND window, void* first, void* second) {
    List* list = bindings();
    if (!list) return 0;
    const int old = binding_index(window);
    if (old >= 0) list_remove_at(list, old);
    const DialogBinding row{window, first, second};
    return list_append(list, &row) ? 1 : 0;
}

int dlg_bind_params(HWND window) { return dlg_bind(window, g_param, g_param2); }

int dlg_bind_with(HWND window, void* value) { return dlg_bind(window, value, g_param2); }

void* dlg_bound_value(HWND window, int which) {
    const int i = binding_index(window);
    if (i < 0) return nullptr;
    const auto* row = static_cast<const DialogBinding*>(list_at(g_bindings, i));
    return which == 1 ? row->first : row->second;
}

void* dlg_bound_data(HWND window) { return dlg_bound_value(window, 1); }
void* dlg_bound_data2(HWND window) { return dlg_bound_value(window, 2); }

int dlg_unbind(HWND window) {
    if (!g_bindings) return 0;
    const int i = binding_index(window);
    if (i >= 0) list_remove_at(g_bindings, i);
    return 1;
}

void dlg_bindings_free() {
    list_destroy(g_bindings);
    g_bindings = nullptr;
}

// ---- Plain dialogs ----------------------------------------------------------------------------

LRESULT dlg_plain_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
    LRESULT result = 0;
    if (look3d_ctl_color(dialog, message, wparam, lparam, &result)) return result;
    switch (message) {
    case WM_INITDIALOG: return 1;
    case WM_COMMAND:
        switch (LOWORD(wparam)) {
        case IDOK: EndDialog(dialog, 1); return 1;
        case IDCANCEL: EndDialog(dialog, 0); return 1;
        default: return 0;
        }
    default: return 0;
    }
}

INT_PTR dlg_run_about(HWND parent) { return dlg_run_modal(parent, dlg_plain_proc, DLG_ABOUT); }

// ---- Settings ---------------------------------------------------------------------------------

int dlg_settings_open() {
    if (g_settings.read) return 1;
    g_settings.sort_by_name = settings_get_bool(kSortKey, 1) != 0;
    g_settings.show_names = settings_get_bool(kShowKey, 1) != 0;
    g_settings.read = true;
    look3d_start();
    return 1;
}

int dlg_settings_close() {
    look3d_stop();
    return 1;
}

void dlg_settings_reset() { g_settings = DialogSettings{}; }

int dlg_sort_by_name() {
    dlg_settings_open();
    return g_settings.sort_by_name ? 1 : 0;
}

void dlg_set_sort_by_name(int flag) {
    g_settings.sort_by_name = flag != 0;
    settings_set_bool(kSortKey, flag);
}

int dlg_show_names() {
    dlg_settings_open();
    return g_settings.show_names ? 1 : 0;
}

void dlg_set_show_names(int flag) {
    g_settings.show_names = flag != 0;
    settings_set_bool(kShowKey, flag);
}

// ---- Grid operations --------------------------------------------------------------------------

void dlg_set_grid_ops(const DlgGridOps* ops) { g_grid = ops ? *ops : DlgGridOps{}; }

int dlg_grid_is_grid(HWND dialog, int id) {
    return g_grid.is_grid ? g_grid.is_grid(dialog, id) : builtin_is_grid(dialog, id);
}

int dlg_grid_current_row(HWND dialog, int id) {
    return g_grid.current_row ? g_grid.current_row(dialog, id) : builtin_current_row(dialog, id);
}

void dlg_grid_goto_row(HWND dialog, int id, int target) {
    if (g_grid.goto_row) g_grid.goto_row(dialog, id, target);
}
