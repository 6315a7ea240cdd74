// The editor window's tools driven by scripted mouse input through its view: tools chosen in the
// palette, the rubber band of the select tool, moving and resizing, Control-click on a segment, the
// shape, polyline and link tools. Each case states the graph it expects as a log, one line a child.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graph/ged.h"
#include "graph/graphdoc.h"
#include "graph/group.h"
#include "graph/links.h"
#include "graph/palette.h"
#include "graph/poly.h"
#include "graph/shapes.h"
#include "graph/support/editor_host.h"
#include "graph/support/graph_env.h"
#include "graph/support/tool_palette.h"
#include "graph/sym.h"
#include "graph/tools.h"
#include "graph/view.h"
#include "graph/viewport.h"
#include "platform/kernel/resource.h"
#include "platform/user/user.h"

namespace {

HandlerTable* host_factory(HWND window) {
    HandlerTable* table = editor_host_plain_factory(window);
    if (table) table->on_right_down = ged_tools_on_right_down;  // the end of polylines; no menu here
    return table;
}

class ToolsTest : public GraphEnv {
protected:
    void SetUp() override {
        GraphEnv::SetUp();
        ASSERT_EQ(view_class_register(0), 1);
        ASSERT_EQ(graph::toolbox_register_class(PLATFORM_INSTANCE), 1);
        ASSERT_EQ(win_register_class(GED_CLASS_NAME, nullptr, nullptr, host_factory), 1);
        graph_ = graph::graph_create(0);
        window_ = editor_open_window(false);
        ASSERT_NE(window_, 0u);
        pump();
        record_ = editor_show_graph(window_, graph_);
        ASSERT_NE(record_, nullptr);
        tools_ = palette_tools();
        ToolBoxDesc desc = palette_desc(tools_.data(), static_cast<int>(tools_.size()), 336, 4);
        record_->palette = toolbox_create(window_, &desc);
        ASSERT_NE(record_->palette, 0u);
        toolbox_reselect(record_->palette);
        pump();
    }
    void TearDown() override {
        DestroyWindow(window_);
        GraphEnv::TearDown();  // destroys the graph's symbols and the graph
    }
    Viewport* ged_vp() { return &record_->view->viewport; }
    Point model(int x, int y) { return vp_to_model(ged_vp(), Point{x, y}); }
    Point device(Point m) { return vp_to_device(ged_vp(), m); }
    // A symbol added to the graph, its corners at these client points.
    Symbol* box(int x0, int y0, int x1, int y1) {
        const Point a = model(x0, y0), b = model(x1, y1);
        const Rect r{a.x, a.y, b.x, b.y};
        Symbol* s = rect_create(&r);
        graph::graph_add_symbol(graph_, s);
        return s;
    }
    // Runs mouse lines: "down 10 20", "move 30 40", "up 30 40", "rdown 30 40", each with optional
    // modifiers after the point.
    void mouse(const std::vector<std::string>& lines) {
        std::string text;
        for (const std::string& l : lines) {
            const bool right = l[0] == 'r';
            const std::string rest = right ? l.substr(1) : l;
            text += "mouse " + rest.substr(0, rest.find(' ')) + (right ? " right" : " left") +
                    rest.substr(rest.find(' ')) + "\n";
        }
        script(text.c_str());
        pump_script();
    }
    void drag(int x0, int y0, int x1, int y1, const std::string& mods = "") {
        const std::string m = mods.empty() ? "" : " " + mods;
        mouse({"down " + std::to_string(x0) + " " + std::to_string(y0) + m,
               "move " + std::to_string((x0 + x1) / 2) + " " + std::to_string((y0 + y1) / 2) + m,
               "move " + std::to_string(x1) + " " + std::to_string(y1) + m,
               "up " + std::to_string(x1) + " " + std::to_string(y1) + m});
    }
    void click(int x, int y, const std::string& mods = "") {
        const std::string at = std::to_string(x) + " " + std::to_string(y) + (mods.empty() ? "" : " " + mods);
        mouse({"down " + at, "up " + at});
    }
    // Two presses within a few pixels are a double-click (the virtual clock stands still): the
    // cases press at places apart.
    // One line a child, in drawing order: class, corners in client pixels, S when selected; the
    // points of point lists.
    std::vector<std::string> graph_log() {
        std::vector<std::string> out;
        for (Symbol* s : group_snapshot(graph_symbol(graph_))) {
            std::string line = std::to_string(s->type_id);
            if (List* points = poly_points(s)) {
                for (int i = 0; i < list_count(points); ++i) {
                    const Point p = device(*static_cast<Point*>(list_at(points, i)));
                    line += " " + std::to_string(p.x) + "," + std::to_string(p.y);
                }
            } else {
                Point a = device(Point{s->bounds.x0, s->bounds.y0}), b = device(Point{s->bounds.x1, s->bounds.y1});
                if (s->type_id != SYM_LINE) {  // boxes from their top-left corner; a line in drawing order
                    if (a.x > b.x) std::swap(a.x, b.x);
                    if (a.y > b.y) std::swap(a.y, b.y);
                }
                line += " " + std::to_string(a.x) + "," + std::to_string(a.y) + " " + std::to_string(b.x) + "," +
                        std::to_string(b.y);
            }
            if (s->state & SYM_STATE_SELECTED) line += " S";
            out.push_back(line);
        }
        return out;
    }
    std::vector<Symbol*> links_of_graph() {
        std::vector<Symbol*> out;
        for (Symbol* s : group_snapshot(graph_symbol(graph_)))
            if (s->type_id == SYM_LINK) out.push_back(s);
        return out;
    }
    void choose(std::int32_t tool) { ASSERT_EQ(toolbox_select_tool(record_->palette, tool), 1); }

