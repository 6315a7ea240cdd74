// The List of Objects dialogs (200 and 204) and their links and sub-models variants.
#include "model/listdlg.h"

#include "framework/base/list.h"
#include "framework/base/mem.h"
#include "framework/base/tmpl.h"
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

// These index the columns in the order of kLayout in make_dataset, and kName and kCode also serve
// as sort columns, so both places must change together.
constexpr int kNumber = 0, kName = 1, kCode = 2;
constexpr int kResultCapacity = 4;
constexpr int kGatherCapacity = 50;

// The state of the dialog being run; the caller's lists are read only while it runs.
struct ListDialogState {
    std::int32_t class_id = 0;
    // 0 selects the variant's default caption in set_caption; the links variant does not read it.
    unsigned caption = 0;
    bool multiple = false;
    List* candidates = nullptr;
    List* exclusions = nullptr;
    ModelObject* owner = nullptr;
    // Owned here and kept after the dialog closes, until listdlg_free_result or the next set_run
    // destroys it.
    List* result = nullptr;
};
// One state serves every run, so only one of these dialogs may be open at a time.
ListDialogState g;

enum class Variant { objects, links, submodels };

Dataset* make_dataset() {
    static constexpr DatasetColumnSpec kLayout[] = {{"Number", CT_ORDER, 0}, {"Name", CT_TEXT, 30}, {"Code", CT_TEXT, 30}};
    Dataset* ds = ds_create_layout(kLayout);
    if (!ds) return nullptr;
    constexpr int kDisplay[] = {16, 120, 120};
    for (int i = 0; i < 3; ++i) ds_column(ds, i)->display_width = kDisplay[i];
    return ds;
}

void add_object(Dataset* ds, ModelObject* object) {
    if (!object || listdlg_is_excluded(object)) return;
    DatasetRow* row = ds_row_new(ds);
    if (!row) return;
    // The row is not yet in the Dataset, so with 4 rows there it gets number 5. Excluded objects
    // return earlier and leave no gap in the numbering.
    ds_row_set_int(row, kNumber, ds_row_count(ds) + 1);
    ds_row_set_text(row, kName, object->name);
    ds_row_set_text(row, kCode, object->code);
    // This pointer leads from a list row back to its object; listdlg_collect_result and
    // listdlg_run_excluding read it.
    row->object = object;
    // A row that could not be appended still belongs to this function and must be freed here.
    if (!ds_append_row(ds, row)) ds_row_free(row);
}

void fill(Dataset* ds, Model* model, Variant variant) {
    if (g.candidates) g.candidates->cursor = -1;  // the walk starts at the first candidate
    switch (variant) {
    case Variant::objects:
        // A candidate list replaces the walk of the model's members, and its objects are taken
        // whatever their class.
        if (g.candidates) {
            while (ModelObject* o = objlist_next(g.candidates)) add_object(ds, o);
        } else if (Model* root = model_root(model)) {
            model_members_rewind(root);
            while (ModelObject* o = model_members_next_of_class(root, g.class_id)) add_object(ds, o);
        }
        break;
    case Variant::links: {
        auto* owner = static_cast<ObjectRecord*>(g.owner);
        if (!owner || !owner->links) break;
        // Only links whose end1 is the owner are listed, so a link that merely ends at it is left
        // out. The kind bit is tested first because the cast to LinkRecord holds only for links.
        while (ModelObject* o = objlist_next_of_class(owner->links, g.class_id))
            if ((o->kind & OBJ_KIND_LINK) && static_cast<LinkRecord*>(o)->end1 == owner->pool_handle) add_object(ds, o);
        break;
    }
    case Variant::submodels:
        // Here the candidates do not replace the model's own sub-models: both sets are added.
        if (g.candidates)
            while (ModelObject* o = objlist_next(g.candidates)) add_object(ds, o);
        if (Model* root = model_root(model)) {
            model_submodels_rewind(root);
            while (Model* s = model_submodels_next(root)) add_object(ds, s);
        }
        break;
    }
}

