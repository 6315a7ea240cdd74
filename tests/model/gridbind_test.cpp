// The grid binding against the real grid control: column mapping and row images, row requests,
// the check protocol around a user's moves, appends that are dropped again, deferred re-sorts,
// going back to a failing field, and appends through the dialog's buttons.
#include <cstring>
#include <string>
#include <vector>

#include "framework/window/dlg.h"
#include "model/gridbind.h"
#include "model/xattr_settings.h"
#include "platform/user/user.h"
#include "support/model_env.h"

namespace {

constexpr int kGrid = 101;
constexpr int kCodeEdit = 105;
constexpr int kLabelEdit = 106;

// The dialog of the tests: answers validation from a switch and logs the binding's messages.
struct Host {
    LRESULT validate = GRID_ROW_VALID;
    std::vector<std::string> log;
};
Host* g_host = nullptr;

LRESULT host_proc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (grid_on_row_request(w, m, wp, reinterpret_cast<GridRowRequest*>(lp))) return 1;
    switch (m) {
    case GBN_VALIDATE: g_host->log.push_back("validate " + std::to_string(lp)); return g_host->validate;
    case GBN_LOADED: g_host->log.push_back("loaded " + std::to_string(lp)); return 0;
    case GBN_STORED: g_host->log.push_back("stored " + std::to_string(lp)); return 0;
    case GBN_REFRESH: g_host->log.push_back("refresh"); return 0;
    case GBN_NEWROW: g_host->log.push_back("newrow"); return 0;
    case WM_COMMAND:
        if (LOWORD(wp) == kGrid) grid_on_notify(w, kGrid, HIWORD(wp));
        return 0;
    default: return DefWindowProcA(w, m, wp, lp);
    }
}

