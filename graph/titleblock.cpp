// The title block: its class, creation, drawing and natural size from the model's fields.
#include "graph/titleblock.h"

#include <algorithm>
#include <cstring>

#include "framework/base/datetime.h"
#include "framework/draw/dctext.h"
#include "framework/draw/font.h"
#include "graph/edwin_access.h"
#include "graph/graphdoc.h"
#include "graph/group.h"
#include "graph/shapes.h"
#include "graph/sym.h"
#include "graph/symclass.h"
#include "graph/text.h"
#include "graph/view.h"
#include "graph/viewport.h"
#include "model/object.h"
#include "platform/gdi/gdi.h"

namespace {

// The heading is centred between the frame's sides, while the rows start at a left edge that
// titlesym_draw computes. Both put the text at the top of its box, so spare height falls below it.
constexpr int kHeadingFlags = TEXT_CENTER | TEXT_TOP | TEXT_SINGLE_LINE;
constexpr int kRowFlags = TEXT_LEFT | TEXT_TOP | TEXT_SINGLE_LINE;
constexpr int kRowGap = 240;       // from the line above a row to the bottom of its text, less its height
constexpr int kRowTop = 120;       // from the line above a row to the top of its text
constexpr int kMargin = 500;       // of the labels and values from the frame's sides
constexpr int kCellGap = 250;      // each side of a vertical line of the bottom row
constexpr int kEmptyAuthor = 1500; // cells of empty texts
constexpr int kEmptyVersion = 400;
constexpr int kEmptyDate = 800;
// Height beyond the four text heights in titlesym_natural_size: the heading and the three rows
// each take kRowGap, 4 x 240 = 960, which leaves 75 units over. A change of kRowGap must be
// carried over here.
constexpr int kExtraHeight = 1035;
// Equals both the two side margins (2 x 500) and the four kCellGap spaces around the two dividers
// (4 x 250), so titlesym_natural_size adds it twice for the bottom row and once for the others.
constexpr int kExtraWidth = 1000;

// The model shown by the editor window named as the viewport's owner.
Model* model_of(Viewport* vp) {
    return vp ? edwin_model(edwin_record_of(vp->owner_window)) : nullptr;
}

// Drawing and sizing both take their font from here, so a block without a font of its own is
// measured with the same default font it is drawn with.
HFONT font_of(Symbol* symbol) {
    const TextSymbol* text = textsym_of(symbol);
    return text && text->font ? text->font : font_default_text();
}

// Binds the viewport and font so that titlesym_draw and titlesym_natural_size measure alike; a
// different measure in one of them would make the fitted frame disagree with the drawn rows.
struct Measure {
    Viewport* vp;
    HFONT font;
    int width(const char* text) const {
        int w = 0, h = 0;
        vp_text_extent_unscaled(vp, font, text, &w, &h);
        return w;
    }
    int height(const char* text) const { return vp_text_height_unscaled(vp, font, text); }
    int width_or(const char* text, int empty) const { return *text ? width(text) : empty; }
};

// The model's modification date, or its creation date; empty when it has neither.
void date_of(const Model* m, char (&out)[TIME_TEXT_SIZE]) {
    out[0] = '\0';
    const TimeValue t = m->modified ? m->modified : m->created;
    if (t) time_format_date(out, t);
}

// The widest of the three row labels sets one column, so the separators and values of all the rows
// line up. The version label is left out because it sits inside the bottom row.
int label_width(const Measure& m) {
    return std::max({m.width(TITLE_LABEL_PROJECT), m.width(TITLE_LABEL_MODEL), m.width(TITLE_LABEL_AUTHOR)});
}

// Draws the text in the columns x0..x1 (limited to the frame) between the row's y limits.
void text_in(Viewport* vp, const Rect& frame, int x0, int x1, int y0, int y1, const char* text, int flags) {
    // With frame.x1 = 5000, the columns 4800..5600 become 4800..5000, and a column starting beyond
    // 5000 shrinks to zero width at the frame's side.
    const Rect box{std::min(x0, frame.x1), y0, std::min(x1, frame.x1), y1};
    vp_draw_text(vp, &box, text, -1, flags);
}

void line_across(Viewport* vp, const Rect& frame, int y) {
    const Point from{frame.x0, y}, to{frame.x1, y};
    vp_line(vp, &from, &to);
}

}  // namespace

