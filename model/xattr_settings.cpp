// Extended-attribute settings, the standard attribute types, and the owner's change mark.
#include "model/xattr_settings.h"

#include <cstdio>
#include <cstring>

#include "framework/base/mem.h"
#include "framework/base/path.h"
#include "framework/base/settings.h"
#include "framework/base/str.h"
#include "framework/base/msgbox.h"
#include "framework/base/tmpl.h"
#include "framework/window/ctl.h"
#include "framework/window/listhelp.h"
#include "model/gridbind.h"
#include "model/object.h"
#include "model/xattr.h"
#include "platform/user/user.h"

namespace {

// The prefix under which a prefixed setting was last read or written.
struct HeldPrefix {
    char text[XATTR_PREFIX_MAX + 1] = "";
    bool set = false;

    void hold(const char* prefix) {
        std::snprintf(text, sizeof text, "%s", prefix);
        set = true;
    }
    bool differs(const char* prefix) const {
        return !set || std::strncmp(text, prefix != nullptr ? prefix : "", XATTR_PREFIX_MAX) != 0;
    }
    void clear() {
        text[0] = '\0';
        set = false;
    }
};

struct Held {
    bool loaded = false;
    int sort_name = 1;
    int disp_name = 1;
    int use_def_file = 0;
    HeldPrefix use_prefix;
    char def_file[PATH_BUF_SIZE] = "";
    HeldPrefix def_prefix;
};

Held g;

// Characters of a setting's key with its prefix.
constexpr size_t kKeyBuf = 64;

void key_of(char* out, const char* prefix, const char* key) {
    std::snprintf(out, kKeyBuf, "%.*s%s", XATTR_PREFIX_MAX, prefix != nullptr ? prefix : "", key);
}

// The key of a cached setting when the prefix asked for is not the one last held (that prefix
// then held); false when the cached value serves.
bool key_to_refresh(HeldPrefix& held, const char* prefix, const char* key, char* out) {
    if (!held.differs(prefix)) return false;
    key_of(out, prefix, key);
    held.hold(prefix != nullptr ? prefix : "");
    return true;
}

// The key to read a setting under: a prefix given is held first; the held prefix is used.
void read_key(HeldPrefix& held, const char* prefix, const char* key, char* out) {
    if (prefix != nullptr) held.hold(prefix);
    key_of(out, held.text, key);
}

// The key to write a setting under: a prefix given is held and used; without one, the bare key.
void write_key(HeldPrefix& held, const char* prefix, const char* key, char* out) {
    if (prefix != nullptr) held.hold(prefix);
    key_of(out, prefix, key);
}

int read_flag(int& flag, const char* key) {
    flag = settings_get_bool(key, flag);
    return flag;
}

void write_flag(int& flag, const char* key, int value) {
    flag = value ? 1 : 0;
    settings_set_bool(key, flag);
}

// Reads a definition-file path; a path too long for a path buffer is refused rather than cut.
void read_path(const char* key, char* out) {
    char buffer[PATH_BUF_SIZE + 1];
    settings_get_string(key, buffer, sizeof buffer, "");
    const size_t length = std::strlen(buffer);
    if (length >= PATH_BUF_SIZE) {
        out[0] = '\0';
        return;
    }
    std::memcpy(out, buffer, length + 1);
}

}  // namespace

int xattr_settings_load() {
    if (g.loaded) return 1;
    read_flag(g.sort_name, "ExaSortName");
    read_flag(g.disp_name, "ExaDispName");
    g.use_prefix.clear();
    g.def_prefix.clear();
    g.def_file[0] = '\0';
    g.loaded = true;
    return 1;
}

int xattr_read_sort_name() { return read_flag(g.sort_name, "ExaSortName"); }

void xattr_set_sort_name(int flag) { write_flag(g.sort_name, "ExaSortName", flag); }

int xattr_sort_by_name() {
    xattr_settings_load();
    return g.sort_name;
}

int xattr_read_disp_name() { return read_flag(g.disp_name, "ExaDispName"); }

