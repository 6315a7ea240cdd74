// The base symbol methods, lines, and the rectangle, ellipse and oval boxes.
#include "graph/shapes.h"

#include <cmath>
#include <cstdlib>

#include "framework/base/list.h"
#include "framework/base/pool.h"
#include "framework/draw/font.h"
#include "framework/draw/gdicache.h"
#include "graph/graphdoc.h"
#include "graph/links.h"
#include "graph/poly.h"
#include "graph/sym.h"
#include "graph/symclass.h"
#include "graph/viewport.h"
#include "graph/undo.h"
#include "model/objsym.h"

namespace {

// Pen components of set_pen.
constexpr int kPenStyle = 1;
// A component other than 1 to 3, such as the 0 that sym_copy_attributes passes, makes
// sym_set_pen_default read the value as a whole pen handle.
constexpr int kPenColour = 2;
constexpr int kPenWidth = 3;

constexpr int kTextBoxAlign = TEXT_ALIGN_CENTRED;

// Flattening of nearly horizontal or vertical segments before an ellipse is crossed.
constexpr float kSlantRatio = 1024.0f;

// For changes that leave the bounds where they are: one invalidation after the change is enough.
// Changes of geometry go through change_bounds, which also repaints the area left behind.
void redraw_if(Viewport* vp, Symbol* symbol, int redraw) {
    if (redraw && vp) sym_invalidate_if_visible(vp, symbol);
}

// Moves or transforms the bounds, redrawing the old and new areas.
template <typename Change>
void change_bounds(Viewport* vp, Symbol* symbol, int redraw, Change change) {
    Rect old{};
    const bool draw = redraw && vp;
    // The old area has to be measured before change() runs, since afterwards the bounds describe
    // only the new place and the old image would stay on screen.
    if (draw) sym_get_bounds_with_handles(vp, symbol, &old);
    change();
    if (draw) {
        vp_invalidate_rect(vp, &old);
        sym_invalidate_if_visible(vp, symbol);
    }
}

Symbol* box_create(std::int32_t type, const Rect* rect) { return sym_create_text_bearing(type, rect, kTextBoxAlign); }

// Called after the shape is drawn, because the shape's fill would otherwise cover the text.
void draw_text_of(Viewport* vp, Symbol* symbol) {
    const TextSymbol* text = textsym_of(symbol);
    if (text && text->text) textsym_draw(vp, symbol);
}

}  // namespace

// ---- Creators ----

Symbol* line_create(const Point* from, const Point* to) {
    if (!from || !to) return nullptr;
    // The rect holds the two ends in drawing order and is deliberately not normalized: x0, y0 is
    // the start and x1, y1 the end, which is how the line methods below read it.
    const Rect bounds{from->x, from->y, to->x, to->y};
    Symbol* line = sym_create(SYM_LINE, &bounds);
    if (!line) return nullptr;
    line->kind = SYM_KIND_LINE;
    reinterpret_cast<LineSymbol*>(line)->routing = 0;
    return line;
}

Symbol* sym_create_text_bearing(std::int32_t type_id, const Rect* rect, int alignment) {
    Symbol* symbol = sym_create(type_id, rect);
    if (!symbol) return nullptr;
    // Added to the kind bits that sym_create set, whereas line_create replaces them. The type must
    // be one whose record is laid out as a TextSymbol, because the fields below are written
    // through that cast.
    symbol->kind |= SYM_KIND_TEXT;
    auto* text = reinterpret_cast<TextSymbol*>(symbol);
    text->small_heap = 0;
    text->heap = 0;
    text->text = nullptr;
    text->font = 0;
    text->alignment = alignment;
    return symbol;
}

Symbol* rect_create(const Rect* rect) { return box_create(SYM_RECTANGLE, rect); }
Symbol* ellipse_create(const Rect* rect) { return box_create(SYM_ELLIPSE, rect); }

Symbol* oval_create(const Rect* rect, int corner_width, int corner_height) {
    Symbol* oval = box_create(SYM_OVAL, rect);
    if (!oval) return nullptr;
    auto* record = reinterpret_cast<OvalSymbol*>(oval);
    record->corner_width = corner_width;
    record->corner_height = corner_height;
    return oval;
}

// ---- Base methods ----

