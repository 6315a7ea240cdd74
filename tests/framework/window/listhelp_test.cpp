// List box and combo box helpers, the move buttons, and grid controls in place of list boxes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs_env.h"
#include "framework/base/mem.h"
#include "framework/window/listhelp.h"

namespace {

constexpr DWORD kVisible = WS_VISIBLE | WS_TABSTOP;
constexpr int kList = 101, kMulti = 102, kCombo = 103, kGrid = 104;

const DialogItemTemplate kItems[] = {
    {"ListBox", "", kList, 10, 10, 100, 60, kVisible | WS_BORDER | LBS_NOTIFY, 0},
    {"ListBox", "", kMulti, 120, 10, 100, 60, kVisible | WS_BORDER | LBS_MULTIPLESEL, 0},
    {"ComboBox", "", kCombo, 10, 80, 100, 60, kVisible | CBS_DROPDOWNLIST, 0},
    {"MVDataTbl", "", kGrid, 120, 80, 100, 40, kVisible, 0},
    {"Button", "OK", IDOK, 10, 130, 40, 14, kVisible, 0},
    {"Button", "N", LIST_BTN_NEXT, 60, 130, 14, 14, kVisible, 0},
    {"Button", "P", LIST_BTN_PREV, 80, 130, 14, 14, kVisible, 0},
    {"Button", "F", LIST_BTN_FIRST, 100, 130, 14, 14, kVisible, 0},
    {"Button", "L", LIST_BTN_LAST, 120, 130, 14, 14, kVisible, 0},
    {"Button", "U", LIST_BTN_UP, 140, 130, 14, 14, kVisible, 0},
    {"Button", "D", LIST_BTN_DOWN, 160, 130, 14, 14, kVisible, 0},
};
const DialogTemplate kDialog{WS_POPUP | WS_CAPTION, 0, 0, 0, 240, 150, "Lists", nullptr, nullptr, 0, nullptr,
                             kItems, static_cast<int>(std::size(kItems))};

// A stand-in grid: it answers its row count and current row; moves go through the grid operations.
struct FakeGrid {
    int rows = 0;
    int current = -3;
    std::vector<int> moves;
};
FakeGrid g_grid;

LRESULT grid_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == 1054) return g_grid.rows;
    if (message == 1060) return g_grid.current;
    return DefWindowProcA(window, message, wparam, lparam);
}

void grid_goto(HWND, int, int target) {
    g_grid.moves.push_back(target);
    g_grid.current = target;
}

class FrameworkLists : public DialogsEnv {
protected:
    void SetUp() override {
        DialogsEnv::SetUp();
        g_grid = FakeGrid{};
        WNDCLASSA wc{};
        wc.lpfnWndProc = grid_proc;
        wc.lpszClassName = "MVDataTbl";
        RegisterClassA(&wc);
        dialog = make_dialog(kDialog, idle_proc);
        ASSERT_NE(dialog, 0u);
    }

    void fill(int id, std::initializer_list<const char*> items) const {
        for (const char* t : items) listbox_add(dialog, id, t);
    }
    std::string item(int index) const {
        char buf[64] = {};
        SendDlgItemMessageA(dialog, kList, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buf));
        return buf;
    }
    // The enabled state of next, previous, first, last, up, down as a string of 0 and 1.
    std::string buttons() const {
        std::string s;
        for (int id : {LIST_BTN_NEXT, LIST_BTN_PREV, LIST_BTN_FIRST, LIST_BTN_LAST, LIST_BTN_UP, LIST_BTN_DOWN})
            s += IsWindowEnabled(GetDlgItem(dialog, id)) ? '1' : '0';
        return s;
    }

    HWND dialog = 0;
};

TEST_F(FrameworkLists, GetTextNeedsRoomForTheWholeItem) {
    fill(kList, {"abcdef", "abcde"});
    char buf[8] = "zzzzzzz";
    EXPECT_EQ(listbox_get_text(dialog, kList, 0, buf, 5), 0);
    EXPECT_STREQ(buf, "zzzzzzz");  // untouched
    EXPECT_EQ(listbox_get_text(dialog, kList, 1, buf, 5), 1);
    EXPECT_STREQ(buf, "abcde");
    EXPECT_EQ(listbox_get_text(dialog, kList, 2, buf, 7), 0);  // beyond the items
    EXPECT_EQ(listbox_get_text(dialog, kList, 0, buf, 0), 0);
    EXPECT_EQ(listbox_get_text(dialog, kList, 0, nullptr, 7), 0);

    EXPECT_EQ(listbox_current_text(dialog, kList, buf, 7), 0);  // nothing selected
    EXPECT_STREQ(buf, "");
    listbox_select(dialog, kList, 0);
    EXPECT_EQ(listbox_current_text(dialog, kList, buf, 7), 1);
    EXPECT_STREQ(buf, "abcdef");
}

