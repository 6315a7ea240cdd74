// Extended-attribute settings, the standard attribute types, and the owner's change mark.
#include "model/xattr_settings.h"

#include <cstdio>
#include <cstring>

#include "framework/base/mem.h"
#include "framework/base/path.h"
#include "framework/base/settings.h"
#include "framework/base/str.h"
#include "framework/base/tmpl.h"
#include "model/object.h"
#include "model/xattr.h"

namespace {

struct Held {
    bool loaded = false;
    int sort_name = 1;
    int disp_name = 1;
    int use_def_file = 0;
    char use_prefix[XATTR_PREFIX_MAX + 1] = "";
    bool use_prefix_set = false;
    char def_file[PATH_BUF_SIZE] = "";
    char def_prefix[XATTR_PREFIX_MAX + 1] = "";
    bool def_prefix_set = false;
};

Held g;

void hold_prefix(char* field, bool& set, const char* prefix) {
    std::snprintf(field, XATTR_PREFIX_MAX + 1, "%s", prefix);
    set = true;
}

bool differs(const char* held, bool set, const char* prefix) {
    return !set || std::strncmp(held, prefix != nullptr ? prefix : "", XATTR_PREFIX_MAX) != 0;
}

void key_of(char* out, size_t size, const char* prefix, const char* key) {
    std::snprintf(out, size, "%.*s%s", XATTR_PREFIX_MAX, prefix != nullptr ? prefix : "", key);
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
    g.sort_name = settings_get_bool("ExaSortName", g.sort_name);
    g.disp_name = settings_get_bool("ExaDispName", g.disp_name);
    g.use_prefix[0] = '\0';
    g.use_prefix_set = false;
    g.def_prefix[0] = '\0';
    g.def_prefix_set = false;
    g.def_file[0] = '\0';
    g.loaded = true;
    return 1;
}

int xattr_read_sort_name() {
    g.sort_name = settings_get_bool("ExaSortName", g.sort_name);
    return g.sort_name;
}

void xattr_set_sort_name(int flag) {
    g.sort_name = flag ? 1 : 0;
    settings_set_bool("ExaSortName", g.sort_name);
}

int xattr_sort_by_name() {
    xattr_settings_load();
    return g.sort_name;
}

int xattr_read_disp_name() {
    g.disp_name = settings_get_bool("ExaDispName", g.disp_name);
    return g.disp_name;
}

void xattr_set_disp_name(int flag) {
    g.disp_name = flag ? 1 : 0;
    settings_set_bool("ExaDispName", g.disp_name);
}

int xattr_show_names() {
    xattr_settings_load();
    return g.disp_name;
}

int xattr_use_def_file(const char* prefix) {
    xattr_settings_load();
    if (differs(g.use_prefix, g.use_prefix_set, prefix)) {
        char key[64];
        key_of(key, sizeof key, prefix, "ExaUseDefFile");
        g.use_def_file = settings_get_bool(key, g.use_def_file);
        hold_prefix(g.use_prefix, g.use_prefix_set, prefix != nullptr ? prefix : "");
    }
    return g.use_def_file;
}

int xattr_read_use_def_file(const char* prefix) {
    if (prefix != nullptr) hold_prefix(g.use_prefix, g.use_prefix_set, prefix);
    char key[64];
    key_of(key, sizeof key, g.use_prefix, "ExaUseDefFile");
    g.use_def_file = settings_get_bool(key, g.use_def_file);
    return g.use_def_file;
}

void xattr_set_use_def_file(const char* prefix, int flag) {
    g.use_def_file = flag ? 1 : 0;
    if (prefix != nullptr) {
        hold_prefix(g.use_prefix, g.use_prefix_set, prefix);
        char key[64];
        key_of(key, sizeof key, prefix, "ExaUseDefFile");
        settings_set_bool(key, g.use_def_file);
    } else {
        settings_set_bool("ExaUseDefFile", g.use_def_file);
    }
}

const char* xattr_def_file(const char* prefix) {
    xattr_settings_load();
    if (differs(g.def_prefix, g.def_prefix_set, prefix)) {
        char key[64];
        key_of(key, sizeof key, prefix, "ExaDefFile");
        read_path(key, g.def_file);
        hold_prefix(g.def_prefix, g.def_prefix_set, prefix != nullptr ? prefix : "");
    }
    return g.def_file;
}

void xattr_read_def_file(const char* prefix) {
    if (prefix != nullptr) hold_prefix(g.def_prefix, g.def_prefix_set, prefix);
    char key[64];
    key_of(key, sizeof key, g.def_prefix, "ExaDefFile");
    read_path(key, g.def_file);
}

void xattr_set_def_file(const char* prefix, const char* path) {
    if (path == nullptr) return;
    std::snprintf(g.def_file, sizeof g.def_file, "%s", path);
    if (prefix != nullptr) {
        hold_prefix(g.def_prefix, g.def_prefix_set, prefix);
        char key[64];
        key_of(key, sizeof key, prefix, "ExaDefFile");
        settings_set_string(key, g.def_file);
    } else {
        settings_set_string("ExaDefFile", g.def_file);
    }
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