void sym_release_tools(Symbol* symbol) {
    if (!symbol) return;
    // Each non-zero handle stands for one reference held by the symbol. Zeroing the fields
    // afterwards makes a second call do nothing instead of releasing twice.
    if (symbol->pen) gdi_pen_release(symbol->pen);
    if (symbol->brush) gdi_brush_release(symbol->brush);
    symbol->pen = 0;
    symbol->brush = 0;
}

int sym_destroy_default(Symbol* symbol) {
    if (!symbol) return 0;
    // The order matters: the hook, the object and the owner still see a complete symbol, then
    // pens, brushes and links go, and the pool block is freed last because its id is read from the
    // symbol itself.
    sym_before_destroy(symbol);
    // An object must not keep a symbol that is gone: a class without objsym_destroy (which has
    // the object forget the symbol first) still leaves no dangling main or further symbol.
    if (symbol->object) obj_detach_from_symbol(symbol);
    if (symbol->owner) graph_remove_symbol(symbol->owner, symbol);
    sym_release_tools(symbol);
    sym_destroy_links(symbol);
    return pool_free(symbol->id);
}

int sym_destroy_member(Symbol* symbol) {
    if (!symbol) return 0;
    // Unlike sym_destroy_default, this neither detaches the symbol from its object nor removes it
    // from an owner, and it destroys just the list of links instead of calling sym_destroy_links.
    sym_before_destroy(symbol);
    sym_release_tools(symbol);
    if (symbol->links) {
        list_destroy(symbol->links);
        symbol->links = nullptr;
    }
    // The object is not told; the symbol just drops its own reference to it before the block is
    // freed.
    symbol->object = nullptr;
    symbol->object_id = 0;
    return pool_free(symbol->id);
}

void sym_show_default(Viewport* vp, Symbol* symbol) {
    if (!symbol || !(symbol->state & SYM_STATE_HIDDEN)) return;
    // A link stays hidden until both of its end symbols are visible, so showing it while one end
    // is hidden changes nothing.
    if (symbol->kind & SYM_KIND_LINK) {
        PoolHandle s = 0, t = 0;
        sym_link_ends(symbol, &s, &t);
        const Symbol* source = sym_from_id(s);
        const Symbol* target = sym_from_id(t);
        if (!sym_is_visible(source) || !sym_is_visible(target)) return;
    }
    // Cleared before the links are shown: a link that comes through this method tests both ends
    // with sym_is_visible, and this symbol is one of them.
    symbol->state &= ~SYM_STATE_HIDDEN;
    if (symbol->links) sym_show_links(vp, symbol);
    if (vp) sym_invalidate_if_visible(vp, symbol);
}

void sym_hide_default(Viewport* vp, Symbol* symbol) {
    if (!symbol || (symbol->state & SYM_STATE_HIDDEN)) return;
    // Set before the links are hidden, and it also makes a repeated call return at the guard
    // above.
    symbol->state |= SYM_STATE_HIDDEN;
    sym_hide_links(vp, symbol);
    // The unconditional form is needed here because the symbol already counts as hidden, yet the
    // area it occupied must still be repainted.
    if (vp) sym_invalidate(vp, symbol);
    // No viewport is passed, so the deselection is left to the repaint requested above.
    sym_deselect(nullptr, symbol);
}

void sym_draw_in_rect_default(Viewport* vp, Symbol* symbol, const Rect* rect) {
    if (sym_meets_rect(vp, symbol, rect)) sym_draw(vp, symbol);
}

void sym_draw_selection_frame_default(Viewport* vp, Symbol* symbol, const Rect* rect) {
    if (!vp || !symbol || !rect) return;
    Rect area{};
    // The area includes the handles, so a rect that touches just one handle still gets them
    // redrawn. All the handles are drawn or none, whereas a line decides for each end.
    sym_get_bounds_with_handles(vp, symbol, &area);
    if (geom_rects_meet(&area, rect)) sym_draw_handles_default(vp, symbol);
}

void sym_invalidate_default(Viewport* vp, Symbol* symbol) {
    if (!vp || !symbol) return;
    Rect area{};
    // Measured with the handles, so that selection marks outside the outline are repainted too.
    sym_get_bounds_with_handles(vp, symbol, &area);
    vp_invalidate_rect(vp, &area);
}

void sym_draw_handles_default(Viewport* vp, Symbol* symbol) {
    if (!vp || !symbol) return;
    Rect bounds{};
    // Handles sit on sym_get_bounds, the same rect that sym_hit_test_default uses, so they are
    // caught where they are drawn.
    sym_get_bounds(symbol, &bounds);
    vp_draw_rect_handles(vp, &bounds);
}

