// Helpers of the extended-attribute dialogs (see xattrdlg.h).
#include "model/xattrdlg.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "framework/base/fsys.h"
#include "framework/base/path.h"
#include "framework/base/str.h"
#include "framework/base/msgbox.h"
#include "framework/base/tmpl.h"
#include "framework/draw/colour.h"
#include "framework/draw/font.h"
#include "framework/window/ctl.h"
#include "framework/window/fontdlg.h"
#include "model/objdlg.h"
#include "framework/window/look3d.h"
#include "framework/window/dlg.h"
#include "model/dataset.h"
#include "model/dslist.h"
#include "model/gridbind.h"
#include "model/object.h"
#include "model/objlist.h"
#include "model/xattr.h"
#include "model/xattr_settings.h"
#include "model/xattrdlg_internal.h"
#include "framework/window/listhelp.h"
#include "platform/user/user.h"

namespace {

constexpr int kClassText = 30;
constexpr int kCellBuffer = 1025;  // a grid cell is read whole within this buffer
constexpr int kConstNameMax = 30;  // longer values are never constant names

XattrDialogState g{};

using xattrdlg::enable;
using xattrdlg::key_held;

LRESULT combo(HWND dialog, int id, UINT message, WPARAM wparam = 0, LPARAM lparam = 0) {
    return SendDlgItemMessageA(dialog, id, message, wparam, lparam);
}

void copy_bounded(char* out, std::size_t size, const char* text) { std::snprintf(out, size, "%s", text ? text : ""); }

std::string folded_label(const ExtAttrObjectType* type, const ModelObject* object) {
    char label[XATTRDLG_LABEL_MAX + 1] = {};
    xattrdlg_object_label(label, type, object);
    str_upper_folded(label);
    return label;
}

// A path the user chose, refused when it does not fit the value (a cut path would name another
// file): the message names it and the value stays.
bool fits_value(HWND dialog, const char* path, bool directory) {
    if (std::strlen(path) <= static_cast<std::size_t>(XA_TEXT_MAX)) return true;
    tmpl_set_var(directory ? "@DIRNAME" : "@FILENAME", TV_TEXT, path);
    msg_error(dialog, directory ? IDS_XATTRDLG_BAD_DIRECTORY : IDS_XATTRDLG_BAD_FILE);
    return false;
}

// The font dialog, started from the value as its type reads it; false on Cancel.
bool choose_font(HWND dialog, unsigned type, char* value) {
    FontSpec start{"Arial", 8, 0};
    switch (type) {
    case XATTR_STD_FONT: font_parse_spec(start.face, &start.size, &start.style, value, 0); break;
    case XATTR_STD_FONT_FACE: copy_bounded(start.face, FONT_FACE_SIZE, value); break;
    case XATTR_STD_FONT_SIZE: start.size = std::atoi(value); break;
    case XATTR_STD_FONT_STYLE: {
        char letters[XA_TEXT_MAX + 1];
        copy_bounded(letters, sizeof letters, value);
        start.style = font_parse_style(letters);
        break;
    }
    default: break;
    }
    // The chooser offers the screen's faces: a value is not tied to the printer.
    const int wysiwyg = font_wysiwyg();
    font_set_wysiwyg(0);
    const bool chosen = fontdlg_run(dialog, &start) != 0;
    FontSpec font{};
    if (chosen) font_last_chosen(&font);
    font_set_wysiwyg(wysiwyg);
    if (!chosen) return false;
    char style[8] = {};
    font_format_style(style, font.style);
    char text[XA_TEXT_MAX + 1];
    switch (type) {
    case XATTR_STD_FONT:
        if (style[0]) std::snprintf(text, sizeof text, "%s,%d,%s", font.face, static_cast<int>(font.size), style);
        else std::snprintf(text, sizeof text, "%s,%d", font.face, static_cast<int>(font.size));
        break;
    case XATTR_STD_FONT_FACE: copy_bounded(text, sizeof text, font.face); break;
    case XATTR_STD_FONT_SIZE: std::snprintf(text, sizeof text, "%d", static_cast<int>(font.size)); break;
    default: copy_bounded(text, sizeof text, style); break;
    }
    copy_bounded(value, XA_TEXT_MAX + 1, text);
    return true;
}

}  // namespace

