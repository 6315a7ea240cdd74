// Groups and the graph document: bounds, child lists, moves and clones, destruction, hit tests and
// selection, the filters and actions of graph_for_each, alignment, pages and metafile copies.
#include <gtest/gtest.h>

#include "framework/draw/gdicache.h"
#include "framework/draw/wmf.h"
#include "graph/graphdoc.h"
#include "graph/group.h"
#include "graph/picture.h"
#include "graph/shapes.h"
#include "graph/support/graph_env.h"
#include "graph/sym.h"
#include "model/idmap.h"
#include "platform/user/user.h"

// Builds small scenes of rectangles and lines in a graph and checks what the group and graph calls
// do to them: bounds, child order, liveness, selection and return values. The fixture gives each
// test an empty graph, box() fills it, and g() hands the same graph to calls that take a group.
// Selection is state kept on the symbols, so tests select first and then call the operation that
// reads it. Tests that need a viewport open the view themselves. The equality operator lets
// EXPECT_EQ compare rectangles by value.
static bool operator==(const Rect& a, const Rect& b) { return geom_rect_equal(&a, &b) != 0; }

namespace {

class GraphDoc : public GraphEnv {
protected:
    void SetUp() override {
        GraphEnv::SetUp();
        graph_ = graph::graph_create(0);
        ASSERT_NE(graph_, nullptr);
    }
    // Adds the rectangle at once, so the graph is its owner and a test keeps the pointer only to
    // look at it or act on it. Later boxes lie on top of earlier ones in hit tests.
    Symbol* box(int x0, int y0, int x1, int y1) {
        const Rect r{x0, y0, x1, y1};
        Symbol* s = rect_create(&r);
        graph::graph_add_symbol(graph_, s);
        return s;
    }
    // The graph is itself a group symbol; this view of it is what group_index_of and
    // group_selected_count need.
    Symbol* g() { return graph_symbol(graph_); }
};

TEST_F(GraphDoc, NewGraphIsEmptyAndUnmodifiedUntilASymbolIsAdded) {
    EXPECT_EQ(graph_symbol_count(graph_), 0);
    EXPECT_EQ(graph_is_modified(graph_), 0);
    EXPECT_EQ(graph_->header.id, 0u);
    // The graph's own symbol does not count as live, unlike the symbols put into it.
    EXPECT_EQ(sym_is_live(g()), 0);
    Symbol* a = box(0, 0, 100, 100);
    EXPECT_EQ(a->owner, graph_);
    EXPECT_EQ(graph_is_modified(graph_), 1);
    graph_set_modified(graph_, 0);
    EXPECT_EQ(graph_->header.change, 0u);
}

TEST_F(GraphDoc, GroupBoundsChildListAndShallowDestroy) {
    Symbol* a = box(0, 0, 1000, 1000);
    Symbol* b = box(2000, 2000, 3000, 3000);
    // Placed far off so that a mistake shows: if the hidden box counted, the group's bounds would
    // start at -9000, and if the empty line at 5000 counted, they would end there instead of at
    // 3000.
    Symbol* hidden = box(-9000, -9000, -8000, -8000);
    sym_hide(nullptr, hidden);
    const Point p{5000, 5000};
    Symbol* dot = line_create(&p, &p);  // empty bounds
    Symbol* group = group_create();
    for (Symbol* s : {a, b, hidden, dot}) ASSERT_EQ(group_append_child(group, s), 1);
    EXPECT_EQ(group_append_child(group, a), 1);
    EXPECT_EQ(group_child_count(group), 4) << "appending a present child adds nothing";
    Rect bounds{};
    sym_get_bounds(group, &bounds);
    EXPECT_EQ(bounds, (Rect{0, 0, 3000, 3000}));

    // Moving the group moves its children.
    sym_move_by(nullptr, group, 100, -50, 0);
    // The move by (100, -50) turns 0..1000 across into 100..1100, and 0..1000 upward into
    // -50..950.
    EXPECT_EQ(a->bounds, (Rect{100, -50, 1100, 950}));

    // Setting a pen: 1 when some child changed, 0 when all had it already.
    HPEN red = gdi_pen_get(GDI_STYLE_SOLID, 0xFF0000, 0);
    EXPECT_EQ(sym_set_pen(nullptr, group, red, 0, 0), 1);
    EXPECT_EQ(sym_set_pen(nullptr, group, red, 0, 0), 0);
    gdi_pen_release(red);

    // Only the group itself goes. The boxes are still in the graph, but the line was never added
    // to it, so the test has to destroy it by hand.
    ASSERT_EQ(group_destroy_shallow(group), 1);
    for (Symbol* s : {a, b, hidden, dot}) EXPECT_EQ(sym_is_live(s), 1);
    graph::sym_destroy(dot);
}

TEST_F(GraphDoc, DeletingAGroupFromItsGraphDestroysItsChildren) {
    Symbol* a = box(0, 0, 100, 100);
    Symbol* b = box(200, 0, 300, 100);
    Symbol* group = group_create();
    group_append_child(group, a);
    group_append_child(group, b);
    // Taking both boxes out of the graph's list first leaves the group as their only holder, so
    // the final count of 0 comes from deleting the group alone.
    graph_remove_symbol(graph_, a);
    graph_remove_symbol(graph_, b);
    graph::graph_add_symbol(graph_, group);
    ASSERT_EQ(graph_delete_symbol(nullptr, graph_, group), 1);
    EXPECT_EQ(sym_is_live(a), 0);
    EXPECT_EQ(sym_is_live(b), 0);
    EXPECT_EQ(sym_is_live(group), 0);
    EXPECT_EQ(graph_symbol_count(graph_), 0);
}

TEST_F(GraphDoc, LinksGoAfterTheLeadingPlainSymbols) {
    box(0, 0, 10, 10);
    box(0, 0, 10, 10);
    box(0, 0, 10, 10);
    Symbol* shows_object = box(0, 0, 10, 10);
    shows_object->object = reinterpret_cast<ModelObject*>(shows_object);  // only tested for null here
    const Point a{0, 0};
    Symbol* link = line_create(&a, &a);
    // Refused while the kind lacks the link bit, although the symbol is a line; the same symbol is
    // accepted once the bit is set.
    EXPECT_EQ(graph_add_link(graph_, link), 0) << "not a link";
    link->kind |= SYM_KIND_LINK;
    ASSERT_EQ(graph_add_link(graph_, link), 1);
    // Index 3 is just past the three boxes without an object and before the one that has one.
    EXPECT_EQ(group_index_of(g(), link), 3);
    // Cleared before teardown, since the pointer names a symbol and not a real ModelObject.
    shows_object->object = nullptr;
}

TEST_F(GraphDoc, CloneOfAGroupCopiesItsChildren) {
    // The maps must be open before the clone: it enters the copied child under the number of its
    // original, which is how a->number finds the child below.
    ASSERT_EQ(idmap_open_all(), 1);
    Symbol* a = box(0, 0, 100, 100);
    Symbol* group = group_create();
    group_append_child(group, a);
    Symbol* copy = sym_clone(this, group, nullptr, nullptr, 0);
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(group_child_count(copy), 1);
    Symbol* child = group_snapshot(copy)[0];
    EXPECT_NE(child, a);
    EXPECT_EQ(child->bounds, a->bounds);
    EXPECT_EQ(idmap_get_symbol(a->number), child);
    // The copied child is in no graph, so it is destroyed before its group. The original group is
    // destroyed shallowly because its child still belongs to the graph.
    group_destroy_children(copy);
    group_destroy_shallow(copy);
    group_destroy_shallow(group);
    idmap_close_all();
}

TEST_F(GraphDoc, HitTestPrefersTheTopmostAndTheSelection) {
    Symbol* lower = box(0, 0, 1000, 1000);
    Symbol* upper = box(500, 500, 1500, 1500);
    const Point both{750, 750};
    EXPECT_EQ(graph_hit_test(nullptr, graph_, &both, nullptr, nullptr, 0), upper);
    sym_select(nullptr, lower);
    int handle = 0, part = 0;
    // The point is inside both boxes, and selecting the lower one is enough to put it ahead of the
    // one on top. The hit is 250 units from the nearest edge of that box, and the handle comes
    // back as -1.
    EXPECT_EQ(graph_hit_test(nullptr, graph_, &both, &handle, &part, 0), lower);
    EXPECT_EQ(handle, -1);
    const Point none{5000, 5000};
    EXPECT_EQ(graph_hit_test(nullptr, graph_, &none, &handle, &part, 0), nullptr);
}

TEST_F(GraphDoc, SelectionBoundsAndTemporaryGroups) {
    Rect r{};
    EXPECT_EQ(graph_selection_bounds(graph_, &r), 0);
    EXPECT_EQ(graph_group_selection(graph_), nullptr);
    const Point p{7, 7};
    Symbol* dot = line_create(&p, &p);
    graph::graph_add_symbol(graph_, dot);
    sym_select(nullptr, dot);
    EXPECT_EQ(graph_selection_bounds(graph_, &r), 0) << "only empty bounds selected";
    EXPECT_EQ(r, (Rect{0, 0, 0, 0}));
    Symbol* a = box(0, 0, 100, 100);
    Symbol* b = box(300, -50, 400, 50);
    sym_select(nullptr, a);
    sym_select(nullptr, b);
    EXPECT_EQ(graph_selection_bounds(graph_, &r), 1);
    // The union of 0..100 and 300..400 across, and of 0..100 and -50..50 upward. The selected line
    // at (7, 7) adds nothing.
    EXPECT_EQ(r, (Rect{0, -50, 400, 100}));
    // Learns the next symbol number by making a symbol and destroying it. The number is not given
    // back, so the next box gets next + 1; had the temporary group used one, it would get next +
    // 2.
    const std::int32_t next = [] {
        const Rect z{0, 0, 1, 1};
        Symbol* probe = rect_create(&z);
        const std::int32_t n = probe->number;
        graph::sym_destroy(probe);
        return n;
    }();
    Symbol* temp = graph_group_selection(graph_);
    ASSERT_NE(temp, nullptr);
    // The line with empty bounds is a member too, although the selection's bounds ignore it.
    EXPECT_EQ(group_child_count(temp), 3);
    EXPECT_EQ(a->owner, graph_);
    Symbol* after = box(0, 0, 1, 1);
    EXPECT_EQ(after->number, next + 1) << "the temporary group took no number";
    group_destroy_shallow(temp);
}

TEST_F(GraphDoc, ForEachSelectsDeletesAndSurvivesDestroyedNeighbours) {
    Symbol* a = box(0, 0, 100, 100);
    Symbol* b = box(200, 0, 300, 100);
    Symbol* c = box(5000, 5000, 6000, 6000);
    sym_lock(nullptr, c);
    const Rect area{-10, -10, 400, 200};
    Viewport v{};
    graph_for_each(graph_, &v, GF_INSIDE, GA_SELECT, &area, nullptr);
    EXPECT_EQ(group_selected_count(g()), 2);
    graph_for_each(graph_, nullptr, GF_ALL, GA_SELECT, nullptr, nullptr);
    EXPECT_EQ(c->state & SYM_STATE_SELECTED, 0u) << "locked symbols are not selected";
    // An action that is reserved or out of range is answered with 0.
    EXPECT_EQ(graph_apply_action(graph_, nullptr, a, GA_RESERVED_14, nullptr), 0);
    EXPECT_EQ(graph_apply_action(graph_, nullptr, a, 99, nullptr), 0);

    // b carries a link symbol attached to it: deleting b destroys the link, which the walk must
    // not visit any more.
    const Point p{0, 0};
    Symbol* link = line_create(&p, &p);
    link->kind |= SYM_KIND_LINK;
    graph_add_link(graph_, link);
    // The line was not made between two symbols, so it is entered in b's list of links by hand;
    // that list is what takes it along when b is deleted.
    b->links = plist_create(2, 2);
    plist_append(b->links, link);
    graph_for_each(graph_, nullptr, GF_ALL, GA_DELETE, nullptr, nullptr);
    EXPECT_EQ(graph_symbol_count(graph_), 0);
    // The lock on c kept it from being selected but does not keep it from being deleted.
    for (Symbol* s : {a, b, c, link}) EXPECT_EQ(sym_is_live(s), 0);
}

TEST_F(GraphDoc, AlignmentOfTheSelection) {
    // The selection spans {0, 0, 500, 700}. The low digit of the mode acts across, the high digit
    // upward, with y1 as the top. For centres, the middle is 250: the box 100 wide goes to
    // 200..300 and the one 200 wide to 150..350.
    const struct {
        int mode;
        Rect want_a, want_b;
    } cases[] = {
        {0x01, {0, 0, 100, 100}, {0, 500, 200, 700}},          // left edges
        {0x02, {400, 0, 500, 100}, {300, 500, 500, 700}},      // right edges
        {0x03, {200, 0, 300, 100}, {150, 500, 350, 700}},      // centres
        {0x10, {0, 600, 100, 700}, {300, 500, 500, 700}},      // tops
        {0x20, {0, 0, 100, 100}, {300, 0, 500, 200}},          // bottoms
        {0x44, {0, 0, 500, 700}, {0, 0, 500, 700}},            // the selection's size, centred
    };
    for (const auto& c : cases) {
        open_view();
        Symbol* a = box(0, 0, 100, 100);
        Symbol* b = box(300, 500, 500, 700);
        sym_select(nullptr, a);
        sym_select(nullptr, b);
        graph_align_selection(vp(), graph_, c.mode);
        Rect ra{}, rb{};
        sym_get_bounds(a, &ra);
        sym_get_bounds(b, &rb);
        // A resize goes through a float matrix: a few units of rounding.
        const int slack = c.mode == 0x44 ? 4 : 0;
        EXPECT_NEAR(ra.x0, c.want_a.x0, slack) << c.mode;
        EXPECT_NEAR(ra.y1, c.want_a.y1, slack) << c.mode;
        EXPECT_NEAR(rb.x1, c.want_b.x1, slack) << c.mode;
        EXPECT_NEAR(rb.y0, c.want_b.y0, slack) << c.mode;
        // Each case starts with an empty graph and a new window, so no symbol or selection carries
        // over into the next one.
        graph_for_each(graph_, nullptr, GF_ALL, GA_DELETE, nullptr, nullptr);
        DestroyWindow(frame_);
        frame_ = 0;
        graph::graph_destroy(graph_);
        graph_ = graph::graph_create(0);
    }
    // A single selected symbol: its bounds are the selection's, nothing moves.
    open_view();
    Symbol* only = box(10, 20, 30, 40);
    sym_select(nullptr, only);
    graph_align_selection(vp(), graph_, 0x11);
    EXPECT_EQ(only->bounds, (Rect{10, 20, 30, 40}));
}

TEST_F(GraphDoc, PageGridAndPageRects) {
    const Rect page{-5000, -7000, 5000, 7000};
    box(-100, -100, 100, 100);
    Rect grid{};
    int rows = 0, columns = 0;
    ASSERT_EQ(graph_page_grid(&grid, &rows, &columns, &page, graph_, 0), 1);
    EXPECT_EQ(rows, 1);
    EXPECT_EQ(columns, 1);
    Rect area{-100, -100, 100, 100};
    EXPECT_EQ(geom_rect_contains_rect(&grid, &area), 1);
    // Its right side at 6000 passes the page's edge at 5000, which calls for a second column.
    box(4000, -100, 6000, 100);  // reaches into the next page on the right
    ASSERT_EQ(graph_page_grid(&grid, &rows, &columns, &page, graph_, 0), 1);
    EXPECT_EQ(columns, 2);
    Rect second{};
    // Rows count from 1 and run downward: row 2 lies one page height, 14000, below the first,
    // while column 1 leaves x as it was.
    ASSERT_EQ(graph_page_rect(&second, &page, &page, 2, 1), 1);
    EXPECT_EQ(second, (Rect{-5000, -7000 - 14000, 5000, 7000 - 14000}));
    // A page under 2 units has no step: answered 0 instead of walking for ever.
    const Rect thin{0, 0, 0, 500};
    EXPECT_EQ(graph_page_grid(&grid, &rows, &columns, &thin, graph_, 0), 0);
}

TEST_F(GraphDoc, MetafileCopies) {
    open_view();
    // Drawing stays open on the view across all the metafile calls and is closed by view_end_draw
    // at the end.
    ASSERT_EQ(view_begin_draw(view_), 1);
    Symbol* a = box(0, 0, 1000, 1000);
    sym_select(nullptr, a);
    MetafilePict picture = graph_to_metafile(vp(), graph_, 1, nullptr);
    ASSERT_NE(picture, 0u);
    // A single selected metafile symbol gives its own picture back, copied.
    sym_deselect(nullptr, a);
    const Rect r{0, 0, 500, 500};
    Symbol* pic = picsym_create_metafile(&r, picture);
    graph::graph_add_symbol(graph_, pic);
    sym_select(nullptr, pic);
    MetafilePict copy = graph_to_metafile(vp(), graph_, 1, nullptr);
    ASSERT_NE(copy, 0u);
    // The copy is a handle of its own that the caller frees, so the two pictures are compared by
    // size and not by handle.
    EXPECT_NE(copy, picture);
    Rect size{}, want{};
    wmf_size_rect(copy, &size);
    wmf_size_rect(picture, &want);
    EXPECT_EQ(size, want);
    wmf_free(copy);
    // Nothing to copy: null.
    sym_deselect(nullptr, pic);
    // The graph still holds both symbols, but neither is selected, and that is what counts here.
    EXPECT_EQ(graph_to_metafile(vp(), graph_, 1, nullptr), 0u);
    view_end_draw(view_);
}

}  // namespace
