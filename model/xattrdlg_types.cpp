// The attribute types dialog (210): the store's named constants as rows of a grid, added,
// changed and deleted there and written back on OK, their changes carried through to the
// defaults and values that name them.
#include <cstring>

#include "framework/base/msgbox.h"
#include "framework/base/tmpl.h"
#include "framework/window/ctl.h"
#include "framework/window/dlg.h"
#include "framework/window/hooks.h"
#include "framework/window/listhelp.h"
#include "framework/window/look3d.h"
#include "model/dataset.h"
#include "model/dslist.h"
#include "model/gridbind.h"
#include "model/objdlg.h"
#include "model/xattr.h"
#include "model/xattr_settings.h"
#include "model/xattrdlg.h"
#include "model/xattrdlg_internal.h"
#include "platform/user/user.h"

namespace {

// Columns of the grid's Dataset.
constexpr int kName = 1;
constexpr int kType = 2;
constexpr int kValue = 3;
constexpr int kReserved = 4;

using xattrdlg::answer;
using xattrdlg::key_held;
using xattrdlg::set_field;
Dataset* dataset(HWND dialog) { return xattrdlg::grid_dataset(dialog); }
void text_of(const DatasetRow* row, int column, char* out, int max) { xattrdlg::cell(row, column, out, max); }

// Replaces a text equal to from by to; true when it did.
bool replace_use(char* field, const char* from, const char* to) {
    // The match is exact, case-sensitive and on the whole text: for a constant RED, a field
    // holding "RED" is replaced, while "RED2" and "red" stay.
    if (std::strcmp(field, from) != 0) return false;
    // The size is fixed at XA_TEXT_MAX + 1, so a field passed in must be a buffer of at least that
    // size, as default_value and value are taken to be.
    set_field(field, XA_TEXT_MAX + 1, to);
    return true;
}

// Every live definition of the type: its default and values naming the constant get the text.
bool replace_uses(ExtAttrStore* store, const char* type, const char* name, const char* text) {
    bool replaced = false;
    // The store holds the walk's cursor itself, so it is pushed before the rewind and popped at
    // the end: a caller that is halfway through the definitions keeps its place. The inner walk
    // does the same with the definition's values. Leaving the loop early would need the matching
    // pop.
    xattr_defs_push_cursor(store);
    xattr_defs_rewind(store);
    while (ExtAttrDefinition* def = xattr_defs_next(store)) {
        if (std::strcmp(def->type_name, type) != 0) continue;
        // The |= evaluates its right side even when replaced is already true, so the uses after
        // the first are rewritten too; a short-circuit || would stop there.
        replaced |= replace_use(def->default_value, name, text);
        xattr_values_push_cursor(def);
        xattr_values_rewind(def);
        while (ExtAttrValue* v = xattr_values_next(def)) replaced |= replace_use(v->value, name, text);
        xattr_values_pop_cursor(def);
    }
    xattr_defs_pop_cursor(store);
    return replaced;
}

// Builds the Dataset, fills it from the store and then attaches it to the grid. The edits made
// later stay in the Dataset until typesdlg_apply writes them to the constants. If the Dataset
// can't be created, the dialog stays without one, which is why the functions below test for null.
void init(HWND dialog, ExtAttrStore* store) {
    dlg_bind_params(dialog);
    ctl_limit_text(dialog, TYPESDLG_TYPE, XA_TYPE_MAX);
    xattr_fill_type_combo(dialog, TYPESDLG_TYPE, store);
    // The order here must agree with kName to kReserved, with the row number in column 0, and the
    // text limits are those of the buffers that typesdlg_apply reads the cells into.
    static constexpr DatasetColumnSpec kLayout[] = {
        {"", CT_ORDER, 0}, {"", CT_TEXT, XA_NAME_MAX}, {"", CT_TEXT, XA_TYPE_MAX}, {"", CT_TEXT, XA_TEXT_MAX}, {"", CT_FLAG, 1}};
    Dataset* ds = ds_create_layout(kLayout);
    if (!ds) return;
    ds_column(ds, 0)->display_width = 18;
    ds_column(ds, kName)->display_width = 90;
    ds_column(ds, kType)->display_width = 60;
    ds_column(ds, kType)->link = TYPESDLG_TYPE;
    ds_column(ds, kValue)->display_width = 118;
    // The reserved marks are shown only to whoever holds Ctrl while the dialog opens.
    ds_column(ds, kReserved)->display_width = key_held(VK_CONTROL) ? 8 : 0;
    // The columns have no names; the grid heads them with these.
    static constexpr const char* kHeaders[] = {"No", "Name", "Type", "Value", "R"};
    grid_prepare(dialog, XATTRDLG_GRID, ds, kHeaders);
    xattr_consts_rewind(store);
    while (ExtAttrConstant* c = xattr_consts_next(store)) {
        // The constant travels with its row as row->object; validation, writing back and deleting
        // find it there and don't look it up by name, which the user may have edited. If a row
        // can't be added, the grid shows the constants read so far.
        DatasetRow* row = xattrdlg::append_row(ds, c);
        if (!row) break;
        ds_row_set_text(row, kName, c->name);
        ds_row_set_text(row, kType, c->type_name);
        ds_row_set_text(row, kValue, c->value);
        ds_row_set_flag(row, kReserved, c->reserved != 0);
    }
    ds_renumber(ds, 0);
    xattr_settings_load();
    const bool by_name = xattr_sort_by_name() != 0;
    // The saved setting picks the column for the first sort, and the same by_name sets the radio
    // button below, so that the two agree when the dialog opens.
    ds->sort_column = by_name ? kName : kType;
    ds_sort(ds);
    dslist_attach(dialog, XATTRDLG_GRID, ds);
    grid_fill(dialog, XATTRDLG_GRID);
    grid_sort(dialog, XATTRDLG_GRID, GRID_RESORT);
    // Runs after the grid is filled, because the buttons depend on the number of rows.
    typesdlg_update_buttons(dialog);
    CheckRadioButton(dialog, TYPESDLG_BY_NAME, TYPESDLG_BY_TYPE, by_name ? TYPESDLG_BY_NAME : TYPESDLG_BY_TYPE);
    // The focus is placed by hand, so typesdlg_proc answers WM_INITDIALOG with 0; a nonzero answer
    // would let the window system move it to its default control.
    SetFocus(GetDlgItem(dialog, XATTRDLG_GRID));
}

LRESULT command(HWND dialog, int id, int code, ExtAttrStore* store) {
    switch (id) {
    case XATTRDLG_GRID: grid_on_notify(dialog, XATTRDLG_GRID, code); return 1;
    case TYPESDLG_BY_NAME:
    case TYPESDLG_BY_TYPE:
        xattrdlg::sort_grid(dialog, TYPESDLG_BY_NAME, TYPESDLG_BY_TYPE, id == TYPESDLG_BY_NAME, kName, kType);
        return 1;
    case TYPESDLG_TYPE:
        if (xattrdlg::type_combo_changed(dialog, id, code)) {
            xattrdlg_enable_chooser(dialog, TYPESDLG_TYPE, TYPESDLG_CHOOSER);
        }
        return 1;
    case TYPESDLG_CHOOSER:
        // The row being edited is committed first, and a row that fails validation keeps the
        // chooser closed. Otherwise the choice could be made for a type that has not been checked.
        if (grid_commit(dialog, XATTRDLG_GRID)) xattrdlg_choose_value(dialog, TYPESDLG_TYPE, kValue, store, 0);
        return 1;
    case DLG_HELP_BUTTON: app_show_help(dialog, TYPESDLG_HELP); return 1;
    default: {
        // What the grid dialogs share is handled in grid_dialog_command; this table gives it the
        // steps that are particular to constants, writing back and discarding among them.
        static constexpr xattrdlg::GridDialogActions kActions{typesdlg_apply, typesdlg_discard_new, typesdlg_update_buttons, xattrdlg::end_dialog, true};
        return xattrdlg::grid_dialog_command(dialog, id, store, kActions) ? 1 : 0;
    }
    }
}

}  // namespace

