// The List of sub-models dialog through the input script: new sub-models made for new rows, a
// duplicate name refused, a removed sub-model deleted on OK (the opener's only after the dialog),
// and a Cancel that leaves no sub-model it made.
#include <string>
#include <vector>

#include "framework/window/bmpbtn.h"
#include "framework/window/dlg.h"
#include "framework/window/framectl.h"
#include "model/gridbind.h"
#include "model/naming.h"
#include "model/object.h"
#include "model/submodel.h"
#include "model/submodeldlg.h"
#include "model/support/model_env.h"
#include "platform/kernel/memory.h"

namespace {

constexpr std::int32_t kModel = 30;

class SubmodelDialog : public ModelEnv {
protected:
    void SetUp() override {
        ModelEnv::SetUp();
        framectl_register_class(0);
        bmpbtn_register_class(0);
        grid_install();
        naming_name_defaults();
        naming_code_defaults();
        register_class(kModel, IDS_TEST_MODEL);
        root = model_create(0, 0, kModel);
        obj_set_name(root, "Sales");
        obj_set_code(root, "SALES");
        dlg_set_sort_by_name(1);
    }
    void TearDown() override {
        model_destroy(root);
        model_free(root);
        ModelEnv::TearDown();
    }
    Model* add(const char* name, const char* code) {
        Model* sub = model_create(0, 0, kModel);
        obj_set_name(sub, name);
        obj_set_code(sub, code);
        sub->state = 0;
        model_add_submodel(root, sub);
        return sub;
    }
    std::vector<std::string> submodels() {
        std::vector<std::string> out;
        for (int i = 0; i < list_count(&root->submodels); ++i) {
            const auto* sub = static_cast<const Model*>(plist_at(&root->submodels, i));
            out.push_back(std::string(sub->name) + "/" + sub->code);
        }
        return out;
    }
    bool logged(const char* part) const {
        for (const std::string& line : log())
            if (line.find(part) != std::string::npos) return true;
        return false;
    }
    Model* root = nullptr;
};

TEST_F(SubmodelDialog, NewRowsMakeSubmodelsAndDuplicatesAreRefused) {
    add("Orders", "ORD");
    script("dialog 205\n"
           "click 20009\nset 302 0 Stock\nset 302 1 STK\n"  // a new row
           "click 20009\nset 302 0 orders\nset 302 1 OR2\n"  // its name is taken (case ignored)
           "click 20026\nanswer ok\n"
           "set 302 0 Staff\nclick 20026\n"
           "click 1\n");
    ASSERT_EQ(1, submodel_list_dialog_run(0, root));
    EXPECT_TRUE(logged("A sub-model of same name (orders) already exists."));
    EXPECT_EQ((std::vector<std::string>{"Orders/ORD", "Stock/STK", "Staff/OR2"}), submodels());
}

TEST_F(SubmodelDialog, CancelLeavesNoSubmodelItMade) {
    add("Orders", "ORD");
    // A row created and removed again, and one created and kept: Cancel drops both.
    script("dialog 205\n"
           "click 20009\nset 302 0 Gone\nset 302 1 GONE\nclick 20026\n"
           "click 20027\nclick 20011\n"
           "click 20009\nset 302 0 Kept\nset 302 1 KEPT\nclick 20026\n"
           "click 2\nanswer yes\n");
    EXPECT_EQ(0, submodel_list_dialog_run(0, root));
    EXPECT_EQ((std::vector<std::string>{"Orders/ORD"}), submodels());
}

TEST_F(SubmodelDialog, TheOpenersDeletionWaitsForTheDialogsEnd) {
    Model* orders = add("Orders", "ORD");
    add("Stock", "STK");
    // Sorted by name, Orders is the first row: deleted, it goes after OK (the leak checker sees
    // that it was freed).
    script("dialog 205\nclick 20011\nclick 1\n");
    ASSERT_EQ(1, submodel_list_dialog_run(0, orders));
    EXPECT_EQ((std::vector<std::string>{"Stock/STK"}), submodels());
    // Deleted when it is not the opener: at once, on OK.
    script("dialog 205\nclick 20011\nclick 1\n");
    ASSERT_EQ(1, submodel_list_dialog_run(0, root));
    EXPECT_TRUE(submodels().empty());
}

}  // namespace

namespace {

TEST_F(SubmodelDialog, DescribeAndAnnotateTheCurrentSubmodel) {
    Model* orders = add("Orders", "ORD");
    script("dialog 205\nclick 20013\ndialog 20004\nset 20022 What it shows\nclick 20001\n"
           "click 20023\ndialog 20004\nset 20022 A note\nclick 20001\nclick 1\n");
    ASSERT_EQ(1, submodel_list_dialog_run(0, root));
    ASSERT_NE(HGLOBAL(0), orders->description);
    ASSERT_NE(HGLOBAL(0), orders->annotation);
    EXPECT_STREQ("A note", static_cast<const char*>(GlobalLock(orders->annotation)));
    GlobalUnlock(orders->annotation);
}

}  // namespace
