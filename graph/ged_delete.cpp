// Deleting symbols in the editor window: choosing the mode, deleting the selection as one undoable
// operation, and the final removal of a symbol whose model object stays.
#include "graph/ged_delete.h"

#include <vector>

#include "framework/base/build.h"
#include "framework/base/msgbox.h"
#include "framework/window/dlg.h"
#include "framework/window/look3d.h"
#include "framework/window/wclass.h"
#include "graph/edwin_access.h"
#include "graph/ged.h"
#include "graph/graphdoc.h"
#include "graph/group.h"
#include "graph/sym.h"
#include "graph/synonym.h"
#include "graph/view.h"
#include "model/object.h"
#include "model/objsym.h"
#include "model/submodel.h"
#include "platform/user/user.h"

namespace {

constexpr std::uint32_t kChained = SYM_STATE_SYNONYM | SYM_STATE_SYNONYM_HEAD;

int undo_operation_of(int mode) { return UNDO_DELETE_WITH_OBJECT + (1 - mode); }

// The symbol's object forgets it; in a sub-model's graph the object also leaves the sub-model's
// own members, since no picture of it is left there.
void release_object(Symbol* symbol, Model* submodel) {
    if (!symbol || !symbol->object) return;
    if (submodel) model_remove_member(submodel, symbol->object, 1);
    obj_detach_from_symbol(symbol);
}

// The children of a composite keep no object either: destroying a symbol that still shows an
// object in the root graph would delete the object.
void release_children(Symbol* symbol) {
    if (!sym_is_composite(symbol)) return;
    for (Symbol* child : group_snapshot(symbol)) {
        release_children(child);
        obj_detach_from_symbol(child);
    }
}

std::vector<Symbol*> attached_links(const Symbol* symbol) {
    std::vector<Symbol*> out;
    if (symbol && symbol->links)
        for (int i = 0; i < list_count(symbol->links); ++i) out.push_back(static_cast<Symbol*>(plist_at(symbol->links, i)));
    return out;
}

}  // namespace

int ged_delete_mode_by_rule(const Graph* graph) {
    const int shift = kbd_shift_down();
    if (graph_is_attached(graph)) return shift ? GED_DELETE_MODE_OBJECTS : GED_DELETE_MODE_SYMBOLS;
    return shift ? GED_DELETE_MODE_SYMBOLS : GED_DELETE_MODE_OBJECTS;
}

int ged_delete_selection(HWND window, GraphWindowRecord* record, int ask, int do_delete, int batch) {
    int mode = GED_DELETE_MODE_OBJECTS;
    Graph* graph = record ? record->graph : nullptr;
    if (!graph) return 0;
    if (ask) {
        if (ged_selection_has_objects(graph_symbol(graph), 1) && !ged_ask_delete_mode(window, record, 1, &mode))
            return 0;
    } else if (build_diagram_windows()) {
        mode = ged_delete_mode_by_rule(graph);
    }
    if (do_delete) {
        ViewRecord* view = batch ? record->view : nullptr;
        const ViewDrawScope drawing(view);
        undo_add_selected(&record->undo, graph_symbol(graph), graph_symbol(graph), undo_operation_of(mode));
    }
    // A temporary selection group is the record's own: it goes rather than being forgotten.
    if (record->temporary_group && record->current) group_destroy_shallow(record->current);
    record->temporary_group = 0;
    record->current = nullptr;
    if (record->view) record->view->current = nullptr;
    return 1;
}

int ged_ask_delete_mode(HWND window, GraphWindowRecord* record, int from_command, int* mode) {
    int chosen = GED_DELETE_MODE_OBJECTS;
    int go_on = 1;
    Graph* graph = record ? record->graph : nullptr;
    if (ged_confirm_delete()) {
        if (build_diagram_windows() && graph) {
            go_on = ged_run_delete_dialog(window, graph, from_command, &chosen);
        } else {
            const UINT question = from_command ? GED_ASK_DELETE_SELECTION : GED_ASK_DELETE_SYMBOL;
            go_on = msg_ask(window, question, MB_YESNO) == IDYES ? 1 : 0;
        }
    } else if (build_diagram_windows() && graph) {
        chosen = ged_delete_mode_by_rule(graph);
    }
    if (mode) *mode = chosen;
    return go_on;
}

