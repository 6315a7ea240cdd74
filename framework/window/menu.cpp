// Menus: the counted menu cache, bitmap items, the accessories of the system menu, check and
// enable by command id, and submenu copies.
#include "framework/window/menu.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "framework/base/appval.h"
#include "framework/base/extprog.h"
#include "framework/base/list.h"
#include "framework/base/str.h"
#include "framework/draw/bitmap.h"
#include "platform/kernel/resource.h"
#include "platform/user/user.h"

namespace {

struct MenuCacheRow {
    char name[MENU_NAME_FIELD];
    HMENU menu;
    std::int16_t count;
};

List* g_cache = nullptr;  // made on the first load, destroyed when its last row goes

constexpr int kItemTextMax = 127;
constexpr int kAccessoryTextMax = 254;
constexpr int kAccessoryClassMax = 39;
constexpr int kAccessoryProgramMax = 19;
constexpr char kBitmapMarker[] = "#bmp ";
constexpr int kBitmapMarkerLength = static_cast<int>(sizeof kBitmapMarker) - 1;

MenuCacheRow* find_row_by_name(const char* name) {
    for (int i = 0; i < list_count(g_cache); ++i) {
        auto* row = static_cast<MenuCacheRow*>(list_at(g_cache, i));
        if (std::strcmp(row->name, name) == 0) return row;
    }
    return nullptr;
}

int find_row_by_menu(HMENU menu) {
    for (int i = 0; i < list_count(g_cache); ++i)
        if (static_cast<MenuCacheRow*>(list_at(g_cache, i))->menu == menu) return i;
    return -1;
}

// A name whose first character is a digit is the resource number it spells.
HMENU load_resource_menu(const char* name) {
    if (name[0] >= '0' && name[0] <= '9')
        return LoadMenuA(app_instance(), MAKEINTRESOURCE(static_cast<UINT>(std::atoi(name))));
    return LoadMenuA(app_instance(), name);
}

// The states that a copied plain item keeps (bitmap and owner-drawn items have no text to copy).
constexpr UINT kCopiedStates =
    MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_SEPARATOR | MF_MENUBARBREAK | MF_MENUBREAK;

// Copies every item of the submenu, last to first, to the position of dest.
void copy_items(HMENU dest, UINT dest_pos, HMENU sub) {
    for (int i = GetMenuItemCount(sub) - 1; i >= 0; --i) {
        const UINT pos = static_cast<UINT>(i);
        const UINT state = GetMenuState(sub, pos, MF_BYPOSITION);
        if (state != 0xFFFFFFFFu && (state & MF_POPUP)) {
            menu_copy_submenu(dest, sub, i, static_cast<int>(dest_pos), 1);
            continue;
        }
        char text[kItemTextMax + 1] = {};
        GetMenuStringA(sub, pos, text, sizeof text, MF_BYPOSITION);
        InsertMenuA(dest, dest_pos, MF_BYPOSITION | (state & kCopiedStates), GetMenuItemID(sub, i), text);
    }
}

}  // namespace

// ---- The cache ----------------------------------------------------------------------------------

HMENU menu_load(const char* name) {
    if (!name) return 0;
    if (MenuCacheRow* row = find_row_by_name(name)) {
        ++row->count;
        return row->menu;
    }
    const HMENU menu = load_resource_menu(name);
    if (!menu) return 0;
    menu_convert_bitmap_items(menu);
    if (!g_cache) g_cache = list_create(sizeof(MenuCacheRow), 1, 1);
    MenuCacheRow row{};
    str_copy_n(row.name, name, MENU_NAME_FIELD - 1);
    row.menu = menu;
    row.count = 1;
    list_append(g_cache, &row);  // without a row the menu is released like an uncached one
    return menu;
}

HMENU menu_load_by_id(UINT id) {
    char name[12];
    std::snprintf(name, sizeof name, "%u", id);
    return menu_load(name);
}

int menu_release(HMENU menu) {
    if (!menu) return 0;
    const int index = find_row_by_menu(menu);
    if (index < 0) {
        DestroyMenu(menu);
        return 1;
    }
    auto* row = static_cast<MenuCacheRow*>(list_at(g_cache, index));
    if (--row->count > 0) return 1;
    DestroyMenu(menu);
    list_remove_at(g_cache, index);
    if (list_count(g_cache) == 0) {
        list_destroy(g_cache);
        g_cache = nullptr;
    }
    return 1;
}

int menu_cache_count(HMENU menu) {
    const int index = find_row_by_menu(menu);
    return index < 0 ? 0 : static_cast<MenuCacheRow*>(list_at(g_cache, index))->count;
}

// ---- Bitmap items -------------------------------------------------------------------------------

