// Line ends: the template table, placing and orienting, drawing, and the line's three fields.
#include "graph/lineend.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "framework/draw/gdicache.h"
#include "graph/group.h"
#include "graph/poly.h"
#include "graph/shapes.h"
#include "graph/route.h"
#include "graph/sym.h"
#include "graph/symclass.h"

namespace {

// Keeps one shared shape per template and turns it onto whichever line end is being placed or
// drawn. Creation builds the table on first use, then placing derives an anchor and a direction
// point from the line's points, orients the shared shape and reads the bounds from the turned
// extents. As another line end may have turned the same shape since, drawing orients it again from
// the stored anchor and direction. Bounds must therefore be read straight after orienting, before
// the entry is used for anything else. The setters and removers for start, end and middle all go
// through one field of the polyline.
constexpr std::uint32_t kLineEndKind = SYM_KIND_LINE_END | SYM_KIND_CLOSED;
// Only a placeholder: lineend_place computes the real bounds before lineend_create returns.
constexpr Rect kCreateBounds{-2000, -2000, 2000, 2000};
constexpr Colour kTemplateFill = 0x0000FF;
constexpr Colour kHollowFill = 0xFFFFFF;  // an unfilled shape is drawn over white
constexpr int kPenStyleComponent = 1, kPenColourComponent = 2, kPenWidthComponent = 3;
constexpr int kPenNone = 7;
constexpr int kBrushSolid = 1, kBrushHollow = 4;

// The geometry of a shape's leaves as built, so that each orientation starts from the exact
// template: turning the shared shape again and again from where the last line end left it would
// round its corners a little further every time.
struct Leaf {
    Symbol* symbol;
    Rect bounds;
    std::vector<Point> points;
};

// Both templates hold the same shape pointer; what differs is the anchor, direction and extents.
// The leaves carry the shape's own built geometry.
struct Entry {
    LineEndTemplate current;  // as the line end last oriented left it
    LineEndTemplate built;    // in the template's own coordinates
    std::vector<Leaf> leaves;
};

// Slots 6 to 11 are never filled. A line end may still name one: its shape is null, so it draws
// nothing, and its extents are all zero, so its bounds shrink to the anchor.
std::array<Entry, LINEEND_TEMPLATES> g_entries;
bool g_built = false;

// The kind flag decides the cast, so null and symbols of other kinds both come back as null and
// callers need a single test.
LineEndSymbol* lineend_of(Symbol* s) {
    return s && (s->kind & SYM_KIND_LINE_END) ? reinterpret_cast<LineEndSymbol*>(s) : nullptr;
}

// Returns the address of the field, so the same lookup serves reading, replacing and clearing. A
// position that is neither start nor end selects the middle mark.
Symbol** field_of(PolySymbol* line, int position) {
    switch (position) {
    case LINEEND_START: return &line->start_end;
    case LINEEND_END: return &line->end_end;
    default: return &line->middle_mark;
    }
}

bool same(const Point& a, const Point& b) { return a.x == b.x && a.y == b.y; }

// ---- Building the table ----

Symbol* polygon(std::initializer_list<Point> pts, bool filled) {
    const std::vector<Point> v(pts);
    Symbol* s = poly_create_polygon(v.data(), static_cast<int>(v.size()));
    if (s && filled) {
        // gdi_brush_get hands out a reference, which is dropped as soon as the shape has been
        // given the brush.
        if (HBRUSH brush = gdi_brush_get(kBrushSolid, kTemplateFill, 0)) {
            sym_set_brush_default(nullptr, s, brush, 0);
            gdi_brush_drop_ref(brush);
        }
        // This flag is read later: lineend_draw passes the line end's brush only to shapes that
        // carry it, and lineend_set_pen uses it to choose the fill colour.
        s->kind |= SYM_KIND_FILLED_BLACK;
    }
    return s;
}

Symbol* polyline(std::initializer_list<Point> pts) {
    const std::vector<Point> v(pts);
    return poly_create_polyline(v.data(), static_cast<int>(v.size()));
}

Symbol* ellipse(int x0, int y0, int x1, int y1) {
    const Rect r{x0, y0, x1, y1};
    return ellipse_create(&r);
}

Symbol* bar(int x, int y0, int y1) {
    const Point from{x, y0}, to{x, y1};
    return line_create(&from, &to);
}

// A part that failed to build arrives here as null. The result is then null too, which build_entry
// reports as a failed entry.
Symbol* group_of(Symbol* a, Symbol* b) {
    Symbol* g = a && b ? group_create() : nullptr;
    if (!g || !group_append_child(g, a) || !group_append_child(g, b)) {
        for (Symbol* s : {g, a, b})
            if (s) graph::sym_destroy(s);
        return nullptr;
    }
    return g;
}

// Walks down through nested groups and records only the symbols at the bottom, since those hold
// the geometry that turning changes.
void record_leaves(Symbol* s, std::vector<Leaf>& out) {
    if (s->type_id == SYM_GROUP) {
        graph::group_rewind(s);
        while (Symbol* child = graph::group_next_child(s)) record_leaves(child, out);
        return;
    }
    // The bounds are saved for every leaf, the points only where there is a point list; a leaf
    // without one is restored from its bounds alone.
    Leaf leaf{s, s->bounds, {}};
    if (const List* pts = poly_points(s))
        for (int i = 0; i < list_count(pts); ++i) leaf.points.push_back(*static_cast<const Point*>(list_at(pts, i)));
    out.push_back(std::move(leaf));
}

// Writes the saved values back into the existing lists rather than replacing them. The double
// limit on the index keeps the copy inside both the live list and the saved one.
void restore_leaves(const std::vector<Leaf>& leaves) {
    for (const Leaf& leaf : leaves) {
        leaf.symbol->bounds = leaf.bounds;
        if (List* pts = poly_points(leaf.symbol))
            for (int i = 0; i < list_count(pts) && i < static_cast<int>(leaf.points.size()); ++i)
                *static_cast<Point*>(list_at(pts, i)) = leaf.points[i];
    }
}

// The anchor is not given because it is (0, 0) for every template; the direction point lies on the
// x axis at direction_x.
struct Spec {
    int direction_x;
    Rect box;  // the extents are its corners: (x0, y1), (x1, y1), (x1, y0), (x0, y0)
};

// A null shape gives false without touching the entry. The corners run round the box, so 0 and 2
// are opposite, as are 1 and 3, which lineend_update_bounds relies on: long_box gives (0, 225),
// (1000, 225), (1000, -225), (0, -225).
bool build_entry(int index, Symbol* shape, const Spec& spec) {
    if (!shape) return false;
    LineEndTemplate t{};
    t.shape = shape;
    t.direction = {spec.direction_x, 0};
    const Rect& b = spec.box;
    t.extents[0] = {b.x0, b.y1};
    t.extents[1] = {b.x1, b.y1};
    t.extents[2] = {b.x1, b.y0};
    t.extents[3] = {b.x0, b.y0};
    Entry& e = g_entries[index];
    e.built = e.current = t;
    e.leaves.clear();
    record_leaves(shape, e.leaves);
    return true;
}

void free_entries() {
    for (Entry& e : g_entries) {
        // The built and current templates share one shape, so it is destroyed through one of them
        // only. Resetting the entry then drops the leaves, whose symbol pointers would otherwise
        // dangle.
        if (e.built.shape) graph::sym_destroy(e.built.shape);
        e = Entry{};
    }
    // Lets the next lineend_create build the table again.
    g_built = false;
}

}  // namespace

