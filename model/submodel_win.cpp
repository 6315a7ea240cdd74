// Sub-model windows and the symbols of sub-models in the root diagram.
#include "model/submodel_win.h"

#include <cstring>
#include <vector>

#include "framework/base/build.h"
#include "framework/window/dlg.h"
#include "framework/window/winmain.h"
#include "model/graph_services.h"
#include "model/listdlg.h"
#include "model/objclass.h"
#include "model/objlist.h"
#include "model/objsym.h"
#include "model/selobjdlg.h"
#include "model/submodel.h"
#include "model/submodeldlg.h"
#include "platform/user/user.h"

namespace {

constexpr unsigned kCaptionOpen = 26015;
constexpr unsigned kCaptionShow = 26018;
constexpr unsigned kCaptionHide = 26019;
constexpr unsigned kCaptionSelect = 26020;
constexpr unsigned kCaptionTarget = 26021;
constexpr WPARAM kCommandNoMembers = 21092;  // posted to a new sub-model window left empty

// The values are handed to sym_display as plain integers, so they must stay in step with what it
// expects.
enum Display : int { kShow = 1, kHide = 2, kSelect = 3 };

// A null window gives a null record, so callers can pass on a handle without testing it and check
// only the result.
GraphWindowRecord* record_of(HWND window) {
    return window ? graph_editor::ged_window_record(window)
                  : nullptr;
}

Model* model_of(GraphWindowRecord* record) {
    ModelWindowFields* fields = mwin_fields(record);
    return fields ? fields->model : nullptr;
}

Graph* graph_of(GraphWindowRecord* record) {
    return record ? graph_editor::ged_graph(record) : nullptr;
}

// With author_always false an author already present is kept, as for a model joined to a root
// through its window; smwin_create_submodel passes true and overwrites it. The other project
// fields are replaced in either case.
void copy_project(Model* to, const Model* from, bool author_always) {
    to->project_oid = from->project_oid;
    std::memcpy(to->project_name, from->project_name, sizeof to->project_name);
    std::memcpy(to->project_code, from->project_code, sizeof to->project_code);
    if (author_always || to->author[0] == '\0') std::memcpy(to->author, from->author, sizeof to->author);
}

// Brings an existing window up: restored from an icon, on top.
HWND bring_up(HWND window) {
    if (IsIconic(window)) ShowWindow(window, SW_RESTORE);
    BringWindowToTop(window);
    return window;
}

// The window of the calling record gives up its undo state, and its factories when none is given.
GraphWindowRecord* prepare(GraphWindowRecord* record, HWND window) {
    // A record given by the caller wins over the one looked up from the window. The result can
    // still be null.
    if (!record) record = record_of(window);
    if (record) graph_editor::undo_discard_model(record);
    return record;
}

// The caller's factory comes first, then the one kept with the window. Both can be missing, so the
// result may be null.
ModelWindowFactory window_factory(GraphWindowRecord* record, ModelWindowFactory given) {
    if (given) return given;
    ModelWindowFields* fields = mwin_fields(record);
    return fields ? fields->submodel_window_factory : nullptr;
}

// Shows, hides or selects the main symbol of every member of each chosen sub-model.
int display_chosen(HWND owner, Model* model, unsigned caption, Display action) {
    Model* root = model_root(model);
    // The symbols to change are in the root's diagram, so the root needs both a diagram and a
    // window, even when the call comes from a sub-model.
    if (!root || !root->diagram || !root->owner_window) return 0;
    GraphWindowRecord* record = record_of(root->owner_window);
    if (!record) return 0;
    listdlg_pick_submodel(owner, root, caption, 1);
    // The dialog leaves its choice in a result that stays allocated until listdlg_free_result, so
    // each way out from here on has to call it.
    List* chosen = listdlg_result();
    if (!chosen || list_count(chosen) == 0) {
        listdlg_free_result();
        return 0;
    }
    // Drawing is batched over the whole loop. The call with 0 below must always be reached, which
    // is why nothing returns in between.
    graph_editor::ged_draw_batch(record, 1);
    // Cleared once, before the loop, so that the members of several chosen sub-models end up
    // selected together.
    if (action == kSelect) graph_editor::ged_deselect_all(record);
    for (int i = 0; i < list_count(chosen); ++i) {
        auto* sub = static_cast<Model*>(plist_at(chosen, i));
        for (int j = 0; j < list_count(&sub->members); ++j) {
            auto* member = static_cast<ModelObject*>(plist_at(&sub->members, j));
            if (!obj_is_valid(member) || (member->state & OBJ_DELETED)) continue;
            // Only objects and links pass, because the cast below reads main_symbol from an
            // ObjectRecord.
            if (!(member->kind & (OBJ_KIND_OBJECT | OBJ_KIND_LINK))) continue;
            Symbol* symbol = static_cast<ObjectRecord*>(member)->main_symbol;
            if (!symbol) continue;
            // Hidden symbols are not selected.
            if (action == kSelect && (graph_editor::sym_state(symbol) & 1)) continue;
            graph_editor::sym_display(record, symbol, static_cast<int>(action));
        }
    }
    graph_editor::ged_draw_batch(record, 0);
    listdlg_free_result();
    return 1;
}

}  // namespace

