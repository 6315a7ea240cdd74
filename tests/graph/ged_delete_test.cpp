// Deleting symbols in the editor window: the mode chosen through dialogs 105-108, by the rule with
// Shift or by a question; the deletion undone and made final; the final removal of a symbol whose
// model object stays.
#include <gtest/gtest.h>

#include "graph/ged_delete.h"
#include "graph/group.h"
#include "graph/support/editor_env.h"

namespace {

// Deleting has two stages, and the tests follow both. ged_delete_selection picks a mode, from a
// scripted dialog or by rule, marks the symbols deleted and fills the window's undo record;
// undo_perform then brings them back, while undo_discard_model removes them for good. The last
// tests skip the undo record and call the final removal directly.
class Delete : public EditorEnv {
protected:
    void SetUp() override {
        EditorEnv::SetUp();
        root = open_editor();
        // A failed assertion in SetUp keeps the test body from running, so no test meets a null
        // root.
        ASSERT_NE(root, nullptr);
    }
    void TearDown() override {
        // The confirmation flag belongs to no window and outlives a test, so it is set back to on
        // for the next one.
        ged_set_confirm_delete(1);
        EditorEnv::TearDown();
    }
    void select(std::initializer_list<Symbol*> symbols) { EditorEnv::select(root, symbols); }
    GraphWindowRecord* root = nullptr;
};

TEST_F(Delete, DialogModesAreUndoneAndMadeFinal) {
    ged_set_confirm_delete(1);
    ObjectRecord* orders = table();
    ObjectRecord* lines = table();
    Symbol* a = box(root, 0, 0, orders);
    Symbol* b = box(root, 3000, 0, lines);
    Symbol* plain = box(root, 6000, 0);
    // The handle is kept because the object is deleted at the end of this test: looking up the
    // handle then gives null, while the pointer could no longer be read.
    const PoolHandle orders_handle = orders->pool_handle;

    // Mode A, preselected in a root graph: the objects are hidden with their symbols.
    select({a, plain});
    script("dialog 105\nclick 1\n");
    ASSERT_EQ(ged_delete_selection(root->window, root, 1, 1, 1), 1);
    EXPECT_EQ(root->undo.operation, UNDO_DELETE_WITH_OBJECT);
    EXPECT_NE(orders->state & OBJ_HIDDEN, 0u);
    // The deleted symbols only carry a mark at this stage, which is why the undo below can bring
    // back the same pointers.
    EXPECT_TRUE(deleted(a) && deleted(plain));
    EXPECT_FALSE(deleted(b));
    EXPECT_EQ(root->current, nullptr);
    ASSERT_EQ(undo_perform(&root->undo, ged_viewport(root), 1), 1);
    EXPECT_EQ(orders->state & OBJ_HIDDEN, 0u);
    EXPECT_FALSE(deleted(a) || deleted(plain));

    // Mode B chosen in the dialog: only the symbols go, also once the deletion is final.
    select({a, b});
    script("dialog 105\ncheck 102 1\nclick 1\n");
    ASSERT_EQ(ged_delete_selection(root->window, root, 1, 1, 1), 1);
    EXPECT_EQ(root->undo.operation, UNDO_DELETE_SYMBOL);
    EXPECT_EQ(orders->state & OBJ_HIDDEN, 0u);
    EXPECT_TRUE(deleted(a) && deleted(b));
    // Making mode B final frees the two symbols, and their objects must drop main_symbol or it
    // would point at freed memory.
    undo_discard_model(&root->undo);
    EXPECT_EQ(graph_symbol_count(root->graph), 1);  // the plain box is left
    EXPECT_EQ(obj_from_handle(orders_handle), orders);
    EXPECT_EQ(orders->main_symbol, nullptr);
    EXPECT_EQ(lines->main_symbol, nullptr);

    // Mode A made final deletes the object.
    Symbol* again = box(root, 0, 0, orders);
    select({again});
    script("dialog 105\nclick 1\n");
    ASSERT_EQ(ged_delete_selection(root->window, root, 1, 1, 0), 1);
    undo_discard_model(&root->undo);
    EXPECT_EQ(obj_from_handle(orders_handle), nullptr);
    EXPECT_EQ(graph_symbol_count(root->graph), 1);
}

TEST_F(Delete, CancelLeavesTheGraphAsItWas) {
    ged_set_confirm_delete(1);
    Symbol* a = box(root, 0, 0, table());
    select({a});
    script("dialog 105\nclick 2\n");
    // The answer 0 means that nothing was begun: there is no undo step and the selection is kept.
    EXPECT_EQ(ged_delete_selection(root->window, root, 1, 1, 1), 0);
    EXPECT_FALSE(deleted(a));
    EXPECT_TRUE(selected(a));
    EXPECT_EQ(root->undo.active, 0);
}

TEST_F(Delete, DialogNumberAndPreselectionFollowGraphSourceAndShift) {
    GraphWindowRecord* sub = open_editor(root);
    // Mode 1 takes the objects along and mode 0 removes the symbols only. A root graph preselects
    // 1 and a submodel 0, and Shift turns either round. The graph and the source of the request
    // pick the dialog: 105 and 106 for a command, 107 and 108 otherwise.
    struct Case {
        bool from_command, in_submodel, shift;
        int dialog, mode;
    } cases[] = {
        {true, false, false, 105, 1},  {true, false, true, 105, 0},  {true, true, false, 106, 0},
        {true, true, true, 106, 1},    {false, false, false, 107, 1}, {false, true, false, 108, 0},
        {false, true, true, 108, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dialog * 10 + c.shift);
        // Shift must be set before the dialog runs, since it decides the preselected button.
        hold_shift(c.shift);
        // OK at once takes the preselected button.
        script(("dialog " + std::to_string(c.dialog) + "\nclick 1\n").c_str());
        int mode = -1;
        ASSERT_EQ(ged_run_delete_dialog(0, (c.in_submodel ? sub : root)->graph, c.from_command, &mode), 1);
        EXPECT_EQ(mode, c.mode);
    }
    hold_shift(false);
    EXPECT_EQ(ged_run_delete_dialog(0, nullptr, 1, nullptr), 0);
}

TEST_F(Delete, WithoutConfirmationTheRuleDecides) {
    ged_set_confirm_delete(0);
    GraphWindowRecord* sub = open_editor(root);
    // The objects go along when exactly none or both of the two flags are set: a submodel alone or
    // Shift alone leaves them, and the two together cancel out.
    struct Case {
        bool in_submodel, shift;
        int operation;
    } cases[] = {
        {false, false, UNDO_DELETE_WITH_OBJECT},
        {false, true, UNDO_DELETE_SYMBOL},
        {true, false, UNDO_DELETE_SYMBOL},
        {true, true, UNDO_DELETE_WITH_OBJECT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in_submodel * 10 + c.shift);
        GraphWindowRecord* r = c.in_submodel ? sub : root;
        Symbol* s = box(r, 0, 0, table());
        sym_select(ged_viewport(r), s);
        hold_shift(c.shift);
        // No script: a dialog or a question would end the test.
        ASSERT_EQ(ged_delete_selection(r->window, r, 1, 1, 1), 1);
        EXPECT_EQ(r->undo.operation, c.operation);
        EXPECT_TRUE(deleted(s));
        // Each deletion is undone so that the next case doesn't start with one still pending in
        // the window's record.
        undo_perform(&r->undo, ged_viewport(r), 0);
    }
    hold_shift(false);
}

TEST_F(Delete, SymbolsWithoutObjectsAreDeletedWithoutAsking) {
    ged_set_confirm_delete(1);
    Symbol* a = box(root, 0, 0);
    Symbol* b = box(root, 2000, 0);
    select({a, b});
    ASSERT_EQ(ged_delete_selection(root->window, root, 1, 1, 1), 1);
    // The operation is the one with objects although neither box has any; the empty log shows that
    // no dialog or message came up even with confirmation on.
    EXPECT_EQ(root->undo.operation, UNDO_DELETE_WITH_OBJECT);
    EXPECT_TRUE(deleted(a) && deleted(b));
    EXPECT_TRUE(log().empty());
}

TEST_F(Delete, SynonymsCountOnlyInPairs) {
    Symbol* head = host_symbol(root, table());
    Symbol* first = synonym_of(root, head);
    Symbol* second = synonym_of(root, head);
    // A group's child that shows an object (the object need not know it for the question).
    ObjectRecord* lines = table();
    Symbol* group = group_create();
    Symbol* inner = rect_create(&head->bounds);
    // The link is one-way: the symbol points at the object, but the object doesn't list the
    // symbol.
    inner->object = lines;
    group_append_child(group, inner);
    graph::graph_add_symbol(root->graph, group);

    struct Case {
        std::vector<Symbol*> selection;
        int answer;
    } cases[] = {
        {{head}, 0},           // a head is skipped
        {{first}, 0},          // one synonym of two: the object stays shown
        {{first, second}, 1},  // two synonyms
        {{group}, 1},          // an object inside a selected group
        {{}, 0},
    };
    Symbol* g = graph_symbol(root->graph);
    for (const Case& c : cases) {
        // Without this the selections would add up, and the case with one synonym would still have
        // the head selected.
        ged_deselect_all(root, root->view, ged_viewport(root), root->graph);
        for (Symbol* s : c.selection) sym_select(ged_viewport(root), s);
        EXPECT_EQ(ged_selection_has_objects(g, 1), c.answer) << c.selection.size();
    }
    // With 0 as second argument the selection is ignored. Nothing is selected after the last case,
    // yet the whole graph answers 1, while a lone synonym still answers 0.
    EXPECT_EQ(ged_selection_has_objects(g, 0), 1);
    EXPECT_EQ(ged_selection_has_objects(first, 0), 0);
    EXPECT_EQ(ged_selection_has_objects(inner, 0), 1);
    EXPECT_EQ(ged_selection_has_objects(inner, 1), 0);  // not selected itself
    // The hand-made pointer is taken back before the teardown destroys the symbol, as the object
    // knows nothing of it.
    inner->object = nullptr;
}

TEST_F(Delete, TheQuestionStandsInWithoutAGraph) {
    ged_set_confirm_delete(1);
    // An empty record has no graph to choose a dialog by, so a yes or no box asks instead.
    GraphWindowRecord bare{};
    script("answer no\nanswer yes\n");
    int mode = -1;
    EXPECT_EQ(ged_ask_delete_mode(0, &bare, 1, &mode), 0);
    // The mode is filled in even when the answer is no, so a caller must go by the return value
    // and not by the mode.
    EXPECT_EQ(mode, 1);
    EXPECT_EQ(ged_ask_delete_mode(0, &bare, 0, &mode), 1);
    std::vector<std::string> boxes;
    for (const std::string& line : log())
        if (line.rfind("box ", 0) == 0) boxes.push_back(line);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_NE(boxes[0].find("Delete the selected symbols ?"), std::string::npos);
    EXPECT_NE(boxes[1].find("Delete this symbol ?"), std::string::npos);
    // Both scripted answers are used up by now, so this call has to refuse before it asks
    // anything.
    EXPECT_EQ(ged_delete_selection(0, &bare, 1, 1, 1), 0);
    EXPECT_EQ(ged_delete_selection(0, nullptr, 1, 1, 1), 0);
}

TEST_F(Delete, FinalRemovalInASubmodelKeepsTheObjectsOutOfIt) {
    GraphWindowRecord* sub = open_editor(root);
    auto* submodel = static_cast<Model*>(sub->graph->submodel);
    ObjectRecord* orders = table();
    ObjectRecord* lines = table();
    Symbol* a = box(sub, 0, 0, orders);
    Symbol* b = box(sub, 3000, 0, lines);
    Symbol* l = reference(sub, a, b);
    LinkRecord* ref = ref_of(l);
    ASSERT_TRUE(model_has_member(submodel, orders));
    ASSERT_TRUE(model_has_member(submodel, ref));
    // The id is copied first because the link symbol is gone after the removal and l can't be read
    // then.
    const PoolHandle link_id = l->id;

    ASSERT_EQ(ged_delete_symbol_keep_object(a), 1);
    EXPECT_EQ(sym_from_id(link_id), nullptr) << "the link goes with its end";
    // Leaving the submodel isn't deletion: the table and the reference lose their membership and
    // their symbols but stay valid objects. The other table is still shown by b and remains a
    // member.
    EXPECT_FALSE(model_has_member(submodel, orders));
    EXPECT_FALSE(model_has_member(submodel, ref));
    EXPECT_TRUE(model_has_member(submodel, lines));
    EXPECT_TRUE(obj_is_valid(orders));
    EXPECT_TRUE(obj_is_valid(ref));
    EXPECT_EQ(list_count(orders->symbols), 0);
    EXPECT_EQ(list_count(ref->symbols), 0);
    EXPECT_EQ(graph_symbol_count(sub->graph), 1);

    Symbol* loose = rect_create(&b->bounds);
    // A symbol that was never added to a graph is refused and not freed, so the test destroys it
    // itself.
    EXPECT_EQ(ged_delete_symbol_keep_object(loose), 0);
    graph::sym_destroy(loose);
    EXPECT_EQ(ged_delete_symbol_keep_object(nullptr), 0);
}

TEST_F(Delete, FinalRemovalOfASynonymHeadPassesTheObjectOn) {
    ObjectRecord* orders = table();
    Symbol* head = host_symbol(root, orders);
    Symbol* member = synonym_of(root, head);
    Symbol* other = box(root, 5000, 0, table());
    Symbol* l = link(root, head, other);

    ASSERT_EQ(ged_delete_symbol_keep_object(head), 1);
    EXPECT_EQ(orders->main_symbol, member);
    EXPECT_EQ(member->object, orders);
    // One picture is left, so it is neither a synonym nor the head of any and both flags must go.
    EXPECT_EQ(member->state & (SYM_STATE_SYNONYM | SYM_STATE_SYNONYM_HEAD), 0u);
    // Here the link survives, unlike in the test above, because another symbol of the same object
    // can take over its source end.
    EXPECT_EQ(link_source_id(l), member->id) << "the link stays with the object's other picture";
    EXPECT_TRUE(obj_is_valid(orders));
}

}  // namespace