// ---- The template table ----

int lineend_build_templates() {
    if (g_built) return 1;
    const Rect long_box{0, -225, 1000, 225}, short_arrow{0, -225, 500, 225};
    // The chain stops at the first failure, and as arguments are evaluated only when their call is
    // reached, no further shape is created after it. What has to be freed is then just what the
    // entries hold.
    bool ok = build_entry(0, polygon({{0, 0}, {1000, 225}, {1000, -225}}, true), {1000, long_box}) &&
              build_entry(1, polygon({{0, 0}, {500, 225}, {500, -225}}, true), {500, short_arrow}) &&
              build_entry(2, polygon({{0, 0}, {1000, 225}, {800, 0}, {1000, -225}}, true), {1000, long_box}) &&
              build_entry(3, polygon({{0, 0}, {1000, 225}, {1000, -225}}, false), {1000, long_box}) &&
              build_entry(4, polygon({{0, 0}, {500, 225}, {500, -225}}, false), {500, short_arrow}) &&
              build_entry(5, polygon({{0, 0}, {1000, 225}, {1000, -225}}, false), {1000, long_box}) &&
              build_entry(12, ellipse(538, -262, 1062, 262), {800, {0, -262, 1062, 262}}) &&
              build_entry(13, bar(1000, -412, 412), {800, {700, -412, 900, 412}});
    // Functions rather than shared symbols, because each entry destroys its own shape: templates
    // 14 and 15 need a triangle each, 16 and 17 an outlined arrowhead each.
    auto triangle = [] { return polyline({{-1000, 700}, {1000, 0}, {-1000, -700}, {-1000, 700}}); };
    auto outlined = [] { return polygon({{1000, 500}, {2000, 0}, {1000, -500}}, false); };
    // The parts of a combined mark touch: in template 14 the triangle's tip is at x = 1000, where
    // the ellipse begins, and the box reaches on to the ellipse's far edge at 1525.
    ok = ok &&
         build_entry(14, group_of(triangle(), ellipse(1000, -262, 1525, 262)), {1262, {-1000, -800, 1525, 800}}) &&
         build_entry(15, group_of(triangle(), bar(1000, -412, 412)), {1000, {-1000, -800, 1100, 800}}) &&
         build_entry(16, group_of(outlined(), ellipse(2000, -262, 2525, 262)), {2525, {1000, -500, 2525, 500}}) &&
         build_entry(17, group_of(outlined(), bar(2000, -412, 412)), {2000, {1000, -500, 2100, 500}});
    if (!ok) {
        free_entries();  // the next creation tries again
        return 0;
    }
    g_built = true;
    return 1;
}

