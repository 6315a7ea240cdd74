// Page geometry per output kind, the unit conversions and the settings that guard the report's
// opening (output file names, geometry that leaves no room).
#include <string>

#include "report/report.h"
#include "report/support/report_env.h"

namespace {

class Geometry : public ReportEnv {};

TEST_F(Geometry, A4BodyPerKind) {
    struct Case {
        int kind;
        bool header, footer;
        int body_top, body_height, footer_y0;
    };
    // Printable A4: 10716 x 15706 twips. Bands 720, spacings 240; the text kind spaces the header
    // one more line; the RTF kinds 3 and 6 keep their bands in the margins.
    const Case cases[] = {
        {RPT_PRINTER, true, true, 960, 13786, 14986},
        {RPT_PRINTER, false, false, 0, 15706, 15706},
        {RPT_TEXT, true, true, 1200, 13546, 14986},
        {RPT_TEXT, true, false, 1200, 14506, 15706},
        {3, true, true, 0, 15226, 15466},
        {6, false, false, 0, 15226, 15466},
        {4, true, true, 960, 13786, 14986},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        use_kind(c.kind, c.header, c.footer);
        const PageGeometry* g = rpt_geometry();
        EXPECT_EQ(g->paper_width, 11906);
        EXPECT_EQ(g->paper_height, 16838);
        EXPECT_EQ(g->printable_width, 10716);
        EXPECT_EQ(g->printable_height, 15706);
        EXPECT_EQ(g->body_y0, c.body_top);
        EXPECT_EQ(g->body_height, c.body_height);
        EXPECT_EQ(g->body_y1, c.body_top + c.body_height);
        EXPECT_EQ(g->footer_y0, c.footer_y0);
    }
}

TEST_F(Geometry, Conversions) {
    EXPECT_EQ(rpt_mm_to_twips(210), 11906);
    EXPECT_EQ(rpt_twips_to_mm(11906), 210);
    EXPECT_EQ(rpt_mm_to_columns(254), 100);
    EXPECT_EQ(rpt_columns_to_mm(10), 25);
    EXPECT_EQ(rpt_mm_to_lines(42), 10);
    EXPECT_EQ(rpt_lines_to_mm(6), 25);
    EXPECT_EQ(rpt_line_height_text(), 240);
    EXPECT_EQ(rpt_char_width_text(), 144);
}

TEST_F(Geometry, GeometryWithoutRoomIsRefused) {
    use_kind(RPT_TEXT);
    const PageGeometry before = *rpt_geometry();
    PageGeometry g = before;
    g.margin_left = g.paper_width;  // no printable width
    EXPECT_EQ(rpt_set_geometry(&g), 0);
    g = before;
    g.header_band = g.paper_height;  // no body
    EXPECT_EQ(rpt_set_geometry(&g), 0);
    EXPECT_EQ(rpt_set_geometry(nullptr), 0);
    EXPECT_EQ(rpt_geometry()->printable_width, before.printable_width);
    g = before;
    g.margin_left = 1440;
    EXPECT_EQ(rpt_set_geometry(&g), 1);
    EXPECT_EQ(rpt_geometry()->printable_width, 11906 - 1440 - 680);
}

TEST_F(Geometry, OutputFileNameIsBoundedNotCut) {
    EXPECT_EQ(rpt_set_output_file(std::string(1023, 'a').c_str()) != nullptr, true);
    EXPECT_EQ(rpt_set_output_file(std::string(1024, 'b').c_str()), nullptr);
    EXPECT_EQ(std::string(rpt_output_file()), std::string(1023, 'a'));
}

TEST_F(Geometry, BeginNeedsAFileAndCountsFromZero) {
    use_kind(RPT_TEXT);
    rpt_set_destination_file();
    rpt_set_output_file("");
    EXPECT_EQ(rpt_begin(0, "x"), 0);
    EXPECT_EQ(rpt_page_number(), 0);  // before the first page: first page number - 1

    script("answer ok\nanswer ok\n");
    ASSERT_TRUE(begin_file(RPT_TEXT, "a.txt", std::string(70, 'T').c_str()));
    EXPECT_EQ(std::string(rpt_report_name()), std::string(60, 'T'));
    EXPECT_EQ(rpt_begin(0, "again"), 0);  // one report at a time
    EXPECT_EQ(rpt_page_count(), 1);
    rpt_set_body_font_size(12);
    EXPECT_EQ(rpt_end(0), 1);
    EXPECT_EQ(boxes("written"), 1);

    // A second report keeps the settings and the report name when no title is given.
    ASSERT_TRUE(begin_file(RPT_TEXT, "b.txt", nullptr));
    EXPECT_EQ(rpt_body_font_size(), 12);
    EXPECT_EQ(std::string(rpt_report_name()), std::string(60, 'T'));
    EXPECT_EQ(rpt_page_count(), 1);
    EXPECT_EQ(rpt_aborted(), 0);
    rpt_end(0);
    rpt_set_body_font_size(10);
}

}  // namespace
