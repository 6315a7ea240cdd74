// The layout engine: runs split at tabs and line ends, page breaks by the room left, empty
// frames, page header rules, and fitted table columns.
#include <string>
#include <vector>

#include "report/report.h"
#include "report/state.h"
#include "report/support/report_env.h"

namespace {

// Checks how the layout engine turns report calls into frames. The tests pick an output kind, open
// a text or table frame that lives on the stack, add runs or rows and close it; closing queues a
// frame that has content, and rpt_page_frame_count shows the result. Cursor, queue and abort flag
// belong to one state shared by the calls, and some tests write it through rpt_state to reach an
// edge directly. Lengths are in twips: a text line is 240 high, a text cell 144 wide.
class Layout : public ReportEnv {
protected:
    struct Run {
        std::string text;
        int flags;
        bool operator==(const Run&) const = default;
    };
    // Rewinds before it reads, so a frame's runs come back in full however often they are asked
    // for.
    static std::vector<Run> runs(ReportFrame* f) {
        std::vector<Run> out;
        rpt_frame_runs_rewind(f);
        while (ReportRun* r = rpt_frame_runs_next(f)) out.push_back({r->text, r->flags});
        return out;
    }
};

TEST_F(Layout, TextSplitsIntoRunsAtTabsAndLineEnds) {
    struct Case {
        const char* text;
        int flags;
        std::vector<Run> runs;
        int lines_after_add;
    };
    // The expected flags are bits: 0x1000 marks a run that follows a tab, 0x2000 one that ends its
    // line, 0x100 is bold. So in the first case b gets 0x1000 + 0x2000 = 0x3000, c gets 0, and one
    // line is complete. CR LF counts as one line end just as a lone LF does, and of two tabs in a
    // row the first is carried by an empty run.
    const Case cases[] = {
        {"a\tb\r\nc", 0, {{"a", 0}, {"b", 0x3000}, {"c", 0}}, 1},
        {"\tx", 0, {{"x", 0x1000}}, 0},
        {"\t\tx", 0, {{"", 0x1000}, {"x", 0x1000}}, 0},
        {"one\ntwo\r\n", RUN_BOLD, {{"one", 0x2100}, {"two", 0x2100}}, 2},
        {"x", RUN_TAB | RUN_EOL, {{"x", 0x3000}}, 1},
        {"10% to 20%", 0, {{"10% to 20%", 0}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        use_kind(RPT_TEXT);
        ReportFrame f{};
        ASSERT_EQ(rpt_text_frame_init(&f), 1);
        ASSERT_EQ(rpt_text_frame_open(&f), 1);
        ASSERT_EQ(rpt_add_text(c.text, c.flags), 1);
        EXPECT_EQ(runs(&f), c.runs);
        EXPECT_EQ(f.line_count, c.lines_after_add);
        // Read before the close, which finishes a line still in progress: in the first case one
        // line is complete and c is waiting, so the closed frame holds two.
        const int pending = rpt_state().pending;
        rpt_text_frame_close();
        EXPECT_EQ(rpt_page_frame_count(), 1);
        EXPECT_EQ(rpt_page_frames_next()->line_count, c.lines_after_add + (pending > 0 ? 1 : 0));
        // Empties the queue so that the next case again finds exactly one frame.
        rpt_page_frames_free(0);
    }
}

// Opening moves the cursor by the 100 of space before plus 240, one text line, for the top border.
// Closing without content takes back the 240 only; the space before stays used.
TEST_F(Layout, EmptyFrameGivesItsBorderBackAndIsNotQueued) {
    use_kind(RPT_TEXT);
    const int y = rpt_cursor_y();
    ReportFrame f{};
    rpt_text_frame_init(&f);
    rpt_frame_set_borders(&f, RB_BOX);
    f.space_before = 100;
    rpt_text_frame_open(&f);
    EXPECT_EQ(rpt_cursor_y(), y + 100 + 240);
    rpt_text_frame_close();
    EXPECT_EQ(rpt_cursor_y(), y + 100);
    EXPECT_EQ(rpt_page_frame_count(), 0);
    EXPECT_EQ(rpt_current_frame(), nullptr);
}

TEST_F(Layout, EmptyLinesInTextOutputFollowThePageBreakSetting) {
    use_kind(RPT_TEXT);
    rpt_set_page_break(0);
    rpt_empty_lines(3);
    EXPECT_EQ(rpt_page_frame_count(), 0);
    rpt_set_page_break(1);
    rpt_empty_lines(3);
    EXPECT_EQ(rpt_page_frame_count(), 3);
}

TEST_F(Layout, PagesBreakByTheRoomLeft) {
    struct Case {
        int room;       // twips left between the cursor and the body bottom
        bool paragraph; // opening a paragraph, else adding a line to an open one
        int pages;      // pages started afterwards
    };
    // Each pair straddles a limit, and room equal to the limit already breaks: opening a paragraph
    // needs more than 720 twips, three text lines, while adding a line to an open frame needs more
    // than 480, two lines.
    const Case cases[] = {{721, true, 1}, {720, true, 2}, {481, false, 1}, {480, false, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.room);
        script("answer ok\n");
        ASSERT_TRUE(begin_file(RPT_TEXT, "p.txt"));
        rpt_paragraph("first", 0, 0, 0, 0, 0, 0);  // the page holds something
        ReportFrame f{};
        rpt_text_frame_init(&f);
        // In the line cases the frame is opened before the cursor is moved down, so that only
        // rpt_add_text can cause the break.
        if (!c.paragraph) rpt_text_frame_open(&f);
        rpt_state().cursor_y = rpt_geometry()->body_y1 - c.room;
        if (c.paragraph) rpt_text_frame_open(&f);
        else rpt_add_text("x", 0);
        EXPECT_EQ(rpt_page_count(), c.pages);
        if (rpt_current_frame() == &f) rpt_text_frame_close();
        rpt_end(0);
    }
}

TEST_F(Layout, PageHeaderIsSetOnlyAtTheTopOfAPage) {
    use_kind(RPT_TEXT);
    // The string holds a backslash and a t, two characters that the header turns into a tab. The
    // runs come out bold, and the tabs stand at the middle, 10716 / 2 = 5358, and near the right
    // edge, 10716 - 288 + 144 = 10572.
    ASSERT_EQ(rpt_set_page_header("Title\\tmid"), 1);
    ASSERT_NE(rpt_page_header_frame(), nullptr);
    ReportFrame* h = rpt_page_header_frame();
    EXPECT_EQ(runs(h), (std::vector<Run>{{"Title", RUN_BOLD}, {"mid", RUN_BOLD | RUN_TAB}}));
    EXPECT_EQ(h->tab_count, 2);
    EXPECT_EQ(h->tab_pos[0], 10716 / 2);
    EXPECT_EQ(h->tab_pos[1], 10716 - 288 + 144);
    EXPECT_EQ(rpt_cursor_y(), rpt_geometry()->body_y0);

    rpt_paragraph("body", 0, 0, 0, 0, 0, 0);
    rpt_set_page_header("Other");
    EXPECT_EQ(runs(rpt_page_header_frame()).front().text, "Title");
}

TEST_F(Layout, FittedColumnsFillThePrintableWidth) {
    // Printer output: border widths 70 and 70, printable width 10716.
    use_kind(RPT_PRINTER);
    ReportFrame f{};
    rpt_table_frame_init(&f);
    rpt_table_add_column(&f, "A", 10, 1000, 0, 0);
    rpt_table_add_column(&f, "B", 10, 2000, 0, 0);
    rpt_table_add_column(&f, "C", 10, 1000, 0, 0);
    ASSERT_EQ(rpt_table_fit_columns(&f, 0, 3), 1);
    // Width and offset per column. A and B keep their ratio of 1 to 2; C, the last, gets 3024
    // although it started as wide as A. Each offset is the sum of the widths before it: 2424 +
    // 4848 = 7272.
    const int expected[3][2] = {{2424, 0}, {4848, 2424}, {3024, 7272}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(ds_column(&f.table, i)->display_width, expected[i][0]);
        EXPECT_EQ(ds_column(&f.table, i)->display_offset, expected[i][1]);
    }
    // The start must name an existing column: 3 is one past the last and -1 lies before the first.
    EXPECT_EQ(rpt_table_fit_columns(&f, 3, 1), 0);
    EXPECT_EQ(rpt_table_fit_columns(&f, -1, 1), 0);
    rpt_table_clear_rows(&f);

    // Text output: every share a whole number of cells; the last column takes what is left.
    use_kind(RPT_TEXT);
    ReportFrame t{};
    rpt_table_frame_init(&t);
    rpt_table_add_column(&t, "A", 10, 1440, 1, 1);
    rpt_table_add_column(&t, "B", 10, 1000, 1, 0);
    rpt_table_add_column(&t, "C", 10, 700, 0, 1);
    rpt_table_fit_columns(&t, 0, 3);
    // The growth of a column is a multiple of the 144 twip cell, not its final width, so the
    // starting width is subtracted first.
    for (int i = 0; i < 2; ++i) EXPECT_EQ((ds_column(&t.table, i)->display_width - (i == 0 ? 1440 : 1000)) % 144, 0);
    rpt_table_clear_rows(&t);

    // Columns of no weight: nothing to share by, and no division.
    ReportFrame z{};
    rpt_table_frame_init(&z);
    z.border_left = z.border_right = 0;
    rpt_table_add_column(&z, "A", 1, 0, 1, 1);
    rpt_table_add_column(&z, "B", 1, 0, 1, 1);
    EXPECT_EQ(rpt_table_fit_columns(&z, 0, 2), 1);
    EXPECT_EQ(ds_column(&z.table, 0)->display_width, 0);
    // As the last column B may receive leftover width, so just its alignment to cells is checked.
    EXPECT_EQ(ds_column(&z.table, 1)->display_width % 144, 0);
    rpt_table_clear_rows(&z);
}

TEST_F(Layout, TableRowsAndAbortedReports) {
    use_kind(RPT_TEXT);
    ReportFrame f{};
    rpt_table_frame_init(&f);
    rpt_table_add_column(&f, "A", 3, 1440, 0, 0);
    rpt_table_add_column(&f, "B", 8, 1440, 0, 0);
    ASSERT_EQ(rpt_table_frame_open(&f), 1);
    // The null pointer ends the list of cells. A list shorter than the table's columns still makes
    // a row, and a blank row counts too, so three of these four calls append.
    EXPECT_EQ(rpt_table_add_row(nullptr), 0);  // no cell given: nothing appended
    EXPECT_EQ(rpt_table_add_row("abcdef", "x", nullptr), 1);
    EXPECT_EQ(rpt_table_add_row("only", nullptr), 1);
    EXPECT_EQ(rpt_table_add_blank_row(), 1);
    ASSERT_EQ(ds_row_count(&f.table), 3);
    char cell[16];
    rpt_table_cell_text(&f, ds_row(&f.table, 0), 0, cell, 15);
    EXPECT_STREQ(cell, "abc");  // cut to the column's size
    rpt_table_frame_close();
    EXPECT_EQ(rpt_page_frame_count(), 1);

    // With the abort flag set, rows and text are refused with 0, so g closes empty and the count
    // stays at the 1 left by the first table.
    rpt_state().aborted = 1;
    ReportFrame g{};
    rpt_table_frame_init(&g);
    rpt_table_add_column(&g, "A", 3, 1440, 0, 0);
    rpt_table_frame_open(&g);
    EXPECT_EQ(rpt_table_add_row("a", nullptr), 0);
    EXPECT_EQ(rpt_add_text("x", 0), 0);
    rpt_table_frame_close();  // no rows: the columns go, nothing is queued
    EXPECT_EQ(rpt_page_frame_count(), 1);
    rpt_state().aborted = 0;
}

}  // namespace
