// Dialogs driven by the input script: a template from the resources, text, check box and button
// commands, keyboard navigation, the end value, exhaustion and WM_QUIT inside the dialog's loop;
// message boxes and their log lines.
#include <string>
#include <vector>

#include "platform/kernel/resource.h"
#include "platform/kernel/system.h"
#include "platform/user/dlgtemplate.h"
#include "user_fixture.h"

namespace {

constexpr DialogItemTemplate kItems[] = {
    {"Edit", "", 101, 10, 10, 100, 12, WS_VISIBLE | WS_TABSTOP | WS_BORDER, 0},
    {"Edit", "", 103, 10, 26, 100, 12, WS_VISIBLE | WS_TABSTOP | WS_BORDER, 0},
    {"ComboBox", "", 104, 10, 40, 100, 40, WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWN, 0},
    {"Button", "&Verbose", 102, 10, 42, 100, 12, WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 0},
    {"Button", "OK", IDOK, 10, 60, 40, 14, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0},
    {"Button", "Cancel", IDCANCEL, 60, 60, 40, 14, WS_VISIBLE | WS_TABSTOP, 0},
};
constexpr DialogTemplate kDialog = {WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT,
                                    0, 20, 20, 120, 80, "Options", nullptr, nullptr, 8, "MS Sans Serif",
                                    kItems, static_cast<int>(std::size(kItems))};

// Two controls that share a mnemonic ("C&olumns" and "&OK", as an export dialog has them).
constexpr DialogItemTemplate kSharedItems[] = {
    {"Edit", "", 101, 10, 10, 100, 12, WS_VISIBLE | WS_TABSTOP | WS_BORDER, 0},
    {"Button", "C&olumns", 102, 10, 26, 100, 12, WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 0},
    {"Button", "&OK", IDOK, 10, 60, 40, 14, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0},
    {"Button", "Cancel", IDCANCEL, 60, 60, 40, 14, WS_VISIBLE | WS_TABSTOP, 0},
};
constexpr DialogTemplate kShared = {WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT,
                                    0, 20, 20, 120, 80, "Export", nullptr, nullptr, 8, "MS Sans Serif",
                                    kSharedItems, static_cast<int>(std::size(kSharedItems))};

struct Seen {
    std::string text;
    UINT checked = 0;
    int focus_id = 0;
    int command = 0;
};
Seen g_seen;
bool g_quit_at_init = false;
bool g_lock_model_at_init = false;  // the dialog disables its first field, as a locked model name

// A message-filter hook as dialogs install it: F1 in a dialog's loop becomes its Help command.
constexpr int kHelpId = 20008;
HHOOK g_hook = 0;
std::vector<int> g_filter_codes;

LRESULT help_filter(int code, WPARAM wp, LPARAM lp) {
    if (code < 0) return CallNextHookEx(g_hook, code, wp, lp);
    g_filter_codes.push_back(code);
    const auto* m = reinterpret_cast<const MSG*>(lp);
    if (code == MSGF_DIALOGBOX && m->message == WM_KEYDOWN && m->wParam == VK_F1) {
        PostMessageA(GetParent(m->hwnd), WM_COMMAND, kHelpId, 0);
        return 1;
    }
    return 0;
}

LRESULT options_proc(HWND dlg, UINT m, WPARAM wp, LPARAM) {
    switch (m) {
    case WM_INITDIALOG:
        if (g_quit_at_init) PostQuitMessage(7);
        if (g_lock_model_at_init) {
            SetDlgItemTextA(dlg, 101, "locked");
            EnableWindow(GetDlgItem(dlg, 101), FALSE);
        }
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wp) == IDOK || LOWORD(wp) == IDCANCEL || LOWORD(wp) == kHelpId) {
            char text[64];
            GetDlgItemTextA(dlg, 101, text, sizeof text);
            g_seen.text = text;
            g_seen.checked = IsDlgButtonChecked(dlg, 102);
            g_seen.focus_id = GetDlgCtrlID(GetFocus());
            g_seen.command = LOWORD(wp);
            EndDialog(dlg, LOWORD(wp) == IDOK ? 42 : 0);
            return TRUE;
        }
        return FALSE;
    default: return FALSE;
    }
}

