// Table symbols: creation, columns sharing their borders, border dragging within the minimum
// width, bounds, hit testing of borders and the title band, mirroring, moves without a viewport,
// undo and drawing.
#include <gtest/gtest.h>

#include "graph/group.h"
#include "graph/support/graph_env.h"
#include "graph/sym.h"
#include "graph/table.h"
#include "graph/viewport.h"
#include "platform/user/constants.h"
#include "platform/user/internal.h"

// Exact comparison of all four corners. It stands at global scope, beside Rect, because the
// templates behind EXPECT_EQ find it by argument lookup, which would not look into the unnamed
// namespace below.
static bool operator==(const Rect& a, const Rect& b) {
    return a.x0 == b.x0 && a.y0 == b.y0 && a.x1 == b.x1 && a.y1 == b.y1;
}
static bool operator==(const Point& a, const Point& b) { return a.x == b.x && a.y == b.y; }

namespace {

// Most tests build the same two-column table, change or probe it, and compare column rectangles
// and bounds in model units. The y axis points up: y0 is the bottom edge, y1 the top, and the
// title band lies under y1. A table that is not added to a graph belongs to the test, which ends
// with sym_destroy.
class Table : public GraphEnv {
protected:
    // The table of the examples: (0, 0) to (20000, 5000) with columns 4000 and 6000 wide.
    Symbol* two_columns(Viewport* on = nullptr) {
        // The width of 20000 does not survive: once there are columns, the bounds run from the
        // first to the last of them, here 0 to 9998.
        const Rect r{0, 0, 20000, 5000};
        Symbol* t = tablesym_create(on, &r, nullptr, 0, 0);
        // EXPECT rather than ASSERT, because a fatal assertion can only be used in a function that
        // returns void.
        EXPECT_EQ(tablesym_append_column(t, "ID", 4000), 1);
        EXPECT_EQ(tablesym_append_column(t, "NAME", 6000), 1);
        return t;
    }
    // Copies the rectangle, so a later change of the table does not alter it. The index must be
    // that of an existing column, as the result is dereferenced unchecked.
    static Rect col(Symbol* t, int i) { return tablesym_column_at(t, i)->rect; }
    static Rect bounds(Symbol* t) {
        Rect r{};
        sym_get_bounds(t, &r);
        return r;
    }
};

TEST_F(Table, CreationAndTitleHeight) {
    const Rect r{0, 0, 20000, 5000};
    Symbol* t = tablesym_create(nullptr, &r, nullptr, 0, 0);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->kind & SYM_KIND_TABLE, SYM_KIND_TABLE);
    // A title height of 0 asks for the default, 1200. The 9000 passed further down is cut to the
    // height of the table, 5000.
    EXPECT_EQ(reinterpret_cast<TableSymbol*>(t)->title_height, 1200);
    EXPECT_EQ(bounds(t), (Rect{0, 0, 0, 0})) << "no columns";
    graph::sym_destroy(t);
    t = tablesym_create(nullptr, &r, nullptr, 9000, 0);
    EXPECT_EQ(reinterpret_cast<TableSymbol*>(t)->title_height, 5000);
    graph::sym_destroy(t);
    EXPECT_EQ(tablesym_create(nullptr, nullptr, nullptr, 0, 0), nullptr);
    EXPECT_EQ(tablesym_append_column(nullptr, "X", 10), 0);
}

TEST_F(Table, ColumnsShareBordersAndInsertionMovesTheRest) {
    Symbol* t = two_columns();
    // Widths count both borders: 4000 units from 0 end at 3999. The next column starts on that
    // same border and ends at 3999 + 6000 - 1 = 9998.
    EXPECT_EQ(col(t, 0), (Rect{0, 0, 3999, 5000}));
    EXPECT_EQ(col(t, 1), (Rect{3999, 0, 9998, 5000}));
    ASSERT_EQ(tablesym_insert_column(t, "a title much longer than thirty characters", 2000, 0), 1);
    EXPECT_EQ(tablesym_column_count(t), 3);
    EXPECT_EQ(col(t, 0), (Rect{0, 0, 1999, 5000}));
    // The old columns move by the full inserted width, 2000, so the former first one now runs from
    // 2000 to 5999.
    EXPECT_EQ(col(t, 1), (Rect{2000, 0, 5999, 5000}));
    EXPECT_EQ(col(t, 2), (Rect{5999, 0, 11998, 5000}));
    // Titles are cut to thirty characters.
    EXPECT_EQ(std::string(tablesym_column_at(t, 0)->title).size(), 30u);
    graph::sym_destroy(t);
}

