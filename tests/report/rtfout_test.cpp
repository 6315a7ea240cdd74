// The RTF back end: escapes, whole chunks, the kinds' differences, pictures placed in their frame,
// a failed write, and one report per kind against golden files, each read back by an RTF reader
// of its own (support/rtf_check.py) that checks the file is well formed.
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "framework/base/datetime.h"
#include "framework/base/tmpl.h"
#include "framework/draw/wmf.h"
#include "platform/support/programs.h"
#include "report/report.h"
#include "report/rtfout.h"
#include "report/state.h"
#include "report/support/report_env.h"

namespace {

const std::string kData = MVQLK_TEST_DATA;
const std::string kLogo = kData + "/../../resources/wmf/logo.wmf";
const std::string kChecker = kData + "/../report/support/rtf_check.py";

int count(const std::string& text, const std::string& part) {
    int n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

// The group depth at the end of the document, or -1 when a brace closes a group that is not open,
// a raw byte from 0x80 appears, or anything but line ends follows the last brace.
int group_depth(const std::string& rtf) {
    int depth = 0;
    bool closed = false;
    for (std::size_t i = 0; i < rtf.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(rtf[i]);
        if (closed && c != '\r' && c != '\n') return -1;
        if (c >= 0x80) return -1;
        if (c == '\\') {
            i += rtf.compare(i + 1, 1, "'") == 0 ? 3 : 1;
        } else if (c == '{') {
            ++depth;
        } else if (c == '}') {
            if (--depth < 0) return -1;
            closed = depth == 0;
        }
    }
    return depth;
}

class RtfOut : public ReportEnv {
protected:
    // A small page (printable 9000 x 5000 twips) so that the table crosses a page break.
    void small_page() {
        PageGeometry g = *rpt_geometry();
        g.paper_width = 510 + 680 + 9000;
        g.paper_height = 2 * 566 + 5000;
        ASSERT_EQ(rpt_set_geometry(&g), 1);
    }

    // Two items: a boxed paragraph with characters to escape, a coloured bold run, a run of 300
    // characters, a table of 30 rows and the logo picture; then a short second item.
    std::string write_fixture(int kind) {
        script("answer ok\n");
        use_kind(kind);
        small_page();
        const std::string name = "kind" + std::to_string(kind) + ".rtf";
        rpt_set_destination_file();
        rpt_set_output_file(path(name).c_str());
        EXPECT_EQ(rpt_begin(0, "Tables {x}"), 1);
        rpt_begin_item(1);
        rpt_set_page_header("%RPTNAME%\\t\\tPage %PAGE%");
        rpt_set_page_footer("\\tend of page %PAGE%");
        rpt_paragraph("Columns 10% to 20% \xE9t\xE9 {a} \\b\r\nsecond line", 0, 0, 0, 0, 0, RB_BOX);
        rpt_paragraph("blue and bold", 0, 0, 0, 0, RUN_BOLD | 2, 0);
        rpt_paragraph(std::string(300, 'w').c_str(), 0, 0, 0, 0, 0, 0);
        ReportFrame table{};
        rpt_table_frame_init(&table);
        rpt_table_add_column(&table, "Name", 8, 2000, 0, 0);
        rpt_table_add_column(&table, "Type", 6, 1500, 0, 0);
        rpt_table_add_column(&table, "Len", 3, 100, 0, 0);  // narrower than a line: widened
        rpt_table_frame_open(&table);
        for (int i = 0; i < 30; ++i) {
            const std::string cell = "COL" + std::to_string(i);
            rpt_table_add_row(cell.c_str(), i % 2 ? "{char}" : "%PAGE%", std::to_string(i * 3).c_str(), nullptr);
        }
        rpt_table_frame_close();
        ReportFrame picture{};
        MetafilePict logo = wmf_file_load(0, kLogo.c_str());
        EXPECT_NE(logo, 0u);
        rpt_add_metafile(&picture, logo);
        rpt_begin_item(1);
        rpt_paragraph("second item", 0, 0, 0, 0, 0, 0);
        EXPECT_EQ(rpt_end(0), 1);
        EXPECT_EQ(rpt_aborted(), 0);
        return read_file(name);
    }

    // The checker's output for the file; fails the test when the file is not well formed.
    std::string check(const std::string& name) {
        int status = -1;
        const std::string out = test_programs::run("python3 " + kChecker + " " + path(name), &status);
        EXPECT_EQ(status, 0) << name << " is not well formed";
        return out;
    }
};

TEST_F(RtfOut, EscapesEveryBraceBackslashAndHighByte) {
    const struct {
        std::string text, escaped;
    } cases[] = {
        {"plain 10% text", "plain 10% text"},
        {"{\\field}", "\\{\\\\field\\}"},
        {"\xE9t\xE9 \x80", "\\'e9t\\'e9 \\'80"},
        {std::string(300, '{'), [] {
             std::string s;
             for (int i = 0; i < 300; ++i) s += "\\{";
             return s;
         }()},  // the whole text, not its first 255 characters
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 20));
        std::string out(c.text.size() * 4 + 1, '\0');
        ASSERT_EQ(rtf_escape(out.data(), c.text.c_str()), 1);
        EXPECT_EQ(std::string(out.c_str()), c.escaped);
    }
    EXPECT_EQ(rtf_escape(nullptr, "x"), 0);
}