class GridBinding : public ModelEnv {
protected:
    void SetUp() override {
        ModelEnv::SetUp();
        grid_reset_state();
        g_host = &host_;
        WNDCLASSA wc{};
        wc.lpfnWndProc = host_proc;
        wc.lpszClassName = "GridHost";
        RegisterClassA(&wc);
        dialog_ = CreateWindowExA(0, "GridHost", "host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 500, 400, 0, 0, 0, nullptr);
        CreateWindowExA(0, kGridClassName, "", WS_CHILD | WS_VISIBLE | WS_VSCROLL, 0, 0, 400, 200, dialog_, static_cast<HMENU>(kGrid), 0, nullptr);
        CreateWindowExA(0, "Edit", "", WS_CHILD | WS_VISIBLE, 0, 210, 100, 20, dialog_, static_cast<HMENU>(kCodeEdit), 0, nullptr);
        CreateWindowExA(0, "Edit", "", WS_CHILD | WS_VISIBLE, 0, 240, 100, 20, dialog_, static_cast<HMENU>(kLabelEdit), 0, nullptr);
    }
    void TearDown() override {
        if (ds_) {
            dlg_unbind(GetDlgItem(dialog_, kGrid));
            ds_destroy(ds_);
        }
        DestroyWindow(dialog_);
        g_host = nullptr;
        ModelEnv::TearDown();
    }
    // number (order, 18), name (text 30, 90), code (text 20, bound to 105, 60), label (text 80,
    // 118), flag (8): the dictionary's usual layout.
    Dataset* make_dataset() {
        const DatasetColumnSpec layout[] = {
            {"Number", CT_ORDER, 0}, {"Name", CT_TEXT, 30}, {"Code", CT_TEXT, 20}, {"Label", CT_TEXT, 80}, {"Flag", CT_FLAG, 1}};
        Dataset* ds = ds_create_layout(layout);
        const int display[] = {18, 90, 60, 118, 8};
        for (int i = 0; i < 5; ++i) ds_column(ds, i)->display_width = display[i];
        ds_column(ds, 2)->link = kCodeEdit;
        return ds;
    }
    // Prepares, fills and binds a Dataset of n rows "N<i>" / "C<i>" sorted by name.
    void bind(int rows) {
        ds_ = make_dataset();
        grid_prepare(dialog_, kGrid, 0, ds_, 0);
        for (int i = 0; i < rows; ++i) {
            DatasetRow* r = ds_row_new(ds_);
            char text[16];
            std::snprintf(text, sizeof text, "N%02d", i);
            ds_row_set_text(r, 1, text);
            std::snprintf(text, sizeof text, "C%02d", i);
            ds_row_set_text(r, 2, text);
            ds_row_set_flag(r, 4, i % 2);
            ds_append_row(ds_, r);
        }
        ds_renumber(ds_, 0);
        ds_->sort_column = 1;
        ds_sort(ds_);
        dlg_bind(GetDlgItem(dialog_, kGrid), ds_, nullptr);
        grid_fill(dialog_, kGrid);
        host_.log.clear();
    }
    LRESULT gsend(UINT m, WPARAM wp = 0, LPARAM lp = 0) { return SendDlgItemMessageA(dialog_, kGrid, m, wp, lp); }
    void user_type(int col, const char* text) { gsend(GM_USERTYPE, static_cast<WPARAM>(col), reinterpret_cast<LPARAM>(text)); }
    void user_move(int row) { gsend(GM_USERMOVE, static_cast<WPARAM>(gsend(GM_GETCURCOL)), row); }
    std::string cell(int row, int column) {
        char text[100];
        ds_cell_text(ds_, row, column, text, 99);
        return text;
    }
    std::string control(int id) {
        char text[100];
        GetDlgItemTextA(dialog_, id, text, sizeof text);
        return text;
    }
    using Log = std::vector<std::string>;

    Host host_;
    HWND dialog_ = 0;
    Dataset* ds_ = nullptr;
};

TEST_F(GridBinding, ShownColumnsMapAndPack) {
    bind(3);
    EXPECT_EQ(1, grid_column_to_ds(ds_, 0));
    EXPECT_EQ(4, grid_column_to_ds(ds_, 3));
    EXPECT_EQ(7, grid_column_to_ds(ds_, 7));  // beyond the shown ones: itself
    EXPECT_EQ(-1, grid_column_from_ds(ds_, 0));
    EXPECT_EQ(2, grid_column_from_ds(ds_, 3));
    EXPECT_EQ(-1, grid_column_from_ds(ds_, 5));
    EXPECT_EQ(31 + 21 + 81 + 4, grid_image_size(dialog_, kGrid));
    EXPECT_EQ(4, gsend(GM_GETROWCOUNT) + 1);  // 3 rows
    // The grid learnt the columns: their names and the flag read through the image.
    char name[36];
    gsend(GM_GETCOLUMNNAME, 1, reinterpret_cast<LPARAM>(name));
    EXPECT_STREQ("Code", name);
    std::uint8_t image[200] = {};
    ASSERT_EQ(1, grid_pack_row(0, image, ds_row(ds_, 1)));
    std::int32_t flag = 0;
    std::memcpy(&flag, image + 31 + 21 + 81, 4);
    EXPECT_EQ(1, flag);
    EXPECT_EQ("1", cell(1, 4));
    EXPECT_STREQ("N01", reinterpret_cast<char*>(image));
    EXPECT_STREQ("C01", reinterpret_cast<char*>(image + 31));
    // grid_fill loaded row 0 into the bound control.
    EXPECT_EQ("C00", control(kCodeEdit));
}

// The captions the grid is told, caught on their way to it.
std::vector<std::string>* g_captions = nullptr;
WNDPROC g_grid_proc = nullptr;
LRESULT caption_spy(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (m == GM_ADDCOLUMN && g_captions) g_captions->push_back(reinterpret_cast<const GridColumnDef*>(lp)->caption);
    return CallWindowProcA(g_grid_proc, w, m, wp, lp);
}

TEST_F(GridBinding, ColumnsAreHeadedWithTheTextsGivenElseTheirNames) {
    // One text per Dataset column, the hidden order column included; a null or a missing one
    // leaves the column's name.
    std::vector<std::string> captions;
    g_captions = &captions;
    const HWND grid = GetDlgItem(dialog_, kGrid);
    g_grid_proc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(grid, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&caption_spy)));
    ds_ = make_dataset();
    static constexpr const char* kHeaders[] = {"No", "Nom", nullptr, "Libell\xE9"};
    grid_prepare(dialog_, kGrid, ds_, kHeaders);
    grid_prepare(dialog_, kGrid, 0, ds_, 0);
    SetWindowLongPtrA(grid, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_grid_proc));
    g_captions = nullptr;
    EXPECT_EQ((std::vector<std::string>{"Nom", "Code", "Libell\xE9", "Flag", "Name", "Code", "Label", "Flag"}),
              captions);
    char name[36];
    gsend(GM_GETCOLUMNNAME, 0, reinterpret_cast<LPARAM>(name));
    EXPECT_STREQ("Name", name) << "the names stay the columns'";
}

