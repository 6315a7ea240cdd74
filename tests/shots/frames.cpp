// Screenshots of the desk-top frame (toolbar, status bar and three documents, cascaded and tiled)
// and of a text view with a selection across lines.
// argv[1]: the output folder.
#include <string>

#include "demo/desktop_app.h"
#include "framework/base/appval.h"
#include "framework/window/mdi.h"
#include "framework/window/statusbar.h"
#include "framework/window/textview.h"
#include "framework/window/winmain.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/kernel.h"
#include "platform/user/user.h"
#include "shots/shot.h"

using shot::shoot;

int main(int argc, char** argv) {
    const std::string out = argc > 1 ? argv[1] : ".";
    desktop_install();
    const HINSTANCE instance = GetModuleHandleA(nullptr);
    if (!app_startup(instance, 0, "", SW_SHOWDEFAULT) || !desktop_start(instance, "")) return 1;
    const HWND frame = desktop_frame();
    ShowWindow(frame, SW_RESTORE);
    MoveWindow(frame, 0, 0, 800, 560, TRUE);
    for (const char* title : {"Draft", "/models/one.pdm", "/models/two.pdm"}) desktop_open_document(title);
    SendMessageA(frame, WM_COMMAND, MDI_CMD_CASCADE, 0);
    statusbar_set_text(statusbar_current(), "Opens a document", 0);
    bool ok = shoot(frame, out + "/frames_desktop_cascade.png");
    SendMessageA(frame, WM_COMMAND, MDI_CMD_TILE, 0);
    statusbar_set_text(statusbar_current(), "Three documents tiled", 0);
    ok = shoot(frame, out + "/frames_desktop_tiled.png") && ok;
    DestroyWindow(frame);

    // A text view inside a plain window, focused, with a selection from the second line into the
    // fourth; a tab in the third line.
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = instance;
    wc.hbrBackground = static_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = "ShotParent";
    RegisterClassA(&wc);
    const HWND parent = CreateWindowA("ShotParent", "Text view", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 360, 200, 0, 0,
                                      instance, nullptr);
    textview_register_class(instance);
    const HWND view = CreateWindowA(TEXTVIEW_CLASS, "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL, 8, 8, 320, 140,
                                    parent, 0, instance, nullptr);
    textview_insert(view, "First line\r\nSecond line of the text\r\nTab\there\r\nFourth line\r\nLast", 0);
    SetFocus(view);
    textview_set_selection(view, 19, 45);
    ok = shoot(parent, out + "/frames_textview.png") && ok;
    DestroyWindow(parent);
    return ok ? 0 : 1;
}