TEST_F(RtfOut, LongTextsAreWrittenWhole) {
    script("answer ok\n");
    ASSERT_TRUE(begin_file(4, "long.rtf"));
    // 200 braces escape to 400 characters, and the run's group and paragraph end come on top.
    rpt_paragraph(std::string(200, '}').c_str(), 0, 0, 0, 0, RUN_BOLD, 0);
    rpt_end(0);
    std::string escaped;
    for (int i = 0; i < 200; ++i) escaped += "\\}";
    EXPECT_NE(read_file("long.rtf").find("{\\b " + escaped + "}\\par \\pard "), std::string::npos);
}

TEST_F(RtfOut, PicturesSitInTheMiddleOfTheirFrame) {
    // 2000 x 1000 twips in a frame 10000 wide and 3000 high.
    MetafilePict logo = wmf_file_load(0, kLogo.c_str());
    ASSERT_NE(logo, 0u);
    const struct {
        int kind;
        const char* placement;
    } cases[] = {
        {3, "\\brdrs\\piccropl-4000\\piccropt-1000\\piccropr-4000\\piccropb-1000\r\n"},
        {4, "\\li4000\\sb1000\r\n"},
        {5, "\\li4000\\sb1000\r\n"},
        {6, "\\li4000\\sb1000\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        script("answer ok\n");
        const std::string name = "pict" + std::to_string(c.kind) + ".rtf";
        ASSERT_TRUE(begin_file(c.kind, name));
        ReportFrame frame{};
        rpt_picture_frame_init(&frame);
        frame.picture = logo;
        frame.width = 10000;
        frame.line_height = 3000;
        frame.picture_width = 2000;
        frame.picture_height = 1000;
        EXPECT_EQ(rtf_picture(&frame, 0), 3000);
        frame.picture = 0;
        rpt_end(0);
        const std::string rtf = read_file(name);
        EXPECT_NE(rtf.find("{\\par\\pard\\plain {\\pict\\wmetafile8\\picw2000\\pich1000\\picwgoal2000\\pichgoal1000" +
                           std::string(c.placement) + "01000900"),
                  std::string::npos);
        EXPECT_NE(rtf.find("}\\par\\pard }"), std::string::npos);
    }
    wmf_free(logo);
}

TEST_F(RtfOut, SectionBandsHoldLiveFieldsAndBodyBandsTheirValues) {
    char today[TIME_TEXT_SIZE];
    time_format_today(today);
    for (int kind : {3, 4}) {
        SCOPED_TRACE(kind);
        script("answer ok\n");
        const std::string name = "fields" + std::to_string(kind) + ".rtf";
        ASSERT_TRUE(begin_file(kind, name));
        rpt_set_page_footer("%DATE% at %TIME%, page %PAGE% of 100%% %RPTNAME%PAGE%");
        rpt_paragraph("body", 0, 0, 0, 0, 0, 0);
        rpt_end(0);
        const std::string rtf = read_file(name);
        const std::string date_field = std::string("{\\field{\\*\\fldinst date}{\\fldrslt ") + today + "}}";
        if (kind == 3) {
            EXPECT_NE(rtf.find(date_field + " at {\\field{\\*\\fldinst time}{\\fldrslt "), std::string::npos) << rtf;
            EXPECT_NE(rtf.find(", page {\\field{\\*\\fldinst page}{\\fldrslt 1}} of 100% ReportPAGE%"), std::string::npos) << rtf;
        } else {
            EXPECT_EQ(rtf.find("\\field"), std::string::npos);
            EXPECT_NE(rtf.find(std::string(today) + " at "), std::string::npos);
            EXPECT_NE(rtf.find(", page 1 of 100% ReportPAGE%"), std::string::npos) << rtf;
        }
    }
}

TEST_F(RtfOut, AZeroLineHeightPushesNoFooter) {
    // Without a printer a line is as high as the body font: a size of 0 gives lines of 0 twips.
    script("answer ok\n");
    rpt_set_body_font_size(0);
    ASSERT_TRUE(begin_file(4, "flat.rtf"));
    rpt_set_page_footer("foot");
    rpt_paragraph("body", 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(rpt_end(0), 1);
    rpt_set_body_font_size(10);
    const std::string rtf = read_file("flat.rtf");
    EXPECT_EQ(rtf.find("\\par \\pard \\fs0"), std::string::npos);
    EXPECT_NE(rtf.find("foot"), std::string::npos);
}

// Whatever the report name, the bands, the body and the cells hold, the document keeps its groups:
// outside text can neither open nor close one, nor start a field.
TEST_F(RtfOut, OutsideTextNeverChangesTheGroups) {
    std::vector<std::string> texts = {"}", "{", "\\", "}}}{\\par", "{\\field{\\*\\fldinst page}}", "\\'", "\xFF\x80}",
                                      "%PAGE%}", "%%{", "a\tb}\r\nc{", std::string(300, '}')};
    std::mt19937 random(15);
    std::uniform_int_distribution<int> length(0, 40), byte(1, 255);
    for (int i = 0; i < 30; ++i) {
        std::string t;
        for (int n = length(random); n > 0; --n) t += static_cast<char>(byte(random));
        texts.push_back(t);
    }
    tmpl_set_var("ITEM", TV_TEXT, "}{\\");
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const int kind = 3 + static_cast<int>(i % 4);
        const std::string& text = texts[i];
        SCOPED_TRACE(testing::Message() << "kind " << kind << " text " << i);
        script("answer ok\n");
        use_kind(kind);
        rpt_set_destination_file();
        rpt_set_output_file(path("hostile.rtf").c_str());
        ASSERT_EQ(rpt_begin(0, text.c_str()), 1);
        rpt_begin_item(1);
        rpt_set_page_header(("%RPTNAME% %ITEM% " + text.substr(0, 60)).c_str());
        rpt_set_page_footer(text.substr(0, 100).c_str());
        rpt_paragraph(text.c_str(), 0, 0, 0, 0, RUN_BOLD, RB_BOX);
        ReportFrame table{};
        rpt_table_frame_init(&table);
        rpt_table_add_column(&table, text.substr(0, 30).c_str(), 255, 3000, 0, 0);
        rpt_table_add_column(&table, "Second", 255, 3000, 0, 0);
        rpt_table_frame_open(&table);
        rpt_table_add_row(text.c_str(), "%ITEM%", nullptr);
        rpt_table_frame_close();
        ASSERT_EQ(rpt_end(0), 1);
        EXPECT_EQ(group_depth(read_file("hostile.rtf")), 0);
    }
}

TEST_F(RtfOut, AFailedWriteAbortsTheReportWithOneBox) {
    if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
    script("answer ok\nanswer ok\nanswer ok\nanswer ok\n");
    use_kind(3);
    rpt_set_destination_file();
    rpt_set_output_file("/dev/full");
    ASSERT_EQ(rpt_begin(0, "Full"), 1);
    for (int i = 0; i < 2000; ++i) rpt_paragraph("a line of the report", 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(rpt_end(0), 1);
    EXPECT_EQ(rpt_aborted(), 1);
    EXPECT_EQ(boxes("Unable to write"), 1);
    EXPECT_EQ(boxes("aborted"), 1);
    EXPECT_EQ(boxes("written"), 0);
}

// What tells the kinds apart, in the files of the fixture.
TEST_F(RtfOut, KindsPlaceBandsBoxesAndRulesTheirOwnWay) {
    const std::string k3 = write_fixture(3), k4 = write_fixture(4), k5 = write_fixture(5), k6 = write_fixture(6);
    // Kinds 3 and 6: a section per item, the bands as header and footer groups with a live page
    // field; kinds 4 and 5: page breaks and the bands in the body with the page number.
    EXPECT_EQ(count(k3, "\\sectd "), 2);
    EXPECT_EQ(count(k3, "\\sect "), 1);
    EXPECT_EQ(count(k3, "{\\footer "), 2);
    EXPECT_EQ(count(k6, "{\\footer "), 1);  // the first section's only
    EXPECT_NE(k3.find("{\\field{\\*\\fldinst page}{\\fldrslt 1}}"), std::string::npos);
    EXPECT_EQ(k4.find("\\field"), std::string::npos);
    EXPECT_NE(k4.find("Page 2"), std::string::npos);
    EXPECT_GE(count(k4, "\\page \\par "), 2);
    EXPECT_EQ(k4.find("{\\header"), std::string::npos);
    // The report name is data: its braces are escaped after the expansion.
    EXPECT_NE(k3.find("Tables \\{x\\}"), std::string::npos);
    // Body boxes: not in kinds 4 and 6.
    EXPECT_NE(k3.find("\\box\\brsp20\\brdrs "), std::string::npos);
    EXPECT_NE(k5.find("\\box\\brsp20\\brdrs "), std::string::npos);
    EXPECT_EQ(k4.find("\\box"), std::string::npos);
    EXPECT_EQ(k6.find("\\box"), std::string::npos);
    // Kind 6: the bands by style, without alignment or tabs of their own.
    EXPECT_NE(k6.find("{\\s1\\f1\\fs20\\b\\tqc\\tx4500\\tqr\\tx8680\\sb0\\snext1 Header;}"), std::string::npos);
    const std::size_t band = k6.find("{\\header \\pard\\plain \\s1");
    ASSERT_NE(band, std::string::npos);
    const std::string band_line = k6.substr(band, k6.find("\r\n", band) - band);
    EXPECT_EQ(band_line.find("\\tq"), std::string::npos) << band_line;
    EXPECT_EQ(band_line.find("\\q"), std::string::npos) << band_line;
    // Cells: rules above the first and below the last row only, every cell's sides; kind 5 none,
    // an underlined heading and an empty row after it; a narrow column widened to the line.
    EXPECT_NE(k3.find("\\clbrdrt\\brdrs \\clbrdrl\\brdrs \\clbrdrb\\brdrs \\clbrdrr\\brdrs \\cellx"), std::string::npos);
    EXPECT_NE(k3.find("\\clbrdrl\\brdrs \\clbrdrr\\brdrs \\cellx"), std::string::npos);
    EXPECT_EQ(k5.find("\\clbrdr"), std::string::npos);
    EXPECT_NE(k5.find("{\\b\\ul Name}"), std::string::npos);
    EXPECT_NE(k5.find("\\pard\\plain \\fs20\\intbl \\cell \\fs20\\intbl \\cell \\fs20\\intbl \\cell \\intbl"),
              std::string::npos);
    EXPECT_NE(k3.find("\\cellx3780\r\n\\clbrdrt\\brdrs \\clbrdrl\\brdrs \\clbrdrb\\brdrs \\clbrdrr\\brdrs \\cellx4120\r\n"),
              std::string::npos);  // 70 + 200 + 70 past the second column
    // Cells and body text are written as they stand: no placeholder is filled, braces escaped.
    EXPECT_NE(k3.find("\\intbl \\fs20 %PAGE%"), std::string::npos);
    EXPECT_NE(k3.find("\\intbl \\fs20 \\{char\\}"), std::string::npos);
    EXPECT_NE(k3.find("Columns 10% to 20% \\'e9t\\'e9 \\{a\\} \\\\b"), std::string::npos);
    EXPECT_NE(k3.find("{\\b\\cf2 blue and bold}\\par \\pard "), std::string::npos);
}

TEST_F(RtfOut, ReportsMatchGoldenFilesAndReadBack) {
    if (!test_programs::have_program("python3")) GTEST_SKIP() << "python3 missing";
    const std::string bits = [] {
        // The logo's metafile: the bytes after its 22-byte placeable header, as hex digits, in the
        // memory form (type 1) that a picture of a document holds.
        std::string file = read_bytes(kLogo);
        file[22] = 1;
        static constexpr char kHex[] = "0123456789abcdef";
        std::string hex;
        for (std::size_t i = 22; i < file.size(); ++i) {
            hex += kHex[static_cast<unsigned char>(file[i]) >> 4];
            hex += kHex[static_cast<unsigned char>(file[i]) & 15];
        }
        return hex;
    }();
    for (int kind = 3; kind <= 6; ++kind) {
        SCOPED_TRACE(kind);
        const std::string bytes = write_fixture(kind);
        const std::string golden = kData + "/report/rtf_kind" + std::to_string(kind) + ".rtf";
        if (std::getenv("REPORT_WRITE_GOLDEN") != nullptr) std::ofstream(golden, std::ios::binary) << bytes;
        EXPECT_EQ(bytes, read_bytes(golden));

        const std::string read = check("kind" + std::to_string(kind) + ".rtf");
        EXPECT_NE(read.find("@pict " + bits + "\n"), std::string::npos);
        EXPECT_NE(read.find("Columns 10% to 20% \xC3\xA9t\xC3\xA9 {a} \\b\nsecond line\n"), std::string::npos);
        EXPECT_NE(read.find(std::string(300, 'w')), std::string::npos);
        EXPECT_NE(read.find("Name\tType\tLen\t\n"), std::string::npos);
        EXPECT_NE(read.find("COL29\t{char}\t87\t\n"), std::string::npos);
        EXPECT_NE(read.find("second item"), std::string::npos);
        // The heading is repeated on every page of the table.
        EXPECT_GE(count(read, "Name\tType\tLen\t\n"), 2);
    }
}

}  // namespace
