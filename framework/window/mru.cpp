// Recent files: the per-class records, their settings keys and the File-menu items.
#include "framework/window/mru.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "framework/base/appval.h"
#include "framework/base/list.h"
#include "framework/base/settings.h"
#include "framework/base/str.h"
#include "framework/window/hooks.h"
#include "framework/window/wclass.h"
#include "framework/window/winmain.h"
#include "platform/user/user.h"

namespace {

constexpr int kClassNameRead = 29;  // characters of a window's class name that are compared
constexpr int kKeyField = 64;
constexpr char kItemFormat[] = "&%d %s";
constexpr char kKeyFormat[] = "%sFile%d";

List* g_records = nullptr;
RecentFileRecord* g_current = nullptr;

RecentFileRecord* record_at(int i) { return static_cast<RecentFileRecord*>(list_at(g_records, i)); }

bool read_class_name(HWND window, char* name) {
    name[0] = 0;
    return GetClassNameA(window, name, kClassNameRead + 1) > 0;
}

bool no_document_open() {
    const HWND client = mdi_client();
    return !client || !GetWindow(client, GW_CHILD);
}

bool fits(const char* path) { return str_length(path) < MRU_PATH_FIELD; }

// Puts the path first, dropping the last of four; equal paths are not looked for.
void push_front(RecentFileRecord& r, const char* path) {
    if (r.count >= MRU_MAX_FILES) r.count = MRU_MAX_FILES - 1;
    for (int i = r.count; i > 0; --i) std::memcpy(r.paths[i], r.paths[i - 1], MRU_PATH_FIELD);
    str_copy_n(r.paths[0], path, MRU_PATH_FIELD - 1);
    r.paths[0][MRU_PATH_FIELD - 1] = 0;
    ++r.count;
}

void remove_path(RecentFileRecord& r, const char* path) {
    for (int i = 0; i < r.count; ++i) {
        if (std::strcmp(r.paths[i], path) != 0) continue;
        for (int j = i; j + 1 < r.count; ++j) std::memcpy(r.paths[j], r.paths[j + 1], MRU_PATH_FIELD);
        --r.count;
        std::memset(r.paths[r.count], 0, MRU_PATH_FIELD);
        return;
    }
}

void make_key(char* key, const char* prefix, int n) { std::snprintf(key, kKeyField, kKeyFormat, prefix ? prefix : "", n); }

// Rebuilds the recent-file items of the menu from the current record.
void rebuild_items(HWND window, HMENU menu) {
    const RecentFileRecord* r = g_current;
    if (!r || !menu) return;
    int file_pos = 0;
    const HWND client = mdi_client();
    // A maximised document's system menu takes the first place of the menu bar.
    if (window != app_frame_window() && client && (GetWindowLongA(client, GWL_STYLE) & WS_MAXIMIZE)) file_pos = 1;
    const HMENU file = GetSubMenu(menu, file_pos);
    if (!file) return;
    const int n = GetMenuItemCount(file);
    int last = n - 1;
    int k = 0;
    for (int pos = 0; pos <= n - 2; ++pos) {
        const UINT id = GetMenuItemID(file, pos);
        if (id >= MRU_FIRST_COMMAND && id < MRU_FIRST_COMMAND + MRU_MAX_FILES) ++k;
    }
    char item[MRU_PATH_FIELD + 8];
    auto text_of = [&](int i) {
        std::snprintf(item, sizeof item, kItemFormat, i + 1, r->paths[i]);
        return item;
    };
    for (int i = 0; i < std::min(r->count, k); ++i)
        ModifyMenuA(file, static_cast<UINT>(MRU_FIRST_COMMAND + i), MF_BYCOMMAND | MF_STRING,
                    static_cast<UINT_PTR>(MRU_FIRST_COMMAND + i), text_of(i));
    if (r->count > k) {
        if (k == 0)
            InsertMenuA(file, static_cast<UINT>(last), MF_BYPOSITION | MF_SEPARATOR, 0, nullptr);
        else
            --last;
        for (int i = k; i < r->count; ++i, ++last)
            InsertMenuA(file, static_cast<UINT>(last), MF_BYPOSITION | MF_STRING,
                        static_cast<UINT_PTR>(MRU_FIRST_COMMAND + i), text_of(i));
    } else if (r->count < k) {
        for (int i = r->count; i < k; ++i) DeleteMenu(file, static_cast<UINT>(MRU_FIRST_COMMAND + i), MF_BYCOMMAND);
        // An emptied list takes its separator along: it stands just before the last item.
        const int left = GetMenuItemCount(file);
        if (r->count == 0 && left >= 2 && (GetMenuState(file, static_cast<UINT>(left - 2), MF_BYPOSITION) & MF_SEPARATOR))
            DeleteMenu(file, static_cast<UINT>(left - 2), MF_BYPOSITION);
    }
    if (window) DrawMenuBar(window);
}

}  // namespace

