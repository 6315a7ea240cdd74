// Id maps: keys, first entries, freed and foreign records, and the kinds of record a look-up
// answers.
#include "framework/base/pool.h"
#include "model/idmap.h"
#include "model/object.h"
#include "model/support/model_env.h"
#include "model/xattr.h"

namespace {

class ModelIdmap : public ModelEnv {
protected:
    void SetUp() override {
        ModelEnv::SetUp();
        pool = pool_get(77, 64, 10);
        ASSERT_NE(pool, nullptr);
        ASSERT_EQ(idmap_open_all(), 1);
        store = xattr_store_create();
    }
    void TearDown() override {
        idmap_close_all();
        xattr_store_destroy(store);
        for (PoolHandle h : handles) pool_free(h);
        ModelEnv::TearDown();
    }
    void* record() {
        PoolHandle h = 0;
        void* p = pool_alloc(pool, &h);
        handles.push_back(h);
        return p;
    }
    BlockPool* pool = nullptr;
    ExtAttrStore* store = nullptr;
    std::vector<PoolHandle> handles;
};

TEST_F(ModelIdmap, LookupsAnswerOnlyTheKindAskedFor) {
    const std::int32_t key = IDMAP_DEFINITION_BASE + 5;
    void* object = record();
    ExtAttrDefinition* def = xattr_def_new(store);
    // An object whose numbers reach the definitions' range, entered before and after a definition.
    ASSERT_EQ(idmap_put_both(key, key, object), 1);
    ASSERT_EQ(idmap_put_oid(key, def), 1);
    ASSERT_EQ(idmap_put_id(key, def), 1);
    void* later = record();
    idmap_put_oid(key, later);
    EXPECT_EQ(idmap_get_oid(key), object);
    EXPECT_EQ(idmap_get_id(key), object);
    EXPECT_EQ(idmap_get_oid_of(key, IdKind::Definition), def);
    EXPECT_EQ(idmap_get_id_of(key, IdKind::Definition), def);
    // A key that holds only a definition answers no object, and the other way round.
    idmap_put_oid(key + 1, def);
    idmap_put_id(key + 2, object);
    EXPECT_EQ(idmap_get_oid(key + 1), nullptr);
    EXPECT_EQ(idmap_get_id_of(key + 2, IdKind::Definition), nullptr);
}

TEST_F(ModelIdmap, FirstEntryDecidesAndFreedRecordsAreNotAnswered) {
    void* first = record();
    void* second = record();
    idmap_put_oid(17, first);
    idmap_put_oid(17, second);
    EXPECT_EQ(idmap_get_oid(17), first);
    pool_free(handles[0]);
    handles[0] = 0;
    EXPECT_EQ(idmap_get_oid(17), nullptr);  // the first entry was freed; the second is not taken
    idmap_put_oid(118, second);              // 17 and 118 share a bucket of 101
    EXPECT_EQ(idmap_get_oid(118), second);
}

TEST_F(ModelIdmap, ObjectsSharingAnOwnIdAreFoundForTheirClass) {
    BlockPool* objects = pool_get(78, sizeof(ModelObject), 10);
    ASSERT_NE(objects, nullptr);
    const auto object_of_class = [&](std::int32_t class_id) {
        PoolHandle h = 0;
        auto* o = static_cast<ModelObject*>(pool_alloc_zeroed(objects, &h));
        handles.push_back(h);
        o->class_id = class_id;
        return o;
    };
    ModelObject* table = object_of_class(5);
    ModelObject* column = object_of_class(7);
    ModelObject* later_column = object_of_class(7);
    // Entered with their class noted, or without it (then read from the record).
    ASSERT_EQ(idmap_put_object_id(40, table), 1);
    ASSERT_EQ(idmap_put_id(40, column), 1);
    ASSERT_EQ(idmap_put_object_id(40, later_column), 1);
    ASSERT_EQ(idmap_put_object_id(41, later_column), 1);
    struct Case {
        std::int32_t key, class_id;
        ModelObject* found;
    } cases[] = {{40, 5, table}, {40, 7, column}, {40, 9, nullptr}, {41, 7, later_column}, {41, 5, nullptr}};
    for (const Case& c : cases) {
        EXPECT_EQ(idmap_get_kept_id_of_class(c.key, c.class_id), c.found) << c.key << " " << c.class_id;
        EXPECT_EQ(idmap_get_id_of_class(c.key, c.class_id), c.found) << c.key << " " << c.class_id;
    }
    EXPECT_EQ(idmap_get_id(40), table);
    EXPECT_EQ(idmap_put_object_id(42, nullptr), 0);
    EXPECT_EQ(idmap_put_object_id(0, table), 0);
}

TEST_F(ModelIdmap, ZeroKeysForeignRecordsAndClosedMaps) {
    void* object = record();
    int on_stack = 0;
    EXPECT_EQ(idmap_put_oid(0, object), 0);
    EXPECT_EQ(idmap_get_oid(0), nullptr);
    EXPECT_EQ(idmap_put_oid(3, nullptr), 0);
    EXPECT_EQ(idmap_put_id(4, &on_stack), 1);  // entered, never answered
    EXPECT_EQ(idmap_get_id(4), nullptr);
    EXPECT_EQ(idmap_put_both(0, 0, nullptr), 0);
    idmap_put_symbol(9, object);
    EXPECT_EQ(idmap_get_symbol(9), object);
    EXPECT_EQ(idmap_get_oid(9), nullptr);  // the maps are separate
    idmap_put_oid(5, object);
    ASSERT_EQ(idmap_open_all(), 1);  // opening again leaves empty maps
    EXPECT_EQ(idmap_get_oid(5), nullptr);
    EXPECT_EQ(idmap_get_symbol(9), nullptr);
    idmap_close_ids();
    EXPECT_EQ(idmap_put_id(5, object), 0);
    EXPECT_EQ(idmap_get_id(5), nullptr);
    EXPECT_EQ(idmap_put_oid(5, object), 1);
    EXPECT_EQ(idmap_set_extra(object), object);
    EXPECT_EQ(idmap_get_extra(), object);
    idmap_set_extra(nullptr);
}

}  // namespace
