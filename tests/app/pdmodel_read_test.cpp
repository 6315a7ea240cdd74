// The model loader: the fixture model.pdm read object by object, the rules of table order,
// skipped and ending tables, texts freed without the keep-texts flag, and the attribute look-up
// on the objects read.
//
// The fixture holds, in this order: KUVHEAD; KUVMODL with two rows and a column the loader does
// not know; KUVAKEY (skipped); KUVDOMN (domain 2 deleted); KUVTABL (table 30 deleted, table 20
// with a negative record count, a text column the loader does not know); KUVTRGR (skipped);
// KUVCOLN (column 10 shares its own id with table 10, column 14 names the deleted table, 15 a
// missing one, 16 is deleted, 17 a missing domain); KUVREFR (reference 51 names table 30);
// KUVCCOL declared in an order of its own (couple 61 names the dropped column 14, couple 62
// column 10); KUVCREF (71 names couple 61, 72 reference 51); KUVINDX (index 81 on table 30);
// KUVCIDX; KUVSUBM; KUVCNST (with an unknown text column); KUVEXAT (two definitions PG_LABEL of
// tables); KUVEXAV (values on table 10 and column 10, a dropped column, a table id that only a
// column has, a blank value); then the graph table KUVFONT. The texts of unknown columns must be
// given back (the leak checker sees them).
#include <string>
#include <vector>

#include "app/pdmodel/pdmodel.h"
#include "app/support/app_env.h"
#include "app/support/msgwin_standin.h"
#include "framework/window/msgwin.h"
#include "framework/base/stream.h"
#include "model/xattr.h"
#include "platform/kernel/memory.h"

