// The table symbol: columns, border dragging, drawing, hit testing and the class operations.
#include "graph/table.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "framework/draw/dctext.h"
#include "framework/draw/font.h"
#include "framework/window/wclass.h"
#include "graph/links.h"
#include "graph/shapes.h"
#include "graph/sym.h"
#include "graph/symclass.h"
#include "graph/viewport.h"

namespace {

constexpr int kTitleFlags = TEXT_CENTER | TEXT_VCENTER;  // clipped, on a transparent background
constexpr int kUndoMove = 1;
constexpr int kUndoResize = 2;

// Gives null for a null symbol and for any symbol of another type, which is how the functions
// below refuse foreign symbols without a check of their own. The cast relies on the Symbol header
// being the first member of TableSymbol.
TableSymbol* table_of(Symbol* symbol) {
    return symbol && symbol->type_id == SYM_TABLE ? reinterpret_cast<TableSymbol*>(symbol) : nullptr;
}
const TableSymbol* table_of(const Symbol* symbol) {
    return symbol && symbol->type_id == SYM_TABLE ? reinterpret_cast<const TableSymbol*>(symbol) : nullptr;
}

TableColumn* column(TableSymbol* t, int i) { return static_cast<TableColumn*>(list_at(&t->columns, i)); }
int count(const TableSymbol* t) { return list_count(&t->columns); }

Rect normalised(const Rect& r) {
    Rect out = r;
    geom_rect_normalize(&out);
    return out;
}

// Visits the columns from left to right. The count is read once before the walk, so fn must not
// insert or remove columns.
template <typename Fn>
void each_column(TableSymbol* t, Fn fn) {
    for (int i = 0, n = count(t); i < n; ++i) fn(*column(t, i));
}

// The table's area with its selection handles invalidated before and after a change.
template <typename Change>
void change_area(Viewport* vp, Symbol* symbol, int redraw, Change change) {
    // Only the drawing depends on the viewport and the redraw flag; the change itself is made in
    // either case.
    const bool draw = redraw && vp;
    Rect old{};
    // The old area has to be taken before the change, because afterwards the columns no longer
    // tell where the table was drawn.
    if (draw) sym_get_bounds_with_handles(vp, symbol, &old);
    change();
    if (draw) {
        vp_invalidate_rect(vp, &old);
        sym_invalidate_if_visible(vp, symbol);
    }
}

}  // namespace

// A title height of 0 asks for one measured from the font, which needs a viewport; without one the
// default stays. The new table has no columns yet, and its bounds are the rectangle the first
// column will be placed in.
Symbol* tablesym_create(Viewport* vp, const Rect* rect, void* object, int title_height, HFONT font) {
    if (!rect) return nullptr;
    Symbol* symbol = sym_create(SYM_TABLE, rect);
    TableSymbol* t = table_of(symbol);
    if (!t) {
        if (symbol) graph::sym_destroy(symbol);
        return nullptr;
    }
    symbol->kind |= SYM_KIND_TABLE;
    t->object = object;
    t->title_font = font ? font : font_default_text();
    // This is the table's own reference, for a given font as well as for the default one;
    // tablesym_destroy and tablesym_set_font release it.
    font_add_ref(t->title_font);
    list_init(&t->columns, sizeof(TableColumn), 0, TABLE_COLUMN_GROW_STEP);
    const int height = rect->y1 - rect->y0;
    if (title_height == 0) {
        t->title_height = TABLE_TITLE_HEIGHT_DEFAULT;
        if (vp) tablesym_update_title_height(vp, symbol);
    } else {
        t->title_height = title_height;
    }
    // The title band never exceeds the given rectangle: with a rectangle 1000 high, the default of
    // 1200 becomes 1000.
    t->title_height = std::min(t->title_height, height);
    return symbol;
}