RecentFileRecord* mru_current() { return g_current; }

int mru_lists_create() {
    if (!g_records) g_records = list_create(sizeof(RecentFileRecord), 0, 0);
    if (!g_records) return 0;
    FrameServices services = frame_services();
    services.mru_refresh_menu = mru_refresh_menu;
    hooks_install_frame_services(&services);
    return 1;
}

int mru_lists_free() {
    if (!g_records) return 0;
    list_destroy(g_records);
    g_records = nullptr;
    g_current = nullptr;
    return 1;
}

RecentFileRecord* mru_find_for_window(HWND window) {
    g_current = nullptr;
    if (!window || !g_records) return nullptr;
    const bool frame_without_document = no_document_open() && window == app_frame_window();
    char name[kClassNameRead + 1];
    read_class_name(window, name);
    const int n = list_count(g_records);
    const bool backwards = kbd_shift_down() != 0;
    for (int step = 0; step < n; ++step) {
        RecentFileRecord* r = record_at(backwards ? n - 1 - step : step);
        if (frame_without_document || std::strcmp(r->class_name, name) == 0) return g_current = r;
    }
    return nullptr;
}

RecentFileRecord* mru_find_for_class(const char* class_name) {
    g_current = nullptr;
    if (!class_name) return nullptr;
    for (int i = 0; i < list_count(g_records); ++i)
        if (std::strcmp(record_at(i)->class_name, class_name) == 0) return g_current = record_at(i);
    return nullptr;
}

int mru_add_class(const char* class_name) {
    if (!class_name || !g_records) return 0;
    RecentFileRecord r{};
    str_copy_n(r.class_name, class_name, MRU_CLASS_FIELD - 1);
    return list_append(g_records, &r) ? 1 : 0;
}

int mru_add_path(HWND window, const char* path, int refresh) {
    if (!path || !fits(path)) return 0;
    RecentFileRecord* r = mru_find_for_window(window);
    if (!r) {
        char name[kClassNameRead + 1];
        if (!window || !read_class_name(window, name) || !mru_add_class(name)) return 0;
        if (!(r = mru_find_for_window(window))) return 0;
    }
    remove_path(*r, path);
    push_front(*r, path);
    if (refresh) rebuild_items(window, win_menu_of(window));
    return 1;
}

namespace {

int copy_path(const RecentFileRecord* r, int command, char* out) {
    out[0] = 0;
    const int i = command - MRU_FIRST_COMMAND;
    if (!r || i < 0 || i >= r->count || !r->paths[i][0]) return 0;
    str_copy(out, r->paths[i]);
    return 1;
}

}  // namespace

int mru_path_for_window(HWND window, int command, char* out) {
    if (!window || !out) return 0;
    return copy_path(mru_find_for_window(window), command, out);
}

int mru_path_for_class(HWND window, int command, const char* class_name, char* out) {
    if (!window || !class_name || !out) return 0;
    return copy_path(mru_find_for_class(class_name), command, out);
}

int mru_refresh_menu(HWND window, HMENU menu) {
    if (!mru_find_for_window(window)) return 0;
    rebuild_items(window, menu ? menu : win_menu_of(window));
    return 1;
}

int mru_refresh_menu_for_class(HWND window, HMENU menu, const char* class_name) {
    if (!mru_find_for_class(class_name)) return 0;
    rebuild_items(window, menu ? menu : win_menu_of(window));
    return 1;
}

int mru_save(HWND window, const char* key_prefix) {
    const RecentFileRecord* r = mru_find_for_window(window);
    if (!r) return 0;
    char key[kKeyField];
    for (int i = 0; i < r->count; ++i) {
        make_key(key, key_prefix, i + 1);
        settings_set_string(key, r->paths[i]);
    }
    return 1;
}

int mru_load_for_window(HWND window, const char* key_prefix) {
    if (!window || !g_records || mru_find_for_window(window)) return 0;
    char key[kKeyField];
    char path[MRU_PATH_FIELD + 1];
    for (int n = MRU_MAX_FILES; n >= 1; --n) {
        make_key(key, key_prefix, n);
        settings_get_string(key, path, sizeof path, "");
        if (path[0]) mru_add_path(window, path, 0);
    }
    return 1;
}

int mru_load_for_class(const char* class_name, const char* key_prefix) {
    if (!class_name || !g_records || mru_find_for_class(class_name)) return 0;
    if (!mru_add_class(class_name)) return 0;
    RecentFileRecord* r = mru_find_for_class(class_name);
    if (!r) return 0;
    char key[kKeyField];
    char path[MRU_PATH_FIELD + 1];
    for (int n = MRU_MAX_FILES; n >= 1; --n) {
        make_key(key, key_prefix, n);
        settings_get_string(key, path, sizeof path, "");
        if (path[0] && fits(path)) push_front(*r, path);
    }
    return 1;
}
