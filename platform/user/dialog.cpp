// Dialogs: creation from templates, modal runs, the default dialog procedure, keyboard navigation
// and the dialog-item helpers.
#include <algorithm>
#include <cstring>
#include <string>

#include "platform/gdi/gdi.h"
#include "platform/kernel/resource.h"
#include "platform/user/internal.h"

using namespace user;

namespace {

// Keeps, for each dialog window, the record that the rest of the code works from. Creation turns a
// template into a hidden window with its controls, fills this record and sends WM_INITDIALOG. A
// modeless dialog is then shown at once, while a modal one is shown by its runner, which pumps
// messages until the record is marked as ended. Messages go to the dialog procedure first and then
// to the default handling, which keeps the saved focus and the default button id here. Handlers
// can destroy the dialog, so code looks the record up again after sending messages rather than
// trusting an old pointer.
struct DialogState final : WindowState {
    std::string template_name;
    bool ended = false;
    INT_PTR result = 0;
    // The control to focus on the next show or activation; it may have died since, so it is
    // checked before use.
    HWND saved_focus = 0;
    int base_x = 8;
    int base_y = 16;
    HFONT font = 0;
    // Zero means no default button is recorded, and DM_GETDEFID then searches the controls.
    int def_id = 0;
    DLGPROC proc = nullptr;
    ~DialogState() override {
        if (font) DeleteObject(font);
    }
};

DialogState* dialog_state(HWND h) { return state_of<DialogState>(h); }

// The window's own slot comes first, so a procedure replaced through DWLP_DLGPROC takes effect.
// The copy in the state serves windows whose extra bytes are too few for the slot.
DLGPROC dialog_proc(HWND h) {
    Window* w = find_window(h);
    if (!w) return nullptr;
    if (w->extra.size() >= static_cast<std::size_t>(DLGWINDOWEXTRA))
        return reinterpret_cast<DLGPROC>(GetWindowLongPtrA(h, DWLP_DLGPROC));
    DialogState* s = dialog_state(h);
    return s ? s->proc : nullptr;
}

void set_msg_result(HWND h, LRESULT r) {
    Window* w = find_window(h);
    if (w && w->extra.size() >= static_cast<std::size_t>(DLGWINDOWEXTRA)) SetWindowLongPtrA(h, DWLP_MSGRESULT, r);
}

LRESULT msg_result(HWND h) {
    Window* w = find_window(h);
    if (w && w->extra.size() >= static_cast<std::size_t>(DLGWINDOWEXTRA)) return GetWindowLongPtrA(h, DWLP_MSGRESULT);
    return 0;
}

// For these messages the value the procedure returns is itself the answer, such as a brush for the
// WM_CTLCOLOR range. For others a nonzero return only means "handled", and the answer is read from
// DWLP_MSGRESULT.
bool answers_directly(UINT m) {
    return (m >= WM_CTLCOLORMSGBOX && m <= WM_CTLCOLORSTATIC) || m == WM_COMPAREITEM || m == WM_VKEYTOITEM ||
           m == WM_CHARTOITEM || m == WM_QUERYDRAGICON || m == WM_INITDIALOG;
}

// Base units of a font: the average width of the letters and the height of a line.
void measure_font(HFONT font, int& bx, int& by) {
    const HDC dc = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
    // On failure bx and by keep the caller's values, so callers set defaults such as 8 and 16
    // beforehand.
    if (!dc) return;
    const HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRICA tm{};
    SIZE size{};
    static constexpr char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    if (GetTextMetricsA(dc, &tm) && GetTextExtentPoint32A(dc, letters, 52, &size) && tm.tmHeight > 0) {
        // The text has 52 letters, so dividing by 26 gives twice the average width, and adding 1
        // before halving rounds to nearest. A width of 390 gives 15, then 8.
        bx = (size.cx / 26 + 1) / 2;
        by = tm.tmHeight;
        if (bx <= 0) bx = 1;
    }
    // The font is selected out before the context goes, because the caller still owns it and may
    // delete it later.
    SelectObject(dc, old);
    DeleteDC(dc);
}

bool is_edit(HWND h) { return class_is(h, "Edit"); }

bool is_push_button(HWND h) {
    if (!class_is(h, "Button")) return false;
    const DWORD t = static_cast<DWORD>(GetWindowLongPtrA(h, GWL_STYLE)) & BS_TYPEMASK;
    return t == BS_PUSHBUTTON || t == BS_DEFPUSHBUTTON;
}

// A control's own visibility counts: before a dialog shows, its first control is still found,
// so that it takes the focus (with its text selected) when the dialog shows.
bool can_take_focus(HWND h) { return (GetWindowLongPtrA(h, GWL_STYLE) & WS_VISIBLE) && IsWindowEnabled(h); }

void focus_control(HWND dialog, HWND control) {
    if (!control) return;
    SetFocus(control);
    // Selecting from 0 to -1 marks the whole text, so typing replaces it.
    if (is_edit(control) && IsChild(dialog, control)) SendMessageA(control, EM_SETSEL, 0, -1);
}

// A null control is not among the children, so the search starts at the front. The result is null
// when the dialog has no usable tab stop.
HWND first_tab_item(HWND dialog) { return GetNextDlgTabItem(dialog, 0, FALSE); }

// The control that takes the focus when the dialog becomes active again: the one that had it,
// unless it has been disabled, hidden or destroyed since; then the first tab stop.
HWND focus_to_restore(HWND dialog, const DialogState& s) {
    const HWND saved = s.saved_focus;
    if (saved && find_window(saved) && IsChild(dialog, saved) && can_take_focus(saved))
        return saved;
    return first_tab_item(dialog);
}

// The control of the dialog that holds a window: the window itself, or for the edit field inside
// a combo box, the combo box.
HWND dialog_item_of(HWND dialog, HWND window) {
    for (Window* w = find_window(window); w && (w->style & WS_CHILD); w = find_window(w->parent))
        if (w->parent == dialog) return w->handle;
    // A window that is not below the dialog comes back unchanged, so callers must still expect a
    // handle that is not one of the children.
    return window;
}

// A missing button still produces WM_COMMAND, with a null control handle, so Escape cancels a
// dialog that has no Cancel button. A disabled button beeps and sends nothing.
void press_button(HWND dialog, int id) {
    const HWND b = GetDlgItem(dialog, id);
    if (b && !IsWindowEnabled(b)) {
        MessageBeep(0);
        return;
    }
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED), static_cast<LPARAM>(b));
}

