// The object values dialog (212): the extended-attribute values of one object, one grid row per
// attribute of its class. A value equal to its attribute's default is not kept: OK deletes it,
// so that the default applies.
#include <cstring>
#include <unordered_set>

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

// Shows the attributes of one object as grid rows and writes the edited texts back to the store.
// objvalues_fill backs each row with a value record, making one where the object has none;
// objvalues_apply writes the rows back and drops values equal to the default, while
// objvalues_discard deletes only the made records. The class and object in force lie in
// xattrdlg_state(), which other dialogs share; g_created and g_rows_live describe the current
// rows. An edit must reach its row through grid_commit before the rows are applied, and be applied
// before the next fill clears them.
constexpr int kName = 1;
constexpr int kType = 2;
constexpr int kLabel = 3;
constexpr int kValue = 4;
// The text as it was filled in, kept at display width 0 so that objvalues_on_stored can tell an
// edit from an unchanged value.
constexpr int kLoaded = 5;
constexpr int kMark = 6;

using xattrdlg::answer;
using xattrdlg::cell;

// The values the last fill made to show the defaults: Cancel deletes these and no others (a value
// of the store that happens to hold its default stays).
std::unordered_set<const ExtAttrValue*> g_created;
// Every row's value record is live from the fill until a dialog opened from here (the class
// attributes may delete attributes and their values) has run; only then must rows be checked.
bool g_rows_live = false;

// The live values when the rows must be checked, else an empty set that is not consulted.
std::unordered_set<const ExtAttrValue*> values_to_check(ExtAttrStore* store) {
    return g_rows_live ? std::unordered_set<const ExtAttrValue*>{} : xattrdlg_live_values(store);
}
// A null record is never live. The pointer is only looked up in the set, not followed, so it can
// be tested even after its record has been deleted.
bool row_live(const std::unordered_set<const ExtAttrValue*>& live, const ExtAttrValue* v) {
    return v && (g_rows_live || live.count(v));
}

Dataset* dataset(HWND dialog) { return xattrdlg::grid_dataset(dialog); }

ExtAttrValue* value_of(const DatasetRow* row) { return row ? static_cast<ExtAttrValue*>(row->object) : nullptr; }

void show_value_control(HWND dialog) { xattrdlg_show_value_control(dialog, OBJVALUES_VALUE, OBJVALUES_VALUE_CONST); }
int value_control(HWND dialog) { return xattrdlg_value_control(dialog, OBJVALUES_VALUE, OBJVALUES_VALUE_CONST); }

void type_changed(HWND dialog, ExtAttrStore* store) {
    xattrdlg_value_type_changed(dialog, OBJVALUES_VALUE, OBJVALUES_VALUE_CONST, OBJVALUES_TYPE, store);
}

// Scans the attribute's values for the first one that belongs to the object and returns null if
// there is none. The cursor is pushed and popped around the scan, so a walk already under way over
// the same values can go on; the break leaves only the loop, so the pop still runs.
ExtAttrValue* live_value_of(ExtAttrDefinition* def, const ModelObject* object) {
    xattr_values_push_cursor(def);
    xattr_values_rewind(def);
    ExtAttrValue* found = nullptr;
    while (ExtAttrValue* v = xattr_values_next(def))
        if (v->object == object) {
            found = v;
            break;
        }
    xattr_values_pop_cursor(def);
    return found;
}

void empty_fields(HWND dialog) {
    ctl_set_text(dialog, OBJVALUES_CLEARED, "");
    ctl_set_text(dialog, OBJVALUES_VALUE_CONST, "");
}

