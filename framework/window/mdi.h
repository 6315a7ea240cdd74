// MDI: the client window of a frame, the Window-menu commands (tile, cascade, arrange, close
// all), and the hand-over of menu, accelerators, recent files and toolbar when a document window
// (an MDI child) is activated or deactivated. The client is kept as the program's MDI client
// (framework/base/appval.h).
#pragma once

#include "platform/types.h"

struct EventRecord;

// Window-menu command ids; the client numbers the children's items from MDI_FIRST_CHILD.
inline constexpr UINT MDI_CMD_TILE = 21302;
inline constexpr UINT MDI_CMD_CASCADE = 21303;
inline constexpr UINT MDI_CMD_ARRANGE = 21304;
inline constexpr UINT MDI_CMD_CLOSE_ALL = 21305;
inline constexpr UINT MDI_CMD_EXIT = 21306;
inline constexpr UINT MDI_FIRST_CHILD = 21310;

// A visible "MDICLIENT" child of the frame (clipped children, both scroll bars, id 1, no title)
// listing the children in the frame record's window-list menu; null when it cannot be made.
HWND mdi_create_client(HWND frame);
int mdi_is_frame(HWND window);  // 1 when the window is the MDI client's parent
int mdi_is_child(HWND window);  // 1 when the window's parent is the MDI client
// The Window-menu commands; 1 when handled, else 0 after passing the command to the active child.
int mdi_frame_command(HWND frame, EventRecord* event);
// Sends the frame the close-all command; 0 when no child is left, else the closing flag is
// cleared and 1 answered.
int mdi_close_all(HWND frame);
// One step of the close-all walk: 0 stops it (the child refused to close), 1 goes on.
int mdi_close_child(HWND window);
// The hand-over on activation and deactivation of a child (WM_MDIACTIVATE); 1.
int mdi_on_activate(HWND child, EventRecord* event);
// Puts the MDI, status-bar and recent-file services into the window procedure's frame services.
void mdi_install_services();