void sym_get_bounds_default(Symbol* symbol, Rect* out) {
    if (!symbol || !out) return;
    *out = symbol->bounds;
    // Must come before the shadow is added: only in a normalized rect is x1 the right edge and y0
    // the bottom one.
    geom_rect_normalize(out);
    // With y upward the shadow falls to the right and below, so the right edge moves out and the
    // bottom edge moves down. Everything that uses these bounds, handles and docking included,
    // therefore counts the shadow in.
    if (sym_has_shadow(symbol)) {
        out->x1 += SYM_SHADOW_OFFSET;
        out->y0 -= SYM_SHADOW_OFFSET;
    }
}

int sym_hit_test_default(Viewport* vp, Symbol* symbol, const Point* point, int* handle, int* part, int handles) {
    // Reports the body as part 0 and a handle as its index 0 to 7 with part -1. On a body hit the
    // handle output is not written, so callers preset it to -1, as ged_select_press does.
    if (!symbol || !point) return 0;
    Rect bounds{};
    sym_get_bounds(symbol, &bounds);
    Rect body = bounds;
    geom_rect_inflate(&body, -SYM_BODY_INSET, -SYM_BODY_INSET);
    const bool on_body = geom_rect_contains_point(&body, point) != 0;
    if (on_body) {
        if (part) *part = 0;
    }
    // The size of a handle comes from the viewport, so without one, or when handles are not
    // wanted, the body alone decides.
    if (!vp || !handles) return on_body ? 1 : 0;
    Rect box{};
    vp_handle_box(vp, &box, nullptr);
    // Off the body the handles are easier to catch: twice their drawn size.
    if (!on_body) geom_rect_inflate(&box, geom_rect_width(&box) / 2, geom_rect_height(&box) / 2);
    // Handles are tried even when the point is on the body and win over it. In a small symbol
    // whose handle boxes overlap, the lowest index is taken.
    for (int i = 0; i < 8; ++i) {
        Point at{};
        geom_handle_point(&at, &bounds, i);
        geom_rect_centre_on(&box, &at);
        if (geom_rect_contains_point(&box, point)) {
            if (handle) *handle = i;
            if (part) *part = -1;
            return 1;
        }
    }
    return on_body ? 1 : 0;
}

int sym_hit_test_body(Viewport* vp, Symbol* symbol, const Point* point, int* handle, int* part, int handles) {
    // A hit on a handle is reported as a hit on the body, so the symbol can be picked and moved
    // but not resized. The handle boxes still widen the area that counts as a hit.
    if (!sym_hit_test_default(vp, symbol, point, handle, part, handles)) return 0;
    if (handle) *handle = -1;
    if (part) *part = 0;
    return 1;
}

int sym_meets_rect_default(Viewport*, Symbol* symbol, const Rect* rect) {
    if (!symbol || !rect) return 0;
    Rect bounds{};
    sym_get_bounds(symbol, &bounds);
    // One unit of margin on every side, so that a symbol with no width or height, or one just
    // beside the rect, is still found.
    geom_rect_inflate(&bounds, 1, 1);
    // A copy is normalized because the caller's rect may have its corners in any order and must
    // not be changed.
    Rect other = *rect;
    geom_rect_normalize(&other);
    return geom_rects_meet(&bounds, &other);
}

void sym_move_default(Viewport* vp, Symbol* symbol, int dx, int dy, int redraw) {
    if (!symbol) return;
    change_bounds(vp, symbol, redraw, [&] { geom_rect_offset(&symbol->bounds, dx, dy); });
    // Links follow after the symbol's own bounds are final, each step doing its own redraw.
    if (symbol->links) sym_move_links(vp, symbol, dx, dy, redraw);
}

void sym_transform_default(Viewport* vp, Symbol* symbol, const Matrix* matrix, int redraw) {
    if (!symbol || !matrix) return;
    change_bounds(vp, symbol, redraw, [&] {
        // The copy keeps source and destination apart, so writing one corner of the result cannot
        // disturb the input of the next.
        const Rect from = symbol->bounds;
        geom_matrix_apply_rect(&symbol->bounds, &from, matrix);
    });
    if (symbol->links) sym_transform_links(vp, symbol, matrix, redraw);
}