namespace graph {
void lineend_free_templates() { free_entries(); }
}  // namespace graph

// The pointer leads into the shared table, so its contents change when the next line end with this
// index is oriented. Before the table is built the entry is all zero.
const LineEndTemplate* lineend_template(int index) {
    return index >= 0 && index < LINEEND_TEMPLATES ? &g_entries[index].current : nullptr;
}

// ---- On a line ----

namespace {

int set_on_line(Symbol* line, int index, int position) {
    PolySymbol* p = poly_open(line);
    if (!p) return 0;
    // The new mark is created before the old one is destroyed, so a bad index or a failed creation
    // leaves the line with the mark it had.
    Symbol* end = lineend_create(line, index, position);
    if (!end) return 0;
    Symbol** field = field_of(p, position);
    if (*field) graph::sym_destroy(*field);
    *field = end;
    sym_set_pen(nullptr, end, static_cast<std::uintptr_t>(line->pen), 0, 0);
    return 1;
}

// Succeeds when there is nothing to remove: a line without a mark there, or a symbol that
// poly_open rejects, also gives 1. Only a null line gives 0.
int remove_from_line(Symbol* line, int position) {
    if (!line) return 0;
    PolySymbol* p = poly_open(line);
    if (!p) return 1;
    Symbol** field = field_of(p, position);
    if (*field) graph::sym_destroy(*field);
    *field = nullptr;
    return 1;
}

int template_of(Symbol* line, int position) {
    PolySymbol* p = poly_open(line);
    LineEndSymbol* end = p ? lineend_of(*field_of(p, position)) : nullptr;
    return end ? end->template_index + 1 : 0;
}

}  // namespace

