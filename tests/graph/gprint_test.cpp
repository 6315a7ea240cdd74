// Graph printing by script through dialog 20008 onto the PDF printer: the order of pages and
// copies, the frame and corner marks on the paper (read back with pdfinfo, pdftotext and the
// pixels of pdftoppm), the dialog's texts, validation and cancel, and the page geometry helpers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "framework/draw/printer.h"
#include "framework/window/prnjob.h"
#include "framework/window/ctl.h"
#include "framework/window/framectl.h"
#include "graph/gprint.h"
#include "graph/graphdoc.h"
#include "graph/pagesel.h"
#include "graph/support/graph_env.h"
#include "graph/support/print_script.h"
#include "graph/sym.h"
#include "graph/text.h"
#include "graph/view.h"
#include "graph/viewport.h"
#include "platform/gdi/printer.h"
#include "platform/script/script.h"
#include "platform/support/programs.h"
#include "platform/user/user.h"

namespace {

// Runs once the dialog is up (the script before it has been carried out); answers the rest of
// the script.
std::function<std::string(HWND dialog)> g_at_dialog;
using print_script::click_page;

void at_dialog_timer(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(0, id);
    const HWND dialog = GetActiveWindow();
    script_load_text(g_at_dialog ? g_at_dialog(dialog).c_str() : "");
}

// A gray image of pdftoppm (PGM, one byte a pixel).
struct Gray {
    int width = 0, height = 0;
    std::vector<unsigned char> pixels;
    bool dark(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x] < 128; }
};

Gray read_pgm(const std::string& file) {
    Gray g;
    std::ifstream in(file, std::ios::binary);
    std::string magic;
    int max = 0;
    in >> magic >> g.width >> g.height >> max;
    in.get();
    if (magic != "P5" || g.width <= 0 || g.height <= 0) return Gray{};
    g.pixels.resize(static_cast<std::size_t>(g.width) * g.height);
    in.read(reinterpret_cast<char*>(g.pixels.data()), static_cast<std::streamsize>(g.pixels.size()));
    return g;
}

class GraphPrint : public GraphEnv {
protected:
    void SetUp() override {
        GraphEnv::SetUp();
        write_file("WIN.INI", "[windows]\r\ndevice=Office PDF,PDF,PDF:\r\n[devices]\r\nOffice PDF=PDF,PDF:\r\n");
        prn_reset();
        prn_init();
        gprint_use_printer_metrics();
        framectl_register_class(0);  // the dialog's panels
        open_view();
        page = print_script::printed_page();
        // Two rows of three pages around the origin, each with its number in the middle: the top
        // row is the centre page's row, the columns the centre page's and one either side.
        const int sx = geom_rect_width(&page) - 1, sy = geom_rect_height(&page) - 1;
        for (int row = 0; row < 2; ++row)
            for (int column = 0; column < 3; ++column) {
                const Point centre{(column - 1) * sx, -row * sy};
                const Rect r{centre.x - 7200, centre.y - 1800, centre.x + 7200, centre.y + 1800};
                const std::string label = "Page " + std::to_string(row * 3 + column + 1);
                graph::graph_add_symbol(graph_, graph::textsym_create(&r, label.c_str(), 0, TEXT_ALIGN_CENTRED));
            }
        g_at_dialog = nullptr;
    }
    void TearDown() override {
        g_at_dialog = nullptr;
        GraphEnv::TearDown();
    }
    // Prints with the script: `before` runs up to the open dialog, `at` (given the dialog) is the rest.
    int print(const std::string& before, std::function<std::string(HWND)> at = nullptr, const char* name = "model",
              float scale = 1.0f) {
        g_at_dialog = std::move(at);
        script(before.c_str());
        if (g_at_dialog) SetTimer(0, 0, 10, at_dialog_timer);
        return gprint_print_graph(frame_, name, graph_, scale, 0);
    }
    std::string pdf() const { return platform_spool_directory() + "/job-1.pdf"; }
    std::vector<std::string> spool() const { return test_programs::file_names(platform_spool_directory()); }
    // The page numbers the PDF's pages show, in order.
    std::vector<int> printed_numbers() {
        std::vector<int> out;
        const std::string info = test_programs::run("pdfinfo " + pdf());
        int pages = 0;
        if (const auto at = info.find("Pages:"); at != std::string::npos) pages = std::atoi(info.c_str() + at + 6);
        for (int k = 1; k <= pages; ++k) {
            const std::string text =
                test_programs::run("pdftotext -f " + std::to_string(k) + " -l " + std::to_string(k) + " " + pdf() + " -");
            const auto at = text.find("Page ");
            out.push_back(at == std::string::npos ? 0 : std::atoi(text.c_str() + at + 5));
        }
        return out;
    }
    static bool have_poppler() {
        return test_programs::run("pdfinfo -v").empty() && std::system("command -v pdftoppm >/dev/null 2>&1") == 0;
    }
    Gray render(int page_number) {
        const std::string prefix = windows_dir + "/render";
        test_programs::run("pdftoppm -r 72 -gray -aa no -aaVector no -f " + std::to_string(page_number) + " -l " +
                           std::to_string(page_number) + " " + pdf() + " " + prefix);
        for (const std::string& name : test_programs::file_names(windows_dir))
            if (name.rfind("render", 0) == 0) {
                Gray g = read_pgm(windows_dir + "/" + name);
                std::remove((windows_dir + "/" + name).c_str());
                return g;
            }
        return Gray{};
    }