TEST_F(FrameworkLists, ContainsComparesExactlyWithinTheMaxLength) {
    fill(kList, {"Table", "Column"});
    listbox_add(dialog, kList, nullptr);  // nothing
    EXPECT_EQ(listbox_contains(dialog, kList, "Column", 6), 1);
    EXPECT_EQ(listbox_contains(dialog, kList, "column", 6), 0);  // case counts
    EXPECT_EQ(listbox_contains(dialog, kList, "Column", 5), 0);  // longer items never match
    EXPECT_EQ(listbox_contains(dialog, kList, nullptr, 6), 0);
    EXPECT_EQ(SendDlgItemMessageA(dialog, kList, LB_GETCOUNT, 0, 0), 2);

    script("answer ok\n");  // the out-of-memory box: the text counts as not found
    platform_set_alloc_failure([](std::size_t) { return true; });
    EXPECT_EQ(listbox_contains(dialog, kList, "Table", 5), 0);
    platform_set_alloc_failure(nullptr);
    ASSERT_EQ(log().size(), 2u);  // its beep and the box
}

TEST_F(FrameworkLists, SelectKeepsThePreviousSelectionWhenItFails) {
    fill(kList, {"a", "b", "c"});
    EXPECT_EQ(listbox_selection(dialog, kList), -1);
    EXPECT_EQ(listbox_select(dialog, kList, 1), 1);
    EXPECT_EQ(listbox_select(dialog, kList, 3), 0);
    EXPECT_EQ(listbox_selection(dialog, kList), 1);
    EXPECT_EQ(listbox_select(dialog, kList, -1), 0);
    EXPECT_EQ(listbox_selection(dialog, kList), 1);

    listbox_insert(dialog, kList, 0, "first");
    EXPECT_EQ(item(0), "first");
    // The prefix search starts after the first item, wraps around and ignores case.
    fill(kList, {"Beta"});
    EXPECT_EQ(listbox_select_prefix(dialog, kList, "FI"), 0);
    EXPECT_EQ(listbox_select_prefix(dialog, kList, "b"), 2);
    EXPECT_EQ(listbox_select_prefix(dialog, kList, "zz"), 2);  // no match: unchanged
}

TEST_F(FrameworkLists, Replace) {
    fill(kList, {"a", "b", "c"});
    EXPECT_EQ(listbox_replace(dialog, kList, 3, "x"), 0);  // at the count: nothing changes
    EXPECT_EQ(listbox_replace(dialog, kList, 1, nullptr), 0);
    EXPECT_EQ(SendDlgItemMessageA(dialog, kList, LB_GETCOUNT, 0, 0), 3);
    EXPECT_EQ(listbox_replace(dialog, kList, 1, "B"), 1);
    EXPECT_EQ(item(1), "B");
    EXPECT_EQ(listbox_replace_current(dialog, kList, "x"), 0);  // nothing selected
    listbox_select(dialog, kList, 2);
    EXPECT_EQ(listbox_replace_current(dialog, kList, "C"), 1);
    EXPECT_EQ(item(2), "C");
    EXPECT_EQ(listbox_replace_batch(dialog, kList, 0, "A"), 1);
    EXPECT_EQ(item(0), "A");
    EXPECT_EQ(SendDlgItemMessageA(dialog, kList, LB_GETCOUNT, 0, 0), 3);
}

TEST_F(FrameworkLists, MultipleSelection) {
    fill(kMulti, {"a", "b", "c", "d"});
    EXPECT_EQ(listbox_sel_count(dialog, kMulti), 0);
    EXPECT_EQ(listbox_sel_items(dialog, kMulti), nullptr);
    SendDlgItemMessageA(dialog, kMulti, LB_SETSEL, TRUE, 1);
    SendDlgItemMessageA(dialog, kMulti, LB_SETSEL, TRUE, 3);
    EXPECT_EQ(listbox_sel_count(dialog, kMulti), 2);
    std::int32_t* items = listbox_sel_items(dialog, kMulti);
    ASSERT_NE(items, nullptr);
    EXPECT_EQ(items[0], 1);
    EXPECT_EQ(items[1], 3);
    EXPECT_EQ(mem_size(items), 8u);
    mem_free(items);
}

TEST_F(FrameworkLists, MoveButtonsFollowTheSelection) {
    struct Case {
        int count;
        int selected;
        const char* enabled;  // next, previous, first, last, up, down
    };
    const Case cases[] = {
        {0, -1, "000000"}, {1, 0, "000000"}, {3, 0, "100101"}, {3, 1, "111111"},
        {3, 2, "011010"},  {3, -1, "111111"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.count) + " items, selected " + std::to_string(c.selected));
        SendDlgItemMessageA(dialog, kList, LB_RESETCONTENT, 0, 0);
        for (int i = 0; i < c.count; ++i) listbox_add(dialog, kList, ("item" + std::to_string(i)).c_str());
        listbox_select(dialog, kList, c.selected);
        listbox_update_move_buttons(dialog, kList);
        EXPECT_EQ(buttons(), c.enabled);
    }
    // Disabling the button that has the focus hands the focus to OK.
    listbox_select(dialog, kList, 1);
    listbox_update_move_buttons(dialog, kList);
    SetFocus(GetDlgItem(dialog, LIST_BTN_NEXT));
    listbox_select(dialog, kList, 2);
    listbox_update_move_buttons(dialog, kList);
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, IDOK));
}