int default_id(HWND dialog) {
    const LRESULT r = SendMessageA(dialog, DM_GETDEFID, 0, 0);
    // The high word tells a real id from the plain 0 that means "no default"; in that case Enter
    // acts as IDOK.
    if (HIWORD(static_cast<std::uintptr_t>(r)) == DC_HASDEFID) return LOWORD(static_cast<std::uintptr_t>(r));
    return IDOK;
}

// A control whose text has the mnemonic: a button is pressed, a label moves the focus on. When
// several controls share the mnemonic, each press moves the focus to the next of them in turn
// and presses nothing.
bool activate_mnemonic(HWND dialog, int ch) {
    // The comparison below is made in upper case, so 'n' and 'N' reach the same control.
    if (ch >= 'a' && ch <= 'z') ch = ch - 'a' + 'A';
    Window* d = find_window(dialog);
    if (!d) return false;
    // A copy, so the indexes used below stay valid even if the dialog's child list changes.
    const std::vector<HWND> items = d->children;
    const auto matches = [&items, ch](int i) {
        const HWND h = items[static_cast<std::size_t>(i)];
        Window* c = find_window(h);
        if (!c || !can_take_focus(h)) return false;
        if (class_is(h, "Static") && (c->style & SS_NOPREFIX)) return false;
        return mnemonic_of(c->text) == ch;
    };
    // The control the focus is in, or the label before it, is where the search goes on from.
    const HWND focus = dialog_item_of(dialog, GetFocus());
    int current = -1;
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i] == focus) current = static_cast<int>(i);
    // With the focus in an edit at index 3 and its matching label at index 2, the search goes on
    // from 2.
    if (current > 0 && !matches(current) && matches(current - 1)) --current;
    int found = 0;
    const int next = next_mnemonic_match(static_cast<int>(items.size()), current, matches, found);
    if (next < 0) return false;
    const HWND h = items[static_cast<std::size_t>(next)];
    Window* c = find_window(h);
    // A group box has the class "Button" but cannot be pressed, so it counts as a label and passes
    // the focus to the tab stop after it.
    const bool label = class_is(h, "Static") || (class_is(h, "Button") && (c->style & BS_TYPEMASK) == BS_GROUPBOX);
    if (label) {
        focus_control(dialog, GetNextDlgTabItem(dialog, h, FALSE));
    } else if (class_is(h, "Button")) {
        SetFocus(h);
        // Setting the focus runs handlers that may destroy the button, so it is looked up again
        // before the click.
        if (found == 1 && find_window(h)) SendMessageA(h, BM_CLICK, 0, 0);
    } else {
        focus_control(dialog, h);
    }
    return true;
}