int lineend_set_start(Symbol* line, int index) { return set_on_line(line, index, LINEEND_START); }
int lineend_set_end(Symbol* line, int index) { return set_on_line(line, index, LINEEND_END); }
int lineend_set_middle(Symbol* line, int index) { return set_on_line(line, index, LINEEND_MIDDLE); }
int lineend_remove_start(Symbol* line) { return remove_from_line(line, LINEEND_START); }
int lineend_remove_end(Symbol* line) { return remove_from_line(line, LINEEND_END); }
int lineend_remove_middle(Symbol* line) { return remove_from_line(line, LINEEND_MIDDLE); }
int lineend_start_template(Symbol* line) { return template_of(line, LINEEND_START); }
int lineend_end_template(Symbol* line) { return template_of(line, LINEEND_END); }
int lineend_middle_template(Symbol* line) { return template_of(line, LINEEND_MIDDLE); }

// ---- Line ends ----

Symbol* lineend_create(Symbol* line, int index, int position) {
    // The range test comes first because the index goes straight into g_entries below. Both tests
    // run before the symbol exists, so failing here leaves nothing to clean up.
    if (index < 0 || index >= LINEEND_TEMPLATES || !lineend_build_templates()) return nullptr;
    Symbol* s = sym_create(SYM_LINE_END, nullptr);
    LineEndSymbol* e = reinterpret_cast<LineEndSymbol*>(s);
    if (!s) return nullptr;
    s->kind = kLineEndKind;
    s->bounds = kCreateBounds;
    e->line = nullptr;
    e->template_index = static_cast<std::int16_t>(index);
    e->position = static_cast<std::int16_t>(position);
    // Starting values only, taken from wherever the template lies at the moment. They survive just
    // when lineend_place finds no line points to compute from, for instance with a null line.
    e->anchor = g_entries[index].current.anchor;
    e->direction = g_entries[index].current.direction;
    if (line) {
        sym_set_pen_default(nullptr, s, static_cast<std::uintptr_t>(line->pen), 0, 0);
        sym_set_brush_default(nullptr, s, line->brush, 0);
    }
    lineend_place(line, s);
    return s;
}

Symbol* lineend_copy(void*, Symbol* line_end, Symbol* new_line, int) {
    LineEndSymbol* e = lineend_of(line_end);
    if (!e) return nullptr;
    // Made afresh on the new line rather than duplicated, so the anchor and direction come from
    // the new line's points. The original's attributes then go over the pen and brush taken from
    // that line. Storing the copy in a field of the line is left to the caller.
    Symbol* copy = lineend_create(new_line, e->template_index, e->position);
    if (copy) sym_copy_attributes(copy, line_end);
    return copy;
}

