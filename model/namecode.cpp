// Names and codes typed beside a list or in a grid row: entered, within the naming rules, not
// the name or code of another row, and in a sub-model possibly an object of the root model that
// the user attaches instead of creating a new one. A missing name is made from the code and a
// missing code from the name.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "framework/base/msgbox.h"
#include "framework/base/str.h"
#include "framework/window/ctl.h"
#include "framework/window/dlg.h"
#include "model/dslist.h"
#include "model/gridbind.h"
#include "model/naming.h"
#include "model/object.h"
#include "model/objdlg.h"
#include "model/objtext.h"
#include "model/submodel.h"
#include "platform/user/user.h"

namespace {

constexpr int kFieldChars = OBJDLG_NAME_BUFFER - 2;  // texts taken from fields: 30 characters

std::string folded(const char* text) {
    std::string s = text ? text : "";
    str_upper_folded(s.data());
    return s;
}

void copy_out(char* out, const char* text) {
    if (!out) return;
    const std::size_t n = strnlen(text, OBJDLG_NAME_BUFFER - 1);
    std::memcpy(out, text, n);
    out[n] = 0;
}

// A field's text, normalised and checked against the rule; written back and copied out.
int read_field(HWND dialog, int id, char* out, bool is_name) {
    char text[OBJDLG_NAME_BUFFER] = {};
    ctl_get_text(dialog, id, text, kFieldChars);
    str_normalize_spaces(text);
    if (!text[0]) {
        msg_field_error(dialog, id, is_name ? IDS_OBJDLG_NAME_REQUIRED : IDS_OBJDLG_CODE_REQUIRED);
        return 0;
    }
    if (!(is_name ? naming_check_name(text) : naming_check_code(text))) {
        msg_field_error(dialog, id, is_name ? IDS_OBJDLG_INVALID_NAME : IDS_OBJDLG_INVALID_CODE);
        return 0;
    }
    ctl_set_text(dialog, id, text);
    copy_out(out, text);
    return 1;
}

// A row of the list whose cell in the column matches; rows standing for the object are skipped.
bool in_list(HWND dialog, int list_id, int column, const void* object, const char* text, bool fold) {
    const Dataset* ds = dslist_dataset(dialog, list_id);
    if (!ds || !text) return false;
    const std::string key = fold ? folded(text) : std::string(text);
    for (int i = 0; i < ds_row_count(ds); ++i) {
        const DatasetRow* row = ds_row(ds, i);
        if (row->object == object) continue;
        char cell[OBJDLG_NAME_BUFFER] = {};
        ds_row_get_text(row, column, cell, OBJDLG_NAME_BUFFER - 1);
        if ((fold ? folded(cell) : std::string(cell)) == key) return true;
    }
    return false;
}

// The first member of the class in the root model that no row stands for, whose name or code
// folds to the text's key.
ModelObject* in_root(HWND dialog, int list_id, const char* text, std::int32_t class_id, Model* model, bool code) {
    const Dataset* ds = dslist_dataset(dialog, list_id);
    if (!ds || !text || !model || !model_is_submodel(model)) return nullptr;
    std::vector<const void*> listed;
    for (int i = 0; i < ds_row_count(ds); ++i) listed.push_back(ds_row(ds, i)->object);
    const std::string key = folded(text);
    Model* root = model_root(model);
    model_members_rewind(root);
    while (ModelObject* o = model_members_next_of_class(root, class_id)) {
        if (std::find(listed.begin(), listed.end(), o) != listed.end()) continue;
        if (folded(code ? o->code : o->name) == key) return o;
    }
    return nullptr;
}

// The duplicate and root-model checks shared by fields and grid rows. field 0: errors go to the
// dialog, else to that field.
int check_unique(HWND dialog, int list_id, int column, const void* skip, std::int32_t class_id, Model* model,
                 const char* text, bool code, int field) {
    const auto set_vars = [&] {
        if (code) objclass_set_code_vars(class_id, text);
        else objclass_set_name_vars(class_id, text);
    };
    if (in_list(dialog, list_id, column, skip, text, !code)) {
        set_vars();
        const unsigned id = code ? IDS_OBJDLG_CODE_EXISTS : IDS_OBJDLG_NAME_EXISTS;
        if (field) msg_field_error(dialog, field, id);
        else msg_error(dialog, id);
        return 0;
    }
    if (in_root(dialog, list_id, text, class_id, model, code)) {
        set_vars();
        return msg_ask(dialog, code ? IDS_OBJDLG_ATTACH_CODE : IDS_OBJDLG_ATTACH_NAME, MB_YESNO) == IDYES ? 1 : 0;
    }
    return 1;
}

std::string lowered_name_of(const char* code) {
    std::string lower = code;
    str_lower(lower.data());
    char name[OBJDLG_NAME_BUFFER] = {};
    naming_name_from_text(name, lower.c_str());
    return name;
}

std::string code_of(const char* name) {
    char code[OBJDLG_NAME_BUFFER] = {};
    naming_code_from_text(code, name);
    return code;
}

}  // namespace

