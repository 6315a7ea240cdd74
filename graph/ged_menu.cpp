// The editor window's menu state: before a menu opens, the check marks and the enabled state of
// the commands follow the selection, the window's display settings and the program-wide flags.
//
// Every "all of them" test compares a count over the selected children with the number of
// selected children, so a mixed selection leaves every item of its group unchecked.
#include <iterator>

#include "framework/draw/font.h"
#include "framework/draw/gdicache.h"
#include "framework/draw/printer.h"
#include "framework/window/frame.h"
#include "framework/window/look3d.h"
#include "framework/window/menu.h"
#include "graph/ged.h"
#include "graph/ged_cmd.h"
#include "graph/graphdoc.h"
#include "graph/group.h"
#include "graph/clip.h"
#include "graph/picfile.h"
#include "graph/prefdlg.h"
#include "graph/ged_delete.h"
#include "graph/ged_dup.h"
#include "graph/palette.h"
#include "graph/tools.h"
#include "graph/gprint.h"
#include "graph/poly.h"
#include "graph/shapes.h"
#include "graph/sym.h"
#include "graph/symclass.h"
#include "graph/text.h"
#include "graph/view.h"
#include "graph/viewport.h"
#include "platform/user/user.h"

namespace {

// Alignment bits counted, and the items that show each alone.
constexpr int kAlignBits[] = {0x01, 0x02, 0x04, 0x10, 0x20, 0x40};

// The counts over the selected children; pens, line ends and font styles are kept by the offset
// of the command that shows them.
struct SelectionCounts {
    int n = 0;  // selected children
    int shadow = 0;
    int text = 0;  // text-bearing
    // Slot 0 is plain and the rest follow kStyleBits, so the command ids from GED_CMD_PLAIN to
    // GED_CMD_STRIKE_OUT must stay consecutive.
    int styles[GED_CMD_STRIKE_OUT - GED_CMD_PLAIN + 1] = {};
    int align[std::size(kAlignBits)] = {};
    int pens[GED_CMD_PEN_DASH_DOT_DOT - GED_CMD_PEN_NONE + 1] = {};
    int ends[GED_CMD_ENDS_BOTH - GED_CMD_ENDS_NONE + 1] = {};
    int route_right_angles = 0, route_rounded = 0;