// Places the column at the right edge of its left neighbour, or at the table's left edge for index
// 0. An index below 0 or above the count appends. With bounds starting at x 0, a first column of
// width 5000 spans 0 to 4999 and an appended second one of the same width spans 4999 to 9998. Top
// and bottom come from the table's stored bounds, which are not recomputed here.
int tablesym_insert_column(Symbol* table, const char* title, int width, int index) {
    TableSymbol* t = table_of(table);
    if (!t || !title) return 0;
    const int n = count(t);
    if (index < 0 || index > n) index = n;
    TableColumn c{};
    c.table = t;
    // A title that is too long for the field is cut and still ends with a zero.
    std::snprintf(c.title, sizeof c.title, "%s", title);
    c.rect.x0 = index == 0 ? table->bounds.x0 : column(t, index - 1)->rect.x1;
    c.rect.x1 = c.rect.x0 + width - 1;
    c.rect.y0 = table->bounds.y0;
    c.rect.y1 = table->bounds.y1;
    c.min_width = TABLE_COLUMN_MIN_WIDTH;
    // Gives undo a usable rectangle from the start, so that a restore before any save does not
    // collapse the column to zeros.
    c.saved_rect = c.rect;
    // The columns to the right are moved only once the insertion has succeeded, so a failure
    // leaves the table as it was.
    if (!list_insert_at(&t->columns, index, &c)) return 0;
    // After the insertion the last index is n, the old count, so the loop includes it.
    for (int i = index + 1; i <= n; ++i) tablecol_shift(column(t, i), width, 0);
    return 1;
}

int tablesym_append_column(Symbol* table, const char* title, int width) {
    return tablesym_insert_column(table, title, width, -1);
}

int tablesym_column_count(const Symbol* table) {
    const TableSymbol* t = table_of(table);
    return t ? count(t) : 0;
}

// The table has a single column cursor, so two interleaved walks over the same table would disturb
// each other.
void tablesym_columns_rewind(Symbol* table) {
    if (TableSymbol* t = table_of(table)) list_rewind(&t->columns);
}
TableColumn* tablesym_next_column(Symbol* table) {
    TableSymbol* t = table_of(table);
    return t ? static_cast<TableColumn*>(list_next(&t->columns)) : nullptr;
}
TableColumn* tablesym_prev_column(Symbol* table) {
    TableSymbol* t = table_of(table);
    return t ? static_cast<TableColumn*>(list_prev(&t->columns)) : nullptr;
}
TableColumn* tablesym_current_column(Symbol* table) {
    TableSymbol* t = table_of(table);
    return t ? static_cast<TableColumn*>(list_current(&t->columns)) : nullptr;
}
TableColumn* tablesym_column_at(Symbol* table, int index) {
    TableSymbol* t = table_of(table);
    return t ? column(t, index) : nullptr;
}
void tablesym_set_column_cursor(Symbol* table, int index) {
    if (TableSymbol* t = table_of(table)) list_set_cursor(&t->columns, index);
}

// Moves one edge and carries the columns beyond it along: those after the column for the right
// edge, those before it for the left edge, so dragging a left edge also moves the table's left
// side. Only narrowing is limited. The table's stored bounds stay as they are until
// tablesym_get_bounds runs.
int tablesym_resize_column(Symbol* table, int index, int delta, int right_edge) {
    TableSymbol* t = table_of(table);
    if (!t || delta == 0 || index < 0 || index >= count(t)) return delta;
    TableColumn* c = column(t, index);
    if (right_edge) {
        // For a column from 0 to 5000 with minimum width 3000, a delta of -4000 would put the edge
        // at 1000, so it is cut to 0 + 3000 - 5000 = -2000.
        if (delta < 0 && c->rect.x1 + delta < c->rect.x0 + c->min_width) delta = c->rect.x0 + c->min_width - c->rect.x1;
        if (delta != 0) {
            c->rect.x1 += delta;
            for (int i = index + 1; i < count(t); ++i) tablecol_shift(column(t, i), delta, 0);
        }
    } else {
        // The mirrored case: for the same column from 0 to 5000, a delta of 4000 is cut to 5000 -
        // 0 - 3000 = 2000.
        if (delta > 0 && c->rect.x0 + c->min_width + delta > c->rect.x1) delta = c->rect.x1 - c->rect.x0 - c->min_width;
        if (delta != 0) {
            c->rect.x0 += delta;
            for (int i = 0; i < index; ++i) tablecol_shift(column(t, i), delta, 0);
        }
    }
    return delta;
}

int tablesym_resize_column_redraw(Viewport* vp, Symbol* table, int index, int delta, int right_edge, int redraw) {
    if (!vp || !table_of(table) || delta == 0) return delta;
    // Only the columns that can change are redrawn: from the dragged one to the last for a right
    // edge, from the first to the dragged one for a left edge. The -1 stands for the last column
    // in tablesym_columns_rect.
    const int first = right_edge ? index : 0;
    const int last = right_edge ? -1 : index;
    Rect before{};
    const bool selected = (table->state & SYM_STATE_SELECTED) != 0;
    if (redraw) {
        tablesym_columns_rect(&before, table, first, last);
        // The selection is taken off while the columns still have their old places and put back
        // after the resize, so that the handles follow the new shape.
        if (selected) sym_deselect(vp, table);
    }
    delta = tablesym_resize_column(table, index, delta, right_edge);
    sym_mark_modified(table);
    if (redraw) {
        if (selected) sym_select(vp, table);
        Rect after{}, area{}, box{};
        tablesym_columns_rect(&after, table, first, last);
        // Covers the old and the new extent, so that both the area left behind and the area newly
        // covered are repainted.
        geom_rect_union(&area, &before, &after);
        vp_handle_box(vp, &box, nullptr);
        // Selection handles stick out past the columns by half their size, so the area grows by
        // that much on each side.
        geom_rect_inflate(&area, geom_rect_width(&box) / 2, geom_rect_height(&box) / 2);
        vp_invalidate_rect(vp, &area);
    }
    return delta;
}

