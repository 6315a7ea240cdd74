// Recent files: the order of a class's list, the settings keys, which class the frame shows, the
// File-menu items, and paths that do not fit.
#include <string>
#include <vector>

#include "framework/base/appval.h"
#include "framework/base/settings.h"
#include "framework/window/hooks.h"
#include "framework/window/mru.h"
#include "framework/window/support/win_env.h"
#include "platform/kernel/kernel.h"
#include "platform/user/user.h"

namespace {

// Exercises the recent-file lists, which are kept one per window class and reached through global
// functions. The fixture builds a frame and two document windows with the same small File menu,
// then creates the lists. Tests fill a list by adding paths or loading settings keys, then read it
// back through the record, a menu command number, saved keys or the File menu's items. Because the
// lists and the SHIFT state are shared, the order in which classes first get a record decides what
// the frame shows.
constexpr UINT kOpen = 100;
constexpr UINT kExit = 101;

class MruTest : public WinEnv {
protected:
    void SetUp() override {
        WinEnv::SetUp();
        frame = window_with_menu("Frame");
        doc_a = window_with_menu("DocA");
        doc_b = window_with_menu("DocB");
        app_set_accelerators(frame, 0);  // the frame window is the main window
        ASSERT_EQ(mru_lists_create(), 1);
    }
    // The lists are global, so they are freed here to keep one test's classes out of the next.
    void TearDown() override {
        mru_lists_free();
        WinEnv::TearDown();
    }

    // The File popup must be the bar's first entry, because file_menu and the item checks read
    // submenu 0.
    static HWND window_with_menu(const char* cls) {
        const HMENU bar = CreateMenu();
        const HMENU file = CreatePopupMenu();
        AppendMenuA(file, MF_STRING, kOpen, "&Open");
        AppendMenuA(file, MF_STRING, kExit, "E&xit");
        AppendMenuA(bar, MF_POPUP, static_cast<UINT_PTR>(file), "&File");
        return plain_window(cls, WS_OVERLAPPEDWINDOW, 300, 200, nullptr, bar);
    }

    // Copies the strings, so a result stays valid when the record changes later. A null record
    // gives an empty vector, so this helper cannot tell a class without a record from one with an
    // empty list.
    static std::vector<std::string> paths(const RecentFileRecord* r) {
        std::vector<std::string> v;
        if (r)
            for (int i = 0; i < r->count; ++i) v.emplace_back(r->paths[i]);
        return v;
    }
    static std::vector<std::string> file_menu(HWND window) {
        std::vector<std::string> v;
        const HMENU file = GetSubMenu(GetMenu(window), 0);
        for (int i = 0; i < GetMenuItemCount(file); ++i) {
            char text[256] = {};
            // An empty text alone does not mean a separator, so the state bit is checked as well
            // and the item is shown as "-".
            if (GetMenuStringA(file, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION) == 0 &&
                (GetMenuState(file, static_cast<UINT>(i), MF_BYPOSITION) & MF_SEPARATOR))
                v.emplace_back("-");
            else
                v.emplace_back(text);
        }
        return v;
    }
    static void hold_shift(bool down) {
        BYTE keys[256] = {};
        GetKeyboardState(keys);
        // The high bit 0x80 marks a key as down. The other keys keep the state just read.
        keys[VK_SHIFT] = down ? 0x80 : 0;
        SetKeyboardState(keys);
    }

