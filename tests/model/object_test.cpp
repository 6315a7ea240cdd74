// Models and their objects: names, members and walks over deleted objects, look-ups, unique
// codes, links and deletion, and the texts that name objects in messages.
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "framework/base/mem.h"
#include "framework/base/pool.h"
#include "framework/base/tmpl.h"
#include "model/objclass.h"
#include "model/object.h"
#include "model/objlist.h"
#include "model/objtext.h"
#include "model/submodel.h"
#include "model/support/model_env.h"

namespace {

constexpr std::int32_t kModel = 30;
constexpr std::int32_t kTable = 34;
constexpr std::int32_t kColumn = 35;
constexpr std::int32_t kReference = 37;
constexpr std::int32_t kProperty = 39;
constexpr std::int32_t kTab = 40;

class ModelObjects : public ModelEnv {
protected:
    void SetUp() override {
        ModelEnv::SetUp();
        register_class(kModel, IDS_TEST_MODEL);
        register_class(kTable, IDS_TEST_TABLE);
        register_class(kColumn, IDS_TEST_COLUMN, sizeof(LinkRecord));
        register_class(kReference, IDS_TEST_REFERENCE, sizeof(LinkRecord));
        register_class(kProperty, IDS_TEST_PROPERTY);
        register_class(kTab, IDS_TEST_TAB);
        model = model_create(0, 0, kModel);
    }
    void TearDown() override {
        objlist_show_deleted(0);
        obj_set_loading(0);
        model_destroy(model);
        model_free(model);
        ModelEnv::TearDown();
    }
    ObjectRecord* table(const char* name, const char* code = "") {
        ObjectRecord* t = obj_create(model, kTable);
        obj_set_name(t, name);
        obj_set_code(t, code);
        return t;
    }
    static std::string var(const char* name) {
        char* text = tmpl_var_text(name);
        std::string s = text != nullptr ? text : "<unset>";
        mem_free(text);
        return s;
    }
    static std::string names(List* list) {
        std::string s;
        for (int i = 0; i < list_count(list); ++i) s += static_cast<ModelObject*>(plist_at(list, i))->name + std::string(" ");
        return s;
    }
    Model* model = nullptr;
};

TEST_F(ModelObjects, NewModelsAndObjectsAreNamedAfterTheirClass) {
    EXPECT_EQ(model->kind, OBJ_KIND_MODEL);
    EXPECT_EQ(model->state, OBJ_NEW);
    EXPECT_EQ(std::string(model->name), "Model_" + std::to_string(model->number));
    EXPECT_EQ(std::string(model->code), "MODEL_" + std::to_string(model->number));
    EXPECT_EQ(model->object_id, model->oid);
    EXPECT_NE(model->created, 0);
    ObjectRecord* t = obj_create(model, kTab);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(std::string(t->name), "Tab_" + std::to_string(t->oid));
    EXPECT_EQ(std::string(t->code), "TAB_" + std::to_string(t->oid));
    EXPECT_EQ(t->oid, model->last_object_id);
    EXPECT_EQ(t->model, model);
    EXPECT_EQ(model_member_index(model, t), 0);
    obj_set_loading(1);
    ObjectRecord* quiet = obj_create(model, kTab);
    EXPECT_STREQ(quiet->name, "");
    EXPECT_EQ(obj_create(model, 999), nullptr);  // unknown class
    obj_set_name(t, std::string(40, 'n').c_str());
    EXPECT_EQ(std::strlen(t->name), 30u);
}

TEST_F(ModelObjects, ModifiedMarksOnlyModels) {
    ObjectRecord* t = table("T");
    model->state = 0;
    model->modified = 5;
    model_set_modified(t, 1);
    EXPECT_EQ(t->state & MODEL_CHANGED, 0u);
    obj_set_loading(1);
    model_set_modified(model, 1);
    EXPECT_EQ(model->state, MODEL_CHANGED | OBJ_MODIFIED);
    EXPECT_EQ(model->modified, 5);  // kept while loading
    obj_set_loading(0);
    model_set_modified(model, 0);
    EXPECT_EQ(model->state, OBJ_MODIFIED);
    obj_set_modified(t);
    EXPECT_NE(model->state & MODEL_CHANGED, 0u);
    EXPECT_NE(model->modified, 5);
    EXPECT_EQ(model_has_changes(model), 1);
}

TEST_F(ModelObjects, WalksSkipDeletedObjectsUnlessShown) {
    ObjectRecord* t1 = table("T1");
    ObjectRecord* t2 = table("T2");
    ObjectRecord* t3 = table("T3");
    LinkRecord* col = obj_create_link(model, kColumn, t1, nullptr);
    t2->state |= OBJ_DELETED;
    auto walk = [&]() {
        std::string s;
        model_members_rewind(model);
        for (ModelObject* o = model_members_next_of_class(model, kTable); o; o = model_members_next_of_class(model, kTable)) {
            s += o->name;
        }
        return s;
    };
    EXPECT_EQ(walk(), "T1T3");
    objlist_show_deleted(1);
    EXPECT_EQ(walk(), "T1T2T3");
    objlist_show_deleted(0);
    EXPECT_EQ(model_member_count(model), 4);
    model_members_rewind(model);
    EXPECT_EQ(model_members_next_of_class(model, kColumn), col);
    model_members_rewind(model);
    EXPECT_EQ(model_members_prev(model), col);
    EXPECT_EQ(model_members_prev(model), t3);
    EXPECT_EQ(model_members_prev(model), t1);
    List* visible = model_list_of_class(model, kTable);
    EXPECT_EQ(names(visible), "T1 T3 ");
    list_destroy(visible);
    List* all_deleted = plist_create(2, 2);
    plist_append(all_deleted, t2);
    List* copy = objlist_copy_visible(all_deleted);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(list_count(copy), 0);
    list_destroy(copy);
    EXPECT_EQ(objlist_at(all_deleted, 5), nullptr);
    list_destroy(all_deleted);
}

TEST_F(ModelObjects, SortFoldsAccentsAndCase) {
    List* list = plist_create(4, 4);
    for (const char* name : {"Z\xE8" "bre", "eau", "\xC9lan", "b"}) plist_append(list, table(name));
    ASSERT_EQ(objlist_sort(list, 1), 1);
    EXPECT_EQ(names(list), "b eau \xC9lan Z\xE8" "bre ");
    ModelObject* eau = static_cast<ModelObject*>(plist_at(list, 1));
    obj_set_name(static_cast<ModelObject*>(plist_at(list, 0)), "EAU");
    objlist_sort(list, 1);
    EXPECT_LT(plist_index_of(list, eau), 2);  // eau and EAU are equal: both stay in front
    list_destroy(list);
}

TEST_F(ModelObjects, LookupsByNameAndCode) {
    ObjectRecord* e = table("\xC9l\xE9ment", "Elem");
    table("Other", "ELEM");
    EXPECT_EQ(model_find_by_name(model, kTable, nullptr, "ELEMENT"), e);
    EXPECT_EQ(model_find_by_name(model, kTable, e, "ELEMENT"), nullptr);
    EXPECT_EQ(model_find_by_code(model, kTable, nullptr, "Elem"), e);
    EXPECT_EQ(model_find_by_code(model, kTable, nullptr, "elem"), nullptr);
    EXPECT_EQ(model_find_by_name(model, kColumn, nullptr, "ELEMENT"), nullptr);
    // The walk of a caller keeps its place across a find.
    model_members_rewind(model);
    EXPECT_EQ(model_members_next(model), e);
    model_find_by_code(model, kTable, nullptr, "none");
    EXPECT_EQ(model_members_current(model), e);
}

TEST_F(ModelObjects, UniqueCodesTakeANumber) {
    table("a", "ORDERS");
    table("b", "ORDERS2");
    ObjectRecord* third = table("c", "ORDERS");
    EXPECT_EQ(model_make_unique(model, third, 0), 1);
    EXPECT_STREQ(third->code, "ORDERS3");
    EXPECT_EQ(model_make_unique(model, third, 0), 0);
    const std::string wide(30, 'W');
    table("d", wide.c_str());
    ObjectRecord* twin = table("d", wide.c_str());
    EXPECT_EQ(model_make_unique(model, twin, 1), 1);
    EXPECT_EQ(std::string(twin->code), std::string(29, 'W') + "2");
    EXPECT_STREQ(twin->name, "d2");
}

TEST_F(ModelObjects, LinksAndDeletion) {
    ObjectRecord* orders = table("Orders");
    ObjectRecord* lines = table("Lines");
    LinkRecord* self = obj_create_link(model, kReference, orders, orders);
    ASSERT_NE(self, nullptr);
    EXPECT_EQ(list_count(orders->links), 1);  // both ends the same object: listed once
    LinkRecord* fk = obj_create_link(model, kReference, orders, lines);
    EXPECT_EQ(obj_link_end2(fk), lines);
    EXPECT_EQ(model_find_link_by_code(model, kReference, nullptr, orders, lines, fk->code), fk);
    EXPECT_EQ(model_find_link_by_code(model, kReference, nullptr, lines, nullptr, fk->code), nullptr);
    const PoolHandle fk_handle = fk->pool_handle;
    EXPECT_EQ(obj_create_link(model, kTable, orders, lines), nullptr);  // a class too small for links
    ASSERT_EQ(obj_delete(orders), 1);
    EXPECT_FALSE(obj_is_valid(orders));
    EXPECT_EQ(obj_from_handle(fk_handle), nullptr);  // its links went first
    EXPECT_EQ(list_count(lines->links), 0);
    EXPECT_EQ(model_member_count(model), 1);
    EXPECT_EQ(obj_delete(orders), 0);

    // A walk that shows deleted objects (closing a model) keeps seeing them after a deletion.
    LinkRecord* back = obj_create_link(model, kReference, lines, lines);
    ASSERT_NE(back, nullptr);
    objlist_show_deleted(1);
    ASSERT_EQ(obj_delete(lines), 1);
    EXPECT_EQ(objlist_deleted_shown(), 1);
    objlist_show_deleted(0);
}

TEST_F(ModelObjects, ClassTextsAndArticles) {
    char out[OBJTEXT_MAX + 1];
    struct Case {
        std::int32_t cls;
        const char* plural;
    } plurals[] = {{kProperty, "Properties"}, {kTable, "Tables"}, {kTab, "Tabs"}};
    for (const Case& c : plurals) {
        ASSERT_EQ(objclass_plural(c.cls, out), 1);
        EXPECT_STREQ(out, c.plural);
    }
    EXPECT_EQ(objclass_plural(999, out), 0);
    objclass_find(kTable)->article_form = 1;
    objclass_set_class_vars(kTable);
    EXPECT_EQ(var("@CLSSNAME"), "Table");
    EXPECT_EQ(var("@ONE"), "an");
    EXPECT_EQ(var("@CONE"), "An");
    EXPECT_EQ(var("@CTHIS"), "This");
    EXPECT_EQ(var("@CURR"), "current");
    objclass_find(kTable)->article_form = 0;
    ObjectRecord* t = table("Orders", "ORD");
    obj_set_name_vars(t, "Typed");
    EXPECT_EQ(var("@OBJTNAME"), "Typed");
    EXPECT_EQ(var("@ONE"), "a");
    obj_set_vars(t);
    EXPECT_EQ(var("@OBJTNAME"), "Orders");
    EXPECT_EQ(var("@OBJTCODE"), "ORD");
    // Without a typed text the object's own name or code is set, with the class variables.
    obj_set_code_vars(t, "TYP");
    EXPECT_EQ(var("@OBJTCODE"), "TYP");
    objclass_set_class_vars(kProperty);
    obj_set_code_vars(t, nullptr);
    EXPECT_EQ(var("@OBJTCODE"), "ORD");
    EXPECT_EQ(var("@CLSSNAME"), "Table");
    obj_set_name_vars(t, "Typed");
    obj_set_name_vars(t, nullptr);
    EXPECT_EQ(var("@OBJTNAME"), "Orders");
    objclass_set_plural_var(kProperty);
    EXPECT_EQ(var("@PLURAL"), "Properties");
}

TEST_F(ModelObjects, DescriptionsNameEndsAndNumbers) {
    ObjectRecord* orders = table("Orders");
    ObjectRecord* lines = table("Lines");
    LinkRecord* id = obj_create_link(model, kColumn, orders, nullptr);
    obj_set_name(id, "Id");
    LinkRecord* fk = obj_create_link(model, kReference, orders, lines);
    obj_set_name(fk, "FK1");
    ObjectRecord* unnamed = table("");
    char out[OBJTEXT_MAX + 1];
    obj_describe(id, out, 1);
    EXPECT_STREQ(out, "Column \"Orders\".\"Id\"");
    obj_describe(fk, out, 1);
    EXPECT_STREQ(out, "Reference \"FK1\" between Table \"Orders\" and Table \"Lines\"");
    obj_describe(fk, out, 0);
    EXPECT_STREQ(out, "Reference \"FK1\"");
    obj_describe(unnamed, out, 1);
    EXPECT_EQ(std::string(out), "Table  #" + std::to_string(unnamed->oid));
    model_drop_member(model, lines);
    obj_free(lines);  // the end is gone: no "between" part
    obj_describe(fk, out, 1);
    EXPECT_STREQ(out, "Reference \"FK1\"");
}

// A model or object read with the largest id leaves none for the next one: no record is made,
// rather than one whose id wraps onto another. The model counter is program-wide, so that case
// runs in a child process.
TEST_F(ModelObjects, TheLargestIdLeavesNoRoomForAnother) {
    constexpr std::int32_t kMost = std::numeric_limits<std::int32_t>::max();
    ObjectRecord* last = table("LAST");
    ASSERT_EQ(model_set_object_oid(model, last, kMost), 1);
    EXPECT_EQ(obj_create(model, kTable), nullptr);
    EXPECT_EQ(obj_create_link(model, kReference, last, last), nullptr);
    EXPECT_EQ(last->oid, kMost);
    EXPECT_EXIT(
        {
            model_set_oid(model, kMost);
            std::exit(model_create(0, 0, kModel) == nullptr ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
