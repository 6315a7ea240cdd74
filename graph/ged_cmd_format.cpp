// The editor window's format commands: shadows, pens, line ends and routing, colours, fonts, font
// styles and text alignment of the selection. Where nothing is selected, the shadow, line-style,
// font and font-style commands change the defaults for new symbols instead.
#include <cstdlib>
#include <cstring>

#include "framework/base/settings.h"
#include "framework/draw/colour.h"
#include "framework/draw/font.h"
#include "framework/draw/gdicache.h"
#include "framework/window/fontdlg.h"
#include "framework/window/menu.h"
#include "graph/arrange.h"
#include "graph/ged_cmd.h"
#include "graph/ged_cmd_ctx.h"
#include "graph/lineend.h"
#include "graph/poly.h"
#include "graph/shapes.h"
#include "graph/sym.h"
#include "graph/symclass.h"
#include "graph/text.h"

namespace {

constexpr int kUndoAddShadow = 8;
constexpr int kUndoRemoveShadow = 9;
constexpr int kPenComponentStyle = 1;
constexpr int kPenComponentColour = 2;
constexpr int kLineEndTemplate = 0;
constexpr std::uint32_t kRoutingStyleBits = 0x3;  // right angles (1), rounded corners (2)
constexpr Colour kDefaultPen = 0x0000FF;
constexpr Colour kDefaultFill = 0xFFFFFF;
constexpr Colour kDefaultText = 0x000000;

// Pen styles of 21162-21167 and text alignments of 21183-21189, in command order.
constexpr std::uintptr_t kPenStyles[] = {7, 1, 2, 3, 4, 5};
constexpr int kAlignments[] = {0x22, 0x01, 0x04, 0x02, 0x10, 0x40, 0x20};
// Font style bits of 21178-21182.
constexpr int kFontStyles[] = {FONT_PLAIN, FONT_BOLD, FONT_ITALIC, FONT_UNDERLINE, FONT_STRIKEOUT};

bool text_bearing(const Symbol* s) { return (s->kind & SYM_KIND_TEXT) != 0; }

// Text-bearing symbols that changed font: fitted to their text with auto adjust, else redrawn.
void refit_or_invalidate(const GedCommandContext& c, Symbol* s) {
    if (c.record->auto_adjust)
        sym_fit_to_text(c.vp, s, 1);
    else
        sym_invalidate_if_visible(c.vp, s);
}

// ---- Shadow, pen, line ends, routing ----

void shadow(const GedCommandContext& c) {
    if (!c.has_selection()) {
        c.record->shadow_new = !c.record->shadow_new;
        ged_copy_display_settings(c.record);
        return;
    }
    ViewBatch batch(c.view);
    c.save_for_undo(c.checked ? kUndoRemoveShadow : kUndoAddShadow);
    graph_for_each(c.graph, c.vp, GF_SELECTED, c.checked ? GA_REMOVE_SHADOW : GA_ADD_SHADOW, nullptr, nullptr);
}

void pen_style(const GedCommandContext& c) {
    if (!c.has_selection()) return;
    c.forget_undo();
    ViewBatch batch(c.view);
    const std::uintptr_t style = kPenStyles[c.id - GED_CMD_PEN_NONE];
    for (Symbol* s : c.selection()) sym_set_pen(c.vp, s, style, kPenComponentStyle, 1);
}

// 21168 none, 21169 at the last point, 21170 a middle mark, 21171 at the first point, 21172 both.
void line_ends(const GedCommandContext& c) {
    if (!c.has_selection()) return;
    c.forget_undo();
    ViewBatch batch(c.view);
    const UINT id = c.id;
    const bool middle = id == GED_CMD_ENDS_MIDDLE;
    const bool first = id == GED_CMD_ENDS_FIRST || id == GED_CMD_ENDS_BOTH;
    const bool last = id == GED_CMD_ENDS_LAST || id == GED_CMD_ENDS_BOTH;
    for (Symbol* s : c.selection()) {
        // A straight line takes decorations once it is a two-point polyline.
        if (s->type_id == SYM_LINE && id != GED_CMD_ENDS_NONE) s = graph_line_to_polyline(s, c.graph);
        if (s->type_id != SYM_POLYLINE && s->type_id != SYM_LINK) continue;
        PolySymbol* line = poly_open(s);
        if (!line) continue;
        sym_invalidate(c.vp, s);
        if (!middle) lineend_remove_middle(s);
        if (!first) lineend_remove_start(s);
        if (!last) lineend_remove_end(s);
        if (middle && !line->middle_mark) lineend_set_middle(s, kLineEndTemplate);
        if (first && !line->start_end) lineend_set_start(s, kLineEndTemplate);
        if (last && !line->end_end) lineend_set_end(s, kLineEndTemplate);
        sym_invalidate_if_visible(c.vp, s);
    }
}

// A straight line made horizontal when it is wider than high, else vertical, through the mean of
// its ends (rounded down).
void straighten_line(Rect& ends) {
    const long long w = std::llabs(static_cast<long long>(ends.x1) - ends.x0);
    const long long h = std::llabs(static_cast<long long>(ends.y1) - ends.y0);
    auto mean = [](int a, int b) {
        const long long sum = static_cast<long long>(a) + b;
        return static_cast<int>(sum >= 0 ? sum / 2 : -((-sum + 1) / 2));
    };
    if (w > h)
        ends.y0 = ends.y1 = mean(ends.y0, ends.y1);
    else
        ends.x0 = ends.x1 = mean(ends.x0, ends.x1);
}

void line_style(const GedCommandContext& c) {
    const UINT other = c.id == GED_CMD_RIGHT_ANGLES ? GED_CMD_ROUNDED : GED_CMD_RIGHT_ANGLES;
    menu_toggle_check(c.menu, c.id);
    const bool now_checked = !c.checked;
    if (now_checked) menu_uncheck(c.menu, other);
    const std::uint32_t style = now_checked ? (c.id == GED_CMD_RIGHT_ANGLES ? 1u : 2u) : 0u;
    if (!c.has_selection()) {
        c.record->line_style = static_cast<std::int32_t>(style);
        settings_set_int("LineStyle", static_cast<LONG>(style));
        return;
    }
    c.forget_undo();
    ViewBatch batch(c.view);
    for (Symbol* s : c.selection()) {
        if (PolySymbol* line = poly_open(s)) {
            sym_invalidate(c.vp, s);
            line->routing = (line->routing & ~kRoutingStyleBits) | style;
            poly_update_decorations(s);
            sym_mark_modified(s);
        } else if (s->type_id == SYM_LINE && c.id == GED_CMD_RIGHT_ANGLES) {
            sym_invalidate(c.vp, s);
            straighten_line(s->bounds);
            reinterpret_cast<LineSymbol*>(s)->routing = style;
            sym_mark_modified(s);
        } else {
            continue;
        }
        sym_invalidate_if_visible(c.vp, s);
    }
}

// ---- Colours ----

// The colour dialog, starting from the last selected child's colour (or the fallback): 1 when a
// colour was chosen for a selection.
template <typename ColourOf>
bool choose_colour(const GedCommandContext& c, Colour fallback, ColourOf colour_of, Colour* out) {
    const std::vector<Symbol*> selected = c.selection();
    *out = selected.empty() ? fallback : colour_of(selected.back());
    return color_choose(c.window, out) && !selected.empty();
}

void pen_colour(const GedCommandContext& c) {
    Colour colour = 0;
    if (!choose_colour(c, kDefaultPen, [](Symbol* s) { return gdi_pen_color(s->pen); }, &colour)) return;
    c.forget_undo();
    ViewBatch batch(c.view);
    for (Symbol* s : c.selection()) sym_set_pen(c.vp, s, colour, kPenComponentColour, 1);
}

void fill_colour(const GedCommandContext& c) {
    Colour colour = 0;
    if (!choose_colour(c, kDefaultFill, [](Symbol* s) { return gdi_brush_color(s->brush); }, &colour)) return;
    c.forget_undo();
    HBRUSH brush = gdi_brush_get(0, colour, 0);
    if (!brush) return;
    {
        ViewBatch batch(c.view);
        for (Symbol* s : c.selection()) sym_set_brush(c.vp, s, brush, 1);
    }
    gdi_brush_release(brush);  // the symbols hold references of their own
}

void text_colour(const GedCommandContext& c) {
    Colour colour = 0;
    if (!choose_colour(c, kDefaultText, [](Symbol* s) { return s->text_colour; }, &colour)) return;
    c.forget_undo();
    ViewBatch batch(c.view);
    for (Symbol* s : c.selection()) sym_set_text_color(c.vp, s, colour, 1);
}

// ---- Fonts ----

bool same_font(const FontSpec& a, const FontSpec& b) {
    return a.size == b.size && a.style == b.style && std::strcmp(a.face, b.face) == 0;
}

// The font the dialog starts from: the selection's common font, a blank one when the selected
// texts differ, the default text font when none of them has a font.
FontSpec starting_font(const GedCommandContext& c) {
    FontSpec spec{};
    bool found = false;
    for (Symbol* s : c.selection()) {
        TextSymbol* text = textsym_of(s);
        FontSpec own{};
        if (!text || !text->font || !font_spec_of(text->font, &own)) continue;
        if (!found) {
            spec = own;
            found = true;
        } else if (!same_font(spec, own)) {
            return FontSpec{};
        }
    }
    if (!found) font_default_text_spec(&spec);
    return spec;
}

void font(const GedCommandContext& c) {
    const FontSpec initial = starting_font(c);
    if (!fontdlg_run(c.window, &initial)) return;
    FontSpec chosen{};
    if (!font_last_chosen(&chosen)) return;
    if (!c.has_selection()) {
        font_set_default_text(&chosen);
        return;
    }
    c.forget_undo();
    HFONT f = font_get(&chosen);
    if (!f) return;
    ViewBatch batch(c.view);
    for (Symbol* s : c.selection()) {
        if (!text_bearing(s)) continue;
        graph::textsym_set_font(s, f);
        refit_or_invalidate(c, s);
    }
}

// The style with the bit set or cleared; plain (1) is given up by any other style bit.
int restyled(int style, int bit, bool set) { return set ? (style & ~FONT_PLAIN) | bit : (style & ~FONT_PLAIN) & ~bit; }

void font_style(const GedCommandContext& c) {
    const int bit = kFontStyles[c.id - GED_CMD_PLAIN];
    const bool set = !c.checked;
    const bool plain = c.id == GED_CMD_PLAIN;
    if (plain && c.checked) return;
    if (!c.has_selection()) {
        FontSpec spec{};
        font_default_text_spec(&spec);
        spec.style = plain ? FONT_PLAIN : restyled(spec.style, bit, set);
        font_set_default_text(&spec);
        return;
    }
    c.forget_undo();
    ViewBatch batch(c.view);
    for (Symbol* s : c.selection()) {
        TextSymbol* text = textsym_of(s);
        if (!text) continue;
        FontSpec own{};
        if (!text->font || !font_spec_of(text->font, &own)) font_default_text_spec(&own);
        textsym_set_font_style(c.vp, s, plain ? FONT_PLAIN : restyled(own.style, bit, set), 0);
        refit_or_invalidate(c, s);
    }
}

void alignment(const GedCommandContext& c) {
    if (!c.has_selection()) return;
    c.forget_undo();
    ViewBatch batch(c.view);
    const int align = kAlignments[c.id - GED_CMD_ALIGN_TEXT_CENTRED];
    for (Symbol* s : c.selection())
        if (text_bearing(s)) textsym_set_alignment(c.vp, s, align, 1);
}

}  // namespace

int ged_format_command(const GedCommandContext& c) {
    const UINT id = c.id;
    if (id == GED_CMD_SHADOW) shadow(c);
    else if (id >= GED_CMD_PEN_NONE && id <= GED_CMD_PEN_DASH_DOT_DOT) pen_style(c);
    else if (id >= GED_CMD_ENDS_NONE && id <= GED_CMD_ENDS_BOTH) line_ends(c);
    else if (id == GED_CMD_RIGHT_ANGLES || id == GED_CMD_ROUNDED) line_style(c);
    else if (id == GED_CMD_PEN_COLOUR) pen_colour(c);
    else if (id == GED_CMD_FILL_COLOUR) fill_colour(c);
    else if (id == GED_CMD_FONT) font(c);
    else if (id >= GED_CMD_PLAIN && id <= GED_CMD_STRIKE_OUT) font_style(c);
    else if (id >= GED_CMD_ALIGN_TEXT_CENTRED && id <= GED_CMD_ALIGN_TEXT_CENTRE_DOWN) alignment(c);
    else if (id == GED_CMD_TEXT_COLOUR) text_colour(c);
    else return 0;
    return 1;
}
