// Commands over a graph's children: the filters and actions of graph_for_each, alignment of the
// selection, and the division of a graph into printed pages.
#include <algorithm>
#include <cstdlib>

#include "framework/draw/matrix.h"
#include "graph/graphdoc.h"
#include "graph/group.h"
#include "graph/pagegrid.h"
#include "graph/sym.h"

namespace {

Symbol* as_symbol(Graph* g) { return graph_symbol(g); }

bool has(const Symbol* s, std::uint32_t bit) { return (s->state & bit) != 0; }
bool visible(const Symbol* s) { return !has(s, SYM_STATE_HIDDEN); }

// The mirror of the symbol about the middle line of its bounds.
void mirror(Viewport* vp, Symbol* s, bool top_to_bottom) {
    Matrix m{};
    if (top_to_bottom)
        geom_matrix_mirror_y(&m, (s->bounds.y0 + s->bounds.y1) >> 1);
    else
        geom_matrix_mirror_x(&m, (s->bounds.x0 + s->bounds.x1) >> 1);
    sym_transform(vp, s, &m, 1);
}

struct Shift {
    int delta;
    int size;  // 0: kept
};

// One axis of an alignment: code 1 aligns the first sides, 2 the second sides, 3 the centres, 4
// the centres and gives the selection's size. The centre's delta is halved toward zero.
Shift align_axis(int code, int sel_first, int sel_second, int first, int second) {
    switch (code) {
        case 1: return {sel_first - first, 0};
        case 2: return {sel_second - second, 0};
        case 3: return {(sel_first + sel_second - first - second) / 2, 0};
        case 4: return {(sel_first + sel_second - first - second) / 2, std::abs(sel_second - sel_first) + 1};
        default: return {0, 0};
    }
}

}  // namespace

int graph_filter_match(Graph*, Viewport* vp, Symbol* s, int filter, const void* argument) {
    if (!s) return 0;
    const auto* rect = static_cast<const Rect*>(argument);
    switch (filter) {
        case GF_ALL: return 1;
        case GF_SELECTED: return has(s, SYM_STATE_SELECTED) ? 1 : 0;
        case GF_MEETS: return visible(s) && rect && sym_meets_rect(vp, s, rect) ? 1 : 0;
        case GF_INSIDE: return visible(s) && rect && sym_inside_rect(vp, s, rect) ? 1 : 0;
        case GF_HIDDEN: return has(s, SYM_STATE_HIDDEN) ? 1 : 0;
        case GF_LOCKED: return has(s, SYM_STATE_LOCKED) ? 1 : 0;
        case GF_SELECTED_MEETS: return has(s, SYM_STATE_SELECTED) && rect && sym_meets_rect(vp, s, rect) ? 1 : 0;
        case GF_SELECTED_INSIDE: return has(s, SYM_STATE_SELECTED) && rect && sym_inside_rect(vp, s, rect) ? 1 : 0;
        case GF_TYPE: return argument && s->type_id == static_cast<std::int32_t>(reinterpret_cast<std::intptr_t>(argument)) ? 1 : 0;
        default: return 0;
    }
}

int graph_apply_action(Graph* graph, Viewport* vp, Symbol* s, int action, void* argument) {
    if (!s) return 0;
    const bool usable = visible(s) && !has(s, SYM_STATE_LOCKED);
    switch (action) {
        case GA_SELECT:
            if (usable) sym_select(vp, s);
            return 1;
        case GA_DESELECT: sym_deselect(vp, s); return 1;
        case GA_DRAW:
            if (visible(s)) sym_draw(vp, s);
            return 1;
        case GA_INVALIDATE: sym_invalidate_if_visible(vp, s); return 1;
        case GA_DRAW_IN_RECT:
            if (visible(s) && argument) sym_draw_in_rect(vp, s, static_cast<const Rect*>(argument));
            return 1;
        case GA_DRAW_HANDLES:
            if (usable) sym_draw_handles(vp, s);
            return 1;
        case GA_HIDE: sym_hide(vp, s); return 1;
        case GA_SHOW: sym_show(vp, s); return 1;
        case GA_LOCK: sym_lock(vp, s); return 1;
        case GA_UNLOCK: sym_unlock(vp, s); return 1;
        case GA_DELETE: return graph_delete_symbol(vp, graph, s);
        case GA_MIRROR_VERTICAL: mirror(vp, s, true); return 1;
        case GA_MIRROR_HORIZONTAL: mirror(vp, s, false); return 1;
        case GA_MOVE:
            if (argument) {
                const auto* d = static_cast<const Point*>(argument);
                sym_move_by(vp, s, d->x, d->y, 1);
            }
            return 1;
        case GA_ADD_TO_GROUP: return group_append_child(static_cast<Symbol*>(argument), s);
        case GA_FIT_NATURAL:
        case GA_FIT_TEXT:
            group_push_cursor(as_symbol(graph));
            if (action == GA_FIT_NATURAL)
                sym_fit_natural_size(vp, s);
            else
                sym_fit_to_text(vp, s, 1);
            group_pop_cursor(as_symbol(graph));
            return 1;
        case GA_ADD_SHADOW: sym_add_shadow(vp, s, 1); return 1;
        case GA_REMOVE_SHADOW: sym_remove_shadow(vp, s, 1); return 1;
        default: return 0;
    }
}

