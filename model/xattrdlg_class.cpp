// The class attributes dialog (211): the attribute definitions of one object class as rows of a
// grid, their defaults typed or chosen among the constants of their type, written back on OK or
// when the user turns to another class. An attribute of the domains is kept in step with the
// same-named attribute of the columns, and the reverse.
#include <cstring>

#include "framework/base/msgbox.h"
#include "framework/base/tmpl.h"
#include "framework/window/ctl.h"
#include "framework/window/dlg.h"
#include "framework/window/hooks.h"
#include "framework/window/listhelp.h"
#include "framework/window/look3d.h"
#include "framework/window/wclass.h"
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

// Column 0 of the grid holds the row order, so the data columns start at 1. These numbers must
// match the positions in kLayout and kWidths in init. Being at most 10, they also serve as field
// ids that mean a cell of the current row.
constexpr int kName = 1;
constexpr int kType = 2;
constexpr int kLabel = 3;
constexpr int kDefault = 4;
constexpr int kHasValues = 5;
constexpr int kReserved = 6;

using xattrdlg::answer;
using xattrdlg::cell;
using xattrdlg::set_field;

Dataset* dataset(HWND dialog) { return xattrdlg::grid_dataset(dialog); }

// The other class of the domain and column pair, or 0.
std::int32_t twin_class(std::int32_t class_id) {
    // 41 gives 35 and 35 gives 41. Another class gives 0, which callers take as having no twin to
    // keep in step.
    if (class_id == CLASSATTR_DOMAIN_CLASS) return CLASSATTR_COLUMN_CLASS;
    if (class_id == CLASSATTR_COLUMN_CLASS) return CLASSATTR_DOMAIN_CLASS;
    return 0;
}

void show_default_control(HWND dialog) { xattrdlg_show_value_control(dialog, CLASSATTR_DEFAULT, CLASSATTR_DEFAULT_CONST); }

void type_changed(HWND dialog, ExtAttrStore* store) {
    xattrdlg_value_type_changed(dialog, CLASSATTR_DEFAULT, CLASSATTR_DEFAULT_CONST, CLASSATTR_TYPE, store);
}

void choose_value(HWND dialog, ExtAttrStore* store, int type_field, int value_field) {
    // The row being edited is committed first; if that is refused, the chooser does not open. Both
    // field arguments may be grid columns or dialog controls.
    if (grid_commit(dialog, XATTRDLG_GRID)) xattrdlg_choose_value(dialog, type_field, value_field, store, 1);
}

// Builds the dialog in a fixed order: combo boxes first, then the dataset and its column settings,
// then the grid that uses it, and last the rows. The class to start with comes from preset_class,
// which classattr_run sets before the dialog opens.
void init(HWND dialog, ExtAttrStore* store) {
    dlg_bind_params(dialog);
    win_center(dialog);
    ctl_limit_text(dialog, CLASSATTR_TYPE, XA_TYPE_MAX);
    ctl_limit_text(dialog, CLASSATTR_DEFAULT, XA_TEXT_MAX);
    ctl_limit_text(dialog, CLASSATTR_DEFAULT_CONST, XA_TEXT_MAX);
    xattrdlg_fill_class_combo(dialog, CLASSATTR_CLASS, store, xattrdlg_state()->preset_class);
    xattr_fill_type_combo(dialog, CLASSATTR_TYPE, store);
    static constexpr DatasetColumnSpec kLayout[] = {{"", CT_ORDER, 0},          {"", CT_TEXT, XA_NAME_MAX},
                                                    {"", CT_TEXT, XA_TYPE_MAX}, {"", CT_TEXT, XA_TEXT_MAX},
                                                    {"", CT_TEXT, XA_TEXT_MAX}, {"", CT_FLAG, 1},
                                                    {"", CT_FLAG, 1}};
    Dataset* ds = ds_create_layout(kLayout);
    // Without a dataset the dialog stays up with no rows; the fill, validate and apply functions
    // test for this themselves.
    if (!ds) return;
    // Widths by column: order 18, name 84, type 50, label 128, default 0, has-values 6, reserved
    // 0. The default is therefore not seen in the grid and is edited through the control linked to
    // it below.
    constexpr int kWidths[] = {18, 84, 50, 128, 0, 6, 0};
    for (int i = 0; i < 7; ++i) ds_column(ds, i)->display_width = kWidths[i];
    // The links tie the type and default columns to controls outside the grid. The default is
    // linked to the edit control, not to the combo box of constants, so combo text has to be
    // carried over by classattr_validate_row and classattr_on_stored.
    ds_column(ds, kType)->link = CLASSATTR_TYPE;
    ds_column(ds, kDefault)->link = CLASSATTR_DEFAULT;
    // The reserved marks are shown only to whoever holds Ctrl while the dialog opens.
    if (xattrdlg::key_held(VK_CONTROL)) ds_column(ds, kReserved)->display_width = 8;
    grid_prepare(dialog, XATTRDLG_GRID, 0, ds, 0);
    xattr_settings_load();
    // One saved setting picks both the sort column and the checked radio button, so the two agree
    // when the dialog opens.
    const bool by_name = xattr_sort_by_name() != 0;
    ds->sort_column = by_name ? kName : kType;
    dslist_attach(dialog, XATTRDLG_GRID, ds);
    classattr_fill(dialog, store);
    CheckRadioButton(dialog, CLASSATTR_BY_NAME, CLASSATTR_BY_TYPE, by_name ? CLASSATTR_BY_NAME : CLASSATTR_BY_TYPE);
    SetFocus(GetDlgItem(dialog, XATTRDLG_GRID));
}

