// Graphic synonym chains: appending, counts and ordinals around deleted symbols, unlinking heads
// and members, refusing cycles, dissolving, label suffixes and the hand-over of links when a
// chained symbol is deleted.
#include <gtest/gtest.h>

#include <cstring>

#include "graph/links.h"
#include "graph/shapes.h"
#include "graph/support/graph_env.h"
#include "graph/support/host_class.h"
#include "graph/sym.h"
#include "graph/symclass.h"
#include "graph/synonym.h"
#include "model/graph_services.h"
#include "model/object.h"

namespace {

// The built-in types end at 20, so 40 cannot meet an id that is already taken, where the first
// registration would win.
constexpr std::int32_t kHostClass = 40;

// The fixture builds a graph with one host symbol, a, that shows a model object. Tests grow a
// chain from it with synonym_of and then delete, unlink or dissolve parts of it. The masks with
// 0xC0 read the head and member bits together, so comparing with one of them also proves that the
// other is clear.
class Synonyms : public GraphEnv {
protected:
    void SetUp() override {
        GraphEnv::SetUp();
        ASSERT_EQ(register_host_class<kHostClass>("Objet"), 1);
        graph_ = graph::graph_create(0);
        object_.kind = OBJ_KIND_OBJECT;
        a = add(0, 0);
        // Symbol and object point at each other. The unlinking tests check that main_symbol moves
        // on when its symbol leaves the chain.
        a->object = &object_;
        a->object_id = 77;
        object_.main_symbol = a;
    }
    Symbol* add(int x, int y) {
        const Rect r{x, y, x + 1000, y + 1000};
        Symbol* s = sym_create(kHostClass, &r);
        graph::graph_add_symbol(graph_, s);
        return s;
    }
    // A synonym of s, added to the graph the way the editor does it.
    Symbol* synonym_of(Symbol* s) {
        // The copy lies 1400 to the right and 1400 lower: for a it covers (1400, -1400) to (2400,
        // -400).
        const Rect r{s->bounds.x0 + 1400, s->bounds.y0 - 1400, s->bounds.x1 + 1400, s->bounds.y1 - 1400};
        Symbol* copy = synonym_create(nullptr, s, &r);
        EXPECT_NE(copy, nullptr);
        // A plain symbol has no head, so the first call makes s itself the head. Later calls must
        // pass the existing head, because synonym_append refuses a member in that place.
        synonym_append(graph_, synonym_head(s) ? synonym_head(s) : s, copy);  // no window: appended here
        graph::graph_add_symbol(graph_, copy);
        return copy;
    }
    // Gives access to the chain fields; valid only for symbols whose class can have synonyms.
    static SynonymSymbol* f(Symbol* s) { return reinterpret_cast<SynonymSymbol*>(s); }
    // Sets only the change bit. The symbol stays in its chain, which is how the tests tell live
    // symbols from deleted ones.
    static void mark_deleted(Symbol* s) { s->change |= SYM_CHANGE_DELETED; }

