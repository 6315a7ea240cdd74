// The page-selection control: its class, record, miniature view, page marks and clicks.
#include "graph/pagesel.h"

#include <algorithm>

#include "framework/base/mem.h"
#include "framework/draw/rect.h"
#include "graph/graphdoc.h"
#include "graph/sym.h"
#include "graph/view.h"
#include "graph/viewport.h"
#include "platform/user/user.h"

namespace {

// Lets the user choose printed pages by clicking on a miniature of the graph. The control owns a
// child view and makes itself that view's owner, and its paint and mouse handlers act only on
// events marked as forwarded. After creation, selpage_setup supplies the graph, the grid and one
// flag per page, and the page loops run over that count. Marks are drawn in XOR, so a flag and its
// mark must change together: each toggle is paired with exactly one drawing, and only a full
// repaint draws marks from the flags alone.
constexpr Colour kWhite = 0xFFFFFF;
constexpr int kMarkInset = 2;      // device units between a page's outline and its mark
constexpr int kFold = VP_UNITS_PER_INCH;  // the folded corner of a mark: one inch of the model
// A page grid spans at most the view's scroll range: far fewer pages than this.
constexpr long long kMaxPages = 1 << 20;

// Handler-table access to the record goes through selpage_record, so the view pointer is refreshed
// here too.
WindowRecord* record_slot(HWND window) {
    SelPageRecord* r = selpage_record(window);
    return r ? &r->window : nullptr;
}

bool forwarded(const EventRecord* event) { return event && event->reserved[0] != 0; }

// The dialog hears of every click, whatever it toggles.
void notify_parent(HWND control) {
    // The message is posted, not sent: the click handlers call this before they toggle, yet the
    // parent handles it after they return and so reads the new flags.
    const HWND parent = GetParent(control);
    if (parent) PostMessageA(parent, WM_COMMAND, static_cast<WPARAM>(GetDlgCtrlID(control)), static_cast<LPARAM>(control));
}

// Pages count from 1 while the flags count from 0, so 0 and page_count + 1 are both refused. The
// flags are null before setup and after destruction.
bool valid_page(const SelPageRecord* r, int page) { return r && r->chosen && page >= 1 && page <= r->page_count; }

}  // namespace

int selpage_register_class(HINSTANCE instance) {
    // The view class comes first because selpage_on_create makes a view child.
    if (!view_class_register(instance)) return 0;
    return win_register_class(SELPAGE_CLASS_NAME, nullptr, nullptr, selpage_make_handlers);
}

HWND selpage_create(HWND parent, int x, int y, int width, int height) {
    return CreateWindowExA(0, SELPAGE_CLASS_NAME, "", WS_CHILD | WS_VISIBLE, x, y, width, height, parent, 0, 0,
                           nullptr);
}

HandlerTable* selpage_make_handlers(HWND window) {
    HandlerTable* table = win_create_handler_table(window);
    if (!table) return nullptr;
    table->on_create = selpage_on_create;
    table->on_destroy = selpage_on_destroy;
    table->get_record = record_slot;
    table->on_paint = selpage_on_paint;
    table->on_left_down = selpage_on_left_down;
    table->on_right_down = selpage_on_right_down;
    return table;
}

// The size test rejects a window whose record is too small to be a picker's. The view is looked up
// again from its window at each call, so use r->view from a fresh record rather than keeping it.
SelPageRecord* selpage_record(HWND control) {
    auto* r = reinterpret_cast<SelPageRecord*>(win_record(control));
    if (!r || mem_size(r) < sizeof(SelPageRecord)) return nullptr;
    r->view = r->view_window ? view_get_record(r->view_window) : nullptr;
    return r;
}

int selpage_on_create(HWND window, EventRecord*) {
    const HWND view_window = view_create(window, 0, 0, 0, 0, 0);
    auto* r = reinterpret_cast<SelPageRecord*>(win_create_record(window, sizeof(SelPageRecord)));
    if (!r) return 0;
    r->control = window;
    r->view_window = view_window;
    r->all_pages = 1;
    // Without a view the control is still created; the operations that draw then find r->view null
    // and do nothing.
    if (ViewRecord* view = view_window ? view_get_record(view_window) : nullptr) {
        // The view hands its paint and clicks to the picker.
        view->window.owner = window;
        r->view = view;
        view_set_background(view, kWhite, 0);
    }
    return 1;
}

