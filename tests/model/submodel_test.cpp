// Sub-models: the hierarchy, members and the links between them, the two tables of a model
// file, and object lists as OID texts.
#include <cstring>
#include <string>

#include "framework/base/mem.h"
#include "framework/base/str.h"
#include "framework/base/stream.h"
#include "model/idmap.h"
#include "model/object.h"
#include "model/objlist.h"
#include "model/pdm.h"
#include "model/submodel.h"
#include "model/support/model_env.h"
#include "platform/kernel/kernel.h"

namespace {

// Builds a root with three tables, two references and one empty sub-model, then checks the
// hierarchy, membership and list completion on it. The file tests feed model text through
// pdm_next_table and the table readers in file order: sub-models first, then their members, whose
// object ids are looked up in the id maps. Those maps must therefore be open and filled before
// members are read. The last test turns object lists into OID text and back.
constexpr std::int32_t kModel = 30;
constexpr std::int32_t kTable = 34;
constexpr std::int32_t kReference = 37;
constexpr std::int32_t kNote = 38;  // a class whose objects are never sub-model members

// Gives submodel_read_table an unattached model to fill; the reader itself puts it into
// root->submodels.
Model* new_submodel(int) { return model_create(0, 0, kModel); }

// Both references start at a: ab ends at b and ac at c. A set holding a and only one other table
// therefore tells a link with both ends present from one with an end missing.
class ModelSubmodel : public ModelEnv {
protected:
    void SetUp() override {
        ModelEnv::SetUp();
        register_class(kModel, IDS_TEST_MODEL);
        register_class(kTable, IDS_TEST_TABLE);
        register_class(kReference, IDS_TEST_REFERENCE, sizeof(LinkRecord));
        register_class(kNote, IDS_TEST_TAB, 0, 0);
        root = model_create(0, 0, kModel);
        a = obj_create(root, kTable);
        b = obj_create(root, kTable);
        c = obj_create(root, kTable);
        ab = obj_create_link(root, kReference, a, b);
        ac = obj_create_link(root, kReference, a, c);
        sub = model_create(0, 0, kModel);
        model_add_submodel(root, sub);
    }
    // The id maps point to objects of the root, so they are closed before those objects are freed.
    // The show-deleted setting is put back to 0 so that it does not carry over to the next test.
    void TearDown() override {
        idmap_close_all();
        objlist_show_deleted(0);
        model_free_submodels(root);
        model_destroy(root);
        model_free(root);
        ModelEnv::TearDown();
    }
    Model* root = nullptr;
    Model* sub = nullptr;
    ObjectRecord *a = nullptr, *b = nullptr, *c = nullptr;
    LinkRecord *ab = nullptr, *ac = nullptr;
};

TEST_F(ModelSubmodel, HierarchyHasOneRoot) {
    EXPECT_EQ(model_root(root), root);
    EXPECT_EQ(model_root(sub), root);
    EXPECT_EQ(model_is_submodel(sub), 1);
    EXPECT_EQ(model_is_root(nullptr), 1);
    // A search that climbed parents until it met null would never end on this model.
    Model* self = model_create(0, 0, kModel);
    model_set_parent(self, self);  // its own parent counts as a root
    EXPECT_EQ(model_root(self), self);
    model_free(self);
    EXPECT_EQ(model_has_submodels(root), 1);
    // The flag alone hides the sub-model from the test and from the walk; it stays in the root's
    // list, so clearing the flag brings it back.
    sub->state |= OBJ_DELETED;
    EXPECT_EQ(model_has_submodels(root), 0);
    model_submodels_rewind(root);
    EXPECT_EQ(model_submodels_next(root), nullptr);
    sub->state &= ~OBJ_DELETED;
    model_submodels_rewind(sub);  // any model of the hierarchy walks the root's list
    EXPECT_EQ(model_submodels_next(sub), sub);
}

TEST_F(ModelSubmodel, MembersOfSubmodelsAndRoots) {
    // A root refuses with 0. Adding a to the sub-model twice answers 1 both times but stores it
    // once, so 1 means that it is a member, not that it was newly added.
    EXPECT_EQ(submodel_add_member(root, a), 0);
    EXPECT_EQ(submodel_add_member(sub, a), 1);
    EXPECT_EQ(submodel_add_member(sub, a), 1);
    EXPECT_EQ(list_count(&sub->members), 1);
    EXPECT_EQ(model_has_member(sub, a), 1);
    EXPECT_EQ(model_has_member(sub, b), 0);
    // Three tables and two references make 5, although the sub-model itself has a single member.
    EXPECT_EQ(model_member_count(sub), 5);  // the root's list
    // The last argument chooses the scope: 1 keeps to the sub-model's own members (one table), 0
    // takes the whole hierarchy (three). The caller destroys the list either way.
    List* tables = model_list_of_class_in(sub, kTable, 1);
    EXPECT_EQ(list_count(tables), 1);
    list_destroy(tables);
    tables = model_list_of_class_in(sub, kTable, 0);
    EXPECT_EQ(list_count(tables), 3);
    list_destroy(tables);
    // Removal ends the membership only: a second removal finds nothing and answers 0, while a
    // keeps index 0 in the root.
    EXPECT_EQ(model_remove_member(sub, a, 1), 1);
    EXPECT_EQ(model_remove_member(sub, a, 1), 0);
    EXPECT_EQ(model_member_index(root, a), 0);
}

TEST_F(ModelSubmodel, InnerLinksJoinWhenTheirEndsAreMembers) {
    submodel_add_member(sub, a);
    submodel_add_member(sub, b);
    ASSERT_EQ(submodel_add_inner_links(sub), 1);
    EXPECT_EQ(model_has_member(sub, ab), 1);
    EXPECT_EQ(model_has_member(sub, ac), 0);
    // A link whose end object is gone joins when its other end is a member.
    model_drop_member(root, c);
    // c has left the root's list by this point; otherwise the list would hold a pointer to freed
    // memory when TearDown walks it.
    obj_free(c);
    EXPECT_EQ(submodel_add_link_if_ends(sub, ac), 1);
    EXPECT_EQ(model_has_member(sub, ac), 1);
    EXPECT_EQ(submodel_add_link_if_ends(sub, a), 0);  // not a link
}

TEST_F(ModelSubmodel, ListsAreCompletedOrPruned) {
    List* list = plist_create(4, 4);
    plist_append(list, ab);
    plist_append(list, a);
    EXPECT_EQ(objlist_prune_dangling_links(list), 1);  // b is missing
    EXPECT_EQ(list_count(list), 1);
    plist_append(list, ab);
    // The list is {a, ab} here, so the missing end b is appended at index 2.
    EXPECT_EQ(objlist_complete_link_ends(list), 1);
    EXPECT_EQ(plist_index_of(list, b), 2);
    list_destroy(list);
    list = plist_create(4, 4);
    plist_append(list, a);
    plist_append(list, c);
    // A class count of 0 with a null array admits links of every class. With a and c in the list
    // ac joins, while ab stays out because b is absent.
    objlist_complete(list, 0, nullptr, 0);
    EXPECT_GE(plist_index_of(list, ac), 0);
    EXPECT_LT(plist_index_of(list, ab), 0);
    const std::int32_t others[] = {kTable};
    List* only = plist_create(4, 4);
    plist_append(only, a);
    plist_append(only, c);
    objlist_complete(only, 1, others, 0);  // links of other classes are left out
    EXPECT_EQ(list_count(only), 2);
    list_destroy(only);
    list_destroy(list);
}

TEST_F(ModelSubmodel, TablesOfAModelFile) {
    // Each row gives one value per declared column, in order. A backslash at a line's end carries
    // the value on to the next line, so DESC of 61 takes two lines. Of the four member rows only
    // the first can join: 502 is a note, 77 names no sub-model and 503 is not in the id map.
    const std::string text =
        "/BEGIN_TABLE KUVSUBM\r\n@ N5\r\nOID N8\r\nSUBM N8\r\nNAME A30\r\nCODE A30\r\nDESC TXT\r\nCDAT N12\r\n"
        "MDAT N12\r\nACCS N5\r\nVERS A8\r\n/BEGIN_DATA KUVSUBM\r\n"
        "0\r\n900\r\n61\r\nSales\r\nSALES\r\nAll about\\\r\nsales\r\n0\r\n1000\r\n1\r\nv1\r\n"
        "0\r\n0\r\n62\r\nEmpty\r\nEMPTY\r\n\r\n5\r\n6\r\n0\r\n\r\n"
        "/END_TABLE KUVSUBM\r\n\r\n"
        "/BEGIN_TABLE KUVSUBO\r\n@ N5\r\nOID N8\r\nSUBO N8\r\nSUBM N8\r\n/BEGIN_DATA KUVSUBO\r\n"
        "0\r\n1\r\n501\r\n61\r\n"
        "0\r\n2\r\n502\r\n61\r\n"
        "0\r\n3\r\n501\r\n77\r\n"
        "0\r\n4\r\n503\r\n62\r\n"
        "/END_TABLE KUVSUBO\r\n\r\n"
        "/BEGIN_TABLE KUVNEXT\r\n@ N5\r\n/BEGIN_DATA KUVNEXT\r\n/END_TABLE KUVNEXT\r\n";
    ObjectRecord* note = obj_create(root, kNote);
    idmap_open_all();
    idmap_put_id(501, a);
    idmap_put_id(502, note);
    Stream* file = open_text("sub.pdm", text);
    char name[PDM_NAME_BUF];
    // Each reader must consume its table through the end line, or the following pdm_next_table
    // would not land on the next table's head.
    ASSERT_EQ(pdm_next_table(file, name), 1);
    ASSERT_EQ(submodel_read_table(nullptr, file, root, new_submodel), 1);
    ASSERT_EQ(pdm_next_table(file, name), 1);
    ASSERT_EQ(submodel_read_members(nullptr, file, root), 1);
    ASSERT_EQ(pdm_next_table(file, name), 1);
    EXPECT_STREQ(name, "KUVNEXT");
    stream_close(file);
    // The sub-model from SetUp keeps index 0; rows 61 and 62 follow in file order.
    ASSERT_EQ(list_count(&root->submodels), 3);
    auto* sales = static_cast<Model*>(plist_at(&root->submodels, 1));
    auto* empty = static_cast<Model*>(plist_at(&root->submodels, 2));
    EXPECT_STREQ(sales->name, "Sales");
    EXPECT_EQ(sales->oid, 900);
    EXPECT_EQ(sales->object_id, 61);
    EXPECT_GE(root->last_object_id, 900);
    Model* later = model_create(0, 0, kModel);
    EXPECT_GT(later->oid, 900);  // the model counter passed the OID read
    model_free(later);
    EXPECT_EQ(sales->modified, 1000);
    EXPECT_NE(sales->created, 0);  // CDAT 0 keeps the creation time
    EXPECT_EQ(sales->access, 1);
    EXPECT_STREQ(sales->version, "v1");
    ASSERT_NE(sales->description, 0u);
    EXPECT_STREQ(static_cast<const char*>(GlobalLock(sales->description)), "All about\r\nsales");
    GlobalUnlock(sales->description);
    EXPECT_EQ(empty->created, 5);
    EXPECT_EQ(list_count(&sales->members), 1);  // the note's class takes no members
    EXPECT_EQ(plist_at(&sales->members, 0), a);
    EXPECT_EQ(list_count(&empty->members), 0);
}

// A sub-model table that ends before its end line (inside a row, right after its data head, inside
// a multi-line description, or among its declarations) fails its reader, whatever rows were read.
TEST_F(ModelSubmodel, TablesCutBeforeTheirEndFailTheirReader) {
    const std::string subm = "/BEGIN_TABLE KUVSUBM\r\n@ N5\r\nOID N8\r\nSUBM N8\r\nDESC TXT\r\n";
    const std::string row = "0\r\n0\r\n61\r\nd\r\n";
    const std::string subo = "/BEGIN_TABLE KUVSUBO\r\n@ N5\r\nOID N8\r\nSUBO N8\r\nSUBM N8\r\n";
    const std::string whole = subm + "/BEGIN_DATA KUVSUBM\r\n" + row + "/END_TABLE KUVSUBM\r\n\r\n";
    // The cases share one root, so sub-models from earlier cases pile up in it; only the readers'
    // answers are compared, and TearDown frees the rest.
    const struct {
        const char* what;
        std::string text;
        int table;    // answer of the sub-model reader
        int members;  // of the member reader (-1: not reached)
    } cases[] = {
        {"whole", whole + subo + "/BEGIN_DATA KUVSUBO\r\n0\r\n1\r\n501\r\n61\r\n/END_TABLE KUVSUBO\r\n", 1, 1},
        {"inside a row", subm + "/BEGIN_DATA KUVSUBM\r\n" + row + "0\r\n0\r\n", 0, -1},
        {"after the data head", subm + "/BEGIN_DATA KUVSUBM\r\n", 0, -1},
        {"inside a description", subm + "/BEGIN_DATA KUVSUBM\r\n0\r\n0\r\n62\r\nfirst\\\r\n", 0, -1},
        {"among the declarations", subm, 0, -1},
        {"members inside a row", whole + subo + "/BEGIN_DATA KUVSUBO\r\n0\r\n1\r\n501\r\n", 1, 0},
        {"members without a data head", whole + subo + "0\r\n1\r\n501\r\n61\r\n/END_TABLE KUVSUBO\r\n", 1, 0},
    };
    idmap_open_all();
    idmap_put_id(501, a);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Stream* file = open_text("cut.pdm", c.text);
        char name[PDM_NAME_BUF];
        ASSERT_EQ(pdm_next_table(file, name), 1);
        EXPECT_EQ(submodel_read_table(nullptr, file, root, new_submodel), c.table);
        // With -1 the first table was cut, so no member table follows to move to.
        if (c.members >= 0) {
            ASSERT_EQ(pdm_next_table(file, name), 1);
            EXPECT_EQ(submodel_read_members(nullptr, file, root), c.members);
        }
        stream_close(file);
    }
}

