// Test environment of the editor window's editing operations: editor windows of the host class
// showing the diagram of a model or of its sub-models, model objects of a table class and a
// reference (link) class, a host symbol class that allows synonyms, and Shift held or released.
#pragma once

#include <vector>

#include "framework/window/wclass.h"
#include "graph/ged.h"
#include "graph/graphdoc.h"
#include "graph/links.h"
#include "graph/shapes.h"
#include "graph/support/editor_host.h"
#include "graph/support/graph_env.h"
#include "graph/support/host_class.h"
#include "graph/sym.h"
#include "graph/synonym.h"
#include "graph/undo.h"
#include "graph/view.h"
#include "model/objclass.h"
#include "model/object.h"
#include "model/objlist.h"
#include "model/objsym.h"
#include "model/submodel.h"
#include "platform/user/user.h"

class EditorEnv : public GraphEnv {
protected:
    static constexpr std::int32_t kModelClass = 30;
    static constexpr std::int32_t kTableClass = 34;
    static constexpr std::int32_t kReferenceClass = 37;
    static constexpr std::int32_t kHostClass = 42;  // symbols that may have synonyms

    void SetUp() override {
        GraphEnv::SetUp();
        ASSERT_EQ(view_class_register(0), 1);
        ASSERT_EQ(win_register_class(GED_CLASS_NAME, nullptr, nullptr, editor_host_plain_factory), 1);
        ASSERT_EQ(register_host_class<kHostClass>("Objet"), 1);
        for (std::int32_t id : {kModelClass, kTableClass, kReferenceClass}) {
            ObjectClass cls;
            objclass_init_defaults(&cls);
            cls.class_id = id;
            if (id == kReferenceClass) cls.record_size = sizeof(LinkRecord);
            objclass_register(&cls);
        }
        obj_set_loading(1);  // no default names: the tests have no strings for them
        model_ = model_create(0, 0, kModelClass);
        hold_shift(false);
    }
    void TearDown() override {
        hold_shift(false);
        for (GraphWindowRecord* r : records_) undo_clear(&r->undo);
        objlist_show_deleted(1);
        model_->state |= MODEL_CLOSING;
        model_destroy(model_);
        model_free(model_);
        objlist_show_deleted(0);
        obj_set_loading(0);
        // The sub-models' graphs leave the root's before it goes.
        for (auto it = records_.rbegin(); it != records_.rend(); ++it) {
            GraphWindowRecord* r = *it;
            Graph* g = r->graph;
            if (r->root != r) graph_detach(r->root->graph, g);
            graph_destroy_symbols(g);
            graph::graph_destroy(g);
        }
        for (GraphWindowRecord* r : records_) DestroyWindow(r->window);
        GraphEnv::TearDown();
    }

    // An editor window showing the model's diagram or, with a root window, a new sub-model's.
    GraphWindowRecord* open_editor(GraphWindowRecord* root = nullptr) {
        HWND w = CreateWindowExA(0, GED_CLASS_NAME, GED_UNTITLED, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300, 0,
                                 0, 0, nullptr);
        pump();
        GraphWindowRecord* r = ged_window_record(w);
        if (!r) return nullptr;
        Graph* g = graph::graph_create(0);
        Model* model = model_;
        if (root) {
            model = model_create(0, 0, kModelClass);
            model_add_submodel(model_, model);
            graph_attach(root->graph, g);
            r->root = root;
        }
        g->submodel = model;  // the model keeps no diagram: the fixture frees the graphs itself
        r->graph = g;
        r->view->graph = graph_symbol(g);
        g->window_record = r;
        g->root_window_record = r->root;
        records_.push_back(r);
        return r;
    }

    Symbol* box(GraphWindowRecord* r, int x, int y, ObjectRecord* object = nullptr) {
        const Rect b{x, y, x + 1000, y + 1000};
        Symbol* s = rect_create(&b);
        graph::graph_add_symbol(r->graph, s);
        if (object) obj_add_symbol(object, s, r->graph);
        return s;
    }
    Symbol* link(GraphWindowRecord* r, Symbol* source, Symbol* target) {
        Rect a{}, b{};
        sym_get_bounds(source, &a);
        sym_get_bounds(target, &b);
        const Point ends[] = {{(a.x0 + a.x1) / 2, (a.y0 + a.y1) / 2}, {(b.x0 + b.x1) / 2, (b.y0 + b.y1) / 2}};
        Symbol* l = link_create(source, target, ends, 2);
        graph_add_link(r->graph, l);
        return l;
    }
    ObjectRecord* table() { return obj_create(model_, kTableClass); }
    // A link symbol between the two symbols showing a reference between their objects.
    Symbol* reference(GraphWindowRecord* r, Symbol* source, Symbol* target) {
        LinkRecord* ref = obj_create_link(model_, kReferenceClass, static_cast<ObjectRecord*>(source->object),
                                          static_cast<ObjectRecord*>(target->object));
        Symbol* l = link(r, source, target);
        obj_add_symbol(ref, l, r->graph);
        return l;
    }
    static LinkRecord* ref_of(Symbol* l) { return static_cast<LinkRecord*>(l->object); }
    // A symbol of the host class showing the object.
    Symbol* host_symbol(GraphWindowRecord* r, ObjectRecord* object) {
        const Rect b{0, 0, 1000, 1000};
        Symbol* s = sym_create(kHostClass, &b);
        graph::graph_add_symbol(r->graph, s);
        obj_add_symbol(object, s, r->graph);
        return s;
    }
    // A further symbol of the object that s shows, in s's chain.
    Symbol* synonym_of(GraphWindowRecord* r, Symbol* s) {
        Symbol* synonym = synonym_create(r, s, &s->bounds);
        graph::graph_add_symbol(r->graph, synonym);
        obj_add_symbol(static_cast<ObjectRecord*>(s->object), synonym, r->graph);
        return synonym;
    }
    // The symbols alone are selected.
    static void select(GraphWindowRecord* r, std::initializer_list<Symbol*> symbols) {
        ged_deselect_all(r, r->view, ged_viewport(r), r->graph);
        for (Symbol* s : symbols) sym_select(ged_viewport(r), s);
    }

    static void hold_shift(bool down) {
        BYTE keys[256] = {};
        GetKeyboardState(keys);
        keys[VK_SHIFT] = down ? 0x80 : 0;
        SetKeyboardState(keys);
    }
    static bool deleted(const Symbol* s) { return (s->change & SYM_CHANGE_DELETED) != 0; }
    static bool selected(const Symbol* s) { return (s->state & SYM_STATE_SELECTED) != 0; }

    Model* model_ = nullptr;
    std::vector<GraphWindowRecord*> records_;

private:
};
