// Desk-top frame and MDI: the frame's bars and MDI client, showing, hiding and swapping bars,
// close-all with a child that refuses, the routing of frame commands, the Window-menu commands
// and the hand-over of menu and accelerators on activation.
#include <string>
#include <vector>

#include "framework/base/appval.h"
#include "framework/base/settings.h"
#include "framework/window/desk.h"
#include "framework/window/frame.h"
#include "framework/window/hooks.h"
#include "framework/window/mdi.h"
#include "framework/window/menu.h"
#include "framework/window/statusbar.h"
#include "framework/window/support/win_env.h"
#include "framework/window/toolbar.h"
#include "framework/window/wclass.h"
#include "framework/window/winmain.h"
#include "platform/kernel/kernel.h"
#include "platform/kernel/resource.h"
#include "platform/user/user.h"

namespace {

// The document's menu and keys have ids other than DESK_RESOURCE, because both sets are registered
// side by side under the same resource types.
constexpr UINT kDocMenu = 700;
constexpr UINT kDocAccelerators = 701;
constexpr UINT kHelpIndex = 21341;

// A flat list: the entries after an MF_POPUP belong to it up to the one marked MF_END, and the
// popup that carries MF_END closes the bar itself. The Window menu must stay at position 1, where
// the frame test looks for it.
constexpr MenuTemplateItem kDeskMenu[] = {
    {MF_POPUP, 0, "&File"},        {0, 21021, "&New"},          {0, 21022, "&Open..."},
    {MF_SEPARATOR, 0, nullptr},    {MF_END, 21306, "E&xit"},    {MF_POPUP, 0, "&Window"},
    {0, 21302, "&Tile"},           {0, 21303, "&Cascade"},      {0, 21304, "Arrange &Icons"},
    {MF_END, 21305, "Close &All"}, {MF_POPUP | MF_END, 0, "&Help"}, {MF_END, kHelpIndex, "&Index"},
};
// The Window menu is again at position 1, as doc_create takes it from there.
constexpr MenuTemplateItem kDocumentMenu[] = {
    {MF_POPUP, 0, "&File"},  {MF_END, 21021, "&New"},  {MF_POPUP | MF_END, 0, "&Window"},
    {MF_END, 21302, "&Tile"},
};
// FLASTACCEL ends the table, so a further key has to go in front of the marked one. The frame and
// the documents have different tables, which lets the activation test tell them apart.
constexpr ACCEL kDeskKeys[] = {{FVIRTKEY | FLASTACCEL, VK_F3, 21021}};
constexpr ACCEL kDocKeys[] = {{FVIRTKEY | FLASTACCEL, VK_F4, 21022}};

// What the documents and the application hooks saw.
std::vector<std::string> g_seen;
// The one document whose doc_close refuses; 0 when none does.
HWND g_refusing = 0;

// Fills the record with what the frame takes over when the document is activated: menu, Window
// submenu and accelerators. Without a record there is nowhere to keep them, and -1 makes the
// creation fail.
int doc_create(HWND window, EventRecord*) {
    WindowRecord* r = win_create_record(window, 0);
    if (!r) return -1;
    r->flags = WIN_MDI_CHILD;
    r->menu = menu_load_by_id(kDocMenu);
    r->window_menu = GetSubMenu(r->menu, 1);
    r->accelerators = LoadAcceleratorsA(app_instance(), MAKEINTRESOURCE(kDocAccelerators));
    return 1;
}
// The title can still be read at this point, so the log tells which document went and in what
// order. The release pairs with the menu_load_by_id in doc_create.
int doc_destroy(HWND window, EventRecord* event) {
    char title[32] = {};
    GetWindowTextA(window, title, sizeof title);
    g_seen.push_back(std::string("destroyed ") + title);
    menu_release(event->record->menu);
    return 1;
}
// 1 keeps the window open, 0 lets the closing go on.
int doc_close(HWND window, EventRecord*) { return window == g_refusing ? 1 : 0; }
int doc_command(HWND window, EventRecord* event) {
    char title[32] = {};
    GetWindowTextA(window, title, sizeof title);
    g_seen.push_back(std::string(title) + " command " + std::to_string(event->command.id));
    return 1;
}
// Supplies the handlers for windows of class "Doc", which SetUp registers with this function.
HandlerTable* doc_handlers(HWND window) {
    HandlerTable* t = win_create_handler_table(window);
    t->on_create = doc_create;
    t->on_destroy = doc_destroy;
    t->on_close = doc_close;
    t->on_command = doc_command;
    return t;
}

int hook(const char* kind, int command) {
    g_seen.push_back(std::string(kind) + " " + std::to_string(command));
    return 1;
}

// SetUp prepares resources, hooks and window classes but opens no window. Tests call open_desk()
// themselves, so they can change settings first, and then open_doc() for documents inside the
// frame.
class DeskTest : public WinEnv {
protected:
    void SetUp() override {
        WinEnv::SetUp();
        // These globals outlive a test, so entries or a refusing window of an earlier one would
        // spoil the next.
        g_seen.clear();
        g_refusing = 0;
        const PlatformResource items[] = {
            {nullptr, 4, nullptr, DESK_RESOURCE, kDeskMenu, sizeof kDeskMenu},
            {nullptr, 9, nullptr, DESK_RESOURCE, kDeskKeys, sizeof kDeskKeys},
            {nullptr, 4, nullptr, kDocMenu, kDocumentMenu, sizeof kDocumentMenu},
            {nullptr, 9, nullptr, kDocAccelerators, kDocKeys, sizeof kDocKeys},
        };
        // The count must be kept equal to the number of rows above.
        platform_register_resources(items, 4);
        AppHooks hooks{};
        hooks.file_command = [](HWND, int c) { return hook("file", c); };
        hooks.edit_command = [](HWND, int c) { return hook("edit", c); };
        hooks.help_command = [](HWND, int c) { return hook("help", c); };
        hooks.exit = [](HWND) { return hook("exit", 0); };
        // Each hook writes its kind and command to g_seen, so a test can see which one a command
        // reached. The exit hook has no command and is logged as "exit 0".
        hooks_install_app(&hooks);
        ASSERT_TRUE(statusbar_register_class(PLATFORM_INSTANCE));
        ASSERT_TRUE(toolbar_register_class(PLATFORM_INSTANCE));
        ASSERT_TRUE(win_register_class("Doc", nullptr, nullptr, doc_handlers));
    }