HWND create_dialog(HINSTANCE instance, const DialogTemplate* t, HWND owner, DLGPROC proc, LPARAM param,
                   const std::string& name, bool modal) {
    if (!t) return 0;
    auto state = std::make_unique<DialogState>();
    state->template_name = name;
    state->proc = proc;
    // Dialog units come from the dialog's own font, else from the system font.
    HFONT font = 0;
    int bx = 8, by = 16;
    if ((t->style & DS_SETFONT) && t->point_size) {
        const HDC screen = CreateICA("DISPLAY", nullptr, nullptr, nullptr);
        const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
        if (screen) DeleteDC(screen);
        // Points become pixels, with 36 added to round to nearest: 8 points at 96 dpi give (768 +
        // 36) / 72 = 11. The minus sign asks for a character height rather than a cell height.
        const int height = -static_cast<int>((t->point_size * dpi + 36) / 72);
        font = CreateFontA(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0,
                           t->font_face ? t->font_face : "MS Sans Serif");
    }
    measure_font(font ? font : static_cast<HFONT>(GetStockObject(SYSTEM_FONT)), bx, by);
    // The state owns the font from here and deletes it in its destructor, so it must outlive the
    // controls that receive it through WM_SETFONT.
    state->font = font;
    state->base_x = bx;
    state->base_y = by;
    // Four horizontal units make one base width and eight vertical units one base height. With a
    // base width of 7, 200 units become 350 pixels; fractions are dropped.
    auto du_x = [bx](int v) { return v * bx / 4; };
    auto du_y = [by](int v) { return v * by / 8; };

    // The window is created hidden, so that it does not appear before its controls exist and
    // WM_INITDIALOG has run. The template's own flag is consulted again at the end.
    DWORD style = t->style & ~WS_VISIBLE;
    DWORD ex = t->ex_style;
    if (style & DS_MODALFRAME) ex |= WS_EX_DLGMODALFRAME;
    if (!(style & WS_CHILD)) style |= WS_POPUP;
    // The template gives the size of the client area, so the rectangle is enlarged for frame,
    // caption and menu. Its left and top can turn negative, which is why the size is taken as a
    // difference.
    RECT r{0, 0, du_x(t->cx), du_y(t->cy)};
    const bool has_menu = t->menu != nullptr;
    AdjustWindowRectEx(&r, style, has_menu, ex);
    int x = du_x(t->x), y = du_y(t->y);
    // Template positions count from the owner's client area. DS_ABSALIGN means they are already
    // screen positions, and a child dialog keeps its parent's coordinates.
    if (owner && !(style & DS_ABSALIGN) && !(style & WS_CHILD)) {
        POINT p{x, y};
        ClientToScreen(owner, &p);
        x = p.x;
        y = p.y;
    }
    const int width = r.right - r.left, height = r.bottom - r.top;
    // Centring replaces the template position. Over an owner from 100 to 500, a dialog 300 wide
    // starts at 100 + (400 - 300) / 2 = 150. A dialog larger than its owner can come out negative
    // and is then moved to 0.
    if (style & DS_CENTER) {
        RECT area{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
        if (owner) GetWindowRect(owner, &area);
        x = area.left + ((area.right - area.left) - width) / 2;
        y = area.top + ((area.bottom - area.top) - height) / 2;
        if (x < 0) x = 0;
        if (y < 0) y = 0;
    }
    HMENU menu = 0;
    if (t->menu) menu = LoadMenuA(instance, t->menu);
    const char* cls = t->class_name ? t->class_name : "#32770";
    // Kept for comparison only, because ownership moves into create_window.
    DialogState* raw = state.get();
    const HWND dlg = create_window(ex, cls, t->caption ? t->caption : "", style, x, y, width, height, owner, menu,
                                   instance, nullptr, std::move(state));
    if (!dlg) {
        // No window was made to take the menu over, so it is released here.
        if (menu) DestroyMenu(menu);
        return 0;
    }
    if (dialog_state(dlg) != raw) return dlg;  // a class that replaced the state: not a dialog of ours
    // The slot can be filled only once the window exists; messages sent during its creation come
    // before this.
    if (Window* w = find_window(dlg); w && w->extra.size() >= static_cast<std::size_t>(DLGWINDOWEXTRA))
        SetWindowLongPtrA(dlg, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(proc));
    if (font) SendMessageA(dlg, WM_SETFONT, static_cast<WPARAM>(font), FALSE);
    for (int i = 0; i < t->item_count; ++i) {
        const DialogItemTemplate& it = t->items[i];
        DWORD cs = it.style | WS_CHILD;
        // WS_CHILD and WS_POPUP exclude each other, so a popup bit in the template is removed.
        cs &= ~WS_POPUP;
        const HWND c = create_window(it.ex_style, it.class_name ? it.class_name : "Static", it.text ? it.text : "", cs,
                                     du_x(it.x), du_y(it.y), du_x(it.cx), du_y(it.cy), dlg,
                                     static_cast<HMENU>(static_cast<WORD>(it.id)), instance, nullptr, nullptr);
        // Creating a control sends messages that may destroy the dialog, so it is checked before
        // anything else touches it.
        if (!find_window(dlg)) return 0;
        if (!c) {
            // DS_NOFAILCREATE tolerates a control that cannot be created; otherwise one failure
            // takes down the whole dialog.
            if (t->style & DS_NOFAILCREATE) continue;
            DestroyWindow(dlg);
            return 0;
        }
        if (font) SendMessageA(c, WM_SETFONT, static_cast<WPARAM>(font), FALSE);
        // The first control created with the default style wins, as later ones find def_id already
        // set.
        if (class_is(c, "Button") && (static_cast<DWORD>(GetWindowLongPtrA(c, GWL_STYLE)) & BS_TYPEMASK) == BS_DEFPUSHBUTTON &&
            !dialog_state(dlg)->def_id)
            dialog_state(dlg)->def_id = it.id;
    }
    const HWND first = first_tab_item(dlg);
    const DLGPROC p = dialog_proc(dlg);
    // Stays TRUE when there is no procedure, so the default focus is applied. A procedure that
    // returns FALSE has placed the focus itself, and nothing is saved or moved for it.
    LRESULT init = TRUE;
    if (p) init = p(dlg, WM_INITDIALOG, static_cast<WPARAM>(first), param);
    if (!find_window(dlg)) return 0;
    DialogState* s = dialog_state(dlg);
    // The dialog procedure may have disabled or hidden the first control: the focus goes to the
    // first one that can still take it.
    if (init && s) s->saved_focus = first && find_window(first) && can_take_focus(first) ? first : first_tab_item(dlg);
    // A modal dialog stays hidden here whatever its template says, because run_modal shows it
    // after disabling the owner.
    if (!modal && (t->style & WS_VISIBLE)) {
        ShowWindow(dlg, SW_SHOWNORMAL);
        if (init && first && find_window(first)) focus_control(dlg, first);
        UpdateWindow(dlg);
    }
    return dlg;
}

const DialogTemplate* find_template(HINSTANCE instance, LPCSTR name) {
    const HRSRC r = FindResourceA(instance, name, RT_DIALOG);
    if (!r) return nullptr;
    const HGLOBAL g = LoadResource(instance, r);
    const void* data = g ? LockResource(g) : nullptr;
    // A resource too short to hold the template structure is treated like a missing one, so its
    // fields are never read past the end.
    if (!data || SizeofResource(instance, r) < sizeof(DialogTemplate)) return nullptr;
    return static_cast<const DialogTemplate*>(data);
}

INT_PTR run_modal(HINSTANCE instance, const DialogTemplate* t, HWND owner, DLGPROC proc, LPARAM param,
                  const std::string& name) {
    // Disabling a child control would leave the rest of its window usable, so the owner is raised
    // to its top-level window.
    Window* o = owner ? top_level_of(owner) : nullptr;
    const HWND top_owner = o ? o->handle : 0;
    // WM_INITDIALOG runs inside this call, while the owner is still enabled.
    const HWND dlg = create_dialog(instance, t, top_owner, proc, param, name, true);
    if (!dlg) return -1;
    // The owner is disabled while the dialog runs, and enabled again however the run ends.
    struct OwnerGuard {
        HWND owner;
        // True only if this run did the disabling. An owner that was already disabled, for
        // instance by an outer modal dialog, stays so afterwards.
        bool disabled;
        HWND dialog;
        ~OwnerGuard() {
            // The owner is enabled before the dialog is destroyed; otherwise the system would find
            // it disabled and could activate some other window.
            if (disabled && find_window(owner)) EnableWindow(owner, TRUE);
            if (find_window(dialog)) {
                if (owner && find_window(owner) && GetActiveWindow() == dialog) SetActiveWindow(owner);
                DestroyWindow(dialog);
            }
        }
    } guard{top_owner, top_owner && IsWindowEnabled(top_owner) && !EnableWindow(top_owner, FALSE), dlg};
    DialogState* s = dialog_state(dlg);
    // A procedure may call EndDialog during WM_INITDIALOG. The dialog is then never shown, and the
    // loop's end condition already holds.
    if (s && !s->ended) {
        ShowWindow(dlg, SW_SHOWNORMAL);
        // Showing the window runs handlers that may end or destroy the dialog, so the state is
        // fetched again.
        if ((s = dialog_state(dlg)) && s->saved_focus && find_window(s->saved_focus) && !s->ended)
            focus_control(dlg, s->saved_focus);
        UpdateWindow(dlg);
    }
    modal_loop(dlg, MSGF_DIALOGBOX, [dlg] {
        DialogState* st = dialog_state(dlg);
        // A missing state means the dialog was destroyed without EndDialog, and the loop must stop
        // for that too.
        return !st || st->ended;
    });
    s = dialog_state(dlg);
    // The result is read before the guard's destructor destroys the dialog and its state. A dialog
    // that vanished without EndDialog yields 0.
    return s && s->ended ? s->result : 0;
}

}  // namespace

