// The list and selection dialogs run through the input script: the sort choice and its setting,
// single and multiple selection, exclusions, double clicks, and Select objects with members that
// share a code.
#include <algorithm>
#include <string>
#include <vector>

#include "framework/base/list.h"
#include "framework/base/settings.h"
#include "framework/window/dlg.h"
#include "model/listdlg.h"
#include "model/object.h"
#include "model/objlist.h"
#include "model/submodel.h"
#include "model/support/model_env.h"

namespace {

constexpr std::int32_t kModel = 30;
constexpr std::int32_t kTable = 34;

class ListDialogs : public ModelEnv {
protected:
    void SetUp() override {
        ModelEnv::SetUp();
        register_class(kModel, IDS_TEST_MODEL);
        register_class(kTable, IDS_TEST_TABLE);
        root_ = model_create(0, 0, kModel);
        // name / code: sorted by name a b c, by code c b a; b and c share no code, a and d do.
        const char* names[] = {"Alpha", "Beta", "Gamma", "Delta"};
        const char* codes[] = {"Z", "Y", "X", "Z"};
        for (int i = 0; i < 4; ++i) {
            objects_[i] = obj_create(root_, kTable);
            obj_set_name(objects_[i], names[i]);
            obj_set_code(objects_[i], codes[i]);
        }
        dlg_settings_reset();
    }
    void TearDown() override {
        listdlg_free_result();
        model_destroy(root_);
        model_free(root_);
        ModelEnv::TearDown();
    }
    List* list_of(std::initializer_list<int> which) {
        List* l = plist_create(4, 4);
        for (int i : which) plist_append(l, objects_[i]);
        return l;
    }
    std::vector<ModelObject*> items(List* l) {
        std::vector<ModelObject*> out;
        for (int i = 0; l && i < list_count(l); ++i) out.push_back(static_cast<ModelObject*>(plist_at(l, i)));
        return out;
    }

    Model* root_ = nullptr;
    ObjectRecord* objects_[4] = {};
};

TEST_F(ListDialogs, TheSortChoiceIsKeptInTheSettings) {
    dlg_set_sort_by_name(0);
    // Sorted by code, the first line is Gamma (X); "by name" re-sorts and the first line is Alpha.
    script("dialog 200\nclick 1\ndialog 200\nclick 20033\nselect 200 #0\nclick 1\ndialog 200\nclick 1\n");
    ASSERT_EQ(1, listdlg_run_simple(0, root_, kTable));
    EXPECT_EQ(objects_[2], dlg_param());
    ASSERT_EQ(1, listdlg_run_simple(0, root_, kTable));
    EXPECT_EQ(objects_[0], dlg_param());
    EXPECT_EQ(1, dlg_sort_by_name());
    ASSERT_EQ(1, listdlg_run_simple(0, root_, kTable));  // opens sorted by name now
    EXPECT_EQ(objects_[0], dlg_param());
}

TEST_F(ListDialogs, MultipleSelectionGivesAllChosenObjects) {
    dlg_set_sort_by_name(1);
    script("dialog 204\nselect 200 #0\nselect 200 #2\nselect 200 #3\nclick 1\ndialog 204\nclick 2\n");
    ASSERT_EQ(1, listdlg_run(0, root_, kTable, 0, 1, nullptr, nullptr));
    // By name: Alpha, Beta, Delta, Gamma.
    EXPECT_EQ((std::vector<ModelObject*>{objects_[0], objects_[3], objects_[2]}), items(listdlg_result()));
    EXPECT_EQ(objects_[2], dlg_param());  // the focused line
    EXPECT_EQ(0, listdlg_run(0, root_, kTable, 0, 1, nullptr, nullptr));
    EXPECT_EQ(nullptr, listdlg_result());
}

TEST_F(ListDialogs, ADoubleClickEndsAsOk) {
    dlg_set_sort_by_name(1);
    // In 204 the double-clicked line is the chosen object and the result list's only one.
    script("dialog 204\nselect 200 #1\ndblclick 200\ndialog 200\nselect 200 #3\ndblclick 200\n");
    ASSERT_EQ(1, listdlg_run(0, root_, kTable, 0, 1, nullptr, nullptr));
    EXPECT_EQ(objects_[1], dlg_param());
    EXPECT_EQ(std::vector<ModelObject*>{objects_[1]}, items(listdlg_result()));
    ASSERT_EQ(1, listdlg_run_simple(0, root_, kTable));
    EXPECT_EQ(objects_[2], dlg_param());
}

TEST_F(ListDialogs, ExcludedObjectsAreNeverOffered) {
    dlg_set_sort_by_name(1);
    List* candidates = list_of({0, 1, 2});
    List* exclusions = list_of({1, 3});
    // Offered: Alpha, Gamma; the second line is the last.
    script("dialog 200\nselect 200 #1\nclick 1\ndialog 200\nselect 200 #2\n");
    ASSERT_EQ(1, listdlg_run(0, root_, kTable, 0, 0, candidates, exclusions));
    EXPECT_EQ(objects_[2], dlg_param());
    EXPECT_ANY_THROW(listdlg_run(0, root_, kTable, 0, 0, candidates, exclusions));  // there is no third line
    list_destroy(candidates);
    list_destroy(exclusions);
}

TEST_F(ListDialogs, SelectObjectsKeepsMembersThatShareACode) {
    // Alpha starts in Selected; Add All then OK answers all four, Delta as itself beside Alpha.
    script("dialog 202\nclick 243\nclick 1\n");
    List* chosen = selectdlg_run(0, root_, kTable, list_of({0}));
    std::vector<ModelObject*> got = items(chosen);
    std::sort(got.begin(), got.end());
    std::vector<ModelObject*> all(objects_, objects_ + 4);
    std::sort(all.begin(), all.end());
    EXPECT_EQ(all, got);
    // Remove All and OK: null, the given list destroyed.
    script("dialog 202\nclick 245\nclick 1\n");
    EXPECT_EQ(nullptr, selectdlg_run(0, root_, kTable, chosen));
    // No class: the dialog does not open and the list comes back.
    List* given = list_of({1});
    EXPECT_EQ(given, selectdlg_run(0, root_, 0, given));
    list_destroy(given);
}

}  // namespace
