// The .df statements one by one: table abbreviations, data types and formats, field properties,
// index lines and VIEW-AS phrases, each on a small model written for the case.
#include <map>
#include <string>
#include <vector>

#include "app/gen/progress/prg_common.h"
#include "app/gen/progress/progress.h"
#include "app/support/progress_env.h"
#include "framework/base/stream.h"

namespace {

using Column = ModelText::Column;

// Shared ground for tests that load a small model and compare, byte for byte, what one writer of
// .df text puts on a stream. The model must be loaded before field() is called, since field()
// finds its column by id in the model in memory.
class ProgressDf : public ProgressEnv {
protected:
    std::string field(int column_id, const ProgressOptions& o) {
        // Looked up afresh on each call: tests free the model and load another between cases, so a
        // pointer kept from an earlier case would no longer point at a live column.
        PdmColumn* c = object<PdmColumn>(PDM_CLASS_COLUMN, column_id);
        return capture([&](Stream* s) { return gen_prg_write_field(0, s, &o, run_model(), c); });
    }
    // The two option sets differ only in the last flag. With it set, as in v7, the writers add the
    // VIEW-AS phrase of a field and the WORD line of an index.
    ProgressOptions plain = options("", false, false);
    ProgressOptions v7 = options("", false, true);
};


// Codes are cut to six characters. Where several share a result, the last one keeps it and the
// earlier ones get a number at the end: CUSTOMER_A and CUSTOMER_B give CUSTO1 and CUSTOM. A number
// replaces characters only when there is no room for it, so the first of two ABC becomes ABC1.
TEST_F(ProgressDf, AbbreviationsAreUniqueSixCharacterNames) {
    const struct {
        std::vector<std::string> codes;
        // In the order of codes, so it also fixes which of the clashing tables keeps the
        // unnumbered name.
        std::vector<std::string> want;
    } cases[] = {
        {{"CUSTOMER"}, {"CUSTOM"}},
        {{"CUSTOMER_A", "CUSTOMER_B"}, {"CUSTO1", "CUSTOM"}},
        {{"CUSTOMER_A", "CUSTOMER_B", "CUSTOMER_C"}, {"CUSTO1", "CUSTO2", "CUSTOM"}},
        {{"ABC", "ABC", "XY"}, {"ABC1", "ABC", "XY"}},
        // Eleven codes sharing CUSTOM: the tenth needs two digits, so its base is cut to four.
        {{"CUSTOM01", "CUSTOM02", "CUSTOM03", "CUSTOM04", "CUSTOM05", "CUSTOM06", "CUSTOM07", "CUSTOM08",
          "CUSTOM09", "CUSTOM10", "CUSTOM11"},
         {"CUSTO1", "CUSTO2", "CUSTO3", "CUSTO4", "CUSTO5", "CUSTO6", "CUSTO7", "CUSTO8", "CUSTO9", "CUST10",
          "CUSTOM"}},
        // Two bases cut to the same prefix try the same numbered names: the second goes past the
        // first's.
        {{"ABCDEX1", "ABCDEX2", "abcdey1", "ABCDEY2"}, {"ABCDE1", "ABCDEX", "abcde2", "ABCDEY"}},
        // Files made from them must differ on any file system: case does not count.
        {{"Orders", "ORDERS"}, {"Order1", "ORDERS"}},
        // A name never leads out of the current directory.
        {{"A/B", "X\tY"}, {"A_B", "X_Y"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.codes.front() + " x" + std::to_string(c.codes.size()));
        // Table ids start at 1 again in each case, so the previous case's tables have to go before
        // the lookups by id below.
        pdmodel_free_all(&model);
        ModelText m;
        for (std::size_t i = 0; i < c.codes.size(); ++i)
            m.tables.emplace_back(static_cast<int>(i + 1), c.codes[i], "", "");
        load(m);
        // The result lands in each table's work_name, which is read back below; a failed call
        // would leave nothing worth comparing.
        ASSERT_EQ(gen_prg_make_abbreviations(run_model()), 1);
        std::vector<std::string> got;
        for (std::size_t i = 0; i < c.codes.size(); ++i)
            got.push_back(object<PdmTable>(PDM_CLASS_TABLE, static_cast<int>(i + 1))->work_name);
        EXPECT_EQ(got, c.want);
    }
}

// The length counts all digits, decimals included. NUMERIC(10,2) has 8 places before the point,
// seven > and a 9, and two after it. FLOAT with length 2 and 2 decimals has none left before the
// point, but one 9 stays: -9.99. NUMERIC is an INTEGER with 0 decimals and a DECIMAL with 2.
TEST_F(ProgressDf, DataTypesAndFormats) {
    const struct {
        Column column;
        // Known types are mapped, whatever their case or the size in brackets: CHARACTER(20) to
        // CHAR, smallint to INTEGER. VARCHAR2(30) goes through as it stands, with an empty format.
        std::string as;      // the type after AS
        // An empty value here means that the line is absent, which differs from a FORMAT line
        // holding an empty string: DATE without a length has no line, LOGICAL of length 1 has the
        // empty one.
        std::string format;  // the FORMAT line, "" for none
        // Writing a field also changes the model: a format computed from type and length is kept
        // in the column. The yes/no of a LOGICAL is not kept, and a format with a quote is stored
        // with the quote single, though the line doubles it.
        std::string stored;  // the column's FRMT afterwards
        // The INITIAL line is there even without an initial value, as an empty string or, for a
        // LOGICAL, as no. DECIMALS comes before it.
        std::string extra;   // DECIMALS and INITIAL lines
    } cases[] = {
        {Column(1, 1, "A", "VARCHAR2(30)", 30), "VARCHAR2(30)", " FORMAT \"\"", "", " INITIAL \"\""},
        {Column(1, 1, "A", "CHARACTER(20)", 20), "CHAR", " FORMAT \"x(20)\"", "x(20)", " INITIAL \"\""},
        {Column(1, 1, "A", "smallint", 5), "INTEGER", " FORMAT \"->>>>9\"", "->>>>9", " INITIAL \"\""},
        {Column(1, 1, "A", "NUMERIC", 5, 0), "INTEGER", " FORMAT \"->>>>9\"", "->>>>9", " INITIAL \"\""},
        {Column(1, 1, "A", "NUMERIC(10,2)", 10, 2), "DECIMAL", " FORMAT \"->>>>>>>9.99\"", "->>>>>>>9.99",
         " DECIMALS 2\r\n INITIAL \"\""},
        {Column(1, 1, "A", "FLOAT", 2, 2), "DECIMAL", " FORMAT \"-9.99\"", "-9.99", " DECIMALS 2\r\n INITIAL \"\""},
        {Column(1, 1, "A", "DATETIME", 8), "DATE", " FORMAT \"99/99/99\"", "99/99/99", " INITIAL \"\""},
        {Column(1, 1, "A", "DATE"), "DATE", "", "", " INITIAL \"\""},
        {Column(1, 1, "A", "LOGICAL"), "LOGICAL", " FORMAT \"yes/no\"", "", " INITIAL \"no\""},
        {Column(1, 1, "A", "LOGICAL", 1), "LOGICAL", " FORMAT \"\"", "", " INITIAL \"no\""},
        {Column(1, 1, "A", "INTEGER", 3).with_format("Z9"), "INTEGER", " FORMAT \"Z9\"", "Z9", " INITIAL \"\""},
        {Column(1, 1, "A", "INTEGER", 3).with_initial("7"), "INTEGER", " FORMAT \"->>9\"", "->>9", " INITIAL \"7\""},
        // A format with a quote stays one string; the initial value too.
        {Column(1, 1, "A", "CHAR", 3).with_format("x\"9").with_initial("a\"b"), "CHAR", " FORMAT \"x\"\"9\"", "x\"9",
         " INITIAL \"a\"\"b\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column.type + " " + std::to_string(c.column.length));
        pdmodel_free_all(&model);
        ModelText m;
        m.tables.emplace_back(1, "T", "", "");
        m.columns.push_back(c.column);
        load(m);
        const std::string got = field(1, plain);
        // The statement opens with a bare line feed, while its lines end in CR LF, so the first
        // byte can't come from crlf().
        std::string want = "\nADD FIELD \"A\" OF \"T\" AS " + c.as + "\r\n DESCRIPTION \"\"\r\n";
        if (!c.format.empty()) want += c.format + "\r\n";
        want += c.extra + "\r\n" + crlf({" HELP \"A\"", " CAN-READ \"*\"", " CAN-WRITE \"*\"", " ORDER 10"});
        EXPECT_EQ(got, want);
        // Read only after field() has run, because that call is what fills the format in.
        EXPECT_EQ(std::string(object<PdmColumn>(PDM_CLASS_COLUMN, 1)->type.format), c.stored);
    }
}

// One computed format has two limits: the line it is written on and the smaller field of the
// column that keeps it. Both lengths here are far beyond either.
TEST_F(ProgressDf, ComputedFormatFitsItsLineAndField) {
    ModelText m;
    m.tables.emplace_back(1, "T", "", "");
    m.columns.emplace_back(1, 1, "I", "INTEGER", 5000);
    m.columns.emplace_back(2, 1, "D", "DECIMAL", 9000);
    load(m);
    PdmColumn* d = object<PdmColumn>(PDM_CLASS_COLUMN, 2);
    d->type.precision = 400;  // more decimals than a line holds
    for (PdmColumn* c : {object<PdmColumn>(PDM_CLASS_COLUMN, 1), d}) {
        SCOPED_TRACE(c->code);
        const std::string line = capture([&](Stream* s) { return gen_prg_write_default_format(0, s, c); });
        // The 252 characters include the opening part up to the first quote, 9 characters, and the
        // closing quote, so 242 are left for the format itself.
        EXPECT_EQ(line.size(), 252u + 2);  // the longest line, not cut: it still ends in a quote
        EXPECT_EQ(line.substr(line.size() - 3), "\"\r\n");
        // The copy kept in the column is shorter than the one written: it stops at 20 characters.
        EXPECT_EQ(std::string(c->type.format).size(), 20u);
    }
    // Negative sizes count as 0: an integer of length 3 with -2 decimals has no decimals.
    d->type.length = 3;
    d->type.precision = -2;
    // The column still holds the 20 characters stored by the loop above; the format is worked out
    // again from the new length and does not reuse them.
    EXPECT_EQ(capture([&](Stream* s) { return gen_prg_write_default_format(0, s, d); }), " FORMAT \"->>9\"\r\n");
}

TEST_F(ProgressDf, FieldPropertiesFromTheModelAndItsAttributes) {
    ModelText m;
    m.tables.emplace_back(1, "CUSTOMER", "Customer", "");
    Column k(1, 1, "QTY", "CHAR", 4);
    // The quotes must come out doubled in the HELP line, which takes the column's name when no
    // help attribute is given.
    k.name = "Quantity \"ordered\"";
    k.label = "Qty";
    k.mandatory = 1;
    k.number = 3;
    m.columns.push_back(k);
    // An entry holds a value for the whole class, then values for single objects by id. The order
    // here does not matter to the result: the writer has its own order of lines.
    m.attributes = {
        {"PG_Extent", 35, "", {{1, "%ColumnCode%-3"}}},
        {"PG_CaseSensitive", 35, "true", {}},
        {"PG_Label", 35, "", {{1, "%ColumnLabel% of %TableName%"}}},
        {"PG_ColumnLabel", 35, "", {{1, "C\"L"}}},
    };
    load(m);
    ProgressOptions o = plain;
    PdmTable* t = object<PdmTable>(PDM_CLASS_TABLE, 1);
    // Only the side effect is wanted and the text is dropped. Without this call first, %TableName%
    // in the label below would not have this table's name to expand to.
    capture([&](Stream* s) { return gen_prg_write_table(0, s, &o, run_model(), t); });  // sets TableName
    // EXTENT shows that a value is expanded as text and not calculated: %ColumnCode%-3 becomes
    // QTY-3. ORDER is ten times the column's number, so 3 gives 30. The blanks at the end of the
    // EXTENT and CASE-SENSITIVE lines are part of the output.
    EXPECT_EQ(field(1, o), "\n" + crlf({"ADD FIELD \"QTY\" OF \"CUSTOMER\" AS CHAR", " DESCRIPTION \"Qty\"",
                                        " FORMAT \"x(4)\"", " EXTENT QTY-3 ", " CASE-SENSITIVE ", " INITIAL \"\"",
                                        " LABEL \"Qty of Customer\"", " COLUMN-LABEL \"C\"\"L\"",
                                        " HELP \"Quantity \"\"ordered\"\"\"", " MANDATORY", " CAN-READ \"*\"",
                                        " CAN-WRITE \"*\"", " ORDER 30"}));
}

TEST_F(ProgressDf, LongLinesAreWrittenWhole) {
    // A help text that expands past the longest line and doubles its quotes: cut, it would leave
    // its string open.
    ModelText m;
    m.tables.emplace_back(1, "T", "", "");
    Column k(1, 1, "K");
    // Thirty quotes become sixty once doubled, so six copies make 360 characters before the blanks
    // between them are counted.
    k.name = std::string(30, '"');
    m.columns.push_back(k);
    std::string help;
    // Each copy ends in a blank. The expected text has blanks only between the copies, so the last
    // one is dropped from the line.
    for (int i = 0; i < 6; ++i) help += "%ColumnName% ";
    m.attributes = {{"PG_HelpMsg", 35, "", {{1, help}}}};
    load(m);
    const std::string text = field(1, plain);
    const std::size_t from = text.find(" HELP \"");
    const std::size_t to = text.find("\r\n", from);
    ASSERT_NE(from, std::string::npos);
    std::string want = " HELP \"";
    for (int i = 0; i < 6; ++i) want += (i == 0 ? "" : " ") + std::string(60, '"');
    EXPECT_EQ(text.substr(from, to - from), want + "\"");
}

// A table with a comment gets a DESCRIPTION line and one without gets none. DUMP-NAME is the
// attribute where the table has one, expanded, and otherwise the table's code, here in full since
// no abbreviations were made.
TEST_F(ProgressDf, TableStatement) {
    ModelText m;
    m.tables.emplace_back(1, "CUSTOMER", "Customer", "Our \"best\" clients");
    m.tables.emplace_back(2, "ORDERS", "Orders", "");
    m.attributes = {{"PG_DumpName", 34, "", {{2, "d_%TableCode%"}}}};
    load(m);
    const std::vector<std::string> head = {" CAN-CREATE \"*\"", " CAN-READ \"*\"", " CAN-WRITE \"*\"",
                                           " CAN-DELETE \"*\""};
    auto table = [&](int id) {
        PdmTable* t = object<PdmTable>(PDM_CLASS_TABLE, id);
        return capture([&](Stream* s) { return gen_prg_write_table(0, s, &plain, run_model(), t); });
    };
    EXPECT_EQ(table(1), "\n" + crlf({"ADD FILE \"CUSTOMER\" TYPE PROGRESS"}) + crlf(head) +
                            crlf({" DESCRIPTION \"Our \"\"best\"\" clients\" ", " DUMP-NAME \"CUSTOMER\""}));
    EXPECT_EQ(table(2), "\n" + crlf({"ADD FILE \"ORDERS\" TYPE PROGRESS"}) + crlf(head) +
                            crlf({" DUMP-NAME \"d_ORDERS\""}));
}

TEST_F(ProgressDf, IndexLines) {
    ModelText m;
    m.tables.emplace_back(1, "T", "", "");
    m.columns.emplace_back(1, 1, "A");
    m.columns.emplace_back(2, 1, "B");
    // After the name come the primary flag and the unique flag, then pairs of a column id and its
    // direction, 1 for ascending and 0 for descending. Thus {2, 0} is column B, descending.
    m.indexes = {{1, 1, "PLAIN", 0, 0, {{1, 1}, {2, 0}}},
                 {2, 1, "UNIQ", 0, 1, {}},
                 {3, 1, "PK", 1, 1, {{1, 1}}},
                 {4, 1, "WORDS", 0, 0, {}}};
    // PG_Active is TRUE for every index but 4, whose own value overrides it, so only WORDS is
    // written as INACTIVE.
    m.attributes = {{"PG_Active", 39, "TRUE", {{4, "false"}}}, {"PG_WordIndex", 39, "", {{4, "TRUE"}}}};
    load(m);
    auto index = [&](int id, const ProgressOptions& o) {
        PdmIndex* i = object<PdmIndex>(PDM_CLASS_INDEX, id);
        return capture([&](Stream* s) {
            const int head = gen_prg_write_index(0, s, &o, run_model(), i);
            // The field lines go right after the head on the same stream, and are tried only if
            // the head succeeded; the answer is 1 only when both did.
            return head && gen_prg_write_index_fields(0, s, run_model(), i) ? 1 : 0;
        });
    };
    EXPECT_EQ(index(1, plain), " \n" + crlf({"ADD  INDEX \"PLAIN\" ON \"T\"", " INDEX-FIELD \"A\"  ASCENDING",
                                            " INDEX-FIELD \"B\"  DESCENDING"}));
    EXPECT_EQ(index(2, plain), " \n" + crlf({"ADD  UNIQUE  INDEX \"UNIQ\" ON \"T\""}));
    EXPECT_EQ(index(3, plain), " \n" + crlf({"ADD  UNIQUE  PRIMARY  INDEX \"PK\" ON \"T\"",
                                            " INDEX-FIELD \"A\"  ASCENDING"}));
    EXPECT_EQ(index(4, plain), " \n" + crlf({"ADD  INDEX \"WORDS\" ON \"T\"", " INACTIVE"}));
    // The same index and attributes as the line before: the WORD line depends on the options as
    // well as on PG_WordIndex.
    EXPECT_EQ(index(4, v7), " \n" + crlf({"ADD  INDEX \"WORDS\" ON \"T\"", " INACTIVE", " WORD"}));
}

// Whether the model defines an attribute is answered for one run: the next run, on a model that
// defines what the first one lacked, finds it, through a kept name and a plain one alike.
TEST_F(ProgressDf, AttributeAnswersBelongToTheirRun) {
    // Static, so the same name object serves both runs; an answer remembered in it from the first
    // run would show up in the second.
    static const AttrName kLabel(PDM_CLASS_COLUMN, "PG_Label");
    ModelText m;
    m.tables.emplace_back(1, "T", "", "");
    m.columns.emplace_back(1, 1, "C");
    // The order matters: the run without the attribute comes first, so that a remembered "not
    // defined" would hide the value Nice in the second.
    for (const char* want : {"", "Nice"}) {
        SCOPED_TRACE(want);
        pdmodel_free_all(&model);
        if (want[0] != '\0') m.attributes.push_back({"PG_Label", PDM_CLASS_COLUMN, "", {{1, want}}});
        load(m);
        const PdmColumn* c = object<PdmColumn>(PDM_CLASS_COLUMN, 1);
        // The second round asks again within the same run, when the answer may already be known,
        // and must get the same one.
        for (int again = 0; again < 2; ++again) {
            EXPECT_EQ(run_model().xattr(kLabel, c).value_or(""), want);
            EXPECT_EQ(run_model().xattr(PDM_CLASS_COLUMN, "PG_Label", c).value_or(""), want);
        }
    }
}

TEST_F(ProgressDf, ObjectsOfAnOwnerInAnyOrderOfQuestions) {
    // Columns of two tables listed in turns, one table without any; asked in list order, in
    // reverse and again.
    ModelText m;
    m.tables.emplace_back(1, "T1", "", "");
    m.tables.emplace_back(2, "T2", "", "");
    m.tables.emplace_back(3, "EMPTY", "", "");
    // Odd ids go to table 1 and even ids to table 2, so neither table's columns stand next to each
    // other in the model.
    for (int id = 1; id <= 6; ++id) m.columns.emplace_back(id, id % 2 == 1 ? 1 : 2, "C" + std::to_string(id));
    // The first index belongs to the second table, and its columns are listed as 6 then 2. The
    // expected C6 C2 shows that an index keeps its own column order and does not sort by id.
    m.indexes = {{1, 2, "I2", 0, 0, {{6, 1}, {2, 1}}}, {2, 1, "I1", 0, 0, {{3, 1}}}};
    load(m);
    auto codes = [&](int table) {
        std::string out;
        const PdmTable* t = object<PdmTable>(PDM_CLASS_TABLE, table);
        const GenModelIndex& index = run_model().index();
        for (const PdmColumn* c : index.columns_of(t)) out += std::string(c->code) + " ";
        for (const PdmIndex* i : index.indexes_of(t)) {
            out += std::string(i->code) + ":";
            for (const PdmIndexColumn* ic : index.index_columns_of(i)) out += std::string(ic->column->code) + " ";
        }
        return out;
    };
    const std::map<int, std::string> want = {{1, "C1 C3 C5 I1:C3 "}, {2, "C2 C4 C6 I2:C6 C2 "}, {3, ""}};
    // Forwards, backwards, then the same table twice running; the empty table is also asked twice
    // in a row and must stay empty.
    for (const int table : {1, 2, 3, 3, 2, 1, 2, 2}) EXPECT_EQ(codes(table), want.at(table)) << table;
}

// A widget that does not suit the column gives no phrase at all: an editor on an integer, a toggle
// box on a char, a radio set without values, an unknown name.
TEST_F(ProgressDf, ViewAsPhrases) {
    // Each case: a column of its own with its attributes; the expected bytes between the
    // CAN-WRITE line and the ORDER line.
    struct Case {
        const char* what;
        Column column;
        std::vector<std::pair<std::string, std::string>> attributes;
        std::string phrase;
    };
    // Two values, each ended by a backslash and a line feed, with a tab before the label. B has no
    // label, so the radio set pairs an empty label with it, while the lists use the values alone.
    const std::string values = "A\tAlpha\\\nB\\\n";
    // The phrase is itself one quoted string, so quotes within it are doubled and list items take
    // single ones. A slider does not use the column's bounds by itself: with 1 and 9 it still gets
    // 100 and 0, and only %ColumnMaximum% brings in the 9. A minimum of "low" is no number and
    // gives 0.
    const Case cases[] = {
        {"fill-in", Column(1, 1, "C", "CHAR", 5), {{"PG_WidgetType", "fill-in"}, {"PG_NATIVE", "TRUE"}},
         crlf({" VIEW-AS \"VIEW-AS fill-in NATIVE", "\""})},
        {"fill-in sized", Column(1, 1, "C", "CHAR", 5),
         {{"PG_WidgetType", "FILL-IN"}, {"PG_SizeUnit", "SIZE-CHARS"}, {"PG_height", "2"}},
         crlf({" VIEW-AS \"VIEW-AS FILL-IN ", "   SIZE-CHARS 31 BY 2\""})},
        {"editor on an integer", Column(1, 1, "C", "INTEGER", 5), {{"PG_WidgetType", "EDITOR"}}, ""},
        {"editor",
         Column(1, 1, "C", "CHAR", 5),
         {{"PG_WidgetType", "EDITOR"}, {"PG_SCROLLBAR-HORIZONTAL", "TRUE"}, {"PG_SCROLLBAR-VERTICAL", "FALSE"},
          {"PG_MAX-CHARS", "80"}, {"PG_SizeUnit", "INNER-CHARS"}, {"PG_num-chars", "40"}, {"PG_num-line", "3"}},
         crlf({" VIEW-AS \"VIEW-AS EDITOR ", "   SCROLLBAR-HORIZONTAL", "   MAX-CHARS  80",
               "   INNER-CHARS 40 INNER-LINES 3\""})},
        {"radio set without values", Column(1, 1, "C", "CHAR", 5), {{"PG_WidgetType", "RADIO-SET"}}, ""},
        {"radio set",
         Column(1, 1, "C", "CHAR", 5).with_values(values),
         {{"PG_WidgetType", "RADIO-SET"}, {"PG_Horizontal", "FALSE"}},
         crlf({" VIEW-AS \"VIEW-AS RADIO-SET ", "   VERTICAL", "  RADIO-BUTTONS \"\"Alpha\"\",\"\"A\"\",\"\"\"\",\"\"B\"\"",
               "\""})},
        {"selection list",
         Column(1, 1, "C", "CHAR", 5).with_values(values),
         {{"PG_WidgetType", "SELECTION-LIST"}, {"PG_MULTIPLE", "no"}, {"PG_SORT", "TRUE"}},
         crlf({" VIEW-AS \"VIEW-AS SELECTION-LIST ", "   SINGLE SORT", "   LIST-ITEMS 'A','B'", "\""})},
        {"combo box",
         Column(1, 1, "C", "CHAR", 5).with_values(values),
         {{"PG_WidgetType", "COMBO-BOX"}, {"PG_SizeUnit", "INNER-CHARS"}, {"PG_num-line", "4"}, {"PG_SORT", "TRUE"}},
         crlf({" VIEW-AS \"VIEW-AS COMBO-BOX ", "   LIST-ITEMS 'A','B'", "   INNER-LINES 4 SORT\""})},
        {"text", Column(1, 1, "C", "CHAR", 5), {{"PG_WidgetType", "TEXT"}}, crlf({" VIEW-AS \"VIEW-AS TEXT \""})},
        {"toggle box on a char", Column(1, 1, "C", "CHAR", 5), {{"PG_WidgetType", "TOGGLE-BOX"}}, ""},
        {"toggle box", Column(1, 1, "C", "LOGICAL"), {{"PG_WidgetType", "TOGGLE-BOX"}},
         crlf({" VIEW-AS \"VIEW-AS TOGGLE-BOX \""})},
        {"slider without bounds", Column(1, 1, "C", "INTEGER", 3).with_bounds("1", "9"), {{"PG_WidgetType", "SLIDER"}},
         crlf({" VIEW-AS \"VIEW-AS SLIDER ", "   MAX-VALUE 100 MIN-VALUE 0", "\""})},
        {"slider from the column",
         Column(1, 1, "C", "INTEGER", 3).with_bounds("1", "9"),
         {{"PG_WidgetType", "SLIDER"}, {"PG_max-value", "%ColumnMaximum%"}, {"PG_min-value", "low"},
          {"PG_Horizontal", "TRUE"}},
         crlf({" VIEW-AS \"VIEW-AS SLIDER ", "   MAX-VALUE 9 MIN-VALUE 0"}) + "   HORIZONTAL" + crlf({"\""})},
        {"unknown widget", Column(1, 1, "C", "CHAR", 5), {{"PG_WidgetType", "BUTTON"}}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pdmodel_free_all(&model);
        ModelText m;
        m.tables.emplace_back(1, "T", "", "");
        m.columns.push_back(c.column);
        for (const auto& [name, value] : c.attributes) m.attributes.push_back({name, 35, "", {{1, value}}});
        load(m);
        const std::string with = field(1, v7);
        // 16 is the length of the CAN-WRITE line with its CR LF, so the cut starts at the first
        // byte after it.
        const std::size_t from = with.find(" CAN-WRITE \"*\"\r\n") + 16;
        const std::size_t to = with.find(" ORDER 10");
        ASSERT_NE(to, std::string::npos);
        EXPECT_EQ(with.substr(from, to - from), c.phrase);
        // Without version 7 there is never a phrase.
        pdmodel_free_all(&model);
        // Loaded again because the first field() call may have stored a computed format in the
        // column; the second run starts from the same state as the first.
        load(m);
        EXPECT_EQ(field(1, plain).find("VIEW-AS"), std::string::npos);
    }
}

}  // namespace