    // The accessors turn a command id into an index without a range check, so callers pass only
    // ids of the matching group.
    int& style(UINT id) { return styles[id - GED_CMD_PLAIN]; }
    int& pen(UINT id) { return pens[id - GED_CMD_PEN_NONE]; }
    int& end(UINT id) { return ends[id - GED_CMD_ENDS_NONE]; }
    int pen(UINT id) const { return pens[id - GED_CMD_PEN_NONE]; }
    int end(UINT id) const { return ends[id - GED_CMD_ENDS_NONE]; }
    int aligned(int bit) const {
        for (std::size_t i = 0; i < std::size(kAlignBits); ++i)
            if (kAlignBits[i] == bit) return align[i];
        return 0;
    }
};

// The font style bits of 21179-21182.
constexpr int kStyleBits[] = {FONT_BOLD, FONT_ITALIC, FONT_UNDERLINE, FONT_STRIKEOUT};

// A text without a font, or whose font gives no spec, counts with the default text font's style.
void count_font(SelectionCounts& k, TextSymbol* text) {
    FontSpec spec{};
    if (!text->font || !font_spec_of(text->font, &spec)) font_default_text_spec(&spec);
    if (spec.style == 0 || spec.style == FONT_PLAIN) ++k.style(GED_CMD_PLAIN);
    // The styles combine, so a bold italic text adds to two counters; the order of kStyleBits has
    // to match the order of the ids from GED_CMD_BOLD on.
    for (std::size_t i = 0; i < std::size(kStyleBits); ++i)
        if (spec.style & kStyleBits[i]) ++k.style(GED_CMD_BOLD + static_cast<UINT>(i));
    for (std::size_t i = 0; i < std::size(kAlignBits); ++i)
        if (text->alignment & kAlignBits[i]) ++k.align[i];
}

// Pen style codes of the pen cache: 7 none, 2 dashed, 3 and 6 dotted, 4 dash-dot, 5 dash-dot-dot,
// any other solid.
UINT pen_command(int style) {
    switch (style) {
        case 2: return GED_CMD_PEN_DASH;
        case 3:
        case 6: return GED_CMD_PEN_DOT;
        case 4: return GED_CMD_PEN_DASH_DOT;
        case 5: return GED_CMD_PEN_DASH_DOT_DOT;
        case 7: return GED_CMD_PEN_NONE;
        default: return GED_CMD_PEN_SOLID;
    }
}

// A symbol that is neither an open poly nor a routed line adds nothing here. As the counts are
// later compared with n, one such symbol in the selection keeps the line end and routing items
// unchecked.
void count_line(SelectionCounts& k, Symbol* s) {
    if (PolySymbol* line = poly_open(s)) {
        // A line that stands for a model object is left out of the end counts, so with one in the
        // selection no line end item is checked, not even the one for no ends.
        if (!s->object) {
            // The chain adds to exactly one counter, the middle mark taking precedence over marks
            // at the ends, so at most one item of the group can reach the full count.
            if (line->middle_mark) ++k.end(GED_CMD_ENDS_MIDDLE);
            else if (line->start_end && line->end_end) ++k.end(GED_CMD_ENDS_BOTH);
            else if (line->start_end) ++k.end(GED_CMD_ENDS_FIRST);
            else if (line->end_end) ++k.end(GED_CMD_ENDS_LAST);
            else ++k.end(GED_CMD_ENDS_NONE);
        }
        if (line->routing & 1) ++k.route_right_angles;
        if (line->routing & 2) ++k.route_rounded;
    } else if (s->type_id == SYM_LINE && (reinterpret_cast<LineSymbol*>(s)->routing & 1)) {
        // A line of this type has only its right-angle bit counted, so the rounded item stays
        // unchecked while one is selected.
        ++k.route_right_angles;
    }
}

SelectionCounts count_selection(Graph* graph) {
    SelectionCounts k;
    for (Symbol* s : group_snapshot(graph_symbol(graph))) {
        if (!(s->state & SYM_STATE_SELECTED)) continue;
        ++k.n;
        if (sym_has_shadow(s)) ++k.shadow;
        if (TextSymbol* text = textsym_of(s)) {
            ++k.text;
            count_font(k, text);
        }
        GdiCacheEntry pen{};
        // Each selected child adds to exactly one pen counter, whatever its kind; a pen that is
        // not found passes 0 and counts as solid.
        ++k.pen(pen_command(gdi_pen_entry(s->pen, &pen) ? pen.style : 0));
        count_line(k, s);
    }
    return k;
}

void set_check(HMENU menu, UINT id, bool on) { on ? menu_check(menu, id) : menu_uncheck(menu, id); }
void set_enabled(HMENU menu, UINT id, bool on) { on ? menu_enable(menu, id) : menu_gray(menu, id); }

// Plain excludes the other styles; each of the others is checked when every text has its bit.
// Without a selected text the default text font, which the texts to come get, is shown.
void update_font_style(HMENU menu, const SelectionCounts& selection) {
    SelectionCounts k = selection;
    if (k.text == 0) {
        FontSpec spec{};
        font_default_text_spec(&spec);
        // One pretended text with flags of 0 or 1 lets the comparisons below serve both cases.
        // With a bold default font, bold compares 1 == 1 and is checked, italic 0 == 1 and is not;
        // with text left at 0, every unset style would match.
        k.text = 1;
        k.style(GED_CMD_PLAIN) = spec.style == 0 || spec.style == FONT_PLAIN;
        for (std::size_t i = 0; i < std::size(kStyleBits); ++i)
            k.style(GED_CMD_BOLD + static_cast<UINT>(i)) = (spec.style & kStyleBits[i]) != 0;
    }
    const bool plain = k.style(GED_CMD_PLAIN) == k.text;
    set_check(menu, GED_CMD_PLAIN, plain);
    for (UINT id = GED_CMD_BOLD; id <= GED_CMD_STRIKE_OUT; ++id) set_check(menu, id, !plain && k.style(id) == k.text);
}

// Alignment counts against every selected child, not only the text-bearing ones.
void update_alignment(HMENU menu, const SelectionCounts& k) {
    for (UINT id = GED_CMD_ALIGN_TEXT_CENTRED; id <= GED_CMD_ALIGN_TEXT_CENTRE_DOWN; ++id) menu_uncheck(menu, id);
    // Past this return n is above zero, so a count of 0 cannot pass for all.
    if (k.text == 0) return;
    // Two left-aligned texts and one symbol without text give 2 against 3, so no alignment item is
    // checked.
    auto all = [&](int bit) { return k.aligned(bit) == k.n; };
    if (all(0x02) && all(0x20)) {
        menu_check(menu, GED_CMD_ALIGN_TEXT_CENTRED);
    } else {
        if (all(0x02)) menu_check(menu, GED_CMD_ALIGN_TEXT_CENTRE_ACROSS);
        if (all(0x20)) menu_check(menu, GED_CMD_ALIGN_TEXT_CENTRE_DOWN);
    }
    if (all(0x01)) menu_check(menu, GED_CMD_ALIGN_TEXT_LEFT);
    if (all(0x04)) menu_check(menu, GED_CMD_ALIGN_TEXT_RIGHT);
    if (all(0x10)) menu_check(menu, GED_CMD_ALIGN_TEXT_TOP);
    if (all(0x40)) menu_check(menu, GED_CMD_ALIGN_TEXT_BOTTOM);
}

void update_lines(HMENU menu, const SelectionCounts& k, const GraphWindowRecord* record) {
    const int n = k.n;
    // One loop clears both the pen and the line end items, which relies on their ids lying in one
    // run.
    for (UINT id = GED_CMD_PEN_NONE; id <= GED_CMD_ENDS_BOTH; ++id) menu_uncheck(menu, id);
    // An empty selection needs its own branch, since 0 == 0 would check every item. It shows a
    // solid pen and the window's line style, whose bits 1 and 2 match the routing bits read in
    // count_line; no line end item is checked.
    if (n == 0) {
        menu_check(menu, GED_CMD_PEN_SOLID);
        set_check(menu, GED_CMD_RIGHT_ANGLES, record->line_style & 1);
        set_check(menu, GED_CMD_ROUNDED, record->line_style & 2);
        return;
    }
    for (UINT id = GED_CMD_PEN_NONE; id <= GED_CMD_PEN_DASH_DOT_DOT; ++id) set_check(menu, id, k.pen(id) == n);
    for (UINT id = GED_CMD_ENDS_NONE; id <= GED_CMD_ENDS_BOTH; ++id) set_check(menu, id, k.end(id) == n);
    set_check(menu, GED_CMD_RIGHT_ANGLES, k.route_right_angles == n);
    set_check(menu, GED_CMD_ROUNDED, k.route_rounded == n);
}

}  // namespace

