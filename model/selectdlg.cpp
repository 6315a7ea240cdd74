// Select objects (dialog 202): the members of a class by code in Available and Selected, moved
// between the two lists; OK answers the objects in Selected. Each item keeps its object as its
// item data, so that two members sharing a code come back as themselves.
#include <cstring>

#include "framework/base/list.h"
#include "framework/base/mem.h"
#include "framework/base/tmpl.h"
#include "framework/window/ctl.h"
#include "framework/window/dlg.h"
#include "framework/window/listhelp.h"
#include "framework/window/look3d.h"
#include "model/gridbind.h"
#include "model/listdlg.h"
#include "model/objclass.h"
#include "model/object.h"
#include "model/objtext.h"
#include "model/submodel.h"
#include "platform/user/user.h"

namespace {

// Longest item text a move carries from one list to the other; the buffer adds a byte for the
// terminator, 31 in all.
constexpr int kItemText = 30;

// selectdlg_run sets it, OK replaces it and Cancel leaves it alone. As the run's state is
// file-wide, two runs must not overlap.
List* g_select = nullptr;     // the list the dialog starts from and answers
std::int32_t g_class_id = 0;  // the class of the run

// The sub-model's own members when the model is a sub-model and the class is listed per
// sub-model; otherwise the root's.
int members_flag(Model* model) {
    // Reads the run's g_class_id, so it gives the right answer only between its setting and its
    // reset in selectdlg_run. An unknown class counts as listed at the root.
    const ObjectClass* cls = objclass_find(g_class_id);
    return model_is_submodel(model) && cls && cls->submodel_member ? 1 : 0;
}

// The object is tied to the index that LB_ADDSTRING answers, as a sorting list box may put the
// text anywhere, not just at the end. A negative answer means that nothing was added, so there is
// no item to give data to.
void add_item(HWND dialog, int list, const char* text, LPARAM object) {
    const LRESULT i = SendDlgItemMessageA(dialog, list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    if (i >= 0) SendDlgItemMessageA(dialog, list, LB_SETITEMDATA, static_cast<WPARAM>(i), object);
}

// Asks a grid and a list box with their own messages. An error answer of -1 is harmless to the
// callers: they test for more than 0 or count down from n - 1.
int item_count(HWND dialog, int id) {
    return static_cast<int>(SendDlgItemMessageA(dialog, id, grid_is_grid(dialog, id) ? GM_GETROWCOUNT : LB_GETCOUNT, 0, 0));
}

// The single-move button needs a selected item, the move-all button just an item: with three items
// and none selected, one is disabled and all enabled.
void enable_pair(HWND dialog, int list, int one, int all) {
    if (item_count(dialog, list) > 0) {
        if (listbox_sel_count(dialog, list) > 0) ctl_enable(dialog, one);
        else ctl_disable(dialog, one);
        ctl_enable(dialog, all);
    } else {
        ctl_disable(dialog, one);
        ctl_disable(dialog, all);
    }
}

void finish(HWND dialog, INT_PTR answer) {
    dlg_unbind(dialog);
    EndDialog(dialog, answer);
}

}  // namespace

// Text and object are read before the delete, which takes both away. Deleting moves the later
// items of the source down by one, so a caller that moves several must go from the highest index
// to the lowest.
void selectdlg_move_item(HWND dialog, int from, int index, int to) {
    char text[kItemText + 1] = {};
    if (!listbox_get_text(dialog, from, index, text, sizeof text)) return;
    const LPARAM object = SendDlgItemMessageA(dialog, from, LB_GETITEMDATA, static_cast<WPARAM>(index), 0);
    add_item(dialog, to, text, object);
    SendDlgItemMessageA(dialog, from, LB_DELETESTRING, static_cast<WPARAM>(index), 0);
}

void selectdlg_move_selected(HWND dialog, int from, int to) {
    const int n = listbox_sel_count(dialog, from);
    std::int32_t* items = listbox_sel_items(dialog, from);
    if (!items) return;
    // Backwards, so that the indexes still to come stay right: with items 1 and 3 selected, moving
    // 1 first would turn 3 into 2.
    for (int i = n - 1; i >= 0; --i) selectdlg_move_item(dialog, from, items[i], to);
    mem_free(items);
}

void selectdlg_move_all(HWND dialog, int from, int to) {
    for (int i = item_count(dialog, from) - 1; i >= 0; --i) selectdlg_move_item(dialog, from, i, to);
}

void selectdlg_update_buttons(HWND dialog) {
    enable_pair(dialog, SELECTDLG_AVAILABLE, SELECTDLG_ADD, SELECTDLG_ADD_ALL);
    enable_pair(dialog, SELECTDLG_SELECTED, SELECTDLG_REMOVE, SELECTDLG_REMOVE_ALL);
}

LRESULT selectdlg_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
    LRESULT result = 0;
    if (look3d_ctl_color(dialog, message, wparam, lparam, &result)) return result;
    auto* model = static_cast<Model*>(message == WM_INITDIALOG ? dlg_param() : dlg_bound_data(dialog));
    if (!model) return 0;
    if (message == WM_INITDIALOG) {
        // Set before the caption is loaded, so that its expansion finds the names of this run's
        // class.
        objclass_set_class_vars(g_class_id);
        objclass_set_plural_var(g_class_id);
        if (char* caption = res_load_expanded(IDS_LISTDLG_CAPTION)) {
            SetWindowTextA(dialog, caption);
            mem_free(caption);
        }
        dlg_bind_params(dialog);
        // The rewind and the walk must get the same flag, or they would not go over the same
        // members.
        const int flag = members_flag(model);
        model_members_rewind_in(model, flag);
        while (ModelObject* o = model_members_next_of_class_in(model, g_class_id, flag)) {
            // Matched by object, not by code. An object of g_select that this walk does not meet
            // appears in neither list, and so is absent from the list that OK builds.
            const bool chosen = g_select && plist_index_of(g_select, o) >= 0;
            add_item(dialog, chosen ? SELECTDLG_SELECTED : SELECTDLG_AVAILABLE, o->code, reinterpret_cast<LPARAM>(o));
        }
        selectdlg_update_buttons(dialog);
        return 1;
    }
    if (message != WM_COMMAND) return 0;
    const int id = LOWORD(wparam);
    switch (id) {
    case SELECTDLG_AVAILABLE:
    case SELECTDLG_SELECTED:
        if (HIWORD(wparam) == LBN_DBLCLK) {
            // The caret marks the item double-clicked, whatever else is selected in the list.
            const int at = static_cast<int>(SendDlgItemMessageA(dialog, id, LB_GETCARETINDEX, 0, 0));
            if (at >= 0) selectdlg_move_item(dialog, id, at, id == SELECTDLG_AVAILABLE ? SELECTDLG_SELECTED : SELECTDLG_AVAILABLE);
        }
        selectdlg_update_buttons(dialog);
        return 1;
    case SELECTDLG_ADD: selectdlg_move_selected(dialog, SELECTDLG_AVAILABLE, SELECTDLG_SELECTED); break;
    case SELECTDLG_ADD_ALL: selectdlg_move_all(dialog, SELECTDLG_AVAILABLE, SELECTDLG_SELECTED); break;
    case SELECTDLG_REMOVE: selectdlg_move_selected(dialog, SELECTDLG_SELECTED, SELECTDLG_AVAILABLE); break;
    case SELECTDLG_REMOVE_ALL: selectdlg_move_all(dialog, SELECTDLG_SELECTED, SELECTDLG_AVAILABLE); break;
    // The old list is destroyed and a new one built from the item data, in the order shown. A
    // caller's pointer to the list it passed in is then dead: it must go on with the answer of
    // selectdlg_run.
    case IDOK: {
        const int n = item_count(dialog, SELECTDLG_SELECTED);
        if (g_select) list_destroy(g_select);
        // Stays null when Selected is empty, since the list is created only for n > 0.
        g_select = nullptr;
        if (n > 0 && (g_select = plist_create(n, 0)) != nullptr)
            for (int i = 0; i < n; ++i)
                if (void* o = reinterpret_cast<void*>(SendDlgItemMessageA(dialog, SELECTDLG_SELECTED, LB_GETITEMDATA, static_cast<WPARAM>(i), 0)))
                    plist_append(g_select, o);
        finish(dialog, g_select ? 1 : 0);
        return 1;
    }
    case IDCANCEL: finish(dialog, 0); return 1;
    default: return 0;
    }
    selectdlg_update_buttons(dialog);
    return 1;
}

// Takes over the list and answers what the caller holds from now on: the same list after Cancel,
// or when there is no model or class to show; after OK a new one, or null for an empty choice. The
// class must be set before the dialog runs, as WM_INITDIALOG fills the lists by it.
List* selectdlg_run(HWND owner, Model* model, std::int32_t class_id, List* list) {
    g_select = list;
    if (model && class_id) {
        g_class_id = class_id;
        dlg_set_param(model);
        dlg_run_modal(owner, selectdlg_proc, LISTDLG_SELECT);
        g_class_id = 0;
    }
    return g_select;
}