int graph_for_each(Graph* graph, Viewport* vp, int filter, int action, const void* filter_argument,
                   void* action_argument) {
    if (!graph) return 0;
    // The action may remove or destroy other children (a deletion takes its links with it): the
    // walk goes over a copy and skips entries that are no longer children.
    for (Symbol* s : group_snapshot(as_symbol(graph))) {
        if (group_index_of(as_symbol(graph), s) < 0) continue;
        if (graph_filter_match(graph, vp, s, filter, filter_argument))
            graph_apply_action(graph, vp, s, action, action_argument);
    }
    return 1;
}

void graph_align_selection(Viewport* vp, Graph* graph, int mode) {
    if (!vp || !graph || !group_has_selected(as_symbol(graph))) return;
    Rect sel{};
    graph_selection_bounds(graph, &sel);
    const int across = mode & 0x0F, down = mode & 0xF0;
    for (Symbol* s : group_snapshot(as_symbol(graph))) {
        if (!has(s, SYM_STATE_SELECTED) || (s->kind & SYM_KIND_LINK)) continue;
        Rect b{};
        sym_get_bounds(s, &b);
        // Across, codes 1-4 align the left edges, the right edges, the centres, and the centres
        // with the selection's width; down (high nibble) the tops, bottoms, centres and height.
        const Shift x = align_axis(across, sel.x0, sel.x1, b.x0, b.x1);
        const Shift y = align_axis(down >> 4, sel.y1, sel.y0, b.y1, b.y0);
        const int dx = x.delta, dy = y.delta, w = x.size, h = y.size;
        if (!w && !h) {
            if (dx || dy) sym_move_by(vp, s, dx, dy, 1);
            continue;
        }
        Rect to = b;
        geom_rect_offset(&to, dx, dy);
        if (w) geom_rect_set_width(&to, w);
        if (h) geom_rect_set_height(&to, h);
        Matrix m{};
        geom_matrix_rect_to_rect(&m, &b, &to);
        sym_transform(vp, s, &m, 1);
    }
    // Straightening the selected links after centring arrives with the link arrangement.
}

int graph_page_grid(Rect* out, int* rows, int* columns, const Rect* page, Graph* graph, int selection_only) {
    if (!out || !page || !graph) return 0;
    const int sx = geom_rect_width(page) - 1, sy = geom_rect_height(page) - 1;
    // A page under 2 units has a step of 0: the walks below would never end.
    if (sx < 1 || sy < 1) return 0;
    Rect grid{};
    view_page_grid_extent(&grid, page);
    geom_rect_normalize(&grid);
    Rect area{};
    if (selection_only)
        graph_selection_bounds(graph, &area);
    else
        sym_get_bounds(as_symbol(graph), &area);
    geom_rect_normalize(&area);
    int left = grid.x0, bottom = grid.y0, right = grid.x1, top = grid.y1;
    while (left + sx <= area.x0) left += sx;
    while (bottom + sy <= area.y0) bottom += sy;
    while (right - sx >= area.x1) right -= sx;
    while (top - sy >= area.y1) top -= sy;
    *out = Rect{left, bottom, right, top};
    if (rows) *rows = geom_rect_height(out) / sy;
    if (columns) *columns = geom_rect_width(out) / sx;
    return 1;
}

int graph_page_rect(Rect* out, const Rect* grid, const Rect* page, int row, int column) {
    if (!out || !grid || !page) return 0;
    const int w = geom_rect_width(page), h = geom_rect_height(page);
    *out = Rect{grid->x0, grid->y1 - h + 1, grid->x0 + w - 1, grid->y1};
    geom_rect_offset(out, (w - 1) * (column - 1), -(h - 1) * (row - 1));
    return 1;
}