int ged_run_delete_dialog(HWND window, Graph* graph, int from_command, int* mode) {
    if (!graph) return 0;
    const int dialog = GED_DLG_DELETE_SELECTION + 2 * (1 - (from_command ? 1 : 0)) + (graph_is_root(graph) ? 0 : 1);
    dlg_set_param(graph);
    const INT_PTR result = dlg_run_modal(window, ged_delete_dialog_proc, dialog);
    int chosen = 0;
    if (result == GED_DELETE_OBJECTS_BUTTON) chosen = GED_DELETE_MODE_OBJECTS;
    else if (result == GED_DELETE_SYMBOLS_BUTTON) chosen = GED_DELETE_MODE_SYMBOLS;
    else return 0;
    if (mode) *mode = chosen;
    return 1;
}

LRESULT ged_delete_dialog_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
    LRESULT result = 0;
    if (look3d_ctl_color(dialog, message, wparam, lparam, &result)) return result;
    switch (message) {
    case WM_INITDIALOG: {
        dlg_bind_params(dialog);
        const auto* graph = static_cast<const Graph*>(dlg_param());
        // The preselected button is the mode the rule without confirmation would take.
        const int button = ged_delete_mode_by_rule(graph) == GED_DELETE_MODE_OBJECTS ? GED_DELETE_OBJECTS_BUTTON
                                                                                     : GED_DELETE_SYMBOLS_BUTTON;
        CheckRadioButton(dialog, GED_DELETE_OBJECTS_BUTTON, GED_DELETE_SYMBOLS_BUTTON, button);
        return 1;
    }
    case WM_COMMAND:
        if (LOWORD(wparam) == IDOK) {
            dlg_unbind(dialog);
            int end = 0;
            if (IsDlgButtonChecked(dialog, GED_DELETE_OBJECTS_BUTTON) == BST_CHECKED) end = GED_DELETE_OBJECTS_BUTTON;
            else if (IsDlgButtonChecked(dialog, GED_DELETE_SYMBOLS_BUTTON) == BST_CHECKED) end = GED_DELETE_SYMBOLS_BUTTON;
            EndDialog(dialog, end);
            return 1;
        }
        if (LOWORD(wparam) == IDCANCEL) {
            dlg_unbind(dialog);
            EndDialog(dialog, 0);
            return 1;
        }
        return 0;
    default:
        return 0;
    }
}

int ged_selection_has_objects(Symbol* symbol, int selected_only) {
    if (!symbol) return 0;
    const bool only_selected = selected_only != 0;
    if (!sym_is_composite(symbol)) {
        if (only_selected && !(symbol->state & SYM_STATE_SELECTED)) return 0;
        if (symbol->state & kChained) return 0;
        return symbol->object ? 1 : 0;
    }
    int members = 0;
    for (Symbol* child : group_snapshot(symbol)) {
        if (only_selected && !(child->state & SYM_STATE_SELECTED)) continue;
        if (sym_is_composite(child)) {
            if (ged_selection_has_objects(child, 0)) return 1;
        } else if (child->state & SYM_STATE_SYNONYM) {
            ++members;
        } else if (!(child->state & SYM_STATE_SYNONYM_HEAD) && child->object) {
            return 1;
        }
    }
    return members > 1 ? 1 : 0;
}

int ged_delete_symbol_keep_object(Symbol* symbol) {
    Graph* graph = symbol ? symbol->owner : nullptr;
    if (!graph) return 0;
    auto* model = static_cast<Model*>(graph->submodel);
    Model* submodel = model && model_is_submodel(model) ? model : nullptr;
    Viewport* vp = ged_viewport(static_cast<GraphWindowRecord*>(graph->window_record));
    const bool chained = (symbol->state & kChained) != 0;

    // A synonym's links go on with another picture of the same object; the rest go with it and
    // must not take their objects along.
    if (chained) synonym_hand_over_links(vp, symbol);
    for (Symbol* link : attached_links(symbol)) release_object(link, submodel);
    if (chained) {
        // The chain still shows the object: a member only leaves the object's symbols, a head
        // passes its place on to the next member when it leaves the chain.
        if ((symbol->state & SYM_STATE_SYNONYM) && symbol->object && (symbol->object->kind & OBJ_KIND_OBJECT))
            obj_remove_symbol(static_cast<ObjectRecord*>(symbol->object), symbol);
        synonym_unlink(symbol);
    }
    release_object(symbol, submodel);
    release_children(symbol);
    return graph_delete_symbol(vp, graph, symbol);
}
