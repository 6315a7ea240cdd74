// What the screenshot programs share: emptying the message queue and saving a window's picture.
#pragma once

#include <string>

#include "platform/gdi/gdi.h"
#include "platform/user/user.h"

inline void shots_pump() {
    MSG m;
    while (PeekMessageA(&m, 0, 0, 0, PM_REMOVE)) {
        TranslateMessage(&m);
        DispatchMessageA(&m);
    }
}

// The whole window, frame included, after the pending messages and a repaint.
inline bool shots_save(HWND window, const std::string& path) {
    shots_pump();
    RedrawWindow(window, nullptr, 0, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    shots_pump();
    const HDC dc = GetWindowDC(window);
    const bool ok = gdi_save_dc_image(dc, path);
    ReleaseDC(window, dc);
    return ok;
}