// A change of class writes the class shown back first; when that fails the choice goes back.
void class_changed(HWND dialog, ExtAttrStore* store) {
    XattrDialogState* state = xattrdlg_state();
    const int index = static_cast<int>(SendDlgItemMessageA(dialog, CLASSATTR_CLASS, CB_GETCURSEL, 0, 0));
    // Choosing the class already shown again does nothing, which avoids a needless write and
    // refill.
    if (index == state->class_index) return;
    // The apply must come before the shared state moves to the new class: classattr_apply stamps
    // class_id from that state on the rows it writes, so the reverse order would move these
    // attributes to the class just chosen. What is written here is in the store at once, before
    // OK.
    if (grid_commit(dialog, XATTRDLG_GRID) && classattr_apply(dialog, store)) {
        ctl_set_text(dialog, CLASSATTR_CLEARED, "");
        ctl_set_text(dialog, CLASSATTR_DEFAULT_CONST, "");
        // The return value is not needed here; classattr_fill takes the class from the shared
        // state.
        xattrdlg_current_class(dialog, CLASSATTR_CLASS, store);
        classattr_fill(dialog, store);
    } else {
        // class_index still names the class whose rows are in the grid, so the combo box is set
        // back to match them.
        SendDlgItemMessageA(dialog, CLASSATTR_CLASS, CB_SETCURSEL, static_cast<WPARAM>(state->class_index), 0);
    }
}

void show_users(HWND dialog, ExtAttrStore* store) {
    // Committing first runs validation, which gives a new row its definition; without one there
    // would be no object to show users for.
    if (!grid_commit(dialog, XATTRDLG_GRID)) return;
    auto* def = static_cast<ExtAttrDefinition*>(dslist_current_object(dialog, XATTRDLG_GRID));
    if (!def) return;
    XattrDialogState* state = xattrdlg_state();
    // The shared state is lent to the users dialog for the length of its modal run, then gets its
    // earlier definition back.
    ExtAttrDefinition* saved = state->definition;
    state->definition = def;
    attrusers_run(dialog, store, def);
    state->definition = saved;
}

LRESULT command(HWND dialog, int id, int code, ExtAttrStore* store) {
    switch (id) {
    case XATTRDLG_GRID: grid_on_notify(dialog, XATTRDLG_GRID, code); return 1;
    case CLASSATTR_CLASS:
        if (code == CBN_SELCHANGE) class_changed(dialog, store);
        return 1;
    case CLASSATTR_BY_NAME:
    case CLASSATTR_BY_TYPE:
        xattrdlg::sort_grid(dialog, CLASSATTR_BY_NAME, CLASSATTR_BY_TYPE, id == CLASSATTR_BY_NAME, kName, kType);
        return 1;
    case CLASSATTR_TYPE:
        if (xattrdlg::type_combo_changed(dialog, id, code)) {
            type_changed(dialog, store);
            xattrdlg_enable_chooser(dialog, CLASSATTR_TYPE, CLASSATTR_CHOOSER);
        }
        return 1;
    case CLASSATTR_CHOOSER:
        // The edit and the combo box share one place, so the target is looked up at the moment of
        // the click rather than fixed.
        choose_value(dialog, store, CLASSATTR_TYPE, xattrdlg_value_control(dialog, CLASSATTR_DEFAULT, CLASSATTR_DEFAULT_CONST));
        return 1;
    case CLASSATTR_TYPES:
        // The types dialog edits the constants that the default combo box offers, so a nonzero
        // result refills that box.
        if (grid_commit(dialog, XATTRDLG_GRID) && typesdlg_run(dialog, store)) type_changed(dialog, store);
        return 1;
    case CLASSATTR_USERS: show_users(dialog, store); return 1;
    case DLG_HELP_BUTTON: app_show_help(dialog, CLASSATTR_HELP); return 1;
    default: {
        // Ids not handled above go to the handler shared by the grid dialogs, which works through
        // this dialog's own apply, discard and button functions.
        static constexpr xattrdlg::GridDialogActions kActions{classattr_apply, classattr_discard_new, classattr_update_buttons, xattrdlg::end_dialog, true};
        return xattrdlg::grid_dialog_command(dialog, id, store, kActions) ? 1 : 0;
    }
    }
}

}  // namespace