int selpage_on_destroy(HWND window, EventRecord*) {
    // The record itself goes with the window; the page flags are the picker's own block.
    if (SelPageRecord* r = selpage_record(window)) {
        mem_free(r->chosen);
        // With the pointer null and the count zero, a late call finds no page: valid_page refuses
        // and the page loops do not run.
        r->chosen = nullptr;
        r->page_count = 0;
    }
    return 1;
}

// Keeps the grid and page pointers, so both rectangles must outlive their use by the control; the
// view gets copies. Bad arguments or a failed allocation return 0 and leave the earlier setup
// untouched.
int selpage_setup(HWND control, HWND editor, Graph* graph, const Rect* grid, const Rect* page, int rows, int columns,
                  int selection_only) {
    SelPageRecord* r = selpage_record(control);
    if (!r || !graph || !grid || !page || rows < 1 || columns < 1) return 0;
    // Multiplied in 64 bits so that the limit test sees the true product: 50000 rows by 50000
    // columns is 2,500,000,000, too large for an int.
    const long long count = static_cast<long long>(rows) * columns;
    if (count > kMaxPages) return 0;
    auto* chosen = static_cast<std::int32_t*>(mem_alloc(static_cast<DWORD>(count * sizeof(std::int32_t))));
    if (!chosen) return 0;
    // The old flags go only once the new block exists, so a failure keeps the former selection.
    mem_free(r->chosen);
    r->chosen = chosen;
    std::fill(chosen, chosen + count, 1);
    r->graph = graph;
    r->grid = grid;
    r->page = page;
    r->rows = rows;
    r->columns = columns;
    r->page_count = static_cast<std::int32_t>(count);
    r->selection_only = selection_only;
    r->colour = 0;
    r->all_pages = 1;
    if (ViewRecord* view = r->view) {
        // The miniature shows the caller's grid and cell instead of those view_init_page_grid
        // derives from the printer.
        view->grid_extent = *grid;
        view->page_cell = *page;
        view->viewport.owner_window = editor;
        view_zoom_to_rect(view, grid, 1, 0);
    }
    return 1;
}

int selpage_page_rect(Rect* out, const SelPageRecord* r, int page) {
    if (!out || !r || !r->grid || !r->page || r->columns < 1 || page < 1 || page > r->page_count) return 0;
    // With 4 columns, page 4 gives row 1, column 4, and page 6 gives 5 / 4 + 1 = row 2 and 5 % 4 +
    // 1 = column 2.
    const int row = (page - 1) / r->columns + 1, column = (page - 1) % r->columns + 1;
    return graph_page_rect(out, r->grid, r->page, row, column);
}

// Changes the flag only; the caller must draw the mark once afterwards to keep the screen in step.
void selpage_toggle_page(SelPageRecord* r, int page) {
    if (valid_page(r, page)) r->chosen[page - 1] = r->chosen[page - 1] ? 0 : 1;
}

int selpage_draw_mark(SelPageRecord* r, Viewport* vp, int page) {
    Rect model{};
    if (!vp || !selpage_page_rect(&model, r, page)) return 0;
    // The inset is applied in device units and the result taken back to model units, so the gap
    // looks the same at any zoom. Erasing a mark needs the same transformation that drew it.
    const Point a = vp_to_device(vp, Point{model.x0, model.y0}), b = vp_to_device(vp, Point{model.x1, model.y1});
    Rect device{a.x, a.y, b.x, b.y};
    geom_rect_normalize(&device);
    geom_rect_inflate(&device, -kMarkInset, -kMarkInset);
    Rect m{};
    geom_matrix_apply_rect(&m, &device, &vp->device_to_model);
    geom_rect_normalize(&m);
    // One stroke: down the right side, round to the top edge, across the fold's diagonal, then
    // along its two inner sides. No segment is drawn twice, as XOR would erase it.
    const Point outline[] = {{m.x1, m.y1 - kFold}, {m.x1, m.y0},        {m.x0, m.y0},         {m.x0, m.y1},
                             {m.x1 - kFold, m.y1}, {m.x1, m.y1 - kFold}, {m.x1 - kFold, m.y1 - kFold},
                             {m.x1 - kFold, m.y1}};
    vp_begin_xor(vp);
    vp_polyline(vp, outline, 8);
    vp_end_xor(vp);
    return 1;
}