void set_caption(HWND dialog, Variant variant) {
    unsigned id = 0;
    switch (variant) {
    case Variant::objects:
        // The variables have to be set before res_load_expanded below builds the text from them.
        objclass_set_class_vars(g.class_id);
        objclass_set_plural_var(g.class_id);
        id = g.caption ? g.caption : IDS_LISTDLG_CAPTION;
        break;
    case Variant::links:
        if (!g.owner) return;
        objclass_set_plural_var(g.class_id);
        obj_set_name_vars(g.owner, nullptr);
        id = IDS_LISTDLG_LINKS_CAPTION;
        break;
    case Variant::submodels: id = g.caption ? g.caption : IDS_LISTDLG_SUBMODELS_CAPTION; break;
    }
    if (char* text = res_load_expanded(id)) {
        SetWindowTextA(dialog, text);
        mem_free(text);
    }
}

void check_sort(HWND dialog, bool by_name) {
    CheckDlgButton(dialog, LISTDLG_BY_NAME, by_name ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dialog, LISTDLG_BY_CODE, by_name ? BST_UNCHECKED : BST_CHECKED);
}

LRESULT list_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam, Variant variant) {
    LRESULT result = 0;
    if (look3d_ctl_color(dialog, message, wparam, lparam, &result)) return result;
    if (dslist_on_owner_draw(dialog, message, wparam, lparam)) return 1;
    // During WM_INITDIALOG nothing is bound yet, so the model comes from the parameter the run
    // function set; dlg_bind_params then makes it available to later messages. A message that
    // finds no model is answered 0, which leaves it to the default handling.
    auto* model = static_cast<Model*>(message == WM_INITDIALOG ? dlg_param() : dlg_bound_data(dialog));
    if (!model) return 0;
    if (message == WM_INITDIALOG) {
        set_caption(dialog, variant);
        dlg_bind_params(dialog);
        if (Dataset* ds = make_dataset()) {
            fill(ds, model, variant);
            const bool by_name = dlg_sort_by_name() != 0;
            // Sorting comes before the attach, so the list is filled in its final order and row 0
            // is the first in that order.
            ds->sort_column = by_name ? kName : kCode;
            ds_sort(ds);
            check_sort(dialog, by_name);
            dslist_attach(dialog, LISTDLG_LIST, ds);
            dslist_show_row(dialog, LISTDLG_LIST, 0);
        }
        return 1;
    }
    if (message != WM_COMMAND) return 0;
    const int id = LOWORD(wparam);
    // A double click on a row counts as OK.
    if (id == IDOK || (id == LISTDLG_LIST && HIWORD(wparam) == LBN_DBLCLK)) {
        if (variant == Variant::links) {
            // The choice is read before the release and handed back through the dialog parameter,
            // which until now carried the model in. This variant builds no result list.
            void* chosen = dslist_current_object(dialog, LISTDLG_LIST);
            objdlg_release(dialog, LISTDLG_LIST);
            dlg_set_param(chosen);
        } else {
            listdlg_collect_result(dialog, LISTDLG_LIST);
        }
        // OK ends with 1 without checking that anything was chosen, so a caller should test the
        // object it gets back.
        EndDialog(dialog, 1);
        return 1;
    }
    if (id == IDCANCEL) {
        objdlg_release(dialog, LISTDLG_LIST);
        EndDialog(dialog, 0);
        return 1;
    }
    if (id == LISTDLG_BY_NAME || id == LISTDLG_BY_CODE) {
        const bool by_name = id == LISTDLG_BY_NAME;
        check_sort(dialog, by_name);
        dslist_sort_by(dialog, LISTDLG_LIST, by_name ? kName : kCode);
        // The choice is stored outside this dialog, and the next WM_INITDIALOG starts with it.
        dlg_set_sort_by_name(by_name ? 1 : 0);
        return 1;
    }
    return 0;
}

void set_run(unsigned caption, int multiple, List* candidates, List* exclusions) {
    g.caption = caption;
    g.multiple = multiple != 0;
    g.candidates = candidates;
    g.exclusions = exclusions;
    // Dropping the former result before the dialog opens means that listdlg_result answers null
    // after a cancel, not an older selection.
    listdlg_free_result();
}

}  // namespace

LRESULT listdlg_proc(HWND d, UINT m, WPARAM wp, LPARAM lp) { return list_proc(d, m, wp, lp, Variant::objects); }
LRESULT listdlg_links_proc(HWND d, UINT m, WPARAM wp, LPARAM lp) { return list_proc(d, m, wp, lp, Variant::links); }
LRESULT listdlg_submodels_proc(HWND d, UINT m, WPARAM wp, LPARAM lp) { return list_proc(d, m, wp, lp, Variant::submodels); }

