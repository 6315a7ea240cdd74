// The dispatch layer: every caller reaches a symbol's class operations through these functions,
// which keep the common rules (hidden symbols are not drawn or hit, locked ones not hit or
// selected) and mark every change on the symbol and its owner graph.
#include <cstdlib>

#include "framework/draw/matrix.h"
#include "graph/group.h"
#include "graph/links.h"
#include "graph/sym.h"
#include "graph/viewport.h"

namespace {

// Forwards each request about a symbol to the matching entry of its class's operation table, which
// is looked up anew on each call. Table entries may be null, so a request whose entry is absent
// falls back to shared behaviour or to nothing. Moving to a point ends in sym_move_by, setting
// bounds ends in sym_transform, and fitting to a natural size calls the class's transform
// directly. The symbol's state bits carry selection, locking, hiding and shadow between the
// functions, and drawing a shadow borrows the viewport's matrix for a moment.
const SymbolOps* ops_of(const Symbol* symbol) {
    const SymbolClass* cls = sym_class(symbol);
    return cls ? &cls->ops : nullptr;
}

bool hidden(const Symbol* s) { return (s->state & SYM_STATE_HIDDEN) != 0; }
bool locked(const Symbol* s) { return (s->state & SYM_STATE_LOCKED) != 0; }

}  // namespace

void sym_select(Viewport* vp, Symbol* symbol) {
    const SymbolOps* ops = ops_of(symbol);
    // An already selected symbol is left alone, so handles are drawn once per change of state;
    // sym_deselect makes the same draw_handles call when the bit goes off.
    if (!ops || (symbol->state & SYM_STATE_SELECTED)) return;
    symbol->state |= SYM_STATE_SELECTED;
    if (vp && ops->draw_handles) ops->draw_handles(vp, symbol);
}

void sym_deselect(Viewport* vp, Symbol* symbol) {
    const SymbolOps* ops = ops_of(symbol);
    if (!ops || !(symbol->state & SYM_STATE_SELECTED)) return;
    symbol->state &= ~SYM_STATE_SELECTED;
    if (vp && ops->draw_handles) ops->draw_handles(vp, symbol);
}

void sym_draw_handles(Viewport* vp, Symbol* symbol) {
    const SymbolOps* ops = ops_of(symbol);
    if (vp && ops && ops->draw_handles) ops->draw_handles(vp, symbol);
}

void sym_show(Viewport* vp, Symbol* symbol) {
    const SymbolOps* ops = ops_of(symbol);
    if (!ops) return;
    if (ops->show) ops->show(vp, symbol);
    sym_mark_modified(symbol);
}

void sym_hide(Viewport* vp, Symbol* symbol) {
    const SymbolOps* ops = ops_of(symbol);
    if (!ops) return;
    if (ops->hide) ops->hide(vp, symbol);
    sym_mark_modified(symbol);
}

void sym_lock(Viewport* vp, Symbol* symbol) {
    if (!ops_of(symbol)) return;
    // Deselecting comes before the lock, so a symbol locked here does not keep its selected bit;
    // sym_unlock does not bring the selection back.
    sym_deselect(vp, symbol);
    symbol->state |= SYM_STATE_LOCKED;
    sym_mark_modified(symbol);
}

void sym_unlock(Viewport*, Symbol* symbol) {
    if (!ops_of(symbol)) return;
    symbol->state &= ~SYM_STATE_LOCKED;
    sym_mark_modified(symbol);
}

void sym_set_keep_proportions(Symbol* symbol, int flag) {
    if (!ops_of(symbol)) return;
    if (flag)
        symbol->state |= SYM_STATE_KEEP_PROPORTIONS;
    else
        symbol->state &= ~SYM_STATE_KEEP_PROPORTIONS;
    sym_mark_modified(symbol);
}