namespace {

const std::string kFixture = std::string(MVQLK_TEST_DATA) + "/app/model.pdm";

template <typename T>
T* as(PdmObject* object) {
    return static_cast<T*>(object);
}

std::vector<PdmObject*> objects() {
    std::vector<PdmObject*> all;
    for (int i = 0; i < pdmodel_object_count(); ++i) all.push_back(pdmodel_object_at(i));
    return all;
}

class PdmodelRead : public AppEnv {
protected:
    // Reads the bytes as a model file into model, with the texts and without the attributes.
    int read_bytes(const std::string& bytes) {
        Stream* in = open_text("bytes.pdm", bytes);
        EXPECT_NE(in, nullptr);
        const int answer = pdmodel_read_file(0, in, 1, 0, &model);
        stream_close(in);
        return answer;
    }
};

TEST_F(PdmodelRead, FixtureLoadsObjectByObject) {
    model.created = 123;  // CDAT 0 in the file leaves it
    ASSERT_EQ(read_model(kFixture, 1, 1), 1);

    // The model: the first row of KUVMODL.
    EXPECT_EQ(model.class_id, PDM_CLASS_MODEL);
    EXPECT_EQ(model.oid, 100);
    EXPECT_EQ(model.object_id, 1);
    EXPECT_EQ(model.state, 2u);
    EXPECT_STREQ(model.name, "Order entry");
    EXPECT_STREQ(model.code, "ORDERS");
    EXPECT_STREQ(model.label, "Orders and customers");
    EXPECT_EQ(gtext(model.description), "Model text\r\nsecond line");
    EXPECT_EQ(gtext(model.annotation), "A note");
    EXPECT_EQ(gtext(model.options), "Model options");
    EXPECT_STREQ(model.dbms, "ORACLE 7");
    EXPECT_STREQ(model.file, "orders.sql");
    EXPECT_EQ(gtext(model.head), "-- head");
    EXPECT_EQ(gtext(model.foot), "-- foot");
    EXPECT_EQ(model.parent_oid, 5);
    EXPECT_STREQ(model.parent_name, "Projects");
    EXPECT_STREQ(model.parent_code, "PRJ");
    EXPECT_STREQ(model.author, "Ann");
    EXPECT_STREQ(model.version, "2.1");
    EXPECT_EQ(model.created, 123);
    EXPECT_EQ(model.modified, 820000000);
    EXPECT_EQ(model.number, 0);  // NUMR is not read for the model

    const std::vector<PdmObject*> all = objects();
    ASSERT_EQ(all.size(), 14u);
    // Kept objects in read order: class and own id.
    const std::pair<std::int32_t, std::int32_t> expected[] = {
        {PDM_CLASS_DOMAIN, 1},         {PDM_CLASS_TABLE, 10},          {PDM_CLASS_TABLE, 20},
        {PDM_CLASS_COLUMN, 11},        {PDM_CLASS_COLUMN, 10},         {PDM_CLASS_COLUMN, 13},
        {PDM_CLASS_COLUMN, 17},        {PDM_CLASS_REFERENCE, 50},      {PDM_CLASS_COLUMN_COUPLE, 60},
        {PDM_CLASS_COLUMN_COUPLE, 62}, {PDM_CLASS_REFERENCE_COUPLE, 70}, {PDM_CLASS_INDEX, 80},
        {PDM_CLASS_INDEX_COLUMN, 90},  {PDM_CLASS_INDEX_COLUMN, 93},
    };
    for (std::size_t i = 0; i < all.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(all[i]->class_id, expected[i].first);
        EXPECT_EQ(all[i]->object_id, expected[i].second);
        EXPECT_EQ(all[i]->class_index, pdmodel_find_class(expected[i].first)->index);
        EXPECT_NE(all[i]->pool_handle, 0u);
        EXPECT_STREQ(all[i]->work_name, "");
    }

    auto* domain = as<PdmDomain>(all[0]);
    EXPECT_EQ(domain->oid, 101);
    EXPECT_STREQ(domain->name, "Amount");
    EXPECT_STREQ(domain->type.data_type, "NUMBER(10,2)");
    EXPECT_EQ(domain->type.length, 10);
    EXPECT_EQ(domain->type.precision, 2);
    EXPECT_STREQ(domain->type.unit, "EUR");
    EXPECT_STREQ(domain->type.format, "9999.99");
    EXPECT_STREQ(domain->type.low_value, "0");
    EXPECT_STREQ(domain->type.high_value, "1000");
    EXPECT_STREQ(domain->type.default_value, "5");
    EXPECT_EQ(domain->type.upper, 1);
    EXPECT_EQ(domain->type.lower, 0);
    EXPECT_EQ(domain->type.no_modify, 1);
    EXPECT_EQ(gtext(domain->type.values), "A\r\nB\tBee");

    auto* customer = as<PdmTable>(all[1]);
    auto* orders = as<PdmTable>(all[2]);
    EXPECT_EQ(customer->oid, 110);
    EXPECT_STREQ(customer->code, "CUSTOMER");
    EXPECT_STREQ(customer->label, "Customers");
    EXPECT_EQ(gtext(customer->description), "Who buys");
    EXPECT_EQ(gtext(customer->annotation), "A note");
    EXPECT_EQ(gtext(customer->options), "tablespace users");
    EXPECT_EQ(customer->records, 1500);
    EXPECT_EQ(customer->number, 1);
    EXPECT_EQ(orders->state, 2u);
    EXPECT_EQ(orders->records, 0);  // -40 in the file

    auto* cust_id = as<PdmColumn>(all[3]);
    auto* cust_name = as<PdmColumn>(all[4]);
    auto* order_cust = as<PdmColumn>(all[5]);
    auto* order_date = as<PdmColumn>(all[6]);
    EXPECT_EQ(cust_id->table, customer);
    EXPECT_EQ(cust_id->domain, domain);
    EXPECT_STREQ(cust_id->label, "Customer id label");
    EXPECT_EQ(gtext(cust_id->description), "Key");
    EXPECT_STREQ(cust_id->type.data_type, "NUMBER(10)");
    EXPECT_EQ(cust_id->type.length, 0);     // -5 in the file
    EXPECT_EQ(cust_id->type.precision, 0);  // -1 in the file
    EXPECT_EQ(gtext(cust_id->type.values), "1\tOne");
    EXPECT_EQ(cust_id->primary, 1);
    EXPECT_EQ(cust_id->foreign, 0);
    EXPECT_EQ(cust_id->mandatory, 1);
    EXPECT_EQ(cust_id->number, 1);
    // A domain that was deleted, none, and one that does not exist: no domain, column kept.
    EXPECT_EQ(cust_name->domain_id, 2);
    EXPECT_EQ(cust_name->domain, nullptr);
    EXPECT_EQ(cust_name->table, customer);
    EXPECT_EQ(order_cust->domain, nullptr);
    EXPECT_EQ(order_cust->foreign, 1);
    EXPECT_EQ(order_date->domain_id, 77);
    EXPECT_EQ(order_date->domain, nullptr);
    EXPECT_EQ(order_date->table, orders);

    auto* reference = as<PdmReference>(all[7]);
    EXPECT_EQ(reference->parent, customer);
    EXPECT_EQ(reference->child, orders);
    EXPECT_EQ(reference->update_rule, 1);
    EXPECT_EQ(reference->delete_rule, 2);
    EXPECT_EQ(reference->mandatory, 1);
    EXPECT_EQ(reference->change_parent, 0);
    EXPECT_EQ(gtext(reference->description), "Each order has a customer");

    auto* couple = as<PdmColumnCouple>(all[8]);
    EXPECT_EQ(couple->parent, cust_id);
    EXPECT_EQ(couple->child, order_cust);
    // Own id 10 is both a table and a column: the link to a column takes the column.
    auto* shared_id = as<PdmColumnCouple>(all[9]);
    EXPECT_EQ(shared_id->parent, cust_name);
    EXPECT_EQ(shared_id->child, order_date);

    auto* ref_couple = as<PdmReferenceCouple>(all[10]);
    EXPECT_EQ(ref_couple->reference, reference);
    EXPECT_EQ(ref_couple->couple, couple);

    auto* index = as<PdmIndex>(all[11]);
    EXPECT_STREQ(index->name, "");
    EXPECT_STREQ(index->code, "PK_CUSTOMER");
    EXPECT_EQ(index->table, customer);
    EXPECT_EQ(index->primary, 1);
    EXPECT_EQ(index->unique, 1);
    EXPECT_EQ(gtext(index->options), "pctfree 10");

    auto* first_key = as<PdmIndexColumn>(all[12]);
    auto* second_key = as<PdmIndexColumn>(all[13]);
    EXPECT_EQ(first_key->index, index);
    EXPECT_EQ(first_key->column, cust_id);
    EXPECT_EQ(first_key->ascending, 0);
    EXPECT_EQ(second_key->column, cust_name);
    EXPECT_EQ(second_key->ascending, 1);

    // The attribute store: owned by the model, six object types, the five definitions.
    ExtAttrStore* store = model.xattr;
    ASSERT_NE(store, nullptr);
    EXPECT_STREQ(store->code, "Pdm");
    EXPECT_EQ(store->owner, &model);
    EXPECT_EQ(list_count(&store->types), 6);
    EXPECT_EQ(list_count(&store->definitions), 5);
}

// pdmodel_get_xattr on the fixture's objects: own values, defaults, constants and misses.
TEST_F(PdmodelRead, AttributesOfTheObjectsRead) {
    ASSERT_EQ(read_model(kFixture, 1, 1), 1);
    const std::vector<PdmObject*> all = objects();
    ASSERT_EQ(all.size(), 14u);
    const ModelObject* customer = all[1];
    const ModelObject* orders = all[2];
    const ModelObject* cust_id = all[3];
    const ModelObject* cust_name = all[4];
    const ModelObject* order_cust = all[5];
    struct Case {
        const ModelObject* object;
        std::int32_t class_id;
        const char* name;
        int map;
        int answer;
        const char* out;
    };
    const Case cases[] = {
        {customer, PDM_CLASS_TABLE, "PG_LABEL", 0, 1, "table ten"},      // the table of own id 10
        {cust_name, PDM_CLASS_COLUMN, "PG_FORMAT", 0, 1, "column ten"},  // the column of own id 10
        {orders, PDM_CLASS_TABLE, "PG_LABEL", 0, 1, "table default"},    // default, trimmed
        {cust_id, PDM_CLASS_COLUMN, "PG_FORMAT", 0, 0, ""},              // blank default
        {order_cust, PDM_CLASS_COLUMN, "PG_FORMAT", 0, 1, ""},           // own blank value
        {&model, PDM_CLASS_MODEL, "PG_DB", 0, 1, "model value"},
        {cust_id, PDM_CLASS_COLUMN, "PG_COLOUR", 1, 1, "255 0 0"},       // constant mapped
        {cust_id, PDM_CLASS_COLUMN, "PG_COLOUR", 0, 1, "RED"},
        {customer, PDM_CLASS_TABLE, "pg_label", 0, 0, ""},               // names match with case
        {customer, PDM_CLASS_TABLE, "", 0, 0, ""},
        {customer, PDM_CLASS_TABLE, "PG_NONE", 0, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        char out[XA_TEXT_MAX + 1] = "junk";
        EXPECT_EQ(pdmodel_get_xattr(model.xattr, out, c.class_id, c.name, c.object, c.map), c.answer);
        if (c.answer) {
            EXPECT_STREQ(out, c.out);
        }
    }
    char out[XA_TEXT_MAX + 1];
    EXPECT_EQ(pdmodel_get_xattr(nullptr, out, PDM_CLASS_TABLE, "PG_LABEL", customer, 0), 0);
    EXPECT_EQ(pdmodel_get_xattr(model.xattr, out, PDM_CLASS_TABLE, "PG_LABEL", nullptr, 0), 0);
}

// A writer walks the definitions of a class and looks each one up: with two definitions of one
// name the walk still ends, and a walk over a definition's values keeps its place too.
TEST_F(PdmodelRead, LookUpLeavesTheStoreCursors) {
    ASSERT_EQ(read_model(kFixture, 1, 1), 1);
    ExtAttrStore* store = model.xattr;
    ASSERT_NE(store, nullptr);
    const ModelObject* customer = pdmodel_object_at(1);
    int walked = 0;
    xattr_defs_rewind(store);
    for (ExtAttrDefinition* d = xattr_defs_next_of_class(store, PDM_CLASS_TABLE); d != nullptr && walked < 10;
         d = xattr_defs_next_of_class(store, PDM_CLASS_TABLE)) {
        char out[XA_TEXT_MAX + 1];
        EXPECT_EQ(pdmodel_get_xattr(store, out, PDM_CLASS_TABLE, d->name, customer, 0), 1);
        ++walked;
    }
    EXPECT_EQ(walked, 2);

    ExtAttrDefinition* label = xattr_def_find(store, PDM_CLASS_TABLE, "PG_LABEL");
    ASSERT_NE(label, nullptr);
    xattr_values_rewind(label);
    int values = 0;
    while (xattr_values_next(label) != nullptr && values < 10) {
        char out[XA_TEXT_MAX + 1];
        pdmodel_get_xattr(store, out, PDM_CLASS_TABLE, "PG_LABEL", customer, 0);
        ++values;
    }
    EXPECT_EQ(values, 1);
}

TEST_F(PdmodelRead, WithoutKeepTextsOnlyValueListsAndScriptsStay) {
    ASSERT_EQ(read_model(kFixture, 0, 0), 1);
    EXPECT_EQ(model.xattr, nullptr);
    EXPECT_EQ(model.description, HGLOBAL{});
    EXPECT_EQ(model.annotation, HGLOBAL{});
    EXPECT_EQ(model.options, HGLOBAL{});
    EXPECT_EQ(gtext(model.head), "-- head");
    EXPECT_EQ(gtext(model.foot), "-- foot");
    const std::vector<PdmObject*> all = objects();
    ASSERT_EQ(all.size(), 14u);
    for (PdmObject* object : all) {
        EXPECT_EQ(object->description, HGLOBAL{});
        EXPECT_EQ(object->annotation, HGLOBAL{});
    }
    EXPECT_EQ(as<PdmTable>(all[1])->options, HGLOBAL{});
    EXPECT_EQ(as<PdmIndex>(all[11])->options, HGLOBAL{});
    EXPECT_EQ(gtext(as<PdmDomain>(all[0])->type.values), "A\r\nB\tBee");
    EXPECT_EQ(gtext(as<PdmColumn>(all[3])->type.values), "1\tOne");
}

// Every text read is given back: kept ones with the model, the others (unknown columns, dropped
// rows, texts not kept) while reading.
TEST_F(PdmodelRead, EveryTextIsGivenBack) {
    // A first read makes what lives on between reads (the pools' tables, the list's storage).
    ASSERT_EQ(read_model(kFixture, 1, 1), 1);
    pdmodel_free_all(&model);
    for (int keep = 0; keep <= 1; ++keep) {
        SCOPED_TRACE(keep);
        const std::size_t before = platform_global_block_count();
        ASSERT_EQ(read_model(kFixture, keep, 1), 1);
        EXPECT_GT(platform_global_block_count(), before);
        pdmodel_free_all(&model);
        EXPECT_EQ(platform_global_block_count(), before);
    }
}

TEST_F(PdmodelRead, FreedModelReadsAgain) {
    ASSERT_EQ(read_model(kFixture, 1, 1), 1);
    pdmodel_free_all(&model);
    EXPECT_EQ(pdmodel_object_count(), 0);
    EXPECT_EQ(model.xattr, nullptr);
    EXPECT_EQ(model.description, HGLOBAL{});
    EXPECT_EQ(model.head, HGLOBAL{});
    ASSERT_EQ(read_model(kFixture, 1, 1), 1);
    EXPECT_EQ(pdmodel_object_count(), 14);
}

// Small files for the rules of the table sequence.
const std::vector<std::string> kTabl = {"@ N5", "OID N8", "TABL N8", "NAME A30", "CODE A30"};
const std::vector<std::string> kColn = {"@ N5", "OID N8", "COLN N8", "CODE A30", "TABL N8"};
const std::vector<std::string> kModl = {"@ N5", "OID N8", "MODL N8", "NAME A30"};
const std::vector<std::string> kExat = {"@ N5", "EXAT N8", "MODL N8", "NAME A30", "TYPE A20",
                                        "LABL A80", "VALE A80", "TOBJ N5", "RSRV N1"};
const std::string kTables = pdm_table("KUVTABL", kTabl, {{"0", "1", "10", "T", "T"}});
const std::string kColumns = pdm_table("KUVCOLN", kColn, {{"0", "2", "11", "C", "10"}});
const std::string kModel = pdm_table("KUVMODL", kModl, {{"0", "9", "1", "M"}});
const std::string kDefinitions =
    pdm_table("KUVEXAT", kExat, {{"0", "1", "1", "PG_X", "(Text)", "X", "x", "34", "0"}});

TEST_F(PdmodelRead, TableSequence) {
    struct Case {
        const char* what;
        std::string file;
        int with_xattr;
        int answer;
        int objects;      // kept, -1: not looked at
        int definitions;  // in the store, -1: no store
        const char* box;  // the text of the one message box shown, or null
        bool noted = false;  // the Messages window says the attributes were not read
    };
    const Case cases[] = {
        {"no header", kModel + kTables, 0, 0, 0, -1, "Unknown file format !"},
        {"empty file", "", 0, 0, 0, -1, "Unknown file format !"},
        {"columns before their tables", pdm_header() + kColumns + kTables, 0, 1, 1, -1, nullptr},
        {"in order", pdm_header() + kModel + kTables + kColumns + kDefinitions, 1, 1, 2, 1, nullptr},
        {"sub-model table ends the model tables", pdm_header() + kTables + pdm_table("KUVSUBM", kModl, {}) +
                                                      kDefinitions + kColumns, 1, 1, 1, 1, nullptr},
        {"graph table stops both", pdm_header() + kTables + pdm_table("KUVFONT", kModl, {}) + kDefinitions, 1, 1, 1,
         0, nullptr, true},
        {"graph tables after the attributes", pdm_header() + kTables + kDefinitions + pdm_table("KUVFONT", kModl, {}),
         1, 1, 1, 1, nullptr},
        {"graph tables and no attributes", pdm_header() + kTables + pdm_table("KUVSYMB", kModl, {}), 1, 1, 1, 0,
         nullptr},
        {"model without rows", pdm_header() + pdm_table("KUVMODL", kModl, {}) + kTables, 0, 0, 0, -1, nullptr},
        {"declarations up to the end", pdm_header() + "/BEGIN_TABLE KUVTABL\r\n@ N5\r\n", 0, 0, 0, -1, nullptr},
        {"row cut by the end", pdm_header() + "/BEGIN_TABLE KUVTABL\r\n@ N5\r\nDESC TXT\r\nOID N8\r\n"
                                              "/BEGIN_DATA KUVTABL\r\n0\r\ncut\\\r\n", 0, 0, 0, -1, nullptr},
        {"table without its data head", pdm_header() + "/BEGIN_TABLE KUVTABL\r\n@ N5\r\nOID N8\r\n0\r\n1\r\n"
                                                       "/END_TABLE KUVTABL\r\n" + kColumns, 0, 0, 0, -1, nullptr},
        // No line holds a value that wide: the column takes a line's room, no allocation box.
        {"unknown column declared A10000000",
         pdm_header() + pdm_table("KUVTABL", {"@ N5", "OID N8", "TABL N8", "XTRA A10000000"}, {{"0", "1", "10", "x"}}),
         0, 1, 1, -1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        script("answer ok\n");
        msgwin_clear();
        Stream* file = open_text("case.pdm", c.file);
        ASSERT_NE(file, nullptr);
        EXPECT_EQ(pdmodel_read_file(0, file, 1, c.with_xattr, &model), c.answer);
        stream_close(file);
        if (c.objects >= 0) {
            EXPECT_EQ(pdmodel_object_count(), c.objects);
        }
        if (c.definitions < 0) {
            EXPECT_EQ(model.xattr, nullptr);
        } else if (model.xattr != nullptr) {
            EXPECT_EQ(list_count(&model.xattr->definitions), c.definitions);
        } else {
            ADD_FAILURE() << "no store";
        }
        std::vector<std::string> boxes;
        for (const std::string& line : log()) {
            if (line.rfind("box ", 0) == 0) boxes.push_back(line);
        }
        if (c.box != nullptr) {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_NE(boxes[0].find(std::string("| ") + c.box + " | ok"), std::string::npos) << boxes[0];
        } else {
            EXPECT_TRUE(boxes.empty());
        }
        EXPECT_EQ(msgwin_standin_lines().size(), c.noted ? 1u : 0u);
        if (c.noted && !msgwin_standin_lines().empty()) {
            EXPECT_NE(msgwin_standin_lines()[0].find("extended attributes were not read"), std::string::npos);
        }
        pdmodel_free_all(&model);
    }
}

// The texts of the records are taken as the row gives them: OEM converted, cut at the layout's
// width (whatever the declaration says) and at the first NUL character, the rest of the field zeros.
TEST_F(PdmodelRead, RecordTextsAreCutAndConverted) {
    std::string raw =
        pdm_header() +
        pdm_table("KUVTABL", {"@ N5", "OID N8", "TABL N8", "NAME A60", "CODE A30", "LABL A80"},
                  {{"0", "1", "10", std::string(40, 'N'), "AB~CD", "Caf#"}}) +
        pdm_table("KUVCOLN", {"@ N5", "OID N8", "COLN N8", "NAME A30", "TABL N8", "DTTP A30", "UNIT A30"},
                  {{"0", "2", "11", "C", "10", "VARCHAR2(20)", "centimetres"}, {"0", "3", "12", "", "10", "", ""}});
    // A NUL character inside the code, and an OEM e acute in the label.
    raw[raw.find('~')] = '\0';
    raw[raw.find('#')] = '\x82';
    ASSERT_EQ(read_bytes(raw), 1);
    ASSERT_EQ(pdmodel_object_count(), 3);
    auto* table = as<PdmTable>(pdmodel_entry(0));
    EXPECT_EQ(std::string(table->name), std::string(30, 'N'));
    EXPECT_EQ(std::string(table->code, 5), std::string("AB\0\0\0", 5));
    EXPECT_STREQ(table->label, "Caf\xE9");
    auto* first = as<PdmColumn>(pdmodel_entry(1));
    EXPECT_STREQ(first->name, "C");
    EXPECT_STREQ(first->type.data_type, "VARCHAR2(20)");
    EXPECT_STREQ(first->type.unit, "centimet");
    EXPECT_EQ(first->table, table);
    auto* second = as<PdmColumn>(pdmodel_entry(2));
    EXPECT_STREQ(second->name, "");
    EXPECT_STREQ(second->type.unit, "");
}

// A name longer than a line's room is cut to its field and moves nothing: the code and label after
// it, and the next row, read as written, at lengths around the 511 characters a line holds.
TEST_F(PdmodelRead, LongValuesMoveNoLaterValue) {
    for (const std::size_t length : {510u, 511u, 512u, 600u, 100000u}) {
        SCOPED_TRACE(length);
        pdmodel_free_all(&model);
        const std::string tables =
            pdm_table("KUVTABL", {"@ N5", "OID N8", "TABL N8", "NAME A30", "CODE A30", "LABL A80"},
                      {{"0", "1", "10", std::string(length, 'N'), "CUSTOMER", "Customers"},
                       {"0", "2", "11", "Order", std::string(length, 'C'), "Orders"}});
        ASSERT_EQ(read_bytes(pdm_header() + tables), 1);
        ASSERT_EQ(pdmodel_object_count(), 2);
        auto* first = as<PdmTable>(pdmodel_entry(0));
        EXPECT_EQ(std::string(first->name), std::string(30, 'N'));
        EXPECT_STREQ(first->code, "CUSTOMER");
        EXPECT_STREQ(first->label, "Customers");
        auto* second = as<PdmTable>(pdmodel_entry(1));
        EXPECT_EQ(second->object_id, 11);
        EXPECT_EQ(std::string(second->code), std::string(30, 'C'));
        EXPECT_STREQ(second->label, "Orders");
    }
}

// Control characters inside a name, code or label (a lone CR, a form feed, an escape) are read as
// blanks, in the objects' records and in the model's own texts: a generator writes these texts into
// lines of its files, and a CR there would split a line. A tab splits no line and is kept.
TEST_F(PdmodelRead, ControlCharactersOfTextsReadAsBlanks) {
    const std::string model_table = pdm_table("KUVMODL", kModl, {{"0", "9", "1", "Model\rName"}});
    const std::string tables = pdm_table("KUVTABL", {"@ N5", "OID N8", "TABL N8", "NAME A30", "CODE A30", "LABL A80"},
                                         {{"0", "1", "10", "Or\x0c" "ders", "ORD\rERS", "All\torders\x1b!"}});
    const std::string columns =
        pdm_table("KUVCOLN", {"@ N5", "OID N8", "COLN N8", "NAME A30", "CODE A30", "TABL N8", "DTTP A30"},
                  {{"0", "2", "11", "\x01Id", "ID\x1f", "10", "VARCHAR2\r(20)"}});
    ASSERT_EQ(read_bytes(pdm_header() + model_table + tables + columns), 1);
    EXPECT_STREQ(model.name, "Model Name");
    ASSERT_EQ(pdmodel_object_count(), 2);
    auto* table = as<PdmTable>(pdmodel_entry(0));
    EXPECT_STREQ(table->name, "Or ders");
    EXPECT_STREQ(table->code, "ORD ERS");
    EXPECT_STREQ(table->label, "All\torders !");
    auto* column = as<PdmColumn>(pdmodel_entry(1));
    EXPECT_STREQ(column->name, " Id");
    EXPECT_STREQ(column->code, "ID");  // a trailing control is trimmed with the line end
    EXPECT_STREQ(column->type.data_type, "VARCHAR2 (20)");
}

TEST_F(PdmodelRead, ModelRecordIsOptionalWithoutAttributes) {
    Stream* file = open_text("m.pdm", pdm_header() + kModel + kTables);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(pdmodel_read_file(0, file, 1, 1, nullptr), 0);
    EXPECT_EQ(pdmodel_read_file(0, file, 1, 0, nullptr), 1);
    stream_close(file);
    EXPECT_EQ(pdmodel_object_count(), 1);
    EXPECT_EQ(pdmodel_read_file(0, nullptr, 1, 0, &model), 0);
}

}  // namespace