// ---- Fields ---------------------------------------------------------------------------------------

int objdlg_read_name(HWND dialog, int name_id, char* out) { return read_field(dialog, name_id, out, true); }
int objdlg_read_code(HWND dialog, int code_id, char* out) { return read_field(dialog, code_id, out, false); }

void objdlg_name_from_code(HWND dialog, int name_id, int code_id) {
    char code[OBJDLG_NAME_BUFFER] = {};
    ctl_get_text(dialog, code_id, code, kFieldChars);
    ctl_set_text(dialog, name_id, lowered_name_of(code).c_str());
}

void objdlg_code_from_name(HWND dialog, int code_id, int name_id) {
    char name[OBJDLG_NAME_BUFFER] = {};
    ctl_get_text(dialog, name_id, name, kFieldChars);
    ctl_set_text(dialog, code_id, code_of(name).c_str());
}

void objdlg_complete_name_code(HWND dialog, int name_id, int code_id) {
    if (!ctl_has_text(dialog, name_id, 0)) objdlg_name_from_code(dialog, name_id, code_id);
    if (!ctl_has_text(dialog, code_id, 0)) objdlg_code_from_name(dialog, code_id, name_id);
}

int objdlg_name_in_list(HWND dialog, int list_id, int name_column, const void* object, const char* name) {
    return in_list(dialog, list_id, name_column, object, name, true) ? 1 : 0;
}

int objdlg_code_in_list(HWND dialog, int list_id, int code_column, const void* object, const char* code) {
    return in_list(dialog, list_id, code_column, object, code, false) ? 1 : 0;
}

ModelObject* objdlg_name_in_root(HWND dialog, int list_id, int, const char* name, std::int32_t class_id, Model* model) {
    return in_root(dialog, list_id, name, class_id, model, false);
}

ModelObject* objdlg_code_in_root(HWND dialog, int list_id, int, const char* code, std::int32_t class_id, Model* model) {
    return in_root(dialog, list_id, code, class_id, model, true);
}

int objdlg_check_name_field(HWND dialog, int list_id, int name_column, const void* object, std::int32_t class_id, Model* model,
                            int name_id) {
    char name[OBJDLG_NAME_BUFFER] = {};
    if (!objdlg_read_name(dialog, name_id, name)) return 0;
    return check_unique(dialog, list_id, name_column, object, class_id, model, name, false, name_id);
}

int objdlg_check_code_field(HWND dialog, int list_id, int code_column, const void* object, std::int32_t class_id, Model* model,
                            int code_id) {
    char code[OBJDLG_NAME_BUFFER] = {};
    if (!objdlg_read_code(dialog, code_id, code)) return 0;
    return check_unique(dialog, list_id, code_column, object, class_id, model, code, true, code_id);
}

// ---- Grid rows --------------------------------------------------------------------------------

