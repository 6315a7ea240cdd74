// What the screenshot programs share: letting the windows take their waiting messages, and
// writing a window, frame included, into a PNG file.
#pragma once

#include <cstdio>
#include <string>

#include "platform/gdi/gdi.h"
#include "platform/user/user.h"

namespace shot {

inline void pump() {
    MSG m;
    while (PeekMessageA(&m, 0, 0, 0, PM_REMOVE)) {
        TranslateMessage(&m);
        DispatchMessageA(&m);
    }
}

// The window as it looks once it has painted; true when the file was written.
inline bool shoot(HWND window, const std::string& path) {
    pump();
    UpdateWindow(window);
    const HDC dc = GetWindowDC(window);
    const bool ok = gdi_save_dc_image(dc, path);
    ReleaseDC(window, dc);
    return ok;
}

// shoot, with a line on standard output saying whether the file was written.
inline bool shoot_and_report(HWND window, const std::string& path) {
    const bool ok = shoot(window, path);
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", path.c_str());
    return ok;
}

// Takes the picture of the dialog that runs modally 50 ms from now, then cancels it; *ok turns
// false when no picture was written.
inline void shoot_next_dialog(const std::string& path, bool* ok) {
    static std::string pending;
    static bool* result = nullptr;
    pending = path;
    result = ok;
    SetTimer(0, 0, 50, [](HWND, UINT, UINT_PTR id, DWORD) {
        KillTimer(0, id);
        const HWND dialog = GetActiveWindow();
        const bool written = dialog && shoot(dialog, pending);
        if (result && !written) *result = false;
        if (dialog) PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    });
}

}  // namespace shot
