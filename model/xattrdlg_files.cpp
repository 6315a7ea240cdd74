// The definition file dialog (214), which names the .exa file of a kind of store and switches its
// use, and the attribute users dialog (215), which lists the objects that carry a value of one
// attribute.
#include <cstring>

#include "framework/base/build.h"
#include "framework/base/fsys.h"
#include "framework/base/msgbox.h"
#include "framework/base/path.h"
#include "framework/base/stream.h"
#include "framework/base/tmpl.h"
#include "framework/window/ctl.h"
#include "framework/window/dlg.h"
#include "framework/window/hooks.h"
#include "framework/window/look3d.h"
#include "model/dataset.h"
#include "model/dslist.h"
#include "model/objdlg.h"
#include "model/object.h"
#include "model/xattr.h"
#include "model/xattr_file.h"
#include "model/xattr_settings.h"
#include "model/xattrdlg.h"
#include "model/xattrdlg_internal.h"
#include "platform/user/user.h"

namespace {

// Lets the user name the definition file of a store and see which objects use an attribute,
// through two modal dialogs that get their store from xattrdlg::pre_handle. In the first, OK runs
// store_choice, which writes the settings, and exafile_run offers to load the file once the dialog
// has closed. The second edits no values: attrusers_fill rebuilds its list when the dialog opens
// and whenever the user picks names or codes. Its attribute travels in xattrdlg_state(), which
// attrusers_run must set before the dialog opens.
constexpr int kLabel = 1;
constexpr int kValue = 2;
constexpr char kFilterEnglish[] = "Extended attributes (*.exa)|*.exa|All (*.*)|*.*|";
constexpr char kFilterFrench[] = "Attributs \xE9tendus (*.exa)|*.exa|Tous (*.*)|*.*|";

// OK of dialog 214: 1 when a new valid file was named or its use switched on, 0 when nothing
// changed, -1 when the dialog stays open (the file cannot be read or holds no constants).
int store_choice(HWND dialog, ExtAttrStore* store) {
    char name[PATH_BUF_SIZE] = {};
    ctl_get_text(dialog, EXAFILE_NAME, name, EXAFILE_NAME_MAX);
    tmpl_set_var("@FILENAME", TV_TEXT, name);
    int result = 0;
    // Names are compared exactly: on this file system two spellings are two files.
    if (std::strcmp(name, xattr_def_file(store->code)) != 0) {
        if (name[0]) {
            Stream* file = stream_open_regular(dialog, name, FM_READ);
            // This and the failed check below return before either setting is written, so a
            // refused name leaves the old file and its switch in force.
            if (!file) return -1;
            const bool constants = xattr_file_has_constants(dialog, file, 1) != 0;
            stream_close(file);
            if (!constants) return -1;
            result = 1;
        }
        xattr_set_def_file(store->code, name);
    }
    const int was_on = xattr_use_def_file(store->code);
    // The conditional covers the whole && expression: an empty name gives 0 even with the box
    // checked, so use is not left on without a file.
    const int now_on = name[0] && IsDlgButtonChecked(dialog, EXAFILE_USE) == BST_CHECKED ? 1 : 0;
    // With the name unchanged and the box newly checked, was_on is 0 and now_on is 1, so the
    // result is 1 although the file was not opened again. Switching use off alone gives 0.
    if (now_on && !was_on) result = 1;
    if (now_on != was_on) xattr_set_use_def_file(store->code, now_on);
    return result;
}

}  // namespace

int exafile_run(HWND owner, ExtAttrStore* store) {
    if (!store) return 0;
    dlg_set_param(store);
    const INT_PTR result = dlg_run_modal(owner, exafile_proc, EXAFILE_DIALOG);
    if (result <= 0) return 0;
    // The stored switch decides whether to ask: a new file named with the box unchecked returns 1
    // without a question. Declining the load, or a load that fails, also ends in 1.
    if (xattr_use_def_file(store->code) && msg_ask(owner, IDS_EXAFILE_LOAD_NOW, MB_YESNO) == IDYES) {
        // Only a load that succeeded is reported and marks the store modified.
        if (xattr_load_def_file(owner, store, 0)) {
            xattr_store_touch_owner(store);
            msg_info(owner, IDS_EXAFILE_LOADED);
        }
    }
    return 1;
}

LRESULT exafile_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
    LRESULT result = 0;
    ExtAttrStore* store = nullptr;
    if (xattrdlg::pre_handle(dialog, message, wparam, lparam, false, &result, &store)) return result;
    if (!store) return 0;
    if (message == WM_INITDIALOG) {
        // pre_handle finds the store through this binding once WM_INITDIALOG is over, so both ways
        // out remove it just before EndDialog.
        dlg_bind_params(dialog);
        ctl_limit_text(dialog, EXAFILE_NAME, EXAFILE_NAME_MAX);
        SetDlgItemTextA(dialog, EXAFILE_NAME, xattr_def_file(store->code));
        CheckDlgButton(dialog, EXAFILE_USE, xattr_use_def_file(store->code) ? BST_CHECKED : BST_UNCHECKED);
        return 1;
    }
    if (message != WM_COMMAND) return 0;
    switch (LOWORD(wparam)) {
    case EXAFILE_BROWSE: {
        char path[PATH_BUF_SIZE] = {};
        ctl_get_text(dialog, EXAFILE_NAME, path, EXAFILE_NAME_MAX);
        if (filedlg_open(dialog, IDS_EXAFILE_CHOOSE, build_english_texts() ? kFilterEnglish : kFilterFrench, path)) {
            // A longer path than the setting holds is refused, not cut.
            if (std::strlen(path) > static_cast<std::size_t>(EXAFILE_NAME_MAX)) {
                tmpl_set_var("@FILENAME", TV_TEXT, path);
                msg_error(dialog, IDS_XATTRDLG_BAD_FILE);
            } else {
                // Only the field takes the path; store_choice writes the setting at OK, so Cancel
                // drops the choice.
                SetDlgItemTextA(dialog, EXAFILE_NAME, path);
            }
        }
        return 1;
    }
    case DLG_HELP_BUTTON: app_show_help(dialog, EXAFILE_HELP); return 1;
    case IDOK: {
        const int chosen = store_choice(dialog, store);
        if (chosen < 0) return 1;
        dlg_unbind(dialog);
        EndDialog(dialog, chosen);
        return 1;
    }
    case IDCANCEL:
        dlg_unbind(dialog);
        EndDialog(dialog, 0);
        return 1;
    default: return 0;
    }
}

