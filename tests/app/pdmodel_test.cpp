// The generators' object layer: class registration, records from the class pools, the object
// list's walks and look-ups, sorting and freeing.
#include <algorithm>
#include <string>
#include <vector>

#include "app/pdmodel/pdmodel.h"
#include "app/support/app_env.h"
#include "framework/base/gtext.h"
#include "framework/base/pool.h"

namespace {

// Drives the object layer through its public calls, on a fixture whose add() makes a record, fills
// its id and texts and appends it, while ids() reads the list's order back. The list has one
// current position, which walks, seeks and indexed reads all move, so the order of calls inside a
// test matters. The class table outlives a single test, which is why registering again must add no
// rows and why the test that fills it stands at the end.
class Pdmodel : public AppEnv {
protected:
    // Appends an object of the class with own id, name and code.
    PdmObject* add(std::int32_t class_id, std::int32_t id, const char* name = "", const char* code = "") {
        // An unregistered class gives null here, so nothing is appended. Longer names and codes
        // are cut to their fields by snprintf.
        PdmObject* object = pdmodel_alloc_object(class_id);
        if (object == nullptr) return nullptr;
        object->object_id = id;
        std::snprintf(object->name, sizeof object->name, "%s", name);
        std::snprintf(object->code, sizeof object->code, "%s", code);
        EXPECT_EQ(pdmodel_append_object(object), 1);
        return object;
    }

