// The program's start-up and its one top-level window, of class "KuvKqlEdt".
//
// The start refuses a second copy, opens the fonts, registers the control classes, the main
// window's class, the graph editor's view class and its built-in symbol classes, and creates the
// main window: menu and accelerators 131, a status bar (setting ShowStatBar), the saved position
// (WindowLeft, WindowTop, WindowRight, WindowBottom) and a fixed picture of the program's bitmap
// and two metafiles. With a command line the window stays hidden and batch mode runs the
// generator it names (cmdline.h); the program then ends with the batch run's exit code.
#pragma once

#include "platform/types.h"

struct EventRecord;
struct FrameRecord;
struct HandlerTable;

inline constexpr char APP_MAIN_CLASS[] = "KuvKqlEdt";
inline constexpr UINT APP_MENU = 131;         // menu, accelerators and icon
inline constexpr int APP_MESSAGE_COUCOU = 1234;  // shows the "coucou" box

// Installs the application hooks (the init hook is shell_init) and the graph editor's hooks.
// Called once before the framework's WinMain.
void shell_install();
// The init hook: 1 to run the message loop, 0 to end.
int shell_init(HINSTANCE instance, const char* command_line);
int shell_exit(HWND window);

void app_set_show_state(int show);
int app_register_main_class(HINSTANCE instance);
HandlerTable* app_fill_main_handlers(HWND window);
HWND app_create_main_window(HWND parent);
int app_install_menu(FrameRecord* record, HWND window, UINT menu, UINT accelerators);
int app_save_window_position(HWND window);

int app_on_create(HWND window, EventRecord* event);
int app_on_destroy(HWND window, EventRecord* event);
int app_on_close(HWND window, EventRecord* event);
int app_on_erase_background(HWND window, EventRecord* event);
int app_on_paint(HWND window, EventRecord* event);
int app_on_size(HWND window, EventRecord* event);
int app_on_other_message(HWND window, EventRecord* event);