namespace user {

bool is_dialog(HWND handle) { return dialog_state(handle) != nullptr; }

std::string dialog_template_name(HWND handle) {
    DialogState* s = dialog_state(handle);
    return s ? s->template_name : std::string();
}

HWND dialog_default_button(HWND dialog) { return GetDlgItem(dialog, default_id(dialog)); }

}  // namespace user

std::string platform_dialog_template_name(HWND dialog) { return dialog_template_name(dialog); }

// ---- Public functions -----------------------------------------------------------------------------

INT_PTR DialogBoxIndirectParamA(HINSTANCE instance, const DialogTemplate* t, HWND owner, DLGPROC proc, LPARAM param) {
    return run_modal(instance, t, owner, proc, param, "");
}

INT_PTR DialogBoxParamA(HINSTANCE instance, LPCSTR name, HWND owner, DLGPROC proc, LPARAM param) {
    const DialogTemplate* t = find_template(instance, name);
    // The same -1 as for a dialog that could not be created, so it can't be told apart from a
    // procedure that ends with -1.
    if (!t) return -1;
    return run_modal(instance, t, owner, proc, param, name_of(name));
}

HWND CreateDialogIndirectParamA(HINSTANCE instance, const DialogTemplate* t, HWND owner, DLGPROC proc, LPARAM param) {
    return create_dialog(instance, t, owner, proc, param, "", false);
}