// Border 3, for example, is the right edge of the column with index 1. Borders run from 1 to the
// column count plus 1, anything else gives 0.
int tablesym_column_edges(Symbol* table, int border, Point* first, Point* second) {
    TableSymbol* t = table_of(table);
    if (!t || !first || !second || border < 1 || border > count(t) + 1) return 0;
    // Without columns border 1 is accepted but the two points are not written, so the caller must
    // not rely on them.
    if (count(t) == 0) return 1;
    const TableColumn* c = column(t, border == 1 ? 0 : border - 2);
    const int x = border == 1 ? c->rect.x0 : c->rect.x1;
    *first = {x, c->rect.y0};
    *second = {x, c->rect.y1};
    return 1;
}

int tablesym_columns_rect(Rect* out, Symbol* table, int first, int last) {
    if (!out) return 0;
    geom_rect_clear(out);
    TableSymbol* t = table_of(table);
    if (!t || count(t) == 0) return 0;
    const int n = count(t);
    // Any index out of range means the last column, for first as well as for last. If first then
    // lies after last, the result stays the cleared rectangle.
    if (first < 0 || first >= n) first = n - 1;
    if (last < 0 || last >= n) last = n - 1;
    for (int i = first; i <= last; ++i) {
        const Rect r = normalised(column(t, i)->rect);
        geom_rect_union(out, out, &r);
    }
    return 1;
}

// Works from the column cursor onwards, so the caller has to place the cursor first; the walk
// leaves it moved. tablesym_shift_preceding does the same in the other direction.
void tablesym_shift_following(Symbol* table, int dx, int dy) {
    if (!table_of(table) || (dx == 0 && dy == 0)) return;
    while (TableColumn* c = tablesym_next_column(table)) tablecol_shift(c, dx, dy);
}

void tablesym_shift_preceding(Symbol* table, int dx, int dy) {
    if (!table_of(table) || (dx == 0 && dy == 0)) return;
    while (TableColumn* c = tablesym_prev_column(table)) tablecol_shift(c, dx, dy);
}

void tablecol_shift(TableColumn* column, int dx, int dy) {
    if (column) geom_rect_offset(&column->rect, dx, dy);
}

int tablecol_meets_rect(const TableColumn* column, const Rect* rect) {
    if (!column || !rect) return 0;
    // The test needs ordered corners, and a column's own rectangle may have them reversed.
    const Rect r = normalised(column->rect);
    return geom_rects_meet(&r, rect);
}

void tablecol_draw(Viewport* vp, Symbol* table, const TableColumn* column) {
    TableSymbol* t = table_of(table);
    if (!vp || !t || !column) return;
    const Rect& r = column->rect;
    sym_select_own_pen(vp, table);
    // The first corner is repeated at the end, so that four lines between neighbouring points
    // close the frame.
    const Point corners[] = {{r.x0, r.y0}, {r.x0, r.y1}, {r.x1, r.y1}, {r.x1, r.y0}, {r.x0, r.y0}};
    for (int i = 0; i < 4; ++i) vp_line(vp, &corners[i], &corners[i + 1]);
    int h = t->title_height;
    if (h <= 0) return;
    // Model y grows upwards, so the title band hangs from y1: in a column from 0 to 10000 with
    // title height 1200 the line is at 8800. A band as high as the column gets no line, and its
    // height is cut to the column's.
    if (h < r.y1 - r.y0) {
        const Point from{r.x0, r.y1 - h}, to{r.x1, r.y1 - h};
        vp_line(vp, &from, &to);
    } else {
        h = r.y1 - r.y0;
    }
    if (!column->title[0]) return;
    if (t->title_font) vp_select_font(vp, t->title_font);
    vp_set_bk_mode(vp, TRANSPARENT);
    const Rect band{r.x0, r.y1 - h, r.x1, r.y1};
    vp_draw_text(vp, &band, column->title, -1, kTitleFlags);
    if (t->title_font) vp_restore_font(vp);
}

