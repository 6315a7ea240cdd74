// Report types in rpt.ini: a type's settings written and read back, font sizes in half points,
// margins defaulting per key, and the names that cannot be sections.
#include <fstream>
#include <string>

#include "platform/kernel/resource.h"
#include "platform/user/user.h"
#include "report/report.h"
#include "report/rpttypes.h"
#include "report/support/report_env.h"
#include "resources/resources.h"

namespace {

LRESULT plain_proc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return DefWindowProcA(w, m, wp, lp); }

// The setup takes a plain function pointer, which cannot carry the fixture, so the calls are
// counted in a global.
int g_changed = 0;
void count_change(HWND) { ++g_changed; }

class RptTypes : public ReportEnv {
protected:
    // Settings, geometry and current type belong to the report module, not to the fixture, so they
    // are put back here to keep them out of later tests. The dialog exists only in tests that
    // called open_dialog.
    void TearDown() override {
        rpt_types_clear_setup();
        rpt_set_current_type("");
        rpt_default_geometry();
        rpt_settings_defaults();
        if (dialog) DestroyWindow(dialog);
        ReportEnv::TearDown();
    }

    // A dialog stand-in holding a drop-down combo box of id 100, filled from rpt.ini.
    void open_dialog() {
        WNDCLASSA wc{};
        wc.lpfnWndProc = plain_proc;
        wc.lpszClassName = "ReportTypesTest";
        RegisterClassA(&wc);
        dialog = CreateWindowExA(0, "ReportTypesTest", "Types", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, 0, 0, 0, nullptr);
        CreateWindowExA(0, "ComboBox", "", WS_CHILD | WS_VISIBLE | CBS_DROPDOWN, 0, 0, 200, 120, dialog,
                        static_cast<HMENU>(100), 0, nullptr);
        ReportTypeSetup setup{};
        setup.type_changed = count_change;
        rpt_types_setup(&setup);
        // The global keeps its value between tests, so counting starts again here, before the
        // combo is filled.
        g_changed = 0;
        rpt_ini_read_default_type(path("rpt.ini").c_str());
        rpt_types_fill_combo(dialog, 100);
    }
    std::vector<std::string> items() const {
        std::vector<std::string> out;
        const int n = static_cast<int>(SendDlgItemMessageA(dialog, 100, CB_GETCOUNT, 0, 0));
        for (int i = 0; i < n; ++i) {
            char text[64] = "";
            SendDlgItemMessageA(dialog, 100, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
            out.push_back(text);
        }
        return out;
    }
    void type(const char* name) { SetDlgItemTextA(dialog, 100, name); }
    std::string ini() const { return read_file("rpt.ini"); }
    bool has(const std::string& line) const { return ini().find(line) != std::string::npos; }

    HWND dialog = 0;
};

// Wide is the default though listed second, and the left margins differ, so a margin of 1000 or
// 2000 tells which type was loaded.
const char* const kTwoTypes =
    "[Report Types]\r\nNumber=2\r\nType1=Compact\r\nType2=Wide\r\nDefault=Wide\r\n"
    "[Compact]\r\nRptLeft=1000\r\n[Wide]\r\nRptLeft=2000\r\n";

TEST_F(RptTypes, SettingsRoundTripThroughTheFile) {
    rpt_set_body_font_face("Arial");
    // The size is in points here and in half points in the file: 12 is written as 24, and the head
    // font's 10 as 20.
    rpt_set_body_font_size(12);
    rpt_geometry()->margin_left = 1000;
    rpt_set_with_footer(0);
    rpt_set_current_type("Compact");
    ASSERT_EQ(rpt_type_save_current(), 1);
    const std::string ini = read_file("rpt.ini");
    for (const char* line : {"[Compact]", "RptFont=Arial,24", "RptHeadFont=Arial,20", "RptLeft=1000",
                             "RptWithFooter=no", "RptPageBreak=yes", "Default=Compact"})
        EXPECT_NE(ini.find(line), std::string::npos) << line;

    // The saved values are overwritten before the load, so that those checked next must come from
    // the file. The type to load is found through the Default key.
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
    // Both values differ from the defaults, to show the two rules for a missing key: the font size
    // stays at 14, while the margin goes from 2000 to 510.
    rpt_set_foot_font_size(14);
    rpt_geometry()->margin_left = 2000;
    ASSERT_EQ(rpt_type_load("Big"), 1);
    EXPECT_EQ(rpt_body_font_size(), 4);  // out of range: 8 half points
    // The entry holds just a comma, so face and size both fall back, to Arial and 10.
    EXPECT_STREQ(rpt_head_font_face(), "Arial");
    EXPECT_EQ(rpt_head_font_size(), 10);
    EXPECT_EQ(rpt_foot_font_size(), 14);            // no value: kept
    EXPECT_EQ(rpt_geometry()->margin_left, 510);    // missing margins take the defaults
    EXPECT_EQ(rpt_geometry()->margin_top, 100);
}

TEST_F(RptTypes, ComboChoosesAddsRenamesAndDeletes) {
    std::ofstream(path("rpt.ini"), std::ios::binary) << kTwoTypes;
    open_dialog();
    EXPECT_EQ(items(), (std::vector<std::string>{"Compact", "Wide"}));
    EXPECT_EQ(SendDlgItemMessageA(dialog, 100, CB_GETCURSEL, 0, 0), 1);

    // CB_SETCURSEL sends the parent no selection notification, so the test calls rpt_type_choose
    // itself.
    SendDlgItemMessageA(dialog, 100, CB_SETCURSEL, 0, 0);
    ASSERT_EQ(rpt_type_choose(dialog, 100), 1);
    EXPECT_STREQ(rpt_current_type(), "Compact");
    EXPECT_EQ(rpt_geometry()->margin_left, 1000);
    EXPECT_EQ(g_changed, 1);

    script("answer yes\n");  // add
    // Outer blanks are dropped and inner ones shrink to one, so the stored name is "New type". The
    // new type takes over the settings in force, here Compact's margin of 1000, and becomes the
    // default.
    type("  New   type ");
    ASSERT_EQ(rpt_type_edit(dialog, 100), 1);
    EXPECT_STREQ(rpt_current_type(), "New type");
    EXPECT_TRUE(has("[New type]") && has("RptLeft=1000") && has("Number=3") && has("Type3=New type") &&
                has("Default=New type") && has("[Compact]"));

    script("answer no\n");  // rename: the settings move to the new name
    type("Renamed");
    // Where yes appended a type, no replaces the current one's name: Number stays 3 and the entry
    // keeps its place in the list.
    ASSERT_EQ(rpt_type_edit(dialog, 100), 1);
    EXPECT_FALSE(has("[New type]"));
    EXPECT_TRUE(has("[Renamed]") && has("Number=3") && has("Default=Renamed"));
    EXPECT_EQ(items(), (std::vector<std::string>{"Compact", "Wide", "Renamed"}));

    script("answer cancel\n");
    type("Other");
    // A cancelled edit returns 1 as well, so the result does not tell whether anything changed.
    ASSERT_EQ(rpt_type_edit(dialog, 100), 1);
    EXPECT_FALSE(has("Other"));
    EXPECT_STREQ(rpt_current_type(), "Renamed");

    script("answer yes\n");  // an empty name deletes the current type; the first becomes current
    type("");
    ASSERT_EQ(rpt_type_edit(dialog, 100), 1);
    EXPECT_FALSE(has("Renamed"));
    EXPECT_TRUE(has("Number=2") && has("Default=Compact"));
    EXPECT_STREQ(rpt_current_type(), "Compact");
    EXPECT_EQ(items(), (std::vector<std::string>{"Compact", "Wide"}));

    // Names that cannot be sections are refused without a question.
    script("");
    for (const char* bad : {"Report Types", "a=b", "[x]"}) {
        type(bad);
        EXPECT_EQ(rpt_type_edit(dialog, 100), 1);
    }
    EXPECT_EQ(boxes(""), 0);
    EXPECT_EQ(items(), (std::vector<std::string>{"Compact", "Wide"}));
}

// The answer to the question decides between adding and renaming, so without its text the edit
// must take the way that changes nothing. The file is compared as a whole, which also shows that
// filling the combo does not rewrite it.
TEST_F(RptTypes, AMissingQuestionCountsAsCancel) {
    std::ofstream(path("rpt.ini"), std::ios::binary) << kTwoTypes;
    platform_clear_resources();
    resources_install();  // the program's strings alone: no question texts
    open_dialog();
    script("answer ok\n");  // the box that names the missing string
    type("Changed");
    ASSERT_EQ(rpt_type_edit(dialog, 100), 1);
    EXPECT_STREQ(rpt_current_type(), "Wide");
    EXPECT_EQ(ini(), kTwoTypes);  // nothing renamed
}

TEST_F(RptTypes, TheTypeCountIsCapped) {
    // The file announces two thousand million types but names one. The list ends up with that one,
    // which becomes current as no default is given, and writing the combo back replaces the number
    // with the true count, 1.
    std::ofstream(path("rpt.ini"), std::ios::binary) << "[Report Types]\r\nNumber=2000000000\r\nType1=One\r\n";
    open_dialog();
    EXPECT_EQ(items(), std::vector<std::string>{"One"});
    EXPECT_STREQ(rpt_current_type(), "One");
    rpt_types_write_combo(dialog, 100);
    EXPECT_TRUE(has("Number=1") && has("Type1=One") && has("Default=One"));
}

TEST_F(RptTypes, NamesThatCannotBeSections) {
    // A name serves as a section heading and as a value in the list, so brackets, equals signs,
    // semicolons and tabs are refused, as are the empty name and one of 31 characters. Report
    // Types is the list's own section and is barred in other letter case too.
    for (const char* bad : {"", "a]b", "[x", "k=v", "c;d", "tab\there", "Report Types", "REPORT types",
                            "0123456789012345678901234567890"})
        EXPECT_EQ(rpt_type_name_valid(bad), 0) << bad;
    EXPECT_EQ(rpt_type_name_valid("Detailed layout"), 1);
    // Saving refuses such a name itself, so a caller that did not check first gets 0.
    EXPECT_EQ(rpt_type_save("a]b"), 0);
}

}  // namespace
