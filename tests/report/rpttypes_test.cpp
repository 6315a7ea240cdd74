// Report types in rpt.ini: a type's settings written and read back, font sizes in half points,
// margins defaulting per key, and the names that cannot be sections.
#include <fstream>
#include <string>

#include "report/report.h"
#include "report/rpttypes.h"
#include "report/support/report_env.h"

namespace {

class RptTypes : public ReportEnv {
protected:
    void TearDown() override {
        rpt_types_clear_setup();
        rpt_set_current_type("");
        rpt_default_geometry();
        rpt_settings_defaults();
        ReportEnv::TearDown();
    }
};

TEST_F(RptTypes, SettingsRoundTripThroughTheFile) {
    rpt_set_body_font_face("Arial");
    rpt_set_body_font_size(12);
    rpt_geometry()->margin_left = 1000;
    rpt_set_with_footer(0);
    rpt_set_current_type("Compact");
    ASSERT_EQ(rpt_type_save_current(), 1);
    const std::string ini = read_file("rpt.ini");
    for (const char* line : {"[Compact]", "RptFont=Arial,24", "RptHeadFont=Arial,20", "RptLeft=1000",
                             "RptWithFooter=no", "RptPageBreak=yes", "Default=Compact"})
        EXPECT_NE(ini.find(line), std::string::npos) << line;

    rpt_settings_defaults();
    rpt_default_geometry();
    rpt_set_current_type("");
    ASSERT_EQ(rpt_type_load_default(), 1);
    EXPECT_STREQ(rpt_current_type(), "Compact");
    EXPECT_STREQ(rpt_body_font_face(), "Arial");
    EXPECT_EQ(rpt_body_font_size(), 12);
    EXPECT_EQ(rpt_geometry()->margin_left, 1000);
    EXPECT_EQ(rpt_with_footer(), 0);
}

TEST_F(RptTypes, FontSizesAndMissingKeys) {
    script("");
    std::ofstream(path("rpt.ini"), std::ios::binary)
        << "[Big]\r\nRptFont=Arial,300\r\nRptHeadFont=,\r\nRptTop=100\r\n";
    rpt_set_foot_font_size(14);
    rpt_geometry()->margin_left = 2000;
    ASSERT_EQ(rpt_type_load("Big"), 1);
    EXPECT_EQ(rpt_body_font_size(), 4);  // out of range: 8 half points
    EXPECT_STREQ(rpt_head_font_face(), "Arial");
    EXPECT_EQ(rpt_head_font_size(), 10);
    EXPECT_EQ(rpt_foot_font_size(), 14);            // no value: kept
    EXPECT_EQ(rpt_geometry()->margin_left, 510);    // missing margins take the defaults
    EXPECT_EQ(rpt_geometry()->margin_top, 100);
}

TEST_F(RptTypes, NamesThatCannotBeSections) {
    for (const char* bad : {"", "a]b", "[x", "k=v", "c;d", "tab\there", "Report Types", "REPORT types",
                            "0123456789012345678901234567890"})
        EXPECT_EQ(rpt_type_name_valid(bad), 0) << bad;
    EXPECT_EQ(rpt_type_name_valid("Detailed layout"), 1);
    EXPECT_EQ(rpt_type_save("a]b"), 0);
}

}  // namespace
