// The PowerBuilder XAD file: the whole file of a small model against its golden copy, the rules
// of single lines as tables of cases, and the failures that delete the file.
//
// The golden model: CUSTOMER (its own data font, the default comment) with an undefined numeric
// key, an upper-case name of length 10 and a date with a display format; ORDERS with a character
// range, a numeric upper bound and a width of its own.
//
// MVQLK_UPDATE_GOLDEN=1 rewrites the expected file from what the generator wrote.
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/gen/powerbuilder/powerbuilder.h"
#include "app/support/golden.h"
#include "app/support/progress_env.h"
#include "framework/draw/font.h"

namespace {

using Column = ModelText::Column;

constexpr int kTable = PDM_CLASS_TABLE;
constexpr int kColumn = PDM_CLASS_COLUMN;
const std::string kTerminated = "box  Morvanta / Quorlink - Error  | Generation terminated with error | ok";

ModelText golden_model() {
    ModelText m;
    m.tables.emplace_back(1, "CUSTOMER", "Customer", "Clients");
    m.tables.emplace_back(2, "ORDERS", "Orders", "");
    m.columns = {
        Column(1, 1, "CUST_ID", "INTEGER"),
        Column(2, 1, "CNAME", "VARCHAR", 10),
        Column(3, 1, "CREATED", "DATE").with_format("DD/MM/YY").with_initial("TODAY"),
        Column(4, 2, "STATUS", "CHAR", 1).with_bounds("A", "Z"),
        Column(5, 2, "QTY", "NUMBER", 0).with_bounds("", "99"),
        Column(6, 2, "STAMP", "TIMESTAMP"),
    };
    m.columns[1].name = "Customer name";
    m.attributes = {
        {"PB_DataFont", kTable, "", {{1, "Courier New,12,BI"}, {2, "Nowhere Sans Condensed,10,N"}}},
        {"PB_HeaderFont", kTable, "Arial,9,U", {}},
        {"PB_LabelFont", kTable, "", {}},
        {"PB_Comment", kTable, "Table %TableName%", {}},
        {"PB_Label", kColumn, "%ColumnName%", {}},
        {"PB_LabelJustify", kColumn, "", {{2, "Right"}}},
        {"PB_Header", kColumn, "", {{1, "Id of %TableCode%"}}},
        {"PB_HeaderJustify", kColumn, "", {{1, "Left"}, {2, "Right"}, {3, "Centre"}}},
        {"PB_DataJustify", kColumn, "", {{2, "center"}, {3, "Center"}, {4, "Right"}}},
        {"PB_Height", kColumn, "", {{1, "80"}}},
        {"PB_Width", kColumn, "", {{5, "120"}}},
        {"PB_BitMap", kColumn, "", {{3, "TRUE"}, {4, "true"}}},
        {"PB_FormatCode", kColumn, "", {{3, "DateFmt"}}},
        {"PB_FormatText", kColumn, "[%Format%]", {}},
        {"PB_ValidCode", kColumn, "", {{4, "StatusRule"}, {5, "QtyRule"}}},
        {"PB_ValidText", kColumn, "%MinMax%", {}},
        {"PB_ValidMsg", kColumn, "Bad %ColumnCode%", {}},
        {"PB_EditCode", kColumn, "", {{6, "Stamp"}}},
        {"PB_Comment", kColumn, "", {{2, "Name of the customer"}}},
    };
    return m;
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> out;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = text.find("\r\n", at);
        if (end == std::string::npos) {
            out.push_back(text.substr(at) + "<no CR LF>");
            break;
        }
        out.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    return out;
}

class PowerBuilderXad : public ProgressEnv {
protected:
    void SetUp() override {
        ProgressEnv::SetUp();
        font_open(nullptr);  // the font parser fits faces to the installed ones
    }
    PbExportOptions options(const std::string& model, const std::string& xad) {
        PbExportOptions o{};
        std::snprintf(o.model_file, sizeof o.model_file, "%s", model.c_str());
        std::snprintf(o.xad_file, sizeof o.xad_file, "%s", xad.c_str());
        std::snprintf(o.tables_owner, sizeof o.tables_owner, "%s", "dbo");
        return o;
    }
    // Runs the export's file writer on the model; answers the file's bytes.
    std::string run(const ModelText& m, int expected = 1) {
        write_file("model.pdm", m.text());
        PbExportOptions o = options(path("model.pdm"), path("out.xad"));
        EXPECT_EQ(gen_pbg_run(0, &o), expected);
        return read_bytes(path("out.xad"));
    }
};

TEST_F(PowerBuilderXad, GoldenFile) {
    expect_golden(std::string(MVQLK_TEST_DATA) + "/app/powerbuilder/golden.xad", run(golden_model()));
}

TEST_F(PowerBuilderXad, EmptyModelGivesTheFiveMarks) {
    EXPECT_EQ(run(ModelText{}), crlf({"%TBL", "%END", "%COL", "%END", "%END"}));
}

// Line rules of a column record (1-based line numbers), each on a one-column model.
TEST_F(PowerBuilderXad, ColumnLines) {
    struct Case {
        const char* what;
        Column column;
        std::vector<ModelText::Attribute> attributes;
        int line;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"width from MLEN 20", Column(1, 1, "C", "CHAR", 20), {}, 11, "421"},
        {"width of a date-time", Column(1, 1, "C", "TIMESTAMP"), {}, 11, "311"},
        {"numeric data justified right", Column(1, 1, "C", "INTEGER"), {}, 8, "24"},
        {"header justification without value", Column(1, 1, "C", "CHAR", 4), {}, 7, "25"},
        {"format text needs a format name", Column(1, 1, "C", "CHAR", 4),
         {{"PB_FormatText", kColumn, "text", {}}}, 19, ""},
        {"type code of a time", Column(1, 1, "C", "TIME"), {}, 18, "83"},
        {"long label cut to 80", Column(1, 1, "C", "CHAR", 4),
         {{"PB_Label", kColumn, "%TableName%%TableName%%TableName%", {}}}, 4, std::string(80, 'n')},
    };
    for (const Case& c : cases) {
        ModelText m;
        m.tables.emplace_back(1, "T", std::string(30, 'n'), "");
        m.columns = {c.column};
        m.attributes = c.attributes;
        const std::vector<std::string> lines = lines_of(run(m));
        // %TBL, 24 table lines, %END, %COL, then the column record.
        ASSERT_GE(lines.size(), 27u + 21u) << c.what;
        EXPECT_EQ(lines[27 + c.line - 1], c.expected) << c.what;
    }
}

