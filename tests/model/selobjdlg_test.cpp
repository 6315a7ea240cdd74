// The Select Objects dialog through the input script: links bring their ends, removing an end
// drops its links, excluded objects are never offered, Cancel leaves the caller's list alone.
#include <string>
#include <vector>

#include "framework/window/bmpbtn.h"
#include "framework/window/framectl.h"
#include "model/object.h"
#include "model/objlist.h"
#include "model/selobjdlg.h"
#include "model/support/model_env.h"

namespace {

constexpr std::int32_t kModel = 30;
constexpr std::int32_t kTable = 34;
constexpr std::int32_t kReference = 37;
constexpr std::int32_t kColumn = 35;
constexpr std::int32_t kClasses[] = {kTable, kReference};

class SelectObjects : public ModelEnv {
protected:
    void SetUp() override {
        ModelEnv::SetUp();
        framectl_register_class(0);
        bmpbtn_register_class(0);
        register_class(kModel, IDS_TEST_MODEL);
        register_class(kTable, IDS_TEST_TABLE);
        register_class(kReference, IDS_TEST_REFERENCE, sizeof(LinkRecord));
        register_class(kColumn, IDS_TEST_COLUMN, sizeof(LinkRecord));
        root = model_create(0, 0, kModel);
        t1 = table("T1");
        t2 = table("T2");
        t3 = table("T3");
        r12 = obj_create_link(root, kReference, t1, t2);
        obj_set_code(r12, "R12");
        r13 = obj_create_link(root, kReference, t1, t3);
        obj_set_code(r13, "R13");
        candidates = plist_create(0, 0);
        for (ModelObject* o : {static_cast<ModelObject*>(t1), static_cast<ModelObject*>(t2), static_cast<ModelObject*>(t3),
                               static_cast<ModelObject*>(r12), static_cast<ModelObject*>(r13)})
            plist_append(candidates, o);
    }
    void TearDown() override {
        if (chosen) list_destroy(chosen);
        list_destroy(candidates);
        model_destroy(root);
        model_free(root);
        ModelEnv::TearDown();
    }
    ObjectRecord* table(const char* code) {
        ObjectRecord* o = obj_create(root, kTable);
        obj_set_code(o, code);
        return o;
    }
    std::vector<std::string> codes(List* list) {
        std::vector<std::string> out;
        for (int i = 0; list && i < list_count(list); ++i) out.push_back(static_cast<ModelObject*>(plist_at(list, i))->code);
        return out;
    }
    int run(const char* text, List* exclusions = nullptr, int grouped = 0) {
        script(text);
        return selobj_run(0, &chosen, 0, 2, kClasses, grouped, 1, candidates, exclusions);
    }
    Model* root = nullptr;
    ObjectRecord *t1 = nullptr, *t2 = nullptr, *t3 = nullptr;
    LinkRecord *r12 = nullptr, *r13 = nullptr;
    List* candidates = nullptr;
    List* chosen = nullptr;
};

TEST_F(SelectObjects, ALinkBringsItsEndsAndGoesWithThem) {
    // Available references, sorted by code: R12, R13. Adding R12 adds T1 and T2 first.
    ASSERT_EQ(1, run("dialog 217\nselect 101 Reference\nselect 102 #0\nclick 104\nclick 1\n"));
    EXPECT_EQ((std::vector<std::string>{"T1", "T2", "R12"}), codes(chosen));
    // Removing T1 (the first selected row) drops R12, whose end it was.
    ASSERT_EQ(1, run("dialog 217\nselect 103 #0\nclick 106\nclick 1\n"));
    EXPECT_EQ((std::vector<std::string>{"T2"}), codes(chosen));
    // Adding a table adds its links to tables already chosen.
    ASSERT_EQ(1, run("dialog 217\nselect 102 #0\nclick 104\nclick 1\n"));  // T1 (T2 is chosen)
    EXPECT_EQ((std::vector<std::string>{"T2", "T1", "R12"}), codes(chosen));
}

TEST_F(SelectObjects, ExcludedObjectsAndCancel) {
    List* exclusions = plist_create(0, 0);
    plist_append(exclusions, t3);
    // Add All of the tables offers T1 and T2 only; R12 comes with them as their link.
    ASSERT_EQ(1, run("dialog 217\nclick 105\nclick 1\n", exclusions));
    EXPECT_EQ((std::vector<std::string>{"T2", "T1", "R12"}), codes(chosen));
    // Cancel: the caller's pointer is null, the list it passed stays as it was.
    List* passed = chosen;  // also the list the next runs start from
    script("dialog 217\nclick 107\nclick 2\n");
    List* pointer = passed;
    EXPECT_EQ(0, selobj_run(0, &pointer, 0, 2, kClasses, 0, 1, candidates, exclusions));
    EXPECT_EQ(nullptr, pointer);
    EXPECT_EQ((std::vector<std::string>{"T2", "T1", "R12"}), codes(passed));
    // Remove All then OK: an empty selection is null.
    ASSERT_EQ(1, run("dialog 217\nclick 107\nclick 1\n", exclusions));
    EXPECT_EQ(nullptr, chosen);
    list_destroy(passed);
    list_destroy(exclusions);
    EXPECT_EQ(0, selobj_run(0, &chosen, 0, 0, kClasses, 0, 1, candidates, nullptr));
}

TEST_F(SelectObjects, LabelsNameTheOwnerOfADependentObject) {
    ObjectRecord* unnamed = obj_create(root, kTable);
    obj_set_name(unnamed, "Only a name");
    obj_set_code(unnamed, "");
    LinkRecord* column = obj_create_link(root, kColumn, t1, nullptr);
    obj_set_code(column, "ID");
    struct Case {
        const ModelObject* object;
        const char* label;
    };
    const Case cases[] = {{t1, "T1"}, {unnamed, "Only a name"}, {column, "T1.ID"}, {r12, "R12"}};
    for (const Case& c : cases) {
        char label[SELOBJ_LABEL_MAX + 1];
        ASSERT_EQ(1, selobj_object_label(label, c.object));
        EXPECT_STREQ(c.label, label);
    }
}

}  // namespace