    HWND frame = 0, doc_a = 0, doc_b = 0;
};

using Paths = std::vector<std::string>;

TEST_F(MruTest, MostRecentFirstAndEqualPathsMerged) {
    for (const char* p : {"P1", "P2", "P3", "P4", "P5"}) EXPECT_EQ(mru_add_path(doc_a, p, 0), 1);
    // A list holds four paths, so the fifth add pushes out P1, the oldest.
    EXPECT_EQ(paths(mru_find_for_class("DocA")), (Paths{"P5", "P4", "P3", "P2"}));
    mru_add_path(doc_a, "P3", 0);
    // P3 moves from third place to the front instead of being added twice, so nothing drops off.
    EXPECT_EQ(paths(mru_find_for_class("DocA")), (Paths{"P3", "P5", "P4", "P2"}));
    mru_add_path(doc_a, "p3", 0);  // paths are compared exactly
    EXPECT_EQ(paths(mru_find_for_class("DocA")), (Paths{"p3", "P3", "P5", "P4"}));
    EXPECT_EQ(paths(mru_find_for_class("DocB")), Paths{});
    EXPECT_EQ(mru_current(), nullptr);
}

TEST_F(MruTest, PathsThatDoNotFitAreRefused) {
    // MRU_PATH_FIELD includes the terminating null, so the longest path that fits is one character
    // shorter.
    const std::string longest(MRU_PATH_FIELD - 1, 'a');
    const std::string too_long(MRU_PATH_FIELD, 'b');
    EXPECT_EQ(mru_add_path(doc_a, longest.c_str(), 0), 1);
    EXPECT_EQ(mru_add_path(doc_a, too_long.c_str(), 0), 0);
    // The refused path neither enters the list in shortened form nor pushes out the one already
    // there.
    EXPECT_EQ(paths(mru_find_for_class("DocA")), Paths{longest});
    char out[MRU_PATH_FIELD] = {};
    EXPECT_EQ(mru_path_for_window(doc_a, MRU_FIRST_COMMAND, out), 1);
    EXPECT_EQ(std::string(out), longest);

    // A settings value that does not fit is not loaded either.
    settings_set_string("BFile1", too_long.c_str());
    settings_set_string("BFile2", "short");
    EXPECT_EQ(mru_load_for_class("DocB", "B"), 1);
    // The skipped first key leaves no gap: the second key's path takes the first place.
    EXPECT_EQ(paths(mru_find_for_class("DocB")), Paths{"short"});
}

TEST_F(MruTest, PathForCommand) {
    mru_add_path(doc_a, "one", 0);
    mru_add_path(doc_a, "two", 0);
    struct Case {
        int command;
        int answer;
        const char* path;
    };
    // Command 21401 stands for the first path, so 21402 gives "one", added earlier. 21403 is a
    // valid place with no path in it, while 21400 and 21405 lie just outside the four places.
    const Case cases[] = {{21401, 1, "two"}, {21402, 1, "one"}, {21403, 0, ""}, {21400, 0, ""}, {21405, 0, ""}};
    for (const Case& c : cases) {
        // The buffer starts with other text, so a refused command must empty it to pass.
        char out[MRU_PATH_FIELD] = "stale";
        EXPECT_EQ(mru_path_for_window(doc_a, c.command, out), c.answer) << c.command;
        EXPECT_STREQ(out, c.path) << c.command;
        char by_class[MRU_PATH_FIELD] = "stale";
        // The class name picks the list here, even though the window passed belongs to another
        // class.
        EXPECT_EQ(mru_path_for_class(doc_b, c.command, "DocA", by_class), c.answer) << c.command;
        EXPECT_STREQ(by_class, c.path) << c.command;
    }
    char out[MRU_PATH_FIELD] = "stale";
    EXPECT_EQ(mru_path_for_window(doc_b, 21401, out), 0);
    EXPECT_STREQ(out, "");
    EXPECT_EQ(mru_path_for_window(0, 21401, out), 0);
    EXPECT_EQ(mru_path_for_class(0, 21401, "DocA", out), 0);
}

TEST_F(MruTest, SettingsRoundTrip) {
    settings_set_string("AFile1", "P1");
    settings_set_string("AFile2", "P2");
    EXPECT_EQ(mru_load_for_window(doc_a, "A"), 1);
    // Keys are read in list order, with number 1 the most recent; loading does not reverse them.
    EXPECT_EQ(paths(mru_find_for_class("DocA")), (Paths{"P1", "P2"}));
    EXPECT_EQ(mru_load_for_window(doc_a, "A"), 0) << "loaded once";

    settings_set_string("BFile1", "P1");
    settings_set_string("BFile2", "P1");
    mru_load_for_window(doc_b, "B");
    EXPECT_EQ(paths(mru_find_for_class("DocB")), Paths{"P1"}) << "merged for a window";
    // Remaking the lists drops the merged record, so the class load below starts from nothing.
    mru_lists_free();
    mru_lists_create();
    mru_load_for_class("DocB", "B");
    EXPECT_EQ(paths(mru_find_for_class("DocB")), (Paths{"P1", "P1"})) << "kept for a class";

    EXPECT_EQ(mru_save(doc_a, "A"), 0) << "no record for DocA since the lists were remade";
    settings_set_string("AFile3", "old");
    mru_add_path(doc_a, "P9", 0);
    mru_add_path(doc_a, "P8", 0);
    EXPECT_EQ(mru_save(doc_a, "A"), 1);
    char value[64] = {};
    // Two paths overwrite AFile1 and AFile2, the later add first; AFile3 lies above the count and
    // keeps "old".
    const char* expected[] = {"P8", "P9", "old"};
    for (int i = 0; i < 3; ++i) {
        settings_get_string(("AFile" + std::to_string(i + 1)).c_str(), value, sizeof value, "");
        EXPECT_STREQ(value, expected[i]) << "key " << i + 1 << ": keys above the count stay";
    }
    // After the remake DocB got its record before DocA, so the frame takes DocB's two equal paths.
    // DocA's list would have put "P9" in FFile2.
    EXPECT_EQ(mru_save(frame, "F"), 1) << "no document: the frame saves the first class's list";
    settings_get_string("FFile2", value, sizeof value, "");
    EXPECT_STREQ(value, "P1");
}

TEST_F(MruTest, TheFrameShowsTheFirstOrLastClassWithoutDocuments) {
    // DocA is added first and DocB last, which fixes what the frame finds without and with SHIFT.
    mru_add_path(doc_a, "a.doc", 0);
    mru_add_path(doc_b, "b.doc", 0);
    EXPECT_EQ(mru_find_for_window(frame), mru_find_for_class("DocA"));
    hold_shift(true);
    EXPECT_EQ(mru_find_for_window(frame), mru_find_for_class("DocB"));
    EXPECT_EQ(mru_find_for_window(doc_a), mru_find_for_class("DocA")) << "a document window finds its own";
    hold_shift(false);
    EXPECT_EQ(mru_find_for_window(0), nullptr);
    mru_lists_free();
    EXPECT_EQ(mru_find_for_window(frame), nullptr);
    EXPECT_EQ(mru_lists_free(), 0);
}

TEST_F(MruTest, FileMenuItems) {
    EXPECT_EQ(mru_refresh_menu(doc_a, 0), 0) << "no record yet";
    // The last argument 1 also updates the window's menu; the adds with 0 change only the list.
    mru_add_path(doc_a, "first.doc", 1);
    EXPECT_EQ(file_menu(doc_a), (Paths{"&Open", "&1 first.doc", "-", "E&xit"}));
    mru_add_path(doc_a, "second.doc", 1);
    mru_add_path(doc_a, "third.doc", 1);
    EXPECT_EQ(file_menu(doc_a), (Paths{"&Open", "&1 third.doc", "&2 second.doc", "&3 first.doc", "-", "E&xit"}));
    const HMENU file = GetSubMenu(GetMenu(doc_a), 0);
    // Command numbers follow the place in the list: menu position 1 holds 21401 and position 3
    // holds 21403.
    EXPECT_EQ(GetMenuItemID(file, 1), 21401u);
    EXPECT_EQ(GetMenuItemID(file, 3), 21403u);

    // Another class's shorter list shown in the same menu; then an empty one.
    mru_add_path(doc_b, "b.doc", 0);
    EXPECT_EQ(mru_refresh_menu_for_class(doc_a, GetMenu(doc_a), "DocB"), 1);
    // Going from three paths to one must remove the surplus items but keep a single separator.
    EXPECT_EQ(file_menu(doc_a), (Paths{"&Open", "&1 b.doc", "-", "E&xit"}));
    mru_add_class("Empty");
    // A menu of 0 means the window's own. An empty record still counts as success and takes the
    // separator away too, while a class without a record returns 0.
    EXPECT_EQ(mru_refresh_menu_for_class(doc_a, 0, "Empty"), 1);
    EXPECT_EQ(file_menu(doc_a), (Paths{"&Open", "E&xit"}));
    EXPECT_EQ(mru_refresh_menu_for_class(doc_a, 0, "Missing"), 0);

    // The frame's menu-init default refreshes through the installed service.
    ASSERT_NE(frame_services().mru_refresh_menu, nullptr);
    frame_services().mru_refresh_menu(frame, 0);
    // The frame has no documents and SHIFT is up, so it shows DocA's list, the first class,
    // whatever doc_a's own menu shows now.
    EXPECT_EQ(file_menu(frame), (Paths{"&Open", "&1 third.doc", "&2 second.doc", "&3 first.doc", "-", "E&xit"}));
}

}  // namespace
