// The toolbar window: the standard button table, the current toolbar, enabling of buttons,
// layout, painting and the buttons' notifications turned into menu help and commands.
#include "framework/window/toolbar.h"

#include <array>

#include "framework/base/build.h"
#include "framework/base/mem.h"
#include "framework/draw/rect.h"
#include "framework/window/bmpbtn.h"
#include "framework/window/look3d.h"
#include "framework/window/wclass.h"
#include "platform/gdi/gdi.h"
#include "platform/user/user.h"

namespace {

// The size at creation; toolbar_layout later replaces the width with that of the parent's client
// area, and toolbar_set_height can change the height.
constexpr int kWidth = 640, kHeight = 28;

// Buttons: push kind 1 plus 0x100 (the press is reported), 24 x 22 at y 2. Inside a group they
// stand 23 pixels apart (overlapping by one), 29 between groups.
constexpr DWORD kButtonStyle = BMPBTN_PUSH | BMPBTN_TRACK;
constexpr int kButtonY = 2, kButtonWidth = 24, kButtonHeight = 22;
constexpr WORD kPressed = BMPBTN_N_TRACK;
constexpr WORD kClicked = BMPBTN_N_CLICKED;

// The command serves as the button's child id as well, which is how GetDlgItem finds the button
// again when it is enabled or disabled.
struct Button {
    const char* bitmap;
    UINT command;
    int x;
    bool document;  // disabled while no document window is active
};

// The array size must match the rows: with a row too few, the last element would be zeroed and
// toolbar_create_standard would still try to create it. The x values follow the spacing above: 5,
// 28, 51 and 74 form a group, and 74 + 29 = 103 starts the next.
constexpr std::array<Button, 24> kButtons{{
    {"BTN_NEW", 21021, 5, false},       {"BTN_OPEN", 21022, 28, false},     {"BTN_SAVE", 21023, 51, true},
    {"BTN_PRINT", 21030, 74, true},     {"BTN_CUT", 21062, 103, true},      {"BTN_COPY", 21063, 126, true},
    {"BTN_PASTE", 21064, 149, true},    {"BTN_UNDO", 21061, 172, true},     {"BTN_PENCLR", 21175, 201, true},
    {"BTN_BRSCLR", 21176, 224, true},   {"BTN_TXTCLR", 21190, 247, true},   {"BTN_FONT", 21177, 270, true},
    {"BTN_ADJTXT", 21121, 299, true},   {"BTN_SHADOW", 21161, 322, true},   {"BTN_ALIGNL", 21123, 345, true},
    {"BTN_ALIGNHC", 21125, 368, true},  {"BTN_ALIGNR", 21124, 391, true},   {"BTN_ALIGNT", 21127, 414, true},
    {"BTN_ALIGNVC", 21129, 437, true},  {"BTN_ALIGNB", 21128, 460, true},   {"BTN_GLOBALV", 21245, 489, true},
    {"BTN_CURRPAGE", 21246, 512, true}, {"BTN_USEDPAGE", 21247, 535, true}, {"BTN_HELP", 21341, 564, false},
}};

// Set by each successful toolbar_create_window and by toolbar_set_current.
HWND g_current = 0;

ToolbarRecord* record_of(HWND toolbar) { return static_cast<ToolbarRecord*>(win_control_record(toolbar)); }

// Needs the toolbar's record, unlike enable_button, which needs only a handle. A button that could
// not be created is skipped, since GetDlgItem finds none.
void enable_documents(BOOL enable) {
    if (!record_of(g_current)) return;
    for (const Button& b : kButtons)
        if (b.document)
            if (const HWND button = GetDlgItem(g_current, static_cast<int>(b.command))) EnableWindow(button, enable);
}

void enable_button(UINT command, BOOL enable) {
    if (!g_current) return;
    if (const HWND button = GetDlgItem(g_current, static_cast<int>(command))) EnableWindow(button, enable);
}

// A button's notification: the press shows the command's help in the frame's status bar, the
// completed click refreshes the frame's command states, clears the help and sends the command.
void notify(HWND toolbar, WPARAM wparam, LPARAM lparam) {
    const HWND parent = GetParent(toolbar);
    const WORD code = HIWORD(wparam);
    const WORD id = LOWORD(wparam);
    // The menu handle goes along because the menu help shows a text only when the message carries
    // a menu.
    const HMENU menu = win_menu_of(parent);
    if (code == kPressed) {
        // The high word of wparam is 0, so the id is taken for a plain menu item, neither a popup
        // nor part of the system menu.
        PostMessageA(parent, WM_MENUSELECT, id, static_cast<LPARAM>(menu));
    } else if (code == kClicked) {
        // Sent, not posted, so the command states are up to date before the two messages below are
        // even queued.
        SendMessageA(parent, WM_INITMENUPOPUP, static_cast<WPARAM>(menu), 0);
        // Item 0 makes win_show_menu_help empty the status bar text.
        PostMessageA(parent, WM_MENUSELECT, 0, static_cast<LPARAM>(menu));
        // Posted, so the command runs only after the button's notification has returned. The low
        // word carries the id, as in a menu command, and lparam is passed on unchanged.
        PostMessageA(parent, WM_COMMAND, MAKEWPARAM(id, kClicked), lparam);
    }
}

void paint(HWND window) {
    PAINTSTRUCT ps{};
    const HDC dc = BeginPaint(window, &ps);
    RECT client{};
    GetClientRect(window, &client);
    if (winver_major() > 3) {
        Rect top{client.left, client.top, client.right, client.top + 2};
        look3d_hline(window, dc, &top, LOOK3D_ETCHED);
    }
    // The strip takes the last two pixels: in a client area 28 high it runs from y 26 to 28.
    Rect bottom{client.left, client.bottom - 2, client.right, client.bottom};
    look3d_hline(window, dc, &bottom, LOOK3D_ETCHED | LOOK3D_BLACK_DARK);
    EndPaint(window, &ps);
}

}  // namespace

