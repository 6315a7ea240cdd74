// Model windows: an editor window whose record also names its model (the graph editor's record
// followed by the model-window fields), attaching models and graphs, titles, closing a model.
#include <gtest/gtest.h>

#include <cstring>

#include "graph/ged.h"
#include "graph/graphdoc.h"
#include "graph/links.h"
#include "graph/shapes.h"
#include "graph/support/graph_env.h"
#include "graph/support/host_class.h"
#include "graph/sym.h"
#include "graph/symclass.h"
#include "model/mwin.h"
#include "model/objclass.h"
#include "model/object.h"
#include "model/objlist.h"
#include "model/objsym.h"
#include "model/submodel.h"
#include "model/submodel_win.h"
#include "platform/kernel/memory.h"
#include "platform/user/user.h"

namespace {

constexpr std::int32_t kModelClass = 30;
constexpr std::int32_t kTableClass = 34;
constexpr std::int32_t kReferenceClass = 36;  // a class of links
constexpr UINT kMenu = 131;
constexpr UINT kTitleNamed = 26010;  // a string with the model's name in it

struct HostRecord {
    GraphWindowRecord editor;
    ModelWindowFields model;
};

int host_create(HWND window, EventRecord*) {
    auto* record = reinterpret_cast<GraphWindowRecord*>(win_create_record(window, sizeof(HostRecord)));
    return record && mwin_init_record(1, record, window, kMenu, kMenu) ? 1 : 0;
}

HandlerTable* host_factory(HWND window) {
    HandlerTable* table = ged_make_handlers(window);
    if (table) table->on_create = host_create;
    return table;
}

class ModelWindow : public GraphEnv {
protected:
    void SetUp() override {
        GraphEnv::SetUp();
        ASSERT_EQ(view_class_register(0), 1);
        ASSERT_EQ(win_register_class(GED_CLASS_NAME, nullptr, nullptr, host_factory), 1);
        for (std::int32_t id : {kModelClass, kTableClass, kReferenceClass}) {
            ObjectClass cls;
            objclass_init_defaults(&cls);
            cls.class_id = id;
            if (id == kReferenceClass) cls.record_size = static_cast<std::int16_t>(sizeof(LinkRecord));
            objclass_register(&cls);
        }
        obj_set_loading(1);
    }
    void TearDown() override {
        for (HWND w : windows) {
            if (HostRecord* h = host(w)) {
                if (h->model.model) {
                    mwin_close_model(&h->editor, 0);
                    if (model_is_root(h->model.model)) model_free(h->model.model);
                }
                if (h->editor.graph) graph::graph_destroy(h->editor.graph);
            }
            DestroyWindow(w);
        }
        obj_set_loading(0);
        GraphEnv::TearDown();
    }
    static HostRecord* host(HWND w) { return reinterpret_cast<HostRecord*>(ged_window_record(w)); }
    HostRecord* open() {
        HWND w = CreateWindowExA(0, GED_CLASS_NAME, GED_UNTITLED, WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, 0, 0, 0, nullptr);
        if (!w) return nullptr;
        windows.push_back(w);
        return host(w);
    }
    // A window showing a new root model and its graph; the model holds two objects and a link
    // between them.
    struct Root {
        HostRecord* host;
        Model* model;
        Graph* graph;
        ObjectRecord* a;
        ObjectRecord* b;
        LinkRecord* ref;
    };
    Root open_root() {
        Root r{open(), model_create(0, 0, kModelClass), graph::graph_create(0), nullptr, nullptr, nullptr};
        if (!r.host) return r;
        mwin_attach_graph(&r.host->editor, r.graph);
        mwin_attach_model(&r.host->editor, r.model);
        r.a = obj_create(r.model, kTableClass);
        r.b = obj_create(r.model, kTableClass);
        r.ref = obj_create_link(r.model, kReferenceClass, r.a, r.b);
        return r;
    }
    std::vector<HWND> windows;
};

TEST_F(ModelWindow, RecordAndAttachments) {
    HostRecord* h = open();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->model.initialised, 1);
    EXPECT_EQ(h->model.model, nullptr);
    EXPECT_EQ(mwin_fields(&h->editor), &h->model);
    EXPECT_EQ(mwin_root_record(&h->editor), &h->editor);