XattrDialogState* xattrdlg_state() { return &g; }

void xattrdlg_read_field(HWND dialog, int field, char* out, int max) {
    if (!out) return;
    out[0] = 0;
    if (field <= XATTRDLG_LAST_COLUMN) {
        char cell[kCellBuffer] = {};
        grid_current_text(dialog, XATTRDLG_GRID, field, cell, sizeof cell);
        copy_bounded(out, static_cast<std::size_t>(max) + 1, cell);
    } else {
        ctl_get_text(dialog, field, out, max);
    }
}

void xattrdlg_write_field(HWND dialog, int field, const char* text) {
    if (field <= XATTRDLG_LAST_COLUMN) grid_set_cell(dialog, XATTRDLG_GRID, field, text);
    else ctl_set_text(dialog, field, text);
}

// ---- Class and object combo boxes ----------------------------------------------------------------

int xattrdlg_fill_class_combo(HWND dialog, int combo_id, ExtAttrStore* store, std::int32_t class_id) {
    if (!dialog || !GetDlgItem(dialog, combo_id)) return 0;
    combo(dialog, combo_id, CB_RESETCONTENT);
    bool selected = false;
    xattr_types_rewind(store);
    while (ExtAttrObjectType* type = xattr_types_next(store)) {
        if (class_id && type->class_id != class_id) continue;
        const LRESULT index = combo(dialog, combo_id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(type->name));
        if (class_id) {
            combo(dialog, combo_id, CB_SETCURSEL, static_cast<WPARAM>(index));
            selected = true;
        }
    }
    if (!selected) combo(dialog, combo_id, CB_SETCURSEL, 0);
    enable(dialog, combo_id, combo(dialog, combo_id, CB_GETCOUNT) > 1);
    xattrdlg_current_class(dialog, combo_id, store);
    return 1;
}

std::int32_t xattrdlg_current_class(HWND dialog, int combo_id, ExtAttrStore* store) {
    g.class_id = 0;
    g.class_index = static_cast<int>(combo(dialog, combo_id, CB_GETCURSEL));
    if (g.class_index < 0) return 0;
    char name[kClassText + 1] = {};
    const LRESULT length = combo(dialog, combo_id, CB_GETLBTEXTLEN, static_cast<WPARAM>(g.class_index));
    if (length < 0 || length > kClassText) return 0;
    combo(dialog, combo_id, CB_GETLBTEXT, static_cast<WPARAM>(g.class_index), reinterpret_cast<LPARAM>(name));
    g.class_id = xattr_type_class_of_name(store, name);
    return g.class_id;
}

int xattrdlg_object_label(char* out, const ExtAttrObjectType* type, const ModelObject* object) {
    if (!out) return 0;
    out[0] = 0;
    if (!type || !object) return 0;
    const bool by_name = xattr_show_names() != 0;
    std::string label;
    if (type->qualified && (object->kind & OBJ_KIND_LINK) != 0) {
        if (const ModelObject* owner = obj_link_end1(object)) label = std::string(by_name ? owner->name : owner->code) + ".";
    }
    label += by_name && object->name[0] ? object->name : object->code;
    copy_bounded(out, XATTRDLG_LABEL_MAX + 1, label.c_str());
    return 1;
}