int grid_complete_name_code(HWND dialog, int grid_id, DatasetRow* row, int code_column, int name_column, char* code_out,
                            char* name_out) {
    if (code_out) code_out[0] = 0;
    if (name_out) name_out[0] = 0;
    if (dslist_dataset(dialog, grid_id) && row) {
        char code[OBJDLG_NAME_BUFFER] = {}, name[OBJDLG_NAME_BUFFER] = {};
        ds_row_get_text(row, code_column, code, OBJDLG_NAME_BUFFER - 1);
        ds_row_get_text(row, name_column, name, OBJDLG_NAME_BUFFER - 1);
        str_normalize_spaces(code);
        str_normalize_spaces(name);
        const auto resort = [&] { SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(grid_id, GN_RESORT), 0); };
        if (code_out && name_out) {
            if (!code[0]) resort();
            if (!name[0]) resort();
            if (!code[0] && !name[0]) {
                msg_error(dialog, IDS_OBJDLG_CODE_REQUIRED);
                return code_column;
            }
            if (!name[0]) copy_out(name, lowered_name_of(code).c_str());
            if (!code[0]) copy_out(code, code_of(name).c_str());
        } else if (name_out && !name[0]) {
            msg_error(dialog, IDS_OBJDLG_NAME_REQUIRED);
            return name_column;
        } else if (code_out && !code[0]) {
            msg_error(dialog, IDS_OBJDLG_CODE_REQUIRED);
            return code_column;
        }
        // Each text against its rule, stored back when the rule or the completion changed it.
        const auto settle = [&](char* text, int column, bool is_name) {
            if (!(is_name ? naming_check_name(text) : naming_check_code(text))) {
                msg_error(dialog, is_name ? IDS_OBJDLG_INVALID_NAME : IDS_OBJDLG_INVALID_CODE);
                return false;
            }
            char cell[OBJDLG_NAME_BUFFER] = {};
            ds_row_get_text(row, column, cell, OBJDLG_NAME_BUFFER - 1);
            if (std::strcmp(cell, text) != 0) {
                ds_row_set_text(row, column, text);
                row->flags |= ROW_CHANGED;
            }
            return true;
        };
        if (code_out && !settle(code, code_column, false)) return code_column;
        if (name_out && !settle(name, name_column, true)) return name_column;
        copy_out(code_out, code);
        copy_out(name_out, name);
    }
    if (const int index = grid_row_index(row); index >= 0) grid_refresh_row(dialog, grid_id, index);
    return static_cast<int>(GRID_ROW_VALID);
}

void grid_derive_name_code(HWND dialog, int grid_id, int code_column, int name_column) {
    const HWND grid = GetDlgItem(dialog, grid_id);
    const Dataset* ds = dslist_dataset(dialog, grid_id);
    if (!grid || !ds) return;
    SendMessageA(grid, GM_EDITMODE, 2, 0);
    const int c = grid_column_to_ds(ds, static_cast<int>(SendMessageA(grid, GM_GETCURCOL, 0, 0) & 0xFFFF));
    const int r = grid_current_row(dialog, grid_id);
    if (c == code_column || c == name_column) {
        const int source = c == code_column ? name_column : code_column;
        // The source cell in image form: its text and terminator, within the column's size.
        std::vector<char> text(static_cast<std::size_t>(ds_column_size(ds, source)) + 2, 0);
        SendMessageA(grid, GM_SETCURSOR, static_cast<WPARAM>(grid_column_from_ds(ds, source)), r);
        SendMessageA(grid, GM_GETCELL, 0, reinterpret_cast<LPARAM>(text.data()));
        text.back() = 0;
        const std::string made = c == code_column ? code_of(text.data()) : lowered_name_of(text.data());
        grid_set_cell(dialog, grid_id, c, made.c_str());
    }
    SendMessageA(grid, GM_EDITMODE, 1, 0);
}

int grid_check_name(HWND dialog, int grid_id, int name_column, int, std::int32_t class_id, Model* model, DatasetRow* row) {
    if (!row) return 0;
    char name[OBJDLG_NAME_BUFFER] = {};
    ds_row_get_text(row, name_column, name, OBJDLG_NAME_BUFFER - 1);
    return check_unique(dialog, grid_id, name_column, row->object, class_id, model, name, false, 0);
}

// The row's own object is skipped in the duplicate search, as for names (the object argument
// would let a row collide with itself).
int grid_check_code(HWND dialog, int grid_id, int code_column, const void*, std::int32_t class_id, Model* model, DatasetRow* row) {
    if (!row) return 0;
    char code[OBJDLG_NAME_BUFFER] = {};
    ds_row_get_text(row, code_column, code, OBJDLG_NAME_BUFFER - 1);
    return check_unique(dialog, grid_id, code_column, row->object, class_id, model, code, true, 0);
}
