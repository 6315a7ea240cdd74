// Validation expressions: a table's delete validation, a field's bounds, value list and parent
// record, the include files of long expressions and their reports in the Messages window.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/gen/progress/progress.h"
#include "app/support/msgwin_standin.h"
#include "app/support/progress_env.h"
#include "framework/base/mem.h"

namespace {

using Column = ModelText::Column;

class ProgressValid : public ProgressEnv {
protected:
    std::string table_validation(int id, int expected = 1) {
        PdmTable* t = object<PdmTable>(PDM_CLASS_TABLE, id);
        return capture([&](Stream* s) { return gen_prg_write_table_validation(0, s, &integrity, run_model(), t); },
                       expected);
    }
    // The options come from the caller here, since a field's parent term depends on them; the
    // table helper keeps to the member below.
    std::string field_validation(int id, const ProgressOptions& o) {
        PdmColumn* c = object<PdmColumn>(PDM_CLASS_COLUMN, id);
        return capture([&](Stream* s) { return gen_prg_write_field_validation(0, s, &o, run_model(), c); });
    }
    // Referential integrity on and version 7 off: the combination in which integrity is written as
    // validation expressions instead of trigger procedures.
    ProgressOptions integrity = options("", true, false);
};

// CUSTOMER (1) is the parent of ORDERS (2) and INVOICE (3), and of itself.
ModelText parents(std::vector<ModelText::Reference> references) {
    ModelText m;
    m.tables = {{1, "CUSTOMER", "Customer", ""}, {2, "ORDERS", "", ""}, {3, "INVOICE", "", ""}};
    // No columns or couples are given: a delete validation names tables only.
    m.references = std::move(references);
    return m;
}

TEST_F(ProgressValid, TableValidationNamesMandatoryRestrictedChildren) {
    const std::string message = " VALMSG \"Can't delete the record from Customer\"\r\n";
    // A child counts when its delete rule (fifth number) is 1, its reference is mandatory (last
    // number 1) and it is not the table itself. The second case fails each condition once: rule 2,
    // then an optional reference, then CUSTOMER as its own child. In the last case the fourth
    // numbers differ, 1 and 2, without effect.
    const struct {
        const char* what;
        std::vector<ModelText::Reference> references;
        std::string valexp;
    } cases[] = {
        {"no reference", {}, ""},
        {"cascade, optional, self", {{1, 1, 2, 1, 2, 1}, {2, 1, 3, 1, 1, 0}, {3, 1, 1, 1, 1, 1}}, ""},
        {"child side only", {{1, 2, 1, 1, 1, 1}}, ""},
        {"two children",
         {{1, 1, 2, 1, 1, 1}, {2, 1, 3, 2, 1, 1}},
         " VALEXP \"  NOT (CAN-FIND(FIRST ORDERS OF CUSTOMER))  AND  NOT (CAN-FIND(FIRST INVOICE OF CUSTOMER))\"\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases reuse the same ids, so the objects of the previous case are released before
        // the next model is loaded.
        pdmodel_free_all(&model);
        load(parents(c.references));
        // The message is expected in every case, even when there is no expression to go with it.
        EXPECT_EQ(table_validation(1), message + c.valexp);
    }
}

TEST_F(ProgressValid, TableMessageFromItsAttributeKeepsOneString) {
    ModelText m = parents({});
    // The attribute has a value for object 1 only. Its quotes are doubled because the message is
    // itself written between quotes; table 2 falls back to the built-in message.
    m.attributes = {{"PG_ValMsg", 34, "", {{1, "%@TABLNAME% \"has\" children"}}}};
    load(m);
    EXPECT_EQ(table_validation(1), " VALMSG \"Customer \"\"has\"\" children\"\r\n");
    // The resource's own quotes stay; the name in it has its quotes doubled.
    std::snprintf(object<PdmTable>(PDM_CLASS_TABLE, 2)->name, 2, "\"");
    // Of the three quotes at the end, two are the name's single quote doubled and the third closes
    // the string.
    EXPECT_EQ(table_validation(2), " VALMSG \"Can't delete the record from \"\"\"\r\n");
}

TEST_F(ProgressValid, LongTableExpressionsGoToIncludeFiles) {
    // Enough children for more than 200 characters; two parents with the same first 8 characters
    // (case aside) get numbered include names.
    ModelText m;
    m.tables = {{1, "CUSTOMERS", "", ""}, {2, "CustomerShip", "", ""}};
    // Each child hangs on both parents, with reference ids 1 to 6 and 11 to 16 so that none
    // collide. For CUSTOMERS a term takes 50 characters and each of the five joining ANDs adds 5,
    // which makes 325.
    for (int i = 0; i < 6; ++i) {
        m.tables.emplace_back(10 + i, "CHILD_TABLE_" + std::to_string(i), "", "");
        m.references.push_back({i + 1, 1, 10 + i, 1, 1, 1});
        m.references.push_back({i + 11, 2, 10 + i, 1, 1, 1});
    }
    load(m);
    std::string want = "";
    for (int i = 0; i < 6; ++i)
        want += std::string(i == 0 ? "" : "  AND") + "  NOT (CAN-FIND(FIRST CHILD_TABLE_" + std::to_string(i) + " OF CUSTOMERS))";
    // CUSTOMERS is written first and takes the plain name customer.v. CustomerShip shortens to the
    // same eight letters, so the next call gives up the last one for a digit: custome1.v. Swapping
    // the two calls would swap the names.
    EXPECT_EQ(table_validation(1), " VALMSG \"Can't delete the record from CUSTOMERS\"\r\n VALEXP \"{customer.v}\"\n\r\n");
    EXPECT_EQ(table_validation(2),
              " VALMSG \"Can't delete the record from CustomerShip\"\r\n VALEXP \"{custome1.v}\"\n\r\n");
    // The include file holds the expression in lines of at most 240 characters.
    const std::string file = read_bytes(out_dir + "/customer.v");
    // Only the first 80 characters are compared, because the expected text has no line breaks and
    // the file has its first one further on.
    EXPECT_EQ(file.substr(0, 80), want.substr(0, 80));
    const std::size_t first_end = file.find("\r\n");
    ASSERT_NE(first_end, std::string::npos);
    EXPECT_LE(first_end, 240u);
    // 325 characters do not fit into one line of 240, so text must follow the first line end.
    EXPECT_LT(first_end + 2, file.size());
    EXPECT_NE(read_bytes(out_dir + "/custome1.v").find("OF CustomerShip"), std::string::npos);
    const std::vector<std::string> shown = {"FILE  : CUSTOMERS", "      Validation expression in file 'customer.v'",
                                            "FILE  : CustomerShip",
                                            "      Validation expression in file 'custome1.v'"};
    EXPECT_EQ(msgwin_standin_lines(), shown);
}

TEST_F(ProgressValid, FieldTerms) {
    // The upper bound comes first, then the lower one, then the value list, joined by AND. CHAR
    // and date bounds are quoted, integer bounds are bare. In a value list each entry ends with a
    // backslash and a line feed, and what follows a tab is dropped: A, B with the label Bee, and K
    // give 'A,B,K'.
    const struct {
        const char* what;
        Column column;
        bool with_parent;  // a couple to CUSTOMER.ID and the column a foreign key
        std::string valexp;
    } cases[] = {
        {"char bounds", Column(1, 2, "QTY", "CHAR", 3).with_bounds("A", "Z"), false, "  QTY <= 'Z'  AND  QTY >= 'A'"},
        {"date bound", Column(1, 2, "DT", "date").with_bounds("", "12/31/99"), false, "  DT <= '12/31/99'"},
        {"integer bounds", Column(1, 2, "QTY").with_bounds("1", "9"), false, "  QTY <= 9  AND  QTY >= 1"},
        {"value list", Column(1, 2, "ST", "CHAR", 1).with_values("A\\\nB\tBee\\\nK\\\n"), false,
         "(LOOKUP( ST,'A,B,K') <> 0)"},
        {"bound and list", Column(1, 2, "ST", "CHAR", 1).with_bounds("A", "").with_values("A"), false,
         "  ST >= 'A' AND (LOOKUP( ST,'A') <> 0)"},
        {"mandatory parent",
         [] {
             Column c(1, 2, "CUST", "INTEGER");
             // A mandatory key must always find its parent, so the CAN-FIND stands alone.
             c.foreign = c.mandatory = 1;
             return c;
         }(),
         true, "CAN-FIND( FIRST CUSTOMER WHERE CUSTOMER.ID = ORDERS.CUST) "},
        {"optional parent",
         [] {
             Column c(1, 2, "CUST", "INTEGER");
             // Without the mandatory flag a blank key is accepted: the lookup moves into an IF
             // whose ELSE branch is TRUE.
             c.foreign = 1;
             return c;
         }(),
         true, "(IF STRING(CUST) <> '' THEN (CAN-FIND( FIRST CUSTOMER WHERE CUSTOMER.ID = ORDERS.CUST ) ) ELSE TRUE)"},
        {"quote in a bound", Column(1, 2, "Q", "CHAR", 3).with_bounds("", "a\"b"), false, "  Q <= 'a\"\"b'"},
        {"nothing", Column(1, 2, "Q", "CHAR", 3), false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        pdmodel_free_all(&model);
        ModelText m;
        m.tables = {{1, "CUSTOMER", "", ""}, {2, "ORDERS", "", ""}};
        m.columns.push_back(c.column);
        // The parent's key gets id 9 because the column under test has id 1 in all the cases.
        m.columns.emplace_back(9, 1, "ID");
        if (c.with_parent) {
            m.references.push_back({1, 1, 2, 1, 1, 1});
            // Parent column 9 is paired with child column 1, which yields CUSTOMER.ID =
            // ORDERS.CUST.
            m.couples.push_back({1, 1, 9, 1});
        }
        load(m);
        PdmColumn* k = object<PdmColumn>(PDM_CLASS_COLUMN, 1);
        // The writer of the field maps the type first.
        capture([&](Stream* s) { return gen_prg_write_field(0, s, &integrity, run_model(), k); });
        const std::string got = field_validation(1, integrity);
        if (c.valexp.empty()) {
            // Without any term nothing is written, not even the VALMSG line.
            EXPECT_EQ(got, "");
        } else {
            EXPECT_EQ(got, " VALEXP \"" + c.valexp + "\"\r\n VALMSG \"Invalid value in field " + k->name + "\"\r\n");
        }
        // The parent's term needs referential integrity without version 7.
        if (c.with_parent) {
            // The two parent cases have neither bounds nor a value list, so once the parent term
            // is dropped the whole output is empty.
            EXPECT_EQ(field_validation(1, options("", true, true)), "");
            EXPECT_EQ(field_validation(1, options("", false, false)), "");
        }
    }
}

TEST_F(ProgressValid, LongFieldExpressionsAreNumberedForTheWholeProgram) {
    ModelText m;
    m.tables = {{1, "T", "", ""}, {2, "U", "", ""}};
    std::string values;
    for (int i = 0; i < 30; ++i) values += "VALUE_" + std::to_string(i) + "\\\n";
    m.columns.push_back(Column(1, 1, "AMOUNT_DUE", "CHAR", 8).with_values(values));
    m.columns.push_back(Column(2, 2, "Z/Y", "CHAR", 8).with_values(values));
    load(m);
    // The name is a c, up to four characters of the column's name in lower case, and the counter:
    // AMOUNT_DUE with counter 1 gives camou1.v. Unlike a table's include file, it carries a number
    // even when no other file has the name.
    EXPECT_EQ(field_validation(1, integrity),
              " VALEXP \"{camou1.v}\"\r\n VALMSG \"Invalid value in field AMOUNT_DUE\"\r\n");
    // The next one counts on, whatever its table; its name stays in the current directory.
    EXPECT_EQ(field_validation(2, integrity), " VALEXP \"{cz_y2.v}\"\r\n VALMSG \"Invalid value in field Z/Y\"\r\n");
    // The counter holds the next number to use, so it stands at 3 after files 1 and 2.
    EXPECT_EQ(gen_prg_include_counter(), 3);
    // The include file holds the expression; a line is cut only before a blank outside the list's
    // quotes, so the list itself stays whole however long it is.
    std::string list;
    // Ten values of 7 characters, twenty of 8 and 29 commas make a list of 259 characters, more
    // than a line's 240.
    for (int i = 0; i < 30; ++i) list += (i == 0 ? "" : ",") + std::string("VALUE_") + std::to_string(i);
    // The cuts fall before the blank ahead of the column's name and before the blank after the
    // closing parenthesis. The line between them runs to 274 characters, since the list may not be
    // split.
    EXPECT_EQ(read_bytes(out_dir + "/camou1.v"), "(LOOKUP(\r\n AMOUNT_DUE,'" + list + "')\r\n <> 0)\r\n");
    // Only the file's name replaces the slash; the expression keeps the column's name as Z/Y.
    EXPECT_EQ(read_bytes(out_dir + "/cz_y2.v"), "(LOOKUP(\r\n Z/Y,'" + list + "')\r\n <> 0)\r\n");
    const std::vector<std::string> shown = {"FIELD : T.AMOUNT_DUE", "      Validation expression in file 'camou1.v'",
                                            "FIELD : U.Z/Y", "      Validation expression in file 'cz_y2.v'"};
    EXPECT_EQ(msgwin_standin_lines(), shown);
}

TEST_F(ProgressValid, IncludeFileThatCannotBeMadeFailsTheStep) {
    ModelText m;
    m.tables = {{1, "T", "", ""}};
    std::string values;
    for (int i = 0; i < 30; ++i) values += "VALUE_" + std::to_string(i) + "\\\n";
    m.columns.push_back(Column(1, 1, "AMOUNT", "CHAR", 8).with_values(values));
    load(m);
    // The directory must have exactly the name the writer will choose, here c, amou and counter 1,
    // or the file would open normally.
    std::filesystem::create_directory(out_dir + "/camou1.v");
    script("answer ok\n");
    // capture() is called directly because field_validation() expects the step to succeed, and
    // here it must return 0.
    capture([&](Stream* s) {
        return gen_prg_write_field_validation(0, s, &integrity, run_model(), object<PdmColumn>(PDM_CLASS_COLUMN, 1));
    }, 0);
    ASSERT_EQ(log().size(), 2u);  // the opener's box
    EXPECT_NE(log()[1].find("Can't open the file"), std::string::npos);
}

TEST_F(ProgressValid, QueriesOverCouples) {
    ModelText m;
    m.tables = {{1, "P", "", ""}, {2, "C", "", ""}};
    m.columns = {Column(1, 1, "ID"), Column(2, 1, "NO"), Column(3, 2, "ID"), Column(4, 2, "P_NO")};
    m.references = {{1, 1, 2, 1, 1, 1}};
    m.couples = {{1, 1, 1, 3}, {2, 1, 2, 4}};
    load(m);
    // Column 4 is the child side of couple 2. Column 1 occurs only as a parent, and id 0 belongs
    // to no column, so both of those lookups give null.
    EXPECT_EQ(gen_prg_find_couple_of_child(run_model(), 4)->object_id, 2);
    EXPECT_EQ(gen_prg_find_couple_of_child(run_model(), 1), nullptr);
    EXPECT_EQ(gen_prg_find_couple_of_child(run_model(), 0), nullptr);
    EXPECT_EQ(gen_prg_find_table(run_model(), 2)->object_id, 2);
    EXPECT_EQ(gen_prg_find_table(run_model(), 7), nullptr);
    PdmReference* r = object<PdmReference>(PDM_CLASS_REFERENCE, 1);
    // One pair with different names is enough: ID matches ID, but NO is paired with P_NO.
    EXPECT_EQ(gen_prg_reference_renames(run_model(), r), 1);
    char* join = gen_prg_join_condition(run_model(), r, "WHERE");
    ASSERT_NE(join, nullptr);
    // The third argument is repeated at the start of each line, before the AND as well, so it acts
    // as a line prefix and not as a single opening keyword.
    EXPECT_STREQ(join, "\r\n WHERE  P.ID = C.ID\r\n WHERE  AND  P.NO = C.P_NO");
    // The joined text belongs to the caller, who must release it.
    mem_free(join);
}

TEST(ProgressGrowText, GrowsKeepingTheText) {
    // Growing from null allocates a new, empty string.
    char* text = gen_prg_grow_text(nullptr, 3);
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, "");
    // The requested length leaves out the terminator: a text grown to 3 has room for the 4 bytes
    // written here.
    std::snprintf(text, 4, "abc");
    // The result replaces the old pointer, because growing may move the text.
    text = gen_prg_grow_text(text, 300);
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, "abc");
    // 300 characters and the terminator need at least 301 bytes.
    EXPECT_GE(mem_size(text), 301u);
    mem_free(text);
}

}  // namespace
