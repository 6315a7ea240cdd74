// MDI: the client window, the Window-menu commands, closing every child, and the hand-over on
// activation of a child.
#include "framework/window/mdi.h"

#include "framework/base/appval.h"
#include "framework/window/frame.h"
#include "framework/window/hooks.h"
#include "framework/window/mru.h"
#include "framework/window/toolbar.h"
#include "framework/window/wclass.h"
#include "framework/window/winmain.h"
#include "platform/user/user.h"

namespace {

constexpr UINT kClientId = 1;

HWND active_child() {
    const HWND client = mdi_client();
    return client ? static_cast<HWND>(SendMessageA(client, WM_MDIGETACTIVE, 0, 0)) : 0;
}

void show_menus(HWND frame, HMENU menu, HMENU window_menu) {
    if (const HWND client = mdi_client())
        SendMessageA(client, WM_MDISETMENU, static_cast<WPARAM>(menu), static_cast<LPARAM>(window_menu));
    DrawMenuBar(frame);
}

}  // namespace

void mdi_install_services() {
    FrameServices services = frame_services();
    services.mdi_frame_command = mdi_frame_command;
    services.mdi_on_activate = mdi_on_activate;
    services.mdi_close_all = mdi_close_all;
    hooks_install_frame_services(&services);
}

HWND mdi_create_client(HWND frame) {
    mdi_install_services();
    const WindowRecord* record = win_record(frame);
    CLIENTCREATESTRUCT ccs{};
    ccs.hWindowMenu = record ? record->window_menu : 0;
    ccs.idFirstChild = MDI_FIRST_CHILD;
    const HWND client = CreateWindowA("MDICLIENT", nullptr, WS_CHILD | WS_CLIPCHILDREN | WS_VSCROLL | WS_HSCROLL | WS_VISIBLE,
                                      0, 0, 0, 0, frame, static_cast<HMENU>(kClientId), app_instance(), &ccs);
    if (client) mdi_set_client(client);
    return client;
}

int mdi_is_frame(HWND window) {
    const HWND client = mdi_client();
    return client && window && GetParent(client) == window ? 1 : 0;
}

int mdi_is_child(HWND window) {
    const HWND client = mdi_client();
    return client && window && GetParent(window) == client ? 1 : 0;
}

int mdi_frame_command(HWND frame, EventRecord* event) {
    if (!event) return 0;
    const HWND client = mdi_client();
    switch (event->command.id) {
    case MDI_CMD_TILE: SendMessageA(client, WM_MDITILE, 0, 0); return 1;
    case MDI_CMD_CASCADE: SendMessageA(client, WM_MDICASCADE, 0, 0); return 1;
    case MDI_CMD_ARRANGE: SendMessageA(client, WM_MDIICONARRANGE, 0, 0); return 1;
    case MDI_CMD_CLOSE_ALL:
        for (HWND child = client ? GetWindow(client, GW_CHILD) : 0; child;) {
            const HWND next = GetWindow(child, GW_HWNDNEXT);
            if (!mdi_close_child(child)) break;
            child = next;
        }
        return 1;
    case MDI_CMD_EXIT: SendMessageA(frame, WM_CLOSE, 0, 0); return 1;
    default:
        if (const HWND child = active_child(); child && IsWindow(child))
            SendMessageA(child, WM_COMMAND, event->wparam, event->lparam);
        return 0;
    }
}

int mdi_close_all(HWND frame) {
    SendMessageA(frame, WM_COMMAND, MDI_CMD_CLOSE_ALL, 0);
    const HWND client = mdi_client();
    if (!client || !GetWindow(client, GW_CHILD)) return 0;
    app_set_closing(0);
    return 1;
}

int mdi_close_child(HWND window) {
    if (GetWindow(window, GW_OWNER)) return 1;  // an icon title goes with its window
    const HWND client = GetParent(window);
    SendMessageA(client, WM_MDIRESTORE, static_cast<WPARAM>(window), 0);
    if (!SendMessageA(window, WM_QUERYENDSESSION, 0, 0)) return 0;
    SendMessageA(client, WM_MDIDESTROY, static_cast<WPARAM>(window), 0);
    return 1;
}

int mdi_on_activate(HWND child, EventRecord* event) {
    if (!event) return 0;
    const HWND frame = app_frame_window();
    const auto activated = static_cast<HWND>(event->lparam);
    const auto deactivated = static_cast<HWND>(event->wparam);
    if (child == activated) {
        if (const WindowRecord* record = win_record(child)) {
            app_set_accelerators(frame, record->accelerators);
            mru_refresh_menu(child, 0);
            if (record->toolbar) frame_swap_toolbar(record->toolbar, 1);
            toolbar_enable_document_buttons();
            show_menus(frame, record->menu, record->window_menu);
        }
    } else if (child == deactivated) {
        const WindowRecord* record = win_record(frame);
        if (record && (record->flags & WIN_MDI_FRAME)) {
            app_set_accelerators(frame, record->accelerators);
            mru_refresh_menu(frame, 0);
            frame_swap_toolbar(record->toolbar, 0);
            toolbar_disable_document_buttons();
            show_menus(frame, record->menu, record->window_menu);
        }
    }
    DrawMenuBar(frame);
    return 1;
}
