// Menus: the counted cache, bitmap items, the system menu's accessories, check and enable by
// command id, and submenu copies.
#include <string>
#include <utility>
#include <vector>

#include "framework/base/appval.h"
#include "framework/draw/bitmap.h"
#include "framework/window/menu.h"
#include "framework/window/support/win_env.h"
#include "framework/window/wclass.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/resource.h"
#include "platform/user/user.h"

namespace {

// Menu 131: two popups; "#bmp" items on the first level and inside a nested popup.
constexpr MenuTemplateItem kMenu131[] = {
    {MF_POPUP, 0, "&File"},
    {0, 100, "&New"},
    {0, 101, "#BMP BTN_SAVE"},
    {MF_GRAYED | MF_END, 102, "#bmp missing"},
    {MF_POPUP | MF_END, 0, "&Tools"},
    {MF_POPUP, 0, "Nested"},
    {MF_END, 103, "#bmp BTN_SAVE"},
    {MF_SEPARATOR, 0, nullptr},
    {MF_CHECKED | MF_GRAYED, 104, "Check"},
    {MF_END, 105, "#bmpBTN_SAVE"},
};

std::string item_text(HMENU menu, int pos) {
    char text[128] = {};
    GetMenuStringA(menu, static_cast<UINT>(pos), text, sizeof text, MF_BYPOSITION);
    return text;
}

// "text/id/state" for every item of a menu, popups as "text{...}".
std::string describe(HMENU menu) {
    std::string out;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        if (i) out += ",";
        const UINT state = GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
        if (state & MF_POPUP) {
            out += item_text(menu, i) + "{" + describe(GetSubMenu(menu, i)) + "}";
            continue;
        }
        if (state & MF_SEPARATOR) {
            out += "-";
            continue;
        }
        out += item_text(menu, i) + "/" + std::to_string(GetMenuItemID(menu, i));
        if (state & MF_CHECKED) out += "/checked";
        if (state & MF_GRAYED) out += "/grey";
    }
    return out;
}

class FrameworkMenuTest : public WinEnv {
protected:
    void SetUp() override {
        WinEnv::SetUp();
        const PlatformResource r{nullptr, 4, nullptr, 131, kMenu131, sizeof kMenu131};
        platform_register_resources(&r, 1);
    }
    // Menus do not own their bitmaps: the cache's references stay until it is emptied.
    void TearDown() override {
        bmp_cache_free_all();
        WinEnv::TearDown();
    }
};

TEST_F(FrameworkMenuTest, CachedMenusAreCountedAndDestroyedWithTheirLastUser) {
    const HMENU menu = menu_load("131");
    ASSERT_NE(menu, 0u);
    EXPECT_EQ(menu_load_by_id(131), menu);  // one cached menu for the number and its text
    EXPECT_EQ(menu_cache_count(menu), 2);
    EXPECT_EQ(menu_release(menu), 1);
    EXPECT_TRUE(IsMenu(menu));
    EXPECT_EQ(menu_release(menu), 1);
    EXPECT_FALSE(IsMenu(menu));
    EXPECT_EQ(menu_cache_count(menu), 0);

    // After its last release the name loads a new menu.
    const HMENU again = menu_load("131");
    EXPECT_TRUE(IsMenu(again));
    EXPECT_EQ(menu_cache_count(again), 1);
    menu_release(again);

    EXPECT_EQ(menu_load("132"), 0u);  // missing resource: nothing cached
    EXPECT_EQ(menu_load(nullptr), 0u);
    EXPECT_EQ(menu_release(0), 0);

    // A menu that never came from the cache is destroyed at once.
    const HMENU own = CreateMenu();
    EXPECT_EQ(menu_release(own), 1);
    EXPECT_FALSE(IsMenu(own));
}

TEST_F(FrameworkMenuTest, BitmapMarkersBecomeBitmapItemsOfTheBitmapCache) {
    const HMENU menu = menu_load_by_id(131);
    ASSERT_NE(menu, 0u);
    const HMENU file = GetSubMenu(menu, 0);
    const HMENU tools = GetSubMenu(menu, 1);
    const HMENU nested = GetSubMenu(tools, 0);

    // The upper-case marker converts; the item keeps its id and position.
    EXPECT_NE(GetMenuState(file, 1, MF_BYPOSITION) & MF_BITMAP, 0u);
    EXPECT_EQ(GetMenuItemID(file, 1), 101u);
    EXPECT_NE(GetMenuState(nested, 0, MF_BYPOSITION) & MF_BITMAP, 0u);
    EXPECT_EQ(GetMenuItemID(nested, 0), 103u);
    // A missing bitmap, or a marker without its blank, leaves the text item.
    EXPECT_EQ(GetMenuState(file, 2, MF_BYPOSITION) & MF_BITMAP, 0u);
    EXPECT_EQ(item_text(file, 2), "#bmp missing");
    EXPECT_EQ(item_text(tools, 3), "#bmpBTN_SAVE");
    EXPECT_EQ(GetMenuItemCount(file), 3);
    // Both items show the one cached bitmap, a reference each; the missing name left no row.
    EXPECT_EQ(bmp_cache_count("BTN_SAVE"), 2);
    EXPECT_EQ(bmp_cache_count("missing"), 0);
    EXPECT_EQ(bmp_cache_size(), 1);
    menu_release(menu);
}