void xattr_set_disp_name(int flag) { write_flag(g.disp_name, "ExaDispName", flag); }

int xattr_show_names() {
    xattr_settings_load();
    return g.disp_name;
}

int xattr_use_def_file(const char* prefix) {
    xattr_settings_load();
    char key[kKeyBuf];
    if (key_to_refresh(g.use_prefix, prefix, "ExaUseDefFile", key)) read_flag(g.use_def_file, key);
    return g.use_def_file;
}

int xattr_read_use_def_file(const char* prefix) {
    char key[kKeyBuf];
    read_key(g.use_prefix, prefix, "ExaUseDefFile", key);
    return read_flag(g.use_def_file, key);
}

void xattr_set_use_def_file(const char* prefix, int flag) {
    char key[kKeyBuf];
    write_key(g.use_prefix, prefix, "ExaUseDefFile", key);
    write_flag(g.use_def_file, key, flag);
}

const char* xattr_def_file(const char* prefix) {
    xattr_settings_load();
    char key[kKeyBuf];
    if (key_to_refresh(g.def_prefix, prefix, "ExaDefFile", key)) read_path(key, g.def_file);
    return g.def_file;
}

void xattr_read_def_file(const char* prefix) {
    char key[kKeyBuf];
    read_key(g.def_prefix, prefix, "ExaDefFile", key);
    read_path(key, g.def_file);
}

void xattr_set_def_file(const char* prefix, const char* path) {
    if (path == nullptr) return;
    std::snprintf(g.def_file, sizeof g.def_file, "%s", path);
    char key[kKeyBuf];
    write_key(g.def_prefix, prefix, "ExaDefFile", key);
    settings_set_string(key, g.def_file);
}

void xattr_store_touch_owner(ExtAttrStore* store) {
    if (store != nullptr && store->owner != nullptr) model_set_modified(store->owner, 1);
}

unsigned xattr_std_type_id(char* text) {
    if (text == nullptr) return 0;
    str_normalize_spaces(text);
    const size_t length = std::strlen(text);
    if (length == 0 || text[0] != '(' || text[length - 1] != ')') return 0;
    for (unsigned id = IDS_XATTR_STD_TYPE_FIRST; id <= IDS_XATTR_STD_TYPE_LAST; ++id) {
        char* name = res_load_string(id);
        if (name == nullptr) continue;
        const bool equal = std::strlen(name) == length && str_compare_nocase(name, text) == 0;
        if (equal) std::memcpy(text, name, length);
        mem_free(name);
        if (equal) return id;
    }
    return 0;
}

unsigned xattr_std_type_of_field(HWND dialog, int field) {
    constexpr int kGridId = 101;     // the attribute dialogs' grid
    constexpr int kLastColumn = 10;  // field numbers up to this one are grid columns
    constexpr int kControlText = 20;
    char text[1025] = {};  // a grid cell is read whole, within this buffer
    if (field <= kLastColumn)
        grid_current_text(dialog, kGridId, field, text, sizeof text);
    else
        ctl_get_text(dialog, field, text, kControlText);
    return xattr_std_type_id(text);
}

// ---- Type fields and combos ----

namespace {

bool has_control(HWND dialog, int id) { return dialog != 0 && GetDlgItem(dialog, id) != 0; }

void empty_combo(HWND dialog, int combo_id) { SendDlgItemMessageA(dialog, combo_id, CB_RESETCONTENT, 0, 0); }

// Adds the name unless it is empty or the combo holds it already.
void add_once(HWND dialog, int combo_id, const char* name) {
    if (name[0] != '\0' && !combo_contains(dialog, combo_id, name, XATTR_TYPE_FIELD_MAX)) combo_add(dialog, combo_id, name);
}

}  // namespace