    Rect page{};
};

// The outermost dark pixels along the middle row and column: where frame or marks lie.
struct Edges {
    int left = -1, right = -1, top = -1, bottom = -1;
};
Edges outer_lines(const Gray& g, int row, int column) {
    Edges e;
    for (int x = 0; x < g.width && e.left < 0; ++x) if (g.dark(x, row)) e.left = x;
    for (int x = g.width - 1; x >= 0 && e.right < 0; --x) if (g.dark(x, row)) e.right = x;
    for (int y = 0; y < g.height && e.top < 0; ++y) if (g.dark(column, y)) e.top = y;
    for (int y = g.height - 1; y >= 0 && e.bottom < 0; --y) if (g.dark(column, y)) e.bottom = y;
    return e;
}

TEST_F(GraphPrint, ThreeSortedCopiesOfPagesTwoAndFiveComeInPassesWithFrameAndMarks) {
    if (!have_poppler()) GTEST_SKIP() << "poppler-utils missing";
    ASSERT_EQ(print("dialog 20008\nset 110 3\ncheck 113 1\ncheck 116 1\n",
                    [](HWND d) {
                        return click_page(d, 1, "right") + click_page(d, 2) + click_page(d, 5) + "click 1\n";
                    }),
              1);
    ASSERT_EQ(spool(), std::vector<std::string>{"job-1.pdf"});
    EXPECT_EQ(printed_numbers(), (std::vector<int>{2, 5, 2, 5, 2, 5}));
    const Gray g = render(1);
    ASSERT_GT(g.width, 500);
    // The frame: a closed outline a few millimetres inside the paper's edges (72 dpi: 1 mm is
    // about 2.8 pixels), its sides continuous from corner to corner.
    const Edges e = outer_lines(g, g.height / 2, g.width / 2);
    EXPECT_GT(e.left, 2);
    EXPECT_LT(e.left, 60);
    EXPECT_LT(e.right, g.width - 3);
    EXPECT_GT(e.right, g.width - 60);
    EXPECT_GT(e.top, 2);
    EXPECT_LT(e.bottom, g.height - 3);
    for (int y = e.top; y <= e.bottom; y += 7) {
        EXPECT_TRUE(g.dark(e.left, y)) << "left side at " << y;
        EXPECT_TRUE(g.dark(e.right, y)) << "right side at " << y;
    }
    for (int x = e.left; x <= e.right; x += 7) {
        EXPECT_TRUE(g.dark(x, e.top)) << "top side at " << x;
        EXPECT_TRUE(g.dark(x, e.bottom)) << "bottom side at " << x;
    }
}