int titlesym_register_class() {
    SymbolClass cls;
    symclass_init_defaults(&cls);
    cls.type_id = SYM_TITLE_BLOCK;
    std::strcpy(cls.name, "Symbole Titre");
    // The instance must be a whole TextSymbol: creation casts the new symbol to that type and
    // stores a font in it.
    cls.instance_size = sizeof(TextSymbol);
    cls.copyable = 1;
    cls.ops.before_destroy = titlesym_before_destroy;
    cls.ops.draw = titlesym_draw;
    cls.ops.natural_size = titlesym_natural_size;
    // The block holds no text of its own, so both size operations give the same answer, read from
    // the model.
    cls.ops.natural_size_with_text = titlesym_natural_size;
    cls.ops.clone = titlesym_clone;
    return symclass_register(&cls);
}

Symbol* titlesym_create(GraphWindowRecord* record, const Rect* rect) {
    if (!record || !edwin_model(record)) return nullptr;
    Viewport* vp = edwin_viewport(record);
    Rect where{};
    if (rect) {
        where = *rect;
    } else if (vp) {
        // A rectangle without extent at the centre of the view marks the block as still to be
        // sized; the test at the end of this function picks it up.
        Point centre{};
        geom_rect_centre(&centre, &vp->model_window);
        where = {centre.x, centre.y, centre.x, centre.y};
    }
    Symbol* symbol = sym_create_text_bearing(SYM_TITLE_BLOCK, &where, 0);
    if (!symbol) return nullptr;
    auto* text = reinterpret_cast<TextSymbol*>(symbol);
    text->font = font_default_text();
    // This is the reference that titlesym_before_destroy gives back.
    font_add_ref(text->font);
    if (edwin_shadow_for_new(record)) sym_add_shadow(nullptr, symbol, 0);
    // Only a rectangle empty in both directions is replaced by the natural size. Without a
    // viewport the sizing returns 0 and the bounds stay empty.
    if (where.x0 == where.x1 && where.y0 == where.y1) titlesym_natural_size(vp, symbol, &symbol->bounds);
    return symbol;
}

Symbol* titlesym_clone(void* context, Symbol* symbol, Symbol*, Symbol*, int) {
    if (!symbol) return nullptr;
    // The context must be the record of the window that receives the copy. The copy is made like a
    // new block, so it fails when that window shows no model.
    Symbol* copy = titlesym_create(static_cast<GraphWindowRecord*>(context), &symbol->bounds);
    if (copy) sym_copy_attributes(copy, symbol);
    return copy;
}

void titlesym_before_destroy(Symbol* symbol) {
    TextSymbol* text = textsym_of(symbol);
    if (!text) return;
    font_release(text->font);
    text->font = 0;
}