// Returns 1 when the dialog ended with exactly 1; a cancelled dialog and one that could not be
// opened both give 0. The store must be set as the parameter before the dialog runs, since
// typesdlg_proc does nothing for a dialog without one.
int typesdlg_run(HWND owner, ExtAttrStore* store) {
    if (!store) return 0;
    dlg_set_param(store);
    return dlg_run_modal(owner, typesdlg_proc, TYPESDLG_DIALOG) == 1 ? 1 : 0;
}

LRESULT typesdlg_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
    LRESULT result = 0;
    ExtAttrStore* store = nullptr;
    if (xattrdlg::pre_handle(dialog, message, wparam, lparam, true, &result, &store)) return result;
    if (!store) return 0;
    switch (message) {
    case WM_INITDIALOG: init(dialog, store); return 0;
    // The low 16 bits of lparam hold the row index. The verdict is passed through answer and not
    // returned directly, as it is a value for the grid and not a mere "handled".
    case GBN_VALIDATE: return answer(dialog, typesdlg_validate_row(dialog, static_cast<int>(lparam & 0xFFFF), store));
    case GBN_STORED: typesdlg_update_buttons(dialog); return answer(dialog, 0);
    case GBN_REFRESH: typesdlg_update_buttons(dialog); return 1;
    case GBN_LOADED:
    case GBN_NEWROW: return 1;
    case GBN_FORWARD40:
        if (grid_commit(dialog, XATTRDLG_GRID)) xattrdlg_choose_value(dialog, TYPESDLG_TYPE, kValue, store, 0);
        return 1;
    case WM_COMMAND: return command(dialog, LOWORD(wparam), HIWORD(wparam), store);
    default: return 0;
    }
}