void sym_transform_by_centre(Viewport* vp, Symbol* symbol, const Matrix* matrix, int redraw) {
    if (!symbol || !matrix) return;
    // Only the centre goes through the matrix and the size is kept: a 20 by 10 box centred on (30,
    // 40), scaled by 2 about the origin, ends up centred on (60, 80) and is still 20 by 10. Links
    // are left alone here.
    change_bounds(vp, symbol, redraw, [&] {
        Point centre{}, moved{};
        geom_rect_centre(&centre, &symbol->bounds);
        geom_matrix_apply_point(&moved, &centre, matrix);
        geom_rect_centre_on(&symbol->bounds, &moved);
    });
}

void sym_rotate_default(Viewport* vp, Symbol* symbol, const Point* centre, float degrees, int redraw) {
    if (!symbol || !centre) return;
    Matrix m{};
    geom_matrix_rotate(&m, centre, degrees);
    // Goes through the class's own transform rather than the default, so a class using
    // sym_transform_by_centre travels around the centre point without changing its size.
    sym_transform(vp, symbol, &m, redraw);
}

void sym_select_tools(Viewport* vp, const Symbol* symbol) {
    // Neither argument is checked; the drawing methods test both before they call this.
    vp_select_pen(vp, symbol->pen);
    vp_select_brush(vp, symbol->brush);
}

void box_draw_rect(Viewport* vp, Symbol* symbol) {
    if (!vp || !symbol) return;
    sym_select_tools(vp, symbol);
    vp_rectangle(vp, &symbol->bounds);
    draw_text_of(vp, symbol);
}

void sym_select_own_pen(Viewport* vp, Symbol* symbol) {
    if (vp && symbol) vp_select_pen(vp, symbol->pen);
}

int sym_set_pen_default(Viewport* vp, Symbol* symbol, std::uintptr_t value, int component, int redraw) {
    // Returns 1 only when the pen really changed. Components 1 to 3 build a pen from the current
    // one with a single property replaced; any other component takes the value as a pen handle.
    if (!symbol) return 0;
    HPEN pen = 0;
    bool fresh = false;  // the cache handed out a reference of its own
    const auto code = static_cast<std::int16_t>(component);
    if (code == kPenStyle || code == kPenColour || code == kPenWidth) {
        GdiCacheEntry e{};
        // A changed property needs the other two from the current pen, so a pen the cache cannot
        // describe ends the call without a change.
        if (!gdi_pen_entry(symbol->pen, &e)) return 0;
        const auto v = static_cast<std::uint32_t>(value);
        // A pen is requested only when the property differs. Setting width 1 on a pen of width 1
        // leaves pen at 0 and returns 0 below, with no reference taken; width 4 asks the cache for
        // the same style and colour at width 4.
        if (code == kPenStyle && static_cast<std::uint32_t>(e.style) != v)
            pen = gdi_pen_get(static_cast<int>(v), e.colour, e.hatch_width);
        else if (code == kPenColour && e.colour != v)
            pen = gdi_pen_get(e.style, v, e.hatch_width);
        else if (code == kPenWidth && static_cast<std::uint32_t>(e.hatch_width) != v)
            pen = gdi_pen_get(e.style, e.colour, static_cast<int>(v));
        fresh = pen != 0;
    } else {
        // The handle belongs to the caller, whose reference is not dropped here. Passing the
        // current pen counts as no change.
        pen = static_cast<HPEN>(value);
        if (pen == symbol->pen) pen = 0;
    }
    if (!pen) return 0;
    symbol->pen = gdi_pen_replace(symbol->pen, pen);
    // The symbol keeps exactly one reference: the replacement took its own.
    if (fresh) gdi_pen_drop_ref(pen);
    redraw_if(vp, symbol, redraw);
    return 1;
}

int sym_set_brush_default(Viewport* vp, Symbol* symbol, HBRUSH brush, int redraw) {
    // A null brush is refused, so a brush cannot be removed this way: copying attributes from a
    // symbol without a brush leaves the target's brush in place.
    if (!symbol || !brush || brush == symbol->brush) return 0;
    symbol->brush = gdi_brush_replace(symbol->brush, brush);
    redraw_if(vp, symbol, redraw);
    return 1;
}

