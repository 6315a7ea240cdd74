// Links and attached-link lists: connecting, self links, destruction of the ends, moving the ends,
// hiding and showing with the ends, the other end, clones and display names.
#include <gtest/gtest.h>

#include "graph/group.h"
#include "graph/links.h"
#include "graph/shapes.h"
#include "graph/support/graph_env.h"
#include "graph/sym.h"
#include "model/idmap.h"

static bool operator==(const Point& a, const Point& b) { return a.x == b.x && a.y == b.y; }

namespace {

class Links : public GraphEnv {
protected:
    void SetUp() override {
        GraphEnv::SetUp();
        graph_ = graph::graph_create(0);
        a = box(0, 0, 1000, 1000);
        b = box(5000, 0, 6000, 1000);
    }
    Symbol* box(int x0, int y0, int x1, int y1) {
        const Rect r{x0, y0, x1, y1};
        Symbol* s = rect_create(&r);
        graph::graph_add_symbol(graph_, s);
        return s;
    }
    Symbol* connect(Symbol* from, Symbol* to) {
        const Point route[] = {{1000, 500}, {3000, 500}, {5000, 500}};
        Symbol* link = link_create(from, to, route, 3);
        graph_add_link(graph_, link);
        return link;
    }
    static int listed(const Symbol* s, const Symbol* link) {
        return s->links ? (plist_index_of(s->links, link) >= 0 ? 1 : 0) : 0;
    }
    Symbol* a = nullptr;
    Symbol* b = nullptr;
};

TEST_F(Links, ConnectingPutsTheLinkIntoBothLists) {
    Symbol* ab = connect(a, b);
    ASSERT_NE(ab, nullptr);
    EXPECT_EQ(ab->kind, SYM_KIND_POINTS | SYM_KIND_LINK | LINK_START_MOVABLE | LINK_END_MOVABLE);
    EXPECT_EQ(listed(a, ab), 1);
    EXPECT_EQ(listed(b, ab), 1);
    EXPECT_EQ(sym_attach_link(a, ab), 1);
    EXPECT_EQ(list_count(a->links), 1) << "attached once";
    Symbol* self = connect(a, a);
    EXPECT_EQ(list_count(a->links), 2);
    EXPECT_EQ(link_source_id(self), a->id);
    EXPECT_EQ(link_target_id(self), a->id);
    EXPECT_EQ(link_other_end(self, a), a->id);
    EXPECT_EQ(link_other_end(ab, a), b->id);
    EXPECT_EQ(link_other_end(ab, self), 0u);
    char name[SYM_NAME_MAX];
    sym_display_name(ab, name);
    EXPECT_STREQ(name, "Symbole lien #4 entre Rectangle #2 et Rectangle #3");  // the graph is #1
}

TEST_F(Links, DestroyingAnEndDestroysItsLinksOnly) {
    Symbol* c = box(9000, 0, 9500, 500);
    Symbol* ab = connect(a, b);
    Symbol* bc = connect(b, c);
    ASSERT_EQ(graph_delete_symbol(nullptr, graph_, a), 1);
    EXPECT_EQ(sym_is_live(ab), 0);
    EXPECT_EQ(listed(b, ab), 0) << "taken out of the other end's list";
    EXPECT_EQ(sym_is_live(bc), 1);
    EXPECT_EQ(listed(b, bc), 1);
    EXPECT_EQ(graph_symbol_count(graph_), 3);
}

TEST_F(Links, MovingAnEndMovesTheLinkEndOnIt) {
    Symbol* ab = connect(a, b);
    Symbol* self = connect(a, a);
    sym_move_by(nullptr, a, 500, 0, 0);
    Point first{}, last{};
    link_first_point(ab, &first);
    link_last_point(ab, &last);
    EXPECT_EQ(first, (Point{1500, 500}));
    EXPECT_EQ(last, (Point{5000, 500}));
    link_first_point(self, &first);
    link_last_point(self, &last);
    EXPECT_EQ(first, (Point{1500, 500}));
    EXPECT_EQ(last, (Point{5500, 500})) << "a self link moves both ends";
    // The link's own move moves its middle points; its ends move with their symbols.
    sym_move_by(nullptr, ab, 0, 100, 0);
    const auto* p = static_cast<const Point*>(poly_points(ab)->data);
    EXPECT_EQ(p[1], (Point{3000, 600}));
    EXPECT_EQ(p[0], (Point{1500, 500}));
    // Moving the whole selection moves each point once.
    Symbol* all = graph_group_selection(graph_);
    EXPECT_EQ(all, nullptr);
    graph_for_each(graph_, nullptr, GF_ALL, GA_SELECT, nullptr, nullptr);
    all = graph_group_selection(graph_);
    ASSERT_NE(all, nullptr);
    sym_move_by(nullptr, all, 1000, 0, 0);
    EXPECT_EQ(p[0], (Point{2500, 500}));
    EXPECT_EQ(p[1], (Point{4000, 600}));
    EXPECT_EQ(p[2], (Point{6000, 500}));
    group_destroy_shallow(all);
}

TEST_F(Links, LinksHideWithAnEndAndShowWithBoth) {
    Symbol* ab = connect(a, b);
    sym_hide(nullptr, a);
    EXPECT_FALSE(sym_is_visible(ab));
    sym_hide(nullptr, b);
    sym_show(nullptr, a);
    EXPECT_FALSE(sym_is_visible(ab)) << "b is still hidden";
    sym_show(nullptr, b);
    EXPECT_TRUE(sym_is_visible(ab));
    // Deleting an end reversibly deletes its links; undeleting brings them back.
    ASSERT_EQ(sym_delete_reversibly(nullptr, a, 0), 1);
    EXPECT_NE(ab->change & SYM_CHANGE_DELETED, 0u);
    EXPECT_EQ(sym_delete_reversibly(nullptr, a, 0), 0) << "already deleted";
    sym_undelete(a, 0);
    EXPECT_EQ(ab->change & SYM_CHANGE_DELETED, 0u);
    EXPECT_TRUE(sym_is_visible(ab));
}

TEST_F(Links, ClonesJoinTheClonedEnds) {
    ASSERT_EQ(idmap_open_all(), 1);
    Symbol* c = box(9000, 0, 9500, 500);  // outside the group
    Symbol* ab = connect(a, b);
    Symbol* bc = connect(b, c);
    Symbol* group = group_create();
    for (Symbol* s : {a, b, ab, bc}) group_append_child(group, s);
    Symbol* copy = sym_clone(this, group, nullptr, nullptr, 0);
    ASSERT_NE(copy, nullptr);
    const std::vector<Symbol*> kids = group_snapshot(copy);
    ASSERT_EQ(kids.size(), 4u);
    Symbol* new_a = static_cast<Symbol*>(idmap_get_symbol(a->number));
    Symbol* new_b = static_cast<Symbol*>(idmap_get_symbol(b->number));
    Symbol* new_ab = static_cast<Symbol*>(idmap_get_symbol(ab->number));
    Symbol* new_bc = static_cast<Symbol*>(idmap_get_symbol(bc->number));
    ASSERT_TRUE(new_a && new_b && new_ab && new_bc);
    EXPECT_EQ(link_source_id(new_ab), new_a->id);
    EXPECT_EQ(link_target_id(new_ab), new_b->id);
    EXPECT_EQ(link_source_id(new_bc), new_b->id);
    EXPECT_EQ(link_target_id(new_bc), c->id) << "an outside end stays";
    for (Symbol* s : kids) graph::sym_destroy(s);
    group_destroy_shallow(copy);
    group_destroy_shallow(group);
    idmap_close_all();
}

// Links go after the leading run of plain children (no model object, no links, no children). The
// run is kept from one insertion to the next; each step here changes it another way, and every
// insertion must land where a fresh count of the run says.
TEST_F(Links, LinksGoAfterThePlainRunAsItChanges) {
    Symbol* g = graph_symbol(graph_);
    auto run = [&] {
        int n = 0;
        for (Symbol* s : group_snapshot(g)) {
            if (s->object || (s->links && list_count(s->links)) || sym_is_composite(s)) break;
            ++n;
        }
        return n;
    };
    auto add = [&](Symbol* from, Symbol* to) {
        const Point route[] = {{0, 0}, {1, 1}};
        Symbol* link = link_create(from, to, route, 2);
        const int expected = run();
        EXPECT_EQ(graph_add_link(graph_, link), 1);
        EXPECT_EQ(group_index_of(g, link), expected);
        return link;
    };
    Symbol* plain = box(0, 5000, 100, 5100);  // children: a, b, plain
    graph_remove_symbol(graph_, plain);
    graph_insert_symbol_at(graph_, 0, plain);  // plain, a, b
    add(a, b);                                 // after plain
    add(a, b);                                 // after the first link: it is plain too
    Symbol* decorated = add(plain, b);         // plain now carries a link: the run is shorter
    add(a, b);
    link_destroy(decorated);                   // and plain again
    add(a, b);
    graph::graph_add_symbol(graph_, box(0, 0, 1, 1));  // appended: the count differs
    Symbol* in_run = add(a, b);
    add(a, b);
    add(in_run, b);                            // a link of the run gets a link of its own
    add(a, b);
}

}  // namespace
