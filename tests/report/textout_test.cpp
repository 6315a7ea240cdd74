// The plain text back end: the grid and its box characters, text placement, and a whole report
// against a golden file (CP850, CR LF, one form feed line per page).
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "framework/base/tmpl.h"
#include "report/report.h"
#include "report/state.h"
#include "report/support/report_env.h"
#include "report/textout.h"

namespace {

class TextOut : public ReportEnv {
protected:
    // A grid of the given size, blank.
    struct Grid {
        std::string cells;
        TextGrid g;
        Grid(int columns, int lines) : cells(static_cast<std::size_t>(columns * lines), ' '), g{columns, lines, cells.data()} {}
        std::string line(int n) const { return cells.substr(static_cast<std::size_t>(n * g.columns), static_cast<std::size_t>(g.columns)); }
    };
};

TEST_F(TextOut, BoxesMergeIntoJunctions) {
    rpttxt_choose_box_set(RB_SINGLE);
    Grid grid(6, 4);
    rpttxt_full_box(&grid.g, 0, 0, 6, 3);  // heading box
    rpttxt_full_box(&grid.g, 0, 2, 3, 2);  // two row boxes sharing its bottom line
    rpttxt_full_box(&grid.g, 2, 2, 4, 2);
    EXPECT_EQ(grid.line(0), "\xDA\xC4\xC4\xC4\xC4\xBF");
    EXPECT_EQ(grid.line(1), "\xB3    \xB3");
    EXPECT_EQ(grid.line(2), "\xC3\xC4\xC2\xC4\xC4\xB4");  // nothing above the shared corner: a T
    EXPECT_EQ(grid.line(3), "\xC0\xC4\xC1\xC4\xC4\xD9");

    rpttxt_choose_box_set(RB_DOTTED);
    Grid ascii(3, 2);
    rpttxt_draw_box(&ascii.g, RB_DOTTED | RB_BOX, 0, 0, 3, 2);
    EXPECT_EQ(ascii.line(0), "+-+");
    rpttxt_choose_box_set(0);  // no line kind: blanks
    Grid none(3, 2);
    rpttxt_full_box(&none.g, 0, 0, 3, 2);
    EXPECT_EQ(none.line(0), "   ");
}

TEST_F(TextOut, TextPlacement) {
    const int one = 1;
    tmpl_set_var("PAGE", TV_INT, &one);
    struct Case {
        int col;
        const char* text;
        int alignment;
        int flags;
        const char* line;
    };
    const Case cases[] = {
        {2, "abc", 0, 0, "  abc     "},
        {5, "abcd", 1, 0, "   abcd   "},   // centred: half its length before the position
        {5, "abc", 2, 0, " abc      "},    // right: ends one cell before the position
        {1, "P%PAGE%", 0, 0, " P1       "},
        {1, "P%PAGE%", 0, RUN_LITERAL, " P%PAGE%  "},
        {7, "abcdef", 0, RUN_LITERAL, "       abc"},  // cut at the right edge
        {0, "a\tb\x01" "c", 0, RUN_LITERAL, "a b c     "},
        {0, "\xE9t\xE9", 0, RUN_LITERAL, "\x82t\x82       "},  // CP850
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Grid grid(10, 1);
        std::string text = c.text;
        rpttxt_put_text(&grid.g, c.col, 0, text.c_str(), -1, c.alignment, c.flags);
        EXPECT_EQ(grid.line(0), c.line);
        EXPECT_EQ(text, c.text);  // converted in a copy
    }
    Grid wrapped(8, 4);
    EXPECT_EQ(rpttxt_put_wrapped(&wrapped.g, 1, 0, "aa bb cc dd", -1), 1);
    EXPECT_EQ(wrapped.line(0), " aa bb  ");
    EXPECT_EQ(wrapped.line(1), " cc dd  ");
}

TEST_F(TextOut, A4PagesAreSeventyFourBySixtyFiveCells) {
    script("answer ok\n");
    ASSERT_TRUE(begin_file(RPT_TEXT, "a4.txt"));
    rpt_paragraph("x", 0, 0, 0, 0, 0, 0);
    rpt_end(0);
    const std::string bytes = read_file("a4.txt");
    int lines = 0;
    for (std::size_t i = 0; i + 1 < bytes.size(); ++i)
        if (bytes[i] == '\r' && bytes[i + 1] == '\n') ++lines;
    EXPECT_EQ(lines, 65 + 1);
    EXPECT_EQ(bytes.substr(bytes.size() - 3), "\f\r\n");
}

TEST_F(TextOut, AFailedWriteAbortsTheReport) {
    if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
    script("answer ok\nanswer ok\nanswer ok\nanswer ok\n");
    use_kind(RPT_TEXT);
    rpt_set_destination_file();
    rpt_set_output_file("/dev/full");
    ASSERT_EQ(rpt_begin(0, "Full"), 1);
    for (int i = 0; i < 200; ++i) rpt_paragraph("a line of the report", 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(rpt_end(0), 1);
    EXPECT_EQ(rpt_aborted(), 1);
    EXPECT_EQ(boxes("aborted"), 1);
    EXPECT_EQ(boxes("written"), 0);
}

// A small page (40 x 30 cells) with a header, a footer, a boxed paragraph, a table across a page
// break and a wrapped paragraph.
TEST_F(TextOut, ReportMatchesGoldenFile) {
    script("answer ok\n");
    use_kind(RPT_TEXT);
    PageGeometry g = *rpt_geometry();
    g.paper_width = 510 + 680 + 40 * 144;
    g.paper_height = 2 * 566 + 30 * 240;
    ASSERT_EQ(rpt_set_geometry(&g), 1);
    rpt_set_destination_file();
    rpt_set_output_file(path("golden.txt").c_str());
    ASSERT_EQ(rpt_begin(0, "Tables"), 1);
    rpt_begin_item(1);
    rpt_set_page_header("%RPTNAME%\\t\\tPage %PAGE%");
    rpt_set_page_footer("\\tend of page");
    rpt_paragraph("Columns 10% to 20% \xE9t\xE9\r\nsecond line", 0, 0, 0, 0, 0, RB_BOX);
    ReportFrame table{};
    rpt_table_frame_init(&table);
    rpt_table_add_column(&table, "Name", 8, 8 * 144, 0, 0);
    rpt_table_add_column(&table, "Type", 6, 6 * 144, 0, 0);
    rpt_table_add_column(&table, "Len", 3, 3 * 144, 0, 0);
    rpt_table_fit_columns(&table, 0, 3);
    rpt_table_frame_open(&table);
    for (int i = 0; i < 16; ++i) {
        const std::string name = "COL" + std::to_string(i);
        rpt_table_add_row(name.c_str(), i % 2 ? "char" : "%PAGE%", std::to_string(i * 3).c_str(), nullptr);
    }
    rpt_table_frame_close();
    rpt_paragraph("a long paragraph that wraps at the width of the grid, three columns short of it", 0, 0, 0, 0,
                  RUN_WRAP, 0);
    ASSERT_EQ(rpt_end(0), 1);
    EXPECT_EQ(boxes("written"), 1);

    const std::string bytes = read_file("golden.txt");
    const std::string golden_path = std::string(MVQLK_TEST_DATA) + "/report/text_report.txt";
    if (std::getenv("REPORT_WRITE_GOLDEN") != nullptr) std::ofstream(golden_path, std::ios::binary) << bytes;
    std::ifstream in(golden_path, std::ios::binary);
    std::ostringstream golden;
    golden << in.rdbuf();
    EXPECT_EQ(bytes, golden.str());
}

}  // namespace