    Graph* g = graph::graph_create(0);
    ASSERT_EQ(mwin_attach_graph(&h->editor, g), 1);
    EXPECT_EQ(mwin_attach_graph(&h->editor, g), 0);
    EXPECT_EQ(h->editor.graph, g);
    EXPECT_EQ(h->editor.view->graph, graph_symbol(g));
    EXPECT_EQ(g->window_record, &h->editor);
    EXPECT_EQ(g->root_window_record, &h->editor);

    Model* m = model_create(0, 0, kModelClass);
    ASSERT_EQ(mwin_attach_model(&h->editor, m), 1);
    EXPECT_EQ(mwin_attach_model(&h->editor, m), 0);  // already shown
    EXPECT_EQ(m->owner_window, h->editor.window);
    EXPECT_EQ(m->diagram, g);
    EXPECT_EQ(g->submodel, m);

    // A new graph replaces the old one, whose symbols go, and becomes the model's diagram.
    const Rect r{0, 0, 100, 100};
    graph::graph_add_symbol(g, rect_create(&r));
    Graph* g2 = graph::graph_create(0);
    ASSERT_EQ(mwin_attach_graph(&h->editor, g2), 1);
    EXPECT_EQ(m->diagram, g2);
    EXPECT_EQ(g2->root_window_record, &h->editor);
}

TEST_F(ModelWindow, ClosingARootModelFreesItsObjectsAndSubmodels) {
    HostRecord* h = open();
    ASSERT_NE(h, nullptr);
    Graph* g = graph::graph_create(0);
    Model* m = model_create(0, 0, kModelClass);
    mwin_attach_graph(&h->editor, g);
    mwin_attach_model(&h->editor, m);
    ObjectRecord* kept = obj_create(m, kTableClass);
    ObjectRecord* flagged = obj_create(m, kTableClass);
    const Rect r{0, 0, 1000, 1000};
    Symbol* s = rect_create(&r);
    graph::graph_add_symbol(g, s);
    obj_add_symbol(kept, s, g);
    flagged->state |= OBJ_DELETED;  // flagged deleted, waiting to be purged
    const PoolHandle a = kept->pool_handle, b = flagged->pool_handle;
    Model* sub = model_create(0, 0, kModelClass);
    model_add_submodel(m, sub);

    ASSERT_EQ(mwin_close_model(&h->editor, 1), 1);
    EXPECT_EQ(obj_from_handle(a), nullptr);
    EXPECT_EQ(obj_from_handle(b), nullptr);
    EXPECT_EQ(model_has_submodels(m), 0);
    EXPECT_EQ(graph_symbol_count(g), 0);
    EXPECT_EQ(objlist_deleted_shown(), 0);
    EXPECT_EQ(m->state & MODEL_CLOSING, 0u);
    EXPECT_EQ(h->model.model, m);  // the empty model stays with the window
}

TEST_F(ModelWindow, ClosingASubmodelWindowLeavesTheSubmodelAlone) {
    HostRecord* root = open();
    HostRecord* h = open();
    ASSERT_NE(h, nullptr);
    Model* m = model_create(0, 0, kModelClass);
    mwin_attach_graph(&root->editor, graph::graph_create(0));
    mwin_attach_model(&root->editor, m);
    ObjectRecord* t = obj_create(m, kTableClass);
    Model* sub = model_create(0, 0, kModelClass);
    model_add_submodel(m, sub);
    submodel_add_member(sub, t);
    Graph* g = graph::graph_create(0);
    mwin_attach_graph(&h->editor, g);
    h->model.model = sub;
    ASSERT_EQ(mwin_close_model(&h->editor, 0), 1);
    EXPECT_TRUE(obj_is_valid(t));
    EXPECT_EQ(model_has_member(sub, t), 1);
    h->model.model = nullptr;
}

