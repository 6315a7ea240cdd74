// The List of sub-models dialog (see submodeldlg.h).
#include "model/submodeldlg.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "framework/base/datetime.h"
#include "framework/base/msgbox.h"
#include "framework/base/tmpl.h"
#include "framework/window/ctl.h"
#include "framework/window/dlg.h"
#include "framework/window/hooks.h"
#include "framework/window/listhelp.h"
#include "framework/window/look3d.h"
#include "model/dslist.h"
#include "model/gridbind.h"
#include "model/objdlg.h"
#include "model/object.h"
#include "model/submodel.h"
#include "model/textedit.h"
#include "platform/kernel/memory.h"
#include "platform/user/user.h"

namespace {

// Columns of the list's Dataset.
constexpr int kName = 1;
constexpr int kCode = 2;
constexpr int kLabel = 3;
constexpr int kAuthor = 4;
constexpr int kVersion = 5;
constexpr int kPrivate = 6;
constexpr int kAnnotated = 7;
// This is also the size of the buffer in cell(), so a column read through cell() must not allow
// more than 80 characters.
constexpr int kLabelMax = 80;
constexpr int kVersionMax = 8;

// Both entries start null, and each caller tests its entry before calling it.
SubmodelWindowOps g_ops{};
// The sub-model whose window opened the dialog was removed: it goes once the dialog has ended.
bool g_delete_opener = false;

Dataset* dataset(HWND dialog) { return dslist_dataset(dialog, SMDLG_LIST); }
// Null for a missing row and also for a new row that has not yet passed validation, so callers
// test the result before using it.
Model* submodel_of(const DatasetRow* row) { return row ? static_cast<Model*>(row->object) : nullptr; }

// Text longer than the field is cut to size - 1 characters and is still terminated; a null text
// empties the field.
void copy_field(char* field, std::size_t size, const char* text) { std::snprintf(field, size, "%s", text ? text : ""); }

std::string cell(const DatasetRow* row, int column, int max) {
    char text[kLabelMax + 1] = {};
    ds_row_get_text(row, column, text, max);
    return text;
}

// The length is bounded by the block's size, so a text without a terminating zero is not read past
// its end. A null or unlockable block gives an empty string.
std::string text_of(HGLOBAL block) {
    if (!block) return {};
    const auto* p = static_cast<const char*>(GlobalLock(block));
    std::string s = p ? std::string(p, strnlen(p, GlobalSize(block))) : std::string();
    GlobalUnlock(block);
    return s;
}

// A dialog procedure's own return value says whether the message was handled; the sender reads its
// answer from DWL_MSGRESULT, so the value has to be stored there as well.
LRESULT answer(HWND dialog, LRESULT value) {
    SetWindowLongPtrA(dialog, DWL_MSGRESULT, value);
    return value;
}

// A project "Sales" with code "SL" shows as "Sales  (SL)". Without a name it is "(SL)", and
// without a code just the name. The model line has the parentheses in either case.
void show_heads(HWND dialog, const Model* root) {
    std::string project = root->project_name;
    if (root->project_code[0]) project += std::string(project.empty() ? "" : "  ") + "(" + root->project_code + ")";
    SetDlgItemTextA(dialog, SMDLG_PROJECT, project.c_str());
    SetDlgItemTextA(dialog, SMDLG_MODEL, (std::string(root->name) + "  (" + root->code + ")").c_str());
}

void init(HWND dialog, Model* root) {
    // Ties the root and the opening model to the dialog. Later messages get the root from
    // dlg_bound_data, and smdlg_apply gets the opener from dlg_bound_data2, so this comes before
    // anything that can send such messages.
    dlg_bind_params(dialog);
    ctl_limit_text(dialog, SMDLG_LABEL, kLabelMax);
    ctl_limit_text(dialog, SMDLG_VERSION, kVersionMax);
    show_heads(dialog, root);
    // The entries stand in the order of the column constants: entry 0 is the order number, entry 1
    // is kName, entry 7 is kAnnotated. The widths and headings below are parallel arrays of the
    // same eight columns, so a new column must be added to all three.
    static constexpr DatasetColumnSpec kLayout[] = {
        {"", CT_ORDER, 0},          {"", CT_TEXT, OBJ_NAME_MAX}, {"", CT_TEXT, OBJ_NAME_MAX}, {"", CT_TEXT, kLabelMax},
        {"", CT_TEXT, OBJ_NAME_MAX}, {"", CT_TEXT, kVersionMax}, {"", CT_FLAG, 1},            {"", CT_FLAG, 1}};
    Dataset* ds = ds_create_layout(kLayout);
    if (!ds) return;
    constexpr int kWidths[] = {18, 90, 100, 0, 58, 0, 8, 8};
    for (int i = 0; i < 8; ++i) ds_column(ds, i)->display_width = kWidths[i];
    // Label, version and the private flag are edited in controls outside the grid. The link ties
    // each column to its control; label and version have width 0 and no heading in the grid
    // itself.
    ds_column(ds, kLabel)->link = SMDLG_LABEL;
    ds_column(ds, kVersion)->link = SMDLG_VERSION;
    ds_column(ds, kPrivate)->link = SMDLG_PRIVATE;
    // The columns have no names; the grid heads them with these.
    static constexpr const char* kHeaders[] = {"No", "Name", "Code", nullptr, "Author", nullptr, "P", "N"};
    grid_prepare(dialog, SMDLG_LIST, ds, kHeaders);
    for (int i = 0; i < list_count(&root->submodels); ++i) {
        auto* sub = static_cast<Model*>(plist_at(&root->submodels, i));
        // A sub-model marked deleted can still stand in the root's list; it gets no row.
        if (!sub || (sub->state & OBJ_DELETED)) continue;
        DatasetRow* row = ds_row_new(ds);
        if (!row) break;
        smdlg_fill_row(dialog, sub, row);
        // A row the Dataset did not take still belongs to this function and has to be freed here.
        if (!ds_append_row(ds, row)) ds_row_free(row);
    }
    ds_renumber(ds, 0);
    // This is the preference that the two sort buttons store in command(), so the dialog opens in
    // the order last stored.
    const bool by_name = dlg_sort_by_name() != 0;
    ds->sort_column = by_name ? kName : kCode;
    ds_sort(ds);
    CheckRadioButton(dialog, SMDLG_BY_NAME, SMDLG_BY_CODE, by_name ? SMDLG_BY_NAME : SMDLG_BY_CODE);
    dslist_attach(dialog, SMDLG_LIST, ds);
    grid_fill(dialog, SMDLG_LIST);
    grid_sort(dialog, SMDLG_LIST, GRID_RESORT);
    smdlg_update_buttons(dialog, 1);
    SetFocus(GetDlgItem(dialog, SMDLG_LIST));
}

// The Modify button's state doubles as the test of whether an edit should mark its row.
// smdlg_update_buttons enables it only when it is asked to and the list has rows.
bool modify_enabled(HWND dialog) { return IsWindowEnabled(GetDlgItem(dialog, SMDLG_MODIFY)) != 0; }

// Describe and Annotate: the sub-model's text edited under its row's name.
void edit_text(HWND dialog, bool annotation) {
    // A cell still being edited is stored first, so that the name read below is the one on the
    // screen.
    grid_commit(dialog, SMDLG_LIST);
    DatasetRow* row = dslist_current_row(dialog, SMDLG_LIST);
    Model* sub = submodel_of(row);
    if (!sub) return;
    const std::string name = cell(row, kName, OBJ_NAME_MAX);
    tmpl_set_var("@OBJTNAME", TV_TEXT, name.c_str());
    // The editor gets the address of the sub-model's own handle, so these texts do not pass
    // through the row and smdlg_apply does not copy them.
    HGLOBAL* text = annotation ? &sub->annotation : &sub->description;
    // A copy is taken because the editor may change or replace the block, and the comparison
    // afterwards needs the old text.
    const std::string before = text_of(*text);
    const bool had = *text != 0;
    if (annotation) textedit_edit_annotation(dialog, text, IDS_SMDLG_ANNOTATION);
    else textedit_edit_description(dialog, text, IDS_SMDLG_DESCRIPTION);
    if (!modify_enabled(dialog)) return;
    if (!annotation) {
        // No column shows the description, so a changed text leaves only this flag on the row.
        if (text_of(*text) != before) row->flags |= ROW_CHANGED;
        return;
    }
    const bool has = *text != 0;
    // The N column shows only whether an annotation exists. The row changes when one appears (had
    // false, has true: the flag becomes 1) or disappears (the flag becomes 0).
    if (had != has) {
        row->flags |= ROW_CHANGED;
        ds_row_set_flag(row, kAnnotated, has ? 1 : 0);
        grid_refresh_current(dialog, SMDLG_LIST);
    }
}

// With code 0xFFFF the check box is flipped here first; with another code its present state is
// taken as it is. The state then goes into the P cell as '*' or a blank, from which smdlg_apply
// later reads the flag.
void toggle_private(HWND dialog, int code) {
    if (code == 0xFFFF)
        CheckDlgButton(dialog, SMDLG_PRIVATE, IsDlgButtonChecked(dialog, SMDLG_PRIVATE) == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED);
    const char flag[2] = {IsDlgButtonChecked(dialog, SMDLG_PRIVATE) == BST_CHECKED ? '*' : ' ', 0};
    grid_set_cell(dialog, SMDLG_LIST, kPrivate, flag);
}

void open_current(HWND dialog, Model* root) {
    grid_commit(dialog, SMDLG_LIST);
    Model* sub = submodel_of(dslist_current_row(dialog, SMDLG_LIST));
    // The rows are written back before the grid is released, because smdlg_apply reads them.
    // Without a sub-model in the current row, or when applying fails, the dialog stays open.
    if (!sub || !smdlg_apply(dialog, root)) return;
    objdlg_release(dialog, SMDLG_LIST);
    dlg_unbind(dialog);
    EndDialog(dialog, 1);
    // EndDialog only marks the dialog to close, so its parent can still be asked for here. The
    // sub-model's window is opened before submodel_list_dialog_run gets control back.
    if (g_ops.open) g_ops.open(GetParent(dialog), root, sub);
}

// Returns 1 for a handled command and 0 otherwise. The cases that leave the switch with break add,
// delete or change the current row, and share the button update at the end.
LRESULT command(HWND dialog, int id, int code, Model* root) {
    switch (id) {
    case SMDLG_LIST: grid_on_notify(dialog, SMDLG_LIST, code); return 1;
    case SMDLG_CREATE: grid_append_row(dialog, SMDLG_LIST, 1); break;
    case SMDLG_DELETE: grid_delete_current(dialog, SMDLG_LIST); break;
    case LIST_BTN_NEXT:
    case LIST_BTN_PREV:
    case LIST_BTN_FIRST:
    case LIST_BTN_LAST: grid_goto_row(dialog, SMDLG_LIST, id); break;
    case SMDLG_BY_NAME:
    case SMDLG_BY_CODE:
        CheckRadioButton(dialog, SMDLG_BY_NAME, SMDLG_BY_CODE, id);
        grid_sort(dialog, SMDLG_LIST, id == SMDLG_BY_NAME ? kName : kCode);
        dlg_set_sort_by_name(id == SMDLG_BY_NAME ? 1 : 0);
        return 1;
    case SMDLG_PRIVATE: toggle_private(dialog, code); return 1;
    case SMDLG_DESCRIBE: edit_text(dialog, false); return 1;
    case SMDLG_ANNOTATE: edit_text(dialog, true); return 1;
    case SMDLG_OPEN: open_current(dialog, root); return 1;
    case DLG_HELP_BUTTON: app_show_help(dialog, SMDLG_HELP); return 1;
    case IDOK:
        grid_commit(dialog, SMDLG_LIST);
        if (smdlg_apply(dialog, root)) {
            objdlg_release(dialog, SMDLG_LIST);
            dlg_unbind(dialog);
            EndDialog(dialog, 1);
        }
        return 1;
    case IDCANCEL:
        // The order matters: the user is asked first and may keep the dialog open, then the
        // sub-models of new rows are deleted, and only then is the grid released that held the
        // pointers to them.
        grid_end_edit(dialog, SMDLG_LIST);
        if (objdlg_confirm_cancel(dialog, SMDLG_LIST)) {
            smdlg_discard_new(dialog, root);
            objdlg_release(dialog, SMDLG_LIST);
            dlg_unbind(dialog);
            EndDialog(dialog, 0);
        }
        return 1;
    default: return 0;
    }
    smdlg_update_buttons(dialog, 1);
    return 1;
}

}  // namespace

