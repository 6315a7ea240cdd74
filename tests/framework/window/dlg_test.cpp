// Modal dialogs, the F1 and F6 keys of the dialog hook, dialog bindings and dialog settings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs_env.h"
#include "framework/base/tmpl.h"
#include "framework/window/ctl.h"
#include "framework/window/listhelp.h"

namespace {

constexpr WORD kPlainDialog = 300;
constexpr WORD kGridDialog = 301;
constexpr WORD kFormDialog = 302;
constexpr WORD kComboDialog = 303;

constexpr DWORD kDialogStyle = WS_POPUP | WS_CAPTION | DS_MODALFRAME;
constexpr DWORD kVisible = WS_VISIBLE | WS_TABSTOP;

const DialogItemTemplate kPlainItems[] = {
    {"Edit", "", 101, 10, 10, 100, 12, kVisible | WS_BORDER, 0},
    {"Button", "OK", IDOK, 10, 30, 40, 14, kVisible | BS_DEFPUSHBUTTON, 0},
};
const DialogTemplate kPlain{kDialogStyle, 0, 0, 0, 200, 60, "Plain", nullptr, nullptr, 0, nullptr, kPlainItems, 2};

// A grid (window class "MVDataTbl"), two edit fields after it, OK.
const DialogItemTemplate kGridItems[] = {
    {"MVDataTbl", "", 201, 10, 10, 100, 40, kVisible, 0},
    {"Edit", "", 101, 10, 60, 100, 12, kVisible | WS_BORDER, 0},
    {"Edit", "", 102, 10, 80, 100, 12, kVisible | WS_BORDER, 0},
    {"Button", "OK", IDOK, 10, 100, 40, 14, kVisible | BS_DEFPUSHBUTTON, 0},
};
const DialogTemplate kGrid{kDialogStyle, 0, 0, 0, 200, 120, "Grid", nullptr, nullptr, 0, nullptr, kGridItems, 4};

// A form with a file field, a check box and a drop-down list.
const DialogItemTemplate kFormItems[] = {
    {"Edit", "", 101, 10, 10, 100, 12, kVisible | WS_BORDER, 0},
    {"Button", "&Sorted", 102, 10, 30, 60, 10, kVisible | BS_AUTOCHECKBOX, 0},
    {"ComboBox", "", 103, 10, 50, 100, 60, kVisible | CBS_DROPDOWNLIST, 0},
    {"Button", "OK", IDOK, 10, 80, 40, 14, kVisible | BS_DEFPUSHBUTTON, 0},
    {"Button", "Cancel", IDCANCEL, 60, 80, 40, 14, kVisible, 0},
};
const DialogTemplate kForm{kDialogStyle, 0, 0, 0, 200, 100, "Form", nullptr, nullptr, 0, nullptr, kFormItems, 5};

// A grid followed by a drop-down combo box, whose edit field takes the keys when it has the focus.
const DialogItemTemplate kComboItems[] = {
    {"MVDataTbl", "", 201, 10, 10, 100, 40, kVisible, 0},
    {"ComboBox", "", 103, 10, 60, 100, 60, kVisible | CBS_DROPDOWN, 0},
    {"Button", "OK", IDOK, 10, 100, 40, 14, kVisible | BS_DEFPUSHBUTTON, 0},
};
const DialogTemplate kCombo{kDialogStyle, 0, 0, 0, 200, 120, "Combo", nullptr, nullptr, 0, nullptr, kComboItems, 3};

// What the test procedures saw.
struct Seen {
    int help_commands = 0;
    int focus_at_close = 0;  // control id of the focus when the dialog was closed
    int grid_f6 = 0;         // F6 key-downs that reached the grid
    int hook_depth_inside = 0;
    int inner_result = 0;
};
Seen g_seen;

LRESULT grid_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_KEYDOWN && wparam == VK_F6) ++g_seen.grid_f6;
    if (message == WM_GETDLGCODE) return DLGC_WANTALLKEYS;
    return DefWindowProcA(window, message, wparam, lparam);
}

// Counts Help commands; puts the focus on the control named by the first dialog parameter;
// records the focus when closed.
LRESULT test_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG:
        if (const int id = static_cast<int>(dlg_number(dlg_param()))) {
            SetFocus(GetDlgItem(dialog, id));
            return 0;
        }
        return 1;
    case WM_CLOSE:
        g_seen.focus_at_close = GetDlgCtrlID(GetFocus());
        EndDialog(dialog, 2);
        return 1;
    case WM_COMMAND:
        if (LOWORD(wparam) == DLG_HELP_BUTTON) ++g_seen.help_commands;
        if (LOWORD(wparam) == IDOK) EndDialog(dialog, 1);
        return 1;
    default: return 0;
    }
}

class FrameworkDialogs : public DialogsEnv {
protected:
    void SetUp() override {
        DialogsEnv::SetUp();
        g_seen = Seen{};
        add_dialog(kPlainDialog, kPlain);
        add_dialog(kGridDialog, kGrid);
        add_dialog(kFormDialog, kForm);
        add_dialog(kComboDialog, kCombo);
        WNDCLASSA wc{};
        wc.lpfnWndProc = grid_proc;
        wc.lpszClassName = "MVDataTbl";
        RegisterClassA(&wc);
    }
};