// Measures a single space, so the height depends on the font and not on any title, adds the
// padding and limits the result to the table's height. Without a viewport or a font the present
// height stays.
void tablesym_update_title_height(Viewport* vp, Symbol* table) {
    TableSymbol* t = table_of(table);
    if (!vp || !t || !t->title_font) return;
    const int height = vp_text_height(vp, t->title_font, " ") + TABLE_TITLE_PADDING;
    t->title_height = std::min(height, table->bounds.y1 - table->bounds.y0);
}

// ---- Class operations ----

int tablesym_destroy(Symbol* table) {
    TableSymbol* t = table_of(table);
    if (!t) return 0;
    // The columns and the font reference go first, since they are reached through the record that
    // sym_destroy_default takes over.
    list_clear(&t->columns);
    font_release(t->title_font);
    t->title_font = 0;
    return sym_destroy_default(table);
}

void tablesym_draw(Viewport* vp, Symbol* table) {
    TableSymbol* t = table_of(table);
    if (!vp || !t) return;
    each_column(t, [&](const TableColumn& c) { tablecol_draw(vp, table, &c); });
}

void tablesym_draw_in_rect(Viewport* vp, Symbol* table, const Rect* rect) {
    TableSymbol* t = table_of(table);
    if (!vp || !t || !rect) return;
    each_column(t, [&](const TableColumn& c) {
        if (tablecol_meets_rect(&c, rect)) tablecol_draw(vp, table, &c);
    });
}

// Recomputes the union from the columns and also stores it in the table, so other functions call
// it just to refresh the bounds. Empty columns are skipped. Without any columns the bounds become
// the zero rectangle, so the first column must be inserted before this runs, or the rectangle
// given at creation is lost.
void tablesym_get_bounds(Symbol* table, Rect* out) {
    TableSymbol* t = table_of(table);
    if (!t || !out) return;
    Rect all{};
    each_column(t, [&](const TableColumn& c) {
        if (geom_rect_is_empty(&c.rect)) return;
        const Rect r = normalised(c.rect);
        geom_rect_union(&all, &all, &r);
    });
    table->bounds = all;
    *out = all;
}

// Tests in order of precedence: the selection handles through the default test, then the column
// borders, the top and bottom edges, and last the body. Handle and part are both optional. A
// border is reported as its number in part, an edge as a handle, the body as part 0.
int tablesym_hit_test(Viewport* vp, Symbol* table, const Point* point, int* handle, int* part, int handles) {
    TableSymbol* t = table_of(table);
    if (!t || !point) return 0;
    int found = -1;
    if (sym_hit_test_default(vp, table, point, &found, part, handles)) {
        // A default hit counts only if it found a handle or the caller does not ask for one.
        // Otherwise the table's own tests below decide, as the default test knows nothing of
        // columns.
        if (!handle || found >= 0) {
            if (handle) *handle = found;
            return 1;
        }
        if (part) *part = -1;
    }
    Rect bounds{};
    tablesym_get_bounds(table, &bounds);
    // The handle box centred on the point, widened by half its size on each side.
    Rect box{point->x, point->y, point->x, point->y};
    if (vp) {
        vp_handle_box(vp, &box, point);
        geom_rect_inflate(&box, geom_rect_width(&box) / 2, geom_rect_height(&box) / 2);
    }
    const auto meets = [&](int x0, int y0, int x1, int y1) {
        const Rect segment{x0, y0, x1, y1};
        return geom_segment_meets_rect(&segment, &box) != 0;
    };
    // Borders come before the horizontal edges, so at a corner the column border wins. One test of
    // a column's right edge also serves the left edge of its neighbour.
    for (int border = 1, n = count(t); border <= n + 1; ++border) {
        const int x = border == 1 ? bounds.x0 : column(t, border - 2)->rect.x1;
        if (meets(x, bounds.y0, x, bounds.y1)) {
            if (part) *part = border;
            return 1;
        }
    }
    if (meets(bounds.x0, bounds.y1, bounds.x1, bounds.y1)) {
        if (handle) *handle = 1;
        return 1;
    }
    if (meets(bounds.x0, bounds.y0, bounds.x1, bounds.y0)) {
        if (handle) *handle = 5;
        return 1;
    }
    Rect body = bounds;
    // Without Ctrl only the band under the top takes hold of the body: for y from 0 to 10000 that
    // is 8400 to 10000. With Ctrl the whole body does, and so does a table lower than the band.
    if (!kbd_ctrl_down()) body.y0 = std::max(body.y0, body.y1 - TABLE_HIT_BAND);
    if (geom_rect_contains_point(&body, point)) {
        if (part) *part = 0;
        return 1;
    }
    return 0;
}

