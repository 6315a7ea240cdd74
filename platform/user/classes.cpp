// The system's window classes.
#include "platform/gdi/gdi.h"
#include "platform/user/internal.h"

namespace user {

// Registers the built-in control classes and the dialog class, pairing each name with a window
// procedure declared here or, for dialogs, with DefDlgProcA. A static flag makes every call after
// the first return at once, and standins_install runs after the last registration.
LRESULT button_proc(HWND, UINT, WPARAM, LPARAM);
LRESULT static_proc(HWND, UINT, WPARAM, LPARAM);
LRESULT edit_proc(HWND, UINT, WPARAM, LPARAM);
LRESULT listbox_proc(HWND, UINT, WPARAM, LPARAM);
LRESULT combobox_proc(HWND, UINT, WPARAM, LPARAM);
LRESULT scrollbar_proc(HWND, UINT, WPARAM, LPARAM);
LRESULT mdiclient_proc(HWND, UINT, WPARAM, LPARAM);
LRESULT grid_proc(HWND, UINT, WPARAM, LPARAM);
void register_system_classes() {
    static bool done = false;
    if (done) return;
    // Set before the registrations, so that a nested call also returns at once.
    done = true;
    const HCURSOR arrow = LoadCursorA(0, IDC_ARROW);
    // A class background may be a system colour index plus one in place of a real brush handle;
    // the added one keeps index 0 from reading as no brush.
    const auto colour = [](int index) { return static_cast<HBRUSH>(index + 1); };
    register_system_class("Button", button_proc, CS_DBLCLKS | CS_PARENTDC | CS_HREDRAW | CS_VREDRAW, 0, arrow, 0);
    register_system_class("Static", static_proc, CS_DBLCLKS | CS_PARENTDC, 0, arrow, 0);
    register_system_class("Edit", edit_proc, CS_DBLCLKS | CS_PARENTDC, 0, LoadCursorA(0, IDC_IBEAM), 0);
    register_system_class("ListBox", listbox_proc, CS_DBLCLKS | CS_PARENTDC, 0, arrow, 0);
    register_system_class("ComboBox", combobox_proc, CS_DBLCLKS | CS_PARENTDC | CS_HREDRAW | CS_VREDRAW, 0, arrow, 0);
    register_system_class("ScrollBar", scrollbar_proc, CS_DBLCLKS | CS_PARENTDC | CS_HREDRAW | CS_VREDRAW, 0, arrow, 0);
    register_system_class("MDIClient", mdiclient_proc, 0, 0, arrow, colour(COLOR_APPWORKSPACE));
    register_system_class("MVDataTbl", grid_proc, CS_DBLCLKS, 0, arrow, 0);
    register_system_class("#32770", DefDlgProcA, CS_DBLCLKS | CS_SAVEBITS, DLGWINDOWEXTRA, arrow, 0);
    standins_install();
}

}  // namespace user
