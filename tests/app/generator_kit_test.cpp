// The generators' shared services: settings sections, data-type categories, value lists and the
// counting queries over the loaded model, and the line writer's joined lines.
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "app/gen/kit/data_types.h"
#include "app/gen/kit/line_writer.h"
#include "app/gen/kit/model_index.h"
#include "app/gen/kit/model_queries.h"
#include "app/gen/kit/settings_section.h"
#include "app/gen/kit/value_list.h"
#include "app/pdmodel/pdmodel.h"
#include "app/support/app_env.h"
#include "framework/base/file.h"
#include "framework/base/gtext.h"
#include "framework/base/mem.h"
#include "framework/base/path.h"
#include "framework/base/stream.h"

namespace {

// Fixture of the tests below. Its two helpers append to the one loaded model, so the order in
// which a test calls them is the list order, and the counting queries answer by that order. The
// pointers they return stay usable for changing an object after it has joined the model.
class GenShared : public AppEnv {
protected:
    // The fields are filled before the append, so the object enters the list complete. snprintf
    // cuts a code longer than the field and still ends it with a null. The test does not free what
    // it appended.
    PdmColumn* column(std::int32_t id, const char* code, int primary, int foreign) {
        auto* c = static_cast<PdmColumn*>(pdmodel_alloc_object(PDM_CLASS_COLUMN));
        c->object_id = id;
        std::snprintf(c->code, sizeof c->code, "%s", code);
        c->primary = primary;
        c->foreign = foreign;
        pdmodel_append_object(c);
        return c;
    }
    PdmTable* table(std::int32_t id, const char* code) {
        auto* t = static_cast<PdmTable*>(pdmodel_alloc_object(PDM_CLASS_TABLE));
        t->object_id = id;
        std::snprintf(t->code, sizeof t->code, "%s", code);
        pdmodel_append_object(t);
        return t;
    }
};

// The steps build on one another. The key starts out missing, so the default is copied and the
// answer is 1; with a null default the answer is 0 and the buffer is emptied, which shows because
// it still held "none". Once a value is stored it wins over the default, and the same key read
// from another section is still missing.
TEST_F(GenShared, SettingsSectionsOfTheSettingsFile) {
    char out[64] = "x";
    EXPECT_EQ(settings_section_get_string("Progress", "DfFile", out, sizeof out, "none"), 1);
    EXPECT_STREQ(out, "none");
    EXPECT_EQ(settings_section_get_string("Progress", "DfFile", out, sizeof out, nullptr), 0);
    EXPECT_STREQ(out, "");
    EXPECT_EQ(settings_section_set_string("Progress", "DfFile", "model.df"), 1);
    EXPECT_EQ(settings_section_get_string("Progress", "DfFile", out, sizeof out, "none"), 1);
    EXPECT_STREQ(out, "model.df");
    EXPECT_EQ(settings_section_get_string("Cognos", "DfFile", out, sizeof out, nullptr), 0);

    // A missing or empty value gives the default. Otherwise the first three letters decide,
    // without regard to case and with an accented E taken as E: "YES please" is 1, while "ye" and
    // "true" are 0 even though their default is 1.
    const struct {
        const char* stored;  // null: the key is not there
        int def;
        int answer;
    } bools[] = {
        {nullptr, 1, 1}, {nullptr, 0, 0}, {"", 1, 1},      {"yes", 0, 1},  {"YES please", 0, 1},
        {"Y\xC9S", 0, 1}, {"no", 1, 0},   {"ye", 1, 0},    {"true", 1, 0},
    };
    for (const auto& b : bools) {
        SCOPED_TRACE(b.stored != nullptr ? b.stored : "(missing)");
        // All rows write the same key. The two null rows stand first, while this test has not yet
        // stored anything under it, so they meet a key that is really missing.
        settings_section_set_string("PB", "Flag", b.stored);
        EXPECT_EQ(settings_section_get_bool("PB", "Flag", b.def), b.answer);
    }
    // The flag is stored as a word, so it is read back as text as well as through the bool reader.
    // The last read passes 1 as default, so that its 0 can come only from the stored value.
    EXPECT_EQ(settings_section_set_bool("TW", "Batch", 1), 1);
    EXPECT_EQ(settings_section_get_string("TW", "Batch", out, sizeof out, nullptr), 1);
    EXPECT_STREQ(out, "yes");
    EXPECT_EQ(settings_section_set_bool("TW", "Batch", 0), 1);
    EXPECT_EQ(settings_section_get_bool("TW", "Batch", 1), 0);
}

// The table pins how names are matched, not what a database would mean by them. One blank moves
// SMALLDATETIME from 2 to SMALL DATETIME's 5, and LVARCHAR is 3 although VARCHAR(20) is 1. An
// unknown name, an empty one and null all fall back to 1. A change in the order or length of the
// matching shows up here first.
TEST_F(GenShared, DataTypeCategories) {
    const struct {
        const char* type;
        int category;
    } cases[] = {
        {"VARCHAR(20)", 1}, {"char", 1},         {"DATE", 3},          {"DATETIME", 5},  {"TIME", 4},
        {"TIMESTAMP", 5},   {"NUMBER(10,2)", 2}, {"INT", 2},           {"integer4", 2},  {"SMALLDATETIME", 2},
        {"SMALL DATETIME", 5}, {"BOOLEAN", 1},   {"BYTE", 2},          {"LVARCHAR", 3},  {"LONG RAW", 1},
        {"", 1},            {"XML", 1},          {"Z", 5},             {"double precision", 2}, {nullptr, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type != nullptr ? c.type : "(null)");
        EXPECT_EQ(gen_type_category(c.type), c.category);
    }
}

// A line is a value, optionally followed by a tab and a label, and blank lines yield no entry. A
// line without a tab has a null label, while a tab with nothing after it gives an empty one:
// "\tonly label\nX\t" becomes the value "" with its label and the value "X" with the label "".
TEST_F(GenShared, ValueListsSplitIntoValuesAndLabels) {
    const struct {
        const char* text;
        std::vector<std::string> values;
        std::vector<const char*> labels;
    } cases[] = {
        {"A\r\n\r\nB\tBee\r\n\r\nC", {"A", "B", "C"}, {nullptr, "Bee", nullptr}},
        {"A\n\nB\tBee\nC\n", {"A", "B", "C"}, {nullptr, "Bee", nullptr}},
        {"\tonly label\nX\t", {"", "X"}, {"only label", ""}},
        {"", {}, {}},
        {"\r\n\n", {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        HGLOBAL list = gtext_from_str(c.text);
        char** values = nullptr;
        char** labels = nullptr;
        const int n = gen_split_value_list(list, &values, &labels);
        // The fatal check is needed because the loop below indexes the expected vectors with n.
        ASSERT_EQ(n, static_cast<int>(c.values.size()));
        if (n == 0) {
            EXPECT_EQ(values, nullptr);
        }
        for (int i = 0; i < n; ++i) {
            EXPECT_EQ(values[i], c.values[i]);
            // Null and empty labels are told apart here, since they mean no tab and a tab with
            // nothing behind it.
            if (c.labels[i] == nullptr) {
                EXPECT_EQ(labels[i], nullptr);
            } else {
                EXPECT_STREQ(labels[i], c.labels[i]);
            }
        }
        // The arrays are released with the count the split returned, also when it is 0, and the
        // text handle is freed separately because the test made it.
        gen_free_value_list(values, labels, n);
        gmem_free(list);
    }
    char** values = nullptr;
    char** labels = nullptr;
    EXPECT_EQ(gen_split_value_list(0, &values, &labels), 0);
}

// The count runs over columns of the same code that stand before the given one. For fk3 with no
// filter these are key, fk1 and fk2, so 3; the NAME column between them is passed over. The two
// numbers after the column filter by foreign and by primary key, and a column that its own filter
// drops no longer ends the count, which is why plain, standing after fk3, is counted in the last
// CUST case.
TEST_F(GenShared, ColumnsOfTheSameCode) {
    PdmColumn* key = column(1, "CUST", 1, 0);
    PdmColumn* fk1 = column(2, "CUST", 0, 1);
    PdmColumn* other = column(3, "NAME", 0, 1);
    PdmColumn* fk2 = column(4, "CUST", 0, 1);
    PdmColumn* fk3 = column(5, "CUST", 1, 1);
    PdmColumn* plain = column(6, "CUST", 0, 0);
    table(7, "CUST");  // another class with the same code does not count
    const struct {
        const PdmColumn* column;
        int include;
        int exclude;
        int count;
    } cases[] = {
        {key, 0, 0, 0},   {fk1, 0, 0, 1},  {fk3, 0, 0, 3},   {plain, 0, 0, 4},
        {fk3, 2, 0, 2},   // foreign keys only: fk1 and fk2 before it
        {plain, 2, 0, 3}, // not a foreign key itself: every foreign key of its code
        {fk2, 0, 1, 1},   // primary keys left out: fk1
        {fk3, 0, 1, 3},   // itself left out: fk1, fk2 and plain, to the end
        {other, 0, 0, 0},
    };
    // Positions count from 0, so this selects the third object, whose id is 3. The queries walk
    // the same list, and the check after the loop proves that they put the position back.
    pdmodel_seek(2);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column->object_id);
        EXPECT_EQ(pdmodel_count_same_code_columns(c.column, c.include, c.exclude), c.count);
    }
    EXPECT_EQ(pdmodel_current()->object_id, 3);  // the caller's position

    // The name tested is the work name, held against the codes of the other columns. "NAME" is the
    // code of another column, so plain is refused; "CUST_6" is nobody's code, so it passes.
    std::snprintf(plain->work_name, sizeof plain->work_name, "NAME");
    EXPECT_EQ(pdmodel_column_code_unique(plain), 0);
    std::snprintf(plain->work_name, sizeof plain->work_name, "CUST_6");
    EXPECT_EQ(pdmodel_column_code_unique(plain), 1);
    std::snprintf(other->work_name, sizeof other->work_name, "NAME");  // only its own code
    EXPECT_EQ(pdmodel_column_code_unique(other), 1);
}

// Counts the tables before the given one whose first characters, up to the length, equal its own.
// For CUSTOMER_X, length 6 compares "CUSTOM" and finds two, length 8 compares "CUSTOMER" and finds
// one. A code shorter than the length does not match by its shorter part, so CUST at 6 finds none.
// A length of 0 or less matches all three tables before the last.
TEST_F(GenShared, TablesOfTheSamePrefix) {
    PdmTable* first = table(1, "CUSTOMER");
    PdmTable* second = table(2, "CUSTOMS");
    PdmTable* shorter = table(3, "CUST");
    PdmTable* last = table(4, "CUSTOMER_X");
    const struct {
        const PdmTable* table;
        int length;
        int count;
    } cases[] = {
        {first, 6, 0},  {second, 6, 1},   {second, 7, 0}, {shorter, 6, 0}, {shorter, 4, 2},
        {last, 6, 2},   {last, 8, 1},     {last, 0, 3},   {last, -1, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.table->code) + " " + std::to_string(c.length));
        EXPECT_EQ(pdmodel_count_tables_with_prefix(c.table, c.length), c.count);
    }
}


