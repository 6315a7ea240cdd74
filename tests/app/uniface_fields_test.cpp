// The field pieces of the Uniface CIF file: the type table, the packing codes, the syntax and
// layout items and the check trigger, for columns and domains.
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "app/gen/uniface/unf_common.h"
#include "app/gen/uniface/uniface.h"
#include "app/support/progress_env.h"

namespace {

using Column = ModelText::Column;

// The tests that load a model write it as model text, load it into the base's model and capture
// what a writer sends to its stream for one field. The same writers serve both kinds of field: a
// column is passed with a null domain, or a null column with a domain.
class UnifaceFields : public ProgressEnv {
protected:
    // Value-initialised, so its character arrays start as empty texts; the tests pass it on
    // without filling it.
    UnifaceOptions options{};

    // Finds the object in the model now loaded, by the id given in the model text. Call it again
    // after another load rather than keeping the pointer, since pdmodel_free_all ends the objects
    // of the earlier case.
    PdmColumn* column(int id = 1) { return object<PdmColumn>(PDM_CLASS_COLUMN, id); }
    PdmDomain* domain(int id = 1) { return object<PdmDomain>(PDM_CLASS_DOMAIN, id); }

    // One table T holding the column, with the attributes given to column 1, read through the
    // look-ups of a run on that model.
    void load_column(const Column& c, const std::vector<std::pair<std::string, std::string>>& attributes = {}) {
        ModelText m;
        m.tables.emplace_back(1, "T", "", "");
        m.columns.push_back(c);
        // The value is tied to object id 1 and the class default stays empty, so the attributes
        // reach the column only if it was built with id 1.
        for (const auto& [name, value] : attributes) m.attributes.push_back({name, PDM_CLASS_COLUMN, "", {{1, value}}});
        // Dropped before the load because emplace alone would keep the look-ups of the previous
        // model alive until the new one was in place. They are built again only after load(), as
        // they are constructed from the loaded model.
        lookups.reset();
        load(m);
        lookups.emplace(&model);
    }
    void TearDown() override {
        // Without this the member would outlive the base's TearDown, as members are destroyed only
        // with the fixture itself.
        lookups.reset();
        ProgressEnv::TearDown();
    }