TEST_F(ModelWindow, TitleFollowsTheModelsName) {
    HostRecord* h = open();
    ASSERT_NE(h, nullptr);
    Model* m = model_create(0, 0, kModelClass);
    mwin_attach_graph(&h->editor, graph::graph_create(0));
    mwin_attach_model(&h->editor, m);
    h->model.title_named = kTitleNamed;
    h->model.title_unnamed = kTitleNamed;
    obj_set_name(m, "Orders");
    mwin_update_title(h->editor.window);
    char text[200] = "";
    GetWindowTextA(h->editor.window, text, sizeof text);
    EXPECT_NE(std::strstr(text, "\"Orders\""), nullptr) << text;
    obj_set_name(m, "");
    mwin_update_title(h->editor.window);
    GetWindowTextA(h->editor.window, text, sizeof text);
    EXPECT_NE(std::strstr(text, "Model \"\""), nullptr) << text;
    EXPECT_EQ(mwin_ask_save(0, &h->editor), 7 /* no question: a fresh model has no changes */);
    EXPECT_EQ(model_find_submodel_by_name(m, "nothing"), m);
}

Model* new_submodel(int) { return model_create(0, 0, kModelClass); }

TEST_F(ModelWindow, SubmodelWindowsInheritFromTheRootWindow) {
    HostRecord* root = open();
    ASSERT_NE(root, nullptr);
    Model* m = model_create(0, 0, kModelClass);
    mwin_attach_graph(&root->editor, graph::graph_create(0));
    mwin_attach_model(&root->editor, m);
    std::strcpy(m->author, "Anna");
    std::strcpy(m->project_name, "Sales");

    // Without a factory, given or in the record, nothing is made.
    EXPECT_EQ(smwin_create_submodel(root->editor.window, &root->editor, nullptr), nullptr);
    root->model.submodel_factory = new_submodel;
    Model* sub = smwin_create_submodel(root->editor.window, &root->editor, nullptr);
    ASSERT_NE(sub, nullptr);
    EXPECT_STREQ(sub->author, "Anna");
    EXPECT_EQ(sub->parent, m);
    EXPECT_EQ(smwin_open(root->editor.window, &root->editor, m, sub, nullptr), 0u);

    // A window for the sub-model: it inherits the root window and keeps an author of its own.
    HostRecord* h = open();
    Model* own = model_create(0, 0, kModelClass);
    std::strcpy(own->author, "Ben");
    mwin_attach_graph(&h->editor, graph::graph_create(0));
    mwin_attach_model(&h->editor, own);
    submodel_window_inherit(h->editor.window, root->editor.window);
    EXPECT_EQ(h->editor.root, &root->editor);
    EXPECT_EQ(h->editor.graph->root_window_record, &root->editor);
    EXPECT_EQ(graph_root(h->editor.graph), root->editor.graph);
    EXPECT_EQ(own->parent, m);
    EXPECT_STREQ(own->author, "Ben");
    EXPECT_STREQ(own->project_name, "Sales");
    // Opening a sub-model that has a window brings that window up instead of making another.
    EXPECT_EQ(smwin_open(root->editor.window, &root->editor, m, own, nullptr), h->editor.window);
    h->model.model = nullptr;  // freed with the root
    graph_detach(root->editor.graph, h->editor.graph);
}