void sym_draw(Viewport* vp, Symbol* symbol) {
    const SymbolOps* ops = ops_of(symbol);
    if (!vp || !ops || !ops->draw || hidden(symbol)) return;
    if (sym_has_shadow(symbol)) {
        // The shadow: the symbol again in black, displaced by the shadow offset on the device.
        const Point offset{SYM_SHADOW_OFFSET, -SYM_SHADOW_OFFSET};
        Point device{};
        // The offset is converted as a vector, so the view's scale acts on it and the scroll
        // position does not. The absolute values push the shadow towards larger device coordinates
        // whichever way the axes run: a device vector of (4, -4) or (4, 4) adds 4 to both tx and
        // ty.
        geom_matrix_apply_vector(&device, &offset, &vp->model_to_device);
        const float dx = static_cast<float>(std::abs(device.x));
        const float dy = static_cast<float>(std::abs(device.y));
        vp->model_to_device.tx += dx;
        vp->model_to_device.ty += dy;
        vp_set_all_black(vp, 1);
        ops->draw(vp, symbol);
        vp_set_all_black(vp, 0);
        // The matrix and the black mode are put back before the symbol itself is drawn, which then
        // lands on top of its shadow; whatever is drawn later through this viewport depends on
        // that too.
        vp->model_to_device.tx -= dx;
        vp->model_to_device.ty -= dy;
    }
    ops->draw(vp, symbol);
}

void sym_draw_in_rect(Viewport* vp, Symbol* symbol, const Rect* rect) {
    const SymbolOps* ops = ops_of(symbol);
    if (!vp || !rect || !ops || !ops->draw_in_rect || hidden(symbol)) return;
    ops->draw_in_rect(vp, symbol, rect);
}

void sym_draw_selection_frame(Viewport* vp, Symbol* symbol, const Rect* rect) {
    const SymbolOps* ops = ops_of(symbol);
    if (!vp || !rect || !ops || !ops->draw_selection_frame || hidden(symbol)) return;
    if (!(symbol->state & SYM_STATE_SELECTED)) return;
    ops->draw_selection_frame(vp, symbol, rect);
}

void sym_invalidate(Viewport* vp, Symbol* symbol) {
    const SymbolOps* ops = ops_of(symbol);
    if (vp && ops && ops->invalidate) ops->invalidate(vp, symbol);
}

void sym_invalidate_if_visible(Viewport* vp, Symbol* symbol) {
    if (symbol && !hidden(symbol)) sym_invalidate(vp, symbol);
}

void sym_get_bounds(const Symbol* symbol, Rect* out) {
    if (!symbol || !out) return;
    const SymbolOps* ops = ops_of(symbol);
    if (ops && ops->get_bounds)
        ops->get_bounds(const_cast<Symbol*>(symbol), out);
    else
        *out = symbol->bounds;
}

void sym_get_bounds_with_handles(Viewport* vp, Symbol* symbol, Rect* out) {
    if (!vp || !symbol || !out) return;
    sym_get_bounds(symbol, out);
    // A group counts as marked when one of its members is selected, since that member's handles
    // can stick out of the group's bounds.
    const bool marked = (symbol->state & SYM_STATE_SELECTED) || (sym_is_composite(symbol) && group_has_selected(symbol));
    if (!marked) return;
    Rect box{};
    vp_handle_box(vp, &box, nullptr);
    // Half a handle is added on each side, with 1 more because the division drops a remainder: a
    // box 7 wide gives 7 / 2 + 1 = 4.
    geom_rect_inflate(out, geom_rect_width(&box) / 2 + 1, geom_rect_height(&box) / 2 + 1);
}

int sym_hit_test(Viewport* vp, Symbol* symbol, const Point* point, int* handle, int* part, int handles) {
    const SymbolOps* ops = ops_of(symbol);
    if (!ops || !point || hidden(symbol) || locked(symbol)) return 0;
    // Both answers start at -1, so a class that reports no handle or part, or has no hit_test,
    // leaves -1 in them; the refusals above return without writing to either.
    int h = -1, p = -1;
    const int hit = ops->hit_test ? ops->hit_test(vp, symbol, point, &h, &p, handles) : 0;
    if (handle) *handle = h;
    if (part) *part = p;
    return hit;
}

int sym_dock_hit_test(Viewport* vp, Symbol* symbol, Symbol* link, Point* point) {
    const SymbolOps* ops = ops_of(symbol);
    if (!ops || !point || hidden(symbol) || locked(symbol)) return 0;
    if (ops->dock_hit_test) return ops->dock_hit_test(vp, symbol, link, point);
    // Without a docking test of its own, the class is asked for a plain hit with handles off;
    // which part was hit is dropped, and the point stays as given.
    int h = -1, p = -1;
    return ops->hit_test ? ops->hit_test(vp, symbol, point, &h, &p, 0) : 0;
}