    // Empty until load_column() fills it. Tests that call load() themselves leave it empty, so the
    // writers also run there without a run's look-ups.
    std::optional<unf::Lookups> lookups;
};

TEST_F(UnifaceFields, TypeTableGivesTypeAndPacking) {
    struct Case {
        const char* type;
        int length, precision;
        const char* pieces;
    };
    // A precision above zero adds one to the length: NUMBER 10,2 gives N11.2 and 999,7 gives
    // N1000.7, while NUMBER 10,0 stays N10. A zero length has its own form by type, such as C1 for
    // CHAR and SC* for TEXT. TEXT with a bracketed length is told apart from plain TEXT: S against
    // SS.
    const Case cases[] = {
        {"VARCHAR", 40, 0, " #T S #I VC40"},     {"CHAR", 0, 0, " #T S #I C1"},
        {"char(10)", 10, 0, " #T S #I C10"},     {"NUMBER", 10, 2, " #T N #I N11.2"},
        {"NUMBER", 10, 0, " #T N #I N10"},       {"NUMERIC", 0, 0, " #T N #I N"},
        {"TEXT", 200, 0, " #T SS #I VC200"},     {"TEXT", 0, 0, " #T SS #I SC*"},
        {"TEXT(20)", 20, 0, " #T S #I VC20"},    {"GEOMETRY", 12, 0, " #T S #I C12"},
        {"DATETIME", 0, 0, " #T E #I D"},        {"DATE", 0, 0, " #T D #I D"},
        {"TIME", 0, 0, " #T T #I T"},            {"TIMESTAMP", 0, 0, " #T E #I D"},
        {"SMALLINT", 0, 0, " #T N #I I2"},       {"INTEGER", 0, 0, " #T N #I I4"},
        {"FLOAT8", 0, 0, " #T F #I F8"},         {"REAL", 0, 0, " #T F #I F4"},
        {"LONG RAW", 0, 0, " #T SS #I C*"},      {"RAW", 0, 0, " #T R #I R*"},
        {"IMAGE", 0, 0, " #T I #I SR*"},         {"VARBINARY", 0, 0, " #T SS #I VR*"},
        {"VARBINARY", 8, 0, " #T SS #I VR8"},    {"MONEY", 0, 0, " #T N #I M2"},
        {"BIT", 0, 0, " #T B #I B1"},            {"TINYINT", 0, 0, " #T N #I I1"},
        // Lengths about the places where the digits change.
        {"VARCHAR", 9, 0, " #T S #I VC9"},       {"VARCHAR", 99, 0, " #T S #I VC99"},
        {"VARCHAR", 100, 0, " #T S #I VC100"},   {"VARCHAR", 999, 0, " #T S #I VC999"},
        {"VARCHAR", 1000, 0, " #T S #I VC1000"}, {"VARCHAR", 12345, 0, " #T S #I VC12345"},
        {"NUMBER", 998, 10, " #T N #I N999.10"}, {"NUMBER", 999, 7, " #T N #I N1000.7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        load_column(Column(1, 1, "C", c.type, c.length, c.precision));
        EXPECT_EQ(capture([&](Stream* s) {
                      return gen_unf_write_type(0, s, &options, column(), nullptr) &&
                             gen_unf_write_interface(0, s, &options, column(), nullptr);
                  }),
                  c.pieces);
        pdmodel_free_all(&model);
    }
    EXPECT_EQ(gen_unf_type_code(nullptr), 14);
    EXPECT_EQ(gen_unf_interface_code("GEOMETRY"), 11);
}

// A run searches a column's type field a word at a time: it finds the row that the search of a
// text finds, whatever follows the type's end in the field.
TEST_F(UnifaceFields, TypeFieldSearchAgreesWithTheTextSearch) {
    // Names that begin other names (C, CHAR, CHARACTER) check which row wins. The rest are near
    // misses: cut or mixed-case names, bytes above 127, and the characters just outside the
    // letters, @ [ ` and {, which a careless case fold could take for one another or for a letter.
    const char* types[] = {
        "BINARY", "BIT", "BYTE", "CHARACTER", "CHAR", "C", "DATETIME", "DATE", "DECIMAL", "DEC",
        "DOUBLE PRECISION", "FLOAT8", "FLOAT4", "FLOAT", "IMAGE", "INTEGER4", "INTEGER2", "INTEGER1",
        "INTEGER", "INT", "LOGICAL", "LONG RAW", "LONG", "MONEY", "NUMBER", "NUMERIC", "RAW", "REAL",
        "SERIAL", "SMALL DATETIME", "SMALL MONEY", "SMALLFLOAT", "SMALLINT", "TEXT(", "TEXT", "TIMESTAMP",
        "TIME", "TINYINT", "VARBINARY", "VARCHAR2", "VARCHAR",
        "", "I", "IN", "INTE", "INTEGER3", "integer", "Varchar2(8)", "double precision(5)", "DOUBLE PRECISIO",
        "small datetimes", "tExT(12)", "\xE9NUM", "NUM\xE9RIC", "{CHAR", "@DATE", "[INT", "`BIT", "GEOMETRY",
        "CHARACTER VARYING WITH A LONG", "0INT", " CHAR", "TEXT\t", "ZZZ",
    };
    for (const char* type : types) {
        SCOPED_TRACE(type);
        for (const char filler : {'\0', 'X', '\xFF'}) {
            unf::DataTypeText field;
            // The fill must come before the text: snprintf writes the name and its zero byte and
            // leaves the rest as filled. With X as filler, INT is followed by a zero and then X
            // bytes, which a search by words may read but must not let count.
            std::memset(field, filler, sizeof field);
            std::snprintf(field, sizeof field, "%s", type);
            const unf::TypeCodes codes = unf::type_codes(field);
            EXPECT_EQ(codes.type, gen_unf_type_code(type));
            EXPECT_EQ(codes.interface, gen_unf_interface_code(type));
        }
    }
}

TEST_F(UnifaceFields, DataTypeAttributeOverridesTheTable) {
    // By the table CHAR would give S, so the X can only come from the attribute.
    load_column(Column(1, 1, "C", "CHAR", 4), {{"UN_DataType", "X"}});
    EXPECT_EQ(capture([&](Stream* s) { return gen_unf_write_type(0, s, &options, column(), nullptr); }), " #T X");
}

TEST_F(UnifaceFields, SyntaxItems) {
    struct Case {
        const char* name;
        Column column;
        std::vector<std::pair<std::string, std::string>> attributes;
        const char* line;  // after CR LF; "" for no line
    };
    Column fixed(1, 1, "C", "CHAR", 10);
    fixed.no_modify = 1;
    fixed.mandatory = 1;
    // A missing length limit is completed from the column: minimum 2 with length 10 gives 2-10,
    // maximum 7 with no minimum gives 0-7. Items follow the writer's order, not that of the
    // attributes, so ENT comes second though its attribute is last. The lower-case true of
    // UN_Overstrike adds no item.
    std::vector<Case> cases = {
        {"plain", Column(1, 1, "C", "CHAR", 10), {}, ""},
        {"length minimum", Column(1, 1, "C", "CHAR", 10), {{"UN_FieldLengthMin", "2"}}, "- #S LEN(2-10)"},
        {"length maximum", Column(1, 1, "C", "CHAR", 0), {{"UN_FieldLengthMax", "7"}}, "- #S LEN(0-7)"},
        {"flags", Column(1, 1, "C", "CHAR", 10),
         {{"UN_AutoJump", "TRUE"}, {"UN_DeleteControl", "FALSE"}, {"UN_AllowedBold", "TRUE"},
          {"UN_Overstrike", "true"}, {"UN_CheckDigitModulo", "11"}, {"UN_EntryFormat", "9999"}},
         "- #S JMP,ENT(9999),NDCC,MOD(11),YBLD"},
        {"prompt replaces NED", fixed, {{"UN_DisplayEditPrompt", "PRM"}}, "- #S PRM,MAN"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load_column(c.column, c.attributes);
        // The writer puts the line break before its line, so a field without items must yield
        // nothing at all, not even the break.
        const std::string want = *c.line != '\0' ? std::string("\r\n") + c.line : "";
        EXPECT_EQ(capture([&](Stream* s) { return gen_unf_write_syntax(0, s, &options, column(), nullptr); }), want);
        pdmodel_free_all(&model);
    }
}

TEST_F(UnifaceFields, NotModifiableMandatoryUpperCase) {
    // The model file's flags: NMDF, MAND and UPPR.
    ModelText m;
    m.tables.emplace_back(1, "T", "", "");
    Column c(1, 1, "C", "CHAR", 10);
    c.no_modify = 1;
    c.mandatory = 1;
    m.columns.push_back(c);
    load(m);
    // Set on the loaded object rather than in the model text, so it has to follow load().
    column()->type.upper = 1;
    EXPECT_EQ(capture([&](Stream* s) { return gen_unf_write_syntax(0, s, &options, column(), nullptr); }),
              "\r\n- #S NED,MAN,UPC");
    // The upper flag is still set here, so this also shows that LOW wins when both are on.
    column()->type.lower = 1;
    EXPECT_EQ(capture([&](Stream* s) { return gen_unf_write_syntax(0, s, &options, column(), nullptr); }),
              "\r\n- #S NED,MAN,LOW");
}

TEST_F(UnifaceFields, LayoutItems) {
    load_column(Column(1, 1, "C", "CHAR", 10).with_format("X(10)"),
                {{"UN_VideoBlink", "FALSE"}, {"UN_VideoInverse", "TRUE"}, {"UN_CursorVideo", "TRUE"}});
    // The column's own format comes first as DIS, then the attribute items in the writer's order:
    // NAV is ahead of NBL although the blink attribute was given first.
    EXPECT_EQ(capture([&](Stream* s) { return gen_unf_write_layout(0, s, &options, column(), nullptr); }),
              "\r\n- #L DIS(X(10)),NAV,NBL,INV");
}

TEST_F(UnifaceFields, ColumnRangeTrigger) {
    load_column(Column(1, 1, "QTY", "INTEGER").with_bounds("1", "9"));
    // The condition describes the bad values, so the bounds 1 and 9 are themselves accepted. The
    // closing endif stands outside crlf() because the writer leaves its last line open.
    EXPECT_EQ(capture([&](Stream* s) { return gen_unf_write_checks(0, s, &options, column(), nullptr); }),
              crlf({"", "- #04 if ((QTY < \"1\") |  (QTY > \"9\") ) #",
                    "   message \"Value of field must be greater than 1 and less than 9\" #",
                    "  $prompt = $fieldname  #"}) +
                  "endif");
}

TEST_F(UnifaceFields, OneSidedRangeAndValueList) {
    // The empty lower bound drops its half of the condition and of the message. The list follows
    // as a second if in the same trigger, so only the first carries the #04 mark. In a list entry
    // the text before the tab is the value: Bee does not appear. The comparisons are joined with
    // &, so the message comes only when no value matches.
    load_column(Column(1, 1, "QTY", "INTEGER").with_bounds("", "9").with_values("A\\\nB\tBee\\\n"));
    EXPECT_EQ(capture([&](Stream* s) { return gen_unf_write_checks(0, s, &options, column(), nullptr); }),
              crlf({"", "- #04 if ( (QTY > \"9\") ) #", "   message \"Value of field must be less than 9\" #",
                    "  $prompt = $fieldname  #", "endif #", "if ((QTY != \"A\") ", "- & (QTY != \"B\") ) #",
                    "   message \"Invalid Field value.\" #", "  $prompt = $fieldname  #"}) +
                  "endif");
}

TEST_F(UnifaceFields, DomainValueListAndMessageSetting) {
    ModelText m;
    m.domains.push_back({1, "CODE"});
    m.domains.back().values = "A\\\nB\\\n";
    m.domains.push_back({2, "LOW"});
    m.domains.back().low = "5";
    load(m);
    // A domain's code takes the place of the column name, and the spacing before some # signs
    // differs from the column form; the comparison is byte for byte.
    EXPECT_EQ(capture([&](Stream* s) { return gen_unf_write_checks(0, s, &options, nullptr, domain()); }),
              crlf({"", "- #04 if ((CODE != \"A\") ", "- & (CODE != \"B\") )#", "   message \"Invalid Field value.\" #",
                    "  $prompt = $fieldname #"}) +
                  "endif");
    // The Uniface section's message replaces the built-in one and is expanded too.
    write_file("MVQLK.INI", "[Uniface]\r\nMessage2=message \"at least %@COLNLVAL%\"\r\n");
    // The setting was written after the first call and still takes effect. The lower bound 5
    // reaches the message through the variable.
    EXPECT_EQ(capture([&](Stream* s) { return gen_unf_write_checks(0, s, &options, nullptr, domain(2)); }),
              crlf({"", "- #04 if ((LOW < \"5\")) #", "   message \"at least 5\" #", "  $prompt = $fieldname #"}) + "endif");
}

TEST_F(UnifaceFields, EmptyValueListWritesNoTrigger) {
    // Two entries, both empty: they must not open an if without a condition.
    load_column(Column(1, 1, "C", "CHAR", 1).with_values("\\\n\\\n"));
    EXPECT_EQ(capture([&](Stream* s) { return gen_unf_write_checks(0, s, &options, column(), nullptr); }), "");
    // With neither a column nor a domain the call returns 0, even though the stream is null.
    EXPECT_EQ(gen_unf_write_checks(0, nullptr, &options, nullptr, nullptr), 0);
}

}  // namespace