int lineend_place(Symbol* line, Symbol* line_end) {
    LineEndSymbol* e = lineend_of(line_end);
    if (!e) return 0;
    // A null line means placing again on the line remembered from before; a given line is
    // remembered for next time.
    if (line) e->line = line;
    line = e->line;
    // The present values stand if no branch below applies, as for a closed shape or a line end
    // with no line.
    Point anchor = e->anchor, direction = e->direction;
    const List* list = line ? poly_points(line) : nullptr;
    const int n = list ? list_count(list) : 0;
    // Closed point lists have no ends, so only open ones are used here.
    if (list && !(line->kind & SYM_KIND_CLOSED) && n > 0) {
        auto p = [&](int i) { return *static_cast<const Point*>(list_at(list, i)); };
        if (n == 1) {
            // A single point is no line: the mark stays on it, pointing nowhere in particular.
            anchor = direction = p(0);
        } else if (e->position == LINEEND_START || e->position == LINEEND_END) {
            const bool start = e->position == LINEEND_START;
            // The direction is the neighbouring point, back along the line. For (0, 0), (100, 0),
            // (100, 50) the end mark is anchored at (100, 50) and points to (100, 0); the start
            // mark is anchored at (0, 0) and points to (100, 0).
            const Point from = start ? p(0) : p(n - 1), toward = start ? p(1) : p(n - 2);
            anchor = from;
            direction = toward;
            PoolHandle source = 0, target = 0;
            // A link's end point may lie inside the symbol it connects to, where the mark would be
            // covered or misplaced. The anchor moves to where the last segment meets the symbol's
            // outline, and stays on the end point if no crossing is found.
            if ((line->kind & SYM_KIND_LINK) && sym_link_ends(line, &source, &target)) {
                const PoolHandle id = start ? source : target;
                Symbol* end_symbol = id ? sym_from_id(id) : nullptr;
                const Rect segment{from.x, from.y, toward.x, toward.y};
                Point crossing{};
                if (end_symbol && sym_outline_point(end_symbol, &segment, &crossing)) anchor = crossing;
            }
        } else if (e->position == LINEEND_MIDDLE) {
            // n is at least 2 here, so k - 1 is a valid index. With four points k is 2 and the
            // mark lies between p(1) and p(2), pointing to p(1); with three, k is 1 and it sits on
            // p(1), pointing to p(0).
            const int k = n / 2;
            if (n % 2 == 0)
                anchor = {route_half(p(k - 1).x, p(k).x), route_half(p(k - 1).y, p(k).y)};
            else
                anchor = p(k);
            direction = p(k - 1);
        }
    } else if (line && (line->kind & SYM_KIND_LINE)) {
        // A two-point line has its ends in its bounds, read here as an ordered pair: (x0, y0) is
        // the start and (x1, y1) the end.
        const Rect& b = line->bounds;
        if (e->position == LINEEND_START) {
            anchor = {b.x0, b.y0};
            direction = {b.x1, b.y1};
        } else if (e->position == LINEEND_END) {
            anchor = {b.x1, b.y1};
            direction = {b.x0, b.y0};
        } else if (e->position == LINEEND_MIDDLE) {
            anchor = {route_half(b.x0, b.x1), route_half(b.y0, b.y1)};
            direction = {b.x0, b.y0};
        }
    }
    // The order matters: lineend_update_bounds reads the extents that this call leaves in the
    // shared entry.
    lineend_orient_shape(line_end, &anchor, &direction);
    lineend_update_bounds(line_end);
    return 1;
}

int lineend_orient_shape(Symbol* line_end, const Point* anchor, const Point* direction) {
    LineEndSymbol* e = lineend_of(line_end);
    if (!e || !anchor || !direction || e->template_index < 0 || e->template_index >= LINEEND_TEMPLATES) return 0;
    Entry& entry = g_entries[e->template_index];
    LineEndTemplate& t = entry.current;
    // Start from the template as built (see Leaf), then move and turn it onto this line end.
    restore_leaves(entry.leaves);
    t = entry.built;
    const Point a = *anchor;
    // The built anchor is (0, 0), so the shift equals the new anchor.
    const int dx = a.x - t.anchor.x, dy = a.y - t.anchor.y;
    if (t.shape) sym_move_by(nullptr, t.shape, dx, dy, 0);
    t.anchor = a;
    t.direction = {t.direction.x + dx, t.direction.y + dy};
    for (Point& x : t.extents) x = {x.x + dx, x.y + dy};
    e->anchor = a;
    const Point up{a.x, a.y + 1};  // a direction point on the anchor counts as pointing upward
    const Point from = same(t.direction, a) ? up : t.direction;
    const Point to = same(*direction, a) ? up : *direction;
    Matrix m{};
    // Example with template 0, anchor (300, 200) and direction (300, 900): the shift puts the
    // template's direction at (1300, 200), and the quarter turn takes it to (300, 1200).
    geom_matrix_rotate_towards(&m, &a, &from, &to);
    Point turned{};
    geom_matrix_apply_point(&turned, &t.direction, &m);
    t.direction = turned;
    // What is stored is the template's turned point, not the one passed in: same ray from the
    // anchor, but at the template's own length. Orienting again with it gives the same result.
    e->direction = t.direction;
    for (Point& x : t.extents) {
        const Point was = x;
        geom_matrix_apply_point(&x, &was, &m);
    }
    // The shape gets the same matrix as the extents, so the bounds computed from them fit what is
    // drawn.
    if (t.shape) sym_transform(nullptr, t.shape, &m, 0);
    return 1;
}

