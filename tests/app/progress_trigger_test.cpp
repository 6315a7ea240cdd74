// Trigger procedures: which tables get which files, the blocks of each reference rule, the
// messages from the settings file, and the cases where a block would stay open.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/gen/progress/progress.h"
#include "app/support/progress_env.h"

namespace {

using Column = ModelText::Column;

// Runs the .df writer on small hand-made models and reads back the trigger files it leaves beside
// it. df() must come first in a test: it loads the model, sends the .df text to a captured stream
// and checks the writer's return value (1 for success, 0 for a stop), while the trigger files land
// in out_dir. file() and trigger_files() then look there, so the .df itself is not among the names
// they see.
class ProgressTrigger : public ProgressEnv {
protected:
    // The .df of the whole model with version 7 and referential integrity.
    std::string df(const ModelText& m, int expected = 1) {
        load(m);
        const ProgressOptions o = options("", true, true);
        return capture([&](Stream* s) { return gen_prg_write_df(0, s, &o, &model); }, expected);
    }
    // The bytes are compared unconverted, so the CR LF line ends are part of what the tests check.
    std::string file(const std::string& name) const { return read_bytes(out_dir + "/" + name); }
    std::vector<std::string> trigger_files() const {
        std::vector<std::string> names;
        for (const auto& [name, bytes] : outputs()) names.push_back(name);
        return names;
    }
};

// The header and first line of a trigger file.
std::string header(const std::string& trigger, const std::string& type, const std::string& table,
                   const std::string& first) {
    return crlf({"/*======================================================", "  Trigger " + trigger + " controls ",
                 "  " + type + " the table " + table, "=======================================================*/ ",
                 "", first, ""});
}

TEST_F(ProgressTrigger, TablesWithoutReferencesGetNoTriggers) {
    // LONELY would qualify for a write trigger through its FIXED column, but the model has no
    // reference at all. Both sides are checked: no trigger line in the .df and no file in the
    // directory.
    ModelText m;
    m.tables = {{1, "LONELY", "", ""}};
    m.columns = {Column(1, 1, "ID")};
    Column fixed(2, 1, "FIXED");
    fixed.no_modify = 1;
    m.columns.push_back(fixed);  // cannot be modified, yet no reference in the model asks for checks
    const std::string written = df(m);
    EXPECT_EQ(written.find("TABLE-TRIGGER"), std::string::npos);
    EXPECT_TRUE(trigger_files().empty());
}

TEST_F(ProgressTrigger, FixedColumnsGetAWriteTriggerOnceTheModelHasReferences) {
    ModelText m;
    m.tables = {{1, "STOCK", "", ""}, {2, "A", "", ""}, {3, "B", "", ""}};
    Column fixed(1, 1, "SKU");
    fixed.no_modify = 1;
    m.columns = {fixed};
    // The reference runs from table 2 (A) to table 3 (B). STOCK is neither its parent nor its
    // child, so w_stock.t can only come from the fixed column SKU.
    m.references = {{1, 2, 3, 0, 0, 1}};
    const std::string written = df(m);
    EXPECT_NE(written.find(" TABLE-TRIGGER \"WRITE\" NO-OVERRIDE PROCEDURE \"w_stock.t\"  CRC \"?\" \r\n"),
              std::string::npos);
    // No primary key: no outer block and no END for it.
    EXPECT_EQ(file("w_stock.t"),
              header("W_STOCK", "writing records in", "STOCK",
                     "TRIGGER PROCEDURE FOR Write OF STOCK OLD BUFFER OLDSTOCK.") +
                  crlf({"    IF  STOCK.SKU <> OLDSTOCK.SKU AND STRING(OLDSTOCK.SKU) <> ''", "    THEN DO:",
                        "        MESSAGE \" Can't modify column SKU. Update of STOCK forbidden\".",
                        "        RETURN ERROR.", "    END.", " "}));
}

// One parent with three children, each under another delete rule. File names keep six characters
// of the table's code in lower case after the prefix, so CUSTOMER gives d_custom.t.
TEST_F(ProgressTrigger, DeleteRules) {
    ModelText m;
    m.tables = {{1, "CUSTOMER", "", ""}, {2, "ORDERS", "", ""}, {3, "NOTES", "", ""}, {4, "ODD", "", ""}};
    m.columns = {Column(1, 1, "ID"), Column(2, 2, "CUST"), Column(3, 2, "CUST2"), Column(4, 3, "CUST")};
    // The second and third numbers are parent and child, the fifth is the delete rule. Rule 3 sets
    // the foreign key of ORDERS to unknown, rule 2 deletes the NOTES records, and rule 7 matches
    // no block, so ODD is missing from the file.
    m.references = {{1, 1, 2, 0, 3, 1}, {2, 1, 3, 0, 2, 1}, {3, 1, 4, 0, 7, 1}};
    // Both couples belong to reference 1 and name child columns 2 and 3, which is why the ORDERS
    // block assigns CUST and CUST2. The cascade to NOTES needs no couple.
    m.couples = {{1, 1, 1, 2}, {2, 1, 1, 3}};
    df(m);
    EXPECT_EQ(file("d_custom.t"),
              header("D_CUSTOM.T", "deleting records from", "CUSTOMER", "TRIGGER PROCEDURE FOR Delete OF CUSTOMER.") +
                  crlf({"    FOR EACH ORDERS OF CUSTOMER:", "       ORDERS.CUST = ?.", "       ORDERS.CUST2 = ?.",
                        "    END.", "", "    FOR EACH NOTES OF CUSTOMER:", "       DELETE NOTES.", "    END.", ""}));
}

TEST_F(ProgressTrigger, ChildBlocksOfTheWriteTrigger) {
    // ORDERS is a mandatory child of CUSTOMER, an optional child of AGENT, an optional child of
    // REGION through no column at all.
    ModelText m;
    m.tables = {{1, "CUSTOMER", "", ""}, {2, "AGENT", "", ""}, {3, "REGION", "", ""}, {4, "ORDERS", "", ""}};
    Column key(10, 4, "NO");
    // The primary key opens the outer block: the parents are looked up inside IF ORDERS.NO <>
    // OLDORDERS.NO, and the last END of the file closes it.
    key.primary = 1;
    m.columns = {Column(1, 1, "ID"), Column(2, 2, "ID"), key, Column(11, 4, "CUST"), Column(12, 4, "AGENT")};
    // The last number marks a mandatory reference. CUSTOMER has 1 and is looked up without a
    // condition; AGENT has 0, so its lookup is wrapped in a test that ORDERS.AGENT is not blank.
    m.references = {{1, 1, 4, 0, 0, 1}, {2, 2, 4, 0, 0, 0}, {3, 3, 4, 0, 0, 0}};
    // Reference 3 has no couple, so there is no column to test for REGION and neither trigger
    // mentions it.
    m.couples = {{1, 1, 1, 11}, {2, 2, 2, 12}};
    df(m);
    EXPECT_EQ(file("w_orders.t"),
              header("W_ORDERS", "writing records in", "ORDERS",
                     "TRIGGER PROCEDURE FOR Write OF ORDERS OLD BUFFER OLDORDERS.") +
                  crlf({"IF ORDERS.NO <> OLDORDERS.NO", "THEN DO :", " ",
                        "    FIND FIRST CUSTOMER OF ORDERS NO-LOCK NO-ERROR.",
                        "    IF NOT AVAILABLE CUSTOMER THEN DO:",
                        "         MESSAGE \" CUSTOMER does not exist.  Update of ORDERS forbidden\".",
                        "        RETURN ERROR.", "    END.", "",
                        "    IF STRING(ORDERS.AGENT) <> ''", "    THEN DO :",
                        "        FIND FIRST AGENT OF ORDERS NO-LOCK NO-ERROR.",
                        "        IF NOT AVAILABLE AGENT THEN DO:",
                        "            MESSAGE \" AGENT does not exist.  Update of ORDERS forbidden\".",
                        "            RETURN ERROR.", "        END.", "    END.", " ", "END."}));
    // The create trigger checks the parents it can test; REGION has no column to test.
    const std::string create = file("c_orders.t");
    // The create trigger tests an optional key against the unknown value, where the write trigger
    // compares its string with a blank.
    EXPECT_NE(create.find("IF  ORDERS.AGENT <> ?  \r\nTHEN DO:\r\n"), std::string::npos);
    EXPECT_EQ(create.find("REGION"), std::string::npos);
    // The last 18 characters are the inner END, the outer END and an empty line; a block left open
    // would change them.
    EXPECT_EQ(create.substr(create.size() - 18), "    END.\r\nEND.\r\n\r\n");
}

TEST_F(ProgressTrigger, LongCreateClauseIsKeptWhole) {
    ModelText m;
    m.tables = {{1, "PARENT", "", ""}, {2, "CHILD_WITH_A_RATHER_LONG_CODE", "", ""}};
    m.references = {{1, 1, 2, 0, 0, 0}};
    // Six couples tie parent columns 1 to 6 to child columns 11 to 16. Each term, such as
    // CHILD_WITH_A_RATHER_LONG_CODE.FOREIGN_KEY_COLUMN_NUMBER_0 <> ?, takes 62 characters, so the
    // six make 372 before anything joins them.
    for (int i = 0; i < 6; ++i) {
        m.columns.emplace_back(i + 1, 1, "P" + std::to_string(i));
        m.columns.emplace_back(i + 11, 2, "FOREIGN_KEY_COLUMN_NUMBER_" + std::to_string(i));
        m.couples.push_back({i + 1, 1, i + 1, i + 11});
    }
    df(m);
    // The clause is longer than a template variable holds and than a line: it is broken between
    // the pieces, never inside a name.
    const std::string text = file("c_child_.t");
    ASSERT_FALSE(text.empty());
    const std::size_t clause_end = text.find("\r\nTHEN DO:\r\n");
    ASSERT_NE(clause_end, std::string::npos);
    const std::size_t break_at = text.find("\r\n", text.find("IF  "));
    // If the clause stood on one line, the first line end after IF would be the one before THEN DO
    // and both positions would be equal.
    EXPECT_LT(break_at, clause_end);
    // Skipping the two characters of the line end, the continuation must start with a blank, which
    // keeps the terms apart.
    EXPECT_EQ(text[break_at + 2], ' ');
    std::string flat = text;
    // With the line ends removed, each term can be searched for as one string wherever the breaks
    // fell.
    for (std::size_t at; (at = flat.find("\r\n")) != std::string::npos;) flat.erase(at, 2);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NE(flat.find("CHILD_WITH_A_RATHER_LONG_CODE.FOREIGN_KEY_COLUMN_NUMBER_" + std::to_string(i) + " <> ?"),
                  std::string::npos);
    }
}

