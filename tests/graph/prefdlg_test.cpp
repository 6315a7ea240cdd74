// The display options (101), print scale (103) and scope (104) dialogs, driven by the input
// script: the Wysiwyg and ConfirmDelete settings, OK and Cancel, the print percentage and its
// range, fitting a graph to one page with its 20 % floor, and the scope answers.
#include <gtest/gtest.h>

#include <string>

#include "framework/draw/rect.h"
#include "graph/group.h"
#include "graph/pagegrid.h"
#include "graph/prefdlg.h"
#include "graph/shapes.h"
#include "graph/support/prefs_env.h"

namespace {

// Opens an editor window for each test and puts it in a known state: print scale 1.0, a page grid
// built for that scale, and screen fonts. A test first queues its input with script(), then calls
// the dialog function, which runs through that input before it returns, and afterwards checks the
// answer, the view, the stored settings or the logged messages. The fonts choice is not part of
// the window record, so it is reset both before and after a test to keep one test from affecting
// the next.
class Prefs : public PrefsEnv {
protected:
    void SetUp() override {
        PrefsEnv::SetUp();
        record = open_editor();
        ASSERT_NE(record, nullptr);
        view = record->view;
        view->print_scale = 1.0f;
        view_init_page_grid(view);
        font_set_wysiwyg(0);
    }
    void TearDown() override {
        font_set_wysiwyg(0);
        PrefsEnv::TearDown();
    }
    // A rectangle of the given size, centred on the point.
    Symbol* add_rect(int width, int height, Point centre = {0, 0}) {
        // Halving drops the remainder, so an odd size comes out one unit smaller: a width of 5
        // gives -2 to 2.
        Rect r{centre.x - width / 2, centre.y - height / 2, centre.x + width / 2, centre.y + height / 2};
        Symbol* s = rect_create(&r);
        graph::graph_add_symbol(record->graph, s);
        return s;
    }
    Rect bounds() {
        Rect b{};
        group_get_bounds(graph_symbol(record->graph), &b);
        return b;
    }
    // Read from the view on each call, so it follows the page cell when a dialog changes the print
    // scale.
    int cell_width() const { return geom_rect_width(&view->page_cell); }
    GraphWindowRecord* record = nullptr;
    ViewRecord* view = nullptr;
};

TEST_F(Prefs, OkWritesTheFontsChoiceAndConfirmDelete) {
    make_formats();
    ged_set_confirm_delete(1);
    // A script names the dialog it expects and then its controls. In dialog 101, click 101 turns
    // Wysiwyg on and click 100 turns it off, check 102 0 clears ConfirmDelete, and 1 is OK and 2
    // Cancel.
    script("dialog 101\nclick 101\ncheck 102 0\nclick 1\n");
    ASSERT_EQ(ged_prefs_dialog(0, record, formats_), 1);
    EXPECT_EQ(font_wysiwyg(), 1);
    EXPECT_EQ(setting("Wysiwyg"), "yes");
    EXPECT_EQ(ged_confirm_delete(), 0);
    EXPECT_EQ(setting("ConfirmDelete"), "no");
    // Back to screen fonts.
    script("dialog 101\nclick 100\nclick 1\n");
    ASSERT_EQ(ged_prefs_dialog(0, record, formats_), 1);
    EXPECT_EQ(font_wysiwyg(), 0);
    EXPECT_EQ(setting("Wysiwyg"), "no");
    // Without a view or formats the function answers 0 before any dialog opens, so no script is
    // queued.
    EXPECT_EQ(ged_prefs_dialog(0, nullptr, formats_), 0);
    EXPECT_EQ(ged_prefs_dialog(0, record, nullptr), 0);
    GraphWindowRecord no_view{};  // not shown: the script holds nothing for it
    EXPECT_EQ(ged_prefs_dialog(0, &no_view, formats_), 0);
}

TEST_F(Prefs, CancelGivesBackTheFontsChoiceAndTheFormatEdits) {
    make_formats();
    // Click 104 opens the formats dialog 102 on top of 101. Its OK accepts the width of 5000 only
    // for the time being; the script then names 101 again, and Cancel there must undo both the
    // format edit and the fonts choice.
    script("dialog 101\nclick 101\nclick 104\ndialog 102\nset 117 5000\nclick 1\ndialog 101\nclick 2\n");
    ASSERT_EQ(ged_prefs_dialog(0, record, formats_), 0);
    EXPECT_EQ(font_wysiwyg(), 0);
    EXPECT_EQ(setting("Wysiwyg"), "");
    EXPECT_EQ(entry(0)->width, 3600);
    EXPECT_EQ(clsfmt_list_changed(formats_), 0);
    // Formats edited and kept with OK.
    script("dialog 101\nclick 104\ndialog 102\nset 117 5000\nclick 1\ndialog 101\nclick 1\n");
    ASSERT_EQ(ged_prefs_dialog(0, record, formats_), 1);
    EXPECT_EQ(entry(0)->width, 5000);
    EXPECT_EQ(clsfmt_list_changed(formats_), 1);
}

TEST_F(Prefs, PrintScaleTakesAPercentageFrom20To500) {
    // Taken at 100 %, as the measure for the page cell after scaling.
    const int full = cell_width();
    // 100 % is shown as 100: OK without a change answers 0.
    script("dialog 103\nclick 1\n");
    EXPECT_EQ(ged_print_scale_dialog(0, record), 0);
    // 19 and 501 lie just outside the range. Each brings up a message that has to be answered, and
    // the dialog stays open, so the same script can go on to enter 50.
    script("dialog 103\nset 100 19\nclick 1\nanswer ok\nset 100 501\nclick 1\nanswer ok\nset 100 50\nclick 1\n");
    ASSERT_EQ(ged_print_scale_dialog(0, record), 1);
    EXPECT_TRUE(logged("Value must be between 20 and 500."));
    EXPECT_FLOAT_EQ(view->print_scale, 0.5f);
    // The cell grows as the scale shrinks: at 0.5 it is full / 0.5 = 2 * full wide, give or take
    // rounding.
    EXPECT_NEAR(cell_width(), 2 * full, 2);  // the page covers twice the model
    script("dialog 103\nset 100 80\nclick 2\n");
    EXPECT_EQ(ged_print_scale_dialog(0, record), 0);
    EXPECT_FLOAT_EQ(view->print_scale, 0.5f);
    EXPECT_EQ(ged_print_scale_dialog(0, nullptr), 0);
    // A copy of the record, so that clearing its graph leaves the fixture's own record intact.
    GraphWindowRecord no_graph = *record;
    no_graph.graph = nullptr;
    EXPECT_EQ(ged_print_scale_dialog(0, &no_graph), 0);
}

TEST_F(Prefs, FitToOnePage) {
    const int cw = cell_width(), ch = geom_rect_height(&view->page_cell);
    const Point far_away{3 * cw, 0};
    // The answer is 1 when the scale or the position changed. A graph that is too wide gets 95 %
    // of the page width divided by its own width plus one, about 0.475 for two pages. Ten pages
    // would give about 0.095, which is raised to 0.2.
    const struct {
        const char* what;
        int width, height;
        Point centre;
        int answer;
        float scale;
    } cases[] = {
        {"fits already", cw / 2, ch / 2, {0, 0}, 0, 1.0f},
        {"fits but lies outside: moved", cw / 2, ch / 2, far_away, 1, 1.0f},
        {"twice a page", 2 * cw, ch / 4, {0, 0}, 1, static_cast<float>(0.95 * cw / (2 * cw + 1))},
        {"would need 10 %: 20 %", 10 * cw, ch, {0, 0}, 1, 0.2f},
    };
    for (const auto& c : cases) {
        // The previous case has changed the graph and the scale. The scale must be set back before
        // the grid is built, since the page cell follows from it.
        graph_destroy_symbols(record->graph);
        view->print_scale = 1.0f;
        view_init_page_grid(view);
        add_rect(c.width, c.height, c.centre);
        const bool floor = c.scale == 0.2f;
        // Reaching the 20 % floor brings up one more message, which the script has to answer.
        script(floor ? "dialog 103\ncheck 101 1\nclick 1\nanswer ok\n" : "dialog 103\ncheck 101 1\nclick 1\n");
        EXPECT_EQ(ged_print_scale_dialog(0, record), c.answer) << c.what;
        EXPECT_NEAR(view->print_scale, c.scale, 0.001) << c.what;
        EXPECT_EQ(logged("fits on one page only below 20 %"), floor) << c.what;
        Rect b = bounds(), cell = view->page_cell;
        // At the floor the graph can't fit: it is 10 * cw wide and the cell only cw / 0.2 = 5 *
        // cw. It must still be centred, as checked below.
        if (!floor) {
            EXPECT_TRUE(geom_rect_contains_rect(&cell, &b)) << c.what;
        }
        Point centre{}, cell_centre{};
        geom_rect_centre(&centre, &b);
        geom_rect_centre(&cell_centre, &cell);
        EXPECT_NEAR(centre.x, cell_centre.x, 1) << c.what;
    }
    // Unchecking the box gives back the percentage field.
    script("dialog 103\ncheck 101 1\ncheck 101 0\nset 100 40\nclick 1\n");
    EXPECT_EQ(ged_print_scale_dialog(0, record), 1);
    EXPECT_FLOAT_EQ(view->print_scale, 0.4f);
}

TEST_F(Prefs, AGraphOfOneUnitIsNotFitted) {
    EXPECT_EQ(ged_fit_graph_to_page(0, view, record->graph), 0);  // empty
    // This lies four cells to the right, off the page, so the answer 0 comes from its lack of
    // width and not from its already fitting.
    add_rect(0, 5000, {4 * cell_width(), 0});
    EXPECT_EQ(ged_fit_graph_to_page(0, view, record->graph), 0);
    EXPECT_EQ(ged_fit_graph_to_page(0, nullptr, record->graph), 0);
}

TEST_F(Prefs, ScopeAnswers) {
    // Plain OK means all, and box 101 narrows it to the selection. Box 102 with OK answers 0, as
    // does Cancel, even with 101 checked.
    const struct {
        const char* script;
        int answer;
    } cases[] = {
        {"click 1\n", SCOPE_ALL},
        {"check 101 1\nclick 1\n", SCOPE_SELECTED},
        {"check 102 1\nclick 1\n", 0},
        {"check 101 1\nclick 2\n", 0},
    };
    for (const auto& c : cases) {
        script((std::string("dialog 104\n") + c.script).c_str());
        EXPECT_EQ(ged_scope_dialog(0), c.answer) << c.script;
    }
}

}  // namespace
