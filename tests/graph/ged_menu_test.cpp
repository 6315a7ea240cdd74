// The editor window's menu state: check marks and enabled items for a selection, the window's
// settings and the program-wide flags.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "framework/draw/font.h"
#include "framework/draw/gdicache.h"
#include "framework/draw/printer.h"
#include "framework/window/menu.h"
#include "graph/lineend.h"
#include "graph/poly.h"
#include "graph/support/editor_fixture.h"
#include "graph/text.h"

namespace {

class MenuState : public EditorFixture {
protected:
    // The style reaches the text only through the font, so the marks for bold or plain have to be
    // read back from the font of each symbol.
    Symbol* add_text(int alignment, int style = FONT_PLAIN) {
        const Rect r{0, 0, 3000, 1000};
        FontSpec spec{"Arial", 10, style};
        return add(graph::textsym_create(&r, "text", font_get(&spec), alignment));
    }
    Symbol* add_polyline() {
        const Point points[] = {{0, 0}, {2000, 0}, {2000, 2000}};
        return add(poly_create_polyline(points, 3));
    }
    // One selected box per pen style.
    void select_pens(std::initializer_list<int> styles) {
        for (int style : styles) {
            Symbol* s = add_rect(0, 0, 100, 100);
            sym_set_pen(evp(), s, static_cast<std::uintptr_t>(style), 1, 0);
            select({s});
        }
    }
    // The ids of a range that are checked, as text ("21163 21170").
    std::string checked_in(UINT first, UINT last) {
        std::string out;
        for (UINT id = first; id <= last; ++id)
            if (checked(id)) out += (out.empty() ? "" : " ") + std::to_string(id);
        return out;
    }
};

TEST_F(MenuState, SelectionDecidesTheFormatCheckMarks) {
    struct Case {
        const char* what;
        // Kept as a function and run inside the loop, because symbols built while the table is set
        // up would be destroyed by the clean-up of the first case.
        std::function<void()> build;  // adds and selects the symbols
        UINT first, last;
        const char* checked;
    };
    const Case cases[] = {
        {"nothing selected: solid pen, no line ends", [] {}, GED_CMD_PEN_NONE, GED_CMD_ENDS_BOTH,
         "21163"},
        {"a centred text and a line: no alignment is common",
         [this] { select({add_text(0x22), add_line(0, 0, 100, 100)}); }, GED_CMD_ALIGN_TEXT_CENTRED,
         GED_CMD_ALIGN_TEXT_CENTRE_DOWN, ""},
        {"two centred texts", [this] { select({add_text(0x22), add_text(0x22)}); },
         GED_CMD_ALIGN_TEXT_CENTRED, GED_CMD_ALIGN_TEXT_CENTRE_DOWN, "21183"},
        {"left and top", [this] { select({add_text(0x11)}); }, GED_CMD_ALIGN_TEXT_CENTRED,
         GED_CMD_ALIGN_TEXT_CENTRE_DOWN, "21184 21187"},
        {"centred across only", [this] { select({add_text(0x42)}); }, GED_CMD_ALIGN_TEXT_CENTRED,
         GED_CMD_ALIGN_TEXT_CENTRE_DOWN, "21186 21188"},
        {"a polyline and a box: no line ends common",
         [this] { select({add_polyline(), add_rect(0, 0, 100, 100)}); }, GED_CMD_ENDS_NONE,
         GED_CMD_ENDS_BOTH, ""},
        {"a bare polyline", [this] { select({add_polyline()}); }, GED_CMD_ENDS_NONE, GED_CMD_ENDS_BOTH,
         "21168"},
        {"polylines with both ends",
         [this] {
             // Two alike polylines, so the mark has to come from a setting that all selected
             // symbols share and not from a single one.
             for (int i = 0; i < 2; ++i) {
                 Symbol* p = add_polyline();
                 lineend_set_start(p, 0);
                 lineend_set_end(p, 0);
                 select({p});
             }
         },
         GED_CMD_ENDS_NONE, GED_CMD_ENDS_BOTH, "21172"},
        {"a middle mark wins over the ends",
         [this] {
             Symbol* p = add_polyline();
             // The start is set as well, and alone it would check 21171; with the middle mark
             // present only 21170 is expected.
             lineend_set_start(p, 0);
             lineend_set_middle(p, 0);
             select({p});
         },
         GED_CMD_ENDS_NONE, GED_CMD_ENDS_BOTH, "21170"},
        {"an end at the first point only",
         [this] {
             Symbol* p = add_polyline();
             lineend_set_start(p, 0);
             select({p});
         },
         GED_CMD_ENDS_NONE, GED_CMD_ENDS_BOTH, "21171"},
        {"dashed pens", [this] { select_pens({2, 2}); }, GED_CMD_PEN_NONE, GED_CMD_PEN_DASH_DOT_DOT, "21164"},
        {"dotted is 3 or 6", [this] { select_pens({3, 6}); }, GED_CMD_PEN_NONE, GED_CMD_PEN_DASH_DOT_DOT, "21165"},
        {"no pen", [this] { select_pens({7}); }, GED_CMD_PEN_NONE, GED_CMD_PEN_DASH_DOT_DOT, "21162"},
        {"mixed pens", [this] { select_pens({7, 1}); }, GED_CMD_PEN_NONE, GED_CMD_PEN_DASH_DOT_DOT, ""},
        {"bold texts", [this] { select({add_text(0x22, FONT_BOLD), add_text(0x22, FONT_BOLD | FONT_ITALIC)}); },
         GED_CMD_PLAIN, GED_CMD_STRIKE_OUT, "21179"},
        {"plain texts", [this] { select({add_text(0x22)}); }, GED_CMD_PLAIN, GED_CMD_STRIKE_OUT, "21178"},
        {"rounded polylines", [this] {
             Symbol* p = add_polyline();
             // The routing is a set of bits: 3 checks both 21173 and 21174, while the cases below
             // show 1 checking the first alone and a line style of 2 the second alone.
             poly_open(p)->routing = 3;
             select({p});
         },
         GED_CMD_RIGHT_ANGLES, GED_CMD_ROUNDED, "21173 21174"},
        {"a line with right angles counts with the polylines", [this] {
             Symbol* l = add_line(0, 0, 1000, 0);
             // The cast holds only for a symbol made as a line; a polyline keeps its routing in
             // another structure, reached through poly_open.
             reinterpret_cast<LineSymbol*>(l)->routing = 1;
             Symbol* p = add_polyline();
             poly_open(p)->routing = 1;
             select({l, p});
         },
         GED_CMD_RIGHT_ANGLES, GED_CMD_ROUNDED, "21173"},
        {"the line-style setting without a selection", [this] { record_->line_style = 2; },
         GED_CMD_RIGHT_ANGLES, GED_CMD_ROUNDED, "21174"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from an empty graph and a line style of 0. Left-over symbols would join
        // the next selection, and a left-over style would show in a case with nothing selected.
        graph_for_each(g_, evp(), GF_ALL, GA_DESELECT, nullptr, nullptr);
        graph_destroy_symbols(g_);
        // Reset by hand because it belongs to the window's record, which clearing the graph does
        // not touch.
        record_->line_style = 0;
        // Stale marks that the update must clear.
        for (UINT id = c.first; id <= c.last; ++id) menu_check(menu(), id);
        c.build();
        update_menus();
        EXPECT_EQ(checked_in(c.first, c.last), c.checked);
    }
}

TEST_F(MenuState, ShadowFollowsTheSelectionOrTheSettingForNewShapes) {
    Symbol* a = add_rect(0, 0, 1000, 1000);
    Symbol* b = add_rect(2000, 0, 3000, 1000);
    // Stays 1 for the whole test, so the missing mark for one shadow out of two shows that a
    // selection overrides the setting.
    record_->shadow_new = 1;
    update_menus();
    EXPECT_TRUE(checked(GED_CMD_SHADOW)) << "nothing selected";
    sym_add_shadow(evp(), a, 0);
    select({a, b});
    update_menus();
    EXPECT_FALSE(checked(GED_CMD_SHADOW)) << "only one of two";
    sym_add_shadow(evp(), b, 0);
    // Nothing is selected anew: the update reads the shadows of the current selection afresh each
    // time.
    update_menus();
    EXPECT_TRUE(checked(GED_CMD_SHADOW));
}

TEST_F(MenuState, EditAndPrintCommandsNeedASelectionAndAPrinter) {
    write_file("WIN.INI", "[windows]\r\n");
    // The printer found earlier is forgotten first, so that the search works from the file just
    // written. Both calls are repeated after the file changes below.
    prn_reset();
    prn_find_default();
    // Fatal, because with a printer present the grey items below would have to be explained by the
    // selection alone.
    ASSERT_EQ(prn_no_printer(), 1);
    update_menus();
    // With neither a selection nor a printer, both reasons for greying apply together; the steps
    // after this lift them one at a time.
    for (UINT id : {GED_CMD_CUT, GED_CMD_COPY, GED_CMD_DELETE, GED_CMD_DUPLICATE, GED_CMD_SYNONYMS,
                    GED_CMD_EXPORT_PICTURE, GED_CMD_PRINT, GED_CMD_PRINT_SELECTION, GED_CMD_PRINTER})
        EXPECT_TRUE(greyed(id)) << id;
    select({add_rect(0, 0, 1000, 1000)});
    update_menus();
    // A selection is enough for copying, while the two print items still wait for a printer.
    EXPECT_FALSE(greyed(GED_CMD_COPY));
    EXPECT_TRUE(greyed(GED_CMD_PRINT)) << "no printer: grey whatever the selection";
    EXPECT_TRUE(greyed(GED_CMD_PRINT_SELECTION));

    write_file("WIN.INI", "[windows]\r\ndevice=Office PDF,PDF,PDF:\r\n[devices]\r\nOffice PDF=PDF,PDF:,FILE:\r\n");
    prn_reset();
    prn_find_default();
    ASSERT_EQ(prn_no_printer(), 0);
    update_menus();
    // Printing the selection needs both conditions, and this is the first point where both hold.
    EXPECT_FALSE(greyed(GED_CMD_PRINT_SELECTION));
    // Print and printer setup are left as they were: the grey of before stays.
    EXPECT_TRUE(greyed(GED_CMD_PRINT));
    // Enabled by hand to show the other direction: with a printer present the update neither greys
    // nor enables this item, even after the selection is gone, whereas printing the selection
    // turns grey again.
    menu_enable(menu(), GED_CMD_PRINT);
    graph_for_each(g_, evp(), GF_ALL, GA_DESELECT, nullptr, nullptr);
    update_menus();
    EXPECT_TRUE(greyed(GED_CMD_PRINT_SELECTION));
    EXPECT_FALSE(greyed(GED_CMD_PRINT));
}

TEST_F(MenuState, SettingsAndGlobalFlagsAreShown) {
    record_->auto_adjust = 0;
    record_->symmetric_drag = 1;
    record_->keep_proportions = 1;
    // These two are kept for the whole program and not in the record, so the update has to read
    // its marks from two places.
    vp_set_color_display(1);
    vp_set_export_color(0);
    update_menus();
    EXPECT_FALSE(checked(GED_CMD_AUTO_ADJUST));
    EXPECT_TRUE(checked(GED_CMD_SYMMETRIC));
    EXPECT_TRUE(checked(GED_CMD_PROPORTIONS));
    EXPECT_TRUE(checked(GED_CMD_COLOUR_DISPLAY));
    EXPECT_FALSE(checked(GED_CMD_EXPORT_COLOUR));
    // Not set by this test: a new window starts with its scroll bars shown, which is why the
    // command below turns them off.
    EXPECT_TRUE(checked(GED_CMD_SCROLL_BARS));
    EXPECT_FALSE(checked(GED_CMD_PALETTE)) << "no palette";
    // The commands turn them back, and the next update agrees.
    command(GED_CMD_SYMMETRIC);
    command(GED_CMD_SCROLL_BARS);
    command(GED_CMD_EXPORT_COLOUR);
    // The commands change the values at once; the marks are compared only after the next update.
    EXPECT_EQ(record_->symmetric_drag, 0);
    EXPECT_EQ(vp_export_color(), 1);
    update_menus();
    EXPECT_FALSE(checked(GED_CMD_SYMMETRIC));
    EXPECT_FALSE(checked(GED_CMD_SCROLL_BARS));
    EXPECT_TRUE(checked(GED_CMD_EXPORT_COLOUR));
    // Put back because the flag outlives this window and would carry over into later tests.
    vp_set_export_color(0);
    // Without a menu or without a record there is nothing to update, and the answer is 0.
    EXPECT_EQ(ged_update_menus(window_, 0, record_), 0);
    EXPECT_EQ(ged_update_menus(window_, menu(), nullptr), 0);
}

}  // namespace
