// The page-selection control, window class "KuvSelPage": the page picker of the graph printing
// dialog. It shows a miniature of a graph in a view child zoomed to the whole page grid, with a
// mark (the page outline with a folded top-right corner, drawn in XOR so that drawing it again
// removes it) on every chosen page. A left click toggles the page under the mouse, a right click
// every page; either click tells the parent dialog (WM_COMMAND with the control's id).
//
// Pages are numbered from 1 across each row of the page grid, starting top left, then row by row
// downward, as graph_page_rect numbers them.
#pragma once

#include <cstdint>

#include "framework/draw/rect.h"
#include "framework/window/wclass.h"
#include "platform/types.h"

struct Graph;
struct ViewRecord;
struct Viewport;

inline constexpr char SELPAGE_CLASS_NAME[] = "KuvSelPage";

struct SelPageRecord {
    WindowRecord window;
    HWND control;                 // the picker's own window
    HWND view_window;             // the miniature view, its child
    ViewRecord* view;             // refreshed by selpage_record
    Graph* graph;
    const Rect* grid;             // the page-grid rectangle (model units), the caller's
    const Rect* page;             // the page rectangle, the caller's
    std::int32_t rows, columns;
    std::int32_t page_count;
    std::int32_t selection_only;  // show only the graph's selected symbols
    std::int32_t colour;          // 0 black and white, 1 colour
    std::int32_t all_pages;       // 1 after creation and selpage_select_all
    std::int32_t* chosen;         // page-count flags; null until selpage_setup
};

int selpage_register_class(HINSTANCE instance);
HWND selpage_create(HWND parent, int x, int y, int width, int height);
HandlerTable* selpage_make_handlers(HWND window);
SelPageRecord* selpage_record(HWND control);

int selpage_setup(HWND control, HWND editor, Graph* graph, const Rect* grid, const Rect* page, int rows, int columns,
                  int selection_only);
int selpage_select_all(HWND control);
int selpage_set_individual_mode(HWND control);
int selpage_set_color_mode(HWND control, int flag);
// Copies the page-count flags into out; the number of chosen pages (0 without a record).
int selpage_read_selection(HWND control, std::int32_t* out);

int selpage_page_rect(Rect* out, const SelPageRecord* record, int page);
void selpage_toggle_page(SelPageRecord* record, int page);
int selpage_draw_mark(SelPageRecord* record, Viewport* vp, int page);

// ---- Handler slots ----
int selpage_on_create(HWND window, EventRecord* event);
int selpage_on_destroy(HWND window, EventRecord* event);
int selpage_on_paint(HWND window, EventRecord* event);
int selpage_on_left_down(HWND window, EventRecord* event);
int selpage_on_right_down(HWND window, EventRecord* event);