int xattrdlg_sort_objects(List* objects, const ExtAttrObjectType* type) {
    const int n = list_count(objects);
    for (int i = 0; i < n; ++i)
        if (!plist_at(objects, i)) return 0;
    // Shell sort: equal labels keep their order within a pass.
    for (int gap = n / 2; gap > 0; gap /= 2) {
        for (int i = gap; i < n; ++i) {
            for (int j = i - gap; j >= 0; j -= gap) {
                auto* a = static_cast<ModelObject*>(plist_at(objects, j));
                auto* b = static_cast<ModelObject*>(plist_at(objects, j + gap));
                if (folded_label(type, a) <= folded_label(type, b)) break;
                plist_set_at(objects, j, b);
                plist_set_at(objects, j + gap, a);
            }
        }
    }
    return 1;
}

int xattrdlg_build_objects(ExtAttrStore* store, const ExtAttrObjectType* type, ModelObject* object) {
    xattrdlg_free_objects();
    if (!store || !store->owner || !type || !g.class_id) return 0;
    if (type->is_owner || object) {
        g.objects = plist_create(1, 0);
        if (!g.objects) return 0;
        plist_append(g.objects, type->is_owner ? store->owner : object);
        return 1;
    }
    g.objects = model_list_of_class(static_cast<Model*>(store->owner), g.class_id);
    return g.objects ? xattrdlg_sort_objects(g.objects, type) : 0;
}

void xattrdlg_free_objects() {
    if (g.objects) list_destroy(g.objects);
    g.objects = nullptr;
}

void xattrdlg_fill_object_combo(HWND dialog, int combo_id, ExtAttrStore* store, ModelObject* object, int keep_selection) {
    combo(dialog, combo_id, CB_RESETCONTENT);
    const ExtAttrObjectType* type = xattr_type_find(store, g.class_id);
    xattrdlg_build_objects(store, type, object);
    ModelObject* wanted = keep_selection ? g.object : object;
    int selected = -1;
    list_rewind(g.objects);
    int index = 0;
    while (ModelObject* entry = objlist_next(g.objects)) {
        char label[XATTRDLG_LABEL_MAX + 1];
        xattrdlg_object_label(label, type, entry);
        combo(dialog, combo_id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(label));
        if (entry == wanted && selected < 0) selected = index;
        ++index;
    }
    combo(dialog, combo_id, CB_SETCURSEL, static_cast<WPARAM>(selected < 0 ? 0 : selected));
    if (!keep_selection) enable(dialog, combo_id, combo(dialog, combo_id, CB_GETCOUNT) > 1);
    xattrdlg_current_object(dialog, combo_id);
}

ModelObject* xattrdlg_current_object(HWND dialog, int combo_id) {
    g.object_index = static_cast<int>(combo(dialog, combo_id, CB_GETCURSEL));
    g.object = g.object_index >= 0 ? objlist_at(g.objects, g.object_index) : nullptr;
    return g.object;
}

// ---- Rows and buttons ----------------------------------------------------------------------------

int xattrdlg_row_flag(HWND dialog, int list_id, int column) {
    int flag = 0;
    DatasetRow* row = dslist_current_row(dialog, list_id);
    return row && ds_row_get_flag(row, column, &flag) ? flag : 0;
}

void xattrdlg_mark_reserved(HWND dialog, int list_id, int column) {
    if (!key_held(VK_CONTROL)) return;
    DatasetRow* row = dslist_current_row(dialog, list_id);
    if (!row) return;
    ds_row_set_flag(row, column, key_held(VK_SHIFT) ? 0 : 1);
    dslist_redraw_current(dialog, list_id);
}

void xattrdlg_enable_chooser(HWND dialog, int type_id, int button_id) {
    const unsigned type = xattr_std_type_of_field(dialog, type_id);
    enable(dialog, button_id, type >= XATTR_STD_COLOUR && type <= XATTR_STD_DIRECTORY);
}

int xattrdlg_def_has_values(ExtAttrDefinition* definition) {
    if (!definition) return 0;
    xattr_values_rewind(definition);
    return xattr_values_next(definition) ? 1 : 0;
}

