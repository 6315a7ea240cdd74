// Diagrams of an editor window in reports: one picture for the whole graph or one per page of
// its print page grid, in RTF and on the printer; nothing in text files; the failures.
#include <fstream>
#include <string>

#include "framework/draw/printer.h"
#include "framework/window/hooks.h"
#include "graph/ged.h"
#include "graph/graphdoc.h"
#include "graph/install.h"
#include "graph/shapes.h"
#include "graph/symclass.h"
#include "graph/view.h"
#include "platform/gdi/printer.h"
#include "platform/support/programs.h"
#include "platform/user/user.h"
#include "report/report.h"
#include "report/support/report_env.h"
#include "graph/support/editor_host.h"

namespace {

std::size_t count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

class Diagram : public ReportEnv {
protected:
    void SetUp() override {
        ReportEnv::SetUp();
        graph_install();
        symclass_register_builtins();
        ASSERT_EQ(view_class_register(0), 1);
        ASSERT_EQ(win_register_class(GED_CLASS_NAME, nullptr, nullptr, editor_host_plain_factory), 1);
        window = CreateWindowExA(0, GED_CLASS_NAME, GED_UNTITLED, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300,
                                 0, 0, 0, nullptr);
        ASSERT_NE(window, 0u);
        graph = graph::graph_create(0);
        record = editor_show_graph(window, graph);
        ASSERT_NE(record, nullptr);
        // Two shapes far apart: two pages of the view's page grid hold one each.
        const Rect page = record->view->page_cell;
        const int step = geom_rect_width(&page) - 1;
        const Rect a{-2000, -1000, 2000, 1000};
        const Rect b{step - 2000, -1000, step + 2000, 1000};
        graph::graph_add_symbol(graph, rect_create(&a));
        graph::graph_add_symbol(graph, rect_create(&b));
    }
    void TearDown() override {
        DestroyWindow(window);
        graph_destroy_symbols(graph);
        graph::graph_destroy(graph);
        prn_reset();
        ReportEnv::TearDown();
    }
    // A report of one diagram in the kind; the RTF file's text ("" for the printer).
    std::string write(int kind, int whole) {
        script("answer ok\n");
        use_kind(kind);
        rpt_set_diagram_whole(whole);
        if (kind == RPT_PRINTER) {
            rpt_set_destination_print();
        } else {
            rpt_set_destination_file();
            rpt_set_output_file(path("diagram.out").c_str());
        }
        EXPECT_EQ(rpt_begin(0, "Model"), 1);
        EXPECT_EQ(rpt_add_diagram(window, graph, "Diagram header", "Diagram footer"), 1);
        EXPECT_EQ(rpt_end(0), 1);
        return kind == RPT_PRINTER ? std::string() : read_file("diagram.out");
    }

    HWND window = 0;
    GraphWindowRecord* record = nullptr;
    Graph* graph = nullptr;
};

TEST_F(Diagram, RtfHoldsTheWholeGraphOrOnePicturePerPage) {
    const std::string whole = write(RPT_RTF_FIRST, 1);
    EXPECT_EQ(count(whole, "{\\pict\\wmetafile8"), 1u);
    EXPECT_NE(whole.find("Diagram header"), std::string::npos);
    const std::string pages = write(RPT_RTF_FIRST, 0);
    EXPECT_EQ(count(pages, "{\\pict\\wmetafile8"), 2u);  // the empty pages give no picture
}

TEST_F(Diagram, ThePrinterGetsAPagePerPicture) {
    if (std::system("command -v pdfinfo >/dev/null 2>&1") != 0) GTEST_SKIP() << "pdfinfo missing";
    std::ofstream(path("WIN.INI"), std::ios::binary)
        << "[windows]\r\ndevice=Office PDF,PDF,PDF:\r\n[devices]\r\nOffice PDF=PDF,PDF:\r\n";
    prn_reset();
    prn_init();
    write(RPT_PRINTER, 0);
    const std::string info = test_programs::run("pdfinfo " + platform_spool_directory() + "/job-1.pdf");
    EXPECT_NE(info.find("Pages:           2"), std::string::npos) << info;
}

TEST_F(Diagram, TextFilesLeaveDiagramsOutAndBadCallsFail) {
    use_kind(RPT_TEXT);
    EXPECT_EQ(rpt_add_diagram(window, graph, "h", "f"), 1);
    use_kind(RPT_RTF_FIRST);
    EXPECT_EQ(rpt_add_diagram(window, nullptr, "h", "f"), 0);
    Graph* empty = graph::graph_create(0);
    EXPECT_EQ(rpt_add_diagram(0, empty, "h", "f"), 1);  // nothing to show: no window needed
    graph::graph_destroy(empty);
    EXPECT_EQ(rpt_add_diagram(0, graph, "h", "f"), 0);
}

}  // namespace
