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
