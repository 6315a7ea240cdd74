// Menus, accelerators, list box selection modes, the clipboard, MDI and the file chooser.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/comdlg/comdlg.h"
#include "platform/kernel/memory.h"
#include "platform/user/dlgtemplate.h"
#include "user_fixture.h"

namespace {

// Window procedures are plain functions that cannot reach the fixture, so what they hear goes into
// this shared log. menu_proc and child_proc append a line per message of interest, and a test
// compares the whole list or its last entry. The order of entries is the order of delivery, so the
// log has to be cleared right before the action under test.
std::vector<std::string> g_log;
// Read by menu_proc each time a popup opens; SetUp puts it back to false so that one test's choice
// does not reach the next.
bool g_grey_exit = false;

// Logs the messages a menu pick causes and hands the rest to DefWindowProcA.
LRESULT menu_proc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    switch (m) {
    case WM_INITMENU: g_log.push_back("initmenu"); return 0;
    case WM_INITMENUPOPUP:
        // The low word of lp is the popup's position in its parent menu: &File is the first on the
        // bar, so it logs "initpopup 0".
        g_log.push_back("initpopup " + std::to_string(LOWORD(static_cast<std::uintptr_t>(lp))));
        // Greying happens while the popup opens, after a pick has begun but before the item is
        // chosen, as a program does that updates its menus on demand.
        if (g_grey_exit) EnableMenuItem(static_cast<HMENU>(wp), 101, MF_GRAYED);
        return 0;
    case WM_MENUSELECT:
        // A high word of 0xFFFF means the menu closed, and for a popup the low word is a position
        // rather than an id. Skipping both leaves only real command ids in the log.
        if (HIWORD(wp) != 0xFFFF && !(HIWORD(wp) & MF_POPUP)) g_log.push_back("select " + std::to_string(LOWORD(wp)));
        return 0;
    case WM_COMMAND:
        g_log.push_back("command " + std::to_string(LOWORD(wp)) + "/" + std::to_string(HIWORD(wp)));
        // The quit message lets run_loop return after the first command, so a test can go on to
        // check the log.
        PostQuitMessage(0);
        return 0;
    default: return DefWindowProcA(w, m, wp, lp);
    }
}

// The tree is written flat, depth first: an MF_POPUP item is followed by its own items, and MF_END
// marks the last item of a level. &File thus holds 100, the separator and 101; &Help carries both
// flags because it ends the bar and also opens a level, which 102 fills alone.
constexpr MenuTemplateItem kMenu[] = {
    {MF_POPUP, 0, "&File"},
    {0, 100, "&Open...\tCtrl+O"},
    {MF_SEPARATOR, 0, nullptr},
    {MF_END, 101, "E&xit"},
    {MF_POPUP | MF_END, 0, "&Help"},
    {MF_END, 102, "&About"},
};

