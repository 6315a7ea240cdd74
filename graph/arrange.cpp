// Link and line arrangement over a graph's selection.
#include "graph/arrange.h"

#include <cstdint>
#include <vector>

#include "graph/graphdoc.h"
#include "graph/group.h"
#include "graph/links.h"
#include "graph/poly.h"
#include "graph/route.h"
#include "graph/sym.h"

namespace {

using i64 = std::int64_t;

// The children, taken first: the operations below may change the child list.
std::vector<Symbol*> children(Graph* graph, bool selected_only) {
    std::vector<Symbol*> out;
    Symbol* g = graph_symbol(graph);
    if (!g) return out;
    group_push_cursor(g);
    graph::group_rewind(g);
    while (Symbol* child = graph::group_next_child(g))
        if (!selected_only || (child->state & SYM_STATE_SELECTED)) out.push_back(child);
    group_pop_cursor(g);
    return out;
}

bool is_link(const Symbol* s) { return (s->kind & SYM_KIND_LINK) && (s->kind & SYM_KIND_POINTS); }

// The two end symbols of a link, both resolved, or false.
bool ends_of(const Symbol* link, Symbol** source, Symbol** target) {
    PoolHandle s = 0, t = 0;
    if (!is_link(link) || !link_ends(link, &s, &t) || !s || !t) return false;
    *source = sym_from_id(s);
    *target = sym_from_id(t);
    return *source && *target;
}

Point centre_of(const Symbol* s) {
    Rect b{};
    sym_get_bounds(s, &b);
    Point c{};
    geom_rect_centre(&c, &b);
    return c;
}

bool contains(const Symbol* s, const Point& p) {
    Rect b{};
    sym_get_bounds(s, &b);
    return geom_rect_contains_point(&b, &p) != 0;
}

void finish(Viewport* vp, Symbol* s) {
    sym_invalidate_if_visible(vp, s);
    sym_mark_modified(s);
}

// Makes the selection horizontal (or, with vertical, vertical); the minor axis is y (or x).
void make_straight(Viewport* vp, Graph* graph, bool vertical) {
    auto minor = [vertical](Point& p) -> std::int32_t& { return vertical ? p.x : p.y; };
    for (Symbol* child : children(graph, true)) {
        if (child->type_id == SYM_LINE && (child->kind & SYM_KIND_LINE)) {
            sym_invalidate(vp, child);
            Rect& b = child->bounds;
            if (vertical)
                b.x0 = b.x1 = route_half(b.x0, b.x1);
            else
                b.y0 = b.y1 = route_half(b.y0, b.y1);
            finish(vp, child);
            continue;
        }
        List* list = poly_points(child);
        if (!list || (child->kind & SYM_KIND_CLOSED) || list_count(list) < 1) continue;
        const Point p = *static_cast<Point*>(list_at(list, 0));
        const Point q = *static_cast<Point*>(list_at(list, list_count(list) - 1));
        Point start = p, end = q;
        const bool a = (child->kind & LINK_START_PINNED) != 0, b = (child->kind & LINK_END_PINNED) != 0;
        Point pp = p, qq = q;
        if (a && !b) {
            minor(end) = minor(pp);
        } else if (b && !a) {
            minor(start) = minor(qq);
        } else if (!a && !b) {
            const int m = route_half(minor(pp), minor(qq));
            minor(start) = m;
            minor(end) = m;
        }
        Symbol* source = nullptr;
        Symbol* target = nullptr;
        if (ends_of(child, &source, &target) && source != target) {
            // An end that would leave its symbol keeps its height (or its place across).
            Point tested_start = start, tested_end = end;  // the test may snap the point it is given
            if (!sym_dock_hit_test(nullptr, source, child, &tested_start)) minor(start) = minor(pp);
            if (!sym_dock_hit_test(nullptr, target, child, &tested_end)) minor(end) = minor(qq);
        }
        sym_invalidate(vp, child);
        const Point two[] = {start, end};
        poly_set_points(child, two, 2);
        finish(vp, child);
    }
}

}  // namespace