int classattr_run(HWND owner, ExtAttrStore* store, std::int32_t class_id) {
    if (!store) return 0;
    // The preset must be in the shared state before the modal run, because init reads it while the
    // dialog opens. The result is 1 when the dialog ends with 1, and 0 for every other ending or a
    // null store.
    xattrdlg_state()->preset_class = class_id;
    dlg_set_param(store);
    return dlg_run_modal(owner, classattr_proc, CLASSATTR_DIALOG) == 1 ? 1 : 0;
}

LRESULT classattr_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
    LRESULT result = 0;
    ExtAttrStore* store = nullptr;
    // The shared code sees each message first and may answer it outright. It also supplies the
    // store; while there is none, messages are left unhandled.
    if (xattrdlg::pre_handle(dialog, message, wparam, lparam, true, &result, &store)) return result;
    if (!store) return 0;
    switch (message) {
    case WM_INITDIALOG: init(dialog, store); return 0;
    // The low 16 bits of lparam carry the row number.
    case GBN_VALIDATE: return answer(dialog, classattr_validate_row(dialog, static_cast<int>(lparam & 0xFFFF), store));
    case GBN_LOADED:
        xattrdlg_refresh_const_combo(dialog, CLASSATTR_DEFAULT, CLASSATTR_DEFAULT_CONST, CLASSATTR_TYPE, store);
        return 1;
    case GBN_STORED: return answer(dialog, classattr_on_stored(dialog, static_cast<int>(lparam & 0xFFFF)));
    case GBN_REFRESH: classattr_update_buttons(dialog); return 1;
    case GBN_NEWROW: return 1;
    // Here the fields are the grid columns 2 and 4, so the chooser works on the cells of the
    // current row instead of the dialog controls.
    case GBN_FORWARD40: choose_value(dialog, store, kType, kDefault); return 1;
    case WM_COMMAND: return command(dialog, LOWORD(wparam), HIWORD(wparam), store);
    default: return 0;
    }
}

int classattr_fill(HWND dialog, ExtAttrStore* store) {
    Dataset* ds = dataset(dialog);
    if (!ds || !store) return 0;
    dslist_clear(dialog, XATTRDLG_GRID);
    const std::int32_t class_id = xattrdlg_state()->class_id;
    // The store itself keeps the position of the walk, so it is rewound before the first
    // definition is asked for.
    xattr_defs_rewind(store);
    while (ExtAttrDefinition* def = xattr_defs_next(store)) {
        if (def->class_id != class_id) continue;
        DatasetRow* row = xattrdlg::append_row(ds, def);
        // When a row cannot be added the walk stops, but the rows gathered so far are still shown
        // and the result is still 1.
        if (!row) break;
        ds_row_set_text(row, kName, def->name);
        ds_row_set_text(row, kType, def->type_name);
        ds_row_set_text(row, kLabel, def->label);
        ds_row_set_text(row, kDefault, def->default_value);
        // Worked out once per fill and kept in the row, so that classattr_update_buttons can
        // decide on the users button without searching the values again.
        ds_row_set_flag(row, kHasValues, xattrdlg_def_has_values(def));
        ds_row_set_flag(row, kReserved, def->reserved != 0);
    }
    xattrdlg::show_rows(dialog, XATTRDLG_GRID, ds);
    classattr_update_buttons(dialog);
    return 1;
}