HWND CreateDialogParamA(HINSTANCE instance, LPCSTR name, HWND owner, DLGPROC proc, LPARAM param) {
    const DialogTemplate* t = find_template(instance, name);
    if (!t) return 0;
    return create_dialog(instance, t, owner, proc, param, name_of(name), false);
}

// Only marks the dialog; run_modal destroys it after its loop has stopped. The code after this
// call in the procedure therefore still has a live window.
BOOL EndDialog(HWND dialog, INT_PTR result) {
    DialogState* s = dialog_state(dialog);
    if (!s) return FALSE;
    s->ended = true;
    s->result = result;
    // The empty message wakes a loop that is waiting for input, so that it tests the ended flag.
    post(dialog, WM_NULL);
    return TRUE;
}

// The dialog procedure sees each message first. If it returns zero, the default handling below
// runs; if nonzero, the message is finished.
LRESULT DefDlgProcA(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
    if (!find_window(dialog)) return 0;
    if (const DLGPROC p = dialog_proc(dialog)) {
        // Cleared before the call, so a procedure that returns nonzero without setting a result
        // does not pass on one left from an earlier message.
        set_msg_result(dialog, 0);
        const LRESULT r = p(dialog, message, wparam, lparam);
        // The procedure may have destroyed the dialog, and with it the slot that holds the result.
        if (!find_window(dialog)) return r;
        if (r) return answers_directly(message) ? r : msg_result(dialog);
    }
    DialogState* s = dialog_state(dialog);
    switch (message) {
    case WM_ERASEBKGND: {
        const HDC dc = static_cast<HDC>(wparam);
        // The dialog asks itself for the brush, which lets its procedure choose the background
        // colour.
        HBRUSH brush = static_cast<HBRUSH>(SendMessageA(dialog, WM_CTLCOLORDLG, wparam, static_cast<LPARAM>(dialog)));
        if (!brush) brush = GetSysColorBrush(COLOR_BTNFACE);
        RECT c;
        GetClientRect(dialog, &c);
        FillRect(dc, &c, brush);
        return 1;
    }
    case WM_ACTIVATE:
        if (!s) break;
        if (LOWORD(wparam) == WA_INACTIVE) {
            const HWND f = GetFocus();
            // Focus outside the dialog is not recorded, so the last control known inside it is
            // kept.
            if (f && IsChild(dialog, f)) s->saved_focus = f;
        } else {
            if (const HWND f = focus_to_restore(dialog, *s)) {
                SetFocus(f);
                // Returning here skips DefWindowProcA, which would give the focus to the dialog
                // window itself.
                return 0;
            }
        }
        break;
    case WM_SETFOCUS: {
        if (!s) break;
        // The dialog window passes the focus on to a control, so that keys reach one.
        if (const HWND f = focus_to_restore(dialog, *s)) SetFocus(f);
        return 0;
    }
    // Closing is turned into a Cancel command, and the window stays until the procedure acts on
    // it. Posting lets the current message finish first.
    case WM_CLOSE: post(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), static_cast<LPARAM>(GetDlgItem(dialog, IDCANCEL))); return 0;
    case DM_GETDEFID: {
        if (!s) return 0;
        int id = s->def_id;
        if (!id) {
            if (Window* w = find_window(dialog))
                for (HWND h : w->children)
                    if (class_is(h, "Button") &&
                        (static_cast<DWORD>(GetWindowLongPtrA(h, GWL_STYLE)) & BS_TYPEMASK) == BS_DEFPUSHBUTTON) {
                        id = GetDlgCtrlID(h);
                        break;
                    }
        }
        return id ? static_cast<LRESULT>(MAKELONG(static_cast<WORD>(id), DC_HASDEFID)) : 0;
    }
    case DM_SETDEFID: {
        if (!s) return FALSE;
        const int old = s->def_id;
        // The old button loses its default look before the new one gains it, so that two are not
        // marked at once. Buttons of other types are left alone, as this style would change their
        // kind.
        if (const HWND b = old ? GetDlgItem(dialog, old) : 0; b && is_push_button(b))
            SendMessageA(b, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
        // Restyling the button sends a message, after which the dialog may be gone.
        s = dialog_state(dialog);
        if (!s) return FALSE;
        s->def_id = static_cast<int>(wparam);
        if (const HWND b = GetDlgItem(dialog, static_cast<int>(wparam)); b && is_push_button(b))
            SendMessageA(b, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
        return TRUE;
    }
    case WM_NEXTDLGCTL: {
        HWND target;
        // A nonzero low word of lparam means wparam is the control itself. Otherwise wparam gives
        // the direction: 0 for the next tab stop, nonzero for the previous.
        if (LOWORD(static_cast<std::uintptr_t>(lparam)))
            target = static_cast<HWND>(wparam);
        else
            target = GetNextDlgTabItem(dialog, GetFocus(), wparam != 0);
        focus_control(dialog, target);
        return 0;
    }
    case WM_GETFONT: return s ? s->font : 0;
    default: break;
    }
    return DefWindowProcA(dialog, message, wparam, lparam);
}

// TRUE means the message has been dealt with, including ordinary dispatch at the end, so the
// caller must not translate or dispatch it again.
BOOL IsDialogMessageA(HWND dialog, MSG* msg) {
    if (!msg || !find_window(dialog)) return FALSE;
    if (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd)) return FALSE;
    const HWND target = msg->hwnd;
    switch (msg->message) {
    case WM_KEYDOWN: {
        const int vk = static_cast<int>(msg->wParam);
        // The control says which keys it wants for itself. A key it claims leaves the switch and
        // is dispatched normally, so an edit can keep its arrows.
        const LRESULT code = SendMessageA(target, WM_GETDLGCODE, msg->wParam, reinterpret_cast<LPARAM>(msg));
        if (code & DLGC_WANTMESSAGE) break;
        switch (vk) {
        case VK_TAB:
            if (code & DLGC_WANTTAB) break;
            focus_control(dialog, GetNextDlgTabItem(dialog, GetFocus(), key_down(VK_SHIFT)));
            return TRUE;
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN: {
            if (code & DLGC_WANTARROWS) break;
            const HWND next = GetNextDlgGroupItem(dialog, GetFocus(), vk == VK_LEFT || vk == VK_UP);
            if (next) {
                SetFocus(next);
                // An automatic radio button is clicked as well as focused, so the selection
                // follows the arrow keys.
                if (class_is(next, "Button") &&
                    (static_cast<DWORD>(GetWindowLongPtrA(next, GWL_STYLE)) & BS_TYPEMASK) == BS_AUTORADIOBUTTON)
                    SendMessageA(next, BM_CLICK, 0, 0);
            }
            return TRUE;
        }
        case VK_RETURN: {
            const HWND f = GetFocus();
            // Enter presses the push button that has the focus; from other controls it goes to the
            // default button.
            if (f && is_push_button(f) && IsChild(dialog, f))
                press_button(dialog, GetDlgCtrlID(f));
            else
                press_button(dialog, default_id(dialog));
            return TRUE;
        }
        case VK_ESCAPE: press_button(dialog, IDCANCEL); return TRUE;
        default: break;
        }
        break;
    }
    case WM_CHAR: {
        const LRESULT code = SendMessageA(target, WM_GETDLGCODE, msg->wParam, reinterpret_cast<LPARAM>(msg));
        // Plain letters work as mnemonics only while the control does not take characters; in an
        // edit they are text.
        if (code & (DLGC_WANTCHARS | DLGC_WANTMESSAGE)) break;
        const int ch = static_cast<int>(msg->wParam);
        // Tab, Enter and Escape act on WM_KEYDOWN, so their characters are swallowed here.
        if (ch == '\t' || ch == '\r' || ch == 27) return TRUE;
        if (ch > ' ' && activate_mnemonic(dialog, ch)) return TRUE;
        break;
    }
    case WM_SYSCHAR:
        // With Alt held, the mnemonic is tried without asking the control, so it also works from
        // an edit.
        if (activate_mnemonic(dialog, static_cast<int>(msg->wParam))) return TRUE;
        break;
    default: break;
    }
    TranslateMessage(msg);
    DispatchMessageA(msg);
    return TRUE;
}