    HWND window_ = 0;
    GraphWindowRecord* record_ = nullptr;
    std::array<ToolEntry, 14> tools_{};
};

TEST_F(ToolsTest, PaletteChoicesSetTheToolAndItsCursor) {
    EXPECT_EQ(record_->tool, GED_TOOL_SELECT);
    choose(GED_TOOL_RECT);
    EXPECT_EQ(record_->tool, GED_TOOL_RECT);
    EXPECT_EQ(record_->drawing_tool, 0x8000);
    EXPECT_EQ(record_->tool_class, SYM_RECTANGLE);
    EXPECT_EQ(record_->view->window.client_cursor, tools_[7].cursor);
    // Control with the select tool gives the group tool and its own cursor; with the polyline
    // tool the link tool.
    struct Case {
        std::int32_t chosen, tool, tool_class;
        HCURSOR cursor;
    } cases[] = {
        {GED_TOOL_SELECT, GED_TOOL_GROUP, 0, LoadCursorA(PLATFORM_INSTANCE, MAKEINTRESOURCE(GED_GROUP_CURSOR))},
        {GED_TOOL_POLYLINE, GED_TOOL_LINK, SYM_LINK, tools_[11].cursor},
    };
    BYTE keys[256]{};
    for (const Case& c : cases) {
        GetKeyboardState(keys);
        keys[VK_CONTROL] |= 0x80;
        SetKeyboardState(keys);
        choose(c.chosen);
        keys[VK_CONTROL] &= 0x7F;
        SetKeyboardState(keys);
        EXPECT_EQ(record_->tool, c.tool);
        EXPECT_EQ(record_->tool_class, c.tool_class);
        EXPECT_NE(c.cursor, 0u) << "cursor 20001 is a resource of ours";
        EXPECT_EQ(record_->tool_cursor, c.cursor);
    }
}

TEST_F(ToolsTest, RubberBandSelectsWhatLiesWhollyInside) {
    box(20, 20, 60, 60);
    box(80, 20, 120, 60);
    box(100, 100, 200, 200);
    drag(10, 10, 130, 80);
    EXPECT_EQ(graph_log(), (std::vector<std::string>{"2 20,20 60,60 S", "2 80,20 120,60 S", "2 100,100 200,200"}));
    // Shift-click on empty space deselects everything.
    click(300, 250, "shift");
    EXPECT_EQ(graph_log(), (std::vector<std::string>{"2 20,20 60,60", "2 80,20 120,60", "2 100,100 200,200"}));
}

TEST_F(ToolsTest, DraggingTheBodyMovesTheSelectionUndoably) {
    box(20, 20, 60, 60);
    box(100, 100, 200, 200);
    click(35, 35);
    EXPECT_EQ(record_->undo.operation, 0) << "a click alone records no undo";
    drag(45, 45, 95, 65);
    EXPECT_EQ(graph_log(), (std::vector<std::string>{"2 70,40 110,80 S", "2 100,100 200,200"}));
    EXPECT_EQ(record_->undo.operation, UNDO_MOVE);
    undo_perform(&record_->undo, ged_vp(), 0);
    EXPECT_EQ(graph_log(), (std::vector<std::string>{"2 20,20 60,60 S", "2 100,100 200,200"}));
}

TEST_F(ToolsTest, DraggingAHandleResizes) {
    box(100, 100, 200, 200);
    click(150, 150);
    // The corner handle at the box's second corner.
    drag(200, 200, 240, 260);
    EXPECT_EQ(graph_log(), (std::vector<std::string>{"2 100,100 240,260 S"}));
    EXPECT_EQ(record_->undo.operation, UNDO_RESIZE);
    EXPECT_EQ(record_->current, nullptr);
}

TEST_F(ToolsTest, ControlClickOnASegmentInsertsAPointAndDragsIt) {
    const Point pts[] = {model(20, 100), model(220, 100)};
    Symbol* line = poly_create_polyline(pts, 2);
    graph::graph_add_symbol(graph_, line);
    // The new point is where the hit test met the segment: at the edge of the box around the
    // pointer, 3 pixels on.
    drag(120, 100, 120, 40, "ctrl");
    EXPECT_EQ(graph_log(), (std::vector<std::string>{"7 20,100 123,40 220,100 S"}));
    EXPECT_EQ(record_->undo.operation, UNDO_POINTS);
    // Control-click on the middle point deletes it; on an end point nothing happens.
    click(123, 40, "ctrl");
    click(20, 100, "ctrl");
    EXPECT_EQ(graph_log(), (std::vector<std::string>{"7 20,100 220,100 S"}));
}

TEST_F(ToolsTest, ShapeToolsMakeWhatWasDraggedAndNothingOnAClick) {
    choose(GED_TOOL_RECT);
    click(30, 30);
    EXPECT_TRUE(graph_log().empty());
    drag(50, 50, 150, 120);
    choose(GED_TOOL_ELLIPSE);
    drag(160, 130, 200, 200);
    record_->tool = GED_TOOL_BAND;  // not in the palette: a rubber band that makes nothing
    drag(10, 10, 300, 250);
    choose(GED_TOOL_LINE);
    drag(20, 250, 200, 260);
    EXPECT_EQ(graph_log(), (std::vector<std::string>{"2 50,50 150,120", "3 160,130 200,200", "1 20,250 200,260"}));
}

TEST_F(ToolsTest, PolylineGoesOnUntilTheRightButton) {
    choose(GED_TOOL_POLYLINE);
    // Between the clicks the mouse moves with no button held: the view leaves the polyline alone.
    mouse({"down 20 20", "move 100 20", "up 100 20", "move 100 80", "down 100 80", "up 100 80", "rdown 100 80"});
    EXPECT_EQ(graph_log(), (std::vector<std::string>{"7 20,20 100,20 100,80"}));
    EXPECT_EQ(record_->view->tracking, 0);
    EXPECT_EQ(record_->drag_state, GED_DRAG_NONE);
}

TEST_F(ToolsTest, LinkToolJoinsTwoBoxesOrLoopsOnOne) {
    Symbol* a = box(20, 20, 80, 80);
    Symbol* b = box(200, 150, 260, 210);
    choose(GED_TOOL_LINK);
    // Let go over empty space: the link goes on; the next press adds a point; over b it ends.
    mouse({"down 50 50", "move 150 50", "up 150 50", "move 230 180", "down 230 180", "up 230 180"});
    std::vector<Symbol*> links = links_of_graph();
    ASSERT_EQ(links.size(), 1u);
    Symbol* link = links[0];
    EXPECT_EQ(list_count(poly_points(link)) >= 2, true);
    EXPECT_EQ(link_source_id(link), a->id);
    EXPECT_EQ(link_target_id(link), b->id);
    EXPECT_NE(reinterpret_cast<PolySymbol*>(link)->end_end, nullptr) << "an arrowhead at the target";
    // A click on a box: a link from it to itself, laid around it.
    click(215, 165);
    links = links_of_graph();
    ASSERT_EQ(links.size(), 2u);
    Symbol* loop = links[0] == link ? links[1] : links[0];
    EXPECT_EQ(link_source_id(loop), b->id);
    EXPECT_EQ(link_target_id(loop), b->id);
    EXPECT_EQ(reinterpret_cast<PolySymbol*>(loop)->routing, 2u);
}

TEST_F(ToolsTest, ControlDragOfAMovableLinkEndTakesItToAnotherBox) {
    Symbol* a = box(20, 20, 80, 80);
    Symbol* b = box(200, 20, 260, 80);
    Symbol* c = box(200, 150, 260, 210);
    const Point route[] = {model(80, 50), model(200, 50)};
    Symbol* link = link_create(a, b, route, 2);
    ASSERT_NE(link, nullptr);
    link->kind |= LINK_END_MOVABLE;
    graph_add_link(graph_, link);
    sym_select(ged_vp(), link);
    // The start is not movable: Control on it changes nothing (a two-point line keeps its points).
    drag(80, 50, 120, 180, "ctrl");
    EXPECT_EQ(link_source_id(link), a->id);
    // The end is: dragged onto c and let go there, the link ends on c.
    drag(200, 50, 230, 180, "ctrl");
    EXPECT_EQ(link_source_id(link), a->id);
    EXPECT_EQ(link_target_id(link), c->id);
    EXPECT_EQ(record_->drag_state, GED_DRAG_NONE);
    // Let go over empty space: the end stays on c.
    List* points = poly_points(link);
    const Point end = device(*static_cast<Point*>(list_at(points, list_count(points) - 1)));
    sym_select(ged_vp(), link);
    drag(end.x, end.y, 330, 280, "ctrl");
    EXPECT_EQ(link_target_id(link), c->id);
    EXPECT_EQ(record_->drag_state, GED_DRAG_NONE);
}

TEST_F(ToolsTest, ChoosingAToolMidDragLeavesTheSymbolAsItWas) {
    const Point pts[] = {model(20, 100), model(120, 40), model(220, 100)};
    graph::graph_add_symbol(graph_, poly_create_polyline(pts, 3));
    mouse({"down 120 40", "move 140 20"});
    ASSERT_EQ(record_->drag_state, GED_DRAG_POINT);
    ASSERT_EQ(record_->view->point_list, &record_->view->points) << "the view's own copy";
    choose(GED_TOOL_RECT);
    mouse({"up 140 20"});
    EXPECT_EQ(graph_log(), (std::vector<std::string>{"7 20,100 120,40 220,100"}));
}

TEST_F(ToolsTest, GroupToolMovesTheSelectionAsOne) {
    box(20, 20, 60, 60);
    box(80, 20, 120, 60);
    drag(10, 10, 130, 80);
    BYTE keys[256]{};
    GetKeyboardState(keys);
    keys[VK_CONTROL] |= 0x80;
    SetKeyboardState(keys);
    choose(GED_TOOL_SELECT);
    keys[VK_CONTROL] &= 0x7F;
    SetKeyboardState(keys);
    ASSERT_EQ(record_->tool, GED_TOOL_GROUP);
    ASSERT_NE(record_->current, nullptr);
    EXPECT_EQ(record_->temporary_group, 1);
    drag(40, 40, 40, 140);
    choose(GED_TOOL_SELECT);  // the group's members are selected again, the group goes
    EXPECT_EQ(graph_log(), (std::vector<std::string>{"2 20,120 60,160 S", "2 80,120 120,160 S"}));
    EXPECT_EQ(record_->current, nullptr);
}

}  // namespace