TEST_F(GridBinding, RowRequestsSupplyTheRowTheyName) {
    struct Case {
        UINT message;
        int rows;
        int index;
        int used;    // index written back
        int result;  // 0 or -28
    };
    const Case cases[] = {
        {GRQ_ROW, 10, 3, 3, 0},        {GRQ_ROW, 10, -1, -1, GRQ_OUTSIDE}, {GRQ_ROW, 10, 10, 10, GRQ_OUTSIDE},
        {GRQ_FIRST, 10, 7, 0, 0},      {GRQ_LAST, 10, 0, 9, 0},            {GRQ_PREV, 10, 5, 4, 0},
        {GRQ_NEXT, 10, 9, 10, GRQ_OUTSIDE},
        {GRQ_PERCENT, 250, 50, 125, 0},  // half of the rows
        {GRQ_PERCENT, 99, 50, 49, 0},    // also below 100 rows
        {GRQ_PERCENT, 40000, 99, 39600, 0},
        {GRQ_LAST, 0, 0, -1, GRQ_OUTSIDE},
    };
    for (const Case& c : cases) {
        if (ds_) {
            dlg_unbind(GetDlgItem(dialog_, kGrid));
            ds_destroy(ds_);
        }
        bind(c.rows);
        std::vector<std::uint8_t> buffer(200, 0xAA);
        GridRowRequest req{5, 0, c.index, buffer.data()};
        EXPECT_EQ(1, SendMessageA(dialog_, c.message, kGrid, reinterpret_cast<LPARAM>(&req))) << c.message;
        EXPECT_EQ(c.used, req.index) << c.message << " " << c.rows;
        EXPECT_EQ(c.result, req.result) << c.message << " " << c.rows;
        if (c.result) {
            EXPECT_EQ(0xAA, buffer[0]) << "the buffer is left alone";
        }
    }
    // Not a request, or no Dataset: the dialog goes on with the message.
    GridRowRequest req{};
    EXPECT_EQ(0, grid_on_row_request(dialog_, WM_USER, kGrid, &req));
    dlg_unbind(GetDlgItem(dialog_, kGrid));
    EXPECT_EQ(0, grid_on_row_request(dialog_, GRQ_ROW, kGrid, &req));
    dlg_bind(GetDlgItem(dialog_, kGrid), ds_, nullptr);
}

TEST_F(GridBinding, AUsersEditAndMoveStoreTheRowAfterItsCheck) {
    bind(20);
    user_type(2, "Relabelled");  // moves to the label column within the row, then the edit
    EXPECT_EQ("Relabelled", cell(0, 3));
    EXPECT_TRUE(ds_row(ds_, 0)->flags & ROW_CHANGED);
    host_.log.clear();
    SetDlgItemTextA(dialog_, kCodeEdit, "K00");
    user_move(1);
    EXPECT_EQ("K00", cell(0, 2));  // the bound control was stored into the row left
    EXPECT_EQ("C01", control(kCodeEdit));
    EXPECT_EQ((Log{"validate 0", "stored 0", "validate 0", "stored 0", "loaded 1", "refresh"}), host_.log);
    // A refused check keeps the user on the row and stores nothing.
    host_.validate = 3;
    host_.log.clear();
    SetDlgItemTextA(dialog_, kCodeEdit, "bad");
    user_move(2);
    EXPECT_EQ(1, grid_current_row(dialog_, kGrid));
    EXPECT_EQ("C01", cell(1, 2));
    EXPECT_EQ(Log{"validate 1"}, host_.log);
}