// The destroy operation of a host's object-symbol class: the object forgets the symbol, and goes
// with its last main symbol; a symbol shown through a sub-model only takes it out of the sub-model.
TEST_F(ModelWindow, DestroyingObjectSymbols) {
    constexpr std::int32_t kObjectSymbol = 120;
    SymbolClass cls;
    symclass_init_defaults(&cls);
    cls.type_id = kObjectSymbol;
    std::strcpy(cls.name, "Object");
    cls.ops.destroy = objsym_destroy;
    ASSERT_EQ(symclass_register(&cls), 1);
    Model* m = model_create(0, 0, kModelClass);
    Model* sub = model_create(0, 0, kModelClass);
    model_add_submodel(m, sub);
    Graph* g = graph::graph_create(0);
    Graph* sg = graph::graph_create(0);
    sg->submodel = sub;
    graph_attach(g, sg);
    const Rect r{0, 0, 100, 100};

    ObjectRecord* a = obj_create(m, kTableClass);
    Symbol* main = sym_create(kObjectSymbol, &r);
    graph::graph_add_symbol(g, main);
    obj_add_symbol(a, main, g);
    Symbol* further = sym_create(kObjectSymbol, &r);
    graph::graph_add_symbol(sg, further);
    obj_add_symbol(a, further, sg);
    ASSERT_EQ(model_has_member(sub, a), 1);
    const PoolHandle handle = a->pool_handle;
    EXPECT_EQ(objsym_destroy_link(further), 0);  // not a link: nothing done
    EXPECT_EQ(graph::sym_destroy(further), 1);
    EXPECT_EQ(model_has_member(sub, a), 0);
    EXPECT_EQ(obj_from_handle(handle), a);
    EXPECT_EQ(graph::sym_destroy(main), 1);
    EXPECT_EQ(obj_from_handle(handle), nullptr);

    // A class of the editor's own destroys the symbol and leaves the object without it.
    ObjectRecord* b = obj_create(m, kTableClass);
    Symbol* box = rect_create(&r);
    graph::graph_add_symbol(g, box);
    obj_add_symbol(b, box, g);
    EXPECT_EQ(graph::sym_destroy(box), 1);
    EXPECT_EQ(b->main_symbol, nullptr);
    EXPECT_TRUE(obj_is_valid(b));

    // objsym_delete needs an owner.
    Symbol* loose = rect_create(&r);
    obj_add_symbol(b, loose, nullptr);
    EXPECT_EQ(objsym_delete(loose), 0);
    graph::graph_add_symbol(g, loose);
    EXPECT_EQ(objsym_delete(loose), 1);
    EXPECT_EQ(graph_symbol_count(g), 0);
    graph_detach(g, sg);
    graph::graph_destroy(sg);
    graph::graph_destroy(g);
    model_free(m);
}

// A deleted sub-model takes its diagram with it, through the graph editor's own services: the
// diagram leaves the root graph and its symbols and record are freed, so that a deletion leaves no
// block behind (the first one is left out of the count: the lists of the records that stay grow
// then).
TEST_F(ModelWindow, DeletingASubmodelFreesItsDiagram) {
    const Rect r{0, 0, 100, 100};
    Model* m = model_create(0, 0, kModelClass);
    ObjectRecord* a = obj_create(m, kTableClass);
    Graph* g = graph::graph_create(0);
    Symbol* main = rect_create(&r);
    graph::graph_add_symbol(g, main);
    obj_add_symbol(a, main, g);
    const auto delete_submodel_with_diagram = [&] {
        Model* sub = model_create(0, 0, kModelClass);
        model_add_submodel(m, sub);
        submodel_add_member(sub, a);
        Graph* sg = graph::graph_create(0);
        sg->submodel = sub;
        sub->diagram = sg;
        ASSERT_EQ(graph_attach(g, sg), 1);
        graph::graph_add_symbol(sg, rect_create(&r));
        Symbol* shown = rect_create(&r);
        graph::graph_add_symbol(sg, shown);
        obj_add_symbol(a, shown, sg);
        ASSERT_EQ(submodel_delete(sub), 1);
        EXPECT_EQ(model_has_submodels(m), 0);
        graph_attached_rewind(g);
        EXPECT_EQ(graph_attached_next(g), nullptr);
        EXPECT_EQ(a->main_symbol, main);
    };
    delete_submodel_with_diagram();
    const std::size_t before = platform_global_block_count();
    delete_submodel_with_diagram();
    EXPECT_EQ(platform_global_block_count(), before);
    graph_destroy_symbols(g);
    graph::graph_destroy(g);
    model_free(m);
}