// Checks the row in the order name, type, duplicate name, default value. Returns GRID_ROW_VALID,
// or the field at fault: the name column or the type control. A row that does not exist counts as
// valid.
LRESULT classattr_validate_row(HWND dialog, int row, ExtAttrStore* store) {
    Dataset* ds = dataset(dialog);
    DatasetRow* r = ds ? ds_row(ds, row) : nullptr;
    if (!r) return GRID_ROW_VALID;
    char name[XA_NAME_MAX + 1], type[XA_TYPE_MAX + 1];
    cell(r, kName, name, XA_NAME_MAX);
    cell(r, kType, type, XA_TYPE_MAX);
    if (!name[0]) {
        msg_error(dialog, IDS_OBJDLG_NAME_REQUIRED);
        return kName;
    }
    if (!xattr_check_type_field(dialog, CLASSATTR_TYPE, 1) || !xattr_offer_new_type(dialog, CLASSATTR_TYPE, type))
        return CLASSATTR_TYPE;
    // The message texts take their names from these variables, so they are set before the
    // duplicate message can be shown.
    tmpl_set_var("NAME", TV_TEXT, name);
    tmpl_set_var("TYPE", TV_TEXT, type);
    if (objdlg_name_in_list(dialog, XATTRDLG_GRID, kName, r->object, name)) {
        msg_field_error(dialog, CLASSATTR_DUPLICATE_FOCUS, IDS_CLASSATTR_DUPLICATE);
        return kName;
    }
    const int value_id = xattrdlg_value_control(dialog, CLASSATTR_DEFAULT, CLASSATTR_DEFAULT_CONST);
    char value[XA_TEXT_MAX + 1];
    xattrdlg_read_value(dialog, CLASSATTR_DEFAULT, CLASSATTR_DEFAULT_CONST, value);
    // The edit control is the one linked to the default column, so a value from the combo box is
    // copied into it before the row is stored.
    if (value_id == CLASSATTR_DEFAULT_CONST) ctl_set_text(dialog, CLASSATTR_DEFAULT, value);
    if (xattrdlg_offer_constant(dialog, CLASSATTR_TYPE, value_id, store, type, value)) {
        // Picking a constant replaces the text of the value control, so the value is read again
        // and put into the row.
        xattrdlg_read_value(dialog, CLASSATTR_DEFAULT, CLASSATTR_DEFAULT_CONST, value);
        ds_row_set_text(r, kDefault, value);
    }
    // The definition is created after the checks have passed, so a refused row leaves nothing
    // behind in the store. It exists before OK, which is why classattr_discard_new has to delete
    // it when the dialog is given up. If creation fails, the row keeps a null object and
    // classattr_apply skips it.
    if (!r->object) {
        auto* def = xattr_def_new(store);
        r->object = def;
        // Ctrl without Shift marks the new attribute as reserved; the row is redrawn to show the
        // flag.
        if (def && xattrdlg::key_held(VK_CONTROL) && !xattrdlg::key_held(VK_SHIFT)) {
            ds_row_set_flag(r, kReserved, 1);
            grid_refresh_row(dialog, XATTRDLG_GRID, row);
        }
    }
    return GRID_ROW_VALID;
}

// Brings the row's default in line with the enabled value control. If the combo box holds "12" and
// the row holds an empty text, "12" is stored, the row is redrawn and the result is 1; equal texts
// give 0 and no redraw.
int classattr_on_stored(HWND dialog, int row) {
    Dataset* ds = dataset(dialog);
    DatasetRow* r = ds ? ds_row(ds, row) : nullptr;
    if (!r) return 0;
    char value[XA_TEXT_MAX + 1], stored[XA_TEXT_MAX + 1];
    xattrdlg_read_value(dialog, CLASSATTR_DEFAULT, CLASSATTR_DEFAULT_CONST, value);
    cell(r, kDefault, stored, XA_TEXT_MAX);
    if (std::strcmp(value, stored) == 0) return 0;
    ds_row_set_text(r, kDefault, value);
    grid_refresh_current(dialog, XATTRDLG_GRID);
    return 1;
}

void classattr_update_buttons(HWND dialog) {
    const bool rows = ds_row_count(dataset(dialog)) > 0;
    for (const int id : {XATTRDLG_MODIFY, XATTRDLG_DELETE, CLASSATTR_TYPE, CLASSATTR_DEFAULT, CLASSATTR_DEFAULT_CONST})
        xattrdlg::enable(dialog, id, rows);
    // Stays 0 when there is no current row, which keeps the users button disabled.
    int has_values = 0;
    if (const DatasetRow* r = rows ? dslist_current_row(dialog, XATTRDLG_GRID) : nullptr) ds_row_get_flag(r, kHasValues, &has_values);
    xattrdlg::enable(dialog, CLASSATTR_USERS, rows && has_values);
    listbox_update_move_buttons(dialog, XATTRDLG_GRID);
    xattrdlg_enable_chooser(dialog, CLASSATTR_TYPE, CLASSATTR_CHOOSER);
    // Comes after the loop above, which gives the edit and the combo box the same enabled state;
    // this call settles which of the two is in use.
    show_default_control(dialog);
}

