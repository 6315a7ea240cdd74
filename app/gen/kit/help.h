// The help file at a context: what a generator dialog's Help button and the main window's help
// commands show.
#pragma once

#include "platform/types.h"

// WinHelp on the help file (the setting HelpFile, default string 5200) at the context. 1.
int shell_show_help(HWND owner, int context);