TEST_F(FrameworkDialogs, F1PostsTheHelpCommandAlsoWithoutAHelpButton) {
    script("dialog 300\nkey F1\nkey F1\nclick 1\n");
    EXPECT_EQ(dlg_run_modal(0, test_proc, kPlainDialog), 1);
    EXPECT_EQ(g_seen.help_commands, 2);
    EXPECT_EQ(dlg_hook_depth(), 0);

    // The key comes from the edit field inside the combo box: still the dialog's Help.
    g_seen = Seen{};
    script("dialog 303\nkey F1\nclose\n");
    dlg_set_param(dlg_value(103));
    EXPECT_EQ(dlg_run_modal(0, test_proc, kComboDialog), 2);
    EXPECT_EQ(g_seen.help_commands, 1);
}

TEST_F(FrameworkDialogs, F6GoesBackToTheGrid) {
    struct Case {
        WORD dialog;
        int focus;         // control focused at the start
        int focus_after;   // control focused after F6
        int grid_got_key;  // F6 reached the grid itself
    };
    const Case cases[] = {
        {kGridDialog, 102, 201, 0},  // over a field that is not a grid, back to the grid
        {kGridDialog, 101, 201, 0},
        {kGridDialog, 201, 201, 1},  // the grid has the key: the grid gets it
        {kPlainDialog, 101, 101, 0}, // no grid: nothing happens
        {kComboDialog, 103, 201, 0}, // from the edit field of a combo box that follows the grid
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("dialog " + std::to_string(c.dialog) + ", focus " + std::to_string(c.focus));
        g_seen = Seen{};
        script(("dialog " + std::to_string(c.dialog) + "\nkey F6\nclose\n").c_str());
        dlg_set_param(dlg_value(c.focus));
        EXPECT_EQ(dlg_run_modal(0, test_proc, c.dialog), 2);
        EXPECT_EQ(g_seen.focus_at_close, c.focus_after);
        EXPECT_EQ(g_seen.grid_f6, c.grid_got_key);
    }
}

// The outer dialog runs an inner one when its OK is pressed the first time, and stays open.
LRESULT outer_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_COMMAND && LOWORD(wparam) == IDOK && g_seen.inner_result == 0) {
        g_seen.inner_result = static_cast<int>(dlg_run_modal(dialog, test_proc, kPlainDialog));
        g_seen.hook_depth_inside = dlg_hook_depth();
        return 1;
    }
    return test_proc(dialog, message, wparam, lparam);
}

TEST_F(FrameworkDialogs, NestedDialogsShareTheHook) {
    script(
        "dialog 302\nclick 1\n"
        "dialog 300\nkey F1\nclick 1\n"   // inner dialog: F1 counted once, ended with 1
        "dialog 302\nkey F1\nclose\n");  // outer dialog again: F1 still works
    EXPECT_EQ(dlg_run_modal(0, outer_proc, kFormDialog), 2);
    EXPECT_EQ(g_seen.inner_result, 1);
    EXPECT_EQ(g_seen.hook_depth_inside, 1);
    EXPECT_EQ(g_seen.help_commands, 2);
    EXPECT_EQ(dlg_hook_depth(), 0);
}

int g_paints = 0;
LRESULT counting_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_PAINT) {
        ++g_paints;
        PAINTSTRUCT ps;
        BeginPaint(window, &ps);
        EndPaint(window, &ps);
        return 0;
    }
    return DefWindowProcA(window, message, wparam, lparam);
}

TEST_F(FrameworkDialogs, MissingTemplateAnswersMinusOneAndRepaintsTheParent) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = counting_proc;
    wc.lpszClassName = "TestParent";
    RegisterClassA(&wc);
    const HWND parent = CreateWindowA("TestParent", "parent", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200, 0, 0, 0, nullptr);
    pump();
    g_paints = 0;
    InvalidateRect(parent, nullptr, TRUE);
    EXPECT_EQ(dlg_run_modal(parent, test_proc, 999), -1);
    EXPECT_EQ(g_paints, 1);
    EXPECT_EQ(dlg_hook_depth(), 0);
}

// The form's procedure: a required file field, a check box and a list, read on OK.
struct FormResult {
    std::string file;
    int sorted = -1;
    std::string choice;
};
FormResult g_form;

LRESULT form_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
    LRESULT result = 0;
    if (look3d_ctl_color(dialog, message, wparam, lparam, &result)) return result;
    switch (message) {
    case WM_INITDIALOG:
        combo_add(dialog, 103, "Alpha");
        combo_add(dialog, 103, "Beta");
        combo_select(dialog, 103, 0);
        return 1;
    case WM_COMMAND:
        if (LOWORD(wparam) == IDOK) {
            if (!ctl_has_text(dialog, 101, 1)) return 1;
            char text[64];
            ctl_get_text(dialog, 101, text, 63);
            g_form.file = text;
            g_form.sorted = static_cast<int>(IsDlgButtonChecked(dialog, 102));
            combo_current_text(dialog, 103, text, 63);
            g_form.choice = text;
            EndDialog(dialog, 1);
        } else if (LOWORD(wparam) == IDCANCEL) {
            EndDialog(dialog, 0);
        }
        return 1;
    default: return 0;
    }
}

