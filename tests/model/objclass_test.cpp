// The object class table: defaults, registration, the limit of 40 classes and look-ups.
#include <string>

#include "model/objclass.h"
#include "model/object.h"
#include "model/support/model_env.h"

namespace {

class ModelObjclass : public ModelEnv {
protected:
    void SetUp() override {
        ModelEnv::SetUp();
        objclass_table_free();
    }
    void TearDown() override {
        objclass_table_free();
        ModelEnv::TearDown();
    }
    static ObjectClass make(int id) {
        ObjectClass cls;
        objclass_init_defaults(&cls);
        cls.class_id = id;
        return cls;
    }
};

TEST_F(ModelObjclass, DefaultsAndFirstRegistration) {
    EXPECT_EQ(objclass_find(34), nullptr);
    EXPECT_EQ(objclass_index_of(34), -1);
    EXPECT_EQ(objclass_table(), nullptr);
    ObjectClass cls = make(34);
    EXPECT_EQ(cls.index, -1);
    ASSERT_EQ(objclass_register(&cls), 1);
    EXPECT_EQ(cls.index, 0);
    const ObjectClass* row = objclass_find(34);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->index, 0);
    EXPECT_EQ(row->record_size, static_cast<int>(sizeof(ObjectRecord)));
    EXPECT_EQ(row->pool_growth, 20);
    EXPECT_EQ(row->article_group, 1);
    EXPECT_EQ(row->article_form, 0);
    EXPECT_EQ(row->submodel_member, 0);
    EXPECT_EQ(row->submodel_stored, 1);
    EXPECT_EQ(row->delete_callback, &obj_delete_default);
    EXPECT_EQ(row->destroy_callback, nullptr);
    EXPECT_EQ(objclass_table(), row);
}

TEST_F(ModelObjclass, SameIdKeepsTheFirstRow) {
    ObjectClass first = make(34);
    first.pool_growth = 7;
    ObjectClass second = make(34);
    second.pool_growth = 99;
    EXPECT_EQ(objclass_register(&first), 1);
    EXPECT_EQ(objclass_register(&second), 1);
    EXPECT_EQ(objclass_count(), 1);
    EXPECT_EQ(objclass_find(34)->pool_growth, 7);
    EXPECT_EQ(objclass_register(nullptr), 0);
}

TEST_F(ModelObjclass, FortyFirstClassIsRefusedWithABox) {
    for (int i = 0; i < OBJCLASS_MAX; ++i) {
        ObjectClass cls = make(100 + i);
        ASSERT_EQ(objclass_register(&cls), 1);
    }
    script("answer ok\n");
    ObjectClass extra = make(500);
    EXPECT_EQ(objclass_register(&extra), 0);
    ASSERT_EQ(log().size(), 1u);
    EXPECT_EQ(log()[0], "box  | Can't register object | ok");
    EXPECT_EQ(objclass_find(500), nullptr);
    EXPECT_EQ(objclass_count(), OBJCLASS_MAX);
    EXPECT_EQ(objclass_index_of(139), 39);
    ModelObject object{};
    object.class_index = 39;
    EXPECT_EQ(objclass_of(&object), objclass_find(139));
    object.class_index = 40;
    EXPECT_EQ(objclass_of(&object), nullptr);
    EXPECT_EQ(objclass_of(nullptr), nullptr);
}

}  // namespace
