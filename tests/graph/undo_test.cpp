// The undo buffer: each operation code undone once, deletions made final by the next operation of
// any window of the model, and deletions of symbols that show model objects.
#include <gtest/gtest.h>

#include "graph/ged.h"
#include "graph/ged_delete.h"
#include "graph/graphdoc.h"
#include "graph/poly.h"
#include "graph/shapes.h"
#include "graph/support/graph_env.h"
#include "graph/sym.h"
#include "graph/undo.h"
#include "model/objclass.h"
#include "model/object.h"
#include "model/objlist.h"
#include "model/objsym.h"

// EXPECT_EQ on two rects needs this operator. It compares corner by corner, so the same area with
// swapped corners counts as different.
static bool operator==(const Rect& a, const Rect& b) {
    return a.x0 == b.x0 && a.y0 == b.y0 && a.x1 == b.x1 && a.y1 == b.y1;
}

namespace {

constexpr std::int32_t kModelClass = 30;
constexpr std::int32_t kTableClass = 34;
constexpr std::int32_t kReferenceClass = 37;

// The fixture stands for a root window showing graph_ and, on request, a second window showing a
// sub-model's graph. Both records name root_ as their root, and each has its own undo buffer.
class Undo : public GraphEnv {
protected:
    void SetUp() override {
        GraphEnv::SetUp();
        open_view();
        attach(&root_, graph_, &root_);
        buffer = &root_.undo;
    }
    void TearDown() override {
        // Both buffers are cleared first, while the symbols and graphs they may refer to still
        // exist. The second call is made even when no sub-model window was opened; sub_ is then
        // still zero-initialised.
        undo_clear(&root_.undo);
        undo_clear(&sub_.undo);
        if (sub_graph_) {
            // The sub-graph is detached from its parent, then emptied, then destroyed, all before
            // the base fixture disposes of graph_.
            graph_detach(graph_, sub_graph_);
            graph_destroy_symbols(sub_graph_);
            graph::graph_destroy(sub_graph_);
        }
        if (model_) {
            objlist_show_deleted(1);
            model_->state |= MODEL_CLOSING;
            model_destroy(model_);
            model_free(model_);
            // Neither switch takes a model, so both are put back here to keep them from reaching
            // the next test; the loading switch was turned on by open_model.
            objlist_show_deleted(0);
            obj_set_loading(0);
        }
        GraphEnv::TearDown();
    }
    // A window record standing for an editor window showing the graph.
    void attach(GraphWindowRecord* record, Graph* graph, GraphWindowRecord* root) {
        record->root = root;
        record->graph = graph;
        // Only a record that is its own root gets the view. The sub-model's record has none, which
        // is why the tests pass vp() to undo_perform even for its buffer.
        record->view = root == record ? view_ : nullptr;
        // The owner leads from a buffer back to its window record, and from there to the root,
        // which ties the buffers of one model together.
        record->undo.owner = record;
        graph->window_record = record;
        graph->root_window_record = root;
    }
    Symbol* box(int x0, int y0, int x1, int y1, Graph* graph = nullptr) {
        const Rect r{x0, y0, x1, y1};
        Symbol* s = rect_create(&r);
        graph::graph_add_symbol(graph ? graph : graph_, s);
        return s;
    }
    void open_model() {
        for (std::int32_t id : {kModelClass, kTableClass, kReferenceClass}) {
            ObjectClass cls;
            objclass_init_defaults(&cls);
            cls.class_id = id;
            // obj_create_link returns a LinkRecord, so this class needs records of that size
            // rather than the default.
            if (id == kReferenceClass) cls.record_size = sizeof(LinkRecord);
            objclass_register(&cls);
        }
        obj_set_loading(1);  // no default names: the tests have no strings
        model_ = model_create(0, 0, kModelClass);
    }
    Graph* open_submodel_window() {
        sub_graph_ = graph::graph_create(0);
        graph_attach(graph_, sub_graph_);
        attach(&sub_, sub_graph_, &root_);
        return sub_graph_;
    }

