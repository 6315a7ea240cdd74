// The extended-attribute store: object types, constants, definitions and values, two-stage
// deletion, id counters, defaults and constant mapping, copies.
#include <cstring>
#include <string>
#include <vector>

#include "framework/base/pool.h"
#include "framework/base/tmpl.h"
#include "model/object.h"
#include "model/objlist.h"
#include "model/support/model_env.h"
#include "model/xattr.h"

namespace {

constexpr std::int32_t kColumn = 35;
constexpr std::int32_t kIndex = 36;

class ModelXattr : public ModelEnv {
protected:
    void SetUp() override {
        ModelEnv::SetUp();
        store = xattr_store_create();
        ASSERT_NE(store, nullptr);
        xattr_type_add(store, kColumn, "Column", 0, 1);
        xattr_type_add(store, kIndex, "Index", 0, 1);
        a.class_id = kColumn;
        b.class_id = kColumn;
        other.class_id = kIndex;
    }
    void TearDown() override {
        objlist_show_deleted(0);
        xattr_store_destroy(store);
        ModelEnv::TearDown();
    }
    ExtAttrDefinition* def(std::int32_t class_id, const char* name, const char* type, const char* value) {
        ExtAttrDefinition* d = xattr_def_new(store);
        d->class_id = class_id;
        std::strcpy(d->name, name);
        std::strcpy(d->type_name, type);
        std::strcpy(d->default_value, value);
        return d;
    }
    ExtAttrConstant* constant(const char* name, const char* type, const char* value) {
        ExtAttrConstant* c = xattr_const_new(store);
        std::strcpy(c->name, name);
        std::strcpy(c->type_name, type);
        std::strcpy(c->value, value);
        return c;
    }
    std::string get(const ModelObject* object, const char* name, int map = 0, std::int32_t cls = kColumn) {
        char out[XA_TEXT_MAX + 1] = "?";
        if (!xattr_get_value(store, out, cls, name, object, map)) return "<fail>";
        return out;
    }
    ExtAttrStore* store = nullptr;
    ModelObject a{}, b{}, other{};
};

TEST_F(ModelXattr, ObjectTypesAreFoundByClassAndName) {
    EXPECT_EQ(xattr_type_add(store, 0, "Nothing", 0, 0), 0);
    EXPECT_EQ(xattr_type_add(store, 40, nullptr, 0, 0), 0);
    EXPECT_EQ(xattr_type_add_res(store, 34, IDS_TEST_TABLE, 0, 0), 1);
    EXPECT_EQ(xattr_type_find(store, 0), nullptr);
    ASSERT_NE(xattr_type_find(store, kIndex), nullptr);
    EXPECT_EQ(xattr_type_find(store, kIndex)->qualified, 1);
    EXPECT_EQ(xattr_type_class_of_name(store, "Table"), 34);
    EXPECT_EQ(xattr_type_class_of_name(store, "table"), 0);
    char name[XA_NAME_MAX + 1];
    EXPECT_EQ(xattr_type_name_of_class(store, name, kColumn), 1);
    EXPECT_STREQ(name, "Column");
    xattr_store_clear(store);  // the types stay
    EXPECT_NE(xattr_type_find(store, kColumn), nullptr);
}

TEST_F(ModelXattr, ValuesFallBackToTheDefaultAndSettingItRemovesThem) {
    ExtAttrDefinition* label = def(kColumn, "LABEL", "(Text)", "x");
    EXPECT_EQ(get(&a, "LABEL"), "x");
    EXPECT_EQ(get(&a, "NOPE"), "<fail>");
    EXPECT_EQ(get(&a, "LABEL", 0, 0), "<fail>");
    ASSERT_EQ(xattr_set_value(store, "y", kColumn, "LABEL", &a, 0), 1);
    EXPECT_EQ(get(&a, "LABEL"), "y");
    EXPECT_EQ(get(&b, "LABEL"), "x");
    ExtAttrValue* v = xattr_value_find(label, &a);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->state & (XATTR_NEW | XATTR_MODIFIED), XATTR_NEW | XATTR_MODIFIED);
    ASSERT_EQ(xattr_set_value(store, "x", kColumn, "LABEL", &a, 0), 1);
    EXPECT_EQ(xattr_value_find(label, &a), nullptr);
    EXPECT_EQ(list_count(&label->values), 0);  // a new value is freed at once
    EXPECT_FALSE(pool_is_live(v));
    // A value read from a file is only flagged deleted and modified.
    ExtAttrValue* read = xattr_value_new(store, label, &b);
    std::strcpy(read->value, "z");
    read->state = 0;
    ASSERT_EQ(xattr_set_value(store, "x", kColumn, "LABEL", &b, 0), 1);
    EXPECT_EQ(read->state, XATTR_DELETED | XATTR_MODIFIED);
    EXPECT_EQ(list_count(&label->values), 1);
    EXPECT_EQ(get(&b, "LABEL"), "x");
    xattr_values_rewind(label);
    EXPECT_EQ(xattr_values_next(label), nullptr);
}