int sym_set_font_default(Viewport* vp, Symbol* symbol, HFONT font, int redraw) {
    TextSymbol* text = textsym_of(symbol);
    if (!text) return 0;
    // An unchanged font returns 1, unlike the pen and brush setters; 0 means that the symbol
    // carries no text record. Font 0 is accepted and clears the font.
    if (font == text->font) return 1;
    if (font) font_add_ref(font);
    if (text->font) font_release(text->font);
    text->font = font;
    redraw_if(vp, symbol, redraw);
    return 1;
}

void sym_set_text_color_default(Viewport* vp, Symbol* symbol, Colour colour, int redraw) {
    if (!symbol) return;
    // There is no test for an equal colour, so a requested redraw takes place even when nothing
    // changed.
    symbol->text_colour = colour;
    redraw_if(vp, symbol, redraw);
}

HFONT sym_get_font_default(Symbol* symbol) {
    const TextSymbol* text = textsym_of(symbol);
    return text ? text->font : 0;
}

int sym_outline_point_default(Symbol* symbol, const Rect* segment, Point* out) {
    if (!symbol || !segment || !out) return 0;
    Rect bounds{};
    sym_get_bounds(symbol, &bounds);
    // The crossing is left in the geometry module's last intersection and must be fetched at once,
    // before another intersection test replaces it.
    if (!geom_segment_exit_point(segment, &bounds)) return 0;
    return geom_last_intersection(out);
}

int sym_copy_attributes(Symbol* to, const Symbol* from) {
    if (!to || !from) return 0;
    // Synonym marks describe the target's own role and stay as they were; the submodel mark is not
    // taken over. A selected synonym copied onto a synonym head gives a selected synonym head.
    constexpr std::uint32_t kSynonymBits = SYM_STATE_SYNONYM | SYM_STATE_SYNONYM_HEAD;
    // The kind is replaced first, so the kind tests further down on the target see the source's
    // bits. The target must therefore already have a record of matching layout.
    to->kind = from->kind;
    to->state = (from->state & ~kSynonymBits & ~SYM_STATE_SUBMODEL) | (to->state & kSynonymBits);
    to->bounds = from->bounds;
    to->object = from->object;
    to->object_id = from->object_id;
    to->text_colour = from->text_colour;
    // From here on the class setters are used with no viewport and no redraw; for pen, brush and
    // font the default ones also keep the reference counts right, which a plain field copy would
    // not.
    sym_set_text_color(nullptr, to, from->text_colour, 0);
    sym_set_brush(nullptr, to, from->brush, 0);
    sym_set_pen(nullptr, to, static_cast<std::uintptr_t>(from->pen), 0, 0);
    const TextSymbol* source_text = textsym_of(const_cast<Symbol*>(from));
    if (TextSymbol* text = textsym_of(to); text && source_text) {
        textsym_set_text(to, source_text->text);
        text->alignment = source_text->alignment;
        sym_set_font(nullptr, to, source_text->font, 0);
    }
    // Links and open point lists have a routing word; a closed polygon is excluded. A line keeps
    // its routing in a different record, hence the separate branch, and between a line and a
    // polyline nothing is carried over.
    const bool open_points = (from->kind & SYM_KIND_LINK) ||
                             ((from->kind & SYM_KIND_POINTS) && !(from->kind & SYM_KIND_CLOSED));
    if (open_points && (to->kind & SYM_KIND_POINTS))
        reinterpret_cast<PolySymbol*>(to)->routing = reinterpret_cast<const PolySymbol*>(from)->routing;
    else if (from->type_id == SYM_LINE && to->type_id == SYM_LINE)
        reinterpret_cast<LineSymbol*>(to)->routing = reinterpret_cast<const LineSymbol*>(from)->routing;
    return 1;
}

Symbol* sym_clone_simple(void*, Symbol* symbol, Symbol*, Symbol*, int) {
    // Point-list symbols are refused because their points live in a separate list that this copy
    // would not duplicate.
    if (!symbol || (symbol->kind & SYM_KIND_POINTS)) return nullptr;
    Symbol* copy = sym_create(symbol->type_id, &symbol->bounds);
    if (!copy) return nullptr;
    sym_copy_attributes(copy, symbol);
    // Corner sizes belong to the oval's own record and are not among the shared attributes, so
    // they are copied separately.
    if (symbol->type_id == SYM_OVAL) {
        auto* to = reinterpret_cast<OvalSymbol*>(copy);
        const auto* from = reinterpret_cast<const OvalSymbol*>(symbol);
        to->corner_width = from->corner_width;
        to->corner_height = from->corner_height;
    }
    return copy;
}

