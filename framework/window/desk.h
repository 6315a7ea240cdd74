// The desk-top frame: a maximised MDI frame window over the whole screen, with the menu and
// accelerators 32111, a toolbar and a status bar (settings ShowToolBar and ShowStatBar, both on
// by default) above and below an MDI client whose children are the documents. Its class name is
// desk_class_name (framework/window/winmain.h). The file, edit and help commands go to the
// application's hooks; the Window-menu commands to the MDI services.
#pragma once

#include "platform/types.h"

struct EventRecord;
struct HandlerTable;

inline constexpr UINT DESK_RESOURCE = 32111;  // menu and accelerators
inline constexpr UINT DESK_ICON = 20001;
inline constexpr UINT DESK_TITLE_STRING = 20012;
inline constexpr char DESK_DEFAULT_TITLE[] = "KUV*Morvanta";

int desk_register_class();
// The desk-top window, shown maximised and painted, its system menu extended with the
// accessories; null when it cannot be made.
HWND desk_create(HINSTANCE instance);
HandlerTable* desk_handlers(HWND window);
int desk_on_create(HWND window, EventRecord* event);
int desk_on_close(HWND window, EventRecord* event);
int desk_on_destroy(HWND window, EventRecord* event);
int desk_on_size(HWND window, EventRecord* event);
int desk_on_command(HWND window, EventRecord* event);