// The top-left corner mark: the box of the dark pixels around the first one, its size across
// and down (a line of one pixel may start a pixel early on its own row).
struct Mark {
    int x = -1, y = -1, across = 0, down = 0;
};
Mark top_left_mark(const Gray& g) {
    Mark m;
    for (int y = 0; y < g.height / 4 && m.y < 0; ++y)
        for (int x = 0; x < g.width / 4; ++x)
            if (g.dark(x, y)) {
                m.x = x;
                m.y = y;
                break;
            }
    if (m.y < 0) return m;
    int x1 = m.x, y1 = m.y;
    for (int y = m.y; y < std::min(g.height, m.y + 40); ++y)
        for (int x = std::max(0, m.x - 2); x < std::min(g.width, m.x + 40); ++x)
            if (g.dark(x, y)) {
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
    m.across = x1 - m.x + 1;
    m.down = y1 - m.y + 1;
    return m;
}

TEST_F(GraphPrint, CornerMarksReachFiveMillimetresInwardWithoutAFrame) {
    if (!have_poppler()) GTEST_SKIP() << "poppler-utils missing";
    // Six pages: corner marks on and the frame off by default; page 2 alone, by clicks.
    ASSERT_EQ(print("dialog 20008\n",
                    [](HWND d) {
                        EXPECT_EQ(IsDlgButtonChecked(d, GPRINT_CORNERS), 1u);
                        EXPECT_EQ(IsDlgButtonChecked(d, GPRINT_FRAME), 0u);
                        return click_page(d, 3, "right") + click_page(d, 2) + "click 1\n";
                    }),
              1);
    EXPECT_EQ(printed_numbers(), (std::vector<int>{2}));
    const Gray g = render(1);
    ASSERT_GT(g.width, 500);
    // 5 mm at 72 dpi: about 14 pixels along each edge from the corner, then white.
    const Mark m = top_left_mark(g);
    ASSERT_GE(m.y, 2) << "the marks lie on the paper";
    EXPECT_GE(m.x, 2);
    EXPECT_GE(m.across, 12);
    EXPECT_LE(m.across, 16);
    EXPECT_GE(m.down, 12);
    EXPECT_LE(m.down, 16);
    const Edges e = outer_lines(g, g.height / 2, g.width / 2);
    EXPECT_TRUE(e.left < 0 || e.left > g.width / 4) << "no frame along the left side";
    // The other corners' marks on the same row and column (the printable area need not be centred).
    bool right = false, below = false;
    for (int x = g.width * 3 / 4; x < g.width; ++x) right = right || g.dark(x, m.y + 1);
    for (int y = g.height * 3 / 4; y < g.height; ++y) below = below || g.dark(m.x, y);
    EXPECT_TRUE(right) << "the top-right mark";
    EXPECT_TRUE(below) << "the bottom-left mark";
}

TEST_F(GraphPrint, CopiesOfEachPageTogetherAndReversedOrder) {
    if (!have_poppler()) GTEST_SKIP() << "poppler-utils missing";
    ASSERT_EQ(print("dialog 20008\nset 110 2\n",
                    [](HWND d) { return click_page(d, 1, "right") + click_page(d, 2) + click_page(d, 5) + "click 1\n"; }),
              1);
    EXPECT_EQ(printed_numbers(), (std::vector<int>{2, 2, 5, 5}));
    std::remove(pdf().c_str());
    // All pages, last first; the keyboard's Enter presses OK.
    ASSERT_EQ(print("dialog 20008\nclick 111\ncheck 114 1\nkey Return\n"), 1);
    EXPECT_EQ(printed_numbers(), (std::vector<int>{6, 5, 4, 3, 2, 1}));
}

TEST_F(GraphPrint, ABandingPrinterGetsEveryPageBandByBand) {
    if (!have_poppler()) GTEST_SKIP() << "poppler-utils missing";
    write_file("PRINTERS.INI", "[Office PDF]\r\nBanding=1\r\n");
    prn_reset();
    prn_init();
    ASSERT_EQ(prn_uses_banding(), 1);
    ASSERT_EQ(print("dialog 20008\ncheck 116 1\n",
                    [](HWND d) { return click_page(d, 1, "right") + click_page(d, 3) + click_page(d, 4) + "click 1\n"; }),
              1);
    EXPECT_EQ(printed_numbers(), (std::vector<int>{3, 4}));
    const Gray g = render(2);
    ASSERT_GT(g.width, 500);
    const Edges e = outer_lines(g, g.height / 2, g.width / 2);
    EXPECT_GT(e.left, 2);
    EXPECT_LT(e.bottom, g.height - 3);
    for (int y = e.top; y <= e.bottom; y += 7) EXPECT_TRUE(g.dark(e.left, y)) << "the frame in every band, at " << y;
}

TEST_F(GraphPrint, TheDialogShowsThePrinterAndRefusesBadCopies) {
    std::string texts[4];
    ASSERT_EQ(print("dialog 20008\nset 110 0\n",
                    [&texts](HWND d) {
                        char buffer[256];
                        for (int i = 0; i < 4; ++i) {
                            ctl_get_text(d, GPRINT_PRINTER + i, buffer, 255);
                            texts[i] = buffer;
                        }
                        return std::string("click 1\nanswer ok\nset 110 10000\nclick 1\nanswer ok\nclick 2\n");
                    }),
              0);
    EXPECT_EQ(texts[0], "Office PDF on PDF:");
    EXPECT_EQ(texts[1], std::to_string(prn_effective_dpi()) + " dpi");
    EXPECT_EQ(texts[2], "210 x 297 mm, portrait");
    EXPECT_EQ(texts[3], "6");
    int refused = 0;
    for (const std::string& line : log())
        if (line.find("Value must be between 1 and 9999.") != std::string::npos) ++refused;
    EXPECT_EQ(refused, 2);
    EXPECT_EQ(spool(), std::vector<std::string>{});
}

TEST_F(GraphPrint, NoChosenPageOrCancelPrintsNothing) {
    // A right click after "All" clears every page: OK then ends the dialog with 0.
    EXPECT_EQ(print("dialog 20008\n", [](HWND d) { return click_page(d, 4, "right") + "click 1\n"; }), 0);
    EXPECT_EQ(print("dialog 20008\nclick 2\n"), 0);
    EXPECT_EQ(spool(), std::vector<std::string>{});
    EXPECT_EQ(gprint_print_graph(frame_, nullptr, graph_, 1.0f, 0), 0);
    EXPECT_EQ(gprint_print_graph(frame_, "x", nullptr, 1.0f, 0), 0);
}

TEST_F(GraphPrint, CancelInThePrintingDialogStopsThePagesAndLeavesNoFile) {
    EXPECT_EQ(print("dialog 20008\nclick 111\nset 110 5\nclick 1\ndialog 20009\nclick 2\nanswer yes\n"), 0);
    EXPECT_EQ(spool(), std::vector<std::string>{});
    EXPECT_EQ(prn_job_running(), 0);
}

TEST_F(GraphPrint, TheJobIsNamedByTheSpoolNotByTheDocument) {
    // The document name holds a model name, which may be anything a title holds.
    ASSERT_EQ(print("dialog 20008\nclick 111\nclick 1\n", nullptr, "../../model: a/b c.pdm"), 1);
    EXPECT_EQ(spool(), std::vector<std::string>{"job-1.pdf"});
}

TEST_F(GraphPrint, AtHalfScaleTheMarksAreTwiceAsLongInModelUnitsAndAsLongOnPaper) {
    if (!have_poppler()) GTEST_SKIP() << "poppler-utils missing";
    ASSERT_EQ(print("dialog 20008\nclick 111\nclick 1\n", nullptr, "half", 0.5f), 1);
    const Gray g = render(1);
    ASSERT_GT(g.width, 500);
    const Mark m = top_left_mark(g);
    EXPECT_GE(m.across, 12);
    EXPECT_LE(m.across, 16);
}

TEST_F(GraphPrint, ABandIsCutToThePageAreaAtThePrintScale) {
    const Rect area{-1000, -500, 1000, 500};
    const struct {
        Rect in;
        float scale;
        Rect out;
    } cases[] = {
        {{-50000, -50000, 50000, 50000}, 1.0f, {-1000, -500, 1000, 500}},
        {{-50000, -50000, 50000, 50000}, 0.5f, {-2000, -1000, 2000, 1000}},  // half size: twice the area
        {{0, 0, 300, 300}, 0.5f, {0, 0, 300, 300}},
        {{-5000, 200, 0, 5000}, 2.0f, {-500, 200, 0, 250}},
    };
    for (const auto& c : cases) {
        Rect r = c.in;
        gprint_clip_band(&r, &area, c.scale);
        EXPECT_TRUE(geom_rect_equal(&r, &c.out)) << r.x0 << "," << r.y0 << "," << r.x1 << "," << r.y1;
    }
}

}  // namespace