int selpage_on_paint(HWND window, EventRecord* event) {
    if (!forwarded(event)) return 1;
    SelPageRecord* r = selpage_record(window);
    if (!r || !r->view || !r->graph) return 1;
    Viewport* vp = &r->view->viewport;
    vp->dc.colour_mode = r->colour;
    if (r->selection_only)
        graph_for_each(r->graph, vp, GF_SELECTED, GA_DRAW, nullptr, nullptr);
    else
        sym_draw(vp, graph_symbol(r->graph));
    // Marks come after the symbols because XOR works on what is already drawn.
    for (int page = 1; page <= r->page_count; ++page)
        if (r->chosen[page - 1]) selpage_draw_mark(r, vp, page);
    return 1;
}

int selpage_on_left_down(HWND window, EventRecord* event) {
    if (!forwarded(event)) return 1;
    SelPageRecord* r = selpage_record(window);
    if (!r || !r->view) return 1;
    // The parent is told even if the click then hits no page.
    notify_parent(window);
    for (int page = 1; page <= r->page_count; ++page) {
        Rect rect{};
        selpage_page_rect(&rect, r, page);
        // Borders belong to both pages they divide: the lower-numbered one takes the click.
        if (geom_rect_contains_point(&rect, &event->button.model)) {
            selpage_toggle_page(r, page);
            selpage_draw_mark(r, &r->view->viewport, page);
            break;
        }
    }
    return 1;
}

int selpage_on_right_down(HWND window, EventRecord* event) {
    if (!forwarded(event)) return 1;
    SelPageRecord* r = selpage_record(window);
    if (!r || !r->view) return 1;
    notify_parent(window);
    // Inverts every page wherever the click fell: flags 1, 0, 1 become 0, 1, 0.
    for (int page = 1; page <= r->page_count; ++page) {
        selpage_toggle_page(r, page);
        selpage_draw_mark(r, &r->view->viewport, page);
    }
    return 1;
}

int selpage_select_all(HWND control) {
    SelPageRecord* r = selpage_record(control);
    if (!r || !r->view) return 0;
    r->all_pages = 1;
    view_begin_draw(r->view);
    for (int page = 1; page <= r->page_count; ++page) {
        // Drawing on a page already chosen would erase its mark, so such pages are skipped.
        if (r->chosen[page - 1]) continue;
        selpage_draw_mark(r, &r->view->viewport, page);
        r->chosen[page - 1] = 1;
    }
    view_end_draw(r->view);
    return 1;
}

// Only the mode changes; flags and marks stay as they are.
int selpage_set_individual_mode(HWND control) {
    SelPageRecord* r = selpage_record(control);
    if (!r) return 0;
    r->all_pages = 0;
    return 1;
}

int selpage_set_color_mode(HWND control, int flag) {
    SelPageRecord* r = selpage_record(control);
    if (!r || !r->view) return 0;
    if (flag != r->colour) {
        // The new mode reaches the viewport in selpage_on_paint, hence the repaint.
        r->colour = flag;
        graph::view_invalidate(r->view);
    }
    return 1;
}

// A non-null out must have room for page_count flags; pass null to get just the number chosen.
int selpage_read_selection(HWND control, std::int32_t* out) {
    SelPageRecord* r = selpage_record(control);
    if (!r || !r->chosen) return 0;
    if (out) std::copy(r->chosen, r->chosen + r->page_count, out);
    return static_cast<int>(std::count_if(r->chosen, r->chosen + r->page_count, [](std::int32_t f) { return f != 0; }));
}
