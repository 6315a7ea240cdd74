// The editor window: its record after initialisation, resizing of its view, the display settings
// shared by the windows of a model, redrawing, the status line and ConfirmDelete.
#include <gtest/gtest.h>

#include "framework/base/settings.h"
#include "framework/window/statusbar.h"
#include "graph/ged.h"
#include "graph/graphdoc.h"
#include "graph/group.h"
#include "graph/shapes.h"
#include "graph/support/editor_graph.h"
#include "graph/support/graph_env.h"
#include "graph/sym.h"
#include "graph/view.h"
#include "platform/user/user.h"

namespace {

constexpr UINT kMenu = 131;  // the program's menu and accelerators
// Read by host_create while the window is being created, so a test must set it before it calls
// open. TearDown puts it back to 0.
int g_no_menu = 0;

int host_create(HWND window, EventRecord*) {
    auto* record = reinterpret_cast<GraphWindowRecord*>(win_create_record(window, sizeof(GraphWindowRecord)));
    // The record is allocated first and the initialisation runs only when that succeeded; a
    // failure of either step gives 0.
    return record && ged_init_window_record(g_no_menu, record, window, kMenu, kMenu) ? 1 : 0;
}

HandlerTable* host_factory(HWND window) {
    // Takes the editor's complete handler table and replaces only the creation step, so everything
    // else under test is the editor's own behaviour.
    HandlerTable* table = ged_make_handlers(window);
    if (table) table->on_create = host_create;
    return table;
}

class Editor : public GraphEnv {
protected:
    void SetUp() override {
        GraphEnv::SetUp();
        // The view's class comes first, because an editor window creates its view as a child while
        // it is itself being created.
        ASSERT_EQ(view_class_register(0), 1);
        ASSERT_EQ(win_register_class(GED_CLASS_NAME, nullptr, nullptr, host_factory), 1);
    }
    void TearDown() override {
        // Windows go before the graphs they show, and the symbols before the graph that holds
        // them.
        for (HWND w : windows) DestroyWindow(w);
        for (Graph* g : graphs) {
            graph_destroy_symbols(g);
            graph::graph_destroy(g);
        }
        g_no_menu = 0;
        GraphEnv::TearDown();
    }
    GraphWindowRecord* open(int width = 400, int height = 300) {
        RECT r{0, 0, width, height};
        // Enlarges the rectangle so that the client area gets the requested size. FALSE leaves out
        // the menu bar, which therefore takes its height from the client area when there is one.
        AdjustWindowRect(&r, WS_OVERLAPPEDWINDOW, FALSE);
        HWND w = CreateWindowExA(0, GED_CLASS_NAME, GED_UNTITLED, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                                 r.right - r.left, r.bottom - r.top, 0, 0, 0, nullptr);
        if (!w) return nullptr;
        windows.push_back(w);
        pump();
        return ged_window_record(w);
    }
    // The window shows a new graph; with a root window, the graph is one of its sub-models.
    Graph* show(GraphWindowRecord* record, GraphWindowRecord* root = nullptr) {
        Graph* g = ged_show_new_graph(record, root);
        // Remembered here, since TearDown is what destroys the graphs.
        graphs.push_back(g);
        return g;
    }
    std::vector<HWND> windows;
    std::vector<Graph*> graphs;
};

TEST_F(Editor, InitialisedRecordHoldsItsViewMenuAndSettings) {
    // Written before the window opens, because the record takes its values from the settings while
    // it is initialised.
    settings_set_bool("AutoAdjust", 0);
    settings_set_int("LineStyle", 2);
    GraphWindowRecord* r = open();
    ASSERT_NE(r, nullptr);
    // A window that is not attached to another one is its own root.
    EXPECT_EQ(r->root, r);
    ASSERT_NE(r->view, nullptr);
    EXPECT_EQ(r->view->window.owner, r->window);
    EXPECT_EQ(r->view->viewport.owner_window, r->window);
    EXPECT_EQ(GetParent(r->view_window), r->window);
    EXPECT_NE(r->window_header.menu, 0u);
    EXPECT_EQ(GetMenu(r->window), r->window_header.menu);
    EXPECT_EQ(r->auto_adjust, 0);
    EXPECT_EQ(r->adjust_scale, 1);
    EXPECT_EQ(r->line_style, 2);
    EXPECT_EQ(r->tool, 0);
    EXPECT_EQ(r->undo.owner, r);
    EXPECT_EQ(ged_init_window_record(0, nullptr, r->window, kMenu, kMenu), 0);
    EXPECT_EQ(ged_init_window_record(0, r, 0, kMenu, kMenu), 0);
}

TEST_F(Editor, WithoutMenuTheRecordStillHoldsMenuAndAccelerators) {
    g_no_menu = 1;
    GraphWindowRecord* r = open();
    ASSERT_NE(r, nullptr);
    // Leaving out the menu affects only what the window displays; the record still has the handle.
    EXPECT_NE(r->window_header.menu, 0u);
    EXPECT_EQ(GetMenu(r->window), 0u);
}

TEST_F(Editor, TheViewTakesTheClientAreaInclusively) {
    g_no_menu = 1;  // no menu bar taking its height from the client area
    GraphWindowRecord* r = open(300, 200);
    ASSERT_NE(r, nullptr);
    RECT area{}, view{};
    GetClientRect(r->window, &area);
    ASSERT_EQ(area.right - area.left, 300);
    ASSERT_EQ(area.bottom - area.top, 200);
    GetWindowRect(r->view_window, &view);
    // The view is one unit larger than the client area each way: a width of 300 gives 301, because
    // the far edge counts as part of it.
    EXPECT_EQ(view.right - view.left, 301);
    EXPECT_EQ(view.bottom - view.top, 201);
}

TEST_F(Editor, DisplaySettingsReachEveryWindowOfTheModel) {
    GraphWindowRecord* root = open();
    GraphWindowRecord* sub = open();
    GraphWindowRecord* other = open();
    show(root);
    show(sub, root);
    show(other, root);
    sub->line_style = 1;
    sub->shadow_new = 1;
    // Called on a sub-model's window, the copy has to go up to the root and from there to its
    // sibling.
    ged_copy_display_settings(sub);
    for (GraphWindowRecord* r : {root, other}) {
        EXPECT_EQ(r->line_style, 1);
        EXPECT_EQ(r->shadow_new, 1);
    }
    // A root window copies to the attached graphs' windows only.
    root->keep_proportions = 1;
    ged_copy_display_settings(root);
    EXPECT_EQ(sub->keep_proportions, 1);
    EXPECT_EQ(other->keep_proportions, 1);
}

TEST_F(Editor, RedrawAnswersOneOnlyForEveryWindow) {
    GraphWindowRecord* root = open();
    GraphWindowRecord* sub = open();
    show(root);
    show(sub, root);
    // The windows are the same in both calls and only the last argument differs, so it alone
    // decides between 0 and 1.
    EXPECT_EQ(ged_redraw_windows(sub, 1, 0), 0);
    EXPECT_EQ(ged_redraw_windows(sub, 1, 1), 1);
    EXPECT_EQ(ged_redraw_windows(nullptr, 0, 1), 0);
}

TEST_F(Editor, ClearingTheCurrentSymbolDeselectsIt) {
    GraphWindowRecord* r = open();
    Graph* g = show(r);
    const Rect box{0, 0, 1000, 1000};
    Symbol* a = rect_create(&box);
    Symbol* b = rect_create(&box);
    graph::graph_add_symbol(g, a);
    graph::graph_add_symbol(g, b);
    sym_select(ged_viewport(r), a);
    sym_select(ged_viewport(r), b);
    // The current symbol is one of two selected ones, so clearing it alone would leave b selected.
    r->current = a;
    ged_deselect_all(r, r->view, ged_viewport(r), g);
    EXPECT_EQ(r->current, nullptr);
    EXPECT_EQ(a->state & SYM_STATE_SELECTED, 0u);
    EXPECT_EQ(b->state & SYM_STATE_SELECTED, 0u);
    EXPECT_EQ(group_has_selected(graph_symbol(g)), 0);
}

TEST_F(Editor, ConfirmDeleteIsKeptInTheSettings) {
    ASSERT_EQ(ged_set_confirm_delete(0), 1);
    EXPECT_EQ(ged_confirm_delete(), 0);
    // The default passed is the opposite of the expected value, so a missing entry would fail the
    // check. The last check does the same the other way round.
    EXPECT_EQ(settings_get_bool("ConfirmDelete", 1), 0);
    ged_set_confirm_delete(1);
    EXPECT_EQ(settings_get_bool("ConfirmDelete", 0), 1);
}

}  // namespace