    HWND open_desk() {
        EXPECT_EQ(desk_register_class(), 1);
        const HWND desk = desk_create(PLATFORM_INSTANCE);
        EXPECT_NE(desk, 0u);
        // The frame's own keys are made the current ones; the activation test expects them back
        // after the last document has gone. The check avoids reading a null record when the
        // creation failed, as the expectation above does not stop the test.
        app_set_accelerators(desk, win_record(desk) ? win_record(desk)->accelerators : 0);
        return desk;
    }
    HWND open_doc(HWND desk, const char* title) {
        const HWND doc = win_create_window(desk, "Doc", title);
        EXPECT_NE(doc, 0u);
        return doc;
    }
    // Gives the child's rectangle in client coordinates of the given window, so that its edges can
    // be compared directly with GetClientRect and with those of its neighbours.
    static RECT in_frame(HWND frame, HWND child) {
        RECT r{};
        GetWindowRect(child, &r);
        POINT p[2] = {{r.left, r.top}, {r.right, r.bottom}};
        MapWindowPoints(0, frame, p, 2);
        return RECT{p[0].x, p[0].y, p[1].x, p[1].y};
    }
    // Sent, not posted, so the effects can be checked on return. The zero high word and lParam
    // make it look like a menu choice.
    static void command(HWND window, UINT id) { SendMessageA(window, WM_COMMAND, id, 0); }
};

TEST_F(DeskTest, FrameWithBarsAroundTheMdiClient) {
    const HWND desk = open_desk();
    // The maximum does not include the terminator.
    char name[DESK_CLASS_NAME_MAX + 1];
    desk_class_name(name);
    char cls[80] = {};
    GetClassNameA(desk, cls, sizeof cls);
    EXPECT_STREQ(cls, name);
    EXPECT_TRUE(IsZoomed(desk));
    FrameRecord* r = frame_record(desk);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->window.flags, WIN_MDI_FRAME);
    EXPECT_NE(r->window.accelerators, 0u);
    EXPECT_EQ(r->window.window_menu, GetSubMenu(GetMenu(desk), 1));
    EXPECT_EQ(app_frame_window(), desk);
    EXPECT_EQ(GetParent(mdi_client()), desk);
    EXPECT_EQ(GetDlgCtrlID(mdi_client()), 1);
    EXPECT_EQ(r->toolbar_shown, 1);
    EXPECT_EQ(r->status_bar_shown, 1);
    ASSERT_NE(r->own_toolbar, 0u);
    ASSERT_NE(r->own_status_bar, 0u);
    EXPECT_EQ(r->window.toolbar, r->own_toolbar);
    EXPECT_EQ(toolbar_current(), r->own_toolbar);
    EXPECT_EQ(statusbar_current(), r->own_status_bar);