int sym_meets_rect(Viewport* vp, Symbol* symbol, const Rect* rect) {
    const SymbolOps* ops = ops_of(symbol);
    if (!vp || !rect || !ops || !ops->meets_rect || hidden(symbol)) return 0;
    return ops->meets_rect(vp, symbol, rect);
}

int sym_inside_rect(Viewport* vp, Symbol* symbol, const Rect* rect) {
    if (!vp || !rect || !ops_of(symbol) || hidden(symbol) || locked(symbol)) return 0;
    Rect bounds{};
    sym_get_bounds(symbol, &bounds);
    return geom_rect_contains_rect(rect, &bounds);
}

void sym_move_by(Viewport* vp, Symbol* symbol, int dx, int dy, int redraw) {
    const SymbolOps* ops = ops_of(symbol);
    if (!ops) return;
    if (ops->move_by) ops->move_by(vp, symbol, dx, dy, redraw);
    sym_mark_modified(symbol);
}

void sym_move_to(Viewport* vp, Symbol* symbol, const Point* point, int redraw) {
    if (!ops_of(symbol) || !point) return;
    Rect bounds{};
    sym_get_bounds(symbol, &bounds);
    Point centre{};
    geom_rect_centre(&centre, &bounds);
    // The displacement runs from the centre of the current bounds: a symbol spanning x 10 to 30
    // sent to x 50 moves by 50 - 20 = 30. A zero displacement stops here, because sym_move_by
    // would mark the symbol modified even for that.
    const int dx = point->x - centre.x, dy = point->y - centre.y;
    if (dx || dy) sym_move_by(vp, symbol, dx, dy, redraw);
}

void sym_transform(Viewport* vp, Symbol* symbol, const Matrix* m, int redraw) {
    const SymbolClass* cls = sym_class(symbol);
    if (!cls || !m) return;
    // Non-zero b or c means that the matrix turns or shears. A class whose points can't be
    // transformed is then only moved: if its centre (100, 0) is carried to (0, 100), it shifts by
    // (-100, 100) and keeps its size. Pure scaling and shifting go to the class's transform.
    if ((m->b != 0.0f || m->c != 0.0f) && !cls->transforms_points && cls->ops.move_by) {
        // A shape that can't turn follows the transformation with its centre only.
        Point centre{}, moved{};
        geom_rect_centre(&centre, &symbol->bounds);
        geom_matrix_apply_point(&moved, &centre, m);
        cls->ops.move_by(vp, symbol, moved.x - centre.x, moved.y - centre.y, redraw);
    } else if (cls->ops.transform) {
        cls->ops.transform(vp, symbol, m, redraw);
    }
    sym_mark_modified(symbol);
}

void sym_set_bounds(Viewport* vp, Symbol* symbol, const Rect* rect, int redraw) {
    if (!ops_of(symbol) || !rect) return;
    Matrix m{};
    // The matrix maps the stored bounds, not those from sym_get_bounds, onto the rectangle: taking
    // x from 0..100 to 50..250 means a scale of 2 and a shift of 50.
    geom_matrix_rect_to_rect(&m, &symbol->bounds, rect);
    sym_transform(vp, symbol, &m, redraw);
}

void sym_rotate(Viewport* vp, Symbol* symbol, const Point* centre, float degrees, int redraw) {
    const SymbolOps* ops = ops_of(symbol);
    if (!ops || !centre) return;
    if (ops->rotate) ops->rotate(vp, symbol, centre, degrees, redraw);
    sym_mark_modified(symbol);
}

namespace {

// Transforms the symbol's bounds onto the rect the class answered.
void fit_to(Viewport* vp, Symbol* symbol, int (*size)(Viewport*, Symbol*, Rect*)) {
    const SymbolOps* ops = ops_of(symbol);
    if (!ops || !size || !ops->transform) return;
    // The rectangle starts as the present bounds, so a size function may change just the sides it
    // cares about; answering 0 leaves the symbol untouched and unmarked.
    Rect rect = symbol->bounds;
    if (!size(vp, symbol, &rect)) return;
    Matrix m{};
    geom_matrix_rect_to_rect(&m, &symbol->bounds, &rect);
    ops->transform(vp, symbol, &m, 1);
    sym_mark_modified(symbol);
}

}  // namespace

