#include "platform/ctl3d/ctl3d.h"

namespace {
Ctl3dCalls g_calls;
}

BOOL Ctl3dRegister(HINSTANCE) {
    ++g_calls.registered;
    g_calls.is_registered = true;
    return TRUE;
}

BOOL Ctl3dAutoSubclass(HINSTANCE) {
    ++g_calls.auto_subclassed;
    return TRUE;
}

BOOL Ctl3dUnregister(HINSTANCE) {
    ++g_calls.unregistered;
    g_calls.is_registered = false;
    return TRUE;
}

BOOL Ctl3dColorChange() {
    ++g_calls.colour_changes;
    return TRUE;
}

const Ctl3dCalls& ctl3d_calls() { return g_calls; }

void ctl3d_reset_calls() { g_calls = Ctl3dCalls{}; }