// One diagram of the model: a box for each object given, and the link between the first two.
struct Diagram {
    std::vector<Symbol*> boxes;
    Symbol* link = nullptr;
};

Diagram draw(Graph* g, const std::vector<ObjectRecord*>& objects, LinkRecord* link) {
    Diagram d;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        const int x = static_cast<int>(i) * 2000;
        const Rect r{x, 0, x + 1000, 1000};
        Symbol* s = rect_create(&r);
        graph::graph_add_symbol(g, s);
        obj_add_symbol(objects[i], s, g);
        d.boxes.push_back(s);
    }
    const Point ends[] = {{500, 500}, {2500, 500}};
    d.link = link_create(d.boxes[0], d.boxes[1], ends, 2);
    graph_add_link(g, d.link);
    obj_add_symbol(link, d.link, g);
    return d;
}

// A link's end moved in the root window follows in the sub-model windows that show the link: onto
// the new end's symbol there, or, where the new end has none, the link's symbol leaves that diagram.
TEST_F(ModelWindow, LinkEndsFollowInEveryView) {
    const auto [root, m, g, a, b, ref] = open_root();
    ASSERT_NE(root, nullptr);
    ASSERT_NE(ref, nullptr);
    ObjectRecord* c = obj_create(m, kTableClass);
    const Diagram top = draw(g, {a, b, c}, ref);

    struct Sub {
        HostRecord* host;
        Model* model;
        Graph* graph;
        Diagram diagram;
    };
    auto open_sub = [&](const std::vector<ObjectRecord*>& shown) {
        Sub sub{open(), model_create(0, 0, kModelClass), graph::graph_create(0), {}};
        mwin_attach_graph(&sub.host->editor, sub.graph);
        mwin_attach_model(&sub.host->editor, sub.model);
        submodel_window_inherit(sub.host->editor.window, root->editor.window);
        sub.diagram = draw(sub.graph, shown, ref);
        return sub;
    };
    Sub with_c = open_sub({a, b, c});
    Sub without_c = open_sub({a, b});
    ASSERT_EQ(graph_root(with_c.graph), g);

    ASSERT_EQ(obj_reconnect_link(&root->editor, top.link, top.boxes[2], nullptr, 0), 1);
    EXPECT_EQ(link_target_id(top.link), top.boxes[2]->id);
    EXPECT_EQ(link_target_id(with_c.diagram.link), with_c.diagram.boxes[2]->id);
    EXPECT_EQ(link_source_id(with_c.diagram.link), with_c.diagram.boxes[0]->id);
    EXPECT_EQ(graph_symbol_count(without_c.graph), 2);  // the link's symbol is gone there
    EXPECT_TRUE(obj_is_valid(ref));                     // the link object stays

    for (Sub* sub : {&with_c, &without_c}) {
        graph_destroy_symbols(sub->graph);
        graph_detach(g, sub->graph);
        sub->model->diagram = nullptr;
        sub->host->model.model = nullptr;  // freed with the root
    }
}

// The window factory of the copy test: a model window with a fresh sub-model and graph.
HWND new_submodel_window(HWND) {
    HWND w = CreateWindowExA(0, GED_CLASS_NAME, GED_UNTITLED, WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, 0, 0, 0, nullptr);
    auto* h = reinterpret_cast<HostRecord*>(ged_window_record(w));
    if (!h) return 0;
    mwin_attach_graph(&h->editor, graph::graph_create(0));
    mwin_attach_model(&h->editor, model_create(0, 0, kModelClass));
    return w;
}