TEST_F(ProgressTrigger, MessagesFromTheSettingsFile) {
    write_file("MVQLK.INI", "[Progress]\r\nTriggerMessage1=MESSAGE \"%@TABLCODE2% blocks %@TABLCODE%\".\r\n");
    ModelText m;
    m.tables = {{1, "CUSTOMER", "", ""}, {2, "ORDERS", "", ""}, {3, "BILLS", "", ""}};
    // Both references restrict deletes (rule 1), so the one template is filled in twice in the
    // same file. TABLCODE2 becomes the child and TABLCODE the parent, and the second message must
    // name BILLS, not repeat ORDERS.
    m.references = {{1, 1, 2, 0, 1, 1}, {2, 1, 3, 0, 1, 1}};
    df(m);
    const std::string d = file("d_custom.t");
    EXPECT_NE(d.find("        MESSAGE \"ORDERS blocks CUSTOMER\".\r\n"), std::string::npos);
    EXPECT_NE(d.find("        MESSAGE \"BILLS blocks CUSTOMER\".\r\n"), std::string::npos);
}

// The slash in A/B becomes an underscore. The .df, the file on disk and the header inside it must
// agree on the resulting name.
TEST_F(ProgressTrigger, FileNamesStayInTheDirectoryAndMatchTheDf) {
    ModelText m;
    m.tables = {{1, "A/B", "", ""}, {2, "C", "", ""}};
    m.references = {{1, 1, 2, 0, 2, 1}};
    const std::string written = df(m);
    EXPECT_NE(written.find("PROCEDURE \"d_a_b.t\""), std::string::npos);
    EXPECT_NE(file("d_a_b.t").find("Trigger D_A_B.T controls"), std::string::npos);
}

TEST_F(ProgressTrigger, TriggerFileThatCannotBeMadeStopsTheWriter) {
    ModelText m;
    m.tables = {{1, "P", "", ""}, {2, "C", "", ""}, {3, "LATER", "", ""}};
    m.references = {{1, 1, 2, 0, 2, 1}};
    // A directory that already has the trigger file's name makes opening it fail, so it must exist
    // before the writer runs.
    std::filesystem::create_directory(out_dir + "/d_p.t");
    script("answer ok\n");
    const std::string written = df(m, 0);
    // P comes before LATER in the model; the failure at P's trigger ends the writing, so LATER
    // never reaches the .df.
    EXPECT_EQ(written.find("LATER"), std::string::npos);
    ASSERT_EQ(log().size(), 2u);
    EXPECT_NE(log()[1].find("Can't open the file"), std::string::npos);
}

}  // namespace
