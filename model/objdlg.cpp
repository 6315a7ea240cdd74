// The outcome of the object dialogs: asking before changes are thrown away, carrying out the
// deletions on OK, dropping the new objects on Cancel, releasing the list's Dataset.
#include "model/objdlg.h"

#include "framework/base/msgbox.h"
#include "framework/window/dlg.h"
#include "model/dslist.h"
#include "model/object.h"
#include "model/submodel.h"
#include "platform/user/user.h"

namespace {

// A new object leaves a sub-model's own member list; anywhere else it is deleted.
void drop_object(DatasetRow* row, Model* model) {
    auto* object = static_cast<ModelObject*>(row->object);
    if (model && model_is_submodel(model)) {
        model_remove_member(model, object, 1);
    } else {
        obj_delete(object);
        row->object = nullptr;  // the row must not keep the freed object
    }
}

}  // namespace

int objdlg_confirm_cancel(HWND dialog, int list_id) {
    if (dslist_has_changes(dialog, list_id) && msg_ask(dialog, IDS_OBJDLG_CANCEL_CHANGES, MB_YESNO) == IDNO) return 0;
    return 1;
}

int objdlg_apply_removals(Dataset* ds, Model* model) {
    if (!ds || ds_removed_count(ds) == 0) return 0;
    for (int i = 0; i < ds_removed_count(ds); ++i) {
        DatasetRow* row = ds_removed_row(ds, i);
        if (row && row->object) drop_object(row, model);
    }
    ds_free_removed(ds);
    return 1;
}

int objdlg_is_removed(const Dataset* ds, const void* object) {
    for (int i = 0; i < ds_removed_count(ds); ++i)
        if (const DatasetRow* row = ds_removed_row(ds, i); row && row->object == object) return 1;
    return 0;
}

int objdlg_discard_new(HWND dialog, int list_id, Model* model) {
    Dataset* ds = dslist_dataset(dialog, list_id);
    if (!ds) return 0;
    const auto drop_new = [model](DatasetRow* row) {
        if (row && (row->flags & ROW_NEW) && row->object) drop_object(row, model);
    };
    for (int i = 0; i < ds_row_count(ds); ++i) drop_new(ds_row(ds, i));
    for (int i = 0; i < ds_removed_count(ds); ++i) drop_new(ds_removed_row(ds, i));
    return 1;
}

int objdlg_discard_new_all(HWND dialog, int list_id) { return objdlg_discard_new(dialog, list_id, nullptr); }

void objdlg_release(HWND dialog, int list_id) {
    const HWND list = dialog ? GetDlgItem(dialog, list_id) : 0;
    if (Dataset* ds = dslist_dataset(dialog, list_id)) ds_destroy(ds);
    if (list) dlg_unbind(list);
    dlg_unbind(dialog);
}