TEST_F(FrameworkLists, MoveSelection) {
    fill(kList, {"a", "b", "c"});
    struct Case {
        int from;
        int button;
        int moved;
        int to;
    };
    const Case cases[] = {
        {0, LIST_BTN_NEXT, 1, 1},  {2, LIST_BTN_NEXT, 0, 2},  {2, LIST_BTN_PREV, 1, 1}, {0, LIST_BTN_PREV, 0, 0},
        {2, LIST_BTN_FIRST, 1, 0}, {0, LIST_BTN_FIRST, 0, 0}, {0, LIST_BTN_LAST, 1, 2}, {2, LIST_BTN_LAST, 0, 2},
        {1, LIST_BTN_UP, 0, 1},    {-1, LIST_BTN_NEXT, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("from " + std::to_string(c.from) + " button " + std::to_string(c.button));
        SendDlgItemMessageA(dialog, kList, LB_SETCURSEL, static_cast<WPARAM>(c.from), 0);
        EXPECT_EQ(listbox_move_selection(dialog, kList, c.button), c.moved);
        EXPECT_EQ(listbox_selection(dialog, kList), c.to);
    }
    SendDlgItemMessageA(dialog, kList, LB_RESETCONTENT, 0, 0);
    fill(kList, {"only"});
    EXPECT_EQ(listbox_move_selection(dialog, kList, LIST_BTN_NEXT), 0);  // fewer than 2 items
}

TEST_F(FrameworkLists, GridInPlaceOfAListBox) {
    const DlgGridOps ops{nullptr, nullptr, grid_goto};
    dlg_set_grid_ops(&ops);
    g_grid.rows = 4;
    g_grid.current = 2;
    EXPECT_EQ(list_item_count(dialog, kGrid), 4);
    EXPECT_EQ(listbox_selection(dialog, kGrid), 2);
    EXPECT_EQ(listbox_select(dialog, kGrid, 3), 1);
    EXPECT_EQ(listbox_move_selection(dialog, kGrid, LIST_BTN_FIRST), 1);
    EXPECT_EQ(g_grid.moves, (std::vector<int>{3, 0}));
    listbox_update_move_buttons(dialog, kGrid);
    EXPECT_EQ(buttons(), "100101");
}

TEST_F(FrameworkLists, Combo) {
    for (const char* t : {"Arial", "Times New Roman", "Arial", "Courier New"}) combo_add(dialog, kCombo, t);
    combo_add(dialog, kCombo, nullptr);
    combo_insert(dialog, kCombo, 0, "Helv");
    EXPECT_EQ(SendDlgItemMessageA(dialog, kCombo, CB_GETCOUNT, 0, 0), 5);
    EXPECT_EQ(combo_contains(dialog, kCombo, "Courier New", 11), 1);
    EXPECT_EQ(combo_contains(dialog, kCombo, "Courier New", 10), 0);

    EXPECT_EQ(combo_select_text(dialog, kCombo, "Arial", 20), 1);  // the first of two equal items
    EXPECT_EQ(combo_selection(dialog, kCombo), 1);
    EXPECT_EQ(combo_select_text(dialog, kCombo, "Times New Roman", 10), -1);  // longer than max: skipped
    EXPECT_EQ(combo_select_text(dialog, kCombo, nullptr, 10), -1);
    EXPECT_EQ(combo_selection(dialog, kCombo), 1);

    EXPECT_EQ(combo_select(dialog, kCombo, 9), 0);
    EXPECT_EQ(combo_selection(dialog, kCombo), 1);
    EXPECT_EQ(combo_select(dialog, kCombo, 4), 1);
    char buf[16] = {};
    EXPECT_EQ(combo_current_text(dialog, kCombo, buf, 15), 1);
    EXPECT_STREQ(buf, "Courier New");
    EXPECT_EQ(combo_get_text(dialog, kCombo, 0, buf, 4), 1);
    EXPECT_STREQ(buf, "Helv");
    EXPECT_EQ(combo_get_text(dialog, kCombo, 2, buf, 4), 0);
}

TEST_F(FrameworkLists, MissingControls) {
    char buf[8] = {};
    EXPECT_EQ(listbox_selection(dialog, 999), -1);
    EXPECT_EQ(listbox_select(dialog, 999, 0), 0);
    EXPECT_EQ(listbox_current_text(dialog, 999, buf, 7), 0);
    EXPECT_EQ(listbox_sel_count(dialog, 999), 0);
    EXPECT_EQ(combo_select_text(dialog, 999, "a", 7), -1);
    EXPECT_EQ(list_item_count(dialog, 999), 0);
}

}  // namespace