void sym_fit_natural_size(Viewport* vp, Symbol* symbol) {
    const SymbolOps* ops = ops_of(symbol);
    if (vp && ops) fit_to(vp, symbol, ops->natural_size);
}

void sym_fit_to_text(Viewport* vp, Symbol* symbol, int flag) {
    const SymbolOps* ops = ops_of(symbol);
    if (ops && ops->fit_to_text) ops->fit_to_text(vp, symbol, flag);
}

// The base fit_to_text: the class's natural size with its text.
void sym_fit_to_text_default(Viewport* vp, Symbol* symbol, int) {
    const SymbolOps* ops = ops_of(symbol);
    if (vp && ops) fit_to(vp, symbol, ops->natural_size_with_text);
}

int sym_outline_point(Symbol* symbol, const Rect* segment, Point* out) {
    const SymbolOps* ops = ops_of(symbol);
    if (!ops || !segment || !out || !ops->outline_point) return 0;
    return ops->outline_point(symbol, segment, out);
}

int sym_set_pen(Viewport* vp, Symbol* symbol, std::uintptr_t value, int component, int redraw) {
    const SymbolOps* ops = ops_of(symbol);
    if (!ops || !ops->set_pen) return 0;
    // The component tells the class how to read the value. What counts as a change is also the
    // class's decision, and a 0 keeps the symbol and its graph unmarked.
    const int changed = ops->set_pen(vp, symbol, value, component, redraw);
    if (changed) sym_mark_modified(symbol);
    return changed;
}

int sym_set_brush(Viewport* vp, Symbol* symbol, HBRUSH brush, int redraw) {
    const SymbolOps* ops = ops_of(symbol);
    if (!ops || !ops->set_brush) return 0;
    const int changed = ops->set_brush(vp, symbol, brush, redraw);
    if (changed) sym_mark_modified(symbol);
    return changed;
}

int sym_set_font(Viewport* vp, Symbol* symbol, HFONT font, int redraw) {
    const SymbolOps* ops = ops_of(symbol);
    if (!ops || !ops->set_font) return 0;
    const int changed = ops->set_font(vp, symbol, font, redraw);
    if (changed) sym_mark_modified(symbol);
    return changed;
}

void sym_set_text_color(Viewport* vp, Symbol* symbol, Colour colour, int redraw) {
    const SymbolOps* ops = ops_of(symbol);
    if (!ops) return;
    // This entry answers nothing, so the symbol is marked without knowing whether the colour
    // differs.
    if (ops->set_text_color) ops->set_text_color(vp, symbol, colour, redraw);
    sym_mark_modified(symbol);
}

void sym_refresh_from_class(Viewport* vp, Symbol* symbol, int redraw) {
    const SymbolOps* ops = ops_of(symbol);
    if (!ops || !ops->refresh_formats) return;
    if (!ops->refresh_formats(vp, symbol)) return;
    sym_mark_modified(symbol);
    if (redraw && vp) sym_invalidate_if_visible(vp, symbol);
}

HFONT sym_get_font(Symbol* symbol) {
    const SymbolOps* ops = ops_of(symbol);
    return ops && ops->get_font ? ops->get_font(symbol) : 0;
}

Symbol* sym_clone(void* context, Symbol* symbol, Symbol* new_source, Symbol* new_target, int flag) {
    const SymbolOps* ops = ops_of(symbol);
    // The class's copyable flag is not tested here; sym_is_copyable answers for both the flag and
    // the entry, so it is the one to ask first.
    if (!context || !ops || !ops->clone) return nullptr;
    return ops->clone(context, symbol, new_source, new_target, flag);
}

int sym_is_copyable(const Symbol* symbol) {
    const SymbolClass* cls = sym_class(symbol);
    return cls && cls->copyable && cls->ops.clone ? 1 : 0;
}