    RECT client{};
    GetClientRect(desk, &client);
    const RECT tb = in_frame(desk, r->own_toolbar), sb = in_frame(desk, r->own_status_bar), mdi = in_frame(desk, mdi_client());
    EXPECT_EQ(tb.top, 0);
    EXPECT_EQ(tb.right, client.right);
    EXPECT_EQ(sb.bottom, client.bottom);
    EXPECT_EQ(sb.right, client.right);
    // Equal edges mean no gap and no overlap: a rectangle's bottom is exclusive, so the MDI client
    // starts on the row after the toolbar and ends where the status bar begins.
    EXPECT_EQ(mdi.top, tb.bottom);
    EXPECT_EQ(mdi.bottom, sb.top);
    EXPECT_EQ(mdi.right, client.right);

    // A new size lays all three out again.
    ShowWindow(desk, SW_RESTORE);
    MoveWindow(desk, 0, 0, 500, 400, TRUE);
    // The 500 by 400 size includes borders, caption and menu, so the client area has to be read
    // again.
    GetClientRect(desk, &client);
    EXPECT_EQ(in_frame(desk, r->own_status_bar).bottom, client.bottom);
    EXPECT_EQ(in_frame(desk, mdi_client()).bottom, in_frame(desk, r->own_status_bar).top);
    EXPECT_EQ(in_frame(desk, r->own_toolbar).right, client.right);
}

TEST_F(DeskTest, BarsOffBySettingsShownOnRequest) {
    // Both settings must be written before the frame is opened, since the creation decides by them
    // whether the bars are made.
    settings_set_bool("ShowToolBar", 0);
    settings_set_bool("ShowStatBar", 0);
    const HWND desk = open_desk();
    FrameRecord* r = frame_record(desk);
    ASSERT_NE(r, nullptr);
    // The bars are not created at all, rather than created and hidden.
    EXPECT_EQ(r->own_toolbar, 0u);
    EXPECT_EQ(r->own_status_bar, 0u);
    RECT client{};
    GetClientRect(desk, &client);
    EXPECT_EQ(in_frame(desk, mdi_client()).bottom, client.bottom);
    EXPECT_EQ(frame_status_bar_on(), 0);

    frame_hide_status_bar();  // nothing to hide
    EXPECT_EQ(frame_status_bar(nullptr), 0u);
    // The first request creates the bar. From then on hiding keeps the window, and
    // frame_status_bar() returns it with visible set to 0.
    frame_show_status_bar();
    int visible = 0;
    const HWND bar = frame_status_bar(&visible);
    ASSERT_NE(bar, 0u);
    EXPECT_EQ(visible, 1);
    EXPECT_EQ(frame_status_bar_on(), 1);
    EXPECT_EQ(in_frame(desk, mdi_client()).bottom, in_frame(desk, bar).top);

    frame_hide_status_bar();
    EXPECT_EQ(frame_status_bar(&visible), bar);
    EXPECT_EQ(visible, 0);
    EXPECT_EQ(frame_status_bar_on(), 0);
    // The hidden bar gives its space back, so the MDI client reaches the bottom edge again.
    EXPECT_EQ(in_frame(desk, mdi_client()).bottom, client.bottom);
    frame_hide_status_bar();  // already hidden: nothing changes
    EXPECT_EQ(frame_status_bar_on(), 0);
    frame_show_status_bar();
    EXPECT_EQ(frame_status_bar(&visible), bar) << "the hidden bar comes back, no new one";
    EXPECT_EQ(visible, 1);

    frame_show_toolbar();
    EXPECT_EQ(frame_toolbar_on(), 1);
    EXPECT_NE(frame_toolbar(&visible), 0u);
    EXPECT_EQ(in_frame(desk, mdi_client()).top, in_frame(desk, frame_toolbar(nullptr)).bottom);
}