TEST_F(FrameworkMenuTest, CheckAndEnableByCommandId) {
    const HMENU menu = menu_load("131");
    EXPECT_NE(menu_is_checked(menu, 104), 0u);
    menu_uncheck(menu, 104);
    EXPECT_EQ(menu_is_checked(menu, 104), 0u);
    menu_check(menu, 100);
    EXPECT_EQ(menu_is_checked(menu, 100), static_cast<UINT>(MF_CHECKED));
    menu_toggle_check(menu, 100);
    EXPECT_EQ(menu_is_checked(menu, 100), 0u);
    menu_toggle_check(menu, 100);
    menu_toggle_check(menu, 100);
    EXPECT_EQ(menu_is_checked(menu, 100), 0u);  // twice: as it was

    menu_enable(menu, 104);
    EXPECT_EQ(GetMenuState(menu, 104, MF_BYCOMMAND) & (MF_GRAYED | MF_DISABLED), 0u);
    menu_gray(menu, 100);
    EXPECT_EQ(GetMenuState(menu, 100, MF_BYCOMMAND) & (MF_GRAYED | MF_DISABLED), MF_GRAYED | MF_DISABLED);

    EXPECT_EQ(menu_is_checked(menu, 999), 0u);  // no such item
    EXPECT_EQ(menu_is_checked(0, 100), 0u);
    menu_check(0, 100);  // nothing for a null menu
    menu_release(menu);
}

TEST_F(FrameworkMenuTest, SubmenusAreCopiedInOrderAsAPopupOrItemByItem) {
    const HMENU source = menu_load("131");
    const HMENU popup_target = CreateMenu();
    AppendMenuA(popup_target, MF_STRING, 1, "First");
    AppendMenuA(popup_target, MF_STRING, 2, "Last");
    ASSERT_EQ(menu_copy_submenu(popup_target, source, 1, 1, 1), 1);
    EXPECT_EQ(describe(popup_target), "First/1,&Tools{Nested{/103},-,Check/104/checked/grey,#bmpBTN_SAVE/105},Last/2");

    const HMENU flat_target = CreatePopupMenu();
    AppendMenuA(flat_target, MF_STRING, 1, "Only");
    ASSERT_EQ(menu_copy_submenu(flat_target, source, 0, 0, 0), 1);
    EXPECT_EQ(describe(flat_target), "&New/100,/101,#bmp missing/102/grey,Only/1");

    EXPECT_EQ(menu_copy_submenu(flat_target, source, 5, 0, 0), 0);  // no submenu there
    EXPECT_EQ(menu_copy_submenu(0, source, 0, 0, 0), 0);
    const HMENU file = GetSubMenu(source, 0);
    EXPECT_EQ(menu_copy_submenu(flat_target, file, 0, 0, 1), 0);  // a plain item has no submenu

    menu_clear(flat_target);
    EXPECT_EQ(GetMenuItemCount(flat_target), 0);
    DestroyMenu(popup_target);
    DestroyMenu(flat_target);
    menu_release(source);
}

LRESULT plain_proc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return DefWindowProcA(w, m, wp, lp); }

TEST_F(FrameworkMenuTest, SystemMenuOffersTheAccessories) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = plain_proc;
    wc.lpszClassName = "PlainFrame";
    ASSERT_NE(RegisterClassA(&wc), 0);
    const HWND w = CreateWindowA("PlainFrame", "frame", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, 0, 0, 0, nullptr);
    const HMENU sys = GetSystemMenu(w, FALSE);
    const int before = GetMenuItemCount(sys);
    EXPECT_EQ(menu_extend_system_menu(w), 1);
    ASSERT_EQ(GetMenuItemCount(sys), before + 8);
    EXPECT_NE(GetMenuState(sys, static_cast<UINT>(before), MF_BYPOSITION) & MF_SEPARATOR, 0u);
    const std::vector<std::pair<UINT, std::string>> expected = {
        {21001, "Program manager"}, {21002, "File manager"}, {21003, "Print manager"}, {21004, "Clipboard"},
        {21005, "Notepad"},         {21006, "Control panel"}, {21007, "Clock"},
    };
    for (int k = 0; k < 7; ++k) {
        EXPECT_EQ(GetMenuItemID(sys, before + 1 + k), expected[static_cast<std::size_t>(k)].first);
        EXPECT_EQ(item_text(sys, before + 1 + k), expected[static_cast<std::size_t>(k)].second);
    }
    EXPECT_EQ(menu_run_accessory(w, 21000), 0);
    EXPECT_EQ(menu_run_accessory(w, 21008), 0);
}

int make_plain_record(HWND window, EventRecord*) { return win_create_record(window, 0) ? 1 : 0; }
HandlerTable* plain_factory(HWND window) {
    HandlerTable* table = win_create_handler_table(window);
    if (table) table->on_create = make_plain_record;
    return table;
}

TEST_F(FrameworkMenuTest, PickedAccessoryActivatesItsRunningCopy) {
    // A running copy is recognised by its window class: restored and raised, nothing started.
    WNDCLASSA wc{};
    wc.lpfnWndProc = plain_proc;
    wc.lpszClassName = "Notepad";
    ASSERT_NE(RegisterClassA(&wc), 0);
    const HWND notepad = CreateWindowA("Notepad", "Untitled", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100, 0, 0,
                                       0, nullptr);
    ShowWindow(notepad, SW_MINIMIZE);
    ASSERT_EQ(win_register_class("KuvAccessoryFrame", nullptr, nullptr, plain_factory), 1);
    const HWND frame = CreateWindowA("KuvAccessoryFrame", "frame", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, 0, 0,
                                     app_instance(), nullptr);
    menu_extend_system_menu(frame);
    // The frame's default system-command slot routes the pick to the accessories.
    EXPECT_EQ(SendMessageA(frame, WM_SYSCOMMAND, 21005, 0), 1);
    EXPECT_FALSE(IsIconic(notepad));
    EXPECT_TRUE(log().empty());
}

}  // namespace
