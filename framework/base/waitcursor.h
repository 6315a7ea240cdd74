// The wait cursor for the length of a scope: shown when made, the previous cursor put back when it
// goes (also on every early return of the work it covers).
#pragma once

#include "platform/user/user.h"

class WaitCursor {
public:
    WaitCursor() : previous_(SetCursor(LoadCursorA(0, IDC_WAIT))) {}
    ~WaitCursor() { SetCursor(previous_); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    HCURSOR previous_;
};