int xattrdlg_value_is_live(ExtAttrStore* store, const ExtAttrValue* value) {
    if (!store || !value) return 0;
    xattr_defs_push_cursor(store);
    xattr_defs_rewind(store);
    int found = 0;
    while (!found) {
        ExtAttrDefinition* def = xattr_defs_next(store);
        if (!def) break;
        xattr_values_push_cursor(def);
        xattr_values_rewind(def);
        while (ExtAttrValue* v = xattr_values_next(def))
            if (v == value) found = 1;
        xattr_values_pop_cursor(def);
    }
    xattr_defs_pop_cursor(store);
    return found;
}

std::unordered_set<const ExtAttrValue*> xattrdlg_live_values(ExtAttrStore* store) {
    std::unordered_set<const ExtAttrValue*> live;
    if (!store) return live;
    std::size_t count = 0;
    for (int i = 0; i < list_count(&store->definitions); ++i)
        count += static_cast<std::size_t>(list_count(&static_cast<ExtAttrDefinition*>(plist_at(&store->definitions, i))->values));
    live.reserve(count);
    xattr_defs_push_cursor(store);
    xattr_defs_rewind(store);
    while (ExtAttrDefinition* def = xattr_defs_next(store)) {
        xattr_values_push_cursor(def);
        xattr_values_rewind(def);
        while (ExtAttrValue* v = xattr_values_next(def)) live.insert(v);
        xattr_values_pop_cursor(def);
    }
    xattr_defs_pop_cursor(store);
    return live;
}

// ---- Value chooser -------------------------------------------------------------------------------

int xattrdlg_choose_value(HWND dialog, int type_id, int value_id, ExtAttrStore* store, int map_constants) {
    if (!dialog || !store) return 0;
    const unsigned type = xattr_std_type_of_field(dialog, type_id);
    if (!type || key_held(VK_SHIFT)) return 0;
    char type_name[XA_TYPE_MAX + 1];
    char value[XA_TEXT_MAX + 1];
    xattrdlg_read_field(dialog, type_id, type_name, XA_TYPE_MAX);
    xattrdlg_read_field(dialog, value_id, value, XA_TEXT_MAX);
    xattr_std_type_id(type_name);  // the standard spelling, as the constants carry it
    if (map_constants && std::strlen(value) <= static_cast<std::size_t>(kConstNameMax)) {
        char mapped[XA_TEXT_MAX + 1] = {};
        if (xattr_const_value_of_name(store, mapped, value, type_name)) copy_bounded(value, sizeof value, mapped);
    }
    char chosen[PATH_BUF_SIZE] = {};
    copy_bounded(chosen, sizeof chosen, value);
    switch (type) {
    case XATTR_STD_COLOUR: {
        Colour colour = color_parse(value);
        if (color_choose(dialog, &colour)) color_format(chosen, colour);
        break;
    }
    case XATTR_STD_FONT:
    case XATTR_STD_FONT_FACE:
    case XATTR_STD_FONT_SIZE:
    case XATTR_STD_FONT_STYLE:
        if (!choose_font(dialog, type, chosen)) return 0;
        break;
    case XATTR_STD_FILE:
        if (!filedlg_open(dialog, 0, "*.*|*.*|", chosen) || !fits_value(dialog, chosen, false)) copy_bounded(chosen, sizeof chosen, value);
        break;
    case XATTR_STD_DIRECTORY:
        if (!dirdlg_choose(dialog, 0, chosen) || !fits_value(dialog, chosen, true)) copy_bounded(chosen, sizeof chosen, value);
        break;
    default: return 0;
    }
    if (std::strcmp(chosen, value) != 0) {
        char shown[XA_TEXT_MAX + 1];
        copy_bounded(shown, sizeof shown, chosen);
        if (map_constants) {
            char name[XA_TEXT_MAX + 1] = {};
            if (xattr_const_name_of_value(store, name, type_name, shown)) copy_bounded(shown, sizeof shown, name);
        }
        xattrdlg_write_field(dialog, value_id, shown);
    }
    return 1;
}