TEST_F(DeskTest, SwappingToolbars) {
    const HWND desk = open_desk();
    FrameRecord* r = frame_record(desk);
    const HWND own = r->own_toolbar;
    const HWND other = toolbar_create_window(PLATFORM_INSTANCE, desk, FRAME_BAR_STYLE);
    ShowWindow(other, SW_HIDE);
    // Sets a known start, whatever the creation of the second toolbar did to the current one.
    toolbar_set_current(own);

    frame_swap_toolbar(own, 1);
    EXPECT_EQ(r->previous_toolbar, 0u) << "the current toolbar again changes nothing";
    // The replaced toolbar is hidden, not destroyed, and remembered as the previous one, so it can
    // come back.
    frame_swap_toolbar(other, 1);
    EXPECT_EQ(frame_toolbar(nullptr), other);
    EXPECT_EQ(toolbar_current(), other);
    EXPECT_EQ(r->previous_toolbar, own);
    // The style bit is tested because IsWindowVisible also depends on the parent windows.
    EXPECT_FALSE(GetWindowLongA(own, GWL_STYLE) & WS_VISIBLE);
    EXPECT_TRUE(GetWindowLongA(other, GWL_STYLE) & WS_VISIBLE);
    // Restoring is itself a swap: own returns and other becomes the previous toolbar.
    frame_restore_previous_toolbar();
    EXPECT_EQ(frame_toolbar(nullptr), own);
    EXPECT_EQ(r->previous_toolbar, other);

    frame_swap_toolbar(0, 0);
    int visible = 1;
    EXPECT_EQ(frame_toolbar(&visible), 0u);
    EXPECT_EQ(visible, 0);
    RECT client{};
    GetClientRect(desk, &client);
    EXPECT_EQ(in_frame(desk, mdi_client()).top, 0) << "no toolbar: the client moves up";
    // Brings back the frame's own toolbar from the state without any.
    frame_restore_own_toolbar();
    EXPECT_EQ(frame_toolbar(nullptr), own);
    EXPECT_EQ(in_frame(desk, mdi_client()).top, in_frame(desk, own).bottom);

    r->toolbar_shown = 0;
    frame_swap_toolbar(other, 1);
    EXPECT_EQ(frame_toolbar(nullptr), own) << "a frame that shows no toolbar swaps none";
}

TEST_F(DeskTest, CloseAllStopsAtAChildThatRefuses) {
    const HWND desk = open_desk();
    const HWND a = open_doc(desk, "A");
    const HWND b = open_doc(desk, "B");
    const HWND c = open_doc(desk, "C");
    // The walk goes down the z-order: C (active), B, A.
    g_refusing = b;
    g_seen.clear();
    // Posted and pumped, so the close request arrives through the message queue.
    PostMessageA(desk, WM_CLOSE, 0, 0);
    pump();
    EXPECT_TRUE(IsWindow(desk)) << "the frame stays open";
    EXPECT_FALSE(IsWindow(c));
    EXPECT_TRUE(IsWindow(b));
    EXPECT_TRUE(IsWindow(a));
    // C has already gone when B refuses, and is not brought back; A is never asked. The closing
    // state must be off again, as the frame lives on.
    EXPECT_EQ(g_seen, std::vector<std::string>{"destroyed C"});
    EXPECT_EQ(app_is_closing(), 0);

    g_refusing = 0;
    g_seen.clear();
    SendMessageA(desk, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(desk));
    // The documents go first and the exit hook runs after the last of them.
    EXPECT_EQ(g_seen, (std::vector<std::string>{"destroyed B", "destroyed A", "exit 0"}));
    MSG quit{};
    // The quit message is taken off the queue as well as checked.
    EXPECT_TRUE(PeekMessageA(&quit, 0, WM_QUIT, WM_QUIT, PM_REMOVE));
}