void titlesym_draw(Viewport* vp, Symbol* symbol) {
    const Model* model = model_of(vp);
    if (!symbol || !model) return;
    // Works on a copy, so normalizing the corners leaves the symbol's stored bounds as they are.
    Rect r = symbol->bounds;
    geom_rect_normalize(&r);
    sym_select_tools(vp, symbol);
    vp_round_rect(vp, &r, 0, 0);
    // Leaves before the font is selected, so there is nothing to restore. Each exit after
    // vp_select_font must call vp_restore_font.
    if (vp_is_all_black(vp)) return;  // the shadow is the frame alone

    const Measure m{vp, font_of(symbol)};
    vp_select_font(vp, m.font);
    vp_set_text_color(vp, symbol->text_colour);
    vp_set_bk_mode(vp, TRANSPARENT);
    const int ht = m.height(model->label);
    // The y axis grows upward, so rows are laid out from r.y1 down. For a frame 0..1000 and a text
    // height of 300 the line falls at 1000 - 240 - 300 = 460; for a frame 0..500 it would be -40
    // and is held at 0, leaving the heading alone.
    const int heading_bottom = std::max(r.y1 - kRowGap - ht, r.y0);
    text_in(vp, r, r.x0, r.x1, heading_bottom, r.y1 - kRowTop, model->label, kHeadingFlags);
    if (heading_bottom <= r.y0) {
        vp_restore_font(vp);
        return;
    }
    line_across(vp, r, heading_bottom);

    const int wl = label_width(m);
    const int hl = m.height(TITLE_LABEL_PROJECT);
    const int wc = m.width(TITLE_SEPARATOR);
    const int label_x = r.x0 + kMargin;
    const int value_x = label_x + wl + wc;
    // One row below the line at top: its label, the separator and its value.
    const auto row = [&](int top, int bottom, const char* label, const char* value, int value_end) {
        text_in(vp, r, label_x, label_x + wl, bottom, top - kRowTop, label, kRowFlags);
        text_in(vp, r, label_x + wl, value_x, bottom, top - kRowTop, TITLE_SEPARATOR, kRowFlags);
        text_in(vp, r, value_x, value_end, bottom, top - kRowTop, value, kRowFlags);
    };
    int top = heading_bottom;
    const struct {
        const char* label;
        const char* value;
    } rows[] = {{TITLE_LABEL_PROJECT, model->project_name}, {TITLE_LABEL_MODEL, model->name}};
    for (const auto& line : rows) {
        // A project or model row that does not fit whole is dropped with everything below it,
        // unlike the heading and the bottom row, which are squeezed.
        const int bottom = top - kRowGap - hl;
        if (bottom < r.y0) {
            vp_restore_font(vp);
            return;
        }
        row(top, bottom, line.label, line.value, r.x1 - kMargin);
        line_across(vp, r, bottom);
        top = bottom;
    }

    // The bottom row, squeezed to the frame: author, version and date cells between lines.
    const int bottom = std::max(top - kRowGap - hl, r.y0);
    // The author's cell ends where its text ends, not at the right margin, because the version and
    // date follow on the same row.
    int x = value_x + m.width_or(model->author, kEmptyAuthor);
    row(top, bottom, TITLE_LABEL_AUTHOR, model->author, x);
    const auto divider = [&](int at) {
        // In a narrow frame a divider on or past the right side is left out; text_in clips the
        // cells in the same way.
        if (at >= r.x1) return;
        const Point from{at, top}, to{at, r.y0};
        vp_line(vp, &from, &to);
    };
    x += kCellGap;
    divider(x);
    x += kCellGap;
    const int wv = m.width(TITLE_LABEL_VERSION);
    text_in(vp, r, x, x + wv, bottom, top - kRowTop, TITLE_LABEL_VERSION, kRowFlags);
    x += wv;
    const int version_end = x + m.width_or(model->version, kEmptyVersion);
    text_in(vp, r, x, version_end, bottom, top - kRowTop, model->version, kRowFlags);
    x = version_end + kCellGap;
    divider(x);
    x += kCellGap;
    char date[TIME_TEXT_SIZE];
    date_of(model, date);
    if (date[0]) text_in(vp, r, x, r.x1 - kMargin, bottom, top - kRowTop, date, kRowFlags);
    vp_restore_font(vp);
}

int titlesym_natural_size(Viewport* vp, Symbol* symbol, Rect* rect) {
    const Model* model = model_of(vp);
    if (!symbol || !rect || !model) return 0;
    const Measure m{vp, font_of(symbol)};
    const int wl = label_width(m);
    const int hl = m.height(TITLE_LABEL_PROJECT);
    const int wc = m.width(TITLE_SEPARATOR);
    char date[TIME_TEXT_SIZE];
    date_of(model, date);
    // One heading and three rows whose labels all have the height of the project label, as
    // titlesym_draw lays them out.
    const int height = m.height(model->label) + 3 * hl + kExtraHeight;
    const int first = std::max(m.width(model->label), wl + wc + std::max(m.width(model->project_name), m.width(model->name)));
    // Adds up the cells in drawing order, with the reserved widths for empty texts. An undated
    // model still gets 800 units for its date, though titlesym_draw then writes nothing there.
    const int second = wl + wc + m.width_or(model->author, kEmptyAuthor) + m.width(TITLE_LABEL_VERSION) +
                       m.width_or(model->version, kEmptyVersion) + m.width_or(date, kEmptyDate) + kExtraWidth;
    geom_rect_set_width(rect, std::max(first, second) + kExtraWidth);
    geom_rect_set_height(rect, height);
    return 1;
}

void titlesym_refresh_all(Model* model) {
    if (!model || !model->diagram) return;
    auto* record = static_cast<GraphWindowRecord*>(model->diagram->window_record);
    ViewRecord* view = edwin_view(record);
    if (!record || !view) return;
    Viewport* vp = &view->viewport;
    const bool fit = edwin_auto_adjust(record) != 0;
    const ViewDrawScope drawing(view);
    // Runs over a snapshot of the children instead of the live list, because fitting a block
    // changes symbols during the loop.
    for (Symbol* child : group_snapshot(graph_symbol(model->diagram))) {
        if (child->type_id != SYM_TITLE_BLOCK) continue;
        if (fit) sym_fit_to_text(vp, child, 1);
        else sym_invalidate_if_visible(vp, child);
    }
}
