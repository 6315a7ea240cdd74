// The table of contents: numbering by level, entries that are not recorded, Roman numerals and
// letters past z, and the contents page as the text back end writes it.
#include <string>

#include "report/report.h"
#include "report/support/report_env.h"
#include "report/toc.h"

namespace {

class Toc : public ReportEnv {};

TEST_F(Toc, RomanNumeralsAreSubtractive) {
    const struct {
        int n;
        const char* text;
    } cases[] = {{0, ""}, {1, "I. "}, {4, "IV. "}, {9, "IX. "}, {14, "XIV. "}, {20, "XX. "},
                 {40, "XL. "}, {45, "XLV. "}, {90, "XC. "}, {1999, "MCMXCIX. "}, {-3, ""}};
    for (const auto& c : cases) {
        char out[72];
        ASSERT_EQ(rpt_roman_numeral(out, c.n), 1);
        EXPECT_STREQ(out, c.text) << c.n;
    }
    EXPECT_EQ(rpt_roman_numeral(nullptr, 3), 0);
}

TEST_F(Toc, ContentsPageNumbersEntriesByLevel) {
    script("answer ok\n");
    ASSERT_TRUE(begin_file(RPT_TEXT, "toc.txt"));
    const struct {
        const char* title;
        int level;
    } entries[] = {{"First", 1}, {"Tables", 2}, {"Columns", 2}, {"Second", 1}, {"Deep", 3}, {"Skipped", 5},
                   {"Skipped too", 0}};
    for (const auto& e : entries) ASSERT_EQ(rpt_toc_add(e.title, e.level), 1);
    EXPECT_EQ(rpt_toc_count(), 5);
    // Letters go on past z: the 27th entry of level 4 is "aa".
    for (int i = 1; i <= 27; ++i) rpt_toc_add(("L" + std::to_string(i)).c_str(), 4);
    ASSERT_EQ(rpt_toc_add(std::string(140, 'x').c_str(), 1), 1);
    ASSERT_EQ(rpt_toc_add("Rate 10%% to 20%%", 2), 1);
    ASSERT_EQ(rpt_toc_write(), 1);
    rpt_end(0);
    const std::string text = read_file("toc.txt");
    for (const char* line : {"I. First", "A. Tables", "B. Columns", "II. Second", "1. Deep", "a. L1", "z. L26",
                             "aa. L27", "Rate 10% to 20%"})
        EXPECT_NE(text.find(line), std::string::npos) << line;
    EXPECT_EQ(text.find("Skipped"), std::string::npos);
    EXPECT_NE(text.find("III. " + std::string(20, 'x')), std::string::npos);  // the grid cuts the rest
    EXPECT_NE(text.find("Table des mati\x8Ares"), std::string::npos);  // CP850
}

}  // namespace