INT_PTR listdlg_run(HWND owner, Model* model, std::int32_t class_id, unsigned caption, int multiple, List* candidates,
                    List* exclusions) {
    dlg_set_param(model);
    g.class_id = class_id;
    set_run(caption, multiple, candidates, exclusions);
    const INT_PTR answer = dlg_run_modal(owner, listdlg_proc, multiple ? LISTDLG_MULTIPLE : LISTDLG_SINGLE);
    g.class_id = 0;
    return answer;
}

INT_PTR listdlg_run_simple(HWND owner, Model* model, std::int32_t class_id) {
    return listdlg_run(owner, model, class_id, 0, 0, nullptr, nullptr);
}

INT_PTR listdlg_run_excluding(HWND dialog, Model* model, std::int32_t class_id, unsigned caption, int list_id) {
    const Dataset* ds = dslist_dataset(dialog, list_id);
    // This 0 looks the same to the caller as a cancelled dialog.
    if (!ds || !model) return 0;
    List* shown = plist_create(kGatherCapacity, kGatherCapacity);
    if (!shown) return 0;
    for (int i = 0; i < ds_row_count(ds); ++i) plist_append(shown, ds_row(ds, i)->object);
    const INT_PTR answer = listdlg_run(dialog, model, class_id, caption, 1, nullptr, shown);
    list_destroy(shown);
    return answer;
}

// The object must be an ObjectRecord, because fill casts it to one to reach its links.
INT_PTR listdlg_run_links(HWND owner, Model* model, std::int32_t class_id, ModelObject* object) {
    dlg_set_param(model);
    g.class_id = class_id;
    g.owner = object;
    const INT_PTR answer = dlg_run_modal(owner, listdlg_links_proc, LISTDLG_SINGLE);
    g.class_id = 0;
    g.owner = nullptr;
    return answer;
}

INT_PTR listdlg_run_submodels(HWND owner, Model* model, unsigned caption, int multiple, List* candidates, List* exclusions) {
    dlg_set_param(model);
    set_run(caption, multiple, candidates, exclusions);
    return dlg_run_modal(owner, listdlg_submodels_proc, multiple ? LISTDLG_MULTIPLE : LISTDLG_SINGLE);
}

INT_PTR listdlg_pick_submodel(HWND owner, Model* model, unsigned caption, int multiple) {
    return listdlg_run_submodels(owner, model, caption, multiple, nullptr, nullptr);
}

// The list stays the property of this code and must not be destroyed by the caller. It is null
// after a cancel or a single choice.
List* listdlg_result() { return g.result; }

void listdlg_free_result() {
    if (g.result) list_destroy(g.result);
    g.result = nullptr;
}

int listdlg_collect_result(HWND dialog, int list_id) {
    void* chosen = dslist_current_object(dialog, list_id);
    listdlg_free_result();
    const Dataset* ds = dslist_dataset(dialog, list_id);
    // Without a multiple selection the result stays null and the choice travels only in the dialog
    // parameter.
    if (g.multiple && ds && listbox_sel_count(dialog, list_id) > 0) {
        const int n = listbox_sel_count(dialog, list_id);
        std::int32_t* items = listbox_sel_items(dialog, list_id);
        // The selected items are used as row indices: items 0 and 2 append the objects of rows 0
        // and 2. If the list cannot be made, the loop does not run.
        g.result = items ? plist_create(kResultCapacity, kResultCapacity) : nullptr;
        for (int i = 0; g.result && i < n; ++i)
            if (const DatasetRow* row = ds_row(ds, items[i])) plist_append(g.result, row->object);
        mem_free(items);
    }
    // Released only now, since the loop above still reads the Dataset's rows.
    objdlg_release(dialog, list_id);
    dlg_set_param(chosen);
    return 1;
}

int listdlg_is_excluded(ModelObject* object) {
    if (!object || !g.exclusions) return 0;
    // A walk of our own over the caller's list, so that its cursor is kept.
    const int saved = g.exclusions->cursor;
    // objlist_next steps forward before it answers, so -1 starts at the first entry. fill calls
    // this function for each object in the middle of its own walk, so restoring the cursor keeps
    // that walk intact even if one list serves as both candidates and exclusions.
    g.exclusions->cursor = -1;
    int found = 0;
    while (ModelObject* o = objlist_next(g.exclusions))
        if (o == object) found = 1;
    g.exclusions->cursor = saved;
    return found;
}