TEST_F(ModelSubmodel, SkippingSubmodelTablesLeavesTheNextOne) {
    const std::string text =
        "/BEGIN_TABLE KUVSUBM\nOID N8\n/BEGIN_DATA KUVSUBM\n1\n/END_TABLE KUVSUBM\n"
        "/BEGIN_TABLE KUVSUBO\nOID N8\n/BEGIN_DATA KUVSUBO\n2\n/END_TABLE KUVSUBO\n"
        "/BEGIN_TABLE KUVCNST\n@ N5\n/BEGIN_DATA KUVCNST\n/END_TABLE KUVCNST\n";
    Stream* file = open_text("skip.pdm", text);
    // One call passes both sub-model tables. The second answers 0 and must leave KUVCNST unread,
    // since pdm_next_table still has to find it.
    EXPECT_EQ(submodel_skip_tables(nullptr, file), 1);
    EXPECT_EQ(submodel_skip_tables(nullptr, file), 0);
    char name[PDM_NAME_BUF];
    ASSERT_EQ(pdm_next_table(file, name), 1);
    EXPECT_STREQ(name, "KUVCNST");
    stream_close(file);
}

TEST_F(ModelSubmodel, ObjectListsAsOidTexts) {
    List* list = plist_create(4, 4);
    plist_append(list, a);
    plist_append(list, b);
    plist_append(list, c);
    // Flagged before the text is made, c is left out of it. The line break stands between OIDs
    // only, so none follows the last one.
    c->state |= OBJ_DELETED;
    HGLOBAL text = objlist_to_oid_text(list);
    ASSERT_NE(text, 0u);
    const std::string expected = std::to_string(a->oid) + "\r\n" + std::to_string(b->oid);
    EXPECT_EQ(std::string(static_cast<const char*>(GlobalLock(text))), expected);
    GlobalUnlock(text);
    idmap_open_all();
    // OID texts are resolved through the entries made by idmap_put_oid, not those of idmap_put_id.
    // b is flagged after the text was written, so its OID is read but the object is dropped,
    // leaving one entry.
    idmap_put_oid(a->oid, a);
    idmap_put_oid(b->oid, b);
    b->state |= OBJ_DELETED;
    List* back = objlist_from_oid_text(text);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(list_count(back), 1);
    EXPECT_EQ(plist_at(back, 0), a);
    list_destroy(back);
    gmem_free(text);
    // Text without any OID gives a null list rather than an empty one, and an empty list gives a
    // null handle in return.
    HGLOBAL blank = gtext_append(0, "\r\n\r\n", 0);
    EXPECT_EQ(objlist_from_oid_text(blank), nullptr);
    gmem_free(blank);
    List* none = plist_create(4, 4);
    EXPECT_EQ(objlist_to_oid_text(none), 0u);
    list_destroy(none);
    list_destroy(list);
}

}  // namespace
