// The ObjectView data file: the whole file of the tools model against its golden copy, the form,
// object and data-field rules as tables of cases, and the run's outcomes.
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "app/gen/objectview/objectview.h"
#include "app/support/golden.h"
#include "app/support/tools_model.h"

namespace {

using Column = ModelText::Column;
using Values = std::vector<std::pair<int, std::string>>;

// Golden copies come from the test data tree, while the files compared with them are written to
// the fixture's out_dir, so a run leaves its own reference alone.
const std::string kGolden = std::string(MVQLK_TEST_DATA) + "/app/objectview/";
// The window caption itself starts with a blank, so two blanks follow "box" here and in the error
// line below; the whole logged line is compared.
const std::string kCompleted = "box  Morvanta / Quorlink - Message  | Generation completed | ok";
const std::string kTerminated = "box  Morvanta / Quorlink - Error  | Generation terminated with error | ok";

// One table T with a form of the given table attributes and one column C of the given type and
// column attributes.
ModelText one_form(std::vector<std::pair<std::string, std::string>> table_attrs,
                   std::vector<std::pair<std::string, std::string>> column_attrs = {},
                   Column column = Column(1, 1, "C", "CHAR", 10)) {
    // The table and the column both have id 1, and the class given with each attribute tells them
    // apart. A caller's own column must therefore keep id 1 and table 1, or the column attributes
    // would not belong to it.
    ModelText m;
    m.tables.emplace_back(1, "T", "", "");
    m.columns = {std::move(column)};
    for (auto& [name, value] : table_attrs) m.attributes.push_back({name, PDM_CLASS_TABLE, "", Values{{1, value}}});
    for (auto& [name, value] : column_attrs) m.attributes.push_back({name, PDM_CLASS_COLUMN, "", Values{{1, value}}});
    return m;
}

// Head of the data file, made from the model's own code and name. It is written even when no table
// has a form, so the tests use it both as a prefix and as a whole expected file.
const std::string kApplication = crlf({"/BEGIN_APPLICATION", "MODEL", "Model", "/END_APPLICATION"});

// A column C of one object type on a form, and the lines of one of its blocks.
struct BlockCase {
    const char* name;
    Column column;
    // Without OV_ObjectType, which expect_blocks adds from its type argument.
    std::vector<std::pair<std::string, std::string>> attrs;
    std::vector<std::string> lines;  // between the block's head and end lines
};

// Rules are tested through written() and body(), which write a model held in memory to a captured
// stream; outcomes are tested through gen_obv_run with real files, scripted answers and the logged
// boxes.
class ObjectView : public ProgressEnv {
protected:
    ObjectViewOptions obv_options(const std::string& model_file, const std::string& data_file) const {
        ObjectViewOptions o{};
        std::snprintf(o.model_file, sizeof o.model_file, "%s", model_file.c_str());
        std::snprintf(o.data_file, sizeof o.data_file, "%s", data_file.c_str());
        return o;
    }
    // The data file of the model already loaded.
    std::string written() {
        // The names can stay empty because the model is already in memory and the stream is handed
        // over, so neither file is opened by name here.
        const ObjectViewOptions o = obv_options("", "");
        return capture([&](Stream* s) { return gen_obv_write(0, s, &o, &model); });
    }
    // The model stays loaded afterwards so that a test can still look at it. A test that calls
    // this in a loop frees the model with pdmodel_free_all before the next load.
    std::string body(const ModelText& m) {
        load(m);
        return written();
    }
    // Each case's block, written just after the visual block and just before the column's end.
    void expect_blocks(const std::vector<BlockCase>& cases, const char* type, const char* head, const char* end) {
        for (const BlockCase& c : cases) {
            SCOPED_TRACE(c.name);
            // A copy, since the cases are const and the object type has to be added.
            auto attrs = c.attrs;
            attrs.emplace_back("OV_ObjectType", type);
            const std::string file = body(one_form({{"OV_WindowType", "CHILD"}}, attrs, c.column));
            std::vector<std::string> want = {head};
            want.insert(want.end(), c.lines.begin(), c.lines.end());
            want.push_back(end);
            // The block is searched for together with the lines around it, so a surplus or absent
            // line at either end fails just as a wrong value does.
            EXPECT_NE(file.find("/@End_Obv_Visual\r\n" + crlf(want) + "/END_DATA\r\n"), std::string::npos) << file;
            pdmodel_free_all(&model);
        }
    }
    std::vector<std::string> boxes() const {
        std::vector<std::string> out;
        // Position 0 is the only place rfind may match here, which makes this a test of the line's
        // beginning; other log entries are left out.
        for (const std::string& line : log())
            if (line.rfind("box ", 0) == 0) out.push_back(line);
        return out;
    }
};

TEST_F(ObjectView, GoldenFile) {
    write_file("tools.pdm", tools_model().text());
    // One answer is enough: the output file is new, so no question about replacing it comes before
    // the completion box.
    script("answer ok\n");
    const ObjectViewOptions o = obv_options(path("tools.pdm"), out_dir + "/tools.xad");
    ASSERT_EQ(gen_obv_run(0, &o), 1);
    EXPECT_EQ(boxes(), std::vector<std::string>{kCompleted});
    expect_golden(kGolden + "tools.xad", read_bytes(out_dir + "/tools.xad"));
}

// The inner size is the outer size less 6 and 26: 640 by 480 gives 634 by 454. A width or height
// that is no number falls back to 640 or 480 by itself, but a negative one is kept, so -20 gives
// -46. The line after the inner size is 26 for an MDI child, 4 for an MDI parent and 0 for the
// other types here.
TEST_F(ObjectView, FormBlock) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> attrs;
        // In the last case %TableCode% becomes T and each quote a blank, so '%TableCode%' form
        // ends as a blank, T, two blanks and form.
        std::vector<std::string> lines;  // colour to the title
    };
    // Styles are Windows style bits printed as signed 32-bit numbers, hence the negative ones.
    // 1074003968 is 0x40040000, a child with a thick frame. The popup's -2131755008 is 0x80F00000:
    // popup, caption and both scroll bars, with no bit for OV_Minimize. The MDI parent's
    // -1551695872 is 0xA3830000, where minimize and maximize each set both the state and the box
    // bit. The colour "255 0 0" gives 255 because red is the lowest byte.
    const std::vector<Case> cases = {
        {"mdi child in lower case", {{"OV_WindowType", "mdi child"}},
         {"16777215", "T", "1074003968", "640", "480", "634", "454", "26", "T", "T"}},
        {"width without height", {{"OV_WindowType", "CHILD"}, {"OV_Width", "800"}},
         {"16777215", "T", "1074003968", "800", "480", "794", "454", "0", "T", "T"}},
        {"sizes that are no numbers", {{"OV_WindowType", "CHILD"}, {"OV_Width", "wide"}, {"OV_Height", "-20"}},
         {"16777215", "T", "1074003968", "640", "-20", "634", "-46", "0", "T", "T"}},
        {"popup with a dialog frame, caption and scroll bars",
         {{"OV_WindowType", "Popup"}, {"OV_WindowAttribute", "dialog frame"}, {"OV_Caption", "TRUE"},
          {"OV_HorzScroll", "TRUE"}, {"OV_VertScroll", "TRUE"}, {"OV_Minimize", "TRUE"}, {"OV_WindowColor", "255 0 0"}},
         {"255", "T", "-2131755008", "640", "480", "634", "454", "0", "T", "T"}},
        {"thin borders with minimize, maximize and clipping",
         {{"OV_WindowType", "MDI PARENT"}, {"OV_WindowAttribute", "THIN BORDERS"}, {"OV_Minimize", "TRUE"},
          {"OV_Maximize", "TRUE"}, {"OV_ClipChildren", "TRUE"}},
         {"16777215", "T", "-1551695872", "640", "480", "634", "454", "4", "T", "T"}},
        {"expanded title with quotes", {{"OV_WindowType", "CHILD"}, {"OV_WindowTitle", "'%TableCode%' form"}},
         {"16777215", "T", "1074003968", "640", "480", "634", "454", "0", "T", " T  form"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> want = {"/BEGIN_FORM"};
        want.insert(want.end(), c.lines.begin(), c.lines.end());
        // The column has no object type in these cases, so the list of data objects is empty and
        // the whole file can be compared.
        for (const char* line : {"0", "0", "/END_DATA_FORM", "/BEGIN_DATA_OBJECTS", "/END_FORM"}) want.push_back(line);
        EXPECT_EQ(body(one_form(c.attrs)), kApplication + crlf(want));
        pdmodel_free_all(&model);
    }
}

TEST_F(ObjectView, TablesWithoutAKnownWindowTypeHaveNoForm) {
    // "MDI" shows that the beginning of a known type is not enough. The column does have a valid
    // object type, which proves that objects are not written without a form.
    for (const char* type : {"", "DIALOG", "MDI"}) {
        SCOPED_TRACE(type);
        ModelText m = one_form({}, {{"OV_ObjectType", "data field"}});
        // An empty type leaves the attribute out altogether instead of giving it an empty value.
        if (*type != '\0') m.attributes.push_back({"OV_WindowType", PDM_CLASS_TABLE, "", Values{{1, type}}});
        EXPECT_EQ(body(m), kApplication);
        pdmodel_free_all(&model);
    }
}

// The class block (type, class code, height, width, style) of each object type.
TEST_F(ObjectView, ObjectClassAndStyle) {
    struct Case {
        std::string type;
        std::vector<std::pair<std::string, std::string>> attrs;
        std::string code;
        long style;
    };
    // For most types an attribute adds its bits to the base style, so the expected value is an OR:
    // a sorted, multiple-choice option list is 0x40810802. The combo box differs, as each pair of
    // OV_WithEditBox and OV_Sort has its own style; both together give 0x40210142, which is not
    // the OR of the two single styles. "Edit Box" and "true" show that case is ignored.
    const std::vector<Case> cases = {
        {"edit box", {}, "55", 0x40010004},
        {"Edit Box", {{"OV_HorzScroll", "TRUE"}, {"OV_Border", "true"}}, "55", 0x40010004 | 0x40110084 | 0x40B100C4},
        {"input box", {}, "550", 0},
        {"input box", {{"OV_Border", "TRUE"}}, "550", 0x800000},
        {"data field", {}, "558", 0x800000},
        {"option list", {{"OV_Sort", "TRUE"}, {"OV_MultiSelection", "TRUE"}}, "570", 0x40810000 | 0x40810002 | 0x40810800},
        {"combo box", {}, "556", 0x40210003},
        {"combo box", {{"OV_WithEditBox", "TRUE"}}, "556", 0x40210103},
        {"combo box", {{"OV_Sort", "TRUE"}}, "556", 0x40A10181},
        {"combo box", {{"OV_WithEditBox", "TRUE"}, {"OV_Sort", "TRUE"}}, "556", 0x40210142},
        {"list box", {{"OV_Caption", "TRUE"}}, "555", 0x40A10181 | 0x40E10181},
        {"check box", {}, "551", 0x40010003},
        {"radio button", {}, "551", 0x40010004},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        auto attrs = c.attrs;
        attrs.emplace_back("OV_ObjectType", c.type);
        attrs.emplace_back("OV_ObjectWidth", "120");
        const std::string file = body(one_form({{"OV_WindowType", "CHILD"}}, attrs));
        // The type is written as the model spells it, even where it was matched without regard to
        // case. Height comes before width: 20 is the default height and 120 the width set above.
        const std::string want = crlf({"/@Begin_Obv_ObjectClass", "C", c.type, c.code, "20", "120", std::to_string(c.style),
                                       "/@End_Obv_ObjectClass"});
        EXPECT_NE(file.find(want), std::string::npos) << file;
        EXPECT_EQ(gen_obv_class_code(c.type), c.code);
        pdmodel_free_all(&model);
    }
    // An unknown type still gets a class code when asked for directly, though a column of that
    // type writes no object, as the next test shows.
    EXPECT_EQ(gen_obv_class_code("push button"), "599");
}

TEST_F(ObjectView, ColumnOutsideTheObjectTypesWritesNothing) {
    // The form itself is still written; its object list is left empty.
    EXPECT_EQ(body(one_form({{"OV_WindowType", "CHILD"}}, {{"OV_ObjectType", "push button"}})),
              kApplication + crlf({"/BEGIN_FORM", "16777215", "T", "1074003968", "640", "480", "634", "454", "0", "T", "T",
                                   "0", "0", "/END_DATA_FORM", "/BEGIN_DATA_OBJECTS", "/END_FORM"}));
}

TEST_F(ObjectView, TypeTable) {
    // Each case holds the type, its data type code and its display category. The order of matching
    // matters: DATETIME and TIMESTAMP contain TIME but must give 4, while TIME alone gives 5. A
    // length in brackets changes nothing.
    const std::vector<std::tuple<const char*, int, int>> cases = {
        {"CHAR(10)", 0, 2}, {"char", 0, 2},    {"DATETIME", 4, 0}, {"date", 4, 0},   {"DECIMAL(8,2)", 2, 0},
        {"MONEY", 2, 1},    {"TIME", 5, 0},    {"TIMESTAMP", 4, 0}, {"INT", 1, 0},   {"VARCHAR2(9)", 0, 2},
        {"CLOB", 0, 2},     {"BLOB", 0, 0},    {"", 0, 0},
    };
    for (const auto& [type, code, display] : cases) {
        SCOPED_TRACE(type);
        // The second argument chooses the answer: 1 for the data type code, 0 for the display
        // category.
        EXPECT_EQ(gen_obv_type_codes(type, 1), code);
        EXPECT_EQ(gen_obv_type_codes(type, 0), display);
    }
}

// From the data type line to the check kind of a data field.
TEST_F(ObjectView, DataFieldBlock) {
    // The CHAR blocks are one line longer than the others, 14 against 13. DECIMAL without decimals
    // is written as 1, not the 2 of the type table, and code 1 without a default gets 2147483647.
    // That filler follows the code written: the INTEGER column with its own data type 7 has an
    // empty default. An expression gives check kind 2 and the help text; bounds alone put the low
    // value A in the expression's place with kind 0, and Z does not appear.
    const std::vector<BlockCase> cases = {
        {"CHAR(10)", Column(1, 1, "C", "CHAR", 10), {}, {"0", "128", "2", "0", "5", "0", "", "", "10", "", "", "", "0", ""}},
        {"DECIMAL without decimals or default", Column(1, 1, "C", "DECIMAL", 8), {},
         {"1", "128", "0", "0", "0", "", "", "8", "2147483647", "", "", "0", ""}},
        {"NUMBER with decimals and a default", Column(1, 1, "C", "NUMBER", 8, 2).with_initial("'0'"), {},
         {"2", "128", "0", "2", "0", "", "", "8", " 0 ", "", "", "0", ""}},
        {"own display category", Column(1, 1, "C", "INTEGER"), {{"OV_DisplayCat", "3"}},
         {"1", "128", "3", "0", "1", "", "", "0", "2147483647", "", "", "0", ""}},
        {"own data type", Column(1, 1, "C", "INTEGER"), {{"OV_DataType", "7"}},
         {"7", "128", "0", "0", "0", "", "", "0", "", "", "", "0", ""}},
        {"check expression and help", Column(1, 1, "C", "CHAR", 2).with_bounds("A", "Z"),
         {{"OV_ControlExp", "%ColumnCode% <> 'X'"}, {"OV_HelpMessage", "Don't"}},
         {"0", "128", "2", "0", "5", "0", "", "", "2", "", "", "C <>  X ", "2", "Don t"}},
        {"range without expression", Column(1, 1, "C", "CHAR", 2).with_bounds("A", "Z"), {},
         {"0", "128", "2", "0", "5", "0", "", "", "2", "", "", "A", "0", ""}},
    };
    expect_blocks(cases, "data field", "/@Begin_Obv_DataField", "/@End_Obv_DataField");
}

TEST_F(ObjectView, InputBoxBlock) {
    // The fifth line is the check kind: 0 for none, 1 for a range, 2 for an expression. With a
    // range the last two lines are the bounds, so the help message is dropped. An expression wins
    // over the bounds by being present, even when it is empty, and then the help message is
    // written.
    const std::vector<BlockCase> cases = {
        {"plain", Column(1, 1, "C", "CHAR", 4), {}, {"0", "4", "0", "", "0", "", ""}},
        {"range: the high value is the message", Column(1, 1, "C", "NUMBER", 6, 1).with_bounds("1", "99"),
         {{"OV_HelpMessage", "unused"}, {"OV_AcceptedDataType", "3"}}, {"3", "6", "1", "", "1", "1", "99"}},
        {"expression, even empty", Column(1, 1, "C", "CHAR", 4).with_bounds("1", "99"),
         {{"OV_ControlExp", ""}, {"OV_HelpMessage", "%ColumnCode%'s help"}}, {"0", "4", "0", "", "2", "", "C s help"}},
    };
    expect_blocks(cases, "input box", "/@Begin_Obv_InputBox", "/@End_Obv_InputBox");
}

TEST_F(ObjectView, BorderLine) {
    // The first four values are 0x8F000000 plus 0, 0x20000, 0x40000 and 0x10000, printed as signed
    // numbers. Sunken gives a plain 2, and an edit box leaves the line empty whatever its border
    // style.
    const std::vector<std::tuple<const char*, const char*, const char*>> cases = {
        {"data field", "Flat", "-1895825408"}, {"data field", "lowered", "-1895694336"},
        {"data field", "RAISED", "-1895563264"}, {"data field", "framed", "-1895759872"},
        {"data field", "sunken", "2"},          {"edit box", "flat", ""},
    };
    for (const auto& [type, border, line] : cases) {
        SCOPED_TRACE(std::string(type) + " " + border);
        const std::string file =
            body(one_form({{"OV_WindowType", "CHILD"}}, {{"OV_ObjectType", type}, {"OV_BorderStyle", border}}));
        // The code before and the font name after hold the border line in place, so an empty value
        // must still take up its own line.
        EXPECT_NE(file.find("/@Begin_Obv_Visual\r\nC\r\n" + std::string(line) + "\r\nArial\r\n"), std::string::npos) << file;
        pdmodel_free_all(&model);
    }
}

// Quotes become blanks in the model too; a line break in a model text would shift every line after
// it, so it becomes a blank as well.
TEST_F(ObjectView, QuotesAndLineBreaksBecomeBlanks) {
    ModelText m = one_form({{"OV_WindowType", "CHILD"}}, {{"OV_ObjectType", "check box"}});
    m.columns[0].name = "Don't";
    load(m);
    auto* table = object<PdmTable>(PDM_CLASS_TABLE, 1);
    // The line break is put straight into the loaded model, so this has to follow load() and come
    // before written(). CR and LF each become a blank, which is why two blanks are expected below.
    std::snprintf(table->name, sizeof table->name, "Two\r\nlines");
    const std::string file = written();
    EXPECT_NE(file.find("\r\nT\r\nTwo  lines\r\n0\r\n0\r\n/END_DATA_FORM\r\n"), std::string::npos) << file;
    EXPECT_NE(file.find("/@Begin_Obv_Object\r\nC\r\nDon t\r\n/@End_Obv_Object\r\n"), std::string::npos) << file;
    EXPECT_STREQ(object<PdmColumn>(PDM_CLASS_COLUMN, 1)->name, "Don t");
}

TEST_F(ObjectView, ModelWithoutFormsIsCompleted) {
    ModelText m;
    m.tables.emplace_back(1, "T", "", "");
    write_file("plain.pdm", m.text());
    script("answer ok\n");
    const ObjectViewOptions o = obv_options(path("plain.pdm"), out_dir + "/plain.xad");
    // A model without forms is no error: the run returns 1 and leaves a file with just the
    // application block.
    ASSERT_EQ(gen_obv_run(0, &o), 1);
    EXPECT_EQ(boxes(), std::vector<std::string>{kCompleted});
    EXPECT_EQ(read_bytes(out_dir + "/plain.xad"), kApplication);
}

TEST_F(ObjectView, DeclinedReplacementWritesNothing) {
    write_file("tools.pdm", tools_model().text());
    // This lands in out_dir, so the run finds its output file already there and has to ask.
    write_file("out/kept.xad", "kept");
    script("answer no\n");
    const ObjectViewOptions o = obv_options(path("tools.pdm"), out_dir + "/kept.xad");
    EXPECT_EQ(gen_obv_run(0, &o), 0);
    // Declining returns 0 like a failure, but the question stays the only box: no error ending
    // follows.
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_NE(boxes()[0].find("already exists"), std::string::npos);
    EXPECT_EQ(read_bytes(out_dir + "/kept.xad"), "kept");
}

// A full disk: the stream layer's box once, then the error ending, not "Generation completed".
TEST_F(ObjectView, FailedWriteEndsWithTheError) {
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    write_file("tools.pdm", tools_model().text());
    // The device already exists, so the first answer agrees to replace it; the other two close the
    // write error and the closing message, which makes three boxes.
    script("answer yes\nanswer ok\nanswer ok\n");
    const ObjectViewOptions o = obv_options(path("tools.pdm"), "/dev/full");
    EXPECT_EQ(gen_obv_run(0, &o), 0);
    const std::vector<std::string> b = boxes();
    ASSERT_EQ(b.size(), 3u);
    EXPECT_EQ(b.back(), kTerminated);
}

}  // namespace