// ---- Sub-model diagrams ----

void submodel_window_inherit(HWND new_window, HWND source) {
    // Ties a new window to the family of its source in three steps: the root record, the model
    // under the source's root, and the graph to the source's graph. Window records missing on
    // either side end the call; a missing model or graph skips only its own step. The new window's
    // model and graph must already be attached, since they are read from its record.
    GraphWindowRecord* target = record_of(new_window);
    GraphWindowRecord* from = record_of(source);
    if (!target || !from) return;
    // The source may itself show a sub-model, so its root record is passed on and not the source
    // record.
    graph_editor::ged_set_root(target, mwin_root_record(from));
    Model* model = model_of(target);
    Model* source_model = model_of(from);
    if (model && source_model) {
        // Repeating this for a sub-model already under the root is harmless: model_add_submodel
        // makes no second entry.
        model_add_submodel(model_root(source_model), model);
        copy_project(model, source_model, false);
    }
    Graph* graph = graph_of(target);
    Graph* source_graph = graph_of(from);
    if (graph && source_graph) graph_editor::graph_attach(source_graph, graph);
}

int submodel_copy_selection(HWND target, HWND source, int delete_source) {
    GraphWindowRecord* to = record_of(target);
    GraphWindowRecord* from = record_of(source);
    if (!to || !from) return 0;
    return graph_editor::copy_selection(to, from, delete_source);
}

// Builds the window, joins it to the source's model and only then copies the selection, so the
// copied objects arrive in a model that already has its root. The source is checked before the
// factory runs, so a bad source leaves no window behind.
HWND submodel_new_window(HWND parent, HWND source, ModelWindowFactory factory) {
    if (!factory || !record_of(source)) return 0;
    const HWND window = factory(parent);
    if (!window) return 0;
    submodel_window_inherit(window, source);
    if (submodel_copy_selection(window, source, 0)) return window;
    DestroyWindow(window);  // nobody would know of it
    return 0;
}

HWND submodel_copy_to_target(HWND parent, HWND source, Model* model, ModelWindowFactory factory, int delete_source) {
    Model* root = model_root(model);
    // The root test also covers a null model, since model_root gives null for it, and so guards
    // the use of model->diagram after it.
    if (!root || !model_has_submodels(root) || !model->diagram ||
        !graph_editor::graph_has_selection(model->diagram))
        return 0;
    // From a sub-model the root is offered too, and the sub-model itself is not.
    List* candidates = nullptr;
    List* exclusions = nullptr;
    if (model_is_submodel(model)) {
        candidates = plist_create(1, 1);
        exclusions = plist_create(1, 1);
        if (candidates) plist_append(candidates, root);
        if (exclusions) plist_append(exclusions, model);
    }
    // A single choice comes back as the dialog's parameter.
    const INT_PTR answer = listdlg_run_submodels(parent, root, kCaptionTarget, 0, candidates, exclusions);
    // Both lists served only the dialog. The target comes from dlg_param, so freeing them here
    // does not touch it.
    if (candidates) list_destroy(candidates);
    if (exclusions) list_destroy(exclusions);
    Model* target = answer == 1 ? static_cast<Model*>(dlg_param()) : nullptr;
    // A cancelled dialog arrives here as a null target. The model itself is refused too, as is a
    // target without a diagram.
    if (!target || target == model || !target->diagram) return 0;
    HWND window = 0;
    if (target->owner_window && IsWindow(target->owner_window)) {
        window = bring_up(target->owner_window);
    } else {
        if (!factory) return 0;
        window = factory(parent);
        GraphWindowRecord* record = record_of(window);
        if (!record) return 0;
        // Read before mwin_attach_model, which can replace the target's diagram with the graph the
        // new window was made with.
        Graph* diagram = target->diagram;
        mwin_attach_model(record, target);
        mwin_attach_graph(record, diagram);
        submodel_window_inherit(window, source);
    }
    // An existing window that was brought up stays in front even when the copy fails and 0 is
    // returned.
    return submodel_copy_selection(window, source, delete_source) ? window : 0;
}