    ObjectRecord object_{};
    Symbol* a = nullptr;
};

TEST_F(Synonyms, ChainBitsCountsOrdinalsAndNth) {
    Symbol* b = synonym_of(a);
    Symbol* d = synonym_of(a);
    EXPECT_EQ(a->state & 0xC0, SYM_STATE_SYNONYM_HEAD);
    EXPECT_EQ(b->state & 0xC0, SYM_STATE_SYNONYM);
    EXPECT_EQ(f(b)->chain_head, a);
    EXPECT_EQ(f(d)->chain_head, a);
    EXPECT_EQ(b->object, &object_) << "the attributes are copied";
    EXPECT_EQ(b->bounds.x0, 1400);
    EXPECT_EQ(synonym_count(d, 0), 3);
    EXPECT_EQ(synonym_ordinal(a), 1);
    EXPECT_EQ(synonym_ordinal(b), 2);
    EXPECT_EQ(synonym_ordinal(d), 3);
    EXPECT_EQ(synonym_last(a), d);
    EXPECT_EQ(synonym_previous(d), b);
    char name[SYM_NAME_MAX] = "CUSTOMER";
    synonym_label_suffix(name, b);
    EXPECT_STREQ(name, "CUSTOMER : 2");

    mark_deleted(b);
    // The second argument decides whether deleted symbols count: without b there are 2, with it 3.
    EXPECT_EQ(synonym_count(a, 0), 2);
    EXPECT_EQ(synonym_count(a, 1), 3);
    // Ordinals number the live symbols only, so d moves up from 3 to 2 and the deleted b gets 0.
    EXPECT_EQ(synonym_ordinal(d), 2);
    EXPECT_EQ(synonym_ordinal(b), 0);
    EXPECT_EQ(synonym_nth(a, 2), d);
    EXPECT_EQ(synonym_nth(a, 3), nullptr);
    EXPECT_EQ(synonym_next_live(a), d);
    mark_deleted(d);
    EXPECT_EQ(synonym_ordinal(a), 0) << "one live symbol left";
    std::strcpy(name, "CUSTOMER");
    synonym_label_suffix(name, a);
    EXPECT_STREQ(name, "CUSTOMER");

    // Both members are live again, so that next only the head is deleted.
    b->change = d->change = 0;
    mark_deleted(a);
    EXPECT_EQ(synonym_ordinal(b), 1);
    // Position 1 is the head even when it is deleted, whereas the ordinals above skip it.
    EXPECT_EQ(synonym_nth(b, 1), a);
    EXPECT_EQ(synonym_representative(b), d) << "not the given symbol";
    EXPECT_EQ(synonym_representative(d), b);
}

TEST_F(Synonyms, UnlinkingMembersAndHeads) {
    Symbol* b = synonym_of(a);
    Symbol* d = synonym_of(a);
    synonym_unlink(d);
    // A member that leaves loses its object as well as its bits; a stays head as long as b
    // remains.
    EXPECT_EQ(d->state & 0xC0, 0u);
    EXPECT_EQ(d->object, nullptr);
    EXPECT_EQ(a->state & 0xC0, SYM_STATE_SYNONYM_HEAD);
    synonym_unlink(b);
    EXPECT_EQ(a->state & 0xC0, 0u) << "the chain is gone";
    EXPECT_EQ(synonym_head(a), nullptr);

    // The head goes: its first member takes over the chain and the object.
    Symbol* b2 = synonym_of(a);
    Symbol* d2 = synonym_of(a);
    synonym_unlink(a);
    EXPECT_EQ(a->state & 0xC0, 0u);
    EXPECT_EQ(a->object, nullptr);
    EXPECT_EQ(b2->state & 0xC0, SYM_STATE_SYNONYM_HEAD);
    EXPECT_EQ(f(d2)->chain_head, b2);
    // The object must not keep pointing at a symbol that no longer shows it.
    EXPECT_EQ(object_.main_symbol, b2);
    EXPECT_EQ(synonym_count(d2, 0), 2);

    // A head of one member becomes a plain symbol that shows the object.
    synonym_unlink(b2);
    EXPECT_EQ(d2->state & 0xC0, 0u);
    EXPECT_EQ(d2->object, &object_);
    EXPECT_EQ(object_.main_symbol, d2);
}

TEST_F(Synonyms, NoCyclesAndNoForeignClasses) {
    Symbol* b = synonym_of(a);
    Symbol* c = add(5000, 0);
    synonym_append(graph_, b, c);  // a member is no head
    EXPECT_EQ(c->state & 0xC0, 0u);
    synonym_append(graph_, c, a);  // the head is chained already
    // c has no chain at all, so the count is 0 even with deleted symbols included.
    EXPECT_EQ(synonym_count(c, 1), 0);
    synonym_append(graph_, a, b);  // appended twice
    EXPECT_EQ(synonym_count(a, 1), 2);
    synonym_append(graph_, a, a);
    EXPECT_EQ(synonym_count(a, 1), 2);
    // A damaged chain that loops still ends every walk.
    f(b)->next_in_chain = a;
    // Only a positive count is asked for, since where the walk gives up in a loop is not part of
    // the contract.
    EXPECT_GT(synonym_count(a, 1), 0);
    EXPECT_EQ(synonym_nth(a, 1000), nullptr);
    // The loop is cut again so that neither the rest of the test nor the teardown meets it.
    f(b)->next_in_chain = nullptr;

    const Rect r{0, 0, 100, 100};
    Symbol* box = rect_create(&r);
    // The built-in classes are registered with allows_synonyms at 0, so a rectangle can neither be
    // copied as a synonym nor head a chain.
    EXPECT_EQ(synonym_allowed(box), 0);
    EXPECT_EQ(synonym_create(nullptr, box, &r), nullptr);
    synonym_append(graph_, box, c);
    EXPECT_EQ(c->state & 0xC0, 0u);
    // The box never joined the graph, so the test destroys it itself.
    graph::sym_destroy(box);
}

TEST_F(Synonyms, DissolvingDeletesTheMembers) {
    Symbol* b = synonym_of(a);
    synonym_of(a);
    // Dissolving destroys b, so its id is taken beforehand; the lookup afterwards does not touch
    // the dead pointer.
    const PoolHandle b_id = b->id;
    EXPECT_EQ(graph_symbol_count(graph_), 3);
    EXPECT_EQ(graph_editor::synonym_count(a, 1), 3) << "reached by the model dictionary";
    graph_editor::synonym_dissolve(nullptr, graph_, a);
    EXPECT_EQ(graph_symbol_count(graph_), 1);
    EXPECT_EQ(sym_from_id(b_id), nullptr);
    EXPECT_EQ(a->state & 0xC0, 0u);
}

TEST_F(Synonyms, MemberOperationsSkipTheHeadAndDeleted) {
    Symbol* b = synonym_of(a);
    Symbol* d = synonym_of(a);
    synonym_hide_members(nullptr, a);
    EXPECT_FALSE(sym_is_visible(b) || sym_is_visible(d));
    EXPECT_TRUE(sym_is_visible(a));
    EXPECT_EQ(synonym_has_visible_members(a), 0);
    mark_deleted(d);
    // Called with a member instead of the head, it still works on the whole chain, but leaves the
    // deleted d hidden.
    synonym_show_members(nullptr, b);
    EXPECT_TRUE(sym_is_visible(b));
    EXPECT_FALSE(sym_is_visible(d));
    EXPECT_EQ(synonym_has_visible_members(a), 1);
    synonym_select_members(nullptr, a);
    EXPECT_TRUE(b->state & SYM_STATE_SELECTED);
    EXPECT_FALSE(a->state & SYM_STATE_SELECTED);
}

TEST_F(Synonyms, DeletingAChainedSymbolHandsItsLinksOn) {
    open_view();
    Symbol* b = synonym_of(a);
    Symbol* c = add(8000, 0);
    // The route runs from the centre of a to the centre of c.
    const Point route[] = {{500, 500}, {8500, 500}};
    Symbol* link = link_create(a, c, route, 2);
    graph_add_link(graph_, link);
    ASSERT_EQ(sym_delete_reversibly(vp(), a, 0), 1);
    // b is the next live symbol of the chain and becomes the source. The link moves from the list
    // of a to that of b.
    EXPECT_EQ(link_source_id(link), b->id);
    EXPECT_EQ(list_count(b->links), 1);
    EXPECT_EQ(list_count(a->links), 0);
    Point first{};
    link_first_point(link, &first);
    // The end moves by the offset between the symbols: (500, 500) plus (1400, -1400) is (1900,
    // -900), the centre of b.
    EXPECT_EQ(first.x, 1900);
    EXPECT_EQ(first.y, -900);
    EXPECT_EQ(link->change & SYM_CHANGE_DELETED, 0u) << "the link stays";
    // The last live symbol of the chain takes its links with it.
    ASSERT_EQ(sym_delete_reversibly(vp(), b, 0), 1);
    // a is already deleted, so no live symbol is left to take the link over.
    EXPECT_EQ(link->change & SYM_CHANGE_DELETED, SYM_CHANGE_DELETED);
}

}  // namespace