    // Reading by index moves the current position, so calling this in the middle of a walk loses
    // the walk's place.
    static std::vector<std::int32_t> ids() {
        std::vector<std::int32_t> out;
        for (int i = 0; i < pdmodel_object_count(); ++i) out.push_back(pdmodel_object_at(i)->object_id);
        return out;
    }
};

TEST_F(Pdmodel, NineClassesRegisteredOnce) {
    // A class's index is its row, given in order of registration and not of id: 41 takes row 1,
    // between 33 and 34.
    const std::int32_t order[] = {33, 41, 34, 35, 36, 37, 38, 39, 40};
    for (int i = 0; i < 9; ++i) {
        const PdmClassDesc* cls = pdmodel_find_class(order[i]);
        ASSERT_NE(cls, nullptr);
        EXPECT_EQ(cls->index, i);
        EXPECT_STREQ(cls->tag, "MPD");
    }
    EXPECT_EQ(pdmodel_find_class(PDM_CLASS_COLUMN)->pool_growth, 150);
    EXPECT_EQ(pdmodel_find_class(PDM_CLASS_INDEX)->initial_vowel, 1);
    EXPECT_EQ(pdmodel_find_class(PDM_CLASS_TABLE)->record_size, static_cast<int>(sizeof(PdmTable)));
    // The next run registers them again: no new rows.
    EXPECT_EQ(pdmodel_register_classes(), 1);
    EXPECT_EQ(pdmodel_find_class(PDM_CLASS_INDEX_COLUMN)->index, 8);
    EXPECT_EQ(pdmodel_find_class(99), nullptr);
    EXPECT_EQ(pdmodel_register_class(nullptr), 0);
}

TEST_F(Pdmodel, RecordsAreZeroFilledAndFreedWithTheirTexts) {
    PdmColumn* column = static_cast<PdmColumn*>(pdmodel_alloc_object(PDM_CLASS_COLUMN));
    ASSERT_NE(column, nullptr);
    EXPECT_EQ(column->class_id, PDM_CLASS_COLUMN);
    EXPECT_EQ(column->class_index, pdmodel_find_class(PDM_CLASS_COLUMN)->index);
    EXPECT_EQ(column->state, 1u);
    EXPECT_NE(column->pool_handle, 0u);
    EXPECT_EQ(pool_block_of(column->pool_handle), column);
    EXPECT_EQ(column->table, nullptr);
    EXPECT_STREQ(column->work_name, "");
    // Dirty the record and give it back: the next one from the pool is clean again.
    std::snprintf(column->work_name, sizeof column->work_name, "used");
    column->type.values = gtext_from_str("A\tx");
    column->description = gtext_from_str("d");
    column->annotation = gtext_from_str("n");
    // Copied out first, because the record can't be read once it is freed.
    const PoolHandle handle = column->pool_handle;
    EXPECT_EQ(pdmodel_free_object(column), 1);
    EXPECT_EQ(pool_block_of(handle), nullptr);
    auto* again = static_cast<PdmColumn*>(pdmodel_alloc_object(PDM_CLASS_COLUMN));
    ASSERT_NE(again, nullptr);
    EXPECT_STREQ(again->work_name, "");
    // A handle left over from the earlier use would make the next free release the same text
    // twice.
    EXPECT_EQ(again->type.values, HGLOBAL{});
    pdmodel_free_object(again);

    EXPECT_EQ(pdmodel_alloc_object(99), nullptr);
    EXPECT_EQ(pdmodel_free_object(nullptr), 0);
}

TEST_F(Pdmodel, WalksSkipOtherClassesAndStartAgain) {
    add(PDM_CLASS_TABLE, 1);
    add(PDM_CLASS_COLUMN, 2);
    add(PDM_CLASS_COLUMN, 3);
    add(PDM_CLASS_TABLE, 4);
    std::vector<std::int32_t> seen;
    // Puts the position before the first object, so that the first step returns object 1.
    pdmodel_rewind();
    while (PdmObject* o = pdmodel_next_of_class(0)) seen.push_back(o->object_id);
    EXPECT_EQ(seen, (std::vector<std::int32_t>{1, 2, 3, 4}));
    // No rewind is needed: the walk above ended on null, which also set the position back to the
    // start.
    seen.clear();
    while (PdmObject* o = pdmodel_next_of_class(PDM_CLASS_TABLE)) seen.push_back(o->object_id);
    EXPECT_EQ(seen, (std::vector<std::int32_t>{1, 4}));
    // After the end the next call starts from the first again.
    EXPECT_EQ(pdmodel_next_of_class(PDM_CLASS_COLUMN)->object_id, 2);
    EXPECT_EQ(pdmodel_current()->object_id, 2);

    // A look-up inside the walk keeps its place; class 0 takes any class.
    EXPECT_EQ(pdmodel_find_by_id(4, PDM_CLASS_TABLE)->object_id, 4);
    EXPECT_EQ(pdmodel_find_by_id(4, PDM_CLASS_COLUMN), nullptr);
    EXPECT_EQ(pdmodel_find_by_id(3, 0)->class_id, PDM_CLASS_COLUMN);
    // The walk goes on from object 2 to 3. Had the look-ups moved the position, object 2 or the
    // end could come back instead.
    EXPECT_EQ(pdmodel_next_of_class(PDM_CLASS_COLUMN)->object_id, 3);

    EXPECT_EQ(pdmodel_push_position(), 1);
    pdmodel_rewind();
    EXPECT_EQ(pdmodel_pop_position(), 1);
    EXPECT_EQ(pdmodel_current()->object_id, 3);

    EXPECT_EQ(pdmodel_seek(0), 1);
    EXPECT_EQ(pdmodel_current()->object_id, 1);
    // -1 is a valid target, the place before the first object, where there is no current one. The
    // upper bound is strict: with four objects, 4 is refused.
    EXPECT_EQ(pdmodel_seek(-1), 1);
    EXPECT_EQ(pdmodel_current(), nullptr);
    EXPECT_EQ(pdmodel_seek(4), 0);

    // Unlike a look-up by id, a read by index leaves the position on the object it returns.
    EXPECT_EQ(pdmodel_object_at(3)->object_id, 4);
    EXPECT_EQ(pdmodel_current()->object_id, 4);
    EXPECT_EQ(pdmodel_object_at(4), nullptr);
    EXPECT_EQ(pdmodel_object_at(-1), nullptr);

    // Takes list positions, not ids: swapping 0 and 3 turns 1, 2, 3, 4 into 4, 2, 3, 1.
    EXPECT_EQ(pdmodel_swap_objects(0, 3), 1);
    EXPECT_EQ(ids(), (std::vector<std::int32_t>{4, 2, 3, 1}));
    EXPECT_EQ(pdmodel_swap_objects(0, 4), 0);
}

TEST_F(Pdmodel, FullCursorStackFailsTheLookUp) {
    add(PDM_CLASS_TABLE, 1);
    // Counts the pushes that succeeded, so that exactly as many are popped below.
    int pushed = 0;
    while (pdmodel_push_position()) ++pushed;
    // The object is in the list, yet the look-up returns null because it needs a free place on the
    // stack to save the position. A caller can't tell this from an unknown id.
    EXPECT_EQ(pdmodel_find_by_id(1, PDM_CLASS_TABLE), nullptr);
    while (pushed-- > 0) pdmodel_pop_position();
    EXPECT_NE(pdmodel_find_by_id(1, PDM_CLASS_TABLE), nullptr);
}

TEST_F(Pdmodel, SortsByFoldedNameOrCode) {
    add(PDM_CLASS_TABLE, 1, "\xC9tape", "C");   // Etape once folded
    add(PDM_CLASS_TABLE, 2, "alpha", "B");
    add(PDM_CLASS_TABLE, 3, "Zulu", "A");
    add(PDM_CLASS_TABLE, 4, "delta", "B");
    EXPECT_EQ(pdmodel_sort_by_name(1), 1);
    // By raw bytes, Zulu would come before alpha and the accented name after every ASCII one.
    // Folded, the order is alpha, delta, Etape, Zulu.
    EXPECT_EQ(ids(), (std::vector<std::int32_t>{2, 4, 1, 3}));
    EXPECT_EQ(pdmodel_sort_by_name(0), 1);
    // Only the ends are checked, since objects 2 and 4 share code B and their order is left open.
    EXPECT_EQ(ids()[0], 3);
    EXPECT_EQ(ids()[3], 1);
}

TEST_F(Pdmodel, FreeAllEmptiesTheList) {
    add(PDM_CLASS_TABLE, 1);
    add(PDM_CLASS_INDEX, 2);
    model.head = gtext_from_str("head");
    model.options = gtext_from_str("options");
    pdmodel_free_all(&model);
    EXPECT_EQ(pdmodel_object_count(), 0);
    EXPECT_EQ(pdmodel_next_of_class(0), nullptr);
    EXPECT_EQ(model.head, HGLOBAL{});
    EXPECT_EQ(model.options, HGLOBAL{});
    // A null model is accepted, and the list can still be filled afterwards.
    pdmodel_free_all(nullptr);
    add(PDM_CLASS_TABLE, 3);
    EXPECT_EQ(ids(), (std::vector<std::int32_t>{3}));
}

TEST_F(Pdmodel, FreeAllGivesBackTheListedRecordsAndTheirTexts) {
    // Many columns over several chunks of their pool, with texts (the leak checker sees any left),
    // and a table made but never listed, which keeps its record.
    std::vector<PoolHandle> handles;
    for (int i = 0; i < 400; ++i) {
        auto* column = static_cast<PdmColumn*>(add(PDM_CLASS_COLUMN, i));
        ASSERT_NE(column, nullptr);
        // The two steps mix the cases: column 0 has both texts, 5 and 7 have one each, 1 has none.
        if (i % 7 == 0) column->type.values = gtext_from_str("A\tx");
        if (i % 5 == 0) column->description = gtext_from_str("d");
        handles.push_back(column->pool_handle);
    }
    auto* table = static_cast<PdmTable*>(add(PDM_CLASS_TABLE, 1000));
    table->options = gtext_from_str("o");
    handles.push_back(table->pool_handle);
    PdmObject* unlisted = pdmodel_alloc_object(PDM_CLASS_TABLE);
    ASSERT_NE(unlisted, nullptr);
    pdmodel_free_all(&model);
    for (PoolHandle h : handles) EXPECT_EQ(pool_block_of(h), nullptr);
    // Every column was listed, so its pool drops to zero, while the table pool still counts the
    // unlisted record.
    EXPECT_EQ(pool_blocks_in_use(pdmodel_find_class(PDM_CLASS_COLUMN)->pool), 0);
    EXPECT_EQ(pool_block_of(unlisted->pool_handle), unlisted);
    EXPECT_EQ(pool_blocks_in_use(pdmodel_find_class(PDM_CLASS_TABLE)->pool), 1);
    // Freeing all reaches only listed objects, so this one has to be given back by itself.
    EXPECT_EQ(pdmodel_free_object(unlisted), 1);
    // The freed handles are given out again from the lowest.
    PdmObject* again = add(PDM_CLASS_COLUMN, 1);
    ASSERT_NE(again, nullptr);
    // The minimum runs over the freed handles of the columns and of the listed table together.
    EXPECT_EQ(again->pool_handle, *std::min_element(handles.begin(), handles.end()));
    pdmodel_free_all(&model);
}

// Last: fills the class table up to its 40 rows.
TEST_F(Pdmodel, FortyFirstClassIsRefused) {
    // Ids 100 to 130 add 31 rows to the nine, which makes 40. The loop also stops at an id already
    // registered, so a repeated run in one process doesn't fail here.
    for (int id = 100; pdmodel_find_class(id) == nullptr && id < 131; ++id) {
        PdmClassDesc desc;
        pdmodel_init_class_desc(&desc);
        desc.class_id = id;
        ASSERT_EQ(pdmodel_register_class(&desc), 1);
    }
    // The answer is queued first because the refusal below opens a message box.
    script("answer ok\n");
    PdmClassDesc desc;
    pdmodel_init_class_desc(&desc);
    desc.class_id = 200;
    EXPECT_EQ(pdmodel_register_class(&desc), 0);
    EXPECT_EQ(desc.index, -1);
    ASSERT_EQ(log().size(), 1u);
    EXPECT_EQ(log()[0], "box  | Can't register object | ok");
    // A full table doesn't matter here, since classes already present need no new row.
    EXPECT_EQ(pdmodel_register_classes(), 1);  // the nine are there already
}

}  // namespace