class DialogTest : public UserTest {
protected:
    void SetUp() override {
        UserTest::SetUp();
        g_seen = Seen{};
        g_quit_at_init = false;
        g_lock_model_at_init = false;
        const PlatformResource r[] = {{nullptr, 5, nullptr, 500, &kDialog, sizeof kDialog},
                                      {nullptr, 5, nullptr, 501, &kShared, sizeof kShared}};
        platform_register_resources(r, 2);
        register_test_class("Owner", DefWindowProcA);
        owner_ = CreateWindowExA(0, "Owner", "Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300, 0, 0, 0, nullptr);
    }
    void TearDown() override {
        platform_clear_resources();
        UserTest::TearDown();
    }
    INT_PTR run() { return DialogBoxParamA(0, MAKEINTRESOURCE(500), owner_, options_proc, 0); }
    HWND owner_ = 0;
};

TEST_F(DialogTest, ScriptFillsTheDialogAndPressesOk) {
    script_load_text("dialog 500\nset 101 my model.pdm\ncheck 102 1\nclick 1\n");
    EXPECT_EQ(run(), 42);
    EXPECT_EQ(g_seen.text, "my model.pdm");
    EXPECT_EQ(g_seen.checked, 1u);
    EXPECT_EQ(g_seen.command, IDOK);
    // The owner was disabled for the run and is enabled again; the dialog is gone.
    EXPECT_TRUE(IsWindowEnabled(owner_));
    EXPECT_EQ(platform_window_count(), 1);
}

TEST_F(DialogTest, KeyboardNavigation) {
    struct Case {
        const char* script;
        int command;
        int focus_id;
    };
    const Case cases[] = {
        {"key tab\nkey enter\n", IDOK, 103},           // Tab moves on; Enter presses the default button
        {"key shift+tab\nkey enter\n", IDCANCEL, IDCANCEL},  // backwards from the first item; Enter on a button presses it
        {"key esc\n", IDCANCEL, 101},
        {"key alt+v\nkey enter\n", IDOK, 102},         // a mnemonic presses its check box
        // The focus inside a combo box (its edit field) moves on from the combo box.
        {"key tab\nkey tab\nkey tab\nkey enter\n", IDOK, 102},
        {"key tab\nkey tab\nkey shift+tab\nkey shift+tab\nkey enter\n", IDOK, 101},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        g_seen = Seen{};
        script_load_text(c.script);
        run();
        EXPECT_EQ(g_seen.command, c.command);
        EXPECT_EQ(g_seen.focus_id, c.focus_id);
    }
}

TEST_F(DialogTest, MissingInputEndsTheRunAndReleasesTheOwner) {
    script_load_text("dialog 500\n");
    EXPECT_THROW(run(), ScriptExhausted);
    EXPECT_TRUE(IsWindowEnabled(owner_));
    EXPECT_EQ(platform_window_count(), 1);
    // A command for a control the dialog does not have is a script error.
    script_load_text("set 999 x\n");
    EXPECT_THROW(run(), ScriptExhausted);
    // So is a dialog other than the one open.
    script_load_text("dialog 501\n");
    EXPECT_THROW(run(), ScriptExhausted);
}

TEST_F(DialogTest, MessageFilterHookSeesTheDialogLoopOnly) {
    g_filter_codes.clear();
    g_hook = SetWindowsHookExA(WH_MSGFILTER, help_filter, 0, GetCurrentThreadId());
    ASSERT_TRUE(g_hook);
    script_load_text("dialog 500\nset 101 typed\nkey f1\n");
    run();
    EXPECT_EQ(g_seen.command, kHelpId);
    EXPECT_EQ(g_seen.text, "typed") << "other input passes the filter";
    ASSERT_FALSE(g_filter_codes.empty());
    for (int code : g_filter_codes) EXPECT_EQ(code, MSGF_DIALOGBOX);
    // The program's own loop does not call the filter.
    g_filter_codes.clear();
    PostMessageA(owner_, WM_NULL, 0, 0);
    PostQuitMessage(0);
    run_loop();
    EXPECT_TRUE(g_filter_codes.empty());
    EXPECT_TRUE(UnhookWindowsHookEx(g_hook));
}

TEST_F(DialogTest, QuitInsideTheDialogEndsItAndReachesTheOuterLoop) {
    g_quit_at_init = true;
    EXPECT_EQ(run(), 0);
    MSG m;
    EXPECT_EQ(GetMessageA(&m, 0, 0, 0), FALSE);
    EXPECT_EQ(m.wParam, 7u);
}

TEST_F(DialogTest, DialogUnitsFollowTheFont) {
    const HWND dlg = CreateDialogIndirectParamA(0, &kDialog, owner_, options_proc, 0);
    ASSERT_TRUE(dlg);
    // MS Sans Serif 8 points: the average width of A-Z a-z is 6, the height 13.
    RECT r{0, 0, 4, 8};
    ASSERT_TRUE(MapDialogRect(dlg, &r));
    EXPECT_EQ(r.right, 6);
    EXPECT_EQ(r.bottom, 13);
    RECT client;
    GetClientRect(dlg, &client);
    EXPECT_EQ(client.right, 120 * r.right / 4);
    // Without a font of its own a dialog measures in the system font's units.
    DialogTemplate plain = kDialog;
    plain.style &= ~DS_SETFONT;
    const HWND system = CreateDialogIndirectParamA(0, &plain, owner_, options_proc, 0);
    ASSERT_TRUE(system);
    RECT s{0, 0, 4, 8};
    MapDialogRect(system, &s);
    const LONG units = GetDialogBaseUnits();
    EXPECT_EQ(s.right, LOWORD(static_cast<DWORD>(units)));
    EXPECT_EQ(s.bottom, HIWORD(static_cast<DWORD>(units)));
    EXPECT_EQ(units, static_cast<LONG>(MAKELONG(8, 16)));
    DestroyWindow(system);
    EXPECT_EQ(SendMessageA(dlg, DM_GETDEFID, 0, 0), MAKELONG(IDOK, DC_HASDEFID));
    SetDlgItemInt(dlg, 101, static_cast<UINT>(-12), TRUE);
    BOOL ok = FALSE;
    EXPECT_EQ(static_cast<int>(GetDlgItemInt(dlg, 101, &ok, TRUE)), -12);
    EXPECT_TRUE(ok);
    SetDlgItemTextA(dlg, 101, "12abc");
    GetDlgItemInt(dlg, 101, &ok, TRUE);
    EXPECT_FALSE(ok);
    DestroyWindow(dlg);
}

TEST_F(DialogTest, MessageBoxesTakeTheirAnswersFromTheScript) {
    script_load_text("answer yes\nanswer ok\nanswer maybe\n");
    EXPECT_EQ(MessageBoxA(0, "Replace it?\r\nReally", "Question", MB_YESNO | MB_ICONQUESTION), IDYES);
    EXPECT_EQ(MessageBoxA(0, "Done", "Info", MB_OK), IDOK);
    ASSERT_EQ(script_log_lines().size(), 2u);
    EXPECT_EQ(script_log_lines()[0], "box Question | Replace it?\\nReally | yes");
    EXPECT_EQ(script_log_lines()[1], "box Info | Done | ok");
    EXPECT_THROW(MessageBoxA(0, "x", "y", MB_YESNO), ScriptExhausted);  // not one of its buttons
    EXPECT_THROW(MessageBoxA(0, "x", "y", MB_OK), ScriptExhausted);     // no answer left
    MessageBeep(MB_ICONEXCLAMATION);
    EXPECT_EQ(script_log_lines().back(), "beep 48");
}

// A control the dialog disables at its start never takes the focus, from the first focus, from
// SetFocus or from the keyboard: typing goes to the first enabled control with a tab stop.
TEST_F(DialogTest, DisabledControlNeverTakesTheFocus) {
    g_lock_model_at_init = true;
    script_load_text("dialog 500\nkey x\nkey alt+v\nkey enter\n");
    run();
    EXPECT_EQ(g_seen.text, "locked");
    EXPECT_EQ(g_seen.focus_id, 102) << "the mnemonic moved the focus from the first enabled field";
    EXPECT_EQ(g_seen.checked, 1u);

    const HWND dlg = CreateDialogIndirectParamA(0, &kDialog, owner_, options_proc, 0);
    ASSERT_TRUE(dlg);
    ShowWindow(dlg, SW_SHOW);
    const HWND first = GetDlgItem(dlg, 101), second = GetDlgItem(dlg, 103);
    SetFocus(second);
    EnableWindow(first, FALSE);
    EXPECT_EQ(SetFocus(first), 0u);
    EXPECT_EQ(GetFocus(), second) << "SetFocus on a disabled control changes nothing";
    SendMessageA(dlg, WM_NEXTDLGCTL, static_cast<WPARAM>(first), TRUE);
    EXPECT_EQ(GetFocus(), second);
    EnableWindow(second, FALSE);
    EXPECT_NE(GetFocus(), second) << "a control that is disabled loses the focus";
    DestroyWindow(dlg);
}

// A mnemonic shared by two controls moves the focus between them and presses neither.
TEST_F(DialogTest, SharedMnemonicMovesTheFocusInTurn) {
    struct Case {
        const char* script;
        int focus_id;
    };
    const Case cases[] = {
        {"key alt+o\nkey enter\n", 102},
        {"key alt+o\nkey alt+o\nkey enter\n", IDOK},
        {"key alt+o\nkey alt+o\nkey alt+o\nkey enter\n", 102},
        {"key o\nkey enter\n", 101},  // a letter typed into the edit is text, not a mnemonic
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        g_seen = Seen{};
        script_load_text(c.script);
        EXPECT_EQ(DialogBoxParamA(0, MAKEINTRESOURCE(501), owner_, options_proc, 0), 42) << "Enter pressed OK";
        EXPECT_EQ(g_seen.focus_id, c.focus_id);
        EXPECT_EQ(g_seen.checked, 0u) << "the check box was not pressed";
    }
}

}  // namespace