// Gives each test a visible main window with the kMenu bar, &File at position 0 and &Help at
// position 1, and an empty log.
class MenuTest : public UserTest {
protected:
    void SetUp() override {
        UserTest::SetUp();
        g_log.clear();
        g_grey_exit = false;
        register_test_class("MenuWin", menu_proc);
        menu_ = LoadMenuIndirectA(kMenu);
        window_ = CreateWindowExA(0, "MenuWin", "Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200, 0, menu_, 0, nullptr);
        MSG m;
        while (PeekMessageA(&m, 0, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
        // Creating and showing the window may log messages of its own; they are drained first and
        // dropped here so that tests see only what they cause.
        g_log.clear();
    }
    HMENU menu_ = 0;
    HWND window_ = 0;
};

TEST_F(MenuTest, TemplateBuildsTheMenuTree) {
    EXPECT_EQ(GetMenuItemCount(menu_), 2);
    const HMENU file = GetSubMenu(menu_, 0);
    EXPECT_EQ(GetMenuItemCount(file), 3);
    EXPECT_EQ(GetMenuItemID(file, 2), 101u);
    // A popup has no command id, which the call reports as all bits set.
    EXPECT_EQ(GetMenuItemID(menu_, 0), 0xFFFFFFFFu);
    char text[32];
    // The search by command goes down from the bar into the popups. The result is the length
    // without the terminator, and the ampersand counts: "E&xit" is 5.
    EXPECT_EQ(GetMenuStringA(menu_, 101, text, sizeof text, MF_BYCOMMAND), 5);
    EXPECT_STREQ(text, "E&xit");
    // The return value is the state before the call, so 0 means the item was unchecked.
    EXPECT_EQ(CheckMenuItem(menu_, 100, MF_CHECKED), 0u);
    EXPECT_EQ(GetMenuState(menu_, 100, MF_BYCOMMAND) & MF_CHECKED, MF_CHECKED);
    EXPECT_EQ(GetMenuState(menu_, 1, MF_BYPOSITION) >> 8, 1u);  // a popup's state holds its item count
    EXPECT_TRUE(DeleteMenu(menu_, 102, MF_BYCOMMAND));
    EXPECT_EQ(GetMenuState(menu_, 102, MF_BYCOMMAND), 0xFFFFFFFFu);
}

TEST_F(MenuTest, ScriptedPickSendsTheMenuSequence) {
    script_load_text("menu 101\n");
    run_loop();
    // The trailing 0 is the high word of WM_COMMAND, which marks a menu pick; an accelerator gives
    // 1.
    const std::vector<std::string> expected{"initmenu", "initpopup 0", "select 101", "command 101/0"};
    EXPECT_EQ(g_log, expected);
}

TEST_F(MenuTest, PickOfAnItemGreyedAtInitIsAScriptError) {
    g_grey_exit = true;
    script_load_text("menu 101\n");
    EXPECT_THROW(run_loop(), ScriptExhausted);
}

// DialogBoxIndirectParamA disables its owner while it runs. The dialog procedure never ends the
// dialog, so the call can only be left by the exception raised when the script line finds no
// window to take it.
TEST_F(MenuTest, AWindowDisabledByAModalDialogTakesNoScriptedInput) {
    // Static storage is needed here: the constexpr template below keeps a pointer to this array.
    static constexpr DialogItemTemplate items[] = {{"Button", "OK", IDOK, 4, 4, 40, 14, WS_VISIBLE | BS_DEFPUSHBUTTON, 0}};
    static constexpr DialogTemplate tmpl = {WS_POPUP | WS_CAPTION, 0, 0, 0, 60, 30, "Modal", nullptr, nullptr, 0, nullptr, items, 1};
    // Nor can its controls be reached.
    CreateWindowExA(0, "Button", "Go", WS_CHILD | WS_VISIBLE, 0, 0, 40, 20, window_, static_cast<HMENU>(300), 0, nullptr);
    for (const char* script : {"menu 101\n", "click 300\n"}) {
        SCOPED_TRACE(script);
        script_load_text(script);
        EXPECT_THROW(
            DialogBoxIndirectParamA(0, &tmpl, window_, [](HWND, UINT m, WPARAM, LPARAM) -> LRESULT { return m == WM_INITDIALOG; }, 0),
            ScriptExhausted);
        EXPECT_TRUE(g_log.empty());
    }
}

TEST_F(MenuTest, AcceleratorSendsTheCommand) {
    // With FVIRTKEY the 'O' is a key code, not a character, so the script's lower-case "ctrl+o"
    // matches without Shift.
    const ACCEL entries[] = {{FVIRTKEY | FCONTROL, 'O', 100}};
    const HACCEL accel = CreateAcceleratorTableA(entries, 1);
    script_load_text("key ctrl+o\n");
    run_loop(0, accel, window_);
    ASSERT_FALSE(g_log.empty());
    // Only the last entry is compared, so menu messages sent ahead of the command do not matter.
    EXPECT_EQ(g_log.back(), "command 100/1");
    DestroyAcceleratorTable(accel);
}

TEST_F(MenuTest, ListBoxSelectionModes) {
    struct Case {
        DWORD style;
        bool multi;
    };
    // The same three strings go through each selection mode. LBS_SORT orders them Apple 0, fig 1,
    // pear 2, and the indexes below rely on that.
    for (const Case c : {Case{LBS_SORT, false}, Case{LBS_SORT | LBS_MULTIPLESEL, true}, Case{LBS_SORT | LBS_EXTENDEDSEL, true}}) {
        SCOPED_TRACE(c.style);
        const HWND lb = CreateWindowExA(0, "ListBox", "", WS_CHILD | WS_VISIBLE | c.style, 0, 0, 100, 100, window_, static_cast<HMENU>(7), 0, nullptr);
        for (const char* t : {"pear", "Apple", "fig"}) SendMessageA(lb, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t));
        char text[16];
        SendMessageA(lb, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(text));
        EXPECT_STREQ(text, "Apple");  // sorted without regard to case
        // A start of -1 searches from the top; "FIG" finds "fig" at index 1.
        EXPECT_EQ(SendMessageA(lb, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("FIG")), 1);
        if (!c.multi) {
            EXPECT_EQ(SendMessageA(lb, LB_SETCURSEL, 2, 0), 2);
            EXPECT_EQ(SendMessageA(lb, LB_GETCURSEL, 0, 0), 2);
            // Index 9 is past the last item, 2, so the call fails.
            EXPECT_EQ(SendMessageA(lb, LB_SETCURSEL, 9, 0), LB_ERR);
            EXPECT_EQ(SendMessageA(lb, LB_GETSELCOUNT, 0, 0), LB_ERR);
        } else {
            // The single-selection and multiple-selection messages exclude each other: each
            // answers LB_ERR on the wrong kind of list.
            EXPECT_EQ(SendMessageA(lb, LB_SETCURSEL, 1, 0), LB_ERR);
            SendMessageA(lb, LB_SETSEL, TRUE, 0);
            SendMessageA(lb, LB_SETSEL, TRUE, 2);
            int items[3] = {};
            EXPECT_EQ(SendMessageA(lb, LB_GETSELITEMS, 3, reinterpret_cast<LPARAM>(items)), 2);
            EXPECT_EQ(items[0], 0);
            EXPECT_EQ(items[1], 2);
            // Index -1 applies the change to the whole list.
            SendMessageA(lb, LB_SETSEL, FALSE, -1);
            EXPECT_EQ(SendMessageA(lb, LB_GETSELCOUNT, 0, 0), 0);
        }
        DestroyWindow(lb);
    }
}

TEST_F(MenuTest, ListAndComboBoxesListADirectory) {
    namespace fs = std::filesystem;
    // The process id keeps test runs at the same time out of each other's directory.
    const fs::path dir = fs::temp_directory_path() / ("user_dir_test_" + std::to_string(getpid()));
    fs::create_directories(dir / "sub");
    for (const char* name : {"A.PDM", "b.pdm", "c.txt", ".hidden.pdm"}) std::ofstream(dir / name) << "x";
    const std::string spec = (dir / "*.pdm").string();
    const HWND list = CreateWindowExA(0, "ListBox", "", WS_CHILD | LBS_SORT, 0, 0, 100, 100, window_, 0, 0, nullptr);
    // Reads the list and then empties it, because LB_DIR adds to what is there; without the reset
    // the next listing would include the last one.
    auto items = [list] {
        std::vector<std::string> out;
        char text[64];
        for (int i = 0; i < SendMessageA(list, LB_GETCOUNT, 0, 0); ++i) {
            SendMessageA(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
            out.emplace_back(text);
        }
        SendMessageA(list, LB_RESETCONTENT, 0, 0);
        return out;
    };
    EXPECT_NE(SendMessageA(list, LB_DIR, DDL_DIRECTORY, reinterpret_cast<LPARAM>(spec.c_str())), LB_ERR);
    // Directories appear in brackets whether or not they match the pattern, while files must match
    // it, without regard to case. The dot file is missing because DDL_HIDDEN was not given.
    EXPECT_EQ(items(), (std::vector<std::string>{"[..]", "[sub]", "A.PDM", "b.pdm"}));
    // DDL_EXCLUSIVE leaves out the ordinary files, so only the bracketed entries remain.
    SendMessageA(list, LB_DIR, DDL_DIRECTORY | DDL_EXCLUSIVE, reinterpret_cast<LPARAM>(spec.c_str()));
    EXPECT_EQ(items(), (std::vector<std::string>{"[..]", "[sub]"}));
    SendMessageA(list, LB_DIR, DDL_HIDDEN, reinterpret_cast<LPARAM>(spec.c_str()));
    EXPECT_EQ(items(), (std::vector<std::string>{".hidden.pdm", "A.PDM", "b.pdm"}));
    EXPECT_EQ(SendMessageA(list, LB_DIR, 0, reinterpret_cast<LPARAM>((dir / "none" / "*.pdm").c_str())), LB_ERR);
    const HWND combo = CreateWindowExA(0, "ComboBox", "", WS_CHILD | CBS_DROPDOWNLIST, 0, 0, 100, 100, window_, 0, 0, nullptr);
    // The result is the index of the last name added; one match gives 0.
    EXPECT_EQ(SendMessageA(combo, CB_DIR, 0, reinterpret_cast<LPARAM>((dir / "*.TXT").c_str())), 0);
    char text[64];
    SendMessageA(combo, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(text));
    EXPECT_STREQ(text, "c.txt");
    fs::remove_all(dir);
}

TEST_F(MenuTest, ClipboardRoundTripOwnsItsData) {
    // Taken before the first allocation, so that the final comparison shows a block left behind or
    // freed twice over.
    const std::size_t blocks = platform_global_block_count();
    const HGLOBAL g = GlobalAlloc(GMEM_MOVEABLE, 6);
    std::memcpy(GlobalLock(g), "hello", 6);
    GlobalUnlock(g);
    ASSERT_TRUE(OpenClipboard(window_));
    EmptyClipboard();
    // From here on the clipboard owns the block, so the test must not free g itself.
    EXPECT_EQ(SetClipboardData(CF_TEXT, g), g);
    const UINT custom = RegisterClipboardFormatA("Morvanta Symbols");
    // Format names are compared without regard to case, so both spellings get one id.
    EXPECT_EQ(RegisterClipboardFormatA("morvanta symbols"), custom);
    CloseClipboard();
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
    // An edit control pastes it.
    const HWND edit = CreateWindowExA(0, "Edit", "", WS_CHILD | WS_VISIBLE, 0, 0, 100, 20, window_, static_cast<HMENU>(8), 0, nullptr);
    SendMessageA(edit, WM_PASTE, 0, 0);
    char text[16];
    GetWindowTextA(edit, text, sizeof text);
    EXPECT_STREQ(text, "hello");
    SendMessageA(edit, EM_SETSEL, 0, 2);
    // Cutting characters 0 to 2 leaves "llo" and puts "he" on the clipboard in place of "hello".
    // The undo below restores only the edit's text, so the block freed at the end is the one with
    // "he".
    SendMessageA(edit, WM_CUT, 0, 0);
    GetWindowTextA(edit, text, sizeof text);
    EXPECT_STREQ(text, "llo");
    SendMessageA(edit, WM_UNDO, 0, 0);
    GetWindowTextA(edit, text, sizeof text);
    EXPECT_STREQ(text, "hello");
    // Emptying frees what the clipboard held.
    OpenClipboard(window_);
    EmptyClipboard();
    CloseClipboard();
    EXPECT_EQ(platform_global_block_count(), blocks);
}

// A metafile picture's record names a metafile of its own: emptying the clipboard, or putting a
// new picture in its place, frees both.
TEST_F(MenuTest, ClipboardFreesThePicturesMetafile) {
    const std::size_t blocks = platform_global_block_count();
    const auto picture = [] {
        const HDC dc = CreateMetaFileA(nullptr);
        Rectangle(dc, 0, 0, 10, 10);
        const HGLOBAL g = GlobalAlloc(GMEM_MOVEABLE, sizeof(METAFILEPICT));
        *static_cast<METAFILEPICT*>(GlobalLock(g)) = METAFILEPICT{8, 100, 100, CloseMetaFile(dc)};
        GlobalUnlock(g);
        return g;
    };
    ASSERT_TRUE(OpenClipboard(window_));
    EmptyClipboard();
    SetClipboardData(CF_METAFILEPICT, picture());
    SetClipboardData(CF_METAFILEPICT, picture());
    // Each picture takes two blocks, the record and its metafile. Two pictures were set, so a
    // count of 2 rather than 4 shows that the second replaced the first completely.
    EXPECT_EQ(platform_global_block_count(), blocks + 2);
    EmptyClipboard();
    CloseClipboard();
    EXPECT_EQ(platform_global_block_count(), blocks);
}

// WM_MDIACTIVATE goes to both children in a switch, with the window being activated in lp;
// comparing it with w tells which side this child is on.
LRESULT child_proc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (m == WM_MDIACTIVATE) {
        char text[32];
        GetWindowTextA(w, text, sizeof text);
        g_log.push_back(std::string(static_cast<HWND>(lp) == w ? "activate " : "deactivate ") + text);
    }
    return DefMDIChildProcA(w, m, wp, lp);
}

TEST_F(MenuTest, MdiClientCreatesAndActivatesChildren) {
    register_test_class("Doc", child_proc);
    const HMENU window_menu = GetSubMenu(menu_, 1);
    // Children get ids counting up from 21310, which are also the commands of their entries in the
    // window menu, here the &Help popup.
    CLIENTCREATESTRUCT ccs{window_menu, 21310};
    const HWND client = CreateWindowExA(0, "MDICLIENT", nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 300, 150,
                                        window_, static_cast<HMENU>(1), 0, &ccs);
    ASSERT_TRUE(client);
    MDICREATESTRUCTA mcs{"Doc", "A", 0, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, 0, 0};
    const HWND a = static_cast<HWND>(SendMessageA(client, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&mcs)));
    mcs.szTitle = "B";
    const HWND b = static_cast<HWND>(SendMessageA(client, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&mcs)));
    ASSERT_TRUE(a && b);
    EXPECT_EQ(GetDlgCtrlID(a), 21310);
    EXPECT_EQ(static_cast<HWND>(SendMessageA(client, WM_MDIGETACTIVE, 0, 0)), b);
    // Creating A and B logged activations too; only the switch below is wanted.
    g_log.clear();
    // The window list's command for the first child activates it; the old child hears first.
    DefFrameProcA(window_, client, WM_COMMAND, 21310, 0);
    const std::vector<std::string> expected{"deactivate B", "activate A"};
    EXPECT_EQ(g_log, expected);
    EXPECT_EQ(static_cast<HWND>(SendMessageA(client, WM_MDIGETACTIVE, 0, 0)), a);
    char text[16];
    GetMenuStringA(window_menu, 21311, text, sizeof text, MF_BYCOMMAND);
    // 21311 is 21310 + 1, the second child, and its entry is numbered from 1.
    EXPECT_STREQ(text, "&2 B");
    SendMessageA(client, WM_MDIDESTROY, static_cast<WPARAM>(a), 0);
    EXPECT_FALSE(IsWindow(a));
    EXPECT_EQ(static_cast<HWND>(SendMessageA(client, WM_MDIGETACTIVE, 0, 0)), b);
    // With A gone B moves up from 21311 to 21310, so a child's id is not fixed for its lifetime.
    EXPECT_EQ(GetDlgCtrlID(b), 21310);
}