void smdlg_set_window_ops(const SubmodelWindowOps* ops) { g_ops = ops ? *ops : SubmodelWindowOps{}; }

Model* smdlg_create_submodel(HWND owner, Model* root) {
    if (!root) return nullptr;
    // A supplied function takes over completely: its result is returned even when it is null,
    // without trying the plain way.
    if (g_ops.create) return g_ops.create(owner, root);
    Model* sub = model_create(0, 0, root->class_id);
    if (!sub) return nullptr;
    // Until the root has accepted the record it belongs to this function and is freed directly.
    // Once it is in the root's list, this dialog removes it with submodel_delete.
    if (!model_add_submodel(root, sub)) {
        model_free(sub);
        return nullptr;
    }
    sub->project_oid = root->project_oid;
    copy_field(sub->project_name, sizeof sub->project_name, root->project_name);
    copy_field(sub->project_code, sizeof sub->project_code, root->project_code);
    copy_field(sub->author, sizeof sub->author, root->author);
    return sub;
}

// The model may be the root or one of its sub-models; the list is that of the root either way.
// Returns the positive dialog result, or 0 when cancelled, when the dialog fails or when there is
// no root.
int submodel_list_dialog_run(HWND parent, Model* model) {
    Model* root = model_root(model);
    if (!root) return 0;
    g_delete_opener = false;
    dlg_set_param(root);
    dlg_set_param2(model);
    const INT_PTR result = dlg_run_modal(parent, smdlg_proc, SMDLG_DIALOG);
    // The opener is deleted here because the dialog was still bound to it while it ran. After
    // Cancel the result is 0 and the opener stays.
    if (result > 0 && g_delete_opener) submodel_delete(model);
    g_delete_opener = false;
    return result > 0 ? static_cast<int>(result) : 0;
}