TEST_F(FrameworkDialogs, FormDrivenByTheScript) {
    g_form = FormResult{};
    char prog[] = "Morvanta / Quorlink";
    tmpl_set_var("@PROG", TV_TEXT, prog);
    script(
        "dialog 302\n"
        "click 1\n"            // the file field is empty: refused
        "answer ok\n"
        "set 101 model.pdm\n"
        "check 102 1\n"
        "select 103 Beta\n"
        "click 1\n");
    EXPECT_EQ(dlg_run_modal(0, form_proc, kFormDialog), 1);
    EXPECT_EQ(g_form.file, "model.pdm");
    EXPECT_EQ(g_form.sorted, 1);
    EXPECT_EQ(g_form.choice, "Beta");
    const std::vector<std::string> boxes = [&] {
        std::vector<std::string> out;
        for (const std::string& l : log())
            if (l.rfind("box ", 0) == 0) out.push_back(l);
        return out;
    }();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "box  Morvanta / Quorlink - Error  | Value must be entered. | ok");
}

TEST_F(FrameworkDialogs, BindingsKeepOneRowPerWindow) {
    const HWND a = make_dialog(kPlain, idle_proc);
    const HWND b = make_dialog(kPlain, idle_proc);
    int x = 1, y = 2, z = 3;

    EXPECT_EQ(dlg_unbind(a), 0);  // no binding list yet
    EXPECT_EQ(dlg_bound_data(a), nullptr);

    EXPECT_EQ(dlg_bind(a, &x, &y), 1);
    EXPECT_EQ(dlg_bind(a, &z, nullptr), 1);  // the second pair replaces the first
    EXPECT_EQ(dlg_bound_data(a), &z);
    EXPECT_EQ(dlg_bound_data2(a), nullptr);
    EXPECT_EQ(dlg_bound_data(b), nullptr);  // never bound

    dlg_set_param(&x);
    EXPECT_EQ(dlg_set_param2(&y), &y);
    EXPECT_EQ(dlg_bind_params(b), 1);
    EXPECT_EQ(dlg_bound_value(b, 1), &x);
    EXPECT_EQ(dlg_bound_value(b, 2), &y);
    EXPECT_EQ(dlg_bind_with(GetDlgItem(b, 101), &z), 1);  // a control with its own value
    EXPECT_EQ(dlg_bound_data(GetDlgItem(b, 101)), &z);
    EXPECT_EQ(dlg_bound_data2(GetDlgItem(b, 101)), &y);

    EXPECT_EQ(dlg_unbind(a), 1);
    EXPECT_EQ(dlg_unbind(a), 1);  // also when it has no row
    EXPECT_EQ(dlg_bound_data(a), nullptr);
    EXPECT_EQ(dlg_bound_data(b), &x);
}

TEST_F(FrameworkDialogs, BindingWithoutMemoryAnswersZero) {
    const HWND a = make_dialog(kPlain, idle_proc);
    int x = 0;
    platform_set_alloc_failure([](std::size_t) { return true; });
    script("answer ok\n");  // the out-of-memory box
    EXPECT_EQ(dlg_bind(a, &x, nullptr), 0);
    platform_set_alloc_failure(nullptr);
    EXPECT_EQ(dlg_bound_data(a), nullptr);
}

TEST_F(FrameworkDialogs, SettingsDefaultToYesAndAreWritten) {
    EXPECT_EQ(dlg_sort_by_name(), 1);
    EXPECT_EQ(dlg_show_names(), 1);
    dlg_set_sort_by_name(0);
    dlg_set_show_names(0);
    EXPECT_EQ(dlg_sort_by_name(), 0);
    char value[8];
    GetPrivateProfileStringA("Morvanta/QLK", "DlgSortName", "", value, sizeof value, "MVQLK.INI");
    EXPECT_STREQ(value, "no");
    GetPrivateProfileStringA("Morvanta/QLK", "DlgDispName", "", value, sizeof value, "MVQLK.INI");
    EXPECT_STREQ(value, "no");

    // Read again from the file.
    dlg_settings_reset();
    WritePrivateProfileStringA("Morvanta/QLK", "DlgDispName", "Yes", "MVQLK.INI");
    EXPECT_EQ(dlg_sort_by_name(), 0);
    EXPECT_EQ(dlg_show_names(), 1);
}

TEST_F(FrameworkDialogs, PlainProcEndsWithOkAndCancel) {
    script("dialog 300\nclick 1\ndialog 300\nclose\n");
    EXPECT_EQ(dlg_run_modal(0, dlg_plain_proc, kPlainDialog), 1);
    EXPECT_EQ(dlg_run_modal(0, dlg_plain_proc, kPlainDialog), 0);
}

}  // namespace