void sym_base_ops(SymbolOps* ops) {
    // The whole table is reset first, so this must run before a class adds its own methods, as
    // line_class_ops does; called afterwards it would erase them. The clone slot is not filled
    // here.
    if (!ops) return;
    *ops = SymbolOps{};
    ops->destroy = sym_destroy_default;
    ops->show = sym_show_default;
    ops->hide = sym_hide_default;
    ops->draw = box_draw_rect;
    ops->draw_in_rect = sym_draw_in_rect_default;
    ops->set_pen = sym_set_pen_default;
    ops->set_brush = sym_set_brush_default;
    ops->set_font = sym_set_font_default;
    ops->set_text_color = sym_set_text_color_default;
    ops->get_font = sym_get_font_default;
    ops->draw_selection_frame = sym_draw_selection_frame_default;
    ops->invalidate = sym_invalidate_default;
    ops->get_bounds = sym_get_bounds_default;
    ops->hit_test = sym_hit_test_default;
    ops->meets_rect = sym_meets_rect_default;
    ops->draw_handles = sym_draw_handles_default;
    ops->move_by = sym_move_default;
    ops->transform = sym_transform_default;
    ops->rotate = sym_rotate_default;
    ops->fit_to_text = sym_fit_to_text_default;
    ops->outline_point = sym_outline_point_default;
    ops->undo_save = sym_undo_save_default;
    ops->undo_restore = sym_undo_restore_default;
    ops->undo_discard = sym_undo_discard_default;
}

// ---- Lines ----

void line_draw(Viewport* vp, Symbol* line) {
    if (!vp || !line) return;
    vp_select_pen(vp, line->pen);
    // The raw bounds are used because normalizing would mirror a falling line: (0, 10) to (10, 0)
    // would become (0, 0) to (10, 10).
    const Point a{line->bounds.x0, line->bounds.y0}, b{line->bounds.x1, line->bounds.y1};
    vp_line(vp, &a, &b);
}

void line_draw_handles(Viewport* vp, Symbol* line) {
    if (!vp || !line) return;
    const Point a{line->bounds.x0, line->bounds.y0}, b{line->bounds.x1, line->bounds.y1};
    vp_draw_line_handles(vp, &a, &b);
}

void line_draw_selection_frame(Viewport* vp, Symbol* line, const Rect* rect) {
    if (!vp || !line || !rect) return;
    Rect area = *rect;
    geom_rect_normalize(&area);
    geom_rect_inflate(&area, LINE_FRAME_SLACK, LINE_FRAME_SLACK);
    const Point ends[2] = {{line->bounds.x0, line->bounds.y0}, {line->bounds.x1, line->bounds.y1}};
    for (const Point& end : ends) {
        Rect box{};
        vp_handle_box(vp, &box, &end);
        // Each end is tested by itself, so a long line with one end in the area redraws just that
        // handle.
        if (geom_rects_meet(&box, &area)) vp_draw_handle(vp, &end, 1);
    }
}

int line_hit_test(Viewport* vp, Symbol* line, const Point* point, int* handle, int* part, int handles) {
    // The ends are tried before the body and give handle 0 for the start or 1 for the other end,
    // leaving part unwritten. A hit on the body gives part 1 and leaves handle unwritten.
    if (!line || !point) return 0;
    const Point p1{line->bounds.x0, line->bounds.y0}, p2{line->bounds.x1, line->bounds.y1};
    Rect t{};
    if (vp && handles) {
        vp_handle_box(vp, &t, nullptr);
        Rect big = t;
        // Half the size is added on every side, so a 6 unit box becomes 12 units wide and an end
        // is easier to catch than it looks.
        geom_rect_inflate(&big, geom_rect_width(&t) / 2, geom_rect_height(&t) / 2);
        const Point ends[2] = {p1, p2};
        for (int i = 0; i < 2; ++i) {
            geom_rect_centre_on(&big, &ends[i]);
            if (geom_rect_contains_point(&big, point)) {
                if (handle) *handle = i;
                return 1;
            }
        }
    }
    const Rect segment{p1.x, p1.y, p2.x, p2.y};
    // The box is still empty when there is no viewport or handles were not asked for.
    if (geom_rect_is_empty(&t)) {
        // Without a handle box only points exactly on the segment hit.
        const long long cross = static_cast<long long>(p2.x - p1.x) * (point->y - p1.y) -
                                static_cast<long long>(p2.y - p1.y) * (point->x - p1.x);
        // A zero cross product only proves that the point is on the infinite line; the box limits
        // it to the segment. For (0, 0) to (10, 5), (4, 2) gives 0 and hits, while (12, 6) also
        // gives 0 but lies past the end.
        Rect box = segment;
        geom_rect_normalize(&box);
        if (cross != 0 || !geom_rect_contains_point(&box, point)) return 0;
    } else {
        // A box of the drawn handle size around the point acts as the tolerance, so a thin line
        // can be hit from about half a handle away.
        geom_rect_centre_on(&t, point);
        geom_rect_normalize(&t);
        if (!geom_segment_meets_rect(&segment, &t)) return 0;
    }
    if (part) *part = 1;
    return 1;
}