// ---- Value controls ------------------------------------------------------------------------------

void xattrdlg_show_value_control(HWND dialog, int edit_id, int combo_id) {
    const bool constants = combo(dialog, combo_id, CB_GETCOUNT) > 0;
    const int shown = constants ? combo_id : edit_id;
    const int hidden = constants ? edit_id : combo_id;
    ctl_hide(dialog, hidden);
    ctl_disable(dialog, hidden);
    ShowWindow(GetDlgItem(dialog, shown), SW_SHOW);
    ctl_enable(dialog, shown);
}

int xattrdlg_value_control(HWND dialog, int edit_id, int combo_id) {
    return IsWindowEnabled(GetDlgItem(dialog, edit_id)) ? edit_id : combo_id;
}

void xattrdlg_read_value(HWND dialog, int edit_id, int combo_id, char* out) {
    out[0] = 0;
    ctl_get_text(dialog, xattrdlg_value_control(dialog, edit_id, combo_id), out, XA_TEXT_MAX);
}

void xattrdlg_refresh_const_combo(HWND dialog, int edit_id, int combo_id, int type_id, ExtAttrStore* store) {
    char kept[XA_TEXT_MAX + 1] = {};
    ctl_get_text(dialog, edit_id, kept, XA_TEXT_MAX);
    xattr_fill_const_combo(dialog, combo_id, type_id, store);
    SetDlgItemTextA(dialog, combo_id, kept);
}

void xattrdlg_value_type_changed(HWND dialog, int edit_id, int combo_id, int type_id, ExtAttrStore* store) {
    char kept[XA_TEXT_MAX + 1];
    xattrdlg_read_value(dialog, edit_id, combo_id, kept);
    xattr_fill_const_combo(dialog, combo_id, type_id, store);
    SetDlgItemTextA(dialog, edit_id, kept);
    SetDlgItemTextA(dialog, combo_id, kept);
    xattrdlg_show_value_control(dialog, edit_id, combo_id);
}

int xattrdlg_offer_constant(HWND dialog, int type_id, int value_id, ExtAttrStore* store, const char* type,
                            const char* value) {
    char name[XA_TEXT_MAX + 1] = {};
    if (!value || !value[0] || !xattr_const_name_of_value(store, name, type, value) || std::strcmp(name, value) == 0)
        return 0;
    tmpl_set_var("VALE", TV_TEXT, value);
    if (msg_ask(dialog, IDS_XATTRDLG_CONSTANT_MEANT, MB_YESNO) != IDYES) return 0;
    return valuelist_run(dialog, type_id, value_id, store, 1);
}

// ---- Shared by the dialogs' procedures ----------------------------------------------------------