TEST_F(MenuTest, FileChooserTakesTheScriptedPathAndLogsIt) {
    char file[1024] = "proposal.pdm";
    OPENFILENAMEA ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = window_;
    // Pairs of label and pattern, each ended by a null; the literal's own terminator adds the
    // second null that closes the list.
    ofn.lpstrFilter = "Models (*.pdm)\0*.pdm\0All\0*.*\0";
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = file;
    ofn.nMaxFile = sizeof file;
    ofn.lpstrTitle = "Choose a file";
    ofn.Flags = OFN_HIDEREADONLY;
    // Each call uses up one script line; a line without a path stands for Cancel.
    script_load_text("choose-file /tmp/model.pdm\nchoose-file\n");
    EXPECT_TRUE(GetOpenFileNameA(&ofn));
    EXPECT_STREQ(file, "/tmp/model.pdm");
    // The offset of the file name within the path: "/tmp/" is 5 characters.
    EXPECT_EQ(ofn.nFileOffset, 5);
    EXPECT_FALSE(GetOpenFileNameA(&ofn));
    ASSERT_GE(script_log_lines().size(), 2u);
    EXPECT_EQ(script_log_lines()[0], "file Choose a file | /tmp/model.pdm");
    EXPECT_EQ(script_log_lines()[1], "file Choose a file | cancel");
    // A long path comes back whole when it fits the caller's buffer, and is refused when not.
    const std::string long_path = "/tmp/" + std::string(1100, 'd') + "/model.pdm";
    std::vector<char> big(2048);
    ofn.lpstrFile = big.data();
    ofn.nMaxFile = static_cast<DWORD>(big.size());
    script_load_text(("choose-file " + long_path + "\n").c_str());
    EXPECT_TRUE(GetOpenFileNameA(&ofn));
    EXPECT_EQ(std::string(big.data()), long_path);
    ofn.lpstrFile = file;
    ofn.nMaxFile = sizeof file;
    script_load_text(("choose-file " + long_path + "\n").c_str());
    EXPECT_FALSE(GetOpenFileNameA(&ofn));
    // A plain cancel also returns FALSE; the extended error is what tells the two apart.
    EXPECT_EQ(CommDlgExtendedError(), FNERR_BUFFERTOOSMALL);
    CHOOSECOLORA cc{};
    // ChooseColorA expects the caller to supply room for 16 custom colours.
    COLORREF custom[16] = {};
    cc.lpCustColors = custom;
    script_load_text("choose-color 255 128 0\n");
    EXPECT_TRUE(ChooseColorA(&cc));
    EXPECT_EQ(cc.rgbResult, RGB(255, 128, 0));
}

}  // namespace
