// Diagrams of the graph editor in a report: each picture starts at the top of a page of its own
// (a new page before the first, and every picture ends its page), under the contents entry
// "Graphique".
#include "framework/base/tmpl.h"
#include "graph/ged.h"
#include "graph/graphdoc.h"
#include "graph/pagegrid.h"
#include "graph/view.h"
#include "report/report.h"
#include "report/toc.h"

namespace {

constexpr char kItemType[] = "Graphique";

// A picture that came out is added on a page of its own; none adds nothing.
void add_picture(MetafilePict picture) {
    if (!picture) return;
    ReportFrame frame{};
    rpt_add_metafile(&frame, picture);
}

}  // namespace

int rpt_add_diagram(HWND window, Graph* graph, const char* header, const char* footer) {
    if (rpt_output_kind() == RPT_TEXT) return 1;
    if (!graph) return 0;
    if (graph_symbol_count(graph) == 0) return 1;
    GraphWindowRecord* record = ged_window_record(window);
    if (!record || !record->view) return 0;
    ViewRecord* view = record->view;
    Viewport* vp = &view->viewport;
    rpt_new_page();
    if (!rpt_begin_item(rpt_page_break())) return 0;
    tmpl_set_var("RPTTYPE", TV_TEXT, kItemType);
    tmpl_set_var("RPTITEM", TV_TEXT, "");
    rpt_set_page_header(header);
    rpt_set_page_footer(footer);
    rpt_toc_add("%RPTTYPE% %RPTITEM%", 1);
    view_begin_draw(view);
    if (rpt_diagram_whole()) {
        add_picture(graph_to_metafile(vp, graph, 0, nullptr));
    } else {
        const Point origin{0, 0};
        Rect page{}, grid{};
        int rows = 0, columns = 0;
        if (view_page_cell_at(&page, view, &origin) && graph_page_grid(&grid, &rows, &columns, &page, graph, 0)) {
            for (int row = 1; row <= rows; ++row) {
                for (int column = 1; column <= columns; ++column) {
                    Rect r{};
                    graph_page_rect(&r, &grid, &page, row, column);
                    add_picture(graph_to_metafile(vp, graph, 0, &r));
                }
            }
        }
    }
    view_end_draw(view);
    return 1;
}
