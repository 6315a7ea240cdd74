// Menus of the framework.
//
// Menus come from the program's resources through a small cache: a menu is loaded once per name
// and counted, so several windows can share it, and destroyed when its last user releases it.
// While a menu is loaded, items whose text starts "#bmp " become bitmap items. The module also
// puts the list of Windows accessories into a frame's system menu and starts or activates an
// accessory when one is picked, and offers check and enable operations by command id.
#pragma once

#include "platform/types.h"

// Accessories of the system menu: command ids 21001 to 21007; item k has the text string 20400 + k,
// is recognised by the window class string (id - 591) and started as the program string (id - 581).
inline constexpr int MENU_ACCESSORY_FIRST = 21001;
inline constexpr int MENU_ACCESSORY_LAST = 21007;

inline constexpr int MENU_NAME_FIELD = 24;  // cached names of up to 23 characters

// The menu of the name (a text whose first character is a digit names the resource number it
// spells). A cached menu has its count raised; a new one is loaded, its bitmap items converted and
// cached with count 1. Null for a null name or a missing resource (nothing is cached then).
HMENU menu_load(const char* name);
HMENU menu_load_by_id(UINT id);
// 0 for null; else 1: a cached menu's count goes down and it is destroyed (its row removed) at 0;
// a menu that is not in the cache is destroyed at once.
int menu_release(HMENU menu);
// The number of users of a cached menu; 0 for a menu that is not in the cache.
int menu_cache_count(HMENU menu);
// Converts the "#bmp NAME" items of the menu and of all its submenus into bitmap items of the
// bitmap cache (the item stays a text item when the bitmap is missing). 1.
int menu_convert_bitmap_items(HMENU menu);
// Appends a separator and the seven accessories to the window's system menu. 1.
int menu_extend_system_menu(HWND window);
// 0 for an id outside 21001 to 21007; else starts the accessory or activates its running copy; 1.
int menu_run_accessory(HWND window, UINT command);

// The checked bit (8) of the item, or 0; 0 for a null menu.
UINT menu_is_checked(HMENU menu, UINT command);
void menu_check(HMENU menu, UINT command);
void menu_uncheck(HMENU menu, UINT command);
void menu_toggle_check(HMENU menu, UINT command);
void menu_enable(HMENU menu, UINT command);
void menu_gray(HMENU menu, UINT command);  // disabled and grey

// Copies the source's submenu at the source position into the target at the target position,
// keeping the order: as one new popup titled with the source item's text (with the as-popup
// flag), or item by item. 0 when a menu is null or there is no submenu at that position; else 1.
int menu_copy_submenu(HMENU target, HMENU source, int source_pos, int target_pos, int as_popup);
// Deletes every item, from the last to the first.
void menu_clear(HMENU menu);