BOOL SetDlgItemTextA(HWND dialog, int id, LPCSTR text) {
    const HWND h = GetDlgItem(dialog, id);
    return h ? SetWindowTextA(h, text) : FALSE;
}

UINT GetDlgItemTextA(HWND dialog, int id, LPSTR buffer, int size) {
    // Emptied first, so the caller reads an empty string when the control does not exist.
    if (buffer && size > 0) buffer[0] = 0;
    const HWND h = GetDlgItem(dialog, id);
    return h ? static_cast<UINT>(GetWindowTextA(h, buffer, size)) : 0;
}

BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL is_signed) {
    // The flag decides how the same bits are read: 0xFFFFFFFF is written as "-1" when signed and
    // as "4294967295" when not.
    const std::string text = is_signed ? std::to_string(static_cast<int>(value)) : std::to_string(value);
    return SetDlgItemTextA(dialog, id, text.c_str());
}

// The whole text must be one number, with optional spaces around it and a sign in front: " 42 "
// gives 42, while "12a" fails. Failure returns 0, so only translated tells it from a real zero.
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL is_signed) {
    if (translated) *translated = FALSE;
    const HWND h = GetDlgItem(dialog, id);
    if (!h) return 0;
    const int length = GetWindowTextLengthA(h);
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    GetWindowTextA(h, text.data(), length + 1);
    text.resize(std::strlen(text.c_str()));
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        if (negative && !is_signed) return 0;
        ++i;
    }
    const std::size_t digits_start = i;
    unsigned long long v = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        v = v * 10 + static_cast<unsigned>(text[i] - '0');
        // Tested after each digit, so v is at most 32 bits wide before the next multiplication and
        // cannot overflow its 64 bits, however long the text.
        if (v > 0xFFFFFFFFull) return 0;
        ++i;
    }
    if (i == digits_start) return 0;
    while (i < text.size() && text[i] == ' ') ++i;
    if (i != text.size()) return 0;
    if (is_signed) {
        // The negative range reaches one further: 2147483648 is accepted with a minus sign and
        // refused without.
        if (negative ? v > 0x80000000ull : v > 0x7FFFFFFFull) return 0;
        const long long s = negative ? -static_cast<long long>(v) : static_cast<long long>(v);
        if (translated) *translated = TRUE;
        // Negative values come back as their bit pattern, so "-5" returns 0xFFFFFFFB and the
        // caller casts it to int.
        return static_cast<UINT>(static_cast<int>(s));
    }
    if (translated) *translated = TRUE;
    return static_cast<UINT>(v);
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
    const HWND h = GetDlgItem(dialog, id);
    if (!h) return FALSE;
    SendMessageA(h, BM_SETCHECK, check, 0);
    return TRUE;
}