void init(HWND dialog, ExtAttrStore* store) {
    XattrDialogState* state = xattrdlg_state();
    dlg_bind_params(dialog);
    win_center(dialog);
    for (const int id : {OBJVALUES_CLEARED, OBJVALUES_VALUE, OBJVALUES_VALUE_CONST}) ctl_limit_text(dialog, id, XA_TEXT_MAX);
    xattrdlg_fill_class_combo(dialog, OBJVALUES_CLASS, store, state->preset_class);
    xattr_settings_load();
    xattrdlg_fill_object_combo(dialog, OBJVALUES_OBJECT, store, state->preset_object, 0);
    static constexpr DatasetColumnSpec kLayout[] = {{"", CT_ORDER, 0},          {"", CT_TEXT, XA_NAME_MAX},
                                                    {"", CT_TEXT, XA_TYPE_MAX}, {"", CT_TEXT, XA_TEXT_MAX},
                                                    {"", CT_TEXT, XA_TEXT_MAX}, {"", CT_TEXT, XA_TEXT_MAX},
                                                    {"", CT_FLAG, 1}};
    Dataset* ds = ds_create_layout(kLayout);
    if (!ds) return;
    constexpr int kWidths[] = {18, 84, 50, 130, 0, 0, 8};
    for (int i = 0; i < 7; ++i) ds_column(ds, i)->display_width = kWidths[i];
    ds_column(ds, kType)->link = OBJVALUES_TYPE;
    ds_column(ds, kValue)->link = OBJVALUES_VALUE;
    grid_prepare(dialog, XATTRDLG_GRID, 0, ds, 0);
    const bool by_name = xattr_sort_by_name() != 0;
    ds->sort_column = by_name ? kName : kType;
    dslist_attach(dialog, XATTRDLG_GRID, ds);
    objvalues_fill(dialog, store);
    CheckRadioButton(dialog, OBJVALUES_BY_NAME_SHOWN, OBJVALUES_BY_CODE_SHOWN,
                     xattr_show_names() ? OBJVALUES_BY_NAME_SHOWN : OBJVALUES_BY_CODE_SHOWN);
    CheckRadioButton(dialog, OBJVALUES_SORT_NAME, OBJVALUES_SORT_TYPE, by_name ? OBJVALUES_SORT_NAME : OBJVALUES_SORT_TYPE);
    SetFocus(GetDlgItem(dialog, XATTRDLG_GRID));
}

void class_changed(HWND dialog, ExtAttrStore* store) {
    XattrDialogState* state = xattrdlg_state();
    const int index = static_cast<int>(SendDlgItemMessageA(dialog, OBJVALUES_CLASS, CB_GETCURSEL, 0, 0));
    if (index == state->class_index) return;
    // The rows of the old class go into the store before the switch, and they stay there even if
    // the dialog is cancelled later.
    if (grid_commit(dialog, XATTRDLG_GRID) && objvalues_apply(dialog, store)) {
        empty_fields(dialog);
        xattrdlg_current_class(dialog, OBJVALUES_CLASS, store);
        xattrdlg_fill_object_combo(dialog, OBJVALUES_OBJECT, store, state->preset_object, 0);
        objvalues_fill(dialog, store);
    } else {
        // The combo box has already moved, so a refusal moves it back to the class whose rows are
        // still shown. CB_SETCURSEL sends no CBN_SELCHANGE, so this does not lead back here.
        SendDlgItemMessageA(dialog, OBJVALUES_CLASS, CB_SETCURSEL, static_cast<WPARAM>(state->class_index), 0);
    }
}

void object_changed(HWND dialog, int code, ExtAttrStore* store) {
    XattrDialogState* state = xattrdlg_state();
    // The commit comes before the test of the code, so it runs for any notification of this combo
    // box, not just for a new selection.
    if (!grid_commit(dialog, XATTRDLG_GRID) || code != CBN_SELCHANGE) return;
    const int index = static_cast<int>(SendDlgItemMessageA(dialog, OBJVALUES_OBJECT, CB_GETCURSEL, 0, 0));
    if (index == state->object_index) return;
    if (objvalues_apply(dialog, store)) {
        empty_fields(dialog);
        xattrdlg_current_object(dialog, OBJVALUES_OBJECT);
        objvalues_fill(dialog, store);
    } else {
        SendDlgItemMessageA(dialog, OBJVALUES_OBJECT, CB_SETCURSEL, static_cast<WPARAM>(state->object_index), 0);
    }
}

void put_default(HWND dialog) {
    const ExtAttrValue* v = value_of(dslist_current_row(dialog, XATTRDLG_GRID));
    // Only the control is filled; the record keeps its old value until the grid stores the control
    // and the rows are applied.
    if (v && v->definition) ctl_set_text(dialog, value_control(dialog), v->definition->default_value);
}

