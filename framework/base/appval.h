// Program-wide values of the window framework: the instance, the show command, the main window
// with its accelerator table, the running and closing flags, the MDI client and the open Messages
// window. All are zero when the program starts.
#pragma once

#include "platform/types.h"

HINSTANCE app_instance();
int app_show_command();
// Nothing for a null window; else the window becomes the main window and the table (or null) the
// one the message loop translates with for it.
void app_set_accelerators(HWND window, HACCEL table);
HWND app_main_window();
HACCEL app_main_accelerators();
int app_is_running();
int app_is_closing();
void app_set_closing(int flag);
HWND mdi_client();
HWND msgwin_window();

// Setters for the parts of the framework that own these values: the start-up keeps the instance
// and the show command and clears the accelerator table, WinMain sets the running flag, the frame
// services the MDI client and the Messages window its own handle while it is open.
void app_set_instance(HINSTANCE instance);
void app_set_show_command(int show);
void app_clear_accelerators();
void app_set_running(int flag);
void mdi_set_client(HWND client);
void msgwin_set_window(HWND window);