TEST_F(ModelXattr, DefaultsAreComparedExpanded) {
    const char* prog = "Morvanta / Quorlink";
    tmpl_set_var("@PROG", TV_TEXT, prog);
    ExtAttrDefinition* title = def(kColumn, "TITLE", "(Text)", "%@PROG%");
    ExtAttrValue* fresh = xattr_value_new(store, title, &a);
    EXPECT_STREQ(fresh->value, "%@PROG%");  // a new value copies the default unexpanded
    xattr_value_delete(fresh);
    ASSERT_EQ(xattr_set_value(store, prog, kColumn, "TITLE", &a, 0), 1);
    EXPECT_EQ(xattr_value_find(title, &a), nullptr);
}

TEST_F(ModelXattr, ConstantsMapValuesToNames) {
    constant("RED", "COLOR", "FF0000");
    def(kColumn, "TINT", "color", "");
    ASSERT_EQ(xattr_set_value(store, "FF0000", kColumn, "TINT", &a, 1), 1);
    EXPECT_EQ(get(&a, "TINT", 0), "RED");
    EXPECT_EQ(get(&a, "TINT", 1), "FF0000");
    char out[XA_TEXT_MAX + 1];
    EXPECT_EQ(xattr_const_value_of_name(store, out, "RED", "Color"), 1);
    EXPECT_STREQ(out, "FF0000");
    EXPECT_EQ(xattr_const_value_of_name(store, out, "red", "COLOR"), 0);
    constant(std::string(30, 'L').c_str(), "COLOR", "1");
    EXPECT_EQ(xattr_const_value_of_name(store, out, std::string(30, 'L').c_str(), "COLOR"), 1);
    EXPECT_EQ(xattr_const_value_of_name(store, out, std::string(31, 'L').c_str(), "COLOR"), 0);
    EXPECT_EQ(xattr_const_name_of_value(store, out, "COLOR", "FF0000"), 1);
    EXPECT_STREQ(out, "RED");
    EXPECT_EQ(xattr_const_name_of_value(store, out, "COLOR", "00FF00"), 0);
    EXPECT_STREQ(out, "");
    xattr_consts_rewind(store);
    EXPECT_STREQ(xattr_consts_next_of_type(store, "Color")->name, "RED");
    EXPECT_EQ(xattr_consts_next_of_type(store, ""), nullptr);
}

TEST_F(ModelXattr, IdsReadFromFilesAreNeverReused) {
    ExtAttrConstant* first = xattr_const_new(store);
    const std::int32_t base = first->id;
    ExtAttrConstant* second = xattr_const_new(store);
    EXPECT_EQ(second->id, base + 1);
    xattr_const_set_id(second, base + 500);  // the fresh id is given back, the file's id taken
    EXPECT_EQ(xattr_const_new(store)->id, base + 501);
    xattr_def_new(store);
    ExtAttrDefinition* d = xattr_def_new(store);
    const std::int32_t fresh = d->id;  // at least 2
    xattr_def_set_id(d, 1);  // lower than the counter: the fresh id comes back
    EXPECT_EQ(d->id, 1);
    EXPECT_EQ(xattr_def_new(store)->id, fresh);
}

TEST_F(ModelXattr, DeletionIsTwoStage) {
    ExtAttrConstant* fresh = constant("NEW", "T", "1");
    ExtAttrConstant* read = constant("OLD", "T", "2");
    read->state = 0;
    EXPECT_EQ(xattr_const_delete(store, fresh), 1);
    EXPECT_FALSE(pool_is_live(fresh));
    EXPECT_EQ(xattr_const_delete(store, read), 1);
    EXPECT_EQ(read->state, XATTR_DELETED);
    EXPECT_EQ(list_count(&store->constants), 1);
    xattr_consts_rewind(store);
    EXPECT_EQ(xattr_consts_next(store), nullptr);
    EXPECT_EQ(xattr_const_find(store, "OLD", "T"), nullptr);
    objlist_show_deleted(1);
    xattr_consts_rewind(store);
    EXPECT_EQ(xattr_consts_next(store), read);
    objlist_show_deleted(0);
    // A definition read from a file keeps its values when flagged; a new one takes them along.
    ExtAttrDefinition* old_def = def(kColumn, "A", "T", "");
    old_def->state = 0;
    ExtAttrValue* kept = xattr_value_new(store, old_def, &a);
    xattr_def_delete(store, old_def);
    EXPECT_TRUE(pool_is_live(kept));
    ExtAttrDefinition* new_def = def(kColumn, "B", "T", "");
    ExtAttrValue* gone = xattr_value_new(store, new_def, &a);
    xattr_def_delete(store, new_def);
    EXPECT_FALSE(pool_is_live(gone));
    EXPECT_FALSE(pool_is_live(new_def));
    xattr_store_clear(store);  // flagged records are freed too
    EXPECT_FALSE(pool_is_live(read));
    EXPECT_FALSE(pool_is_live(old_def));
    EXPECT_FALSE(pool_is_live(kept));
}