TEST_F(DeskTest, FrameCommandsGoToTheActiveDocumentOrTheHooks) {
    const HWND desk = open_desk();
    struct Case {
        UINT id;
        const char* seen;
    };
    // Without a document the hooks receive the commands, split by id: 21021 goes to the file hook
    // but 21022 to the edit hook. The whole log is compared, so a command that reached two
    // receivers would fail.
    const Case without_document[] = {{21021, "file 21021"}, {30003, "file 30003"}, {21022, "edit 21022"},
                                     {21402, "edit 21402"}, {30018, "edit 30018"}, {kHelpIndex, "help 21341"}};
    for (const Case& c : without_document) {
        g_seen.clear();
        command(desk, c.id);
        EXPECT_EQ(g_seen, std::vector<std::string>{c.seen}) << c.id;
    }
    open_doc(desk, "D");
    // The active document now comes first for 21021, 21022 and 21401, and also gets the unlisted
    // 12345. The commands 30001 and kHelpIndex still go to the hooks.
    const Case with_document[] = {{21021, "D command 21021"}, {21022, "D command 21022"},
                                  {21401, "D command 21401"}, {30001, "file 30001"},
                                  {kHelpIndex, "help 21341"},  {12345, "D command 12345"}};
    for (const Case& c : with_document) {
        g_seen.clear();
        command(desk, c.id);
        EXPECT_EQ(g_seen, std::vector<std::string>{c.seen}) << c.id;
    }
}

TEST_F(DeskTest, WindowMenuCommands) {
    const HWND desk = open_desk();
    const HWND a = open_doc(desk, "A");
    const HWND b = open_doc(desk, "B");
    command(desk, MDI_CMD_TILE);
    // The positions are taken relative to the MDI client, the documents' parent.
    const RECT ra = in_frame(mdi_client(), a), rb = in_frame(mdi_client(), b);
    EXPECT_NE(ra.left, rb.left) << "tiled side by side";
    command(desk, MDI_CMD_CASCADE);
    EXPECT_NE(in_frame(mdi_client(), a).top, in_frame(mdi_client(), b).top);
    command(desk, MDI_CMD_ARRANGE);
    // The result tells whether a child is left, so 0 is the success here.
    EXPECT_EQ(mdi_close_all(desk), 0) << "nothing refuses: no child is left";
    EXPECT_FALSE(IsWindow(a));
    EXPECT_FALSE(IsWindow(b));
    EXPECT_EQ(mdi_is_frame(desk), 1);
    EXPECT_EQ(mdi_is_child(desk), 0);
    command(desk, MDI_CMD_EXIT);
    EXPECT_FALSE(IsWindow(desk));
}

TEST_F(DeskTest, ActivationHandsOverMenuAndAccelerators) {
    const HWND desk = open_desk();
    // Read before a document is opened, because activation replaces the frame's menu.
    const HMENU desk_menu = GetMenu(desk);
    const HACCEL desk_keys = win_record(desk)->accelerators;
    const HWND a = open_doc(desk, "A");
    EXPECT_EQ(mdi_is_child(a), 1);
    EXPECT_EQ(GetMenu(desk), win_record(a)->menu);
    EXPECT_EQ(app_main_accelerators(), win_record(a)->accelerators);
    // Only the menu and keys change hands; the main window remains the frame.
    EXPECT_EQ(app_main_window(), desk);
    const HWND b = open_doc(desk, "B");
    EXPECT_EQ(app_main_accelerators(), win_record(b)->accelerators);
    // The remaining document becomes active again and its keys must follow.
    DestroyWindow(b);
    EXPECT_EQ(app_main_accelerators(), win_record(a)->accelerators);
    SendMessageA(mdi_client(), WM_MDIDESTROY, static_cast<WPARAM>(a), 0);
    EXPECT_EQ(GetMenu(desk), desk_menu) << "the last document gone: the frame's own menu";
    EXPECT_EQ(app_main_accelerators(), desk_keys);
    // One reference is left, so the changes of menu have neither added one nor dropped the frame's
    // own.
    EXPECT_EQ(menu_cache_count(desk_menu), 1);
}

}  // namespace