// Fields the model file fixture does not write, set on the record read.
TEST_F(PowerBuilderXad, RecordOfAColumnInMemory) {
    ModelText m;
    m.tables.emplace_back(1, "T", "T", "");
    m.columns = {Column(1, 1, "C", "CHAR", 4)};
    write_file("model.pdm", m.text());
    ASSERT_EQ(read_model(path("model.pdm"), 0, 1), 1);
    auto* column = static_cast<PdmColumn*>(pdmodel_find_by_id(1, PDM_CLASS_COLUMN));
    ASSERT_NE(column, nullptr);
    std::snprintf(column->type.default_value, sizeof column->type.default_value, "%s", "a\r\n%COL\nb");
    PbExportOptions o{};
    const std::vector<std::string> lines = lines_of(gen_pbg_column_record(column, o, model.xattr));
    ASSERT_EQ(lines.size(), 21u);
    EXPECT_EQ(lines[12], "a  %COL b");  // a line break inside a text would shift every record
    EXPECT_EQ(lines[8], "26");
    column->type.lower = 1;
    EXPECT_EQ(lines_of(gen_pbg_column_record(column, o, model.xattr))[8], "28");
    column->type.upper = 1;
    EXPECT_EQ(lines_of(gen_pbg_column_record(column, o, model.xattr))[8], "27");
}

TEST_F(PowerBuilderXad, FailuresDeleteTheFile) {
    // A model that cannot be read.
    write_file("bad.pdm", "not a model\r\n");
    script("answer ok\nanswer ok\nanswer ok\n");
    PbExportOptions o = options(path("bad.pdm"), path("out.xad"));
    EXPECT_EQ(gen_pbg_run(0, &o), 0);
    EXPECT_FALSE(std::filesystem::exists(path("out.xad")));
    EXPECT_EQ(log().back(), kTerminated);

    // A disk that takes no byte: reported, not taken for a written file.
    write_file("model.pdm", golden_model().text());
    script("answer ok\nanswer ok\n");
    PbExportOptions full = options(path("model.pdm"), "/dev/full");
    EXPECT_EQ(gen_pbg_run(0, &full), 0);
    EXPECT_EQ(log().back(), kTerminated);
}

}  // namespace