void run_class_attributes(HWND dialog, ExtAttrStore* store) {
    XattrDialogState* state = xattrdlg_state();
    const std::int32_t preset = state->preset_class;
    const std::int32_t class_id = xattrdlg_current_class(dialog, OBJVALUES_CLASS, store);
    // Cleared before the other dialog can delete records: from here to the next fill, rows are
    // checked against the store's live values. If no fill follows, the flag stays false, which
    // costs only the extra checks.
    g_rows_live = false;
    if (grid_commit(dialog, XATTRDLG_GRID) && classattr_run(dialog, store, class_id) && objvalues_apply(dialog, store))
        objvalues_fill(dialog, store);
    state->preset_class = preset;
    // The class attributes dialog shares the state: the class shown here is the current one again.
    xattrdlg_current_class(dialog, OBJVALUES_CLASS, store);
}

// By now apply or discard has dealt with the made records, so clearing g_created only forgets them
// and deletes none.
void end(HWND dialog, int result) {
    g_created.clear();
    xattrdlg_free_objects();
    xattrdlg::end_dialog(dialog, result);
}

LRESULT command(HWND dialog, int id, int code, ExtAttrStore* store) {
    switch (id) {
    case XATTRDLG_GRID: grid_on_notify(dialog, XATTRDLG_GRID, code); return 1;
    case OBJVALUES_CLASS:
        if (code == CBN_SELCHANGE) class_changed(dialog, store);
        return 1;
    case OBJVALUES_OBJECT: object_changed(dialog, code, store); return 1;
    case OBJVALUES_BY_NAME_SHOWN:
    case OBJVALUES_BY_CODE_SHOWN:
        CheckRadioButton(dialog, OBJVALUES_BY_NAME_SHOWN, OBJVALUES_BY_CODE_SHOWN, id);
        xattr_set_disp_name(id == OBJVALUES_BY_NAME_SHOWN ? 1 : 0);
        xattrdlg_fill_object_combo(dialog, OBJVALUES_OBJECT, store, xattrdlg_state()->object, 1);
        return 1;
    case OBJVALUES_SORT_NAME:
    case OBJVALUES_SORT_TYPE:
        xattrdlg::sort_grid(dialog, OBJVALUES_SORT_NAME, OBJVALUES_SORT_TYPE, id == OBJVALUES_SORT_NAME, kName, kType);
        return 1;
    case OBJVALUES_VALUE:
    case OBJVALUES_VALUE_CONST:
        if (code == EN_KILLFOCUS || code == CBN_KILLFOCUS)
            grid_store_controls(dialog, XATTRDLG_GRID, grid_current_row(dialog, XATTRDLG_GRID));
        return 1;
    case OBJVALUES_DEFAULT: put_default(dialog); return 1;
    case OBJVALUES_CHOOSER:
        if (grid_commit(dialog, XATTRDLG_GRID)) xattrdlg_choose_value(dialog, kType, value_control(dialog), store, 1);
        return 1;
    case OBJVALUES_TYPES:
        if (grid_commit(dialog, XATTRDLG_GRID) && typesdlg_run(dialog, store)) type_changed(dialog, store);
        return 1;
    case OBJVALUES_CLASS_ATTRS: run_class_attributes(dialog, store); return 1;
    case DLG_HELP_BUTTON: app_show_help(dialog, OBJVALUES_HELP); return 1;
    default: {
        // add_delete is false because the rows follow from the attributes of the class. The local
        // end is passed in place of end_dialog so that g_created and the object list are cleared
        // too.
        static constexpr xattrdlg::GridDialogActions kActions{objvalues_apply, objvalues_discard, objvalues_update_buttons, end, false};
        return xattrdlg::grid_dialog_command(dialog, id, store, kActions) ? 1 : 0;
    }
    }
}

}  // namespace

// The class and object reach init through the shared state, so they are set before the dialog
// runs. The answer is 1 only for OK, but 0 does not promise an untouched store: a change of class
// or object inside the dialog has already applied its rows.
int objvalues_run(HWND owner, ExtAttrStore* store, std::int32_t class_id, ModelObject* object) {
    if (!store) return 0;
    XattrDialogState* state = xattrdlg_state();
    state->preset_class = class_id;
    state->preset_object = object;
    dlg_set_param(store);
    return dlg_run_modal(owner, objvalues_proc, OBJVALUES_DIALOG) == 1 ? 1 : 0;
}