TEST_F(GridBinding, AnAppendedRowLeftEmptyIsDroppedAgain) {
    bind(20);
    gsend(GM_SETCURCELL, 0, 19);
    host_.log.clear();
    user_move(20);
    ASSERT_EQ(21, ds_row_count(ds_));
    EXPECT_EQ(ROW_NEW, ds_row(ds_, 20)->flags);
    EXPECT_EQ(20, grid_current_row(dialog_, kGrid));
    EXPECT_EQ("21", cell(20, 0));  // numbered
    user_move(19);
    EXPECT_EQ(20, ds_row_count(ds_));
    EXPECT_EQ(20, gsend(GM_GETROWCOUNT));
    EXPECT_EQ(19, grid_current_row(dialog_, kGrid));
    // Typed into, the new row stays.
    user_move(20);
    user_type(0, "Added");
    user_move(19);
    EXPECT_EQ(21, ds_row_count(ds_));
    EXPECT_EQ("Added", cell(0, 1));  // the edit of the sort column sorted it first
}

TEST_F(GridBinding, EditsOfTheSortColumnSortWhenTheGridSettles) {
    bind(5);
    gsend(GM_SETCURCELL, 0, 1);
    user_type(0, "A1");  // moves within the row (settles), then the edit
    EXPECT_EQ("A1", cell(1, 1));
    user_type(1, "X");  // another column: the grid settles and the pending sort runs
    EXPECT_EQ("A1", cell(0, 1));
    EXPECT_EQ(0, grid_current_row(dialog_, kGrid));  // the row stays current where it went
    EXPECT_EQ("X", cell(0, 2));
    // On the last row the re-sort waits.
    gsend(GM_SETCURCELL, 0, 4);
    user_type(0, "B0");
    user_type(1, "Y");
    EXPECT_EQ("B0", cell(4, 1));
    EXPECT_EQ(0, grid_sort(dialog_, kGrid, GRID_RESORT));
    EXPECT_EQ(1, grid_sort(dialog_, kGrid, 99));  // no such column: nothing sorted
}

TEST_F(GridBinding, FailingFieldsPutTheUserBack) {
    bind(5);
    struct Case {
        LRESULT field;
        HWND focus;  // expected focus afterwards
        int edit;    // edit mode
    };
    ds_column(ds_, 4)->display_width = 0;  // the flag: neither shown nor bound
    ds_column(ds_, 3)->display_width = 0;
    ds_column(ds_, 3)->link = kLabelEdit;  // the label: bound, not shown
    grid_prepare(dialog_, kGrid, 0, ds_, 0);  // the grid learns the narrower layout
    grid_fill(dialog_, kGrid);
    const HWND grid = GetDlgItem(dialog_, kGrid);
    const Case cases[] = {
        {2, grid, 1},                                // a shown column: its cell
        {3, GetDlgItem(dialog_, kLabelEdit), 0},     // bound, not shown: its control
        {4, GetDlgItem(dialog_, kCodeEdit), 0},      // neither: the focus stays
        {kCodeEdit, GetDlgItem(dialog_, kCodeEdit), 0},  // a control id
    };
    for (const Case& c : cases) {
        SetFocus(GetDlgItem(dialog_, kCodeEdit));
        gsend(GM_EDITMODE, 1);
        host_.validate = c.field;
        EXPECT_EQ(0, grid_commit(dialog_, kGrid));
        EXPECT_EQ(c.focus, GetFocus()) << c.field;
        EXPECT_EQ(c.edit, gsend(GM_EDITMODE)) << c.field;
    }
    host_.validate = GRID_ROW_VALID;
    EXPECT_EQ(1, grid_commit(dialog_, kGrid));
}

