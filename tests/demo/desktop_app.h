// A desk-top framework program: the desk-top frame with its toolbar and status bar, documents as
// MDI children, recent files kept in the settings, a help mode for the toolbar. Shared by the
// scripted demo (desktop.cpp) and the screenshot program.
#pragma once

#include "platform/types.h"

// Document titles that ask before they close ("Draft" refuses when the answer is no).
inline constexpr char DESKTOP_DRAFT[] = "Draft";

// Registers the desk-top frame's resources (menu and accelerators 32111, help strings; the toolbar
// bitmaps are the program's) and installs the application's hooks. Call before app_main or desktop_start.
void desktop_install();
// The init hook: the classes, the desk-top frame and the recent files of the settings. 1/0.
int desktop_start(HINSTANCE instance, const char* command_line);
// A new document window with that title.
HWND desktop_open_document(const char* title);
HWND desktop_frame();