int line_meets_rect(int flag, Symbol* line, const Rect* rect) {
    if (!flag || !line || !rect) return 0;
    Rect area = *rect;
    geom_rect_normalize(&area);
    // The margin lets a line that runs just along the border of the rect count as meeting it.
    geom_rect_inflate(&area, 1, 1);
    return geom_segment_meets_rect(&line->bounds, &area);
}

void line_class_ops(SymbolOps* ops) {
    // Replaces some of the slots set by sym_base_ops; moving, transforming, pens and the rest stay
    // with the base methods.
    ops->draw = line_draw;
    ops->draw_selection_frame = line_draw_selection_frame;
    ops->hit_test = line_hit_test;
    ops->draw_handles = line_draw_handles;
    ops->clone = sym_clone_simple;
}

// ---- Boxes ----

void box_draw_ellipse(Viewport* vp, Symbol* box) {
    if (!vp || !box) return;
    sym_select_tools(vp, box);
    vp_ellipse(vp, &box->bounds);
    draw_text_of(vp, box);
}

void box_draw_oval(Viewport* vp, Symbol* oval) {
    if (!vp || !oval) return;
    const auto* record = reinterpret_cast<const OvalSymbol*>(oval);
    sym_select_tools(vp, oval);
    vp_round_rect(vp, &oval->bounds, record->corner_width, record->corner_height);
    draw_text_of(vp, oval);
}

int ellipse_hit_test(Viewport* vp, Symbol* box, const Point* point, int* handle, int* part, int handles) {
    // Local results keep the caller's outputs untouched when the rect is hit but the ellipse is
    // not.
    int h = -1, p = -1;
    if (!sym_hit_test_default(vp, box, point, &h, &p, handles)) return 0;
    // Corner handles lie outside the curve, so a handle hit has to be accepted before the ellipse
    // test, which would reject it.
    if (handles && h >= 0) {
        if (handle) *handle = h;
        if (part) *part = p;
        return 1;
    }
    Rect bounds{};
    sym_get_bounds(box, &bounds);
    if (!ellipse_contains_point(&bounds, point)) return 0;
    if (part) *part = 0;
    return 1;
}

int ellipse_outline_point(Symbol* box, const Rect* segment, Point* out) {
    if (!box || !segment || !out) return 0;
    Rect bounds{};
    sym_get_bounds(box, &bounds);
    // The crossing is taken on an ellipse grown by the docking margin, not on the drawn outline.
    geom_rect_inflate(&bounds, ELLIPSE_DOCK_MARGIN, ELLIPSE_DOCK_MARGIN);
    return ellipse_segment_intersection(&bounds, segment, out);
}

namespace {

// Centre and half axes in whole units. The halves include one extra unit, so they are at least 1
// and can be divided by.
struct EllipseShape {
    int cx, cy, a, b;
};

EllipseShape ellipse_of(const Rect* rect) {
    Rect r = *rect;
    geom_rect_normalize(&r);
    // The centre is rounded down and the half axis measured from it to the upper edge: x from 0 to
    // 9 gives cx 4 and a = 9 - 4 + 1 = 6.
    const int cx = (r.x0 + r.x1) >> 1, cy = (r.y0 + r.y1) >> 1;
    return EllipseShape{cx, cy, r.x1 - cx + 1, r.y1 - cy + 1};
}

}  // namespace