TEST_F(Table, ResizingKeepsTheMinimumWidth) {
    // right selects the dragged edge, 1 for the right and 0 for the left; answer is the distance
    // really moved. In the first case 3999 - 2000 would be 1999, so the edge stops at 3000, the
    // answer is -999 and the second column follows by as much. In the fourth the left edge may
    // reach 9998 - 3000 = 6998, which is 2999 further. An index out of range moves nothing and
    // answers the delta as given.
    struct Case {
        int index, delta, right;
        int answer;
        Rect first, second;
    } cases[] = {
        // Narrowing the right edge of the first column stops at x0 + 3000.
        {0, -2000, 1, -999, {0, 0, 3000, 5000}, {3000, 0, 8999, 5000}},
        {0, 500, 1, 500, {0, 0, 4499, 5000}, {4499, 0, 10498, 5000}},
        // The last column widens alone.
        {1, 1000, 1, 1000, {0, 0, 3999, 5000}, {3999, 0, 10998, 5000}},
        // The left edge of the second column, moving right, takes the first one along.
        {1, 5000, 0, 2999, {2999, 0, 6998, 5000}, {6998, 0, 9998, 5000}},
        {1, -500, 0, -500, {-500, 0, 3499, 5000}, {3499, 0, 9998, 5000}},
        {5, 100, 1, 100, {0, 0, 3999, 5000}, {3999, 0, 9998, 5000}},  // out of range
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh table, since resizing changes it in place.
        Symbol* t = two_columns();
        EXPECT_EQ(tablesym_resize_column(t, c.index, c.delta, c.right), c.answer) << c.index << " " << c.delta;
        EXPECT_EQ(col(t, 0), c.first) << c.index << " " << c.delta;
        EXPECT_EQ(col(t, 1), c.second) << c.index << " " << c.delta;
        graph::sym_destroy(t);
    }
    Symbol* t = two_columns();
    tablesym_resize_column(t, 1, 1000, 1);
    EXPECT_EQ(bounds(t), (Rect{0, 0, 10998, 5000}));
    // A column already narrower than its minimum is widened by an attempt to narrow it.
    tablesym_column_at(t, 0)->rect.x1 = 1000;
    // The edge goes from 1000 to the minimum at 3000, so the answer is +2000 although -10 was
    // asked for.
    EXPECT_EQ(tablesym_resize_column(t, 0, -10, 1), 2000);
    graph::sym_destroy(t);
}

TEST_F(Table, EdgesAndColumnRects) {
    Symbol* t = two_columns();
    Point a{}, b{};
    // Edges are numbered from 1, one more than there are columns: for two columns 1 is the left
    // border, 2 the shared one and 3 the right border. 0 and 4 are refused. The first point is the
    // bottom end, the second the top.
    EXPECT_EQ(tablesym_column_edges(t, 1, &a, &b), 1);
    EXPECT_TRUE(a == (Point{0, 0}) && b == (Point{0, 5000}));
    EXPECT_EQ(tablesym_column_edges(t, 3, &a, &b), 1);
    EXPECT_TRUE(a == (Point{9998, 0}) && b == (Point{9998, 5000}));
    EXPECT_EQ(tablesym_column_edges(t, 0, &a, &b), 0);
    EXPECT_EQ(tablesym_column_edges(t, 4, &a, &b), 0);
    Rect r{};
    // With -1 as the last argument the rectangle starts at column 1 and reaches the right end of
    // the table.
    EXPECT_EQ(tablesym_columns_rect(&r, t, 1, -1), 1);
    EXPECT_EQ(r, (Rect{3999, 0, 9998, 5000}));
    EXPECT_EQ(tablesym_columns_rect(&r, t, 0, 1), 1);
    EXPECT_EQ(r, (Rect{0, 0, 9998, 5000}));
    // The cursor must be set first: the shift moves the columns after it, so column 1 goes from
    // 3999 to 4009 and column 0 stays.
    tablesym_set_column_cursor(t, 0);
    tablesym_shift_following(t, 10, 0);
    EXPECT_EQ(col(t, 1).x0, 4009);
    EXPECT_EQ(col(t, 0).x0, 0);
    graph::sym_destroy(t);
}