// Checks a row in a fixed order: a name is present, the type is acceptable, and the pair is
// unique. Each failure returns before the constant is created, so a rejected new row leaves no
// constant behind in the store. A row that does not exist counts as valid.
LRESULT typesdlg_validate_row(HWND dialog, int row, ExtAttrStore* store) {
    Dataset* ds = dataset(dialog);
    DatasetRow* r = ds ? ds_row(ds, row) : nullptr;
    if (!r) return GRID_ROW_VALID;
    char name[XA_NAME_MAX + 1];
    char type[XA_TYPE_MAX + 1];
    text_of(r, kName, name, XA_NAME_MAX);
    text_of(r, kType, type, XA_TYPE_MAX);
    if (!name[0]) {
        msg_error(dialog, IDS_OBJDLG_NAME_REQUIRED);
        return kName;
    }
    if (!xattr_check_type_field(dialog, TYPESDLG_TYPE, 1) || !xattr_offer_new_type(dialog, TYPESDLG_TYPE, type))
        return TYPESDLG_TYPE;
    // Set before the duplicate check so that the error message can name the pair in question.
    tmpl_set_var("NAME", TV_TEXT, name);
    tmpl_set_var("TYPE", TV_TEXT, type);
    if (typesdlg_duplicate_exists(dialog, row)) {
        msg_field_error(dialog, TYPESDLG_DUPLICATE_FOCUS, IDS_TYPESDLG_DUPLICATE);
        return kName;
    }
    // A row without an object was added in the grid. Its constant is created in the store here,
    // ahead of OK, but its fields are written in typesdlg_apply; typesdlg_discard_new deletes it
    // again if the dialog is abandoned.
    if (!r->object) {
        r->object = xattr_const_new(store);
        // Ctrl without Shift, held while a new row is validated, marks the constant as reserved.
        // Existing rows don't come here.
        if (key_held(VK_CONTROL) && !key_held(VK_SHIFT)) {
            ds_row_set_flag(r, kReserved, 1);
            grid_refresh_row(dialog, XATTRDLG_GRID, row);
        }
    }
    return GRID_ROW_VALID;
}

// A constant is identified by name and type together: RED of type COLOR and RED of type WINE may
// stand side by side, a second RED of type COLOR may not. Case counts, so "Red" differs from
// "RED".
int typesdlg_duplicate_exists(HWND dialog, int row) {
    Dataset* ds = dataset(dialog);
    const DatasetRow* r = ds ? ds_row(ds, row) : nullptr;
    if (!r) return 0;
    char name[XA_NAME_MAX + 1], type[XA_TYPE_MAX + 1];
    text_of(r, kName, name, XA_NAME_MAX);
    text_of(r, kType, type, XA_TYPE_MAX);
    for (int i = 0; i < ds_row_count(ds); ++i) {
        const DatasetRow* other = ds_row(ds, i);
        // Skips the row itself and any row standing for the same constant. The null test matters
        // for new rows: without it, two rows that have no object yet would pass as the same one
        // and their clash would go unseen.
        if (i == row || (r->object && other->object == r->object)) continue;
        char other_name[XA_NAME_MAX + 1], other_type[XA_TYPE_MAX + 1];
        text_of(other, kName, other_name, XA_NAME_MAX);
        text_of(other, kType, other_type, XA_TYPE_MAX);
        if (std::strcmp(name, other_name) == 0 && std::strcmp(type, other_type) == 0) return 1;
    }
    return 0;
}

void typesdlg_update_buttons(HWND dialog) {
    const bool rows = ds_row_count(dataset(dialog)) > 0;
    for (const int id : {XATTRDLG_MODIFY, XATTRDLG_DELETE, TYPESDLG_TYPE}) xattrdlg::enable(dialog, id, rows);
    listbox_update_move_buttons(dialog, XATTRDLG_GRID);
    xattrdlg_enable_chooser(dialog, kType, TYPESDLG_CHOOSER);
}