TEST_F(ModelXattr, FindingInsideAWalkKeepsTheWalk) {
    def(kColumn, "A", "T", "1");
    def(kIndex, "B", "T", "2");
    def(kColumn, "C", "T", "3");
    std::string seen;
    xattr_defs_rewind(store);
    for (ExtAttrDefinition* d = xattr_defs_next_of_class(store, kColumn); d != nullptr;
         d = xattr_defs_next_of_class(store, kColumn)) {
        seen += d->name;
        EXPECT_NE(xattr_def_find(store, kIndex, "B"), nullptr);
        EXPECT_EQ(xattr_def_find(store, kIndex, "A"), nullptr);
    }
    EXPECT_EQ(seen, "AC");
}

TEST_F(ModelXattr, ClassDefinitionsAndObjectValuesAreCopied) {
    Model* owner = model_create(0, 0, 30);
    xattr_store_set_owner(store, owner, "PdmXYZ");
    EXPECT_STREQ(store->code, "Pdm");
    owner->state = 0;
    constant("RED", "COLOR", "FF0000");
    def(kColumn, "TINT", "COLOR", "");
    def(kColumn, "NOTE", "T", "n");
    ExtAttrDefinition* existing = def(kIndex, "NOTE", "T", "other");
    EXPECT_EQ(xattr_copy_class_defs(store, kIndex, kIndex), 0);
    ASSERT_EQ(xattr_copy_class_defs(store, kIndex, kColumn), 1);
    EXPECT_NE(owner->state & MODEL_CHANGED, 0u);
    ExtAttrDefinition* tint = xattr_def_find(store, kIndex, "TINT");
    ASSERT_NE(tint, nullptr);
    EXPECT_STREQ(tint->type_name, "COLOR");
    EXPECT_EQ(xattr_def_find(store, kIndex, "NOTE"), existing);  // kept, not doubled
    xattr_set_value(store, "FF0000", kColumn, "TINT", &a, 1);
    xattr_set_value(store, "mine", kColumn, "NOTE", &a, 0);
    ASSERT_EQ(xattr_copy_object_values(store, &other, &a), 1);
    EXPECT_EQ(get(&other, "TINT", 0, kIndex), "RED");
    EXPECT_EQ(get(&other, "NOTE", 0, kIndex), "mine");
    EXPECT_EQ(xattr_copy_object_values(store, &a, &a), 0);
    model_free(owner);
}

TEST_F(ModelXattr, DestroyingAStoreKeepsTheValuesOfAnother) {
    // Each store destroyed in turn gives back its own values only.
    ExtAttrStore* second = xattr_store_create();
    ASSERT_NE(second, nullptr);
    ExtAttrDefinition* mine = xattr_def_new(second);
    ASSERT_NE(mine, nullptr);
    ExtAttrValue* kept = xattr_value_new(second, mine, &b);
    ASSERT_NE(kept, nullptr);
    ExtAttrDefinition* note = def(kColumn, "NOTE", "T", "n");
    std::vector<ExtAttrValue*> values;
    for (int i = 0; i < 250; ++i) values.push_back(xattr_value_new(store, note, &a));
    xattr_store_destroy(store);
    store = xattr_store_create();
    for (ExtAttrValue* v : values) EXPECT_EQ(pool_is_live(v), 0);
    EXPECT_EQ(pool_block_of(kept->handle), kept);
    const PoolHandle handle = kept->handle;
    xattr_store_destroy(second);
    EXPECT_EQ(pool_block_of(handle), nullptr);
}

TEST_F(ModelXattr, DestroyingEmptiesTheCallersPoolsWithTheValues) {
    // The caller's pool is emptied whether the store's values go at once (all of them in use
    // are this store's) or one by one (another store holds one too).
    for (const bool shared : {false, true}) {
        ExtAttrStore* second = shared ? xattr_store_create() : nullptr;
        ExtAttrValue* theirs = nullptr;
        if (second != nullptr) theirs = xattr_value_new(second, xattr_def_new(second), &b);
        BlockPool* records = pool_get(300, 48, 8);
        ASSERT_NE(records, nullptr);
        std::vector<PoolHandle> record_handles(20);
        for (PoolHandle& h : record_handles) ASSERT_NE(pool_alloc(records, &h), nullptr);
        ExtAttrDefinition* note = def(kColumn, "NOTE", "T", "n");
        std::vector<PoolHandle> value_handles;
        for (int i = 0; i < 30; ++i) value_handles.push_back(xattr_value_new(store, note, &a)->handle);
        ASSERT_EQ(xattr_store_destroy_emptying(store, &records, 1), 1);
        store = xattr_store_create();
        EXPECT_EQ(pool_blocks_in_use(records), 0) << shared;
        for (PoolHandle h : record_handles) EXPECT_EQ(pool_block_of(h), nullptr);
        for (PoolHandle h : value_handles) EXPECT_EQ(pool_block_of(h), nullptr);
        if (second != nullptr) {
            EXPECT_EQ(pool_block_of(theirs->handle), theirs);
            xattr_store_destroy(second);
        }
    }
    EXPECT_EQ(xattr_store_destroy_emptying(nullptr, nullptr, 0), 0);
}

}  // namespace
