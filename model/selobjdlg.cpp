// The Select Objects dialog (see selobjdlg.h).
#include "model/selobjdlg.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "framework/base/mem.h"
#include "framework/base/tmpl.h"
#include "framework/window/ctl.h"
#include "framework/window/dlg.h"
#include "framework/window/listhelp.h"
#include "framework/window/look3d.h"
#include "model/dataset.h"
#include "model/dslist.h"
#include "model/objdlg.h"
#include "model/object.h"
#include "model/objlist.h"
#include "model/objtext.h"
#include "model/submodel.h"
#include "platform/user/user.h"

namespace {

// Passed to plist_create for a selection that starts empty, since its final size is not known.
constexpr int kSelectionGrow = 64;

SelectObjectsState* state_of(HWND dialog) { return static_cast<SelectObjectsState*>(dlg_bound_data(dialog)); }

// A null list contains nothing, so null exclusions exclude nothing and a selection not yet created
// holds no object.
bool in_list(List* list, const void* object) { return list && plist_index_of(list, object) >= 0; }
bool excluded(const SelectObjectsState* s, const void* object) { return in_list(s->exclusions, object); }
bool is_link(const ModelObject* o) { return o && (o->kind & OBJ_KIND_LINK) != 0; }

bool class_allowed(const SelectObjectsState* s, std::int32_t class_id) {
    for (int i = 0; i < s->class_count; ++i)
        if (s->class_ids[i] == class_id) return true;
    return false;
}

// Refuses null, a class outside the run's and an object already chosen, which keeps the selection
// free of duplicates. Exclusions are not tested here; the two fills leave excluded objects out of
// view.
bool can_add(const SelectObjectsState* s, const ModelObject* o) {
    return o && class_allowed(s, o->class_id) && !in_list(s->selection, o);
}

// The class box gives an index into class_ids, which holds because init adds the names in that
// order. Without a current entry the answer is 0.
std::int32_t current_class(HWND dialog, const SelectObjectsState* s) {
    const int i = static_cast<int>(SendDlgItemMessageA(dialog, SELOBJ_CLASS, CB_GETCURSEL, 0, 0));
    return i >= 0 && i < s->class_count ? s->class_ids[i] : 0;
}

// Relies on list index and Dataset row index being the same, so a Dataset that was changed must be
// refilled into its list before indexes are used again.
ModelObject* row_object(HWND dialog, int list, int index) {
    const DatasetRow* row = ds_row(dslist_dataset(dialog, list), index);
    return row ? static_cast<ModelObject*>(row->object) : nullptr;
}

// Changes just the Dataset; the caller sorts and refills the list once its rows are in. A row that
// could not be appended still belongs to this function and is freed here.
void add_available(HWND dialog, ModelObject* o) {
    Dataset* ds = dslist_dataset(dialog, SELOBJ_AVAILABLE);
    DatasetRow* row = ds ? ds_row_new(ds) : nullptr;
    if (!row) return;
    char label[SELOBJ_LABEL_MAX + 1];
    selobj_object_label(label, o);
    ds_row_set_text(row, 0, label);
    row->object = o;
    if (!ds_append_row(ds, row)) ds_row_free(row);
}

// Like add_available, with the class name in column 0 and the label in column 1.
void add_selected(HWND dialog, ModelObject* o) {
    Dataset* ds = dslist_dataset(dialog, SELOBJ_SELECTED);
    DatasetRow* row = ds ? ds_row_new(ds) : nullptr;
    if (!row) return;
    char cls[OBJ_NAME_MAX + 1] = {}, label[SELOBJ_LABEL_MAX + 1];
    obj_class_name(o, cls);
    selobj_object_label(label, o);
    ds_row_set_text(row, 0, cls);
    ds_row_set_text(row, 1, label);
    row->object = o;
    if (!ds_append_row(ds, row)) ds_row_free(row);
}

void refill(HWND dialog, int list) {
    Dataset* ds = dslist_dataset(dialog, list);
    dslist_fill(dialog, list, ds);
    dslist_redraw_range(dialog, list, 0, ds_row_count(ds) - 1);
}

// Up and Down need exactly one selected row and room to move: with 4 rows and the caret on row 3,
// Up is enabled and Down is not, as 3 < 3 fails.
void update_buttons(HWND dialog) {
    auto set = [dialog](int id, bool on) {
        if (on) ctl_enable(dialog, id);
        else ctl_disable(dialog, id);
    };
    const int available = static_cast<int>(SendDlgItemMessageA(dialog, SELOBJ_AVAILABLE, LB_GETCOUNT, 0, 0));
    const int selected = static_cast<int>(SendDlgItemMessageA(dialog, SELOBJ_SELECTED, LB_GETCOUNT, 0, 0));
    set(SELOBJ_ADD, available > 0 && listbox_sel_count(dialog, SELOBJ_AVAILABLE) > 0);
    set(SELOBJ_ADD_ALL, available > 0);
    set(SELOBJ_REMOVE, selected > 0 && listbox_sel_count(dialog, SELOBJ_SELECTED) > 0);
    set(SELOBJ_REMOVE_ALL, selected > 0);
    const bool one = listbox_sel_count(dialog, SELOBJ_SELECTED) == 1;
    const int caret = static_cast<int>(SendDlgItemMessageA(dialog, SELOBJ_SELECTED, LB_GETCARETINDEX, 0, 0));
    set(SELOBJ_UP, one && caret > 0);
    set(SELOBJ_DOWN, one && caret >= 0 && caret < selected - 1);
}

// Both lists take several items: the first one is selected alone and gets the caret.
void select_first(HWND dialog, int list) {
    if (SendDlgItemMessageA(dialog, list, LB_GETCOUNT, 0, 0) <= 0) return;
    // Index -1 addresses all items: the whole selection is cleared before row 0 is selected. The
    // caret is set as well because the description and the Up and Down buttons go by it.
    SendDlgItemMessageA(dialog, list, LB_SETSEL, FALSE, -1);
    SendDlgItemMessageA(dialog, list, LB_SETSEL, TRUE, 0);
    SendDlgItemMessageA(dialog, list, LB_SETCARETINDEX, 0, 0);
}

// Rebuilds the left list from the candidates of the current class, less those chosen or excluded.
// Redrawing is off meanwhile, so each way out must turn it on again. Buttons and description are
// left to the caller.
void fill_available(HWND dialog, SelectObjectsState* s) {
    const HWND list = GetDlgItem(dialog, SELOBJ_AVAILABLE);
    SendMessageA(list, WM_SETREDRAW, FALSE, 0);
    dslist_clear(dialog, SELOBJ_AVAILABLE);
    const std::int32_t cls = current_class(dialog, s);
    list_rewind(s->candidates);
    while (ModelObject* o = objlist_next_of_class(s->candidates, cls))
        if (!in_list(s->selection, o) && !excluded(s, o)) add_available(dialog, o);
    ds_sort(dslist_dataset(dialog, SELOBJ_AVAILABLE));
    refill(dialog, SELOBJ_AVAILABLE);
    select_first(dialog, SELOBJ_AVAILABLE);
    SendMessageA(list, WM_SETREDRAW, TRUE, 0);
}

// Grouped, the objects come class by class in the order of class_ids, so one of another class is
// not shown; otherwise the selection's own order is kept for all classes. What is not shown here
// is also gone from the result, since collect rebuilds the selection from these rows.
void fill_selected(HWND dialog, SelectObjectsState* s) {
    dslist_clear(dialog, SELOBJ_SELECTED);
    if (s->selection) {
        if (s->grouped) {
            objlist_sort(s->selection, 0);
            for (int c = 0; c < s->class_count; ++c) {
                list_rewind(s->selection);
                while (ModelObject* o = objlist_next_of_class(s->selection, s->class_ids[c]))
                    if (!excluded(s, o)) add_selected(dialog, o);
            }
        } else {
            list_rewind(s->selection);
            while (ModelObject* o = objlist_next(s->selection))
                if (!excluded(s, o)) add_selected(dialog, o);
        }
    }
    refill(dialog, SELOBJ_SELECTED);
    select_first(dialog, SELOBJ_SELECTED);
    update_buttons(dialog);
}

// Describes the caret row of whichever list has the focus; with the focus elsewhere, or no caret
// row, the text is emptied. Code that moves the focus must therefore do so before calling this.
void show_description(HWND dialog) {
    const HWND focus = GetFocus();
    char text[OBJTEXT_MAX + 1] = {};
    for (const int list : {SELOBJ_AVAILABLE, SELOBJ_SELECTED}) {
        if (focus != GetDlgItem(dialog, list)) continue;
        const int caret = static_cast<int>(SendDlgItemMessageA(dialog, list, LB_GETCARETINDEX, 0, 0));
        if (const ModelObject* o = caret >= 0 ? row_object(dialog, list, caret) : nullptr) obj_describe(o, text, 1);
    }
    SetDlgItemTextA(dialog, SELOBJ_DESCRIPTION, text);
}

// Creates the selection on first use. It does not look for duplicates: add_one asks can_add first,
// and collect starts from an emptied list.
void append(SelectObjectsState* s, ModelObject* o) {
    if (!s->selection) s->selection = plist_create(0, kSelectionGrow);
    if (s->selection) plist_append(s->selection, o);
}

// Adds the available row's object (with its ends, or its links to objects already chosen) and
// takes the row out of the available list. The caller fills the selected list again once, after
// the last row it adds.
void add_one(HWND dialog, SelectObjectsState* s, int index) {
    ModelObject* o = row_object(dialog, SELOBJ_AVAILABLE, index);
    if (!o) return;
    if (!s->selection) s->selection = plist_create(0, kSelectionGrow);
    if (s->with_link_ends && is_link(o)) {
        // The ends go in before the link. Each is tested just before it is appended, so a link
        // with the same object at both ends adds it once, and a missing end is refused as null.
        for (ModelObject* end : {static_cast<ModelObject*>(obj_link_end1(o)), static_cast<ModelObject*>(obj_link_end2(o))})
            if (can_add(s, end)) append(s, end);
    }
    // Tested again because an earlier row of the same Add may have brought this object in already;
    // its row is then simply taken out.
    if (can_add(s, o)) append(s, o);
    // Runs after the object itself is in the selection, for objects that are not links; a link has
    // brought its ends instead.
    if (s->with_link_ends && !is_link(o) && s->selection)
        objlist_add_links_between(o, s->selection, s->class_count, s->class_ids);
    dslist_delete_row(dialog, SELOBJ_AVAILABLE, index);
}

// The object goes back to the left list only when its class is the one shown there. One of another
// class turns up when that class is chosen, as fill_available then no longer finds it in the
// selection. The object is read first, since its row is deleted here.
void remove_one(HWND dialog, SelectObjectsState* s, int index) {
    ModelObject* o = row_object(dialog, SELOBJ_SELECTED, index);
    if (!o) return;
    if (o->class_id == current_class(dialog, s)) {
        add_available(dialog, o);
        ds_sort(dslist_dataset(dialog, SELOBJ_AVAILABLE));
        refill(dialog, SELOBJ_AVAILABLE);
    }
    dslist_delete_row(dialog, SELOBJ_SELECTED, index);
    plist_remove(s->selection, o);
}

// Every selected (or, with all, every) item of the list, from the last to the first.
template <typename Action>
void each_item(HWND dialog, int list, bool all, Action action) {
    // The action deletes the row it is given, hence the way from last to first: with rows 1 and 4
    // selected, handling 1 first would make 4 into 3. The selected indexes are fetched before the
    // first action, because the deletes change the list's own selection.
    if (all) {
        for (int i = static_cast<int>(SendDlgItemMessageA(dialog, list, LB_GETCOUNT, 0, 0)) - 1; i >= 0; --i) action(i);
        return;
    }
    const int n = listbox_sel_count(dialog, list);
    std::int32_t* items = listbox_sel_items(dialog, list);
    for (int i = n - 1; items && i >= 0; --i) action(items[i]);
    mem_free(items);
}

// Run after a removal: takes out the links that lost an end. Rows are left alone in the loop and
// both lists are rebuilt afterwards, so a dropped link can be offered on the left again.
void drop_orphan_links(HWND dialog, SelectObjectsState* s) {
    if (!s->with_link_ends) return;
    // A missing end does not count as lost, so a dependent object without end 2 stays as long as
    // its owner does. Neither does an excluded end, which could not be in view anyway.
    auto gone = [s](const ModelObject* end) { return end && !in_list(s->selection, end) && !excluded(s, end); };
    bool dropped = false;
    Dataset* ds = dslist_dataset(dialog, SELOBJ_SELECTED);
    for (int i = ds_row_count(ds) - 1; i >= 0; --i) {
        ModelObject* o = row_object(dialog, SELOBJ_SELECTED, i);
        if (!is_link(o) || !(gone(obj_link_end1(o)) || gone(obj_link_end2(o)))) continue;
        plist_remove(s->selection, o);
        dropped = true;
    }
    // Skipped when nothing was dropped, as the refill is costly to the user's place: it resets
    // selection and caret in both lists.
    if (dropped) {
        fill_available(dialog, s);
        fill_selected(dialog, s);
    }
}

// The focus has to be set before show_description, which picks the list by focus, and the
// selection before both, as text and buttons depend on it.
void after_change(HWND dialog, int list) {
    select_first(dialog, list);
    SetFocus(GetDlgItem(dialog, list));
    show_description(dialog);
    update_buttons(dialog);
}

// OK: the selection rebuilt in the order of the selected list.
void collect(HWND dialog, SelectObjectsState* s) {
    // Up and Down reorder the rows of the list, so the rows, not the selection kept so far, hold
    // the final order. The list is emptied and reused.
    if (s->selection) list_clear(s->selection);
    Dataset* ds = dslist_dataset(dialog, SELOBJ_SELECTED);
    for (int i = 0; i < ds_row_count(ds); ++i)
        if (ModelObject* o = row_object(dialog, SELOBJ_SELECTED, i)) append(s, o);
    // An empty choice is handed back as null rather than as an empty list.
    if (s->selection && list_count(s->selection) == 0) {
        list_destroy(s->selection);
        s->selection = nullptr;
    }
}

// Releases both lists while their controls still exist, then closes. selobj_run takes 1 for OK and
// any other result for Cancel.
void end(HWND dialog, int result) {
    objdlg_release(dialog, SELOBJ_AVAILABLE);
    objdlg_release(dialog, SELOBJ_SELECTED);
    EndDialog(dialog, result);
}

// The order matters: the Datasets are attached and the class box has its entry before the fills,
// which need both, and the focus is set before the description is shown.
void init(HWND dialog, SelectObjectsState* s) {
    dlg_bind_params(dialog);
    // Caption 0 keeps the title of the dialog resource.
    if (s->caption) {
        if (char* text = res_load_expanded(s->caption)) {
            SetWindowTextA(dialog, text);
            mem_free(text);
        }
    }
    static constexpr DatasetColumnSpec kAvailable[] = {{"", CT_TEXT, SELOBJ_LABEL_MAX}};
    static constexpr DatasetColumnSpec kSelected[] = {{"", CT_TEXT, OBJ_NAME_MAX}, {"", CT_TEXT, OBJ_NAME_MAX}};
    if (Dataset* ds = ds_create_layout(kAvailable)) {
        ds_column(ds, 0)->display_width = 100;
        // The label column, by which fill_available and remove_one sort the left list.
        ds->sort_column = 0;
        dslist_attach(dialog, SELOBJ_AVAILABLE, ds);
    }
    if (Dataset* ds = ds_create_layout(kSelected)) {
        ds_column(ds, 0)->display_width = 72;
        ds_column(ds, 1)->display_width = 108;
        // No sort column: the right list shows the order of the selection, which the user may
        // change.
        ds->sort_column = -1;
        dslist_attach(dialog, SELOBJ_SELECTED, ds);
    }
    // Must add the names in the order of class_ids, because current_class turns the box's index
    // straight into an index of that array.
    for (int i = 0; i < s->class_count; ++i) {
        char name[OBJ_NAME_MAX + 1] = {};
        objclass_name(s->class_ids[i], name);
        SendDlgItemMessageA(dialog, SELOBJ_CLASS, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
    }
    SendDlgItemMessageA(dialog, SELOBJ_CLASS, CB_SETCURSEL, 0, 0);
    fill_available(dialog, s);
    if (dslist_dataset(dialog, SELOBJ_SELECTED)) fill_selected(dialog, s);
    if (s->class_count == 1) ctl_disable(dialog, SELOBJ_CLASS);
    // With grouping, class and sort give the order, so moving rows by hand is not offered.
    if (s->grouped) {
        ctl_hide(dialog, SELOBJ_UP);
        ctl_hide(dialog, SELOBJ_DOWN);
    }
    select_first(dialog, SELOBJ_SELECTED);
    update_buttons(dialog);
    SetFocus(GetDlgItem(dialog, SELOBJ_AVAILABLE));
    show_description(dialog);
}

// The caret is read before the move, so that the selection can follow the row: from caret 3, Up
// selects 2 and Down selects 4. There is no range check here; update_buttons disables the button
// at either end of the list.
void move(HWND dialog, bool up) {
    const int caret = static_cast<int>(SendDlgItemMessageA(dialog, SELOBJ_SELECTED, LB_GETCARETINDEX, 0, 0));
    if (up) dslist_move_up(dialog, SELOBJ_SELECTED);
    else dslist_move_down(dialog, SELOBJ_SELECTED);
    listbox_select(dialog, SELOBJ_SELECTED, caret + (up ? -1 : 1));
    update_buttons(dialog);
}

}  // namespace

int selobj_object_label(char* out, const ModelObject* object) {
    if (!out) return 0;
    out[0] = 0;
    if (!object) return 0;
    // The code, or the name when the code is empty; used for the object and its owner alike.
    auto own = [](const ModelObject* o) { return std::string(o->code[0] ? o->code : o->name); };
    std::string label = own(object);
    // A link with an end 1 but no end 2 is a dependent object: code LINE with owner ORDER gives
    // "ORDER.LINE". Just one owner is put in front, even if that owner has one itself.
    if (is_link(object) && !obj_link_end2(object))
        if (const ModelObject* owner = obj_link_end1(object)) label = own(owner) + "." + label;
    // Cuts a longer label at SELOBJ_LABEL_MAX characters, 61, and always writes the terminator;
    // the answer is 1 for a cut label too.
    std::snprintf(out, SELOBJ_LABEL_MAX + 1, "%s", label.c_str());
    return 1;
}

int selobj_run(HWND owner, List** objects, unsigned caption, int class_count, const std::int32_t* class_ids, int grouped,
               int with_link_ends, List* candidates, List* exclusions) {
    // With unusable arguments nothing is touched, so the caller's pointer stays as it was, unlike
    // after Cancel.
    if (!objects || class_count <= 0 || !class_ids || !candidates) return 0;
    SelectObjectsState state{};
    // The dialog works on a copy, which leaves the caller's list as it is whatever is added or
    // removed.
    state.selection = *objects ? objlist_copy_visible(*objects) : nullptr;
    state.caption = caption;
    state.class_count = class_count;
    state.class_ids = class_ids;
    state.grouped = grouped;
    state.with_link_ends = with_link_ends;
    state.candidates = candidates;
    state.exclusions = exclusions;
    // The state lives on this stack frame; that is enough because the dialog is modal and gone
    // before the function returns.
    dlg_set_param(&state);
    const INT_PTR result = dlg_run_modal(owner, selobj_proc, SELOBJ_DIALOG);
    // On OK the copy passes to the caller. The pointer is overwritten here and also on Cancel, so
    // a caller that still needs the list it passed in, or has to destroy it, must keep a second
    // pointer to it.
    if (result == 1) {
        *objects = state.selection;
        return 1;
    }
    if (state.selection) list_destroy(state.selection);
    *objects = nullptr;
    return 0;
}

// Colours and owner drawing are answered first, as they need no state. At WM_INITDIALOG the state
// comes from the run's parameter, since init is what binds it to the dialog; messages that arrive
// before that find none and are left unhandled.
LRESULT selobj_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
    LRESULT result = 0;
    if (look3d_ctl_color(dialog, message, wparam, lparam, &result)) return result;
    if (dslist_on_owner_draw(dialog, message, wparam, lparam)) return 1;
    auto* s = static_cast<SelectObjectsState*>(message == WM_INITDIALOG ? dlg_param() : state_of(dialog));
    if (!s) return 0;
    if (message == WM_INITDIALOG) {
        init(dialog, s);
        // 0 because init has set the focus itself; a nonzero answer would let the dialog manager
        // move it to the default control.
        return 0;
    }
    if (message != WM_COMMAND) return 0;
    const int id = LOWORD(wparam), code = HIWORD(wparam);
    switch (id) {
    case SELOBJ_CLASS:
        if (code == CBN_SELCHANGE) {
            fill_available(dialog, s);
            show_description(dialog);
            update_buttons(dialog);
        }
        return 1;
    case SELOBJ_AVAILABLE:
    case SELOBJ_SELECTED:
        if (code == LBN_DBLCLK) {
            // Posted, not called, so that the rows are deleted after the list box has finished
            // with the double click. It runs the button's command and so moves all selected rows.
            PostMessageA(dialog, WM_COMMAND, id == SELOBJ_AVAILABLE ? SELOBJ_ADD : SELOBJ_REMOVE, 0);
            return 1;
        }
        if (code == LBN_SELCHANGE && id == SELOBJ_SELECTED) dslist_show_current(dialog, id);
        // Focus changes count too, as the description belongs to the list that has the focus.
        if (code == LBN_SELCHANGE || code == LBN_SETFOCUS || code == LBN_KILLFOCUS) show_description(dialog);
        if (code == LBN_SELCHANGE) update_buttons(dialog);
        return 1;
    case SELOBJ_ADD:
    case SELOBJ_ADD_ALL:
        // add_one takes rows out of the left list only; the right one is rebuilt once afterwards,
        // showing the ends and links that came along.
        each_item(dialog, SELOBJ_AVAILABLE, id == SELOBJ_ADD_ALL, [&](int i) { add_one(dialog, s, i); });
        fill_selected(dialog, s);
        after_change(dialog, SELOBJ_AVAILABLE);
        return 1;
    case SELOBJ_REMOVE:
    case SELOBJ_REMOVE_ALL:
        each_item(dialog, SELOBJ_SELECTED, id == SELOBJ_REMOVE_ALL, [&](int i) { remove_one(dialog, s, i); });
        // Waits until all rows are removed, so that links are judged by the final selection.
        drop_orphan_links(dialog, s);
        after_change(dialog, SELOBJ_SELECTED);
        return 1;
    case SELOBJ_UP:
    case SELOBJ_DOWN: move(dialog, id == SELOBJ_UP); return 1;
    case IDOK:
        // Must come before end, which releases the list whose rows collect reads.
        collect(dialog, s);
        end(dialog, 1);
        return 1;
    case IDCANCEL: end(dialog, 0); return 1;
    default: return 0;
    }
}
