// The symbols of model objects: main and further symbols, hiding and unhiding.
#include "model/objsym.h"

#include <vector>

#include "framework/base/list.h"
#include "model/graph_services.h"
#include "model/objlist.h"
#include "model/submodel.h"
#include "platform/user/user.h"

namespace {

// Bits of the graph editor's symbols read here.
constexpr std::uint32_t kSymHidden = 0x0001;
constexpr std::uint32_t kSymSubmodel = 0x0200;

ObjectRecord* record_of(ModelObject* object) {
    if (!obj_is_valid(object) || !(object->kind & (OBJ_KIND_OBJECT | OBJ_KIND_LINK))) return nullptr;
    return static_cast<ObjectRecord*>(object);
}

Graph* owner_of(Symbol* s) { return graph_editor::sym_owner(s); }
std::uint32_t state_of(Symbol* s) { return graph_editor::sym_state(s); }
int is_deleted(Symbol* s) { return graph_editor::sym_is_deleted(s); }
ModelObject* object_of(Symbol* s) {
    return graph_editor::sym_object(s);
}
void set_object(Symbol* s, ModelObject* o) { graph_editor::sym_set_object(s, o); }

std::vector<Symbol*> further_symbols(const ObjectRecord* object) {
    std::vector<Symbol*> out;
    for (int i = 0; i < list_count(object->symbols); ++i)
        out.push_back(static_cast<Symbol*>(plist_at(object->symbols, i)));
    return out;
}

// Every symbol of the object: the main one, then the further ones.
std::vector<Symbol*> all_symbols(const ObjectRecord* object) {
    std::vector<Symbol*> out;
    if (object->main_symbol) out.push_back(object->main_symbol);
    for (Symbol* s : further_symbols(object)) out.push_back(s);
    return out;
}

std::vector<LinkRecord*> attached_links(const ObjectRecord* object) {
    std::vector<LinkRecord*> out;
    for (int i = 0; i < list_count(object->links); ++i)
        out.push_back(static_cast<LinkRecord*>(plist_at(object->links, i)));
    return out;
}

}  // namespace

int obj_add_further_symbol(ObjectRecord* object, Symbol* symbol) {
    if (!object || !symbol) return 0;
    set_object(symbol, object);
    if (!object->symbols) {
        list_use_small_heap_next(1);
        object->symbols = plist_create(OBJ_FURTHER_SYMBOLS_STEP, OBJ_FURTHER_SYMBOLS_STEP);
        if (!object->symbols) return 0;
    }
    if (plist_index_of(object->symbols, symbol) < 0 && !plist_append(object->symbols, symbol)) return 0;
    return 1;
}

int obj_remove_symbol(ObjectRecord* object, Symbol* symbol) {
    if (!object || !symbol) return 0;
    if (state_of(symbol) & kSymSubmodel) {
        if (object->symbols) plist_remove(object->symbols, symbol);
    } else if (object->main_symbol == symbol) {
        object->main_symbol = nullptr;
    }
    set_object(symbol, nullptr);
    return 1;
}

int obj_add_symbol(ObjectRecord* object, Symbol* symbol, Graph* graph) {
    if (!object || !symbol) return 0;
    obj_remove_symbol(object, symbol);
    set_object(symbol, object);
    const bool in_submodel = (graph && graph_editor::graph_is_attached(graph)) ||
                             (state_of(symbol) & kSymSubmodel);
    if (in_submodel) {
        graph_editor::sym_set_state_bits(symbol, kSymSubmodel, 1);
        obj_add_further_symbol(object, symbol);
        if (Model* model = graph ? graph_editor::graph_model(graph) : nullptr)
            submodel_add_member(model, object);
        if (object->main_symbol == symbol) object->main_symbol = nullptr;
    } else if (!object->main_symbol) {
        object->main_symbol = symbol;
    }
    return 1;
}

int obj_clear_further_symbols(ObjectRecord* object) {
    if (!object || !object->symbols) return 0;
    list_destroy(object->symbols);
    object->symbols = nullptr;
    return 1;
}

void obj_detach_from_symbol(Symbol* symbol) {
    ModelObject* object = object_of(symbol);
    if (!object) return;
    if (ObjectRecord* record = record_of(object)) obj_remove_symbol(record, symbol);
    set_object(symbol, nullptr);
}

int obj_forget_symbol(ObjectRecord* object, Symbol* symbol) {
    if (!object || !symbol) return 0;
    if (graph_editor::synonym_count(symbol, 1) != 0) {
        obj_remove_symbol(object, symbol);
        graph_editor::synonym_unlink(symbol);
    } else if (state_of(symbol) & kSymSubmodel) {
        Graph* graph = owner_of(symbol);
        obj_remove_symbol(object, symbol);
        if (Model* model = graph ? graph_editor::graph_model(graph) : nullptr)
            model_remove_member(model, object, 1);
    } else {
        object->main_symbol = nullptr;
        set_object(symbol, nullptr);
        obj_delete(object);
    }
    set_object(symbol, nullptr);
    return 1;
}

int objsym_destroy(Symbol* symbol) {
    if (!symbol) return 0;
    if (ObjectRecord* object = record_of(object_of(symbol))) obj_forget_symbol(object, symbol);
    return graph_editor::sym_destroy_default(symbol);
}

int objsym_destroy_link(Symbol* symbol) {
    if (!symbol || !graph_editor::sym_is_link(symbol)) return 0;
    if (ObjectRecord* object = record_of(object_of(symbol))) obj_forget_symbol(object, symbol);
    return graph_editor::link_destroy(symbol);
}