LRESULT smdlg_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
    LRESULT result = 0;
    if (look3d_ctl_color(dialog, message, wparam, lparam, &result)) return result;
    if (dslist_on_owner_draw(dialog, message, wparam, lparam)) return 1;
    if (grid_on_row_request(dialog, message, wparam, reinterpret_cast<GridRowRequest*>(lparam))) return 1;
    // The bound data exists only between dlg_bind_params in init() and dlg_unbind. WM_INITDIALOG
    // therefore reads the parameter directly, and messages outside that span find no root and are
    // left unhandled.
    auto* root = static_cast<Model*>(message == WM_INITDIALOG ? dlg_param() : dlg_bound_data(dialog));
    if (!root) return 0;
    switch (message) {
    // Returning 0 keeps the focus that init() put on the list; a non-zero result would let Windows
    // move it to the default control.
    case WM_INITDIALOG: init(dialog, root); return 0;
    // The low word of lparam is the index of the row to check.
    case GBN_VALIDATE: return answer(dialog, smdlg_validate_row(dialog, SMDLG_LIST, static_cast<int>(lparam & 0xFFFF), root));
    case GBN_LOADED: smdlg_show_times_current(dialog, SMDLG_LIST); return 1;
    case GBN_STORED: return answer(dialog, 0);
    case GBN_REFRESH: smdlg_update_buttons(dialog, 1); return 1;
    case GBN_NEWROW: return 1;
    case GBN_FORWARD10: grid_derive_name_code(dialog, SMDLG_LIST, kCode, kName); return 1;
    case WM_COMMAND: return command(dialog, LOWORD(wparam), HIWORD(wparam), root);
    default: return 0;
    }
}