TEST_F(Table, HitsBordersEdgesAndTheTitleBand) {
    open_view();
    Symbol* t = two_columns(vp());
    // Both outputs are reset to values no check expects, so a result left over from the previous
    // probe cannot pass for a new one.
    const auto hit = [&](Point p, int* handle, int* part) {
        *handle = -1;
        *part = -7;
        return sym_hit_test(vp(), t, &p, handle, part, 1);
    };
    int handle = 0, part = 0;
    EXPECT_EQ(hit({2000, 2000}, &handle, &part), 0) << "below the title band";
    // With Ctrl held, the body below the title band counts as a hit too. The key state outlasts
    // the call and has to be released before the next probes.
    user::set_key_down(VK_CONTROL, true);
    EXPECT_EQ(hit({2000, 2000}, &handle, &part), 1);
    EXPECT_EQ(part, 0);
    user::set_key_down(VK_CONTROL, false);
    // The band covers y from 3800 to 5000, so 4500 is inside it. Part 0 stands for the table as a
    // whole, other parts for the edge numbers.
    EXPECT_EQ(hit({2000, 4500}, &handle, &part), 1);
    EXPECT_EQ(part, 0);
    EXPECT_EQ(hit({3999, 2500}, &handle, &part), 1);
    EXPECT_EQ(part, 2) << "the border between the first two columns";
    EXPECT_EQ(hit({9998, 2500}, &handle, &part), 1);
    EXPECT_EQ(handle, 3) << "the right-middle handle comes first";
    // At y 1500 the point is clear of the handle at half height, so the same border now answers as
    // edge 3.
    EXPECT_EQ(hit({9998, 1500}, &handle, &part), 1);
    EXPECT_EQ(part, 3);
    EXPECT_EQ(hit({7000, 5000}, &handle, &part), 1);
    EXPECT_EQ(handle, 1);
    EXPECT_EQ(hit({7000, 0}, &handle, &part), 1);
    EXPECT_EQ(handle, 5);
    EXPECT_EQ(hit({30000, 2500}, &handle, &part), 0);
    graph::sym_destroy(t);
}

TEST_F(Table, MirroringKeepsOrderAndWidths) {
    open_view();
    Symbol* t = two_columns(vp());
    Matrix m{};
    geom_matrix_mirror_x(&m, 0);
    sym_transform(vp(), t, &m, 1);
    // Reflecting each rectangle alone would leave the second column to the left of the first. The
    // checks ask for the order, the shared border and the widths, not for absolute positions.
    EXPECT_EQ(col(t, 1).x0, col(t, 0).x1);
    EXPECT_EQ(col(t, 0).x1 - col(t, 0).x0, 3999);
    EXPECT_EQ(col(t, 1).x1 - col(t, 1).x0, 5999);
    EXPECT_EQ(col(t, 1).y0, col(t, 0).y0);
    EXPECT_EQ(col(t, 1).y1, col(t, 0).y1);
    graph::sym_destroy(t);
}

TEST_F(Table, MovesWithoutViewportAndUndo) {
    Symbol* t = two_columns();
    EXPECT_EQ(sym_undo_save(t, 1), 1);
    // Without a viewport only the geometry changes: x grows by 100 and y by 200 in each column, so
    // 3999 becomes 4099.
    sym_move_by(nullptr, t, 100, 200, 1);
    EXPECT_EQ(col(t, 1), (Rect{4099, 200, 10098, 5200}));
    EXPECT_EQ(bounds(t), (Rect{100, 200, 10098, 5200}));
    EXPECT_EQ(sym_undo_restore(nullptr, t, 1, 1), 1);
    EXPECT_EQ(bounds(t), (Rect{0, 0, 9998, 5000}));
    EXPECT_EQ(sym_undo_save(t, 7), 0);
    graph::sym_destroy(t);
}

TEST_F(Table, DrawsFramesAndTitleSeparators) {
    open_view();
    Symbol* t = two_columns(vp());
    // From here on the table is in the graph, so this test does not destroy it.
    graph::graph_add_symbol(graph_, t);
    // Centres the view on the table, so that the sampled points fall inside the window.
    Point centre{5000, 2500};
    view_set_origin(view_, &centre);
    paint();
    // Takes model coordinates, so the samples follow the view's scale and origin. It reads what
    // paint() has drawn.
    const auto at = [&](int x, int y) {
        const Point d = vp_to_device(vp(), Point{x, y});
        return pixel(d.x, d.y);
    };
    EXPECT_NE(at(3999, 1000), 0xFFFFFFu) << "the shared border";
    EXPECT_NE(at(7000, 0), 0xFFFFFFu) << "the bottom edge";
    const int h = reinterpret_cast<TableSymbol*>(t)->title_height;
    EXPECT_GT(h, 400);
    // The separator lies the title height below the top edge; for the default of 1200 that is y
    // 3800.
    EXPECT_NE(at(7000, 5000 - h), 0xFFFFFFu) << "the title separator";
    EXPECT_EQ(at(7000, 1000), 0xFFFFFFu) << "not filled";
}

}  // namespace