int tablesym_set_font(Viewport* vp, Symbol* table, HFONT font, int redraw) {
    TableSymbol* t = table_of(table);
    if (!t) return 0;
    // The new reference is taken before the old one is released, so setting the font the table
    // already has cannot drop its last reference.
    font_add_ref(font);
    font_release(t->title_font);
    t->title_font = font;
    tablesym_update_title_height(vp, table);
    if (vp && redraw) sym_invalidate_if_visible(vp, table);
    return 1;
}

// Without a viewport the columns move all the same, without drawing: a table inside a group that
// is moved or merged must stay with its group.
void tablesym_move_by(Viewport* vp, Symbol* table, int dx, int dy, int redraw) {
    TableSymbol* t = table_of(table);
    if (!t) return;
    change_area(vp, table, redraw, [&] { each_column(t, [&](TableColumn& c) { tablecol_shift(&c, dx, dy); }); });
    // Called to store the moved union in the table's bounds; the local copy is not used.
    Rect bounds{};
    tablesym_get_bounds(table, &bounds);
    if (table->links) sym_move_links(vp, table, dx, dy, redraw);
}

// Transforms each column separately and then joins them again: from the second one on, a column
// keeps its transformed width but starts at its left neighbour's right edge and takes top and
// bottom from the first. Rounding therefore cannot open gaps or make the columns uneven.
void tablesym_transform(Viewport* vp, Symbol* table, const Matrix* matrix, int redraw) {
    TableSymbol* t = table_of(table);
    if (!t || !matrix) return;
    change_area(vp, table, redraw, [&] {
        // A table is never mirrored: its columns keep their order.
        Matrix m = *matrix;
        m.a = std::abs(m.a);
        m.d = std::abs(m.d);
        const TableColumn* previous = nullptr;
        const TableColumn* first = nullptr;
        each_column(t, [&](TableColumn& c) {
            const Rect from = c.rect;
            geom_matrix_apply_rect(&c.rect, &from, &m);
            geom_rect_normalize(&c.rect);
            if (!first) {
                first = &c;
            } else {
                const int width = c.rect.x1 - c.rect.x0;
                // If the neighbour ends at 150 and this column came out as 149 to 298, it becomes
                // 150 to 299.
                c.rect.x0 = previous->rect.x1;
                c.rect.x1 = c.rect.x0 + width;
                c.rect.y0 = first->rect.y0;
                c.rect.y1 = first->rect.y1;
            }
            previous = &c;
        });
        Rect bounds{};
        tablesym_get_bounds(table, &bounds);
    });
    if (table->links) sym_transform_links(vp, table, matrix, redraw);
}

// Keeps one state only: each save overwrites the one before. Operations other than move and resize
// are refused with 0.
int tablesym_undo_save(Symbol* table, int operation) {
    TableSymbol* t = table_of(table);
    if (!t || (operation != kUndoMove && operation != kUndoResize)) return 0;
    sym_get_bounds(table, &table->saved_bounds);
    each_column(t, [](TableColumn& c) { c.saved_rect = c.rect; });
    return 1;
}

int tablesym_undo_restore(Viewport* vp, Symbol* table, int operation, int redraw) {
    TableSymbol* t = table_of(table);
    if (!t || (operation != kUndoMove && operation != kUndoResize)) return 0;
    change_area(vp, table, redraw, [&] {
        // The saved rectangles stay in place, so a second restore gives the same result. The
        // bounds are then recomputed from the columns.
        each_column(t, [](TableColumn& c) { c.rect = c.saved_rect; });
        Rect bounds{};
        tablesym_get_bounds(table, &bounds);
    });
    return 1;
}

// Sets only the operations the table has its own version of; the other entries of the record keep
// their values.
void table_class_ops(SymbolOps* ops) {
    if (!ops) return;
    ops->destroy = tablesym_destroy;
    ops->draw = tablesym_draw;
    ops->draw_in_rect = tablesym_draw_in_rect;
    ops->set_font = tablesym_set_font;
    ops->get_bounds = tablesym_get_bounds;
    ops->hit_test = tablesym_hit_test;
    ops->move_by = tablesym_move_by;
    ops->transform = tablesym_transform;
    ops->undo_save = tablesym_undo_save;
    ops->undo_restore = tablesym_undo_restore;
}