// Returns GRID_ROW_VALID, or the column the user has to correct. Name and code are completed
// first, then each is looked up in the list, and a duplicate is reported at its own field.
LRESULT smdlg_validate_row(HWND dialog, int list_id, int row, Model* root) {
    Dataset* ds = dslist_dataset(dialog, list_id);
    if (!ds) return kCode;
    DatasetRow* r = ds_row(ds, row);
    // A row that no longer exists has nothing to check and does not hold the user back.
    if (!r) return GRID_ROW_VALID;
    char code[OBJDLG_NAME_BUFFER] = {}, name[OBJDLG_NAME_BUFFER] = {};
    const int back = grid_complete_name_code(dialog, list_id, r, kCode, kName, code, name);
    if (back != static_cast<int>(GRID_ROW_VALID)) return back;
    if (objdlg_name_in_list(dialog, list_id, kName, r->object, name)) {
        tmpl_set_var("@OBJTNAME", TV_TEXT, name);
        msg_field_error(dialog, SMDLG_NAME, IDS_SMDLG_NAME_EXISTS);
        return kName;
    }
    if (objdlg_code_in_list(dialog, list_id, kCode, r->object, code)) {
        tmpl_set_var("@OBJTCODE", TV_TEXT, code);
        msg_field_error(dialog, SMDLG_CODE, IDS_SMDLG_CODE_EXISTS);
        return kCode;
    }
    // The sub-model is made last, so a rejected row leaves none behind. A row that already has one
    // keeps it, however often it is validated.
    if (!r->object) r->object = smdlg_create_submodel(dialog, root);
    return GRID_ROW_VALID;
}