namespace {

int end_centre(const Symbol* link, bool source, Point* out) {
    PoolHandle s = 0, t = 0;
    // Ends are pool handles, not pointers, so they are resolved anew; when the link yields none or
    // the handle finds no symbol, the answer is 0 and the output is not written.
    if (!sym_link_ends(link, &s, &t)) return 0;
    const Symbol* end = sym_from_id(source ? s : t);
    if (!end) return 0;
    Rect bounds{};
    sym_get_bounds(end, &bounds);
    return geom_rect_centre(out, &bounds);
}

}  // namespace

int sym_link_start_point(void* context, Symbol* link, Point* out) {
    const SymbolOps* ops = ops_of(link);
    if (!context || !ops || !out || !(link->kind & SYM_KIND_LINK)) return 0;
    if (ops->link_start_point) return ops->link_start_point(context, link, out);
    return end_centre(link, true, out);
}

int sym_link_end_point(void* context, Symbol* link, Point* out) {
    const SymbolOps* ops = ops_of(link);
    if (!context || !ops || !out || !(link->kind & SYM_KIND_LINK)) return 0;
    if (ops->link_end_point) return ops->link_end_point(context, link, out);
    return end_centre(link, false, out);
}

int sym_undo_save(Symbol* symbol, int operation) {
    const SymbolOps* ops = ops_of(symbol);
    return ops && ops->undo_save ? ops->undo_save(symbol, operation) : 0;
}

int sym_undo_restore(Viewport* vp, Symbol* symbol, int operation, int redraw) {
    const SymbolOps* ops = ops_of(symbol);
    return ops && ops->undo_restore ? ops->undo_restore(vp, symbol, operation, redraw) : 0;
}

void sym_undo_discard(Graph* owner, Symbol* symbol, int operation) {
    const SymbolOps* ops = ops_of(symbol);
    if (ops && ops->undo_discard) ops->undo_discard(owner, symbol, operation);
}

int sym_has_shadow(const Symbol* symbol) {
    if (!symbol) return 0;
    if (!sym_is_composite(symbol)) return (symbol->state & SYM_STATE_SHADOW) ? 1 : 0;
    // A composite has a shadow when all its children have one, nested groups included, so one bare
    // child gives 0 and a group without children gives 1.
    for (Symbol* child : group_snapshot(symbol))
        if (!sym_has_shadow(child)) return 0;
    return 1;
}

namespace {

void set_shadow(Viewport* vp, Symbol* symbol, int redraw, bool on) {
    if (!ops_of(symbol)) return;
    if (sym_is_composite(symbol)) {
        // Handles are taken off before the children change and drawn again afterwards, because the
        // group's bounds can differ once shadows come or go.
        const bool selected = (symbol->state & SYM_STATE_SELECTED) != 0;
        if (selected) sym_deselect(vp, symbol);
        for (Symbol* child : group_snapshot(symbol)) set_shadow(vp, child, redraw, on);
        if (selected) sym_select(vp, symbol);
        sym_mark_modified(symbol);
        return;
    }
    // Returning here keeps a repeated request from transforming the links and marking the graph
    // for nothing.
    if (((symbol->state & SYM_STATE_SHADOW) != 0) == on) return;
    // The area is invalidated while the shadow bit is still set; afterwards the bounds may no
    // longer cover the strip where the shadow was.
    if (!on && redraw && vp) sym_invalidate(vp, symbol);
    Rect before{};
    sym_get_bounds(symbol, &before);
    if (on)
        symbol->state |= SYM_STATE_SHADOW;
    else
        symbol->state &= ~SYM_STATE_SHADOW;
    if (symbol->links) {
        Rect after{};
        sym_get_bounds(symbol, &after);
        // Link ends follow the change of bounds: the matrix carries the old rectangle onto the new
        // one, so one must be measured before the bit changes and the other after.
        Matrix m{};
        geom_matrix_rect_to_rect(&m, &before, &after);
        sym_transform_links(vp, symbol, &m, redraw);
    }
    if (redraw && vp) sym_invalidate_if_visible(vp, symbol);
    sym_mark_modified(symbol);
}

}  // namespace

void sym_add_shadow(Viewport* vp, Symbol* symbol, int redraw) { set_shadow(vp, symbol, redraw, true); }
void sym_remove_shadow(Viewport* vp, Symbol* symbol, int redraw) { set_shadow(vp, symbol, redraw, false); }