void graph_centre_on_neighbours(Viewport* vp, Graph* graph) {
    for (Symbol* child : children(graph, true)) {
        if (is_link(child) || !child->links) continue;
        std::vector<Symbol*> neighbours;
        for (int i = 0; i < list_count(child->links); ++i) {
            const PoolHandle id = link_other_end(static_cast<Symbol*>(plist_at(child->links, i)), child);
            Symbol* other = id ? sym_from_id(id) : nullptr;
            if (!other) continue;
            bool known = false;
            for (Symbol* n : neighbours) known = known || n == other;
            if (!known) neighbours.push_back(other);
        }
        if (neighbours.size() < 2) continue;
        i64 sx = 0, sy = 0;
        for (Symbol* n : neighbours) {
            const Point c = centre_of(n);
            sx += c.x;
            sy += c.y;
        }
        const auto count = static_cast<i64>(neighbours.size());
        const Point target{static_cast<int>(sx / count), static_cast<int>(sy / count)};
        const Point here = centre_of(child);
        sym_move_by(vp, child, target.x - here.x, target.y - here.y, 1);
    }
}

void graph_straighten_links(Viewport* vp, Graph* graph) {
    for (Symbol* child : children(graph, true)) {
        Symbol* source = nullptr;
        Symbol* target = nullptr;
        if (!ends_of(child, &source, &target) || source == target) continue;
        Point start = centre_of(source), end = centre_of(target);
        if (child->kind & LINK_START_PINNED) link_first_point(child, &start);
        if (child->kind & LINK_END_PINNED) link_last_point(child, &end);
        sym_invalidate(vp, child);
        const Point two[] = {start, end};
        poly_set_points(child, two, 2);
        finish(vp, child);
    }
}

void link_reroute(void* record, Viewport* vp, Symbol* link, int force, int redraw) {
    Symbol* source = nullptr;
    Symbol* target = nullptr;
    if (!record || !vp || !link || !ends_of(link, &source, &target)) return;
    Point first{}, last{}, s{}, e{};
    if (!link_first_point(link, &first) || !link_last_point(link, &last)) return;
    const bool new_start = sym_link_start_point(record, link, &s) &&
                           ((link->kind & LINK_START_PINNED) || force || !contains(source, first));
    const bool new_end = sym_link_end_point(record, link, &e) &&
                         ((link->kind & LINK_END_PINNED) || force || !contains(target, last));
    if (!new_start && !new_end) return;
    if (redraw) sym_invalidate(vp, link);
    if (new_start) link_set_first_point(link, &s);
    if (new_end) link_set_last_point(link, &e);
    poly_update_decorations(link);
    if (redraw) sym_invalidate_if_visible(vp, link);
    sym_mark_modified(link);
}

void graph_reroute_links(void* record, Viewport* vp, Graph* graph, int selected_only, int force, int redraw) {
    if (!record || !vp || !graph) return;
    for (Symbol* child : children(graph, selected_only != 0))
        if (is_link(child)) link_reroute(record, vp, child, force, redraw);
}

void graph_make_horizontal(Viewport* vp, Graph* graph) { make_straight(vp, graph, false); }
void graph_make_vertical(Viewport* vp, Graph* graph) { make_straight(vp, graph, true); }

Symbol* graph_line_to_polyline(Symbol* line, Graph* graph) {
    if (!line || !graph || line->type_id != SYM_LINE) return line;
    const Point ends[] = {{line->bounds.x0, line->bounds.y0}, {line->bounds.x1, line->bounds.y1}};
    Symbol* poly = poly_create_polyline(ends, 2);
    if (!poly) return line;
    if (!graph_insert_symbol_before(graph, line, poly)) {
        graph::sym_destroy(poly);
        return line;
    }
    if (line->state & SYM_STATE_SELECTED) sym_select(nullptr, poly);
    sym_hide(nullptr, line);
    graph_remove_symbol(graph, line);
    sym_set_pen(nullptr, poly, static_cast<std::uintptr_t>(line->pen), 0, 0);
    graph::sym_destroy(line);
    return poly;
}
