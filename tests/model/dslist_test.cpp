// The list binding on an owner-drawn list box: item texts, adding with a typed position, moving
// a row by its order number, deleting, moving up and down, change detection against the snapshot.
#include <string>
#include <vector>

#include "framework/window/dlg.h"
#include "model/dslist.h"
#include "platform/user/user.h"
#include "support/model_env.h"

namespace {

constexpr int kList = 101;
constexpr int kOrderEdit = 104;
constexpr int kNameEdit = 105;
constexpr int kCodeEdit = 106;

LRESULT host_proc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (dslist_on_owner_draw(w, m, wp, lp)) return 1;
    return DefWindowProcA(w, m, wp, lp);
}

class ListBinding : public ModelEnv {
protected:
    void SetUp() override {
        ModelEnv::SetUp();
        WNDCLASSA wc{};
        wc.lpfnWndProc = host_proc;
        wc.lpszClassName = "ListHost";
        RegisterClassA(&wc);
        dialog_ = CreateWindowExA(0, "ListHost", "host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 500, 400, 0, 0, 0, nullptr);
        CreateWindowExA(0, "ListBox", "", WS_CHILD | WS_VISIBLE | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOTIFY, 0, 0, 400, 200,
                        dialog_, static_cast<HMENU>(kList), 0, nullptr);
        for (int id : {kOrderEdit, kNameEdit, kCodeEdit})
            CreateWindowExA(0, "Edit", "", WS_CHILD | WS_VISIBLE, 0, 200 + 25 * (id - kOrderEdit), 100, 20, dialog_,
                            static_cast<HMENU>(id), 0, nullptr);
    }
    void TearDown() override {
        if (ds_) {
            dlg_unbind(GetDlgItem(dialog_, kList));
            ds_destroy(ds_);
        }
        DestroyWindow(dialog_);
        ModelEnv::TearDown();
    }
    // number (order, bound to 104 when asked), name (105), code (106); rows "N<i>" / codes given.
    void bind(const std::vector<std::string>& codes, bool order_bound, int sort_column) {
        const DatasetColumnSpec layout[] = {{"Number", CT_ORDER, 0}, {"Name", CT_TEXT, 30}, {"Code", CT_TEXT, 20}};
        ds_ = ds_create_layout(layout);
        const int display[] = {16, 120, 120};
        const int links[] = {order_bound ? kOrderEdit : 0, kNameEdit, kCodeEdit};
        for (int i = 0; i < 3; ++i) {
            ds_column(ds_, i)->display_width = display[i];
            ds_column(ds_, i)->link = links[i];
        }
        for (std::size_t i = 0; i < codes.size(); ++i) {
            DatasetRow* r = ds_row_new(ds_);
            ds_row_set_text(r, 1, ("N" + std::to_string(i)).c_str());
            ds_row_set_text(r, 2, codes[i].c_str());
            ds_append_row(ds_, r);
        }
        ds_renumber(ds_, 0);
        ds_->sort_column = sort_column;
        if (sort_column >= 0) ds_sort(ds_);
        dslist_attach(dialog_, kList, ds_);
    }
    std::string items() {
        std::string all;
        const int n = static_cast<int>(SendDlgItemMessageA(dialog_, kList, LB_GETCOUNT, 0, 0));
        for (int i = 0; i < n; ++i) {
            char text[8] = {};
            SendDlgItemMessageA(dialog_, kList, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
            all += text;
        }
        return all;
    }
    // The rows as "number:name" separated by blanks.
    std::string rows() {
        std::string all;
        for (int i = 0; i < ds_row_count(ds_); ++i) {
            char number[16], name[40];
            ds_cell_text(ds_, i, 0, number, 15);
            ds_cell_text(ds_, i, 1, name, 39);
            all += (i ? " " : "") + std::string(number) + ":" + name;
        }
        return all;
    }
    int selection() { return static_cast<int>(SendDlgItemMessageA(dialog_, kList, LB_GETCURSEL, 0, 0)); }
    void type(int id, const char* text) { SetDlgItemTextA(dialog_, id, text); }

    HWND dialog_ = 0;
    Dataset* ds_ = nullptr;
};

TEST_F(ListBinding, ItemsHoldTheSortColumnsFirstCharacter) {
    bind({"ORDERS", "CLIENTS", "ITEMS"}, false, 2);
    EXPECT_EQ("CIO", items());
    char text[2];
    dslist_item_text_at(text, ds_, 2);
    EXPECT_STREQ("O", text);
    dslist_item_text_at(text, ds_, 3);
    EXPECT_STREQ("", text);
    ds_->sort_column = -1;  // unsorted: the first column that is not the order column
    dslist_item_text_at(text, ds_, 0);
    EXPECT_STREQ("N", text);
}

TEST_F(ListBinding, AddingTakesTheTypedPositionInAnUnsortedList) {
    bind({"A", "B", "C", "D", "E"}, true, -1);
    type(kOrderEdit, "2");
    type(kNameEdit, "New");
    ASSERT_EQ(1, dslist_add_row(dialog_, kList));
    EXPECT_EQ("1:N0 2:New 3:N1 4:N2 5:N3 6:N4", rows());
    EXPECT_EQ(1, selection());
    EXPECT_EQ(ROW_NEW, ds_row(ds_, 1)->flags);
    // Out of range: the message, and nothing added (the new row is freed).
    script("answer ok\n");
    type(kOrderEdit, "8");
    ASSERT_EQ(1, dslist_add_row(dialog_, kList));
    EXPECT_EQ(6, ds_row_count(ds_));
    ASSERT_FALSE(log().empty());
    EXPECT_EQ("box   - Error  | Value must be between 1 and 7. | ok", log().back());
    EXPECT_EQ(6, static_cast<int>(SendDlgItemMessageA(dialog_, kList, LB_GETCOUNT, 0, 0)));
}

TEST_F(ListBinding, AddingToASortedListGoesWhereTheSortPutsIt) {
    bind({"B", "D", "F"}, true, 2);
    type(kOrderEdit, "1");
    type(kCodeEdit, "E");
    ASSERT_EQ(1, dslist_add_row(dialog_, kList));
    EXPECT_EQ("BDEF", items());
    EXPECT_EQ(2, selection());
}

TEST_F(ListBinding, UpdatingWithATypedOrderMovesTheRow) {
    bind({"A", "B", "C", "D", "E", "F"}, true, -1);
    dslist_show_row(dialog_, kList, 3);
    type(kOrderEdit, "2");
    ASSERT_EQ(1, dslist_update_current(dialog_, kList));
    EXPECT_EQ("1:N0 2:N3 3:N1 4:N2 5:N4 6:N5", rows());
    EXPECT_EQ(1, selection());
    EXPECT_EQ("NNNNNN", items());  // unsorted: the names' first characters
}

TEST_F(ListBinding, DeletingAndMovingKeepASensibleSelection) {
    bind({"A", "B", "C", "D"}, false, -1);
    dslist_show_row(dialog_, kList, 3);
    dslist_delete_current(dialog_, kList);  // the last: the one before is selected
    EXPECT_EQ(2, selection());
    dslist_show_row(dialog_, kList, 0);
    dslist_delete_current(dialog_, kList);  // another: the same index
    EXPECT_EQ(0, selection());
    EXPECT_EQ("1:N1 2:N2", rows());
    EXPECT_EQ(2, ds_removed_count(ds_));
    EXPECT_EQ(1, dslist_has_changes(dialog_, kList));
    // Up from the first and down from the last do nothing.
    EXPECT_EQ(1, dslist_move_up(dialog_, kList));
    EXPECT_EQ("1:N1 2:N2", rows());
    EXPECT_EQ(1, dslist_move_down(dialog_, kList));
    EXPECT_EQ("1:N2 2:N1", rows());
    EXPECT_EQ(1, selection());
    EXPECT_EQ(1, dslist_move_down(dialog_, kList));
    EXPECT_EQ("1:N2 2:N1", rows());
}

TEST_F(ListBinding, ChangesAreDetectedAgainstTheSnapshot) {
    bind({"A", "B"}, false, -1);
    dslist_show_row(dialog_, kList, 1);
    EXPECT_EQ(0, dslist_controls_changed(dialog_, kList));
    dslist_mark_changed(dialog_, kList);
    EXPECT_EQ(1, dslist_controls_changed(dialog_, kList));
    EXPECT_EQ(0, dslist_control_changed(dialog_, kList, kCodeEdit));
    type(kCodeEdit, "Z");
    EXPECT_EQ(1, dslist_control_changed(dialog_, kList, kCodeEdit));
    EXPECT_EQ(0, dslist_control_changed(dialog_, kList, kNameEdit));
    EXPECT_EQ(0, dslist_has_changes(dialog_, kList));
    dslist_update_current(dialog_, kList);
    EXPECT_EQ(1, dslist_has_changes(dialog_, kList));
    EXPECT_EQ(0, dslist_controls_changed(dialog_, kList));
    int object = 0;
    dslist_set_current_object(dialog_, kList, &object);
    EXPECT_EQ(&object, dslist_current_object(dialog_, kList));
}

TEST_F(ListBinding, LinesAreDrawnFromTheDataset) {
    bind({"ORDERS"}, false, -1);
    UpdateWindow(dialog_);  // draws through WM_DRAWITEM without the item's text
    DRAWITEMSTRUCT item{};
    EXPECT_EQ(0, dslist_on_owner_draw(dialog_, WM_SIZE, 0, reinterpret_cast<LPARAM>(&item)));
    MEASUREITEMSTRUCT measure{};
    measure.CtlType = ODT_LISTBOX;
    EXPECT_EQ(1, dslist_on_owner_draw(dialog_, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&measure)));
    EXPECT_GT(measure.itemHeight, 0u);
}

}  // namespace
