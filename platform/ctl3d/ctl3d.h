// The 3-D control library's entry points as the framework's 3-D look calls them (register,
// automatic subclassing of dialog controls, unregister, system-colour change). The controls of
// this layer have one look only: the calls are recorded and answer success.
#pragma once

#include "platform/types.h"

BOOL Ctl3dRegister(HINSTANCE instance);      // ordinal 12
BOOL Ctl3dAutoSubclass(HINSTANCE instance);  // ordinal 16
BOOL Ctl3dUnregister(HINSTANCE instance);    // ordinal 13
BOOL Ctl3dColorChange();                     // ordinal 6

// Tests: how often each entry point was called, and whether the program is registered now.
struct Ctl3dCalls {
    int registered = 0;
    int auto_subclassed = 0;
    int unregistered = 0;
    int colour_changes = 0;
    bool is_registered = false;
};
const Ctl3dCalls& ctl3d_calls();
void ctl3d_reset_calls();
