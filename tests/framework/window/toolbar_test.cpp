// Toolbar: the standard buttons and their places, presses turned into menu help and one command,
// the document buttons, layout and height.
#include <string>
#include <vector>

#include "framework/window/bmpbtn.h"
#include "framework/window/support/win_env.h"
#include "framework/window/toolbar.h"
#include "platform/kernel/kernel.h"
#include "platform/kernel/resource.h"
#include "platform/user/user.h"

namespace {

// What the toolbar's parent received: "select ID", "init", "command ID/CODE".
std::vector<std::string> g_parent;

LRESULT parent_proc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_MENUSELECT) g_parent.push_back("select " + std::to_string(LOWORD(w)));
    if (m == WM_INITMENUPOPUP) g_parent.push_back("init");
    if (m == WM_COMMAND) g_parent.push_back("command " + std::to_string(LOWORD(w)) + "/" + std::to_string(HIWORD(w)));
    return DefWindowProcA(h, m, w, l);
}

class ToolbarTest : public WinEnv {
protected:
    void SetUp() override {
        WinEnv::SetUp();
        g_parent.clear();
        parent = plain_window("ToolbarParent", WS_POPUP, 700, 300, parent_proc);
        ASSERT_TRUE(toolbar_register_class(PLATFORM_INSTANCE));
        ASSERT_TRUE(bmpbtn_register_class(PLATFORM_INSTANCE));
        toolbar = toolbar_create_standard(PLATFORM_INSTANCE, parent, 0);
        ASSERT_NE(toolbar, 0u);
        pump();
        g_parent.clear();
    }

    static LPARAM at(int x, int y) { return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)); }

    HWND parent = 0;
    HWND toolbar = 0;
};

TEST_F(ToolbarTest, StandardButtonsInTheirGroups) {
    EXPECT_EQ(toolbar_current(), toolbar);
    RECT r{};
    GetWindowRect(toolbar, &r);
    EXPECT_EQ(r.right - r.left, 640);
    EXPECT_EQ(r.bottom - r.top, 28);
    struct Place {
        UINT id;
        int x;
    };
    const Place places[] = {{21021, 5},   {21022, 28},  {21030, 74},  {21062, 103}, {21061, 172},
                            {21175, 201}, {21177, 270}, {21121, 299}, {21128, 460}, {21245, 489},
                            {21247, 535}, {21341, 564}};
    for (const Place& p : places) {
        const HWND button = GetDlgItem(toolbar, static_cast<int>(p.id));
        ASSERT_NE(button, 0u) << p.id;
        RECT b{};
        GetWindowRect(button, &b);
        POINT origin{b.left, b.top};
        ScreenToClient(toolbar, &origin);
        EXPECT_EQ(origin.x, p.x) << p.id;
        EXPECT_EQ(origin.y, 2) << p.id;
        EXPECT_EQ(b.right - b.left, 24);
        EXPECT_EQ(b.bottom - b.top, 22);
        EXPECT_EQ(GetWindowLongA(button, GWL_STYLE) & 0xFFFF, 0x101) << p.id;
        EXPECT_TRUE(GetWindowLongA(button, GWL_EXSTYLE) & WS_EX_TRANSPARENT);
    }
    int buttons = 0;
    for (HWND c = GetWindow(toolbar, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) ++buttons;
    EXPECT_EQ(buttons, 24);
}

TEST_F(ToolbarTest, AClickGivesHelpThenOneCommand) {
    const HWND save = GetDlgItem(toolbar, 21023);
    SendMessageA(save, WM_LBUTTONDOWN, MK_LBUTTON, at(10, 10));
    pump();
    EXPECT_EQ(g_parent, std::vector<std::string>{"select 21023"}) << "the press shows the command's help";
    SendMessageA(save, WM_LBUTTONUP, 0, at(10, 10));
    pump();
    const std::vector<std::string> want = {"select 21023", "init", "select 0", "command 21023/514"};
    EXPECT_EQ(g_parent, want);
}

TEST_F(ToolbarTest, ReleasingOffTheButtonSendsNoCommand) {
    const HWND open = GetDlgItem(toolbar, 21022);
    SendMessageA(open, WM_LBUTTONDOWN, MK_LBUTTON, at(10, 10));
    SendMessageA(open, WM_MOUSEMOVE, MK_LBUTTON, at(100, 10));
    SendMessageA(open, WM_LBUTTONUP, 0, at(100, 10));
    pump();
    const std::vector<std::string> want = {"select 21022", "select 0"};
    EXPECT_EQ(g_parent, want);
}

TEST_F(ToolbarTest, DocumentButtons) {
    toolbar_disable_document_buttons();
    int enabled = 0;
    for (HWND c = GetWindow(toolbar, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        if (IsWindowEnabled(c)) {
            ++enabled;
            const int id = GetDlgCtrlID(c);
            EXPECT_TRUE(id == 21021 || id == 21022 || id == 21341) << id;
        }
    EXPECT_EQ(enabled, 3);
    toolbar_enable_button(21030);
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(toolbar, 21030)));
    toolbar_disable_button(21021);
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(toolbar, 21021)));
    toolbar_enable_document_buttons();
    toolbar_enable_button(21021);
    for (HWND c = GetWindow(toolbar, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) EXPECT_TRUE(IsWindowEnabled(c));

    // Without a current toolbar nothing is touched.
    EXPECT_EQ(toolbar_set_current(0), toolbar);
    toolbar_disable_document_buttons();
    toolbar_disable_button(21021);
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(toolbar, 21030)));
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(toolbar, 21021)));
}

TEST_F(ToolbarTest, LayoutAndHeight) {
    MoveWindow(toolbar, 10, 10, 100, 28, TRUE);
    toolbar_layout(toolbar);
    RECT r{}, client{};
    GetWindowRect(toolbar, &r);
    GetClientRect(parent, &client);
    POINT origin{r.left, r.top};
    ScreenToClient(parent, &origin);
    EXPECT_EQ(origin.x, 0);
    EXPECT_EQ(origin.y, 0);
    EXPECT_EQ(r.right - r.left, client.right);
    EXPECT_EQ(r.bottom - r.top, 28);
    toolbar_set_height(toolbar, 0);
    GetWindowRect(toolbar, &r);
    EXPECT_EQ(r.bottom - r.top, 28);
    toolbar_set_height(toolbar, 40);
    GetWindowRect(toolbar, &r);
    EXPECT_EQ(r.bottom - r.top, 40);
    EXPECT_EQ(r.right - r.left, client.right);
    SendMessageA(toolbar, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("x"));
    char text[8] = "?";
    GetWindowTextA(toolbar, text, sizeof text);
    EXPECT_STREQ(text, "");
}

}  // namespace
