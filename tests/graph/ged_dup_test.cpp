// Duplicating the selection, synonyms of selected symbols and moving link ends in the editor
// window, with the links and model objects behind them.
#include <gtest/gtest.h>

#include <cstdio>

#include "graph/edwin_access.h"
#include "graph/ged_dup.h"
#include "graph/group.h"
#include "graph/support/editor_env.h"

// EXPECT_EQ compares inside gtest's own templates, where this operator is found through the
// namespace of Point. In the unnamed namespace below that lookup would miss it, so it stands at
// file scope.
static bool operator==(const Point& a, const Point& b) { return a.x == b.x && a.y == b.y; }

namespace {

constexpr std::int32_t kFixedClass = 43;  // a class whose symbols can't be copied

// Opens a fresh editor window for each test and keeps its record in r. The fatal assertion in
// SetUp keeps a test body from running with a null record.
class Duplicate : public EditorEnv {
protected:
    void SetUp() override {
        EditorEnv::SetUp();
        r = open_editor();
        ASSERT_NE(r, nullptr);
    }
    Viewport* vp() { return ged_viewport(r); }
    // This overload hides the base one, so the call has to be qualified: a plain select(r,
    // symbols) would look only in this class and not compile.
    void select(std::initializer_list<Symbol*> symbols) { EditorEnv::select(r, symbols); }
    // Reads the selected symbols back from the graph in group order. The tests use it to find what
    // a command made, because afterwards the copies are selected and the originals are not.
    std::vector<Symbol*> selection() {
        std::vector<Symbol*> out;
        for (Symbol* s : group_snapshot(graph_symbol(r->graph)))
            if (selected(s)) out.push_back(s);
        return out;
    }
    static Point first(Symbol* l) {
        // Zeroed first, so the comparison reads a defined value whatever the call stores.
        Point p{};
        link_first_point(l, &p);
        return p;
    }
    static Point last(Symbol* l) {
        Point p{};
        link_last_point(l, &p);
        return p;
    }
    // An undo operation in progress, to see that the command forgets it.
    void begin_undo(Symbol* s) {
        undo_begin(&r->undo, graph_symbol(r->graph), UNDO_MOVE);
        undo_add_symbol(&r->undo, s);
    }
    GraphWindowRecord* r = nullptr;
};

TEST_F(Duplicate, LinksAreCopiedOnlyWithTheirSelectionAndFollowCopiedEnds) {
    Symbol* a = box(r, 0, 0);
    Symbol* b = box(r, 5000, 0);
    Symbol* c = box(r, 0, 5000);
    Symbol* ab = link(r, a, b);
    Symbol* ac = link(r, a, c);
    // Taken before any copying, because the copied link's ends are checked as offsets from these
    // points.
    const Point ab_first = first(ab), ab_last = last(ab);

    // The box alone: its copy, and no copy of its links.
    select({a});
    begin_undo(a);
    ASSERT_EQ(ged_duplicate_selection(r->window, r), 1);
    EXPECT_EQ(r->undo.active, 0);
    std::vector<Symbol*> copies = selection();
    ASSERT_EQ(copies.size(), 1u);
    Symbol* a1 = copies[0];
    // A copy is shifted by +1000 in x and -1000 in y, so the box at (0, 0) lands at (1000, -1000).
    EXPECT_EQ(a1->bounds.x0, 1000);
    EXPECT_EQ(a1->bounds.y0, -1000);
    // The original has two links at this moment. Neither was selected, so the copy starts with an
    // empty list and not with a share of them.
    EXPECT_EQ(a1->links, nullptr);
    EXPECT_FALSE(selected(a));
    // Three boxes, two links and the one copy.
    EXPECT_EQ(graph_symbol_count(r->graph), 6);

    // The box, the link to an unselected box, and the link to a selected one.
    select({a, ab, c, ac});
    ASSERT_EQ(ged_duplicate_selection(r->window, r), 1);
    copies = selection();
    ASSERT_EQ(copies.size(), 4u);
    Symbol *a2 = nullptr, *c2 = nullptr, *ab2 = nullptr, *ac2 = nullptr;
    for (Symbol* s : copies) {
        // The link copies are told apart by their target: b was not selected, so the copy of ab
        // still ends on b itself, while the copy of ac ends on the copy of c. The conditional
        // yields one of the two pointers as an lvalue, which the assignment then fills.
        if (s->kind & SYM_KIND_LINK) (link_target_id(s) == b->id ? ab2 : ac2) = s;
        else (s->bounds.y0 == -1000 ? a2 : c2) = s;
    }
    ASSERT_TRUE(a2 && c2);
    EXPECT_EQ(c2->bounds.x0, 1000);
    EXPECT_EQ(c2->bounds.y0, 4000);
    ASSERT_NE(ab2, nullptr);
    ASSERT_NE(ac2, nullptr);
    EXPECT_EQ(link_source_id(ab2), a2->id);
    EXPECT_EQ(first(ab2), (Point{ab_first.x + 1000, ab_first.y - 1000})) << "the first point goes with the copy";
    EXPECT_EQ(last(ab2), ab_last) << "the last point stays on the box left behind";
    EXPECT_EQ(link_source_id(ac2), a2->id);
    EXPECT_EQ(link_target_id(ac2), c2->id);
    EXPECT_EQ(list_count(b->links), 2);  // its own link and the copy's
    // The originals keep their links.
    EXPECT_EQ(link_source_id(ab), a->id);
    EXPECT_EQ(link_target_id(ac), c->id);
}

TEST_F(Duplicate, PinnedEndsStayAndUncopyableSymbolsAreSkipped) {
    SymbolClass cls;
    // Only the id and the name are set over the defaults. The test counts on such a class offering
    // no copy.
    symclass_init_defaults(&cls);
    cls.type_id = kFixedClass;
    std::snprintf(cls.name, sizeof cls.name, "%s", "Fixe");
    ASSERT_EQ(symclass_register(&cls), 1);
    const Rect box_rect{0, 0, 1000, 1000};
    Symbol* fixed = sym_create(kFixedClass, &box_rect);
    graph::graph_add_symbol(r->graph, fixed);

    // Nothing copyable: the undo operation is forgotten all the same.
    select({fixed});
    begin_undo(fixed);
    // The answer is 1 even though nothing was copied. Here 0 is expected only for a missing
    // record, as the last check of this test shows.
    ASSERT_EQ(ged_duplicate_selection(r->window, r), 1);
    EXPECT_EQ(r->undo.active, 0);
    EXPECT_EQ(graph_symbol_count(r->graph), 1);
    EXPECT_TRUE(selection().empty());

    Symbol* a = box(r, 3000, 0);
    Symbol* b = box(r, 6000, 0);
    Symbol* ab = link(r, a, b);
    // The pin is a bit in the link's kind, set after the link is made so that its ends are already
    // in place.
    ab->kind |= LINK_START_PINNED;
    const Point ab_first = first(ab), ab_last = last(ab);
    select({a, b, ab, fixed});
    ASSERT_EQ(ged_duplicate_selection(r->window, r), 1);
    // Copies of a, b and ab. The fixed symbol is left out without stopping the others.
    ASSERT_EQ(selection().size(), 3u);
    Symbol* copy = nullptr;
    for (Symbol* s : selection())
        if (s->kind & SYM_KIND_LINK) copy = s;
    ASSERT_NE(copy, nullptr);
    // Both boxes were copied, so without the pin the first point would have moved by (1000, -1000)
    // like the last one.
    EXPECT_EQ(first(copy), ab_first);
    EXPECT_EQ(last(copy), (Point{ab_last.x + 1000, ab_last.y - 1000}));
    EXPECT_EQ(ged_duplicate_selection(r->window, nullptr), 0);
}

TEST_F(Duplicate, SynonymsShowTheSameObject) {
    ObjectRecord* orders = table();
    // Unlike the plain boxes, this symbol's class takes synonyms, and it shows orders from the
    // start.
    Symbol* head = host_symbol(r, orders);
    Symbol* plain = box(r, 3000, 0);

    select({head, plain});
    begin_undo(head);
    ASSERT_EQ(ged_create_synonyms(r->window, r), 1);
    EXPECT_EQ(r->undo.active, 0);
    const std::vector<Symbol*> made = selection();
    ASSERT_EQ(made.size(), 1u) << "a class without synonyms gets none";
    Symbol* synonym = made[0];
    EXPECT_EQ(synonym_head(synonym), head);
    EXPECT_EQ(synonym->object, orders);
    // The object goes on naming the first symbol as its main one; the synonym only points at the
    // object.
    EXPECT_EQ(orders->main_symbol, head);
    EXPECT_EQ(synonym->bounds.x0, 1400);
    EXPECT_EQ(synonym->bounds.y0, -1400);
    EXPECT_EQ(synonym->owner, r->graph);

    // A synonym of the synonym joins the same chain.
    ASSERT_EQ(ged_create_synonyms(r->window, r), 1);
    EXPECT_EQ(synonym_count(head, 0), 3);
    EXPECT_EQ(ged_create_synonyms(r->window, nullptr), 0);
}

// Adds nothing to the fixture; it gives the tests for link ends a suite name of their own.
class Reconnect : public Duplicate {};

TEST_F(Reconnect, TheEndMovesWithItsModelObject) {
    ObjectRecord* orders = table();
    ObjectRecord* lines = table();
    ObjectRecord* items = table();
    Symbol* a = box(r, 0, 0, orders);
    Symbol* b = box(r, 5000, 0, lines);
    Symbol* c = box(r, 0, 5000, items);
    Symbol* l = reference(r, a, b);
    LinkRecord* ref = ref_of(l);
    // Cleared so that the check for the bit further down proves that reconnecting set it, and not
    // the building of the link.
    ref->state &= ~OBJ_MODIFIED;
    const int count = graph_symbol_count(r->graph);

    // Without a point the end goes to the centre of the new symbol.
    ASSERT_EQ(ged_reconnect_link_end(r, l, c, nullptr, 1, 1), 1);
    EXPECT_EQ(link_source_id(l), c->id);
    EXPECT_EQ(first(l), (Point{500, 5500}));
    EXPECT_EQ(list_count(a->links), 0);
    EXPECT_EQ(plist_index_of(c->links, l), 0);
    EXPECT_EQ(ref->end1, items->pool_handle);
    EXPECT_EQ(obj_link_end1(ref), items);
    // The model has to follow the drawing: the link record leaves the list of the old object and
    // joins that of the new one, and its stored end changes to match.
    EXPECT_LT(plist_index_of(orders->links, ref), 0);
    EXPECT_GE(plist_index_of(items->links, ref), 0);
    EXPECT_NE(ref->state & OBJ_MODIFIED, 0u);
    // The same link is moved, not replaced: the count is unchanged and the link is still in the
    // group.
    EXPECT_EQ(graph_symbol_count(r->graph), count);
    EXPECT_GE(group_index_of(graph_symbol(r->graph), l), 0);

    // The same symbol at the same point changes nothing.
    const Point end = last(l);
    EXPECT_EQ(ged_reconnect_link_end(r, l, b, &end, 0, 1), 0);
    // Through the slot that the editor installs for the symbols, at a given point.
    const Point on_a{100, 100};
    // Nothing is returned through this slot, so the outcome is read from the link and its model
    // record.
    edwin_reconnect_link_end(r, l, a, &on_a, 0, 1);
    EXPECT_EQ(link_target_id(l), a->id);
    EXPECT_EQ(last(l), on_a);
    EXPECT_EQ(obj_link_end2(ref), orders);
    EXPECT_EQ(list_count(b->links), 0);

    EXPECT_EQ(ged_reconnect_link_end(r, a, b, nullptr, 1, 1), 0) << "not a link";
    EXPECT_EQ(ged_reconnect_link_end(r, l, nullptr, nullptr, 1, 1), 0);
}

TEST_F(Reconnect, ALoopKeepsItsOtherEnd) {
    ObjectRecord* orders = table();
    ObjectRecord* lines = table();
    Symbol* a = box(r, 0, 0, orders);
    Symbol* b = box(r, 5000, 0, lines);
    // Both ends lie on a, so taking a's entry away when one end leaves would lose the link at the
    // other end.
    Symbol* loop = reference(r, a, a);
    LinkRecord* ref = ref_of(loop);

    ASSERT_EQ(ged_reconnect_link_end(r, loop, b, nullptr, 1, 1), 1);
    EXPECT_EQ(link_source_id(loop), b->id);
    EXPECT_EQ(link_target_id(loop), a->id);
    EXPECT_EQ(plist_index_of(a->links, loop), 0) << "still its target";
    EXPECT_EQ(plist_index_of(b->links, loop), 0);
    EXPECT_GE(plist_index_of(orders->links, ref), 0) << "still the object at the target end";
    EXPECT_GE(plist_index_of(lines->links, ref), 0);
}

TEST_F(Reconnect, AHiddenEndHidesTheLink) {
    Symbol* a = box(r, 0, 0);
    Symbol* b = box(r, 5000, 0);
    Symbol* c = box(r, 0, 5000);
    Symbol* l = link(r, a, b);
    // Hidden before the move, so the link has to take over the state of a symbol that is already
    // out of sight.
    sym_hide(vp(), c);
    ASSERT_EQ(ged_reconnect_link_end(r, l, c, nullptr, 0, 1), 1);
    EXPECT_FALSE(sym_is_visible(l));
}

}  // namespace