int classattr_apply(HWND dialog, ExtAttrStore* store) {
    Dataset* ds = dataset(dialog);
    if (!store || !ds) return 0;
    const std::int32_t class_id = xattrdlg_state()->class_id;
    bool written = false;
    for (int i = 0; i < ds_row_count(ds); ++i) {
        DatasetRow* r = ds_row(ds, i);
        auto* def = static_cast<ExtAttrDefinition*>(r->object);
        // Rows without flags were not touched, and rows without an object have no definition to
        // write to.
        if (!r->flags || !def) continue;
        char name[XA_NAME_MAX + 1], type[XA_TYPE_MAX + 1], label[XA_TEXT_MAX + 1], value[XA_TEXT_MAX + 1];
        cell(r, kName, name, XA_NAME_MAX);
        cell(r, kType, type, XA_TYPE_MAX);
        cell(r, kLabel, label, XA_TEXT_MAX);
        cell(r, kDefault, value, XA_TEXT_MAX);
        int reserved = 0;
        ds_row_get_flag(r, kReserved, &reserved);
        def->class_id = class_id;
        set_field(def->type_name, sizeof def->type_name, type);
        set_field(def->label, sizeof def->label, label);
        set_field(def->default_value, sizeof def->default_value, value);
        def->reserved = reserved ? 1 : 0;
        // A row that lacks the changed flag is still written, but its twin and the modified mark
        // are left alone.
        if (r->flags & ROW_CHANGED) {
            // The twin of the other class is found by the name this attribute had.
            if (const std::int32_t twin = twin_class(class_id)) {
                if (ExtAttrDefinition* other = xattr_def_find(store, twin, def->name); other && other != def) {
                    set_field(other->name, sizeof other->name, name);
                    set_field(other->type_name, sizeof other->type_name, type);
                    set_field(other->label, sizeof other->label, label);
                    set_field(other->default_value, sizeof other->default_value, value);
                    other->reserved = def->reserved;
                    xattr_def_set_modified(other, 1);
                }
            }
            xattr_def_set_modified(def, 1);
        }
        // The name is written last because the twin search above needs the old one. If "Unit" of
        // class 41 becomes "Units", the search in class 35 is for "Unit"; with the new name
        // already in place it would look for "Units" and miss its twin.
        set_field(def->name, sizeof def->name, name);
        written = true;
    }
    const bool removed = classattr_apply_removals(ds, store) != 0;
    // The owner is touched once, and not at all when no row was written or removed. The result is
    // 1 in either case, so class_changed goes on to the new class.
    if (written || removed) xattr_store_touch_owner(store);
    return 1;
}

int classattr_apply_removals(Dataset* ds, ExtAttrStore* store) {
    if (!ds || !store) return 0;
    bool deleted = false;
    for (int i = 0; i < ds_removed_count(ds); ++i) {
        DatasetRow* r = ds_removed_row(ds, i);
        auto* def = static_cast<ExtAttrDefinition*>(r->object);
        // A removed row may have no definition, for example when an earlier pass has already
        // cleared it.
        if (!def) continue;
        if (const std::int32_t twin = twin_class(def->class_id)) {
            // The twin is looked up and deleted first, since the search reads the class and name
            // from def, which is gone after the next call.
            if (ExtAttrDefinition* other = xattr_def_find(store, twin, def->name); other && other != def)
                xattr_def_delete(store, other);
        }
        xattr_def_delete(store, def);
        // Clearing the pointer keeps a later pass over the same removed rows from deleting the
        // definition twice.
        r->object = nullptr;
        deleted = true;
    }
    return deleted ? 1 : 0;
}

// Deletes the definitions that validation created for new rows. Definitions behind rows without
// the new flag stay as they are.
int classattr_discard_new(HWND dialog, ExtAttrStore* store) {
    Dataset* ds = dataset(dialog);
    if (!ds || !store) return 0;
    auto discard = [store](DatasetRow* r) {
        if (!(r->flags & ROW_NEW) || !r->object) return;
        xattr_def_delete(store, static_cast<ExtAttrDefinition*>(r->object));
        r->object = nullptr;
    };
    for (int i = 0; i < ds_row_count(ds); ++i) discard(ds_row(ds, i));
    // A row added and then deleted in the same session sits among the removed rows, and its
    // definition would stay in the store if this list were left out.
    for (int i = 0; i < ds_removed_count(ds); ++i) discard(ds_removed_row(ds, i));
    return 1;
}
