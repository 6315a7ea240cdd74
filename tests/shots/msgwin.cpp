// Screenshots of the Messages window with the lines of a generation run, and of the font dialog
// with Times New Roman 12 bold chosen and shown in its example (a stand-in view of the graph
// editor draws it). Usage: shots_msgwin <output folder>
#include <string>

#include "framework/base/appval.h"
#include "framework/draw/font.h"
#include "framework/window/bmpbtn.h"
#include "framework/window/fontdlg.h"
#include "framework/window/framectl.h"
#include "framework/window/msgwin.h"
#include "framework/window/support/test_view.h"
#include "framework/window/winmain.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/kernel.h"
#include "platform/user/user.h"
#include "resources/resources.h"
#include "shots/shot.h"

namespace {

using shot::shoot;

void select(HWND dialog, int list, const char* text) {
    const LRESULT i =
        SendDlgItemMessageA(dialog, list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text));
    SendDlgItemMessageA(dialog, list, LB_SETCURSEL, static_cast<WPARAM>(i), 0);
    SendMessageA(dialog, WM_COMMAND, static_cast<WPARAM>(list | (LBN_SELCHANGE << 16)), 0);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string out = argc > 1 ? argv[1] : ".";
    resources_install();
    const HINSTANCE instance = GetModuleHandleA(nullptr);
    if (!app_startup(instance, 0, "", SW_SHOWDEFAULT)) return 1;
    framectl_register_class(instance);
    bmpbtn_register_class(instance);
    test_view::install();
    view_register_class(instance);
    font_open(nullptr);

    const char* lines[] = {
        "Reading the model /models/orders.pdm",
        "Table CUSTOMER: 12 columns, 2 indexes",
        "Table ORDERS: 9 columns, 3 indexes",
        "Table ORDER_LINE: 7 columns, 1 index",
        "Reference ORDERS -> CUSTOMER: no index on CUST_ID",
        "Generation completed",
    };
    for (const char* line : lines) msgwin_show_text(0, line);
    const HWND messages = msgwin_window();
    MoveWindow(messages, 20, 20, 560, 260, TRUE);
    bool ok = shoot(messages, out + "/msgwin_messages.png");
    // At its smallest size the buttons keep to the right edge.
    MoveWindow(messages, 20, 20, 10, 10, TRUE);
    ok = shoot(messages, out + "/msgwin_messages_smallest.png") && ok;
    msgwin_close(0);

    const HWND fonts = CreateDialogParamA(instance, MAKEINTRESOURCE(FONTDLG_DIALOG), 0, fontdlg_proc, 0);
    if (!fonts) return 1;
    ShowWindow(fonts, SW_SHOW);
    select(fonts, FONTDLG_FACES, "Times New Roman");
    select(fonts, FONTDLG_SIZES, "12");
    SendMessageA(fonts, WM_COMMAND, FONTDLG_BOLD, 0);
    ok = shoot(fonts, out + "/msgwin_fontdlg.png") && ok;
    SendMessageA(fonts, WM_COMMAND, IDCANCEL, 0);
    DestroyWindow(fonts);
    font_close();
    return ok ? 0 : 1;
}
