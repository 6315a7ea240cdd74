// Shared set-up of the window-system tests: a clean window system, an empty script, and an
// exhaustion handler that throws instead of ending the program.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/script/script.h"
#include "platform/user/backend.h"
#include "platform/user/user.h"

struct ScriptExhausted {
    std::string what;
};

inline void throw_exhausted(const char* what) { throw ScriptExhausted{what ? what : ""}; }

class UserTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform_user_reset();
        script_clear();
        script_clear_log_lines();
        old_handler_ = script_set_exhausted_handler(throw_exhausted);
    }
    void TearDown() override {
        platform_user_reset();
        script_clear();
        script_set_exhausted_handler(old_handler_);
    }
    // Runs the message loop until WM_QUIT; answers the quit code.
    static int run_loop(HWND dialog_nav = 0, HACCEL accel = 0, HWND accel_window = 0) {
        MSG m;
        while (GetMessageA(&m, 0, 0, 0)) {
            if (dialog_nav && IsDialogMessageA(dialog_nav, &m)) continue;
            if (accel && TranslateAcceleratorA(accel_window, accel, &m)) continue;
            TranslateMessage(&m);
            DispatchMessageA(&m);
        }
        return static_cast<int>(m.wParam);
    }

private:
    ScriptExhaustedHandler old_handler_ = nullptr;
};

// Registers a plain window class with the given procedure.
inline void register_test_class(const char* name, WNDPROC proc, int cls_extra = 0, int wnd_extra = 0) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = proc;
    wc.cbClsExtra = cls_extra;
    wc.cbWndExtra = wnd_extra;
    wc.lpszClassName = name;
    wc.hCursor = LoadCursorA(0, IDC_ARROW);
    RegisterClassA(&wc);
}

// Pushes an event of the left mouse button (a press, a move or a let-go at a screen point) into
// the headless back end, to be taken when the queue is next empty.
inline void push_mouse(user::InputEvent::Kind kind, POINT at) {
    user::InputEvent e;
    e.kind = kind;
    e.point = at;
    e.button = 1;
    user::headless_push_event(e);
}

// A shown frame of frame_class holding an MDI client at its top-left corner that may show both
// scroll bars, and in it one shown child of child_class at child (x, y, width, height).
struct MdiWindows {
    HWND frame = 0, client = 0, child = 0;
};
inline MdiWindows make_mdi_windows(const char* frame_class, SIZE frame, SIZE client, const char* child_class, RECT child) {
    MdiWindows w;
    w.frame = CreateWindowExA(0, frame_class, "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, frame.cx, frame.cy, 0, 0, 0, nullptr);
    CLIENTCREATESTRUCT ccs{0, 100};
    w.client = CreateWindowExA(0, "MDICLIENT", nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_HSCROLL | WS_VSCROLL, 0, 0,
                               client.cx, client.cy, w.frame, 0, 0, &ccs);
    MDICREATESTRUCTA mcs{child_class, "Child", 0, child.left, child.top, child.right, child.bottom, WS_VISIBLE, 0};
    w.child = static_cast<HWND>(SendMessageA(w.client, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&mcs)));
    return w;
}

// Sends every message waiting in the queue.
inline void pump() {
    MSG m;
    while (PeekMessageA(&m, 0, 0, 0, PM_REMOVE)) {
        TranslateMessage(&m);
        DispatchMessageA(&m);
    }
}

// Answers WM_PAINT by filling the whole client area with one colour.
inline void paint_client_solid(HWND w, COLORREF colour) {
    PAINTSTRUCT ps;
    const HDC dc = BeginPaint(w, &ps);
    RECT c;
    GetClientRect(w, &c);
    const HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &c, brush);
    DeleteObject(brush);
    EndPaint(w, &ps);
}

// A pixel of a window's client area, read back through a window DC.
inline COLORREF client_pixel(HWND w, int x, int y) {
    const HDC dc = GetDC(w);
    const COLORREF c = GetPixel(dc, x, y);
    ReleaseDC(w, dc);
    return c;
}
