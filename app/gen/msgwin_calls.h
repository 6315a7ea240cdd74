// The calls of the Messages window that the generators make. The window itself belongs to the
// window framework; these are its entry points as the generators use them.
#pragma once

#include "platform/types.h"

// Empties the Messages window.
void msgwin_clear();
// Opens the window when needed and appends the expanded string resource as a new line; 1/0.
int msgwin_show_string(HWND owner, UINT string_id);
// Opens the window when needed and appends the text as a new line; 1, 0 for a null text.
int msgwin_show_text(HWND owner, const char* text);