int objsym_delete(Symbol* symbol) {
    if (!symbol || !owner_of(symbol)) return 0;
    // The object forgets the symbol too, so that it never keeps a symbol that is gone.
    obj_detach_from_symbol(symbol);
    return graph_editor::delete_object_symbol(symbol);
}

void obj_delete_symbols_in_submodel(ObjectRecord* object, Model* submodel) {
    if (!object || !model_is_submodel(submodel) || !submodel->diagram || !object->symbols) return;
    for (Symbol* s : further_symbols(object)) {
        if (owner_of(s) != submodel->diagram) continue;
        plist_remove(object->symbols, s);
        objsym_delete(s);
    }
}

int objsym_delete_reversibly(Symbol* symbol) {
    return graph_editor::sym_delete_reversibly(symbol);
}

int obj_hide(ModelObject* object) {
    ObjectRecord* record = record_of(object);
    if (!record || (record->state & OBJ_DELETED)) return 0;
    record->state |= OBJ_DELETED | OBJ_HIDDEN;
    for (Symbol* s : all_symbols(record)) objsym_delete_reversibly(s);
    for (LinkRecord* link : attached_links(record))
        if (obj_is_valid(link) && !(link->state & OBJ_DELETED)) obj_hide(link);
    return 1;
}

int obj_unhide(ModelObject* object) {
    ObjectRecord* record = record_of(object);
    if (!record || !(record->state & OBJ_HIDDEN)) return 0;
    record->state &= ~(OBJ_DELETED | OBJ_HIDDEN);
    for (Symbol* s : all_symbols(record)) graph_editor::sym_undelete(s);
    // The links are flagged deleted while hidden: the walk must see them.
    for (LinkRecord* link : attached_links(record)) {
        objlist_show_deleted(1);
        if (obj_is_valid(link)) obj_unhide(link);
    }
    objlist_show_deleted(0);
    return 1;
}

Symbol* obj_symbol_in_graph(ObjectRecord* object, Graph* graph) {
    if (!object) return nullptr;
    Symbol* found = nullptr;
    if (!graph) {
        found = object->main_symbol;
    } else if (!graph_editor::graph_is_attached(graph)) {
        Symbol* main = object->main_symbol;
        if (main && !is_deleted(main) && owner_of(main) == graph) found = main;
    } else {
        for (Symbol* s : further_symbols(object))
            if (!is_deleted(s) && owner_of(s) == graph) {
                found = s;
                break;
            }
    }
    if (found) {
        if (Symbol* head = graph_editor::synonym_head(found)) found = head;
    }
    return found;
}

Symbol* obj_symbol_in_model_graph(ObjectRecord* object, Model* model) {
    if (!object || !model) return nullptr;
    return obj_symbol_in_graph(object, model->diagram);
}

int obj_is_shown_in(ObjectRecord* object, Model* model) {
    Symbol* s = obj_symbol_in_model_graph(object, model);
    if (!s) return 0;
    if (!(state_of(s) & kSymHidden)) return 1;
    // A hidden head still shows its object through a visible member of its chain.
    return graph_editor::synonym_has_visible_members(s);
}

namespace {

int show_or_hide(ObjectRecord* object, Model* model, bool show) {
    if (!object || !model || !model->diagram) return 0;
    Symbol* s = obj_symbol_in_model_graph(object, model);
    GraphWindowRecord* record =
        graph_editor::graph_window(model->diagram);
    if (!s || !record) return 1;
    const bool hidden = (state_of(s) & kSymHidden) != 0;
    const int action = show ? (hidden ? 1 : 4) : (hidden ? 4 : 2);
    graph_editor::sym_display(record, s, action);
    Viewport* vp = graph_editor::ged_viewport(record);
    if (show)
        graph_editor::synonym_show_members(vp, s);
    else
        graph_editor::synonym_hide_members(vp, s);
    return 1;
}

}  // namespace

int obj_show_in_model(ObjectRecord* object, Model* model) { return show_or_hide(object, model, true); }
int obj_hide_in_model(ObjectRecord* object, Model* model) { return show_or_hide(object, model, false); }

int obj_select_in_model(ObjectRecord* object, Model* model) {
    if (!object || !model || !model->diagram) return 0;
    Symbol* s = obj_symbol_in_model_graph(object, model);
    GraphWindowRecord* record =
        graph_editor::graph_window(model->diagram);
    if (!s || !record) return 0;
    const int zoom = (GetKeyState(VK_CONTROL) & 0x8000) ? 1 : 0;
    const int done = graph_editor::ged_select_symbol(record, s, zoom);
    graph_editor::synonym_select_members(graph_editor::ged_viewport(record), s);
    return done;
}

int objsym_redraw(Symbol* symbol) { return graph_editor::sym_redraw(symbol); }

int obj_redraw_symbols(ObjectRecord* object) {
    if (!object) return 0;
    for (Symbol* s : all_symbols(object)) objsym_redraw(s);
    return 1;
}

int model_remove_object(Model* model, int submodel_flag, ModelObject* object, int delete_flag) {
    if (!model || !object) return 0;
    ObjectRecord* record = record_of(object);
    if (submodel_flag && model_is_submodel(model)) {
        if (!model_has_member(model, object)) return 0;
        if (delete_flag) model_remove_member(model, object, 1);
        obj_delete_symbols_in_submodel(record, model);
        return 1;
    }
    if (delete_flag) return obj_delete(object);
    if (record && record->main_symbol && owner_of(record->main_symbol)) {
        Symbol* main = record->main_symbol;
        graph_editor::synonym_unlink(main);
        obj_remove_symbol(record, main);
        objsym_delete(main);
    }
    return 1;
}
