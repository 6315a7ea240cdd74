// An editor window made headless for the tests of its commands, menu state and input: a top-level
// window of class "KuvGraphEdt" with the editor's own menu and accelerators, showing a fresh
// graph, and helpers that add symbols to it, send commands and click in its view.
#pragma once

#include <vector>

#include "framework/window/menu.h"
#include "graph/ged.h"
#include "graph/ged_cmd.h"
#include "graph/graphdoc.h"
#include "graph/group.h"
#include "graph/shapes.h"
#include "graph/support/editor_host.h"
#include "graph/support/graph_env.h"
#include "graph/sym.h"
#include "graph/view.h"
#include "graph/viewport.h"
#include "platform/user/user.h"

class EditorFixture : public GraphEnv {
protected:
    void SetUp() override {
        GraphEnv::SetUp();
        ASSERT_EQ(view_class_register(0), 1);
        ASSERT_EQ(win_register_class(GED_CLASS_NAME, nullptr, nullptr, editor_host_factory), 1);
        g_ = graph::graph_create(0);
        window_ = editor_open_window(true);
        ASSERT_NE(window_, 0u);
        pump();
        record_ = editor_show_graph(window_, g_);
        ASSERT_NE(record_, nullptr);
        g_->root_window_record = record_;
        record_->tool = GED_TOOL_SELECT;
        const Point centre{0, 0};
        view_set_origin(record_->view, &centre);
    }
    void TearDown() override {
        close(window_);
        pump();
        if (g_) {
            graph_destroy_symbols(g_);
            graph::graph_destroy(g_);
        }
        GraphEnv::TearDown();
    }

    // Closes an editor window as its host does: the window gives its menu reference back to the
    // menu cache instead of destroying the shared menu with itself.
    static void close(HWND window) {
        GraphWindowRecord* record = ged_window_record(window);
        if (!record) return;
        const HMENU menu = record->window_header.menu;
        SetMenu(window, 0);
        DestroyWindow(window);
        menu_release(menu);
    }

    Viewport* evp() { return &record_->view->viewport; }
    HMENU menu() { return win_menu_of(window_); }

    // A symbol added to the graph (last in drawing order).
    Symbol* add(Symbol* s) {
        graph::graph_add_symbol(g_, s);
        return s;
    }
    Symbol* add_rect(int x0, int y0, int x1, int y1) {
        const Rect r{x0, y0, x1, y1};
        return add(rect_create(&r));
    }
    Symbol* add_line(int x0, int y0, int x1, int y1) {
        const Point a{x0, y0}, b{x1, y1};
        return add(line_create(&a, &b));
    }
    void select(std::initializer_list<Symbol*> symbols) {
        for (Symbol* s : symbols) sym_select(evp(), s);
    }
    std::vector<Symbol*> children() { return group_snapshot(graph_symbol(g_)); }

    // The command as the menu sends it (the check state is read from the window's menu).
    void command(UINT id) {
        SendMessageA(window_, WM_COMMAND, id, 0);
        pump();
    }
    bool checked(UINT id) { return (GetMenuState(menu(), id, MF_BYCOMMAND) & MF_CHECKED) != 0; }
    bool greyed(UINT id) { return (GetMenuState(menu(), id, MF_BYCOMMAND) & MF_GRAYED) != 0; }
    // The menu state brought up to date as when a menu opens.
    void update_menus() { ASSERT_EQ(ged_update_menus(window_, menu(), record_), 1); }

    // The view's client point of a model point (the view fills the window's client area).
    Point device(int x, int y) { return vp_to_device(evp(), Point{x, y}); }

    HWND window_ = 0;
    GraphWindowRecord* record_ = nullptr;
    Graph* g_ = nullptr;
};