int ellipse_contains_point(const Rect* rect, const Point* point) {
    if (!rect || !point || !geom_rect_contains_point(rect, point)) return 0;
    const EllipseShape e = ellipse_of(rect);
    if (e.a <= 2 || e.b <= 2) return 1;  // a thin ellipse is hit anywhere in its rect
    // Offsets are scaled by the half axes, and a sum of squares up to 1 is inside. With centre (4,
    // 4) and both halves 6, (9, 4) gives 0.69 and hits, while the corner (9, 9) gives 1.39 and
    // misses.
    const double v = static_cast<double>(point->y - e.cy) / e.b;
    const double u = static_cast<double>(point->x - e.cx) / e.a;
    return v * v + u * u > 1.0 ? 0 : 1;
}

int ellipse_segment_intersection(const Rect* rect, const Rect* segment, Point* out) {
    if (!rect || !segment || !out) return 0;
    const EllipseShape e = ellipse_of(rect);
    float sx = static_cast<float>(segment->x0), sy = static_cast<float>(segment->y0);
    float ex = static_cast<float>(segment->x1), ey = static_cast<float>(segment->y1);
    // A segment 2048 wide and 1 high is treated as level, one 1000 wide and 1 high is not. The
    // next line does the same for steep segments, which sends them to the vertical branch instead
    // of dividing by a tiny width.
    if (std::fabs(sx - ex) >= kSlantRatio * std::fabs(sy - ey)) ey = sy;
    if (std::fabs(sy - ey) >= kSlantRatio * std::fabs(sx - ex)) ex = sx;
    const float lo_x = std::min(sx, ex), hi_x = std::max(sx, ex);
    const float lo_y = std::min(sy, ey), hi_y = std::max(sy, ey);
    // For a thin ellipse the centre is the answer whatever the segment, even one that does not
    // come near.
    if (e.a <= 2 || e.b <= 2) {
        *out = Point{e.cx, e.cy};
        return 1;
    }
    const float a = static_cast<float>(e.a), b = static_cast<float>(e.b);
    const float cx = static_cast<float>(e.cx), cy = static_cast<float>(e.cy);
    auto outside = [&](float x, float y) {
        const float u = (x - cx) / a, v = (y - cy) / b;
        return u * u + v * v >= 1.0f;
    };
    // Exactly one end must be outside, a point on the curve counting as outside. A segment wholly
    // inside, wholly outside or passing right through gives 0.
    if (outside(sx, sy) == outside(ex, ey)) return 0;
    float x = 0, y = 0;
    if (sx == ex) {
        const float under = a * a - (sx - cx) * (sx - cx);
        if (under < 0) return 0;
        const float r = b * std::sqrt(under) / a;
        y = cy + r;
        // The upper crossing is tried first and the lower one taken if that is off the segment.
        // With centre (4, 4), halves 6 and x = 4 from y 4 down to -10, 10 is out of range and -2
        // is used.
        if (y < lo_y || y > hi_y) y = cy - r;
        x = sx;
    } else {
        const float k = (ey - sy) / (ex - sx);
        // Relative to the centre the line is y = k * x + f. Put into the ellipse equation, this
        // gives the quadratic qa, qb, qc in x. From (4, 4) to (20, 4) with halves 6, k and f are 0
        // and the root is 6, so x is 10.
        const float f = sy - cy - k * (sx - cx);
        const float qa = b * b + a * a * k * k;
        const float qb = 2 * a * a * k * f;
        const float qc = a * a * (f * f - b * b);
        const float d = qb * qb - 4 * qa * qc;
        if (d < 0) return 0;
        x = cx + (-qb + std::sqrt(d)) / (2 * qa);
        // The right-hand root comes first since qa is positive; the other is used when that one is
        // not within the segment.
        if (x < lo_x || x > hi_x) x = cx + (-qb - std::sqrt(d)) / (2 * qa);
        y = f + cy + k * (x - cx);
    }
    // The result and the limits are cut to whole numbers in the same way, so a crossing right at
    // an end still passes. If neither root was on the segment, this last check rejects it and out
    // is not written.
    const int ix = static_cast<int>(x), iy = static_cast<int>(y);
    if (ix < static_cast<int>(lo_x) || ix > static_cast<int>(hi_x) || iy < static_cast<int>(lo_y) ||
        iy > static_cast<int>(hi_y))
        return 0;
    *out = Point{ix, iy};
    return 1;
}