int xattr_fill_std_types(HWND dialog, int combo_id) {
    if (!has_control(dialog, combo_id)) return 0;
    empty_combo(dialog, combo_id);
    for (unsigned id = IDS_XATTR_STD_TYPE_FIRST; id <= IDS_XATTR_STD_TYPE_LAST; ++id) {
        char* name = res_load_string(id);
        if (name == nullptr) continue;
        combo_add(dialog, combo_id, name);
        mem_free(name);
    }
    return 1;
}

int xattr_fill_type_combo(HWND dialog, int combo_id, ExtAttrStore* store) {
    if (!xattr_fill_std_types(dialog, combo_id)) return 0;
    if (store == nullptr) return 1;
    // The walks leave the store's cursors where the caller had them.
    xattr_consts_push_cursor(store);
    xattr_consts_rewind(store);
    while (const ExtAttrConstant* constant = xattr_consts_next(store)) add_once(dialog, combo_id, constant->type_name);
    xattr_consts_pop_cursor(store);
    xattr_defs_push_cursor(store);
    xattr_defs_rewind(store);
    while (const ExtAttrDefinition* definition = xattr_defs_next(store)) {
        add_once(dialog, combo_id, definition->type_name);
    }
    xattr_defs_pop_cursor(store);
    return 1;
}

int xattr_fill_const_combo(HWND dialog, int combo_id, int type_id, ExtAttrStore* store) {
    if (store == nullptr || !has_control(dialog, combo_id)) return 0;
    empty_combo(dialog, combo_id);
    char type[XATTR_TYPE_FIELD_MAX + 1];
    ctl_get_text(dialog, type_id, type, XATTR_TYPE_FIELD_MAX);
    int added = 0;
    xattr_consts_push_cursor(store);
    xattr_consts_rewind(store);
    while (const ExtAttrConstant* constant = xattr_consts_next(store)) {
        if (str_compare_nocase(constant->type_name, type) != 0) continue;
        combo_add(dialog, combo_id, constant->name);
        added = 1;
    }
    xattr_consts_pop_cursor(store);
    return added;
}

int xattr_check_type_field(HWND dialog, int control_id, int show_messages) {
    if (!has_control(dialog, control_id)) return 0;
    const auto refuse = [&](unsigned message) {
        if (show_messages) msg_field_error(dialog, control_id, message);
        return 0;
    };
    char text[XATTR_TYPE_FIELD_MAX + 1];
    if (!ctl_get_text(dialog, control_id, text, XATTR_TYPE_FIELD_MAX)) return refuse(IDS_XATTR_TYPE_EMPTY);
    // A text of blanks alone is as empty as an empty field.
    str_normalize_spaces(text);
    if (text[0] == '\0') return refuse(IDS_XATTR_TYPE_EMPTY);
    const size_t length = std::strlen(text);
    const bool opens = text[0] == '(';
    const bool closes = text[length - 1] == ')';
    if (!opens && !closes) return 1;  // a type name of the user's own
    if (opens != closes) return refuse(IDS_XATTR_TYPE_PARENTHESIS);
    if (xattr_std_type_id(text) != 0) {
        if (show_messages) ctl_set_text(dialog, control_id, text);
        return 1;
    }
    if (!ctl_is_combo(dialog, control_id)) return 1;
    if (combo_select_text(dialog, control_id, text, XATTR_TYPE_FIELD_MAX) >= 0) return 1;
    if (GetKeyState(VK_CONTROL) < 0) return 1;
    return refuse(IDS_XATTR_TYPE_UNKNOWN);
}

int xattr_offer_new_type(HWND dialog, int combo_id, const char* type_name) {
    if (type_name == nullptr || !has_control(dialog, combo_id)) return 0;
    if (combo_contains(dialog, combo_id, type_name, XATTR_TYPE_FIELD_MAX)) return 1;
    tmpl_set_var("TYPE", TV_TEXT, type_name);
    if (msg_ask(dialog, IDS_XATTR_ADD_TYPE, MB_YESNO) != IDYES) return 0;
    combo_add(dialog, combo_id, type_name);
    combo_select_text(dialog, combo_id, type_name, XATTR_TYPE_FIELD_MAX);
    return 1;
}
