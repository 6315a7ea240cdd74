// Names and codes of the object dialogs, typed in fields beside a list or in grid rows, and the
// question before a dialog's changes are thrown away.
#include <cctype>
#include <string>
#include <vector>

#include "framework/window/dlg.h"
#include "model/dslist.h"
#include "model/gridbind.h"
#include "model/naming.h"
#include "model/objdlg.h"
#include "platform/user/user.h"
#include "support/model_env.h"

namespace {

constexpr int kList = 101;
constexpr int kGrid = 102;
constexpr int kNameEdit = 105;
constexpr int kCodeEdit = 106;
constexpr int kName = 1;
constexpr int kCode = 2;

LRESULT host_proc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (grid_on_row_request(w, m, wp, reinterpret_cast<GridRowRequest*>(lp))) return 1;
    if (dslist_on_owner_draw(w, m, wp, lp)) return 1;
    return DefWindowProcA(w, m, wp, lp);
}

class ObjectDialogs : public ModelEnv {
protected:
    void SetUp() override {
        ModelEnv::SetUp();
        naming_name_defaults();
        naming_code_defaults();
        WNDCLASSA wc{};
        wc.lpfnWndProc = host_proc;
        wc.lpszClassName = "ObjdlgHost";
        RegisterClassA(&wc);
        dialog_ = CreateWindowExA(0, "ObjdlgHost", "host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 500, 400, 0, 0, 0, nullptr);
        CreateWindowExA(0, "ListBox", "", WS_CHILD | WS_VISIBLE | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS, 0, 0, 200, 100, dialog_,
                        static_cast<HMENU>(kList), 0, nullptr);
        CreateWindowExA(0, kGridClassName, "", WS_CHILD | WS_VISIBLE, 200, 0, 250, 100, dialog_, static_cast<HMENU>(kGrid), 0, nullptr);
        for (int id : {kNameEdit, kCodeEdit})
            CreateWindowExA(0, "Edit", "", WS_CHILD | WS_VISIBLE, 0, 120 + 25 * (id - kNameEdit), 100, 20, dialog_,
                            static_cast<HMENU>(id), 0, nullptr);
        list_ = make({{"Clients", "CL"}, {"Orders", "ORD"}});
        dslist_attach(dialog_, kList, list_);
        grid_ = make({{"Clients", "cl"}, {"", ""}, {"Items", "IT"}});
        ds_column(grid_, 3)->display_width = 80;
        grid_prepare(dialog_, kGrid, 0, grid_, 0);
        dslist_attach(dialog_, kGrid, grid_);
        grid_fill(dialog_, kGrid);
    }
    void TearDown() override {
        objdlg_release(dialog_, kList);
        objdlg_release(dialog_, kGrid);
        DestroyWindow(dialog_);
        ModelEnv::TearDown();
    }
    // number, name (30, shown), code (30, shown), label (80); every row stands for an object.
    Dataset* make(const std::vector<std::pair<std::string, std::string>>& rows) {
        const DatasetColumnSpec layout[] = {{"Number", CT_ORDER, 0}, {"Name", CT_TEXT, 30}, {"Code", CT_TEXT, 30}, {"Label", CT_TEXT, 80}};
        Dataset* ds = ds_create_layout(layout);
        ds_column(ds, kName)->display_width = 90;
        ds_column(ds, kCode)->display_width = 60;
        for (const auto& [name, code] : rows) {
            DatasetRow* r = ds_row_new(ds);
            ds_row_set_text(r, kName, name.c_str());
            ds_row_set_text(r, kCode, code.c_str());
            r->object = &objects_[static_cast<std::size_t>(ds_row_count(ds))];  // row i: objects_[i]
            ds_append_row(ds, r);
        }
        ds->sort_column = -1;
        return ds;
    }
    std::string text(int id) {
        char buf[64];
        GetDlgItemTextA(dialog_, id, buf, sizeof buf);
        return buf;
    }
    std::string cell(const Dataset* ds, int row, int column) {
        char buf[64];
        ds_cell_text(ds, row, column, buf, 63);
        return buf;
    }

    HWND dialog_ = 0;
    Dataset* list_ = nullptr;
    Dataset* grid_ = nullptr;
    int objects_[8] = {};
};

TEST_F(ObjectDialogs, FieldsAreNormalisedCheckedAndCompleted) {
    SetDlgItemTextA(dialog_, kNameEdit, "  Sales   Order ");
    char name[OBJDLG_NAME_BUFFER];
    ASSERT_EQ(1, objdlg_read_name(dialog_, kNameEdit, name));
    EXPECT_STREQ("Sales Order", name);
    EXPECT_EQ("Sales Order", text(kNameEdit));
    script("answer ok\n");
    SetDlgItemTextA(dialog_, kCodeEdit, "   ");
    EXPECT_EQ(0, objdlg_read_code(dialog_, kCodeEdit, nullptr));
    ASSERT_FALSE(log().empty());
    EXPECT_NE(std::string::npos, log().back().find("Code must be entered !"));
    // An empty name is made from the lower-cased code, an empty code from the name.
    char expected[OBJDLG_NAME_BUFFER];
    SetDlgItemTextA(dialog_, kNameEdit, "");
    SetDlgItemTextA(dialog_, kCodeEdit, "CUST_ORDER");
    objdlg_complete_name_code(dialog_, kNameEdit, kCodeEdit);
    naming_name_from_text(expected, "cust_order");
    EXPECT_EQ(expected, text(kNameEdit));
    SetDlgItemTextA(dialog_, kNameEdit, "Customer order");
    SetDlgItemTextA(dialog_, kCodeEdit, "");
    objdlg_complete_name_code(dialog_, kNameEdit, kCodeEdit);
    naming_code_from_text(expected, "Customer order");
    EXPECT_EQ(expected, text(kCodeEdit));
    SetDlgItemTextA(dialog_, kNameEdit, "");
    SetDlgItemTextA(dialog_, kCodeEdit, "");
    objdlg_complete_name_code(dialog_, kNameEdit, kCodeEdit);
    EXPECT_EQ("", text(kNameEdit));
    EXPECT_EQ("", text(kCodeEdit));
}

TEST_F(ObjectDialogs, DuplicatesInTheListAreFoundByFoldedNameAndExactCode) {
    struct Case {
        const char* text;
        bool code;
        const void* skip;  // the object whose row is left out
        int found;
    };
    const Case cases[] = {
        {"CLIENTS", false, nullptr, 1},
        {"clients", false, &objects_[0], 0},  // the row's own object
        {"Cl", true, nullptr, 0},
        {"CL", true, nullptr, 1},
        {"ORD", true, &objects_[1], 0},
        {nullptr, false, nullptr, 0},
    };
    for (const Case& c : cases) {
        const int found = c.code ? objdlg_code_in_list(dialog_, kList, kCode, c.skip, c.text)
                                 : objdlg_name_in_list(dialog_, kList, kName, c.skip, c.text);
        EXPECT_EQ(c.found, found) << (c.text ? c.text : "null");
    }
    // The field check shows 26504 for another row's name; nothing is in a root model here.
    script("answer ok\n");
    SetDlgItemTextA(dialog_, kNameEdit, "orders");
    EXPECT_EQ(0, objdlg_check_name_field(dialog_, kList, kName, &objects_[0], 0, nullptr, kNameEdit));
    ASSERT_FALSE(log().empty());
    EXPECT_NE(std::string::npos, log().back().find("already exists.You must choose another name."));
    SetDlgItemTextA(dialog_, kNameEdit, "Orders");
    EXPECT_EQ(1, objdlg_check_name_field(dialog_, kList, kName, &objects_[1], 0, nullptr, kNameEdit));
}

TEST_F(ObjectDialogs, GridRowsAreCompletedOrSentBackToTheirCodeCell) {
    char code[OBJDLG_NAME_BUFFER], name[OBJDLG_NAME_BUFFER];
    script("answer ok\n");
    EXPECT_EQ(kCode, grid_complete_name_code(dialog_, kGrid, ds_row(grid_, 1), kCode, kName, code, name));
    EXPECT_NE(std::string::npos, log().back().find("Code must be entered !"));
    ds_cell_set_text(grid_, 1, kName, "  New   table ");
    EXPECT_EQ(0xFFFF, grid_complete_name_code(dialog_, kGrid, ds_row(grid_, 1), kCode, kName, code, name));
    char expected[OBJDLG_NAME_BUFFER];
    naming_code_from_text(expected, "New table");
    EXPECT_STREQ(expected, code);
    EXPECT_EQ(expected, cell(grid_, 1, kCode));
    EXPECT_EQ("New table", cell(grid_, 1, kName));
    EXPECT_TRUE(ds_row(grid_, 1)->flags & ROW_CHANGED);
}

TEST_F(ObjectDialogs, GridCodeChecksSkipTheRowsOwnObject) {
    // The row's own code does not collide with itself, whatever object the caller names.
    EXPECT_EQ(1, grid_check_code(dialog_, kGrid, kCode, nullptr, 0, nullptr, ds_row(grid_, 0)));
    EXPECT_EQ(1, grid_check_name(dialog_, kGrid, kName, 0, 0, nullptr, ds_row(grid_, 0)));
    script("answer ok\n");
    ds_cell_set_text(grid_, 2, kName, "CLIENTS");
    EXPECT_EQ(0, grid_check_name(dialog_, kGrid, kName, 0, 0, nullptr, ds_row(grid_, 2)));
    ds_cell_set_text(grid_, 2, kCode, "CL");  // the first row has "cl": codes compare exactly
    EXPECT_EQ(1, grid_check_code(dialog_, kGrid, kCode, nullptr, 0, nullptr, ds_row(grid_, 2)));
}

TEST_F(ObjectDialogs, TheEqualsActionRebuildsOnlyNameOrCode) {
    // Grid columns: 0 name, 1 code, 2 label.
    const int columns[] = {2, 1, 0};  // the label: nothing; the code: from the name; the name: from the code
    char expected_code[OBJDLG_NAME_BUFFER], expected_name[OBJDLG_NAME_BUFFER];
    naming_code_from_text(expected_code, "Clients");
    const std::string codes[] = {"cl", expected_code, expected_code};
    for (std::size_t i = 0; i < 3; ++i) {
        SendDlgItemMessageA(dialog_, kGrid, GM_SETCURCELL, static_cast<WPARAM>(columns[i]), 0);
        grid_derive_name_code(dialog_, kGrid, kCode, kName);
        EXPECT_EQ(codes[i], cell(grid_, 0, kCode)) << i;
    }
    std::string lower = expected_code;
    for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    naming_name_from_text(expected_name, lower.c_str());
    EXPECT_EQ(expected_name, cell(grid_, 0, kName));
}

TEST_F(ObjectDialogs, CancellingAsksOnlyAfterChanges) {
    EXPECT_EQ(1, objdlg_confirm_cancel(dialog_, kList));
    EXPECT_TRUE(log().empty());
    dslist_show_row(dialog_, kList, 0);
    dslist_delete_current(dialog_, kList);
    script("answer no\n");
    EXPECT_EQ(0, objdlg_confirm_cancel(dialog_, kList));
    EXPECT_NE(std::string::npos, log().back().find("Do you want to cancel all the changes"));
    EXPECT_EQ(1, ds_row_count(list_));
    EXPECT_EQ(1, objdlg_is_removed(list_, &objects_[0]));
    EXPECT_EQ(0, objdlg_is_removed(list_, &objects_[1]));
}

}  // namespace
