// Owner-drawn list and combo boxes: the parent measures the items (once, or item by item), draws
// them into the control's surface with their state, orders items without texts and hears of
// every item deleted.
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "user_fixture.h"

namespace {

// Creates real list and combo boxes under one parent window whose procedure plays the owner. Each
// message the controls send it is answered with a fixed rule and recorded in a shared global log,
// which the tests compare with what they expect. The fixture empties that log before it creates
// the parent, and a test then adds a control, fills it through messages and pumps so that pending
// painting reaches the log. Tests that look at drawing clear the recorded draws just before
// pumping, so that earlier ones don't count.
struct Drawn {
    UINT id;
    UINT state;
    RECT rc;
};

struct OwnerLog {
    std::vector<std::string> measured;  // "ctl/item/data"
    std::vector<Drawn> drawn;
    std::vector<std::uintptr_t> deleted;  // item data
    int compares = 0;
};
OwnerLog g_owner;

LRESULT owner_proc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    switch (m) {
    case WM_MEASUREITEM: {
        auto* mi = reinterpret_cast<MEASUREITEMSTRUCT*>(lp);
        // The cast makes an item ID of all ones read as -1 in the log rather than as a large
        // unsigned number.
        g_owner.measured.push_back(std::to_string(mi->CtlID) + "/" + std::to_string(static_cast<int>(mi->itemID)) + "/" +
                                   std::to_string(mi->itemData));
        // Fixed lists get rows of 20; variable ones as high as ten times their data.
        mi->itemHeight = mi->CtlID == 11 ? static_cast<UINT>(mi->itemData * 10) : 20;
        return TRUE;
    }
    case WM_DRAWITEM: {
        const auto* di = reinterpret_cast<const DRAWITEMSTRUCT*>(lp);
        // The fields are copied because the structure belongs to the sender and is only good
        // during the message.
        g_owner.drawn.push_back({di->itemID, di->itemState, di->rcItem});
        // Blue for selected and green for the rest, so that a single pixel tells a test which
        // state a row was drawn in.
        const HBRUSH b = CreateSolidBrush((di->itemState & ODS_SELECTED) ? RGB(0, 0, 200) : RGB(0, 200, 0));
        FillRect(di->hDC, &di->rcItem, b);
        DeleteObject(b);
        return TRUE;
    }
    case WM_COMPAREITEM: {
        ++g_owner.compares;
        const auto* ci = reinterpret_cast<const COMPAREITEMSTRUCT*>(lp);
        // Compared rather than subtracted: the data is unsigned, so 10 - 20 would wrap instead of
        // giving a negative order.
        return ci->itemData1 < ci->itemData2 ? -1 : ci->itemData1 > ci->itemData2 ? 1 : 0;
    }
    case WM_DELETEITEM:
        g_owner.deleted.push_back(reinterpret_cast<const DELETEITEMSTRUCT*>(lp)->itemData);
        return TRUE;
    default: return DefWindowProcA(w, m, wp, lp);
    }
}

class OwnerDrawTest : public UserTest {
protected:
    void SetUp() override {
        UserTest::SetUp();
        // Must come before any control is created, since a fixed list asks for its row height
        // during creation.
        g_owner = OwnerLog{};
        register_test_class("Owner", owner_proc);
        parent_ = CreateWindowExA(0, "Owner", "Lists", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, 0, 0, 0, nullptr);
    }
    HWND make(const char* cls, DWORD style, int id, int height = 100) {
        // For a child window the menu argument carries the control ID, which comes back to
        // owner_proc as CtlID.
        return CreateWindowExA(0, cls, "", WS_CHILD | WS_VISIBLE | style, 10, 10, 150, height, parent_, static_cast<HMENU>(id), 0,
                               nullptr);
    }
    HWND parent_ = 0;
};

TEST_F(OwnerDrawTest, FixedRowsAreMeasuredOnceAndDrawnWithTheirState) {
    const HWND list = make("ListBox", LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOTIFY, 10);
    // Control 10, item 0, data 0: the question came while the list was still empty.
    ASSERT_EQ(g_owner.measured, std::vector<std::string>{"10/0/0"});
    EXPECT_EQ(SendMessageA(list, LB_GETITEMHEIGHT, 0, 0), 20);
    for (const char* s : {"CUSTOMER", "ORDERS", "PRODUCT"}) SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    SendMessageA(list, LB_SETCURSEL, 1, 0);
    SetFocus(list);
    g_owner.drawn.clear();
    pump();
    ASSERT_EQ(g_owner.drawn.size(), 3u);
    for (UINT i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(g_owner.drawn[i].id, i);
        EXPECT_EQ(g_owner.drawn[i].rc.top, static_cast<LONG>(20 * i));
        EXPECT_EQ(g_owner.drawn[i].rc.bottom, static_cast<LONG>(20 * i + 20));
        EXPECT_EQ(g_owner.drawn[i].state, i == 1 ? UINT{ODS_SELECTED | ODS_FOCUS} : 0u);
    }
    // The parent's drawing lands in the list box.
    EXPECT_EQ(client_pixel(list, 5, 25), RGB(0, 0, 200));
    EXPECT_EQ(client_pixel(list, 5, 45), RGB(0, 200, 0));
    // The texts are kept, and a click picks the row under the mouse.
    char text[32];
    SendMessageA(list, LB_GETTEXT, 2, reinterpret_cast<LPARAM>(text));
    EXPECT_STREQ(text, "PRODUCT");
    SendMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 45));
    EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 2);
}

