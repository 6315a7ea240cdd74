// The PDL generator: the command file of the fixture shop.pdm against its golden files (with and
// without ELEMENTs for foreign keys), the frame a model without PH_ attributes gets, and the run's
// endings when the model cannot be read or the file cannot be written.
//
// The fixture: five domains (a usage, captions, a list without captions, a DATETIME of length 0, a
// NUMBER with bounds), three tables whose columns repeat codes across tables (a primary key that
// is also a foreign key elsewhere, a plain column coded as another table's), a description of
// several lines with quotes and a blank line, a value list whose last entry has no value, a
// heading, a help, a label of blanks and ampersands only, and model attributes that use %+%.
#include <cstdio>
#include <string>
#include <vector>

#include <cstring>

#include "app/gen/kit/template_text.h"
#include "app/gen/pdl/pdl.h"
#include "app/support/golden.h"
#include "app/support/progress_env.h"
#include "framework/base/file.h"
#include "framework/base/path.h"
#include "platform/kernel/memory.h"

namespace {

const std::string kData = std::string(MVQLK_TEST_DATA) + "/app/";
const std::string kModel = kData + "gen/shop.pdm";
const std::string kCaption = " Morvanta / Quorlink - ";

class PdlRun : public ProgressEnv {
protected:
    PdlOptions pdl_options(const std::string& model_file, const std::string& pdl_file, bool no_fk) const {
        PdlOptions o{};
        std::snprintf(o.model_file, sizeof o.model_file, "%s", model_file.c_str());
        std::snprintf(o.pdl_file, sizeof o.pdl_file, "%s", pdl_file.c_str());
        o.no_foreign_key_elements = no_fk ? 1 : 0;
        return o;
    }
    std::vector<std::string> boxes() const {
        std::vector<std::string> out;
        for (const std::string& line : log())
            if (line.rfind("box ", 0) == 0) out.push_back(line);
        return out;
    }
};

TEST_F(PdlRun, ShopModelMatchesGoldenFiles) {
    const struct {
        bool no_fk;
        const char* golden;
    } cases[] = {{false, "pdl/shop.pdl"}, {true, "pdl/shop_nofk.pdl"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.golden);
        script("answer ok\n");
        PdlOptions o = pdl_options(kModel, out_dir + "/shop.pdl", c.no_fk);
        ASSERT_EQ(gen_pdl_run(0, &o), 1);
        EXPECT_EQ(boxes(), std::vector<std::string>{"box " + kCaption + "Message  | Generation Completed | ok"});
        EXPECT_EQ(o.model, nullptr);
        expect_golden(kData + c.golden, read_bytes(out_dir + "/shop.pdl"));
        std::remove((out_dir + "/shop.pdl").c_str());
    }
}

TEST_F(PdlRun, ModelWithoutAttributesGetsTheFrame) {
    ModelText m;
    m.tables.emplace_back(1, "T", "", "");
    m.tables.emplace_back(2, "U", "", "");
    m.columns.emplace_back(11, 1, "ID", "INTEGER", 5);
    m.columns.emplace_back(12, 1, "NAME", "CHAR", 10);
    m.columns.emplace_back(21, 2, "ID", "INTEGER", 5);  // repeats T's code
    write_file("plain.pdm", m.text());
    script("answer ok\n");
    PdlOptions o = pdl_options(path("plain.pdm"), out_dir + "/plain.pdl", true);
    ASSERT_EQ(gen_pdl_run(0, &o), 1);
    EXPECT_EQ(read_bytes(out_dir + "/plain.pdl"),
              "\r\n; Globals\r\n"
              "\r\n; Usages\r\n"
              "\r\n; Elements\r\n"
              "ELEMENT ID \r\n\r\n"
              "ELEMENT NAME \r\n\r\n"
              "; Element 'ID' already defined !\r\n\r\n"
              "\r\n; Database\r\n"
              "\r\n; Load\r\nLOAD\r\n");
}

TEST_F(PdlRun, FailuresEndWithTheReasonAndOneTerminatedBox) {
    const std::string terminated = "box " + kCaption + "Error  | Generation terminated with error | ok";
    // A full disk: the writer stops at its first failed write.
    script("answer yes\nanswer ok\nanswer ok\nanswer ok\n");
    PdlOptions full = pdl_options(kModel, "/dev/full", false);
    EXPECT_EQ(gen_pdl_run(0, &full), 0);
    EXPECT_EQ(boxes().size(), 3u);  // the replacement question, the reason, the ending
    EXPECT_EQ(boxes().at(1), "box " + kCaption + "Error  | Error while writing PDL Command File | ok");
    EXPECT_EQ(boxes().back(), terminated);

    // A file that is no model: the loader's box, the reason, the ending.
    write_file("junk.pdm", "not a model\r\n");
    script("answer ok\nanswer ok\nanswer ok\nanswer ok\n");
    PdlOptions junk = pdl_options(path("junk.pdm"), out_dir + "/junk.pdl", false);
    EXPECT_EQ(gen_pdl_run(0, &junk), 0);
    ASSERT_GE(boxes().size(), 2u);
    EXPECT_EQ(boxes()[boxes().size() - 2], "box " + kCaption + "Error  | Error while reading Physical Data Model | ok");
    EXPECT_EQ(boxes().back(), terminated);
    EXPECT_EQ(junk.model, nullptr);
}

TEST(PdlText, BlankTexts) {
    const struct {
        const char* text;
        int blank;
    } cases[] = {{nullptr, 1}, {"", 1}, {" \t\r\n&&", 1}, {" & x", 0}, {"TRUE", 0}};
    for (const auto& c : cases) EXPECT_EQ(gen_pdl_text_is_blank(c.text), c.blank) << (c.text ? c.text : "null");
}

// The clause variables of one type, each set by the step that names it: the type's category gives
// the word and the default size, and only a CHARACTER type quotes the initial value and the bounds.
TEST_F(PdlRun, ClauseVariablesOfAType) {
    const struct {
        const char* type;
        int length;
        const char *format, *initial, *low, *high;
        const char* expected;  // Type Size|Picture|Format|Initial|MinMax, the continuation as "+"
    } cases[] = {
        {"VARCHAR", 0, "X(8)", "a", "a", "z", "CHARACTER 20|+PICTURE \"X(8)\"|+FORMAT X(8)|+INITIAL \"a\"|+VALUE \"a\" TO \"z\""},
        {"INTEGER", 4, "", "0", "1", "", "NUMERIC 4|||+INITIAL 0|"},
        {"NUMBER", 0, "", "0", "1", "9", "NUMERIC 15|||+INITIAL 0|+VALUE 1 TO 9"},
        {"TIMESTAMP", 0, "", "", "", "", "DATE 10||||"},
        {nullptr, 3, nullptr, nullptr, nullptr, nullptr, "CHARACTER 3||||"},
    };
    for (const auto& c : cases) {
        gen_pdl_set_type_size(c.type, c.length);
        gen_pdl_set_picture_format(c.format);
        gen_pdl_set_initial(c.initial);
        gen_pdl_set_min_max(c.low, c.high);
        std::string got = gen_expand_text("%Type% %Size%|%Picture%|%Format%|%Initial%|%MinMax%");
        for (std::size_t at; (at = got.find(" &\r\n    ")) != std::string::npos;) got.replace(at, 8, "+");
        EXPECT_EQ(got, c.expected) << (c.type ? c.type : "null");
    }
}

// The DESCRIPTION and VALUE clauses written on their own: blank lines give nothing, a caption
// follows its value and a comma ends every captioned entry but the last.
TEST_F(PdlRun, DescriptionAndValueListClauses) {
    const auto handle = [](const char* text) {
        const HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(std::strlen(text) + 1));
        std::memcpy(GlobalLock(h), text, std::strlen(text) + 1);
        GlobalUnlock(h);
        return h;
    };
    const HGLOBAL description = handle("One\r\n\r\nTwo \"2\"");
    const HGLOBAL values = handle("A\tFirst\r\n\r\nB\tSecond\r\nC");
    char name[PATH_BUF_SIZE];
    std::snprintf(name, sizeof name, "%s/clauses.pdl", out_dir.c_str());
    const FileHandle file = file_open(0, name, FM_CREATE);
    ASSERT_NE(file, 0u);
    gen_pdl_set_type_size("CHAR", 1);
    EXPECT_EQ(gen_pdl_write_description(file, description), 1);
    EXPECT_EQ(gen_pdl_write_value_list(file, values), 1);
    EXPECT_EQ(gen_pdl_write_value_list(0, values), 0);
    file_close(file);
    EXPECT_EQ(read_bytes(name), " &\r\n    DESCRIPTION \"One\""
                                " &\r\n                \"Two \"2\"\""
                                " &\r\n    VALUE"
                                " &\r\n     \"A\" CAPTION \"First\","
                                " &\r\n     \"B\" CAPTION \"Second\","
                                " &\r\n     \"C\"");
    GlobalFree(description);
    GlobalFree(values);
}

}  // namespace