// ---- Attribute users ---------------------------------------------------------------------------

int attrusers_run(HWND owner, ExtAttrStore* store, ExtAttrDefinition* definition) {
    if (!store || !definition) return 0;
    // The dialog parameter carries only the store, so the attribute goes into the shared state,
    // where attrusers_proc looks it up again at each message.
    xattrdlg_state()->definition = definition;
    dlg_set_param(store);
    dlg_run_modal(owner, attrusers_proc, ATTRUSERS_DIALOG);
    return 1;
}

int attrusers_fill(HWND dialog, ExtAttrStore* store, ExtAttrDefinition* definition) {
    Dataset* ds = dslist_dataset(dialog, ATTRUSERS_LIST);
    if (!store || !definition || !ds) return 0;
    dslist_clear(dialog, ATTRUSERS_LIST);
    if (const ExtAttrObjectType* type = xattr_type_find(store, definition->class_id)) {
        // When the attribute belongs to the class of the store's own owner, its objects are listed
        // without the obj_is_valid test, which objects of other classes must pass.
        const bool model_class = store->owner && store->owner->class_id == definition->class_id;
        // The walk moves the attribute's own cursor and does not put it back, so a caller must not
        // be in the middle of a walk over the same values.
        xattr_values_rewind(definition);
        while (ExtAttrValue* v = xattr_values_next(definition)) {
            if (!v->object || (!model_class && !obj_is_valid(v->object))) continue;
            // The row carries the value record, not the object. A row that cannot be appended is
            // already freed, so the loop just stops and the rows added so far are shown.
            DatasetRow* row = xattrdlg::append_row(ds, v);
            if (!row) break;
            char label[XATTRDLG_LABEL_MAX + 1];
            xattrdlg_object_label(label, type, v->object);
            ds_row_set_text(row, kLabel, label);
            ds_row_set_text(row, kValue, v->value);
        }
    }
    xattrdlg::show_rows(dialog, ATTRUSERS_LIST, ds);
    return 1;
}

LRESULT attrusers_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
    LRESULT result = 0;
    ExtAttrStore* store = nullptr;
    if (xattrdlg::pre_handle(dialog, message, wparam, lparam, false, &result, &store)) return result;
    ExtAttrDefinition* def = xattrdlg_state()->definition;
    if (!store || !def) return 0;
    if (message == WM_INITDIALOG) {
        dlg_bind_params(dialog);
        char class_name[XA_NAME_MAX + 1] = {};
        if (xattr_type_find(store, def->class_id)) xattr_type_name_of_class(store, class_name, def->class_id);
        SetDlgItemTextA(dialog, ATTRUSERS_CLASS, class_name);
        SetDlgItemTextA(dialog, ATTRUSERS_NAME, def->name);
        SetDlgItemTextA(dialog, ATTRUSERS_TYPE, def->type_name);
        SetDlgItemTextA(dialog, ATTRUSERS_DEFAULT, def->default_value);
        static constexpr DatasetColumnSpec kLayout[] = {{"", CT_ORDER, 0}, {"", CT_TEXT, XATTRDLG_LABEL_MAX - 1}, {"", CT_TEXT, XA_TEXT_MAX}};
        if (Dataset* ds = ds_create_layout(kLayout)) {
            ds_column(ds, 0)->display_width = 18;
            ds_column(ds, kLabel)->display_width = 124;
            ds_column(ds, kValue)->display_width = 144;
            // The settings are loaded first because the fill and the radio pair below depend on
            // them. The attach must precede the fill, which fetches the Dataset back from the
            // list.
            xattr_settings_load();
            ds->sort_column = kLabel;
            dslist_attach(dialog, ATTRUSERS_LIST, ds);
            attrusers_fill(dialog, store, def);
        }
        CheckRadioButton(dialog, ATTRUSERS_BY_NAME, ATTRUSERS_BY_CODE, xattr_show_names() ? ATTRUSERS_BY_NAME : ATTRUSERS_BY_CODE);
        return 1;
    }
    if (message != WM_COMMAND) return 0;
    switch (LOWORD(wparam)) {
    case ATTRUSERS_BY_NAME:
    case ATTRUSERS_BY_CODE:
        CheckRadioButton(dialog, ATTRUSERS_BY_NAME, ATTRUSERS_BY_CODE, LOWORD(wparam));
        xattr_set_disp_name(LOWORD(wparam) == ATTRUSERS_BY_NAME ? 1 : 0);
        // The labels are texts made during the fill, so a change of display needs a refill; a
        // redraw would show the old ones.
        attrusers_fill(dialog, store, def);
        return 1;
    case IDOK:
    case IDCANCEL:
        objdlg_release(dialog, ATTRUSERS_LIST);
        EndDialog(dialog, 1);
        return 1;
    default: return 0;
    }
}