// Writes the edited rows into their constants, then deletes the constants of removed rows. The
// owner is touched when something was written or deleted; a return of 1 means that the store and
// the rows were there, even if nothing changed.
int typesdlg_apply(HWND dialog, ExtAttrStore* store) {
    Dataset* ds = dataset(dialog);
    if (!store || !ds) return 0;
    bool written = false;
    for (int i = 0; i < ds_row_count(ds); ++i) {
        DatasetRow* r = ds_row(ds, i);
        auto* c = static_cast<ExtAttrConstant*>(r->object);
        // Flags of zero mean an untouched row, which is left alone so that its constant isn't
        // rewritten and the owner isn't marked for nothing.
        if (!r->flags || !c) continue;
        char name[XA_NAME_MAX + 1], type[XA_TYPE_MAX + 1], value[XA_TEXT_MAX + 1];
        text_of(r, kName, name, XA_NAME_MAX);
        text_of(r, kType, type, XA_TYPE_MAX);
        text_of(r, kValue, value, XA_TEXT_MAX);
        if (r->flags & ROW_CHANGED) {
            // This has to come before the set_field calls below: typesdlg_rename_uses searches for
            // the old name and type, and these are still in c. A change of the value alone needs
            // no search, since the uses hold the name.
            if (std::strcmp(name, c->name) != 0 || std::strcmp(type, c->type_name) != 0)
                typesdlg_rename_uses(store, c, name, type, value);
            xattr_const_set_modified(c, 1);
        }
        set_field(c->name, sizeof c->name, name);
        set_field(c->type_name, sizeof c->type_name, type);
        set_field(c->value, sizeof c->value, value);
        int reserved = 0;
        ds_row_get_flag(r, kReserved, &reserved);
        c->reserved = reserved ? 1 : 0;
        written = true;
    }
    const bool removed = typesdlg_apply_removals(ds, store) != 0;
    if (written || removed) xattr_store_touch_owner(store);
    return 1;
}

int typesdlg_apply_removals(Dataset* ds, ExtAttrStore* store) {
    if (!ds || !store) return 0;
    bool deleted = false;
    for (int i = 0; i < ds_removed_count(ds); ++i) {
        DatasetRow* r = ds_removed_row(ds, i);
        auto* c = static_cast<ExtAttrConstant*>(r->object);
        if (!c) continue;
        // The uses are given the literal value while the constant still exists, as its name, type
        // and value are read from it. Deleting first would leave values naming a constant that is
        // gone.
        typesdlg_resolve_uses(store, c);
        xattr_const_delete(store, c);
        // The removed row outlives its constant, so the pointer is cleared; a later pass over the
        // removed rows then skips it and doesn't delete twice.
        r->object = nullptr;
        deleted = true;
    }
    if (deleted) xattr_store_touch_owner(store);
    return deleted ? 1 : 0;
}

// Takes back the constants that validation created early. Edits to existing constants need no
// undoing, because they have stayed in the Dataset.
int typesdlg_discard_new(HWND dialog, ExtAttrStore* store) {
    Dataset* ds = dataset(dialog);
    if (!ds || !store) return 0;
    auto discard = [store](DatasetRow* r) {
        auto* c = static_cast<ExtAttrConstant*>(r->object);
        if (!(r->flags & ROW_NEW) || !c) return;
        typesdlg_resolve_uses(store, c);
        xattr_const_delete(store, c);
        r->object = nullptr;
    };
    for (int i = 0; i < ds_row_count(ds); ++i) discard(ds_row(ds, i));
    // A row that was added, validated and then removed still holds its constant, so the removed
    // rows are searched as well.
    for (int i = 0; i < ds_removed_count(ds); ++i) discard(ds_removed_row(ds, i));
    return 1;
}

// Puts the constant's value wherever its name is used within its type: with RED defined as 255, a
// value "RED" becomes "255". Call it before the constant is deleted.
int typesdlg_resolve_uses(ExtAttrStore* store, const ExtAttrConstant* constant) {
    if (!store || !constant) return 0;
    replace_uses(store, constant->type_name, constant->name, constant->value);
    return 1;
}

int typesdlg_rename_uses(ExtAttrStore* store, const ExtAttrConstant* constant, const char* name, const char* type,
                         const char* value) {
    if (!store || !constant || !name || !type) return 0;
    (void)value;
    // Under its old type a renamed constant is named anew; one that changed its type leaves its
    // uses the literal value they meant.
    const bool same_type = std::strcmp(constant->type_name, type) == 0;
    // Renaming RED to CRIMSON within one type turns "RED" into "CRIMSON". Moving RED, stored as
    // 255, to another type turns "RED" into "255", taken from the constant as it was before the
    // edit and not from the value parameter.
    if (replace_uses(store, constant->type_name, constant->name, same_type ? name : constant->value))
        xattr_store_touch_owner(store);
    return 1;
}