void smdlg_update_buttons(HWND dialog, int enable) {
    const bool rows = ds_row_count(dataset(dialog)) > 0;
    auto set = [dialog](int id, bool on) {
        if (on) ctl_enable(dialog, id);
        else ctl_disable(dialog, id);
    };
    const bool on = enable && rows;
    for (const int id : {SMDLG_MODIFY, SMDLG_DESCRIBE, SMDLG_ANNOTATE, SMDLG_OPEN}) set(id, on);
    // With enable 0 and three rows only the first group is disabled, and Delete and the linked
    // fields keep their state. With an empty list both groups are disabled whatever enable says.
    if (on || !rows)
        for (const int id : {SMDLG_DELETE, SMDLG_LABEL, SMDLG_VERSION, SMDLG_PRIVATE}) set(id, on);
    listbox_update_move_buttons(dialog, SMDLG_LIST);
}

void smdlg_show_times_current(HWND dialog, int list_id) {
    const Model* sub = submodel_of(dslist_current_row(dialog, list_id));
    for (const auto& [id, value] : {std::pair{SMDLG_CREATED, sub ? sub->created : 0}, std::pair{SMDLG_MODIFIED, sub ? sub->modified : 0}}) {
        char text[TIME_TEXT_SIZE] = {};
        // A time of 0, or no current sub-model, leaves the text empty, which clears the times of
        // the row shown before.
        if (value) time_format(text, value, TIME_DATE | TIME_HM);
        SetDlgItemTextA(dialog, id, text);
    }
}

void smdlg_fill_row(HWND, Model* submodel, DatasetRow* row) {
    if (!submodel || !row) return;
    row->object = submodel;
    ds_row_set_text(row, kName, submodel->name);
    ds_row_set_text(row, kCode, submodel->code);
    ds_row_set_text(row, kLabel, submodel->label);
    ds_row_set_text(row, kAuthor, submodel->author);
    ds_row_set_text(row, kVersion, submodel->version);
    // Any non-zero access shows as private; smdlg_apply writes it back as exactly 1.
    ds_row_set_flag(row, kPrivate, submodel->access != 0);
    ds_row_set_flag(row, kAnnotated, submodel->annotation != 0);
}

int smdlg_apply(HWND dialog, Model* root) {
    Dataset* ds = dataset(dialog);
    if (!ds) return 0;
    for (int i = 0; i < ds_row_count(ds); ++i) {
        const DatasetRow* r = ds_row(ds, i);
        Model* sub = submodel_of(r);
        // Unchanged rows are skipped, so their sub-models keep their fields untouched. So are rows
        // without a sub-model.
        if (!sub || !(r->flags & (ROW_NEW | ROW_CHANGED))) continue;
        copy_field(sub->name, sizeof sub->name, cell(r, kName, OBJ_NAME_MAX).c_str());
        copy_field(sub->code, sizeof sub->code, cell(r, kCode, OBJ_NAME_MAX).c_str());
        copy_field(sub->label, sizeof sub->label, cell(r, kLabel, kLabelMax).c_str());
        copy_field(sub->author, sizeof sub->author, cell(r, kAuthor, OBJ_NAME_MAX).c_str());
        copy_field(sub->version, sizeof sub->version, cell(r, kVersion, kVersionMax).c_str());
        int flag = 0;
        ds_row_get_flag(r, kPrivate, &flag);
        sub->access = flag ? 1 : 0;
    }
    auto* opener = static_cast<Model*>(dlg_bound_data2(dialog));
    for (int i = 0; i < ds_removed_count(ds); ++i) {
        DatasetRow* r = ds_removed_row(ds, i);
        Model* sub = submodel_of(r);
        if (!sub) continue;
        // The opener is only noted here and is deleted by submodel_list_dialog_run once the dialog
        // has ended; the others go at once.
        if (sub == opener) g_delete_opener = true;
        else submodel_delete(sub);
        // The row must not keep a pointer to a deleted sub-model; a later pass over the removed
        // rows then skips it.
        r->object = nullptr;
    }
    (void)root;
    return 1;
}

int smdlg_discard_new(HWND dialog, Model*) {
    Dataset* ds = dataset(dialog);
    if (!ds) return 1;
    // Also a new row the user removed again: its sub-model was made when the row was validated.
    auto discard = [](DatasetRow* r) {
        // Rows of sub-models that existed before the dialog are left alone, even removed ones, so
        // Cancel keeps those sub-models.
        if (!(r->flags & ROW_NEW) || !r->object) return;
        submodel_delete(submodel_of(r));
        r->object = nullptr;
    };
    for (int i = 0; i < ds_row_count(ds); ++i) discard(ds_row(ds, i));
    for (int i = 0; i < ds_removed_count(ds); ++i) discard(ds_removed_row(ds, i));
    return 1;
}
