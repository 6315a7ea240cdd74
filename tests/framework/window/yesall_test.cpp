// The yes-to-all question dialog (dialog 20031 of the program's resources).
#include <gtest/gtest.h>

#include <string>

#include "dialogs_env.h"
#include "framework/base/tmpl.h"
#include "framework/window/yesall.h"

namespace {

// What the running question dialog showed, read while its loop takes its messages.
struct Shown {
    bool seen = false;
    std::string caption;
    std::string text;
    RECT rect{};
};
Shown g_shown;

LRESULT watch_hook(int code, WPARAM, LPARAM) {
    const HWND active = GetActiveWindow();
    if (code >= 0 && !g_shown.seen && active && platform_dialog_template_name(active) == "#20031") {
        char buf[256] = {};
        GetWindowTextA(active, buf, sizeof buf);
        g_shown.caption = buf;
        GetDlgItemTextA(active, YESALL_TEXT, buf, sizeof buf);
        g_shown.text = buf;
        GetWindowRect(active, &g_shown.rect);
        g_shown.seen = true;
    }
    return 0;
}

class YesToAll : public DialogsEnv {
protected:
    void SetUp() override {
        DialogsEnv::SetUp();
        g_shown = Shown{};
        hook = SetWindowsHookExA(WH_GETMESSAGE, watch_hook, 0, 0);
        char prog[] = "QLK";
        tmpl_set_var("@PROG", TV_TEXT, prog);
        add_string(30001, "Replace the file %@FILENAME% ?");
    }
    void TearDown() override {
        UnhookWindowsHookEx(hook);
        DialogsEnv::TearDown();
    }
    HHOOK hook = 0;
};

TEST_F(YesToAll, Answers) {
    struct Case {
        const char* action;
        int answer;
        int yes_all, no_all, cancel;
    };
    const Case cases[] = {
        {"click 102", 1, 0, 0, 0}, {"click 103", 1, 1, 0, 0}, {"click 104", 0, 0, 0, 0},
        {"click 105", 0, 0, 1, 0}, {"click 106", 0, 0, 0, 1}, {"close", 0, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        script((std::string("dialog 20031\n") + c.action + "\n").c_str());
        int yes_all = -1, no_all = -1, cancel = -1;
        EXPECT_EQ(msg_ask_all(0, 0, 30001, &yes_all, &no_all, &cancel), c.answer);
        EXPECT_EQ(yes_all, c.yes_all);
        EXPECT_EQ(no_all, c.no_all);
        EXPECT_EQ(cancel, c.cancel);
    }
    script("dialog 20031\nclick 103\n");
    EXPECT_EQ(msg_ask_all(0, 0, 30001, nullptr, nullptr, nullptr), 1);  // the flags are optional
}

TEST_F(YesToAll, ShowsTheExpandedTextsCentredOnItsOwner) {
    const HWND owner = CreateWindowA("Static", "owner", WS_POPUP | WS_VISIBLE, 100, 50, 600, 400, 0, 0, 0, nullptr);
    char file[] = "model.pdm";
    tmpl_set_var("@FILENAME", TV_TEXT, file);
    script("dialog 20031\nclick 102\n");
    EXPECT_EQ(msg_ask_all(owner, 0, 30001, nullptr, nullptr, nullptr), 1);
    ASSERT_TRUE(g_shown.seen);
    EXPECT_EQ(g_shown.caption, " QLK - Confirmation ");  // caption 0: string 20008
    EXPECT_EQ(g_shown.text, "Replace the file model.pdm ?");
    EXPECT_NEAR((g_shown.rect.left + g_shown.rect.right) / 2, 400, 1);
    EXPECT_NEAR((g_shown.rect.top + g_shown.rect.bottom) / 2, 250, 1);
}

TEST_F(YesToAll, MissingTextsLeaveTheDialogsOwn) {
    // Each missing string shows the framework's "not found" box; the question is asked all the same.
    script("answer ok\nanswer ok\ndialog 20031\nclick 104\n");
    int no_all = -1;
    EXPECT_EQ(msg_ask_all(0, 30098, 30099, nullptr, &no_all, nullptr), 0);
    EXPECT_EQ(no_all, 0);
    ASSERT_TRUE(g_shown.seen);
    EXPECT_EQ(g_shown.caption, "");
    EXPECT_EQ(g_shown.text, "");
}

}  // namespace