TEST_F(GridBinding, AppendsStartInTheFirstColumnUnlessOnNameOrCode) {
    bind(3);
    for (int mode : {1, 0}) {
        gsend(GM_SETCURCELL, 2, 0);  // the label column
        ASSERT_EQ(1, grid_append_row(dialog_, kGrid, mode));
        const int last = ds_row_count(ds_) - 1;
        EXPECT_EQ(last, grid_current_row(dialog_, kGrid));
        EXPECT_EQ(last, gsend(GM_GETROWCOUNT) - 1);
        EXPECT_EQ(0, gsend(GM_GETCURCOL));
        EXPECT_EQ(ROW_NEW, ds_row(ds_, last)->flags);
    }
    gsend(GM_SETCURCELL, 1, 0);  // the code column
    ASSERT_EQ(1, grid_insert_row(dialog_, kGrid, 0));
    EXPECT_EQ(6, ds_row_count(ds_));
    EXPECT_EQ(0, grid_current_row(dialog_, kGrid));
    EXPECT_EQ(1, gsend(GM_GETCURCOL));
    EXPECT_EQ("N00", cell(1, 1));
    // A refused check adds nothing.
    host_.validate = 1;
    EXPECT_EQ(0, grid_append_row(dialog_, kGrid, 1));
    EXPECT_EQ(6, ds_row_count(ds_));
    host_.validate = GRID_ROW_VALID;
    // Deleting moves the rows to the removed list.
    grid_delete_current(dialog_, kGrid);
    EXPECT_EQ(5, ds_row_count(ds_));
    EXPECT_EQ(1, ds_removed_count(ds_));
    EXPECT_EQ(5, gsend(GM_GETROWCOUNT));
}

TEST_F(GridBinding, CurrentTextAndCellsAreBoundedByTheirDestination) {
    bind(2);
    ds_cell_set_text(ds_, 0, 3, "a label of some length");
    char small[8];
    grid_current_text(dialog_, kGrid, 3, small, sizeof small);
    EXPECT_STREQ("a label", small);
    grid_set_cell(dialog_, kGrid, 2, "a code far longer than twenty characters");
    EXPECT_EQ("a code far longer th", cell(0, 2));
    const std::int32_t on = 1;
    grid_set_cell(dialog_, kGrid, 4, &on);
    EXPECT_EQ("1", cell(0, 4));
}

TEST_F(GridBinding, WideRowsRefreshWithoutOverrun) {
    const DatasetColumnSpec layout[] = {{"Name", CT_TEXT, 2000}, {"Code", CT_TEXT, 2000}};
    ds_ = ds_create_layout(layout);
    ds_column(ds_, 0)->display_width = 100;
    ds_column(ds_, 1)->display_width = 100;
    grid_prepare(dialog_, kGrid, 0, ds_, 0);
    DatasetRow* r = ds_row_new(ds_);
    ds_row_set_text(r, 1, std::string(1999, 'x').c_str());
    ds_append_row(ds_, r);
    dlg_bind(GetDlgItem(dialog_, kGrid), ds_, nullptr);
    grid_fill(dialog_, kGrid);
    grid_refresh_row(dialog_, kGrid, 0);
    grid_refresh_current(dialog_, kGrid);
    EXPECT_EQ(4002, grid_image_size(dialog_, kGrid));
}

}  // namespace

namespace {

// The attribute dialogs read a type field from the grid's current row or from a control.
TEST_F(GridBinding, TypeFieldsAreReadFromTheGridOrAControl) {
    bind(2);
    ds_cell_set_text(ds_, 0, 3, "(text)");
    SetDlgItemTextA(dialog_, kCodeEdit, "(Font name)");
    EXPECT_EQ(26701u, xattr_std_type_of_field(dialog_, 3));
    EXPECT_EQ(0u, xattr_std_type_of_field(dialog_, 1));  // "N00"
    EXPECT_EQ(26709u, xattr_std_type_of_field(dialog_, kCodeEdit));
}

}  // namespace
