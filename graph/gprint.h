// Graph printing: a graph printed on the current printer at a print scale, cut into the printer's
// pages along the graph's page grid. Dialog 20008 " Print graphics " chooses the copies, all pages
// or a selection picked on a miniature (the page-selection control, graph/pagesel.h), collated and
// reversed order, a frame or corner marks on every page, and colour or black and white; the pages
// are then printed one by one (band by band on a banding printer) under the framework's printing
// dialog, which shows the progress and lets the user cancel.
//
// Geometry is in model units (7200 per inch, y upward). One printed page shows one page rectangle
// of the graph: the viewport's model window at the print scale.
#pragma once

#include <cstdint>

#include "framework/draw/rect.h"
#include "platform/types.h"

struct Graph;
struct Viewport;

inline constexpr int GPRINT_DIALOG = 20008;
// Controls of dialog 20008.
inline constexpr int GPRINT_COPIES = 110;
inline constexpr int GPRINT_ALL = 111;
inline constexpr int GPRINT_SELECTION = 112;
inline constexpr int GPRINT_SORTED = 113;
inline constexpr int GPRINT_REVERSED = 114;
inline constexpr int GPRINT_PICKER = 115;
inline constexpr int GPRINT_FRAME = 116;
inline constexpr int GPRINT_CORNERS = 117;
inline constexpr int GPRINT_BLACK_WHITE = 118;
inline constexpr int GPRINT_COLOUR = 119;
inline constexpr int GPRINT_PRINTER = 120;
inline constexpr int GPRINT_RESOLUTION = 121;
inline constexpr int GPRINT_PAPER = 122;
inline constexpr int GPRINT_PAGES = 123;
inline constexpr int GPRINT_MAX_COPIES = 9999;
// The corner marks: 5 mm of the page at 100 %.
inline constexpr int GPRINT_MARK_LENGTH = 1417;

struct GraphPrintOptions {
    std::int32_t copies;        // 1 to 9999
    std::int32_t all_pages;     // else the chosen pages only
    std::int32_t sorted;        // collated copies
    std::int32_t reversed;      // last page first
    std::int32_t frame;
    std::int32_t corner_marks;
    std::int32_t colour;        // 0 black and white
    std::int32_t page_count;    // rows x columns of the page grid
    std::int32_t* chosen;       // page-count flags, filled from the page picker
};

// Printer contexts measure their pages through the printer set-up (the drawing layer's device
// services); installed once, keeping the services already there. 1.
int gprint_use_printer_metrics();
// 1 when every chosen page was printed; 0 when cancelled, failed or without name or graph.
int gprint_print_graph(HWND window, const char* name, Graph* graph, float scale, int selection_only);
// 1 when OK was pressed with at least one page chosen.
int gprint_options_dialog(HWND window, GraphPrintOptions* options, Graph* graph, const Rect* grid, const Rect* page,
                          int rows, int columns, int selection_only);
LRESULT gprint_dialog_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
int gprint_print_pages(HWND window, Viewport* vp, const GraphPrintOptions* options, Graph* graph, const Rect* grid,
                       const Rect* page, int rows, int columns, float scale, int selection_only);
int gprint_print_page(HWND window, Viewport* vp, const GraphPrintOptions* options, Graph* graph, const Rect* rect,
                      float scale, int selection_only);

// The rect cut to the page area (scaled by 1 / scale about its centre when the scale is not 1).
void gprint_clip_band(Rect* rect, const Rect* area, float scale);
int gprint_draw_symbols(HWND window, Viewport* vp, Graph* graph, const Rect* rect, int selection_only);
// The outline of the page area (at the print scale), on its border so that it reaches the paper.
int gprint_draw_frame(Viewport* vp, const Rect* area, float scale);
int gprint_draw_corner_marks(Viewport* vp, const Rect* area, float scale);