// A line joined from pieces holds what the same pieces written one after the other give: each
// piece cut at the line length on its own, converted to OEM, one line end.
TEST_F(GenShared, JoinedLineMatchesPiecesWrittenInTurn) {
    // It has to be at least STREAM_LINE_MAX long, because the expected line below holds exactly
    // that many x's. The "A " before it does not shorten it, which shows that the cut is made for
    // the piece and not for the whole line.
    const std::string long_piece(300, 'x');
    const std::string accented = "caf\xE9";
    // Writes the same text in one of two ways. In the second form the empty piece carries the line
    // end of the first line, and the false after "B" keeps it on one line with "C".
    auto write = [&](const char* name, bool joined) {
        char file[PATH_BUF_SIZE];
        std::snprintf(file, sizeof file, "%s", path(name).c_str());
        Stream* s = stream_open(0, file, FM_CREATE);
        GenLineWriter out(s, true);
        if (joined) out.joined({"A ", long_piece, accented, ""}).joined({"B"}, false).joined({"C"});
        else out("A ", false)(long_piece, false)(accented, false)("")("B", false)("C");
        // The flush comes before the close, so the file is complete when it is read back.
        EXPECT_TRUE(out.flush());
        EXPECT_EQ(stream_close(s), 1);
        return read_file(name);
    };
    const std::string joined = write("joined.txt", true);
    EXPECT_EQ(joined, write("pieces.txt", false));
    // Comparing the two files alone would pass if both were wrong in the same way, so the exact
    // bytes are pinned too: \xE9 has become \x82, and both lines end in CR LF.
    EXPECT_EQ(joined, "A " + std::string(STREAM_LINE_MAX, 'x') + "caf\x82\r\nBC\r\n");
}