// Valid only while this line end was the last to be oriented with its template. The turned box
// needs both diagonals: with corners (1, 0), (0, 1), (-1, 0), (0, -1) the first diagonal has no
// height and the second no width, and only their union covers all four.
void lineend_update_bounds(Symbol* line_end) {
    LineEndSymbol* e = lineend_of(line_end);
    if (!e || e->template_index < 0 || e->template_index >= LINEEND_TEMPLATES) return;
    const Point* x = g_entries[e->template_index].current.extents;
    Rect a{}, b{};
    geom_rect_from_points(&a, &x[0], &x[2]);
    geom_rect_from_points(&b, &x[1], &x[3]);
    geom_rect_normalize(&a);
    geom_rect_normalize(&b);
    Rect u{std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
    line_end->bounds = u;
}

// Sets just the line end's own anchor and direction; the shared shape is turned when it is drawn,
// and the bounds are left as they were.
int lineend_aim(Symbol* line_end, const Point* anchor, const Point* toward) {
    LineEndSymbol* e = lineend_of(line_end);
    if (!e || !anchor || !toward || e->template_index < 0 || e->template_index >= LINEEND_TEMPLATES) return 0;
    const LineEndTemplate& t = g_entries[e->template_index].current;
    e->anchor = *anchor;
    const double length = std::hypot(double(t.direction.x) - t.anchor.x, double(t.direction.y) - t.anchor.y);
    // A point at the template's length along the x axis, rounded to the nearest unit, is then
    // turned towards the target. With length 1000, anchor (0, 0) and toward (0, 50) the direction
    // becomes (0, 1000).
    const Point ahead{anchor->x + static_cast<int>(length + 0.5), anchor->y};
    Matrix m{};
    geom_matrix_rotate_towards(&m, anchor, &ahead, toward);
    geom_matrix_apply_point(&e->direction, &ahead, &m);
    return 1;
}

// ---- Class operations ----

int lineend_destroy(Symbol* line_end) { return sym_destroy_default(line_end); }

void lineend_draw(Viewport* vp, Symbol* line_end) {
    LineEndSymbol* e = lineend_of(line_end);
    if (!e || e->template_index < 0 || e->template_index >= LINEEND_TEMPLATES) return;
    Symbol* shape = g_entries[e->template_index].current.shape;
    if (!shape) return;
    // Copies, because orienting writes both fields while it holds pointers to its arguments.
    const Point anchor = e->anchor, direction = e->direction;
    lineend_orient_shape(line_end, &anchor, &direction);
    // The shape still has the pen of whichever line end was drawn before, so pen and fill are set
    // on each draw.
    sym_set_pen(vp, shape, static_cast<std::uintptr_t>(line_end->pen), 0, 0);
    if (shape->kind & SYM_KIND_FILLED_BLACK) sym_set_brush(vp, shape, line_end->brush, 0);
    sym_draw(vp, shape);
}

// Accepts one component of the pen or, for any other component number, a whole pen handle. The
// result tells whether the pen changed; the brush is derived from the pen afterwards and does not
// count.
int lineend_set_pen(Viewport* vp, Symbol* line_end, std::uintptr_t value, int component, int) {
    LineEndSymbol* e = lineend_of(line_end);
    if (!e) return 0;
    int changed = 0;
    if (component == kPenStyleComponent) {
        if (value != GDI_STYLE_SOLID && value != kPenNone) return 0;
        changed = sym_set_pen_default(vp, line_end, value, kPenStyleComponent, 0);
    } else if (component == kPenColourComponent) {
        changed = sym_set_pen_default(vp, line_end, value, kPenColourComponent, 0);
    } else if (component == kPenWidthComponent) {
        // The width cannot be set by itself; it comes only with a whole pen.
        return 0;
    } else {
        const auto pen = static_cast<HPEN>(value);
        GdiCacheEntry entry{};
        // The pen already in use, or a handle the cache does not know, changes nothing, but the
        // brush below is still worked out.
        if (pen != line_end->pen && gdi_pen_entry(pen, &entry)) {
            if (entry.style == GDI_STYLE_SOLID || entry.style == kPenNone) {
                changed = sym_set_pen_default(vp, line_end, value, 0, 0);
            } else {
                // Line ends are drawn solid: a dashed or dotted pen gives its solid twin.
                HPEN solid = gdi_pen_get(GDI_STYLE_SOLID, entry.colour, entry.hatch_width);
                if (solid) {
                    changed = sym_set_pen_default(vp, line_end, static_cast<std::uintptr_t>(solid), 0, 0);
                    gdi_pen_drop_ref(solid);
                    // Counts as a change even if the line end already had this solid pen, since
                    // the request was met.
                    if (line_end->pen == solid) changed = 1;
                }
            }
        }
    }
    // Runs even when the pen stayed the same, so a line end created with its line's pen gets the
    // matching fill here. A filled template takes the pen colour, an open one white, and a pen
    // that draws nothing gives a hollow brush.
    GdiCacheEntry pen{};
    if (gdi_pen_entry(line_end->pen, &pen)) {
        const Symbol* shape = g_entries[e->template_index].current.shape;
        HBRUSH brush = 0;
        if (pen.style == kPenNone)
            brush = gdi_brush_get(kBrushHollow, pen.colour, 0);
        else if (shape)
            brush = gdi_brush_get(kBrushSolid, (shape->kind & SYM_KIND_FILLED_BLACK) ? pen.colour : kHollowFill, 0);
        if (brush) {
            sym_set_brush_default(nullptr, line_end, brush, 0);
            gdi_brush_drop_ref(brush);
        }
    }
    return changed;
}

void lineend_get_bounds(Symbol* line_end, Rect* out) {
    if (line_end && out) *out = line_end->bounds;
}

// Shifts the bounds directly instead of recomputing them, because the template may be lying on
// another line end by now. The shape itself follows at the next draw.
void lineend_move_by(Viewport*, Symbol* line_end, int dx, int dy, int) {
    LineEndSymbol* e = lineend_of(line_end);
    if (!e) return;
    for (Point* p : {&e->anchor, &e->direction}) *p = {p->x + dx, p->y + dy};
    geom_rect_offset(&line_end->bounds, dx, dy);
}

// The anchor and direction carry the orientation to the next draw. Only the angle between them is
// used there, so a scaling matrix moves the mark without resizing its shape.
void lineend_transform(Viewport*, Symbol* line_end, const Matrix* matrix, int) {
    LineEndSymbol* e = lineend_of(line_end);
    if (!e || !matrix) return;
    for (Point* p : {&e->anchor, &e->direction}) {
        const Point was = *p;
        geom_matrix_apply_point(p, &was, matrix);
    }
    Point first{}, second{};
    geom_rect_to_points(&first, &second, &line_end->bounds);
    for (Point* p : {&first, &second}) {
        const Point was = *p;
        geom_matrix_apply_point(p, &was, matrix);
    }
    geom_rect_from_points(&line_end->bounds, &first, &second);
}

// Fills in just these operations; the other entries keep what the caller put there.
void lineend_class_ops(SymbolOps* ops) {
    ops->destroy = lineend_destroy;
    ops->draw = lineend_draw;
    ops->set_pen = lineend_set_pen;
    ops->get_bounds = lineend_get_bounds;
    ops->move_by = lineend_move_by;
    ops->transform = lineend_transform;
}
