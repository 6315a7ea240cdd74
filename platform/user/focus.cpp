// Keyboard focus and the active window (no windows exist yet: nothing has the focus).
#include "platform/user/user.h"

HWND GetFocus() { return 0; }
HWND SetFocus(HWND) { return 0; }
HWND GetActiveWindow() { return 0; }
