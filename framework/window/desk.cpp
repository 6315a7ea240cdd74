// The desk-top frame window: its class, record and command routing.
#include "framework/window/desk.h"

#include "framework/base/appval.h"
#include "framework/base/mem.h"
#include "framework/base/settings.h"
#include "framework/base/str.h"
#include "framework/base/tmpl.h"
#include "framework/window/frame.h"
#include "framework/window/hooks.h"
#include "framework/window/mdi.h"
#include "framework/window/menu.h"
#include "framework/window/mru.h"
#include "framework/window/wclass.h"
#include "framework/window/winmain.h"
#include "platform/user/user.h"

namespace {

constexpr int kWindowListPopup = 1;  // the Window menu is the menu bar's second popup

// Command ids the frame routes.
constexpr int kNew = 21021;
constexpr int kOpen = 21022;
constexpr int kFileFirst = 30001, kFileLast = 30008;
constexpr int kEditFirst = 30011, kEditLast = 30018;
constexpr int kHelpFirst = 21341, kHelpLast = 21343;

bool in(int id, int first, int last) { return id >= first && id <= last; }
bool is_recent_file(int id) { return in(id, MRU_FIRST_COMMAND, MRU_FIRST_COMMAND + MRU_MAX_FILES - 1); }

bool child_active() {
    const HWND client = mdi_client();
    return client && SendMessageA(client, WM_MDIGETACTIVE, 0, 0) != 0;
}

}  // namespace

int desk_register_class() {
    char name[DESK_CLASS_NAME_MAX + 1];
    desk_class_name(name);
    mdi_install_services();
    return win_register_class(name, nullptr, MAKEINTRESOURCE(DESK_ICON), desk_handlers);
}

HWND desk_create(HINSTANCE instance) {
    char name[DESK_CLASS_NAME_MAX + 1];
    desk_class_name(name);
    char* title = res_load_string(DESK_TITLE_STRING);
    const HMENU menu = menu_load_by_id(DESK_RESOURCE);
    const HWND window = CreateWindowA(name, title ? title : DESK_DEFAULT_TITLE,
                                      WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_MAXIMIZE, 0, 0,
                                      GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), 0, menu, instance,
                                      nullptr);
    mem_free(title);
    if (!window) {
        menu_release(menu);
        return 0;
    }
    menu_extend_system_menu(window);
    DrawMenuBar(window);
    ShowWindow(window, SW_SHOWMAXIMIZED);
    UpdateWindow(window);
    return window;
}

HandlerTable* desk_handlers(HWND window) {
    HandlerTable* table = win_create_handler_table(window);
    if (!table) return nullptr;
    table->on_create = desk_on_create;
    table->on_close = desk_on_close;
    table->on_destroy = desk_on_destroy;
    table->on_size = desk_on_size;
    table->on_command = desk_on_command;
    return table;
}

int desk_on_create(HWND window, EventRecord*) {
    auto* record = reinterpret_cast<FrameRecord*>(win_create_record(window, sizeof(FrameRecord)));
    if (!record) return 0;
    WindowRecord& head = record->window;
    head.accelerators = LoadAcceleratorsA(app_instance(), MAKEINTRESOURCE(DESK_RESOURCE));
    head.menu = GetMenu(window);
    head.window_menu = GetSubMenu(head.menu, kWindowListPopup);
    head.flags = WIN_MDI_FRAME;
    record->own_toolbar = record->own_status_bar = 0;
    record->previous_toolbar = record->previous_status_bar = 0;
    record->toolbar_shown = settings_get_bool("ShowToolBar", 1);
    record->status_bar_shown = settings_get_bool("ShowStatBar", 1);
    if (record->toolbar_shown) frame_create_toolbar(window, record);
    if (record->status_bar_shown) frame_create_status_bar(window, record);
    mdi_create_client(window);
    frame_layout_mdi_client(window);
    return 1;
}

int desk_on_close(HWND window, EventRecord* event) {
    app_set_closing(1);
    return win_default_close(window, event);
}

int desk_on_destroy(HWND window, EventRecord* event) {
    // The menu bar may show a document's menu: the frame lets go of its own through the cache.
    SetMenu(window, 0);
    if (event && event->record) menu_release(event->record->menu);
    app_exit(window);
    PostQuitMessage(0);
    return 1;
}

int desk_on_size(HWND window, EventRecord*) {
    frame_layout_toolbar(window);
    frame_layout_status_bar(window);
    frame_layout_mdi_client(window);
    return 1;
}

int desk_on_command(HWND window, EventRecord* event) {
    if (!event) return 0;
    const int id = static_cast<int>(event->command.id);
    // An active document takes New, Open and the recent files itself.
    if ((id == kNew || id == kOpen || is_recent_file(id)) && child_active()) return 0;
    if (id == kNew || in(id, kFileFirst, kFileLast)) return app_hook_file_command(window, id);
    if (id == kOpen || is_recent_file(id) || in(id, kEditFirst, kEditLast)) return app_hook_edit_command(window, id);
    if (in(id, kHelpFirst, kHelpLast)) return app_hook_help_command(window, id);
    return 0;
}