// A new sub-model window receives a copy of the root window's selection: symbols of objects (which
// join the sub-model), a plain box, and the link between the copied ends. Copying again adds only
// what shows no object there yet.
TEST_F(ModelWindow, SelectionCopiedIntoANewSubmodelWindow) {
    constexpr std::int32_t kObjectSymbol = 121;
    ASSERT_EQ(register_host_class<kObjectSymbol>("Table"), 1);
    const auto [root, m, g, a, b, ref] = open_root();
    ASSERT_NE(root, nullptr);
    ASSERT_NE(ref, nullptr);
    std::vector<Symbol*> top;
    for (int i = 0; i < 3; ++i) {
        const Rect r{i * 2000, 0, i * 2000 + 1000, 1000};
        top.push_back(i < 2 ? sym_create(kObjectSymbol, &r) : rect_create(&r));
        graph::graph_add_symbol(g, top.back());
    }
    obj_add_symbol(a, top[0], g);
    obj_add_symbol(b, top[1], g);
    const Point ends[] = {{500, 500}, {2500, 500}};
    Symbol* link = link_create(top[0], top[1], ends, 2);
    graph_add_link(g, link);
    obj_add_symbol(ref, link, g);
    for (Symbol* s : {top[0], top[1], top[2], link}) s->state |= SYM_STATE_SELECTED;

    EXPECT_EQ(smwin_open_new(root->editor.window, &root->editor, nullptr), 0u);  // no factory
    root->model.submodel_window_factory = new_submodel_window;
    const HWND w = smwin_open_new(root->editor.window, &root->editor, nullptr);
    ASSERT_NE(w, 0u);
    windows.push_back(w);
    HostRecord* h = host(w);
    Graph* sg = h->editor.graph;
    Model* sub = h->model.model;
    EXPECT_EQ(sub->parent, m);
    EXPECT_EQ(graph_root(sg), g);
    ASSERT_EQ(graph_symbol_count(sg), 4);
    EXPECT_EQ(model_has_member(sub, a), 1);
    EXPECT_EQ(model_has_member(sub, ref), 1);
    Symbol* a_copy = obj_symbol_in_graph(a, sg);
    Symbol* b_copy = obj_symbol_in_graph(b, sg);
    Symbol* link_copy = obj_symbol_in_graph(ref, sg);
    ASSERT_NE(a_copy, nullptr);
    ASSERT_NE(link_copy, nullptr);
    EXPECT_NE(a_copy, top[0]);
    EXPECT_NE(a_copy->state & SYM_STATE_SUBMODEL, 0u);
    EXPECT_NE(a_copy->state & SYM_STATE_SELECTED, 0u);  // the copies are the new selection
    EXPECT_EQ(link_source_id(link_copy), a_copy->id);
    EXPECT_EQ(link_target_id(link_copy), b_copy->id);
    EXPECT_EQ(top[0]->state & SYM_STATE_SELECTED, 0u);  // the source selection is cleared
    EXPECT_EQ(a->main_symbol, top[0]);                  // the root diagram keeps its symbols

    for (Symbol* s : {top[0], top[1], top[2], link}) s->state |= SYM_STATE_SELECTED;
    ASSERT_EQ(submodel_copy_selection(w, root->editor.window, 0), 1);
    EXPECT_EQ(graph_symbol_count(sg), 5);  // only the box without object again
    // Nothing selected in the root diagram now: no target is asked for, nothing is copied.
    EXPECT_EQ(smwin_copy_to_target(root->editor.window, &root->editor, m, nullptr, 0), 0u);
    // The box moved into the sub-model chosen as the target: its window comes up with the copy,
    // and the box leaves the root diagram.
    top[2]->state |= SYM_STATE_SELECTED;
    script("dialog 200\nselect 200 #0\nclick 1\n");
    EXPECT_EQ(smwin_copy_to_target(root->editor.window, &root->editor, m, nullptr, 1), w);
    EXPECT_EQ(graph_symbol_count(sg), 6);
    EXPECT_EQ(graph_symbol_count(g), 3);

    graph_destroy_symbols(sg);
    graph_detach(g, sg);
    sub->diagram = nullptr;
    h->model.model = nullptr;  // freed with the root
}

}  // namespace