void ged_enable_edit_commands(HMENU menu, int flag) {
    for (UINT id : {GED_CMD_CUT, GED_CMD_COPY, GED_CMD_DELETE, GED_CMD_DUPLICATE, GED_CMD_SYNONYMS,
                    GED_CMD_EXPORT_PICTURE})
        set_enabled(menu, id, flag);
}

// The state is set by command id, so the same function serves an opening popup and the window's
// own menu. The selection is counted once, and that result drives every group that depends on it.
int ged_update_menus(HWND window, HMENU menu, GraphWindowRecord* record) {
    if (!menu || !record) return 0;
    const SelectionCounts k = count_selection(record->graph);

    if (prn_no_printer()) {
        for (UINT id : {GED_CMD_PRINT, GED_CMD_PRINT_SELECTION, GED_CMD_PRINTER}) menu_gray(menu, id);
    } else {
        set_enabled(menu, GED_CMD_PRINT_SELECTION, k.n > 0);
    }
    ged_enable_edit_commands(menu, k.n > 0);
    set_enabled(menu, GED_CMD_PASTE, clip_has_format(window, 0));
    set_check(menu, GED_CMD_EXPORT_COLOUR, vp_export_color());

    update_font_style(menu, k);
    update_alignment(menu, k);
    // With nothing selected the item shows the record's shadow_new setting; the test on n also
    // keeps 0 == 0 from reading as all.
    set_check(menu, GED_CMD_SHADOW, k.n > 0 ? k.shadow == k.n : record->shadow_new != 0);
    update_lines(menu, k, record);

    set_check(menu, GED_CMD_AUTO_ADJUST, record->auto_adjust);
    set_check(menu, GED_CMD_SYMMETRIC, record->symmetric_drag);
    set_check(menu, GED_CMD_PROPORTIONS, record->keep_proportions);
    set_check(menu, GED_CMD_COLOUR_DISPLAY, vp_color_display());
    set_check(menu, GED_CMD_PALETTE, record->palette && IsWindowVisible(record->palette));
    set_check(menu, GED_CMD_SCROLL_BARS, win_has_scroll_bars(record->view_window));
    set_check(menu, GED_CMD_GRID, record->view && record->view->show_grid);
    set_check(menu, GED_CMD_GREY_DIALOGS, look3d_setting());
    set_check(menu, GED_CMD_TOOLBAR, frame_toolbar_on());
    set_check(menu, GED_CMD_STATUS_BAR, frame_status_bar_on());
    return 1;
}

int ged_on_init_menu(HWND window, EventRecord* event) {
    GraphWindowRecord* record = ged_window_record(window);
    if (!record || !event) return 1;
    const auto popup = static_cast<HMENU>(event->wparam);
    ged_update_menus(window, popup, record);
    const HMENU own = win_menu_of(window);
    // The window's own menu is brought up to date as well; when it is the one being opened, the
    // first call has already done it.
    if (own && own != popup) ged_update_menus(window, own, record);
    return 1;
}