UINT IsDlgButtonChecked(HWND dialog, int id) {
    const HWND h = GetDlgItem(dialog, id);
    return h ? static_cast<UINT>(SendMessageA(h, BM_GETCHECK, 0, 0)) : 0;
}

BOOL CheckRadioButton(HWND dialog, int first, int last, int check) {
    // Ids without a control are skipped. If check lies outside the range, all buttons in it are
    // cleared.
    for (int id = first; id <= last; ++id)
        if (const HWND h = GetDlgItem(dialog, id)) SendMessageA(h, BM_SETCHECK, id == check ? BST_CHECKED : BST_UNCHECKED, 0);
    return TRUE;
}

LRESULT SendDlgItemMessageA(HWND dialog, int id, UINT message, WPARAM wparam, LPARAM lparam) {
    const HWND h = GetDlgItem(dialog, id);
    return h ? SendMessageA(h, message, wparam, lparam) : 0;
}

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
    Window* d = find_window(dialog);
    if (!d) return 0;
    control = dialog_item_of(dialog, control);
    std::vector<HWND> items;
    for (HWND h : d->children) {
        Window* c = find_window(h);
        if (c && (c->style & WS_TABSTOP) && can_take_focus(h)) items.push_back(h);
    }
    // Without a usable tab stop the starting control comes back, not null, unless null was passed
    // in.
    if (items.empty()) return control;
    const auto& all = d->children;
    auto pos = std::find(all.begin(), all.end(), control);
    if (pos == all.end()) return previous ? items.back() : items.front();
    // The walk covers all children rather than just the tab stops, so it can start from a label or
    // another control that is no tab stop itself.
    const std::size_t n = all.size();
    std::size_t i = static_cast<std::size_t>(pos - all.begin());
    for (std::size_t step = 0; step < n; ++step) {
        // Adding n before subtracting keeps the unsigned index from wrapping below zero: from 0 of
        // 5, the previous is 4.
        i = previous ? (i + n - 1) % n : (i + 1) % n;
        const HWND h = all[i];
        if (std::find(items.begin(), items.end(), h) != items.end()) return h;
    }
    return control;
}

HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous) {
    Window* d = find_window(dialog);
    if (!d) return 0;
    control = dialog_item_of(dialog, control);
    const auto& all = d->children;
    auto pos = std::find(all.begin(), all.end(), control);
    if (pos == all.end()) return all.empty() ? 0 : all.front();
    // The group: from the closest control at or before with WS_GROUP to the next WS_GROUP.
    std::size_t start = static_cast<std::size_t>(pos - all.begin());
    // Without a WS_GROUP control at or before it, the group starts at the first child.
    while (start > 0) {
        Window* c = find_window(all[start]);
        if (c && (c->style & WS_GROUP)) break;
        --start;
    }
    std::size_t end = start + 1;
    while (end < all.size()) {
        Window* c = find_window(all[end]);
        if (c && (c->style & WS_GROUP)) break;
        ++end;
    }
    const std::size_t count = end - start;
    // The index now counts within the group. With WS_GROUP on children 1 and 4 and the focus on 3,
    // start is 1, count is 3 and i is 2, so the next step wraps to 0, which is child 1.
    std::size_t i = static_cast<std::size_t>(pos - all.begin()) - start;
    for (std::size_t step = 0; step < count; ++step) {
        i = previous ? (i + count - 1) % count : (i + 1) % count;
        const HWND h = all[start + i];
        // Hidden and disabled members are passed over. The last step comes back to the starting
        // control.
        if (can_take_focus(h)) return h;
    }
    return control;
}

BOOL MapDialogRect(HWND dialog, RECT* rect) {
    DialogState* s = dialog_state(dialog);
    if (!s || !rect) return FALSE;
    // Uses the base units measured at creation, so the result matches how the controls were
    // placed. With a base width of 7, a left of 10 becomes 70 / 4 = 17.
    rect->left = rect->left * s->base_x / 4;
    rect->right = rect->right * s->base_x / 4;
    rect->top = rect->top * s->base_y / 8;
    rect->bottom = rect->bottom * s->base_y / 8;
    return TRUE;
}

LONG GetDialogBaseUnits() {
    // These values stand if the system font cannot be measured. The result packs the width in the
    // low word and the height in the high word.
    int bx = 8, by = 16;
    measure_font(static_cast<HFONT>(GetStockObject(SYSTEM_FONT)), bx, by);
    return static_cast<LONG>(MAKELONG(static_cast<WORD>(bx), static_cast<WORD>(by)));
}