HWND submodel_open_window(HWND parent, HWND source, Model* model, Model* submodel, ModelWindowFactory factory) {
    if (!model || !submodel) return 0;
    // An open window is reused without needing a factory, so one sub-model does not get a second
    // window this way.
    if (submodel->diagram && submodel->owner_window && IsWindow(submodel->owner_window))
        return bring_up(submodel->owner_window);
    if (!factory) return 0;
    const HWND window = factory(parent);
    GraphWindowRecord* record = record_of(window);
    if (!record) return 0;
    // The diagram is taken first: a window made with a graph of its own would give the sub-model
    // that graph as its diagram.
    Graph* diagram = submodel->diagram;
    mwin_attach_model(record, submodel);
    // A sub-model that has no diagram yet keeps whatever graph the new window came with.
    if (diagram) mwin_attach_graph(record, diagram);
    // Comes after both attachments, because it takes the model and graph from the window's record.
    submodel_window_inherit(window, source);
    return window;
}

HWND submodel_open_chosen(HWND parent, HWND source, Model* model, ModelWindowFactory factory) {
    if (!model) return 0;
    listdlg_pick_submodel(parent, model_root(model), kCaptionOpen, 1);
    HWND last = 0;
    if (List* chosen = listdlg_result()) {
        for (int i = 0; i < list_count(chosen); ++i) {
            auto* sub = static_cast<Model*>(plist_at(chosen, i));
            // A sub-model whose window cannot be opened is skipped and the others still open; the
            // result is the last window that did.
            if (const HWND w = submodel_open_window(parent, source, model, sub, factory)) {
                mwin_update_title(w);
                last = w;
            }
        }
    }
    // Called also when there was no choice, so the dialog's result is released on both paths.
    listdlg_free_result();
    return last;
}

int submodel_show_symbols(HWND owner, Model* model) { return display_chosen(owner, model, kCaptionShow, kShow); }
int submodel_hide_symbols(HWND owner, Model* model) { return display_chosen(owner, model, kCaptionHide, kHide); }
int submodel_select_symbols(HWND owner, Model* model) {
    return display_chosen(owner, model, kCaptionSelect, kSelect);
}

// Lets the user choose which objects of the classes with this tag the sub-model shows, offering
// the root's members. The new choice is applied as a difference: members left out are removed
// first, then new ones are added. Objects in both lists are not touched, so their symbols in the
// diagram survive.
int submodel_choose_members(HWND owner, GraphWindowRecord* record, const char* tag, int filter, SubmodelRedraw redraw) {
    Model* sub = model_of(record);
    if (!model_is_submodel(sub) || !tag) return 0;
    std::vector<std::int32_t> classes;
    const ObjectClass* table = objclass_table();
    for (int i = 0; table && i < objclass_count(); ++i) {
        const ObjectClass& c = table[i];
        if (!c.submodel_member || std::strcmp(c.tag, tag) != 0) continue;
        // A 0 on either side matches everything. A filter of 2 takes classes with filter 0 or 2
        // and leaves out one with 3.
        if (filter != 0 && c.filter != 0 && c.filter != filter) continue;
        classes.push_back(c.class_id);
    }
    if (classes.empty()) return 0;
    Model* root = model_root(sub);
    // The dialog starts from the sub-model's own list and may put another list in this pointer.
    List* chosen = &sub->members;
    const int result = selobj_run(owner, &chosen, 0, static_cast<int>(classes.size()), classes.data(), 1, 1,
                                  &root->members, nullptr);
    // If the pointer still names the sub-model's own list there is nothing to apply. Going on
    // would also destroy that list further down.
    if (!result || chosen == &sub->members) return result;
    bool changed = false;
    // Members left out go with their symbols in the sub-model's diagram; each removal changes the
    // list, so the walk starts over.
    for (bool again = true; again;) {
        again = false;
        for (int i = 0; i < list_count(&sub->members); ++i) {
            auto* member = static_cast<ModelObject*>(plist_at(&sub->members, i));
            // A null choice counts as an empty one, so each member is then removed.
            if (chosen && plist_index_of(chosen, member) >= 0) continue;
            model_remove_object(sub, 1, member, 1);
            changed = again = true;
            break;
        }
    }
    for (int i = 0; chosen && i < list_count(chosen); ++i) {
        auto* object = static_cast<ModelObject*>(plist_at(chosen, i));
        // Members already there do not set changed, so an unaltered choice causes no redraw.
        if (model_has_member(sub, object)) continue;
        submodel_add_member(sub, object);
        changed = true;
    }
    if (chosen) list_destroy(chosen);
    // The zoom follows only when something changed and the redraw callback reported success.
    if (changed && redraw && redraw(owner, record, sub, graph_of(record), 1))
        graph_editor::ged_zoom_to_contents(record);
    return result;
}