int toolbar_register_class(HINSTANCE instance) {
    return win_register_control_class(instance, TOOLBAR_CLASS, toolbar_window_proc, IDC_ARROW,
                                      static_cast<HBRUSH>(COLOR_APPWORKSPACE + 1));
}

HWND toolbar_create_window(HINSTANCE instance, HWND parent, DWORD style) {
    const HWND toolbar = CreateWindowA(TOOLBAR_CLASS, "", style | WS_CHILD | WS_VISIBLE, 0, 0, kWidth, kHeight, parent, 0,
                                       instance, nullptr);
    // A failed creation leaves the earlier toolbar current.
    if (toolbar) g_current = toolbar;
    return toolbar;
}

HWND toolbar_create_standard(HINSTANCE instance, HWND parent, DWORD style) {
    const HWND toolbar = toolbar_create_window(instance, parent, style);
    if (!toolbar) return 0;
    for (const Button& b : kButtons)
        bmpbtn_create(instance, toolbar, b.bitmap, static_cast<int>(b.command), nullptr, kButtonStyle, b.x, kButtonY,
                      kButtonWidth, kButtonHeight);
    return toolbar;
}

HWND toolbar_current() { return g_current; }

// The answer lets a caller put the earlier toolbar back later. Null is accepted and leaves no
// toolbar current, after which the enabling functions do nothing.
HWND toolbar_set_current(HWND toolbar) {
    const HWND previous = g_current;
    g_current = toolbar;
    return previous;
}

void toolbar_disable_button(UINT command) { enable_button(command, FALSE); }
void toolbar_enable_button(UINT command) { enable_button(command, TRUE); }
void toolbar_disable_document_buttons() { enable_documents(FALSE); }
void toolbar_enable_document_buttons() { enable_documents(TRUE); }

void toolbar_layout(HWND toolbar) {
    ToolbarRecord* r = record_of(toolbar);
    if (!r) return;
    RECT own{}, parent{};
    GetWindowRect(toolbar, &own);
    // A client rectangle starts at 0,0, so its right edge is the width. The height comes from the
    // toolbar's window rectangle, because SetWindowPos takes outer sizes.
    GetClientRect(r->parent, &parent);
    SetWindowPos(toolbar, 0, 0, 0, parent.right, own.bottom - own.top, SWP_NOACTIVATE | SWP_NOZORDER);
    InvalidateRect(toolbar, nullptr, FALSE);
}

void toolbar_set_height(HWND toolbar, int height) {
    if (height <= 0 || !record_of(toolbar)) return;
    RECT client{};
    GetClientRect(toolbar, &client);
    // SWP_NOMOVE makes the two zeros for the position ignored.
    SetWindowPos(toolbar, 0, 0, 0, client.right, height, SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
    InvalidateRect(toolbar, nullptr, FALSE);
}

LRESULT toolbar_window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_CREATE:
        // Without a record the toolbar still paints and forwards its buttons' notifications.
        if (auto* r = static_cast<ToolbarRecord*>(mem_alloc(sizeof(ToolbarRecord)))) {
            // Kept for toolbar_layout, which sizes the toolbar by this window.
            r->parent = GetParent(window);
            SetWindowLongPtrA(window, 0, reinterpret_cast<LONG_PTR>(r));
        }
        return 0;
    case WM_DESTROY:
        if (ToolbarRecord* r = record_of(window)) {
            // Cleared before the block is freed, so record_of never reads a freed pointer from the
            // window word.
            SetWindowLongPtrA(window, 0, 0);
            mem_free(r);
        }
        return 0;
    // The bitmap buttons are children of the toolbar, so their notifications arrive here and not
    // at the frame.
    case WM_COMMAND: notify(window, wparam, lparam); return 0;
    case WM_PAINT: paint(window); return 0;
    case WM_ERASEBKGND: {
        RECT client{};
        GetClientRect(window, &client);
        // The face brush is used in place of the class background brush, and the answer 1 tells
        // Windows that the erasing is done.
        FillRect(static_cast<HDC>(wparam), &client, look3d_face_brush());
        return 1;
    }
    // Answered without DefWindowProcA, so the message does not change the window's text.
    case WM_SETTEXT: return 0;
    case WM_ENABLE: return 1;
    default: return DefWindowProcA(window, message, wparam, lparam);
    }
}
