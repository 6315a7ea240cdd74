// Deleting sub-models: the window goes before the diagram, the root is marked modified, every
// sub-model goes with its root, and sub-models are found by their exact name.
#include <string>
#include <vector>

#include "model/graph_services.h"
#include "model/object.h"
#include "model/submodel.h"
#include "model/support/model_env.h"
#include "platform/user/user.h"

namespace {

// Runs sub-model deletion, singly and for a whole root, and lookup by name, on a root with one
// table built afresh for each test. The fake graph services write to g_events and read g_window,
// so the order in which window and diagram go can be compared as plain text. What add makes is
// linked into root->submodels, so sub-models a test leaves behind are freed with the root in
// TearDown.
constexpr std::int32_t kModel = 30;
constexpr std::int32_t kTable = 34;

std::vector<std::string> g_events;
HWND g_window = 0;

// IsWindow is asked during the call itself, so the event tells whether the window was already
// destroyed at that moment; a check after submodel_delete could not show the order.
int fake_detach(Graph*, Graph*) {
    g_events.push_back(std::string("detach, window ") + (IsWindow(g_window) ? "open" : "gone"));
    return 1;
}
int fake_free(Graph*) {
    g_events.push_back("free graph");
    return 1;
}

class SubmodelDelete : public ModelEnv {
protected:
    void SetUp() override {
        ModelEnv::SetUp();
        register_class(kModel, IDS_TEST_MODEL);
        register_class(kTable, IDS_TEST_TABLE);
        root = model_create(0, 0, kModel);
        table = obj_create(root, kTable);
        g_events.clear();
    }
    // The struct a test installs is one of its locals and has ended by now, so null replaces it
    // before the root is destroyed and freed.
    void TearDown() override {
        graph_services_install(nullptr);
        model_destroy(root);
        model_free(root);
        ModelEnv::TearDown();
    }
    // The state is overwritten before the sub-model is linked, so by default it carries neither
    // OBJ_NEW nor OBJ_DELETED. The shared table becomes a member, which gives deletion an object
    // that must survive in the root.
    Model* add(const char* name, std::uint32_t state = 0) {
        Model* sub = model_create(0, 0, kModel);
        obj_set_name(sub, name);
        sub->state = state;
        model_add_submodel(root, sub);
        submodel_add_member(sub, table);
        return sub;
    }
    int count() const { return list_count(&root->submodels); }
    Model* root = nullptr;
    ObjectRecord* table = nullptr;
};

TEST_F(SubmodelDelete, TheWindowGoesBeforeTheDiagram) {
    GraphServices services{};
    services.graph_detach = fake_detach;
    services.graph_free = fake_free;
    graph_services_install(&services);
    Model* sub = add("Sales");
    Model* other = add("Stock");
    g_window = CreateWindowExA(0, "Static", "Sales", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, 0, 0, 0, nullptr);
    sub->owner_window = g_window;
    sub->diagram = reinterpret_cast<Graph*>(&g_events);  // stands for a diagram: only passed on
    // Cleared after the set-up calls, so that the flag found below can only come from
    // submodel_delete.
    root->state &= ~MODEL_CHANGED;
    ASSERT_EQ(1, submodel_delete(sub));
    EXPECT_FALSE(IsWindow(g_window));
    EXPECT_EQ((std::vector<std::string>{"detach, window gone", "free graph"}), g_events);
    EXPECT_EQ(1, count());  // freed: deletions are not marked in this program
    EXPECT_EQ(other, plist_at(&root->submodels, 0));
    EXPECT_NE(0u, root->state & MODEL_CHANGED);
    EXPECT_EQ(1, model_has_member(root, table));  // the objects stay the root's
    EXPECT_EQ(0, submodel_delete(root));
    EXPECT_EQ(0, submodel_delete(nullptr));
}

TEST_F(SubmodelDelete, AllSubmodelsGoAndTheRootTakesItsOwn) {
    add("Sales");
    add("Stock", OBJ_NEW);
    Model* third = add("Staff");
    // Asked on a sub-model or on null, the call answers 0 and deletes nothing; only a root is
    // accepted.
    EXPECT_EQ(0, model_delete_submodels(third));
    EXPECT_EQ(0, model_delete_submodels(nullptr));
    ASSERT_EQ(1, model_delete_submodels(root));
    EXPECT_EQ(0, count());
    // Sub-models left in a root when it is freed go with it (the leak checker watches).
    add("Sales");
    Model* flagged = add("Old");
    flagged->state |= OBJ_DELETED;
    Model* other_root = model_create(0, 0, kModel);
    Model* sub = model_create(0, 0, kModel);
    model_add_submodel(other_root, sub);
    model_destroy(other_root);
    EXPECT_EQ(1, model_free(other_root));
}

TEST_F(SubmodelDelete, FoundByTheirExactName) {
    Model* sales = add("Sales");
    Model* gone = add("Stock");
    gone->state |= OBJ_DELETED;
    struct Case {
        Model* from;
        const char* name;
        Model* found;
    };
    // A miss gives back the model the search started from, not null: "None" asked of sales returns
    // sales. A search from a sub-model still reaches its siblings, as "Sales" asked of gone shows.
    const Case cases[] = {
        {root, "Sales", sales}, {gone, "Sales", sales}, {root, "sales", root},  // case-sensitive
        {root, "Stock", root},                                                   // flagged deleted
        {sales, "None", sales}, {root, nullptr, root},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name ? c.name : "(null)");
        EXPECT_EQ(c.found, model_find_submodel_by_name(c.from, c.name));
    }
}

}  // namespace