// ---- Entry points ----

HWND smwin_open_new(HWND window, GraphWindowRecord* record, ModelWindowFactory factory) {
    if (!build_diagram_windows()) return 0;
    // Has to come before window_factory, which needs the record that may only be found here from
    // the window.
    record = prepare(record, window);
    factory = window_factory(record, factory);
    if (!factory) return 0;
    const HWND w = submodel_new_window(app_frame_window(), window, factory);
    if (!w) return 0;
    mwin_update_title(w);
    Model* sub = model_of(record_of(w));
    // Posted and not sent, so the new window handles the command after this call has returned.
    if (sub && list_count(&sub->members) == 0) PostMessageA(w, WM_COMMAND, kCommandNoMembers, 0);
    return w;
}

HWND smwin_copy_to_target(HWND window, GraphWindowRecord* record, Model* model, ModelWindowFactory factory,
                          int delete_source) {
    if (!build_diagram_windows()) return 0;
    record = prepare(record, window);
    const HWND w = submodel_copy_to_target(app_frame_window(), window, model, window_factory(record, factory),
                                           delete_source);
    if (w) mwin_update_title(w);
    return w;
}

// Makes the record only, without window or diagram. It is joined to the root first and then takes
// over the root's project data, the author included.
Model* smwin_create_submodel(HWND window, GraphWindowRecord* record, ModelFactory factory) {
    if (!build_diagram_windows()) return nullptr;
    record = prepare(record, window);
    ModelWindowFields* fields = mwin_fields(record);
    if (!factory && fields) factory = fields->submodel_factory;
    Model* root = fields ? model_root(fields->model) : nullptr;
    if (!factory || !root) return nullptr;
    Model* sub = factory(0);
    if (!sub) return nullptr;
    model_add_submodel(root, sub);
    copy_project(sub, root, true);
    return sub;
}

HWND smwin_open(HWND window, GraphWindowRecord* record, Model* model, Model* submodel, ModelWindowFactory factory) {
    if (!build_diagram_windows()) return 0;
    record = prepare(record, window);
    factory = window_factory(record, factory);
    // An existing window needs no factory; a new one does.
    const bool open = submodel && submodel->diagram && submodel->owner_window && IsWindow(submodel->owner_window);
    if (!open && !factory) return 0;
    const HWND w = submodel_open_window(app_frame_window(), window, model, submodel, factory);
    if (w) mwin_update_title(w);
    return w;
}

// A missing factory is not refused here: chosen sub-models with an open window can still be
// brought up, and only those that need a new window are skipped.
HWND smwin_open_chosen(HWND window, GraphWindowRecord* record, Model* model, ModelWindowFactory factory) {
    if (!build_diagram_windows()) return 0;
    record = prepare(record, window);
    return submodel_open_chosen(app_frame_window(), window, model, window_factory(record, factory));
}

int smwin_list_dialog(HWND window, GraphWindowRecord* record, Model* model) {
    if (!build_diagram_windows() || !model) return 0;
    // Called just for discarding the undo state; the record it returns is not needed.
    prepare(record, window);
    submodel_list_dialog_run(window, model);
    return 1;
}

// The result 1 says that the command was carried out, not that symbols changed: it also comes back
// when the user chooses no sub-model.
int smwin_show_hide_symbols(HWND window, GraphWindowRecord* record, Model* model, int show) {
    if (!build_diagram_windows() || !model) return 0;
    prepare(record, window);
    if (show) submodel_show_symbols(window, model);
    else submodel_hide_symbols(window, model);
    return 1;
}

int smwin_select_symbols(HWND window, GraphWindowRecord* record, Model* model) {
    if (!build_diagram_windows() || !model) return 0;
    prepare(record, window);
    // The count of selected symbols is not reported; as above, 1 is returned even after an empty
    // choice.
    submodel_select_symbols(window, model);
    return 1;
}
