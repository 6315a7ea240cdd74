// The program's entry, the framework start-up and the one message loop.
//
// WinMain runs the framework start-up, hands over to the application's init hook (app_init,
// framework/window/hooks.h), then pumps messages until the quit message arrives; the quit
// message's value is the exit code. The program-wide values that the start-up sets and the loop
// reads (instance, show command, main window and its accelerators, running flag, MDI client,
// Messages window) are those of framework/base/appval.h.
#pragma once

#include "platform/types.h"

// The class of the framework's desk-top frame: "KuvDeskTop", a slash and string 20014.
inline constexpr int DESK_CLASS_NAME_MAX = 79;

// WinMain: the program's exit code. A refused start answers 0 at once; an init hook that fails is
// followed by the exit hook (null window) and a posted quit message, exit code 0.
int app_win_main(HINSTANCE instance, HINSTANCE previous, const char* command_line, int show);
// 1 to go on, 0 to end: keeps the instance and the show command, clears the main accelerators,
// sets @MODEL, @PROG and @VERSION from strings 20005, 20002 and 20011, refuses the start when a
// desk-top frame of the product family runs (that window is restored and raised), then always
// reads the display metrics and sets the printer defaults.
int app_startup(HINSTANCE instance, HINSTANCE previous, const char* command_line, int show);
// Runs until the quit message and answers its wParam. Each message goes first to the open
// Messages window's dialog navigation, then to the MDI system accelerators (when an MDI client
// existed when the loop began), then to the main window's accelerators; otherwise it is
// translated and dispatched.
int app_message_loop();
// 0 for a null buffer (of at least 80 bytes); else writes the desk-top class name (without the
// slash and suffix when string 20014 is missing), 1.
int desk_class_name(char* buffer);
// The parent of the MDI client when there is one, else the main window.
HWND app_frame_window();
HMENU app_frame_menu();
void app_redraw_menu_bar();

// The Linux entry: reads the input script and log named by the environment (MVQLK_SCRIPT,
// MVQLK_LOG), joins the arguments after the program name into the command line (an argument
// holding blanks is put in double quotes) and runs app_win_main with the program's instance and
// the default show command. The program registers its resources before calling it.
int app_main(int argc, char** argv);
