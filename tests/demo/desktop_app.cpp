// The desk-top demonstration program: resources, application hooks and the document class.
//
// Documents are MDI children of the desk-top frame; the frame's toolbar and status bar follow the
// settings ShowToolBar and ShowStatBar, F3 shows or hides the status bar. Files opened are kept as
// recent files of the document class under the keys "DemoFile1" to "DemoFile4". Help > Help mode
// makes the next command (from the menu or the toolbar) open its help instead of running. The
// View menu's Report writes the windows, the bars and the File menu to the log.
#include "desktop_app.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "framework/base/appval.h"
#include "framework/base/settings.h"
#include "framework/draw/dc.h"
#include "framework/window/bmpbtn.h"
#include "framework/window/desk.h"
#include "framework/window/frame.h"
#include "framework/window/hooks.h"
#include "framework/window/mdi.h"
#include "framework/window/menu.h"
#include "framework/window/mru.h"
#include "framework/window/statusbar.h"
#include "framework/window/toolbar.h"
#include "framework/window/wclass.h"
#include "platform/comdlg/comdlg.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/resource.h"
#include "platform/script/script.h"
#include "platform/user/user.h"
#include "resources/resources.h"

namespace {

// This one id links three steps: desktop_install registers kDocumentMenu under it, doc_create
// loads a menu by it, and doc_destroy releases that menu. It has to stay distinct from
// DESK_RESOURCE, under which the frame's own menu is registered with the same resource type.
constexpr UINT kDocMenu = 33000;
constexpr char kDocClass[] = "DemoDoc";
constexpr char kKeyPrefix[] = "Demo";
constexpr char kHelpFile[] = "DESKTOP.HLP";
constexpr char kCaption[] = "Desktop demo";

// Commands.
constexpr UINT kNew = 21021, kOpen = 21022, kSave = 21023;
constexpr UINT kHelpIndex = 21341, kHelpMode = 21342, kAbout = 21343;
constexpr UINT kStatusBar = 30011, kReport = 30012, kReloadRecent = 30013, kCloseDocument = 30014;
constexpr UINT kExit = MDI_CMD_EXIT;

// The template is a flat list: the rows after an MF_POPUP row are its items up to the row with
// MF_END, and the popup that carries MF_END itself is the last of the bar. Moving a row means
// moving the flag with it. File has to stay first, because report reads submenu 0.
constexpr MenuTemplateItem kFrameMenu[] = {
    {MF_POPUP, 0, "&File"},
    {0, kNew, "&New"},
    {0, kOpen, "&Open..."},
    {MF_SEPARATOR, 0, nullptr},
    {MF_END, kExit, "E&xit"},
    {MF_POPUP, 0, "&Window"},
    {0, MDI_CMD_TILE, "&Tile"},
    {0, MDI_CMD_CASCADE, "&Cascade"},
    {0, MDI_CMD_ARRANGE, "Arrange &Icons"},
    {MF_END, MDI_CMD_CLOSE_ALL, "Close &All"},
    {MF_POPUP, 0, "&View"},
    {0, kStatusBar, "&Status Bar\tF3"},
    {0, kReport, "&Report"},
    {MF_END, kReloadRecent, "Re&load Recent Files"},
    {MF_POPUP | MF_END, 0, "&Help"},
    {0, kHelpIndex, "&Index"},
    {0, kHelpMode, "&Help Mode"},
    {MF_END, kAbout, "&About..."},
};

// Window has to stay the second popup, since doc_create takes submenu 1 as the document's window
// menu.
constexpr MenuTemplateItem kDocumentMenu[] = {
    {MF_POPUP, 0, "&File"},
    {0, kNew, "&New"},
    {0, kOpen, "&Open..."},
    {0, kSave, "&Save"},
    {0, kCloseDocument, "&Close"},
    {MF_SEPARATOR, 0, nullptr},
    {MF_END, kExit, "E&xit"},
    {MF_POPUP, 0, "&Window"},
    {0, MDI_CMD_TILE, "&Tile"},
    {0, MDI_CMD_CASCADE, "&Cascade"},
    {0, MDI_CMD_ARRANGE, "Arrange &Icons"},
    {MF_END, MDI_CMD_CLOSE_ALL, "Close &All"},
    {MF_POPUP, 0, "&View"},
    {0, kStatusBar, "&Status Bar\tF3"},
    {MF_END, kReport, "&Report"},
    {MF_POPUP | MF_END, 0, "&Help"},
    {0, kHelpIndex, "&Index"},
    {MF_END, kHelpMode, "&Help Mode"},
};

// FLASTACCEL marks the end of the table, so a key added later goes before this entry or takes the
// flag over.
constexpr ACCEL kKeys[] = {{FVIRTKEY | FLASTACCEL, VK_F3, static_cast<WORD>(kStatusBar)}};

// Help texts of the commands, shown in the status bar while a menu item or button is held.
constexpr PlatformString kStrings[] = {
    {kNew, "Makes a new document", 20},
    {kOpen, "Opens a document", 16},
    {kSave, "Saves the document", 18},
    {kHelpMode, "Shows the help of the next command", 34},
};

// ---- State ----

HWND g_frame = 0;
// Set by the Help Mode command and cleared by help_instead, so it holds for one command.
bool g_help_mode = false;
// The last number given to an untitled document. It only grows until the next desktop_start, so
// closing "Untitled 1" does not make that title come back.
int g_untitled = 0;

void log(const std::string& line) { script_log(line); }

std::string title_of(HWND window) {
    char text[256] = {};
    GetWindowTextA(window, text, sizeof text);
    return text;
}

// Gives 0 both when the MDI client does not exist and when no document is active, so callers test
// the result before using it.
HWND active_document() {
    const HWND client = mdi_client();
    return client ? static_cast<HWND>(SendMessageA(client, WM_MDIGETACTIVE, 0, 0)) : 0;
}

// The path serves as the window title too. A document window that could not be made leaves neither
// a recent file nor a log line.
void open_path(const char* path) {
    const HWND doc = desktop_open_document(path);
    if (!doc) return;
    mru_add_path(doc, path, 1);
    log(std::string("open ") + path);
}

void open_chosen() {
    char path[MRU_PATH_FIELD] = {};
    OPENFILENAMEA ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = g_frame;
    // The filter is a list of pairs closed by an empty string: the written \0 ends the pattern,
    // and the literal's own terminator closes the list.
    ofn.lpstrFilter = "Models (*.pdm)\0*.pdm\0";
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = path;
    ofn.nMaxFile = sizeof path;
    ofn.lpstrTitle = "Open document";
    ofn.Flags = OFN_HIDEREADONLY;
    // A cancelled dialog returns 0, and then nothing is opened or logged.
    if (GetOpenFileNameA(&ofn)) open_path(path);
}

// Commands map to recent files from 1 on: MRU_FIRST_COMMAND + 2 is the third, and when it has no
// path the log says "no recent file 3".
void open_recent(HWND window, UINT command) {
    char path[MRU_PATH_FIELD] = {};
    if (mru_path_for_window(window, static_cast<int>(command), path))
        open_path(path);
    else
        log("no recent file " + std::to_string(command - MRU_FIRST_COMMAND + 1));
}

void toggle_status_bar() {
    if (frame_status_bar_on()) {
        frame_hide_status_bar();
    } else {
        frame_show_status_bar();
    }
    // The bar's state is asked for again after the change, so the setting records what the frame
    // really shows, not what was requested.
    settings_set_bool("ShowStatBar", frame_status_bar_on());
    char value[8] = {};
    // Read back as text so that the log shows the stored form of the setting.
    settings_get_string("ShowStatBar", value, sizeof value, "");
    log(std::string("status bar ") + (frame_status_bar_on() ? "on" : "off") + ", ShowStatBar=" + value);
}

// Positions in the MDI client's client coordinates.
std::string place_of(HWND window) {
    RECT r{};
    GetWindowRect(window, &r);
    // Both corners are mapped from screen to client coordinates, and the size is their difference.
    // With the client's origin at 100,120 on the screen, a window from 110,140 to 310,240 gives
    // "10,20 200x100".
    POINT p[2] = {{r.left, r.top}, {r.right, r.bottom}};
    MapWindowPoints(0, mdi_client(), p, 2);
    return std::to_string(p[0].x) + "," + std::to_string(p[0].y) + " " + std::to_string(p[1].x - p[0].x) + "x" +
           std::to_string(p[1].y - p[0].y);
}

void report() {
    std::string windows;
    // The walk follows the z-order from the top, so the order of the titles in the log changes
    // when another document is activated.
    for (HWND c = GetWindow(mdi_client(), GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        windows += (windows.empty() ? "" : ", ") + title_of(c) + " " + place_of(c);
    log("windows: " + (windows.empty() ? std::string("none") : windows));
    const HWND active = active_document();
    log("active: " + (active ? title_of(active) : std::string("none")));
    int visible = 0;
    const HWND bar = frame_status_bar(&visible);
    const StatusBarRecord* record = statusbar_record(bar);
    log(std::string("status bar: ") + (visible ? "shown" : "hidden") + " \"" + (record ? record->text : "") + "\"");
    // The toolbar's Save button stands for all the document buttons. It is found by its command
    // id, and a missing toolbar or button is reported as disabled.
    const HWND save = GetDlgItem(toolbar_current(), static_cast<int>(kSave));
    log(std::string("toolbar: document buttons ") + (save && IsWindowEnabled(save) ? "enabled" : "disabled"));
    const HMENU file = GetSubMenu(GetMenu(g_frame), 0);
    std::string items;
    for (int i = 0; i < GetMenuItemCount(file); ++i) {
        char text[MRU_PATH_FIELD + 8] = {};
        // A separator has no text, so the call returns 0 and the item is written as "-".
        if (!GetMenuStringA(file, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION)) std::strcpy(text, "-");
        items += (items.empty() ? "" : " | ") + std::string(text);
    }
    log("file menu: " + items);
}

// Reads the settings and not the lists in memory, so callers run mru_save first to see the current
// files. A key without a value still appears, as in "DemoFile2=".
std::string settings_keys() {
    std::string keys;
    for (int n = 1; n <= MRU_MAX_FILES; ++n) {
        char key[32], value[MRU_PATH_FIELD] = {};
        std::snprintf(key, sizeof key, "%sFile%d", kKeyPrefix, n);
        settings_get_string(key, value, sizeof value, "");
        keys += (keys.empty() ? "" : " ") + std::string(key) + "=" + value;
    }
    return keys;
}

// The order matters: the lists are saved before they are freed, created again before they are
// loaded, and the menu is refreshed last so that it shows what came back from the settings.
void reload_recent() {
    mru_save(g_frame, kKeyPrefix);
    log("saved " + settings_keys());
    mru_lists_free();
    mru_lists_create();
    mru_load_for_class(kDocClass, kKeyPrefix);
    mru_refresh_menu(g_frame, 0);
    log("reloaded");
}

// In help mode the command opens its help instead of running.
bool help_instead(HWND window, int command) {
    if (!g_help_mode) return false;
    // Cleared before the help opens, so the command after this one runs normally.
    g_help_mode = false;
    statusbar_restore_text(statusbar_current());
    WinHelpA(window, kHelpFile, HELP_CONTEXT, static_cast<std::uintptr_t>(command));
    return true;
}

// The commands a document and the frame share.
int document_command(HWND window, UINT command) {
    if (help_instead(window, static_cast<int>(command))) return 1;
    if (command == kNew) {
        // The draft is recognised by its title alone, among the children of the MDI client.
        const bool draft_open = [] {
            for (HWND c = GetWindow(mdi_client(), GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
                if (title_of(c) == DESKTOP_DRAFT) return true;
            return false;
        }();
        // With nothing open, three New commands give DESKTOP_DRAFT, "Untitled 1" and "Untitled 2".
        // If the draft is then closed, the next New gives DESKTOP_DRAFT again and the one after it
        // "Untitled 3".
        const std::string title = draft_open ? "Untitled " + std::to_string(++g_untitled) : DESKTOP_DRAFT;
        if (desktop_open_document(title.c_str())) log("new " + title);
        return 1;
    }
    if (command == kOpen) {
        open_chosen();
        return 1;
    }
    // The range is half open: MRU_MAX_FILES commands, the first being MRU_FIRST_COMMAND.
    if (command >= MRU_FIRST_COMMAND && command < MRU_FIRST_COMMAND + MRU_MAX_FILES) {
        open_recent(window, command);
        return 1;
    }
    return 0;
}

// ---- The application's hooks ----

int on_file_command(HWND window, int command) { return document_command(window, static_cast<UINT>(command)); }

int on_edit_command(HWND window, int command) {
    // Comes before the switch because it also applies help mode: while that is on, it answers any
    // command, including those of the switch below.
    if (document_command(window, static_cast<UINT>(command))) return 1;
    if (help_instead(window, command)) return 1;
    switch (static_cast<UINT>(command)) {
    case kStatusBar: toggle_status_bar(); return 1;
    case kReport: report(); return 1;
    case kReloadRecent: reload_recent(); return 1;
    case kCloseDocument:
        // WM_CLOSE is sent instead of destroying the window, so that doc_close can still ask about
        // a draft.
        if (const HWND doc = active_document()) SendMessageA(doc, WM_CLOSE, 0, 0);
        return 1;
    default: return 0;
    }
}

// Help mode is not consulted here, so Index and About run as usual while it is on, and it stays on
// for the next command. Each id counts as handled, unknown ones too.
int on_help_command(HWND window, int command) {
    switch (static_cast<UINT>(command)) {
    case kHelpIndex: WinHelpA(window, kHelpFile, HELP_CONTENTS, 0); break;
    case kHelpMode:
        g_help_mode = true;
        statusbar_set_text(statusbar_current(), "Help mode: pick a command", 1);
        break;
    case kAbout: MessageBoxA(window, "A desk-top frame with documents", kCaption, MB_OK | MB_ICONINFORMATION); break;
    default: break;
    }
    return 1;
}

int on_exit(HWND) {
    // Saving comes first, because settings_keys reads what was saved and the lists are freed right
    // after. The frame's handle is needed for the save, so it is cleared at the end.
    mru_save(g_frame, kKeyPrefix);
    log("exit: " + settings_keys());
    mru_lists_free();
    g_frame = 0;
    return 1;
}

int on_show_help(HWND owner, int context) {
    WinHelpA(owner, kHelpFile, HELP_CONTEXT, static_cast<std::uintptr_t>(context));
    return 1;
}

// ---- Documents ----

int doc_create(HWND window, EventRecord*) {
    WindowRecord* record = win_create_record(window, 0);
    if (!record) return -1;
    record->flags = WIN_MDI_CHILD;
    record->menu = menu_load_by_id(kDocMenu);
    record->window_menu = GetSubMenu(record->menu, 1);
    // The same key table as the frame's, so F3 has its entry in a document's accelerators as well.
    record->accelerators = LoadAcceleratorsA(app_instance(), MAKEINTRESOURCE(DESK_RESOURCE));
    return 1;
}

int doc_destroy(HWND window, EventRecord* event) {
    // The title is still readable here, since the window exists until its destruction is finished.
    log("closed " + title_of(window));
    menu_release(event->record->menu);
    return 1;
}

// A draft asks before it goes; "no" keeps it open.
int doc_close(HWND window, EventRecord*) {
    // A result of 0 lets the close go on, 1 stops it. Documents under another title close without
    // a question.
    if (title_of(window) != DESKTOP_DRAFT) return 0;
    return MessageBoxA(window, "Discard the changes to Draft?", kCaption, MB_YESNO | MB_ICONQUESTION) == IDNO ? 1 : 0;
}

int doc_command(HWND window, EventRecord* event) {
    const UINT id = event->command.id;
    // Shared commands go first, and with them help mode: Save picked in help mode opens its help
    // and does not reach the branch below.
    if (document_command(window, id)) return 1;
    if (id == kSave) {
        log("save " + title_of(window));
        return 1;
    }
    return 0;
}

int doc_paint(HWND window, EventRecord* event) {
    const HDC dc = event->paint.dc ? event->paint.dc->dc : 0;
    if (!dc) return 1;
    const std::string text = "Document " + title_of(window);
    SetBkMode(dc, TRANSPARENT);
    TextOutA(dc, 8, 8, text.c_str(), static_cast<int>(text.size()));
    return 1;
}

// Passed to win_register_class as the source of a document window's handlers; a null result means
// that no table could be made.
HandlerTable* doc_handlers(HWND window) {
    HandlerTable* table = win_create_handler_table(window);
    if (!table) return nullptr;
    table->on_create = doc_create;
    table->on_destroy = doc_destroy;
    table->on_close = doc_close;
    table->on_command = doc_command;
    table->on_paint = doc_paint;
    return table;
}

}  // namespace

void desktop_install() {
    resources_install();
    // The frame's menu and the key table share the id DESK_RESOURCE and are told apart by their
    // type number, the second field.
    const PlatformResource items[] = {
        {nullptr, 4, nullptr, static_cast<WORD>(DESK_RESOURCE), kFrameMenu, sizeof kFrameMenu},
        {nullptr, 9, nullptr, static_cast<WORD>(DESK_RESOURCE), kKeys, sizeof kKeys},
        {nullptr, 4, nullptr, static_cast<WORD>(kDocMenu), kDocumentMenu, sizeof kDocumentMenu},
    };
    platform_register_resources(items, static_cast<int>(sizeof items / sizeof items[0]));
    platform_register_strings(kStrings, static_cast<int>(sizeof kStrings / sizeof kStrings[0]));

    // Starts zeroed, so a hook that is not set below is null.
    AppHooks hooks{};
    // Only stored here: the windows are made when the framework calls desktop_start, by which time
    // the menus, keys and strings are registered.
    hooks.init = desktop_start;
    hooks.exit = on_exit;
    hooks.file_command = on_file_command;
    hooks.edit_command = on_edit_command;
    hooks.help_command = on_help_command;
    hooks.show_help = on_show_help;
    hooks_install_app(&hooks);
}

int desktop_start(HINSTANCE instance, const char*) {
    // The window classes and the recent-file lists have to exist before the frame is created and
    // the lists are loaded. The chain stops at the first failure, and the start then returns 0
    // without a frame.
    if (!statusbar_register_class(instance) || !toolbar_register_class(instance) || !bmpbtn_register_class(instance) ||
        !desk_register_class() || !win_register_class(kDocClass, nullptr, nullptr, doc_handlers) || !mru_lists_create())
        return 0;
    // Reset here so that a second start in the same process begins with help mode off and
    // numbering from 1.
    g_help_mode = false;
    g_untitled = 0;
    g_frame = desk_create(instance);
    if (!g_frame) return 0;
    const WindowRecord* record = win_record(g_frame);
    app_set_accelerators(g_frame, record ? record->accelerators : 0);
    // Loading comes before the refresh, which puts the loaded files into the frame's menu.
    mru_load_for_class(kDocClass, kKeyPrefix);
    mru_refresh_menu(g_frame, 0);
    toolbar_disable_document_buttons();
    statusbar_set_text(statusbar_current(), "Ready", 0);
    log(std::string("start: toolbar ") + (frame_toolbar_on() ? "on" : "off") + ", status bar " +
        (frame_status_bar_on() ? "on" : "off"));
    return 1;
}

// Also called directly, without a log line or a recent-file entry; those belong to the callers.
// Returns 0 when the window cannot be made.
HWND desktop_open_document(const char* title) {
    const HWND doc = win_create_window(g_frame, kDocClass, title);
    // Paints at once instead of waiting for the message loop to become idle.
    if (doc) UpdateWindow(doc);
    return doc;
}

// Gives 0 before a successful start and again after on_exit.
HWND desktop_frame() { return g_frame; }