int menu_convert_bitmap_items(HMENU menu) {
    for (int i = GetMenuItemCount(menu) - 1; i >= 0; --i) {
        const UINT pos = static_cast<UINT>(i);
        const UINT state = GetMenuState(menu, pos, MF_BYPOSITION);
        const UINT id = GetMenuItemID(menu, i);
        char text[kItemTextMax + 1] = {};
        GetMenuStringA(menu, pos, text, sizeof text, MF_BYPOSITION);
        if ((state & (MF_POPUP | MF_SEPARATOR)) || text[0] == 0) {
            if (const HMENU sub = GetSubMenu(menu, i)) menu_convert_bitmap_items(sub);
            continue;
        }
        if (str_compare_n_nocase(text, kBitmapMarker, kBitmapMarkerLength) != 0) continue;
        const HBITMAP bitmap = bmp_cache_get(text + kBitmapMarkerLength);
        if (!bitmap) continue;
        DeleteMenu(menu, pos, MF_BYPOSITION);
        InsertMenuA(menu, pos, MF_BYPOSITION | MF_BITMAP, id,
                    reinterpret_cast<LPCSTR>(static_cast<std::uintptr_t>(bitmap)));
    }
    return 1;
}

// ---- The system menu's accessories --------------------------------------------------------------

int menu_extend_system_menu(HWND window) {
    const HMENU sys = GetSystemMenu(window, FALSE);
    AppendMenuA(sys, MF_SEPARATOR, 0, nullptr);
    for (int k = 0; k <= MENU_ACCESSORY_LAST - MENU_ACCESSORY_FIRST; ++k) {
        char text[kAccessoryTextMax + 1] = {};
        LoadStringA(app_instance(), static_cast<UINT>(20400 + k), text, sizeof text);
        AppendMenuA(sys, MF_STRING, static_cast<UINT_PTR>(MENU_ACCESSORY_FIRST + k), text);
    }
    return 1;
}

int menu_run_accessory(HWND window, UINT command) {
    if (command < static_cast<UINT>(MENU_ACCESSORY_FIRST) || command > static_cast<UINT>(MENU_ACCESSORY_LAST))
        return 0;
    char window_class[kAccessoryClassMax + 1] = {};
    char program[kAccessoryProgramMax + 1] = {};
    LoadStringA(app_instance(), command - 591, window_class, sizeof window_class);
    LoadStringA(app_instance(), command - 581, program, sizeof program);
    prog_start(window, window_class, program, "");
    return 1;
}

// ---- Check and enable ---------------------------------------------------------------------------

UINT menu_is_checked(HMENU menu, UINT command) {
    if (!menu) return 0;
    const UINT state = GetMenuState(menu, command, MF_BYCOMMAND);
    return state == 0xFFFFFFFFu ? 0 : (state & MF_CHECKED);
}

void menu_check(HMENU menu, UINT command) {
    if (menu) CheckMenuItem(menu, command, MF_BYCOMMAND | MF_CHECKED);
}

void menu_uncheck(HMENU menu, UINT command) {
    if (menu) CheckMenuItem(menu, command, MF_BYCOMMAND | MF_UNCHECKED);
}

void menu_toggle_check(HMENU menu, UINT command) {
    if (menu_is_checked(menu, command))
        menu_uncheck(menu, command);
    else
        menu_check(menu, command);
}

void menu_enable(HMENU menu, UINT command) {
    if (menu) EnableMenuItem(menu, command, MF_BYCOMMAND | MF_ENABLED);
}

void menu_gray(HMENU menu, UINT command) {
    if (menu) EnableMenuItem(menu, command, MF_BYCOMMAND | MF_DISABLED | MF_GRAYED);
}

// ---- Copies -------------------------------------------------------------------------------------

int menu_copy_submenu(HMENU target, HMENU source, int source_pos, int target_pos, int as_popup) {
    if (!target || !source) return 0;
    const HMENU sub = GetSubMenu(source, source_pos);
    if (!sub) return 0;
    const UINT tpos = static_cast<UINT>(target_pos);
    if (!as_popup) {
        copy_items(target, tpos, sub);
        return 1;
    }
    char title[kItemTextMax + 1] = {};
    GetMenuStringA(source, static_cast<UINT>(source_pos), title, sizeof title, MF_BYPOSITION);
    const HMENU popup = CreatePopupMenu();
    copy_items(popup, 0, sub);
    InsertMenuA(target, tpos, MF_BYPOSITION | MF_POPUP, static_cast<UINT_PTR>(popup), title);
    return 1;
}

void menu_clear(HMENU menu) {
    for (int i = GetMenuItemCount(menu) - 1; i >= 0; --i) DeleteMenu(menu, static_cast<UINT>(i), MF_BYPOSITION);
}