// Owners anywhere in the list: each group holds, in list order, exactly the objects of a plain
// walk that names that owner, and only for owners the list holds. The objects are left as they are.
TEST_F(GenShared, ModelIndexGroupsByOwnerWhereverItStands) {
    auto make = [](std::int32_t cls) { return pdmodel_alloc_object(cls); };
    // The owner of lost, x_lost and r_lost. These three join the list while their table does not,
    // which separates a missing owner from a null one.
    auto* unlisted = static_cast<PdmTable*>(make(PDM_CLASS_TABLE));  // never appended
    auto* t1 = static_cast<PdmTable*>(make(PDM_CLASS_TABLE));
    auto* t2 = static_cast<PdmTable*>(make(PDM_CLASS_TABLE));
    auto col = [&](PdmTable* t) {
        auto* c = static_cast<PdmColumn*>(make(PDM_CLASS_COLUMN));
        c->table = t;
        return c;
    };
    auto idx = [&](PdmTable* t) {
        auto* x = static_cast<PdmIndex*>(make(PDM_CLASS_INDEX));
        x->table = t;
        return x;
    };
    PdmColumn* c1a = col(t1);
    PdmColumn* c1b = col(t1);
    PdmColumn* c2a = col(t2);
    PdmColumn* lost = col(unlisted);
    PdmColumn* orphan = col(nullptr);
    PdmIndex* x1 = idx(t1);
    PdmIndex* x_lost = idx(unlisted);
    auto held = [&](PdmIndex* x) {
        auto* ic = static_cast<PdmIndexColumn*>(make(PDM_CLASS_INDEX_COLUMN));
        ic->index = x;
        ic->column = c1a;
        return ic;
    };
    PdmIndexColumn* ic1 = held(x1);
    PdmIndexColumn* ic2 = held(x1);
    PdmIndexColumn* ic_lost = held(x_lost);
    auto* r = static_cast<PdmReference*>(make(PDM_CLASS_REFERENCE));
    auto couple = [&](PdmReference* of) {
        auto* rc = static_cast<PdmReferenceCouple*>(make(PDM_CLASS_REFERENCE_COUPLE));
        rc->reference = of;
        return rc;
    };
    PdmReferenceCouple* rc1 = couple(r);
    PdmReferenceCouple* rc2 = couple(r);
    auto reference_to = [&](PdmTable* parent) {
        auto* to = static_cast<PdmReference*>(make(PDM_CLASS_REFERENCE));
        to->parent = parent;
        return to;
    };
    r->parent = t1;
    PdmReference* r2 = reference_to(t2);
    PdmReference* r_lost = reference_to(unlisted);
    auto column_couple = [&](std::int32_t child_id) {
        auto* cc = static_cast<PdmColumnCouple*>(make(PDM_CLASS_COLUMN_COUPLE));
        cc->child_id = child_id;
        return cc;
    };
    PdmColumnCouple* cc7 = column_couple(7);
    PdmColumnCouple* cc7_again = column_couple(7);
    PdmColumnCouple* cc0 = column_couple(0);
    // Index columns before their index before its table, a column before its table, one of t1's
    // columns after t2, a couple before its reference, t1 listed twice; then references and
    // column couples, two of them of one child column.
    const std::vector<PdmObject*> list = {ic1, rc1, c1a, x1, t1, ic_lost, x_lost, c2a, lost, t2, orphan, c1b, r, ic2,
                                          rc2, t1, idx(nullptr), r2, cc7, r_lost, cc0, cc7_again};
    std::vector<std::string> names_before;
    for (PdmObject* o : list) {
        std::memset(o->work_name, 'w', sizeof o->work_name);
        // The work name was filled to its last byte and has no terminating null, so the length is
        // passed explicitly. The copies are compared at the end to show that building and querying
        // the index leave the field untouched.
        names_before.emplace_back(o->work_name, sizeof o->work_name);
        pdmodel_append_object(o);
    }

    // Built only after the whole list is appended, since the expectations cover all of it.
    const GenModelIndex index = GenModelIndex::build();
    EXPECT_EQ(index.tables, (std::vector<PdmTable*>{t1, t2, t1}));
    EXPECT_TRUE(index.first_place_of_table(0));
    EXPECT_TRUE(index.first_place_of_table(1));
    EXPECT_FALSE(index.first_place_of_table(2));
    EXPECT_EQ(index.columns, (std::vector<PdmColumn*>{c1a, c2a, lost, orphan, c1b}));
    // This is a position in the whole list, not in index.columns. The column lost stands earlier,
    // at 8, but it names a table, so the first orphan is the one with a null table at 10.
    EXPECT_EQ(index.first_orphan_column, 10);
    EXPECT_TRUE(index.orphan_index);
    auto as_vector = [](auto span) { return std::vector(span.begin(), span.end()); };
    EXPECT_EQ(as_vector(index.columns_of(t1)), (std::vector<PdmColumn*>{c1a, c1b}));
    // These too are places in the whole list: c1a stands at 2, before its table, and c1b at 11,
    // after t2.
    EXPECT_EQ(as_vector(index.column_positions_of_table(index.table_number(t1))), (std::vector<int>{2, 11}));
    EXPECT_EQ(index.table_number_at(2), index.table_number(t1));
    EXPECT_EQ(as_vector(index.index_columns_of_table(index.table_number(t1), 0)), (std::vector<PdmIndexColumn*>{ic1, ic2}));
    EXPECT_EQ(as_vector(index.columns_of(t2)), (std::vector<PdmColumn*>{c2a}));
    EXPECT_EQ(as_vector(index.indexes_of(t1)), (std::vector<PdmIndex*>{x1}));
    EXPECT_EQ(as_vector(index.index_columns_of(x1)), (std::vector<PdmIndexColumn*>{ic1, ic2}));
    EXPECT_EQ(as_vector(index.couples_of(r)), (std::vector<PdmReferenceCouple*>{rc1, rc2}));
    // Nothing hangs from an owner the list does not hold.
    EXPECT_EQ(index.listed(unlisted), nullptr);
    EXPECT_EQ(index.table_number(unlisted), -1);
    EXPECT_TRUE(index.columns_of(unlisted).empty());
    EXPECT_TRUE(index.indexes_of(unlisted).empty());
    // The index x_lost is itself in the list and ic_lost names it, yet its group is empty because
    // its table is not listed. An owner counts only when its own owner is held as well.
    EXPECT_TRUE(index.index_columns_of(x_lost).empty());
    // t1 fills two places in index.tables but has one number, so the count is 2 while the vector
    // holds three.
    EXPECT_EQ(index.table_count(), 2);
    // References by their parent, the first couple of a child column.
    EXPECT_EQ(index.references, (std::vector<PdmReference*>{r, r2, r_lost}));
    EXPECT_EQ(as_vector(index.references_to(t1)), (std::vector<PdmReference*>{r}));
    EXPECT_EQ(as_vector(index.references_to(t2)), (std::vector<PdmReference*>{r2}));
    EXPECT_TRUE(index.references_to(unlisted).empty());
    EXPECT_EQ(index.couple_of_child(7), cc7);
    // cc0 carries the child id 0 and is in the list, but 0 is treated as no column and finds
    // nothing.
    EXPECT_EQ(index.couple_of_child(0), nullptr);
    EXPECT_EQ(index.couple_of_child(8), nullptr);
    for (std::size_t k = 0; k < list.size(); ++k)
        EXPECT_EQ(std::string(list[k]->work_name, sizeof list[k]->work_name), names_before[k]) << k;
    // The test frees this table itself because the model never received it, and does so last
    // because listed objects still point to it.
    pdmodel_free_object(unlisted);
}

