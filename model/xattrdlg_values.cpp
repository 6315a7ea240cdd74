// The value list dialog (213): the constants of one attribute type, optionally only those with
// the value typed, one of which is chosen by name into the calling dialog's value field.
#include <cstring>

#include "framework/window/ctl.h"
#include "framework/window/dlg.h"
#include "framework/window/look3d.h"
#include "model/dataset.h"
#include "model/dslist.h"
#include "model/objdlg.h"
#include "model/xattr.h"
#include "model/xattr_settings.h"
#include "model/xattrdlg.h"
#include "model/xattrdlg_internal.h"
#include "platform/user/user.h"

namespace {

constexpr int kName = 1;
constexpr int kValue = 2;

// The request carried into the dialog and the answer out of it.
struct ValueListRequest {
    // The buffers hold one character more than the limits given to ctl_get_text, for the closing
    // zero.
    char type[XA_TYPE_MAX + 1];
    char filter[XA_TEXT_MAX + 1];  // empty: every constant of the type
    char chosen[XA_NAME_MAX + 1];  // empty: none
};
// One request shared by valuelist_run, the dialog procedure and the fill, since the dialog's
// parameter is already taken by the store. It serves one value list at a time: a second one opened
// inside the first would overwrite it.
ValueListRequest g{};

// Ends the dialog with the current row's constant. The name is copied out before the list is
// released, while the row is still there; with no current row the result is 0, the same as Cancel.
void end_with_choice(HWND dialog) {
    const DatasetRow* row = dslist_current_row(dialog, VALUELIST_LIST);
    const auto* c = row ? static_cast<const ExtAttrConstant*>(row->object) : nullptr;
    // Copies the full XA_NAME_MAX + 1 bytes including the closing zero, so c->name must be at
    // least that large.
    if (c) std::memcpy(g.chosen, c->name, sizeof g.chosen);
    objdlg_release(dialog, VALUELIST_LIST);
    EndDialog(dialog, c ? 1 : 0);
}

}  // namespace

// Returns 1 if a constant was chosen. A missing control or an empty type gives 0 without opening
// the dialog, as there would be nothing to list.
int valuelist_run(HWND dialog, int type_id, int value_id, ExtAttrStore* store, int filter) {
    if (!dialog || !store || !GetDlgItem(dialog, type_id) || !GetDlgItem(dialog, value_id)) return 0;
    // Clears the filter and the choice of the previous run, which would otherwise still apply
    // here.
    g = ValueListRequest{};
    ctl_get_text(dialog, type_id, g.type, XA_TYPE_MAX);
    if (!g.type[0]) return 0;
    if (filter) ctl_get_text(dialog, value_id, g.filter, XA_TEXT_MAX);
    dlg_set_param(store);
    const INT_PTR result = dlg_run_modal(dialog, valuelist_proc, VALUELIST_DIALOG);
    // The field gets the constant's name and not its value, RED and not 255, so that the use can
    // follow a later change of the constant.
    if (result > 0 && g.chosen[0]) ctl_set_text(dialog, value_id, g.chosen);
    return result > 0 ? 1 : 0;
}

// Can be called again on an open dialog: it empties the list first and uses the type and filter
// kept in g.
int valuelist_fill(HWND dialog, ExtAttrStore* store) {
    Dataset* ds = dslist_dataset(dialog, VALUELIST_LIST);
    if (!store || !ds) return 0;
    dslist_clear(dialog, VALUELIST_LIST);
    xattr_consts_rewind(store);
    while (ExtAttrConstant* c = xattr_consts_next_of_type(store, g.type)) {
        // The filter compares texts, not numbers: "255" doesn't find a constant whose value is
        // "0255".
        if (g.filter[0] && std::strcmp(c->value, g.filter) != 0) continue;
        DatasetRow* row = xattrdlg::append_row(ds, c);
        if (!row) break;
        ds_row_set_text(row, kName, c->name);
        ds_row_set_text(row, kValue, c->value);
    }
    xattrdlg::show_rows(dialog, VALUELIST_LIST, ds);
    return 1;
}

LRESULT valuelist_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
    LRESULT result = 0;
    ExtAttrStore* store = nullptr;
    if (xattrdlg::pre_handle(dialog, message, wparam, lparam, false, &result, &store)) return result;
    if (!store) return 0;
    if (message == WM_INITDIALOG) {
        dlg_bind_params(dialog);
        SetDlgItemTextA(dialog, VALUELIST_TYPE, g.type);
        static constexpr DatasetColumnSpec kLayout[] = {{"", CT_ORDER, 0}, {"", CT_TEXT, XA_NAME_MAX}, {"", CT_TEXT, XA_TEXT_MAX}};
        if (Dataset* ds = ds_create_layout(kLayout)) {
            ds_column(ds, 0)->display_width = 18;
            ds_column(ds, kName)->display_width = 96;
            ds_column(ds, kValue)->display_width = 124;
            xattr_settings_load();
            ds->sort_column = kName;
            // Attached before filling, because valuelist_fill gets the Dataset from the list
            // control and does nothing without it.
            dslist_attach(dialog, VALUELIST_LIST, ds);
            valuelist_fill(dialog, store);
        }
        SetFocus(GetDlgItem(dialog, VALUELIST_LIST));
        return 0;
    }
    if (message != WM_COMMAND) return 0;
    switch (LOWORD(wparam)) {
    case IDOK: end_with_choice(dialog); return 1;
    case VALUELIST_LIST:
        if (HIWORD(wparam) == LBN_DBLCLK) end_with_choice(dialog);
        return 1;
    case IDCANCEL:
        objdlg_release(dialog, VALUELIST_LIST);
        EndDialog(dialog, 0);
        return 1;
    case VALUELIST_TYPES:
        // After an OK in the types dialog the constants may be renamed or deleted while the rows
        // still point to them, so the list is rebuilt before anything can be chosen from it.
        if (typesdlg_run(dialog, store)) valuelist_fill(dialog, store);
        return 1;
    default: return 0;
    }
}
