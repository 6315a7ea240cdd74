// Child lists of groups and graphs at the sizes of a real diagram: the order of links inserted after
// the plain symbols, walks that remove, the duplicate check of appends to large groups, and a
// group's destruction taking its children and their links out of the graph.
#include <gtest/gtest.h>

#include <vector>

#include "graph/graphdoc.h"
#include "graph/group.h"
#include "graph/links.h"
#include "graph/shapes.h"
#include "graph/support/graph_env.h"
#include "graph/sym.h"

namespace {

class Group : public GraphEnv {
protected:
    void SetUp() override {
        GraphEnv::SetUp();
        graph_ = graph::graph_create(0);
        ASSERT_NE(graph_, nullptr);
    }
    Symbol* box(int i) {
        const Rect r{i * 100, 0, i * 100 + 50, 50};
        Symbol* s = rect_create(&r);
        graph::graph_add_symbol(graph_, s);
        return s;
    }
    Symbol* connect(Symbol* from, Symbol* to) {
        const Point ends[] = {{from->bounds.x0, 25}, {to->bounds.x0, 25}};
        Symbol* link = link_create(from, to, ends, 2);
        EXPECT_EQ(graph_add_link(graph_, link), 1);
        return link;
    }
    Symbol* g() { return graph_symbol(graph_); }
    std::vector<Symbol*> children() { return group_snapshot(g()); }
};

TEST_F(Group, LinksGatherAfterThePlainSymbolsInTheirOrder) {
    // A chain of boxes linked in turn, as a diagram is read: each link goes after those before it
    // and before the boxes, whose order is kept.
    std::vector<Symbol*> boxes, links;
    for (int i = 0; i < 300; ++i) boxes.push_back(box(i));
    for (int i = 0; i + 1 < 300; ++i) links.push_back(connect(boxes[i], boxes[i + 1]));
    std::vector<Symbol*> expected = links;
    expected.insert(expected.end(), boxes.begin(), boxes.end());
    EXPECT_EQ(children(), expected);

    // Symbols inserted by index and searched land where a List without a gap puts them.
    Symbol* extra = box(999);  // appended at the end
    ASSERT_EQ(graph_remove_symbol(graph_, extra), 1);
    ASSERT_EQ(graph_insert_symbol_at(graph_, 10, extra), 1);
    expected.insert(expected.begin() + 10, extra);
    EXPECT_EQ(children(), expected);
    EXPECT_EQ(group_index_of(g(), extra), 10);
    EXPECT_EQ(group_index_of(g(), boxes.back()), static_cast<int>(expected.size()) - 1);

    // A walk that removes every link meets each child once and leaves the boxes in order.
    std::vector<Symbol*> met;
    graph::group_rewind(g());
    while (Symbol* s = graph::group_next_child(g())) {
        met.push_back(s);
        if (s->kind & SYM_KIND_LINK) {
            group_push_cursor(g());  // a nested walk borrows the cursor
            graph::group_rewind(g());
            graph::group_next_child(g());
            group_pop_cursor(g());
            ASSERT_EQ(graph_remove_current(graph_), 1);
        }
    }
    EXPECT_EQ(met, expected);
    std::vector<Symbol*> left = boxes;
    left.insert(left.begin(), extra);
    EXPECT_EQ(children(), left);
    for (Symbol* link : links) graph::sym_destroy(link);
}

TEST_F(Group, AppendingToALargeGroupAddsEachChildOnce) {
    std::vector<Symbol*> boxes;
    for (int i = 0; i < 200; ++i) boxes.push_back(box(i));
    // More groups filled in turn than the appends keep indexes for.
    std::vector<Symbol*> groups;
    for (int k = 0; k < 6; ++k) groups.push_back(group_create());
    for (Symbol* b : boxes)
        for (Symbol* group : groups) ASSERT_EQ(group_append_child(group, b), 1);
    for (Symbol* b : boxes)
        for (Symbol* group : groups) ASSERT_EQ(group_append_child(group, b), 1);
    for (Symbol* group : groups) EXPECT_EQ(group_child_count(group), 200);

    // Changes other than appends are seen by the next append.
    Symbol* group = groups[0];
    ASSERT_EQ(group_remove_child(group, boxes[7]), 1);
    EXPECT_EQ(group_child_count(group), 199);
    ASSERT_EQ(group_append_child(group, boxes[7]), 1);
    EXPECT_EQ(group_child_count(group), 200);
    EXPECT_EQ(group_index_of(group, boxes[7]), 199);
    ASSERT_EQ(group_seek(group, boxes[3]), 1);
    ASSERT_EQ(group_remove_current(group), 1);
    ASSERT_EQ(group_insert_child_at(group, 0, boxes[3]), 1);
    ASSERT_EQ(group_append_child(group, boxes[3]), 1);
    EXPECT_EQ(group_child_count(group), 200);
    // Appends straight into a graph (the graph's own path) are seen as well.
    Symbol* fresh = box(500);
    ASSERT_EQ(graph::graph_add_symbol(graph_, fresh), 1);
    const int n = graph_symbol_count(graph_);
    ASSERT_EQ(group_append_child(g(), boxes[0]), 1);
    ASSERT_EQ(group_append_child(g(), fresh), 1);
    EXPECT_EQ(graph_symbol_count(graph_), n);
    for (Symbol* each : groups) group_destroy_shallow(each);
}

TEST_F(Group, DeletingAGroupTakesItsChildrenAndTheirLinksOutOfTheGraph) {
    // The group's children stay in the graph (a group doesn't own them) and are linked among
    // themselves and to boxes outside the group.
    std::vector<Symbol*> outside, inside;
    for (int i = 0; i < 100; ++i) (i % 3 == 0 ? inside : outside).push_back(box(i));
    std::vector<Symbol*> kept_links;
    for (std::size_t i = 0; i + 1 < outside.size(); ++i) kept_links.push_back(connect(outside[i], outside[i + 1]));
    for (std::size_t i = 0; i + 1 < inside.size(); ++i) connect(inside[i], inside[i + 1]);
    std::vector<Symbol*> gone_links;
    for (std::size_t i = 0; i < inside.size(); ++i) gone_links.push_back(connect(inside[i], outside[i]));
    Symbol* loop = connect(inside[0], inside[0]);
    Symbol* group = group_create();
    for (Symbol* s : inside) ASSERT_EQ(group_append_child(group, s), 1);
    ASSERT_EQ(group_append_child(group, inside[4]), 1);
    graph::graph_add_symbol(graph_, group);

    // The graph's cursor stands on a box after the group's children.
    Symbol* last = outside.back();
    ASSERT_EQ(group_seek(g(), last), 1);
    graph_set_modified(graph_, 0);
    ASSERT_EQ(graph_delete_symbol(nullptr, graph_, group), 1);

    EXPECT_EQ(sym_is_live(group), 0);
    for (Symbol* s : inside) EXPECT_EQ(sym_is_live(s), 0);
    for (Symbol* s : gone_links) EXPECT_EQ(sym_is_live(s), 0);
    EXPECT_EQ(sym_is_live(loop), 0);
    std::vector<Symbol*> expected = kept_links;
    expected.insert(expected.end(), outside.begin(), outside.end());
    EXPECT_EQ(children(), expected);
    EXPECT_EQ(group_current_child(g()), last);
    EXPECT_EQ(graph_is_modified(graph_), 1);
    for (Symbol* s : outside) {
        for (int i = 0; i < list_count(s->links); ++i)
            EXPECT_EQ(sym_is_live(static_cast<Symbol*>(plist_at(s->links, i))), 1);
    }
}

}  // namespace