// A reference stands under its parent and its child in list order, once under a table it
// references twice, and at every place the list holds it; an end the list does not hold is -1.
TEST_F(GenShared, ModelIndexReferencesByTable) {
    // Hides the fixture's helper of the same name, which would append at once. Here the objects
    // are made first and their order is set by the list further down.
    auto table = [] { return static_cast<PdmTable*>(pdmodel_alloc_object(PDM_CLASS_TABLE)); };
    PdmTable* unlisted = table();
    PdmTable* t1 = table();
    PdmTable* t2 = table();
    auto ref = [](PdmTable* parent, PdmTable* child) {
        auto* r = static_cast<PdmReference*>(pdmodel_alloc_object(PDM_CLASS_REFERENCE));
        r->parent = parent;
        r->child = child;
        return r;
    };
    PdmReference* r1 = ref(t1, t2);
    PdmReference* self = ref(t2, t2);
    PdmReference* out = ref(t1, unlisted);
    PdmReference* no_parent = ref(nullptr, t2);
    // The places used below count references alone: r1 is 0 and 4, self 1, out 2 and no_parent 3.
    // t2 stands before t1, so the table numbers are asked of the index, not assumed.
    for (PdmObject* o : std::vector<PdmObject*>{r1, t2, self, t1, out, no_parent, r1}) pdmodel_append_object(o);

    const GenModelIndex index = GenModelIndex::build();
    ASSERT_EQ(index.references, (std::vector<PdmReference*>{r1, self, out, no_parent, r1}));
    const int n1 = index.table_number(t1), n2 = index.table_number(t2);
    auto as_vector = [](auto span) { return std::vector(span.begin(), span.end()); };
    EXPECT_EQ(as_vector(index.references_of_table(n1)), (std::vector<int>{0, 2, 4}));
    // self has t2 at both ends but gives place 1 once, while r1 gives both 0 and 4 because it is
    // listed twice.
    EXPECT_EQ(as_vector(index.references_of_table(n2)), (std::vector<int>{0, 1, 3, 4}));
    // -1 is what table_number answers for an unlisted table, so that answer can be passed on
    // without a check and gives an empty group.
    EXPECT_TRUE(index.references_of_table(-1).empty());
    // Parent and child number at each place: out has an unlisted child and no_parent a null
    // parent, and both ends read -1.
    const std::vector<std::pair<int, int>> ends = {{n1, n2}, {n2, n2}, {n1, -1}, {-1, n2}, {n1, n2}};
    for (std::size_t at = 0; at < ends.size(); ++at) {
        EXPECT_EQ(index.parent_number_at(at), ends[at].first) << at;
        EXPECT_EQ(index.child_number_at(at), ends[at].second) << at;
    }
    pdmodel_free_object(unlisted);
}

}  // namespace