namespace xattrdlg {

bool key_held(int key) { return (GetKeyState(key) & 0x8000) != 0; }

LRESULT answer(HWND dialog, LRESULT value) {
    SetWindowLongPtrA(dialog, DWL_MSGRESULT, value);
    return value;
}

void cell(const DatasetRow* row, int column, char* out, int max) {
    out[0] = 0;
    ds_row_get_text(row, column, out, max);
}

void set_field(char* field, std::size_t size, const char* text) {
    const std::size_t n = strnlen(text ? text : "", size - 1);
    if (n) std::memcpy(field, text, n);
    field[n] = 0;
}

Dataset* grid_dataset(HWND dialog) { return dslist_dataset(dialog, XATTRDLG_GRID); }

DatasetRow* append_row(Dataset* ds, void* object) {
    DatasetRow* row = ds_row_new(ds);
    if (!row) return nullptr;
    row->object = object;
    if (ds_append_row(ds, row)) return row;
    ds_row_free(row);
    return nullptr;
}

void sort_grid(HWND dialog, int name_radio, int type_radio, bool by_name, int name_column, int type_column) {
    CheckRadioButton(dialog, name_radio, type_radio, by_name ? name_radio : type_radio);
    grid_sort(dialog, XATTRDLG_GRID, by_name ? name_column : type_column);
    xattr_set_sort_name(by_name ? 1 : 0);
}

bool row_command(HWND dialog, int id, bool add_delete) {
    switch (id) {
    case XATTRDLG_ADD:
        if (!add_delete) return false;
        grid_append_row(dialog, XATTRDLG_GRID, 1);
        return true;
    case XATTRDLG_DELETE:
        if (!add_delete) return false;
        grid_delete_current(dialog, XATTRDLG_GRID);
        return true;
    case LIST_BTN_NEXT:
    case LIST_BTN_PREV:
    case LIST_BTN_FIRST:
    case LIST_BTN_LAST: grid_goto_row(dialog, XATTRDLG_GRID, id); return true;
    default: return false;
    }
}

void enable(HWND dialog, int id, bool on) {
    if (on) ctl_enable(dialog, id);
    else ctl_disable(dialog, id);
}

bool pre_handle(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam, bool grid, LRESULT* result, ExtAttrStore** store) {
    if (look3d_ctl_color(dialog, message, wparam, lparam, result)) return true;
    const bool request = grid ? grid_on_row_request(dialog, message, wparam, reinterpret_cast<GridRowRequest*>(lparam)) != 0
                              : dslist_on_owner_draw(dialog, message, wparam, lparam) != 0;
    if (request) {
        *result = 1;
        return true;
    }
    *store = static_cast<ExtAttrStore*>(message == WM_INITDIALOG ? dlg_param() : dlg_bound_data(dialog));
    return false;
}

void end_dialog(HWND dialog, int result) {
    objdlg_release(dialog, XATTRDLG_GRID);
    dlg_unbind(dialog);
    EndDialog(dialog, result);
}

bool confirm_cancel(HWND dialog) {
    grid_end_edit(dialog, XATTRDLG_GRID);
    return objdlg_confirm_cancel(dialog, XATTRDLG_GRID) != 0;
}

bool grid_dialog_command(HWND dialog, int id, ExtAttrStore* store, const GridDialogActions& actions) {
    switch (id) {
    case IDOK:
        if (grid_commit(dialog, XATTRDLG_GRID) && actions.apply(dialog, store)) actions.end(dialog, 1);
        return true;
    case IDCANCEL:
        if (confirm_cancel(dialog)) {
            actions.discard(dialog, store);
            actions.end(dialog, 0);
        }
        return true;
    default:
        if (!row_command(dialog, id, actions.add_delete)) return false;
        actions.update_buttons(dialog);
        return true;
    }
}

void show_rows(HWND dialog, int list, Dataset* ds) {
    ds_renumber(ds, 0);
    ds_sort(ds);
    if (grid_is_grid(dialog, list)) {
        dslist_snapshot(dialog, list);
        grid_fill(dialog, list);
        grid_sort(dialog, list, GRID_RESORT);
        return;
    }
    dslist_fill(dialog, list, ds);
    dslist_redraw_range(dialog, list, 0, ds_row_count(ds) - 1);
    dslist_show_row(dialog, list, 0);
}

bool type_combo_changed(HWND dialog, int id, int code) {
    if (code == CBN_SELCHANGE) {
        const LRESULT sel = SendDlgItemMessageA(dialog, id, CB_GETCURSEL, 0, 0);
        SendDlgItemMessageA(dialog, id, CB_SETCURSEL, static_cast<WPARAM>(sel), 0);
    }
    if (code != CBN_SELCHANGE && code != CBN_KILLFOCUS) return false;
    grid_store_controls(dialog, XATTRDLG_GRID, grid_current_row(dialog, XATTRDLG_GRID));
    grid_refresh_current(dialog, XATTRDLG_GRID);
    return true;
}

}  // namespace xattrdlg
