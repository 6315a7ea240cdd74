// The PDL generator: the command file of the fixture shop.pdm against its golden files (with and
// without ELEMENTs for foreign keys), the frame a model without PH_ attributes gets, and the run's
// endings when the model cannot be read or the file cannot be written.
//
// The fixture: five domains (a usage, captions, a list without captions, a DATETIME of length 0, a
// NUMBER with bounds), three tables whose columns repeat codes across tables (a primary key that
// is also a foreign key elsewhere, a plain column coded as another table's), a description of
// several lines with quotes and a blank line, a value list whose last entry has no value, a
// heading, a help, a label of blanks and ampersands only, and model attributes that use %+%.
#include <string>
#include <vector>

#include "app/gen/pdl/pdl.h"
#include "app/support/golden.h"
#include "app/support/progress_env.h"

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

}  // namespace