LRESULT objvalues_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
    LRESULT result = 0;
    ExtAttrStore* store = nullptr;
    if (xattrdlg::pre_handle(dialog, message, wparam, lparam, true, &result, &store)) return result;
    if (!store) return 0;
    switch (message) {
    // Answering 0 keeps the focus that init gave to the grid; a nonzero answer would let Windows
    // choose the control itself.
    case WM_INITDIALOG: init(dialog, store); return 0;
    case GBN_VALIDATE: return answer(dialog, objvalues_validate_row(dialog, static_cast<int>(lparam & 0xFFFF), store));
    case GBN_LOADED:
        xattrdlg_refresh_const_combo(dialog, OBJVALUES_VALUE, OBJVALUES_VALUE_CONST, OBJVALUES_TYPE, store);
        return 1;
    case GBN_STORED: return answer(dialog, objvalues_on_stored(dialog, static_cast<int>(lparam & 0xFFFF)));
    case GBN_REFRESH: objvalues_update_buttons(dialog); return 1;
    case GBN_NEWROW: return 1;
    case GBN_FORWARD40:
        if (grid_commit(dialog, XATTRDLG_GRID)) xattrdlg_choose_value(dialog, kType, kValue, store, 1);
        return 1;
    case WM_COMMAND: return command(dialog, LOWORD(wparam), HIWORD(wparam), store);
    default: return 0;
    }
}

int objvalues_fill(HWND dialog, ExtAttrStore* store) {
    Dataset* ds = dataset(dialog);
    if (!ds || !store) return 0;
    dslist_clear(dialog, XATTRDLG_GRID);
    // Forgets the made records without deleting them. This relies on each refill coming after
    // objvalues_apply, which takes the record of every live row out of the set.
    g_created.clear();
    const XattrDialogState* state = xattrdlg_state();
    if (state->class_id && state->object) {
        xattr_defs_rewind(store);
        while (ExtAttrDefinition* def = xattr_defs_next(store)) {
            if (def->class_id != state->class_id) continue;
            ExtAttrValue* v = live_value_of(def, state->object);
            // Each row needs a record behind it, so a missing value is made here from the default.
            // With a default of 10 and no value, the row gets 10, its record enters g_created and
            // kMark is 0; a value of 12 already in the store gives kMark 1 and stays out of the
            // set.
            if (!v) {
                v = xattr_value_new(store, def, state->object);
                if (!v) break;
                xattrdlg::set_field(v->value, sizeof v->value, def->default_value);
                g_created.insert(v);
            }
            DatasetRow* row = xattrdlg::append_row(ds, v);
            if (!row) break;
            ds_row_set_text(row, kName, def->name);
            ds_row_set_text(row, kType, def->type_name);
            ds_row_set_text(row, kLabel, def->label);
            ds_row_set_text(row, kValue, v->value);
            ds_row_set_text(row, kLoaded, v->value);
            ds_row_set_flag(row, kMark, std::strcmp(v->value, def->default_value) != 0);
        }
    }
    g_rows_live = true;
    xattrdlg::show_rows(dialog, XATTRDLG_GRID, ds);
    objvalues_update_buttons(dialog);
    return 1;
}

LRESULT objvalues_validate_row(HWND dialog, int row, ExtAttrStore* store) {
    Dataset* ds = dataset(dialog);
    DatasetRow* r = ds ? ds_row(ds, row) : nullptr;
    if (!r) return GRID_ROW_VALID;
    char type[XA_TYPE_MAX + 1], value[XA_TEXT_MAX + 1], shown[XA_TEXT_MAX + 1];
    cell(r, kType, type, XA_TYPE_MAX);
    cell(r, kValue, value, XA_TEXT_MAX);
    const int value_id = value_control(dialog);
    xattrdlg_read_value(dialog, OBJVALUES_VALUE, OBJVALUES_VALUE_CONST, shown);
    // The kValue column is linked to the plain control only, so the text of the other control is
    // copied into it.
    if (value_id == OBJVALUES_VALUE_CONST) ctl_set_text(dialog, OBJVALUES_VALUE, shown);
    if (xattrdlg_offer_constant(dialog, OBJVALUES_TYPE, value_id, store, type, value)) {
        xattrdlg_read_value(dialog, OBJVALUES_VALUE, OBJVALUES_VALUE_CONST, value);
        ds_row_set_text(r, kValue, value);
    }
    // The || binds before the conditional, so the row is valid when its record is live. If the
    // class attributes dialog has deleted the record, the answer is the id of the type control
    // instead of GRID_ROW_VALID.
    return g_rows_live || xattrdlg_value_is_live(store, value_of(r)) ? GRID_ROW_VALID : OBJVALUES_TYPE;
}