TEST_F(OwnerDrawTest, VariableRowsAreMeasuredItemByItem) {
    const HWND list = make("ListBox", LBS_OWNERDRAWVARIABLE, 11);
    EXPECT_TRUE(g_owner.measured.empty()) << "nothing to measure before the first item";
    // Without LBS_HASSTRINGS the list takes the LPARAM as the item's data, not as a pointer to
    // text.
    for (std::uintptr_t data : {3u, 1u, 2u}) SendMessageA(list, LB_ADDSTRING, 0, static_cast<LPARAM>(data));
    EXPECT_EQ(g_owner.measured, (std::vector<std::string>{"11/0/3", "11/1/1", "11/2/2"}));
    RECT r;
    SendMessageA(list, LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&r));
    // Data 3, 1 and 2 give heights 30, 10 and 20, so item 2 starts at 30 + 10 = 40 and ends at 60.
    EXPECT_EQ(r.top, 40);
    EXPECT_EQ(r.bottom, 60);
    // y 35 lies in item 1, from 30 to 40; the low word is the index, the high word tells whether
    // the point is outside.
    EXPECT_EQ(LOWORD(SendMessageA(list, LB_ITEMFROMPOINT, 0, MAKELPARAM(5, 35))), 1);
    g_owner.drawn.clear();
    pump();
    ASSERT_EQ(g_owner.drawn.size(), 3u);
    EXPECT_EQ(g_owner.drawn[1].rc.top, 30);
    EXPECT_EQ(g_owner.drawn[1].rc.bottom, 40);
}

TEST_F(OwnerDrawTest, ItemsWithoutTextsAreOrderedAndDeletedThroughTheParent) {
    const HWND list = make("ListBox", LBS_OWNERDRAWFIXED | LBS_SORT, 12);
    for (std::uintptr_t data : {30u, 10u, 20u}) SendMessageA(list, LB_ADDSTRING, 0, static_cast<LPARAM>(data));
    EXPECT_GT(g_owner.compares, 0);
    std::vector<LRESULT> order;
    for (int i = 0; i < 3; ++i) order.push_back(SendMessageA(list, LB_GETITEMDATA, i, 0));
    EXPECT_EQ(order, (std::vector<LRESULT>{10, 20, 30}));
    EXPECT_EQ(SendMessageA(list, LB_FINDSTRING, static_cast<WPARAM>(-1), 20), 1) << "found by its data";
    // Index 0 is the first in sorted order, data 10, though 30 was added first.
    SendMessageA(list, LB_DELETESTRING, 0, 0);
    EXPECT_EQ(g_owner.deleted, std::vector<std::uintptr_t>{10});
    DestroyWindow(list);
    EXPECT_EQ(g_owner.deleted, (std::vector<std::uintptr_t>{10, 20, 30})) << "the rest when the list goes";
}

TEST_F(OwnerDrawTest, ComboFieldIsDrawnAsTheSelectedItem) {
    const HWND combo = make("ComboBox", CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS, 13, 120);
    for (const char* s : {"Arial", "Courier New"}) SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    SendMessageA(combo, CB_SETCURSEL, 1, 0);
    g_owner.drawn.clear();
    pump();
    ASSERT_FALSE(g_owner.drawn.empty());
    // This refers into the log, so it must not be used after the clear below; the later checks
    // call back() afresh.
    const Drawn& field = g_owner.drawn.back();
    EXPECT_EQ(field.id, 1u);
    EXPECT_TRUE(field.state & ODS_COMBOBOXEDIT);
    EXPECT_FALSE(field.state & ODS_SELECTED) << "highlighted only with the focus";
    SetFocus(combo);
    g_owner.drawn.clear();
    pump();
    ASSERT_FALSE(g_owner.drawn.empty());
    // Masked to these two bits, as the field also carries others such as ODS_COMBOBOXEDIT.
    EXPECT_EQ(g_owner.drawn.back().state & (ODS_SELECTED | ODS_FOCUS), UINT{ODS_SELECTED | ODS_FOCUS});
}

}  // namespace
