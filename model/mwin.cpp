// Model windows and the modelling layer.
#include "model/mwin.h"

#include <cstdio>
#include <cstring>

#include "framework/base/mem.h"
#include "framework/base/msgbox.h"
#include "framework/base/tmpl.h"
#include "framework/window/fwinit.h"
#include "framework/window/wclass.h"
#include "model/graph_services.h"
#include "model/naming.h"
#include "model/objclass.h"
#include "model/objlist.h"
#include "model/submodel.h"
#include "platform/user/user.h"

namespace {

constexpr UINT kAskSave = 26010;
constexpr char kModelName[] = "@MODLNAME";

bool g_layer_started = false;

Graph* graph_of(GraphWindowRecord* record) {
    return graph_editor::ged_graph(record);
}

void set_model_name(const Model* model) {
    tmpl_set_var(kModelName, TV_TEXT, model ? model->name : "");
}

// The title id for the model: named or unnamed, model or sub-model.
UINT title_id(const ModelWindowFields* fields, const Model* model) {
    const bool named = model->name[0] != '\0';
    if (model_is_submodel(const_cast<Model*>(model)))
        return named ? fields->title_sub_named : fields->title_sub_unnamed;
    return named ? fields->title_named : fields->title_unnamed;
}

}  // namespace

ModelWindowFields* mwin_fields(GraphWindowRecord* record) {
    const int offset = graph_editor::ged_record_size();
    if (!record || offset <= 0) return nullptr;
    return reinterpret_cast<ModelWindowFields*>(reinterpret_cast<char*>(record) + offset);
}

// ---- The modelling layer ----

int modlayer_init(HINSTANCE instance) {
    if (g_layer_started) return 1;
    // The title-block symbol class is the graph editor's, registered with its built-in classes.
    if (!fw_init(instance)) return 0;
    if (!objclass_table_init()) return 0;
    if (!obj_layer_init()) return 0;
    naming_load();
    g_layer_started = true;
    return 1;
}

int modlayer_exit(HINSTANCE) {
    fw_exit();
    objclass_table_free();
    g_layer_started = false;
    return 1;
}

// ---- Records and titles ----

int mwin_init_record(int no_menu, GraphWindowRecord* record, HWND window, UINT menu, UINT accelerators) {
    if (!graph_editor::ged_init_window_record(no_menu, record, window, menu, accelerators)) return 0;
    ModelWindowFields* fields = mwin_fields(record);
    if (!fields) return 0;
    *fields = ModelWindowFields{};
    fields->initialised = 1;
    return 1;
}

GraphWindowRecord* mwin_root_record(GraphWindowRecord* record) {
    if (!record) return nullptr;
    GraphWindowRecord* root = graph_editor::ged_root_record(record);
    return root ? root : record;
}

void mwin_set_title(Model* model) {
    if (!model || !model->owner_window) return;
    GraphWindowRecord* record =
        graph_editor::ged_window_record(model->owner_window);
    ModelWindowFields* fields = mwin_fields(record);
    if (!fields) return;
    set_model_name(model);
    win_set_text_res(model->owner_window, title_id(fields, model));
}

void mwin_update_title(HWND window) {
    GraphWindowRecord* record =
        graph_editor::ged_window_record(window);
    if (ModelWindowFields* fields = mwin_fields(record)) mwin_set_title(fields->model);
}

void mwin_append_submodel_title(HWND window, Model* model) {
    if (!window || !model_is_submodel(model)) return;
    Model* root = model_root(model);
    if (!root || !root->owner_window) return;
    GraphWindowRecord* record =
        graph_editor::ged_window_record(root->owner_window);
    ModelWindowFields* fields = mwin_fields(record);
    if (!fields) return;
    set_model_name(model);
    const bool named = model->name[0] != '\0';
    MemPtr<> title(res_load_expanded(named ? fields->title_sub_named : fields->title_sub_unnamed));
    char text[MWIN_TITLE_TEXT_KEPT + 1] = "";
    win_get_text(window, text, sizeof text);
    // A title longer than the buffer is cut at its end; the window's own text stays whole.
    char out[MWIN_TITLE_MAX + 1];
    std::snprintf(out, sizeof out, "%s (%s)", text, title ? title.get() : "");
    win_set_text(window, out);
}

// ---- Models and graphs ----

int mwin_attach_model(GraphWindowRecord* record, Model* model) {
    ModelWindowFields* fields = mwin_fields(record);
    if (!fields || !model || fields->model == model) return 0;
    graph_editor::undo_discard_model(record);
    Graph* graph = graph_of(record);
    if (graph) graph_editor::graph_delete_all(graph);
    if (fields->model) {
        model_destroy(fields->model);
        model_free(fields->model);
    }
    fields->model = model;
    model->owner_window = graph_editor::ged_window(record);
    if (graph) {
        model->diagram = graph;
        graph_editor::graph_set_model(graph, model);
    }
    return 1;
}

int mwin_attach_graph(GraphWindowRecord* record, Graph* graph) {
    ModelWindowFields* fields = mwin_fields(record);
    Graph* old = graph_of(record);
    if (!fields || !graph || old == graph) return 0;
    graph_editor::undo_discard_model(record);
    GraphWindowRecord* root = nullptr;
    if (old) {
        root = graph_editor::ged_root_record(record);
        graph_editor::graph_delete_all(old);
        graph_editor::graph_destroy(old);
    }
    graph_editor::ged_show_graph(record, graph, root ? root : record);
    if (Model* model = fields->model) {
        model->diagram = graph;
        graph_editor::graph_set_model(graph, model);
    }
    return 1;
}

int mwin_close_model(GraphWindowRecord* record, int with_view) {
    ModelWindowFields* fields = mwin_fields(record);
    Graph* graph = graph_of(record);
    if (!fields || !graph || !fields->model) return 0;
    Model* model = fields->model;
    const HCURSOR previous = win_wait_cursor();
    graph_editor::undo_discard_model(record);
    if (with_view) graph_editor::ged_clear_current(record);
    if (model_is_root(model)) {
        model->state |= MODEL_CLOSING;
        objlist_show_deleted(1);
        graph_editor::graph_hide_all(graph, with_view ? record : nullptr);
        model_delete_submodels(model);
        graph_editor::graph_destroy_symbols(graph);
        model_destroy(model);
        model_set_modified(model, 0);
        graph_editor::graph_set_modified(graph, 0);
        model->state &= ~MODEL_CLOSING;
        objlist_show_deleted(0);
    }
    win_restore_cursor(previous);
    return 1;
}

int mwin_ask_save(HWND owner, GraphWindowRecord* record) {
    ModelWindowFields* fields = mwin_fields(record);
    Model* model = fields ? fields->model : nullptr;
    if (!model || !model_is_root(model) || !model_has_changes(model)) return IDNO;
    set_model_name(model);
    return msg_ask(owner, kAskSave, MB_YESNOCANCEL);
}