// Compares the control with the text first loaded, not with the default. With 10 loaded and 12 in
// the control, the row is marked, takes 12 and is redrawn, and the answer is 1; with 10 in the
// control again, the mark is cleared and the answer is 0.
int objvalues_on_stored(HWND dialog, int row) {
    Dataset* ds = dataset(dialog);
    DatasetRow* r = ds ? ds_row(ds, row) : nullptr;
    if (!r) return 0;
    char value[XA_TEXT_MAX + 1], loaded[XA_TEXT_MAX + 1];
    xattrdlg_read_value(dialog, OBJVALUES_VALUE, OBJVALUES_VALUE_CONST, value);
    cell(r, kLoaded, loaded, XA_TEXT_MAX);
    if (std::strcmp(value, loaded) == 0) {
        ds_row_set_flag(r, kMark, 0);
        return 0;
    }
    ds_row_set_flag(r, kMark, 1);
    ds_row_set_text(r, kValue, value);
    grid_refresh_current(dialog, XATTRDLG_GRID);
    return 1;
}

void objvalues_update_buttons(HWND dialog) {
    const bool rows = ds_row_count(dataset(dialog)) > 0;
    for (const int id : {XATTRDLG_MODIFY, OBJVALUES_TYPE, OBJVALUES_VALUE, OBJVALUES_VALUE_CONST}) xattrdlg::enable(dialog, id, rows);
    listbox_update_move_buttons(dialog, XATTRDLG_GRID);
    xattrdlg_enable_chooser(dialog, kType, OBJVALUES_CHOOSER);
    show_value_control(dialog);
}

// Settles every live row. With a default of 10, a row holding 12 keeps its record, while a row
// holding 10 loses it, whether the fill made the record or the store had it before. A row whose
// record is gone is skipped and does not cause a refusal; 0 is returned only without a Dataset or
// a store.
int objvalues_apply(HWND dialog, ExtAttrStore* store) {
    Dataset* ds = dataset(dialog);
    if (!ds || !store) return 0;
    // Rows stand for value records that another dialog may have deleted: only live ones are used.
    const auto live = values_to_check(store);
    bool kept = false;
    for (int i = 0; i < ds_row_count(ds); ++i) {
        DatasetRow* r = ds_row(ds, i);
        ExtAttrValue* v = value_of(r);
        if (!row_live(live, v)) continue;
        char value[XA_TEXT_MAX + 1];
        cell(r, kValue, value, XA_TEXT_MAX);
        xattrdlg::set_field(v->value, sizeof v->value, value);
        if (!g_created.empty()) g_created.erase(v);  // kept, it is the user's value now; at the default, it goes
        if (std::strcmp(value, v->definition->default_value) != 0) {
            if (r->flags == ROW_CHANGED) xattr_value_set_modified(v, 1);
            kept = true;
        } else {
            xattr_value_delete(v);
            // Cleared so that a second apply or a discard over the same rows passes this one by
            // instead of using a deleted record.
            r->object = nullptr;
        }
    }
    if (kept) xattr_store_touch_owner(store);
    return 1;
}

// Values that were in the store before the fill need no undoing, since edits stay in the rows
// until objvalues_apply. What an earlier change of class or object applied is not taken back.
int objvalues_discard(HWND dialog, ExtAttrStore* store) {
    Dataset* ds = dataset(dialog);
    if (!ds || !store) return 0;
    const auto live = values_to_check(store);
    for (int i = 0; i < ds_row_count(ds); ++i) {
        DatasetRow* r = ds_row(ds, i);
        ExtAttrValue* v = value_of(r);
        // The set is searched by pointer alone, so a null or deleted record can be looked up. The
        // second test keeps a made record that another dialog has already deleted from being
        // deleted twice.
        if (!g_created.count(v) || !row_live(live, v)) continue;
        g_created.erase(v);
        xattr_value_delete(v);
        r->object = nullptr;
    }
    return 1;
}