    GraphWindowRecord root_{};
    GraphWindowRecord sub_{};
    Graph* sub_graph_ = nullptr;
    UndoBuffer* buffer = nullptr;
    Model* model_ = nullptr;
};

TEST_F(Undo, MoveResizeAndStateAreUndoneOnceEach) {
    Symbol* s = box(0, 0, 1000, 1000);
    const Rect kept = s->bounds;

    // The order matters: begin the operation, add the symbol, and only then change it, because the
    // state to restore is the one found at the addition.
    ASSERT_EQ(undo_begin(buffer, graph_symbol(graph_), UNDO_MOVE), 1);
    ASSERT_EQ(undo_add_symbol(buffer, s), 1);
    sym_move_by(vp(), s, 500, -300, 0);
    EXPECT_EQ(undo_perform(buffer, vp(), 0), 1);
    EXPECT_EQ(s->bounds, kept);
    // The operation is spent: a second undo changes nothing and answers 0.
    sym_move_by(vp(), s, 100, 100, 0);
    EXPECT_EQ(undo_perform(buffer, vp(), 0), 0);
    // The first undo brought x0 back to 0, the later move made it 100, and the refused undo leaves
    // it there.
    EXPECT_EQ(s->bounds.x0, 100);

    // Adding a symbol twice keeps the state of the first addition.
    const Rect before = s->bounds;
    undo_begin(buffer, graph_symbol(graph_), UNDO_RESIZE);
    undo_add_symbol(buffer, s);
    const Rect wider{before.x0, before.y0, before.x1 + 700, before.y1 + 50};
    sym_set_bounds(vp(), s, &wider, 0);
    // The symbol is already 700 units wider here. Had this addition replaced the saved state, the
    // undo would restore the wider rect instead of the one before.
    undo_add_symbol(buffer, s);
    EXPECT_EQ(list_count(buffer->symbols), 1);
    undo_perform(buffer, vp(), 0);
    EXPECT_EQ(s->bounds, before);

    undo_begin(buffer, graph_symbol(graph_), UNDO_HIDE);
    undo_add_symbol(buffer, s);
    sym_hide(vp(), s);
    undo_perform(buffer, vp(), 0);
    EXPECT_EQ(sym_is_visible(s), 1);
}

TEST_F(Undo, PointEditRestoresThePointsAndFreesTheCopy) {
    const Point pts[] = {{0, 0}, {1000, 0}, {1000, 1000}};
    Symbol* line = poly_create_polyline(pts, 3);
    graph::graph_add_symbol(graph_, line);
    line->state |= SYM_STATE_SELECTED;
    Symbol* other = box(2000, 0, 3000, 1000);
    other->state |= SYM_STATE_SELECTED;
    const Rect other_kept = other->bounds;

    // This call needs no undo_begin before it. It takes in both selected symbols, also the
    // rectangle, which has no points and is restored through its bounds.
    ASSERT_EQ(undo_add_selected_points(buffer, graph_), 1);
    EXPECT_EQ(list_count(buffer->symbols), 2);
    poly_delete_point(line, 1);
    const Rect moved{0, 0, 500, 500};
    sym_set_bounds(vp(), other, &moved, 0);
    undo_perform(buffer, vp(), 0);
    // Deleting the middle point left two, so a count of three shows that it was put back.
    ASSERT_EQ(list_count(poly_points(line)), 3);
    EXPECT_EQ(static_cast<Point*>(list_at(poly_points(line), 1))->x, 1000);
    // The copy is kept with the line itself, and undoing must empty it.
    EXPECT_EQ(list_count(poly_saved_points(line)), 0);
    EXPECT_EQ(other->bounds, other_kept);  // a symbol without points keeps its bounds
}

TEST_F(Undo, DeletedSymbolComesBackOnUndoAndIsDestroyedOnDiscard) {
    Symbol* a = box(0, 0, 1000, 1000);
    Symbol* b = box(2000, 0, 3000, 1000);
    a->state |= SYM_STATE_SELECTED;
    b->state |= SYM_STATE_SELECTED;
    // Adding to a delete operation is what deletes: right after this call the symbols are marked
    // and hidden, with no separate delete step. They still exist, so the undo can bring them back.
    ASSERT_EQ(undo_add_selected(buffer, graph_symbol(graph_), graph_symbol(graph_), UNDO_DELETE_SYMBOL), 1);
    EXPECT_NE(a->change & SYM_CHANGE_DELETED, 0u);
    EXPECT_EQ(sym_is_visible(a), 0);
    undo_perform(buffer, vp(), 0);
    EXPECT_EQ(a->change & SYM_CHANGE_DELETED, 0u);
    EXPECT_EQ(sym_is_visible(b), 1);

    // Deleted again, then any next operation makes it final.
    a->state |= SYM_STATE_SELECTED;
    b->state |= SYM_STATE_SELECTED;
    undo_add_selected(buffer, graph_symbol(graph_), graph_symbol(graph_), UNDO_DELETE_SYMBOL);
    // The id must be read now, since the next undo_begin destroys the symbol and leaves the
    // pointer a dangling. The lookup by id is then the way to see that it is gone.
    const PoolHandle id = a->id;
    undo_begin(buffer, graph_symbol(graph_), UNDO_MOVE);
    EXPECT_EQ(sym_from_id(id), nullptr);
    EXPECT_EQ(graph_symbol_count(graph_), 0);  // both gone
    EXPECT_EQ(buffer->active, 1);
    // A begun operation is active at once but has no symbol list until something is added.
    EXPECT_EQ(buffer->symbols, nullptr);
}

TEST_F(Undo, AnOperationInASubmodelWindowMakesTheRootsDeletionFinal) {
    Symbol* a = box(0, 0, 1000, 1000);
    Graph* sub = open_submodel_window();
    Symbol* b = box(0, 0, 500, 500, sub);
    undo_begin(buffer, graph_symbol(graph_), UNDO_DELETE_SYMBOL);
    undo_add_symbol(buffer, a);
    // Beginning in the other window is enough to end the root's operation: its deleted symbol is
    // destroyed and its buffer becomes inactive.
    undo_begin(&sub_.undo, graph_symbol(sub), UNDO_MOVE);
    undo_add_symbol(&sub_.undo, b);
    EXPECT_EQ(graph_symbol_count(graph_), 0);
    EXPECT_EQ(root_.undo.active, 0);
    // And the other way round: the root's next operation drops the sub-model window's state.
    undo_begin(buffer, graph_symbol(graph_), UNDO_MOVE);
    EXPECT_EQ(sub_.undo.active, 0);
    // An inactive buffer has nothing to restore and answers 0, like one whose operation has been
    // undone.
    EXPECT_EQ(undo_perform(&sub_.undo, vp(), 0), 0);
}

TEST_F(Undo, DeletingWithTheObjectHidesEverySymbolOfItAndItsLinks) {
    open_model();
    ObjectRecord* orders = obj_create(model_, kTableClass);
    ObjectRecord* lines = obj_create(model_, kTableClass);
    LinkRecord* ref = obj_create_link(model_, kReferenceClass, orders, lines);
    ASSERT_NE(ref, nullptr);
    Symbol* s_orders = box(0, 0, 1000, 1000);
    Symbol* s_lines = box(3000, 0, 4000, 1000);
    Symbol* s_ref = box(1000, 400, 3000, 600);  // stands for the link's symbol
    // The first symbol added to an object becomes its main symbol. The one added later for the
    // sub-model's graph is marked as a sub-model symbol and leaves the main symbol as it was.
    obj_add_symbol(orders, s_orders, graph_);
    obj_add_symbol(lines, s_lines, graph_);
    obj_add_symbol(ref, s_ref, graph_);
    Graph* sub = open_submodel_window();
    Symbol* s_orders_sub = box(0, 0, 1000, 1000, sub);
    obj_add_symbol(orders, s_orders_sub, sub);
    EXPECT_EQ(orders->main_symbol, s_orders);
    EXPECT_NE(s_orders_sub->state & SYM_STATE_SUBMODEL, 0u);

    undo_begin(buffer, graph_symbol(graph_), UNDO_DELETE_WITH_OBJECT);
    ASSERT_EQ(undo_add_symbol(buffer, s_orders), 1);
    EXPECT_EQ(orders->state & (OBJ_DELETED | OBJ_HIDDEN), OBJ_DELETED | OBJ_HIDDEN);
    // The link loses one of its ends, so it is hidden along with the table, while the table at its
    // other end keeps its symbol.
    EXPECT_NE(ref->state & OBJ_HIDDEN, 0u);
    for (Symbol* s : {s_orders, s_ref, s_orders_sub}) EXPECT_NE(s->change & SYM_CHANGE_DELETED, 0u);
    EXPECT_EQ(s_lines->change & SYM_CHANGE_DELETED, 0u);
    EXPECT_EQ(plist_index_of(buffer->symbols, s_orders), 0);  // listed once
    // Three symbols carry the deletion mark but only two are listed, so the list must not be read
    // as the full set of what the operation hid.
    EXPECT_EQ(list_count(buffer->symbols), 2);

    undo_perform(buffer, vp(), 0);
    EXPECT_EQ(orders->state & (OBJ_DELETED | OBJ_HIDDEN), 0u);
    EXPECT_EQ(ref->state & OBJ_HIDDEN, 0u);
    for (Symbol* s : {s_orders, s_ref, s_orders_sub}) EXPECT_EQ(s->change & SYM_CHANGE_DELETED, 0u);
    // Hiding and unhiding answer 1 only when they change something; a repeated call answers 0.
    EXPECT_EQ(obj_hide(orders), 1);
    EXPECT_EQ(obj_hide(orders), 0);  // deleted already
    EXPECT_EQ(obj_unhide(orders), 1);
    EXPECT_EQ(obj_unhide(orders), 0);  // not hidden
}

TEST_F(Undo, DiscardingADeleteWithTheObjectDeletesTheObject) {
    open_model();
    ObjectRecord* orders = obj_create(model_, kTableClass);
    // The handle is taken while the object exists, because after the discard only a lookup can
    // tell that it is gone.
    const PoolHandle handle = orders->pool_handle;
    Symbol* s = box(0, 0, 1000, 1000);
    obj_add_symbol(orders, s, graph_);
    undo_begin(buffer, graph_symbol(graph_), UNDO_DELETE_WITH_OBJECT);
    undo_add_symbol(buffer, s);
    // Discarding is the opposite of undoing: the deletion becomes final, for the object as well as
    // for its symbol.
    undo_discard_model(buffer);
    EXPECT_EQ(obj_from_handle(handle), nullptr);
    EXPECT_EQ(graph_symbol_count(graph_), 0);
}

TEST_F(Undo, SymbolsOfObjectsInGraphs) {
    open_model();
    ObjectRecord* t = obj_create(model_, kTableClass);
    Symbol* main = box(0, 0, 1000, 1000);
    obj_add_symbol(t, main, graph_);
    Graph* sub = open_submodel_window();
    Symbol* further = box(0, 0, 1000, 1000, sub);
    obj_add_symbol(t, further, sub);
    // A null graph asks for the main symbol, whatever graph that is in.
    EXPECT_EQ(obj_symbol_in_graph(t, nullptr), main);
    EXPECT_EQ(obj_symbol_in_graph(t, graph_), main);
    EXPECT_EQ(obj_symbol_in_graph(t, sub), further);
    // Shown and hidden through the model's diagram.
    model_->diagram = graph_;
    EXPECT_EQ(obj_is_shown_in(t, model_), 1);
    EXPECT_EQ(obj_hide_in_model(t, model_), 1);
    EXPECT_EQ(sym_is_visible(main), 0);
    EXPECT_EQ(obj_is_shown_in(t, model_), 0);
    EXPECT_EQ(obj_show_in_model(t, model_), 1);
    EXPECT_EQ(sym_is_visible(main), 1);
    EXPECT_EQ(obj_redraw_symbols(t), 1);
    Symbol* other = box(5000, 5000, 6000, 6000);
    // Another symbol is selected beforehand to show that selecting through the object replaces the
    // selection rather than adding to it.
    sym_select(vp(), other);
    ASSERT_EQ(obj_select_in_model(t, model_), 1);
    EXPECT_NE(main->state & SYM_STATE_SELECTED, 0u);
    EXPECT_EQ(other->state & SYM_STATE_SELECTED, 0u);
    // The mark is set by hand to test the lookup alone, and taken off again before the symbol is
    // used further.
    further->change |= SYM_CHANGE_DELETED;
    EXPECT_EQ(obj_symbol_in_graph(t, sub), nullptr);  // deleted symbols are not found
    further->change &= ~SYM_CHANGE_DELETED;
    // Removing the symbol from the sub-model's diagram keeps the object.
    obj_remove_symbol(t, further);
    EXPECT_EQ(further->object, nullptr);
    // This list holds only the further symbols. It is empty now although the main symbol is still
    // attached through its own field.
    EXPECT_EQ(list_count(t->symbols), 0);
    ASSERT_EQ(ged_delete_symbol_keep_object(main), 1);
    EXPECT_EQ(t->main_symbol, nullptr);
    // An object without any symbol remains a valid part of the model.
    EXPECT_TRUE(obj_is_valid(t));
}

}  // namespace
