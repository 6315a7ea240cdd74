// Menus picked with the mouse and the keyboard (menutrack.cpp).
#pragma once

#include "platform/user/user.h"

namespace user {

// Opens the menu bar of a window at the title under a screen point, or (mnemonic not 0) at the
// title with that mnemonic, and tracks it until an item is picked (WM_COMMAND is posted) or the
// menu is closed.
void menu_track_bar(HWND window, POINT screen, int mnemonic);
// Opens the system menu of a window below its system-menu box; a pick posts WM_SYSCOMMAND.
void menu_track_system(HWND window);
// Shows a popup menu with its top-left corner at a screen point and tracks it; answers the
// command picked, 0 for none. notify: the owner gets WM_ENTERMENULOOP and WM_EXITMENULOOP.
UINT menu_track_popup(HMENU menu, HWND owner, POINT at, bool system, bool notify);

}  // namespace user
