// A host program for the model dictionary's grid, lists and dialogs, which MVQLK's own menus do
// not reach. Its menu opens a Tables dialog holding a grid of 20 tables (the grid's notifications
// and the binding's messages are written to the log), the List of Objects (200), Select objects
// (202), the Name and Code dialog (203) and an external edit of a text. Driven by an input script
// (MVQLK_SCRIPT); its log (MVQLK_LOG) holds its message boxes and its own lines.
#include <dirent.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "framework/base/appval.h"
#include "framework/base/gtext.h"
#include "framework/base/list.h"
#include "framework/base/settings.h"
#include "framework/window/dlg.h"
#include "framework/window/framectl.h"
#include "framework/window/hooks.h"
#include "framework/window/look3d.h"
#include "framework/window/menu.h"
#include "framework/window/wclass.h"
#include "framework/window/winmain.h"
#include "model/dslist.h"
#include "model/gridbind.h"
#include "model/listdlg.h"
#include "model/nrdlg.h"
#include "model/objclass.h"
#include "model/objdlg.h"
#include "model/object.h"
#include "model/textedit.h"
#include "platform/kernel/memory.h"
#include "platform/kernel/resource.h"
#include "platform/script/script.h"
#include "platform/user/dlgtemplate.h"
#include "platform/user/user.h"
#include "resources/resources.h"

namespace {

constexpr UINT kMenuId = 610;
constexpr UINT kTablesDialog = 700;
constexpr UINT kCommandGrid = 100, kCommandList = 101, kCommandSelect = 102, kCommandNames = 103, kCommandEdit = 104,
               kCommandQuit = 105;
constexpr int kGrid = 101, kCodeEdit = 105, kCreate = 20009, kDelete = 20011;
constexpr int kName = 1, kCode = 2;
constexpr std::int32_t kModelClass = 30, kTableClass = 34;
constexpr const char* kNames[] = {"Customer", "Order", "Order line", "Product", "Supplier", "Invoice", "Payment",
                                  "Warehouse", "Stock", "Carrier", "Shipment", "Region", "Country", "Currency",
                                  "Employee", "Department", "Price list", "Discount", "Return", "Note"};

constexpr MenuTemplateItem kMenu[] = {
    {MF_POPUP | MF_END, 0, "&Dictionary"},
    {0, kCommandGrid, "&Tables..."},
    {0, kCommandList, "&List of tables..."},
    {0, kCommandSelect, "&Select tables..."},
    {0, kCommandNames, "&Name and Code..."},
    {0, kCommandEdit, "&Edit a text three ways..."},
    {MF_END, kCommandQuit, "E&xit"},
};
constexpr DialogItemTemplate kTablesItems[] = {
    {"MVDataTbl", "", kGrid, 4, 4, 232, 110, WS_VISIBLE | WS_TABSTOP | WS_BORDER | WS_VSCROLL, 0},
    {"Static", "&Code:", -1, 4, 122, 24, 8, WS_VISIBLE, 0},
    {"Edit", "", kCodeEdit, 30, 120, 80, 12, WS_VISIBLE | WS_TABSTOP | WS_BORDER, 0},
    {"Button", "C&reate", kCreate, 4, 140, 44, 14, WS_VISIBLE | WS_TABSTOP, 0},
    {"Button", "&Delete", kDelete, 52, 140, 44, 14, WS_VISIBLE | WS_TABSTOP, 0},
    {"Button", "OK", IDOK, 144, 140, 44, 14, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0},
    {"Button", "Cancel", IDCANCEL, 192, 140, 44, 14, WS_VISIBLE | WS_TABSTOP, 0},
};
constexpr DialogTemplate kTables = {WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT, 0, 20, 20, 240, 158,
                                    " Tables ", nullptr, nullptr, 8, "MS Sans Serif", kTablesItems,
                                    static_cast<int>(sizeof kTablesItems / sizeof kTablesItems[0])};

Model* g_model = nullptr;
List* g_selected = nullptr;

void log_line(const std::string& line) { script_log(line); }

std::string code_of(const char* name) {
    std::string code = name;
    for (char& c : code) c = c == ' ' ? '_' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return code;
}

std::string cell(const Dataset* ds, int row, int column) {
    char text[64] = {};
    ds_cell_text(ds, row, column, text, 63);
    return text;
}

// The Tables dialog: the grid binding's calling order, every notification logged; a row without
// a name is refused and the user sent back to its name cell.
LRESULT tables_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
    LRESULT result = 0;
    if (look3d_ctl_color(dialog, message, wparam, lparam, &result)) return result;
    if (grid_on_row_request(dialog, message, wparam, reinterpret_cast<GridRowRequest*>(lparam))) return 1;
    const HWND grid = GetDlgItem(dialog, kGrid);
    auto* ds = grid ? static_cast<Dataset*>(dlg_bound_data(grid)) : nullptr;
    switch (message) {
    case WM_INITDIALOG: {
        static constexpr DatasetColumnSpec kLayout[] = {{"Number", CT_ORDER, 0}, {"Name", CT_TEXT, 30}, {"Code", CT_TEXT, 30}};
        Dataset* made = ds_create_layout(kLayout);
        ds_column(made, kName)->display_width = 100;
        ds_column(made, kCode)->display_width = 100;
        ds_column(made, kCode)->link = kCodeEdit;
        grid_prepare(dialog, kGrid, 0, made, 0);
        model_members_rewind(g_model);
        while (ModelObject* o = model_members_next_of_class(g_model, kTableClass)) {
            DatasetRow* r = ds_row_new(made);
            ds_row_set_text(r, kName, o->name);
            ds_row_set_text(r, kCode, o->code);
            r->object = o;
            ds_append_row(made, r);
        }
        ds_renumber(made, 0);
        made->sort_column = kName;
        ds_sort(made);
        dslist_attach(dialog, kGrid, made);
        grid_fill(dialog, kGrid);
        grid_sort(dialog, kGrid, GRID_RESORT);
        return 1;
    }
    case GBN_VALIDATE: {
        const int row = static_cast<int>(lparam & 0xFFFF);
        // An untouched appended row passes: leaving it drops it again.
        const DatasetRow* r = ds ? ds_row(ds, row) : nullptr;
        const bool named = !r || !grid_row_touched(r) || !cell(ds, row, kName).empty();
        log_line("validate " + std::to_string(row) + (named ? "" : " refused"));
        SetWindowLongPtrA(dialog, DWL_MSGRESULT, named ? GRID_ROW_VALID : kName);
        return named ? GRID_ROW_VALID : kName;
    }
    case GBN_NEWROW: log_line("new row"); return 1;
    case WM_COMMAND: {
        const int id = LOWORD(wparam);
        if (id == kGrid) {
            const int code = HIWORD(wparam);
            log_line("grid " + std::to_string(code));
            grid_on_notify(dialog, kGrid, code);
            return 1;
        }
        if (id == kCreate) {
            grid_append_row(dialog, kGrid, 1);
            return 1;
        }
        if (id == kDelete) {
            grid_delete_current(dialog, kGrid);
            return 1;
        }
        if (id == IDOK) {
            if (!grid_commit(dialog, kGrid)) return 1;
            std::string rows;
            for (int i = 0; ds && i < ds_row_count(ds); ++i) rows += (i ? ", " : "") + cell(ds, i, kName) + "/" + cell(ds, i, kCode);
            log_line("rows " + std::to_string(ds_row_count(ds)) + ": " + rows);
            objdlg_release(dialog, kGrid);
            EndDialog(dialog, 1);
            return 1;
        }
        if (id == IDCANCEL) {
            grid_end_edit(dialog, kGrid);
            if (!objdlg_confirm_cancel(dialog, kGrid)) return 1;
            objdlg_release(dialog, kGrid);
            EndDialog(dialog, 0);
            return 1;
        }
        return 0;
    }
    default: return 0;
    }
}

// Each edit takes the next editor: one that changes the text, one that empties it, a missing one.
int count_temp_files() {
    int n = 0;
    const char* dir = std::getenv("TMPDIR");
    if (DIR* d = dir ? opendir(dir) : nullptr) {
        while (const dirent* e = readdir(d))
            if (std::strncmp(e->d_name, "QVT", 3) == 0) ++n;
        closedir(d);
    }
    return n;
}

// An editor that takes a moment, as editors do: sed with the arguments given, the file name last.
std::string slow_sed() {
    const char* home = std::getenv("MVQLK_HOME");
    const std::string path = std::string(home ? home : "/tmp") + "/slow-sed";
    if (std::FILE* f = std::fopen(path.c_str(), "w")) {
        std::fputs("#!/bin/sh\nsleep 0.2\nexec sed \"$@\"\n", f);
        std::fclose(f);
        chmod(path.c_str(), 0755);
    }
    return path;
}

void edit_a_text(HWND window) {
    static const std::string sed = slow_sed();
    const std::string editors[] = {sed + " -i s/old/new/", sed + " -i 2,$d", "no-such-editor --wait"};
    static int next = 0;
    settings_set_bool("UseTextEditor", 1);
    settings_set_string("TextEditorExe", editors[next++ % 3].c_str());
    textedit_forget_settings();
    HGLOBAL text = gtext_from_str("An old description\r\nof the table");
    const int r = textedit_edit_external(window, &text);
    std::string now = "<null>";
    if (text) {
        now = static_cast<const char*>(GlobalLock(text));
        GlobalUnlock(text);
        GlobalFree(text);
    }
    for (std::size_t p; (p = now.find("\r\n")) != std::string::npos;) now.replace(p, 2, " | ");
    log_line("edit " + std::to_string(r) + ": " + now + " (temporary files: " + std::to_string(count_temp_files()) + ")");
}

int main_create(HWND window, EventRecord*) {
    WindowRecord* record = win_create_record(window, 0);
    if (!record) return -1;
    record->menu = menu_load_by_id(kMenuId);
    SetMenu(window, record->menu);
    return 1;
}

int main_destroy(HWND window, EventRecord* event) {
    SetMenu(window, 0);
    menu_release(event->record->menu);
    PostQuitMessage(0);
    return 1;
}

int main_command(HWND window, EventRecord* event) {
    switch (event->command.id) {
    case kCommandGrid: dlg_run_modal(window, tables_proc, static_cast<int>(kTablesDialog)); return 1;
    case kCommandList: {
        const INT_PTR r = listdlg_run_simple(window, g_model, kTableClass);
        const auto* chosen = static_cast<const ModelObject*>(dlg_param());
        log_line("list " + std::to_string(r) + (r == 1 && chosen ? std::string(": ") + chosen->name : ""));
        return 1;
    }
    case kCommandSelect: {
        g_selected = selectdlg_run(window, g_model, kTableClass, g_selected);
        std::string names;
        for (int i = 0; g_selected && i < list_count(g_selected); ++i)
            names += std::string(i ? ", " : "") + static_cast<const ModelObject*>(plist_at(g_selected, i))->name;
        log_line("selected: " + names);
        return 1;
    }
    case kCommandNames: log_line("name and code " + std::to_string(naming_dialog_run(window))); return 1;
    case kCommandEdit:
        for (int i = 0; i < 3; ++i) edit_a_text(window);
        return 1;
    case kCommandQuit: PostMessageA(window, WM_CLOSE, 0, 0); return 1;
    default: return 0;
    }
}

HandlerTable* main_handlers(HWND window) {
    HandlerTable* table = win_create_handler_table(window);
    if (!table) return nullptr;
    table->on_create = main_create;
    table->on_destroy = main_destroy;
    table->on_command = main_command;
    return table;
}

void register_class(std::int32_t id, unsigned name) {
    ObjectClass cls;
    objclass_init_defaults(&cls);
    cls.class_id = id;
    cls.name_string = static_cast<std::uint16_t>(name);
    cls.default_name_string = static_cast<std::uint16_t>(name);
    objclass_register(&cls);
}

int host_init(HINSTANCE instance, const char*) {
    // The temporary files go below the run's own directory, where the run can count them.
    if (const char* home = std::getenv("MVQLK_HOME")) {
        const std::string tmp = std::string(home) + "/tmp";
        mkdir(tmp.c_str(), 0700);
        setenv("TMPDIR", tmp.c_str(), 1);
    }
    framectl_register_class(instance);
    grid_install();
    register_class(kModelClass, 3001);
    register_class(kTableClass, 3005);
    g_model = model_create(0, 0, kModelClass);
    for (const char* name : kNames) {
        ObjectRecord* o = obj_create(g_model, kTableClass);
        obj_set_name(o, name);
        obj_set_code(o, code_of(name).c_str());
    }
    if (!win_register_class("KuvGridHost", nullptr, nullptr, main_handlers)) return 0;
    const HWND main = win_create_window(0, "KuvGridHost", "Dictionary host");
    if (!main) return 0;
    ShowWindow(main, app_show_command());
    UpdateWindow(main);
    return 1;
}

int host_exit(HWND) {
    if (g_selected) list_destroy(g_selected);
    model_destroy(g_model);
    model_free(g_model);
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    resources_install();
    const PlatformResource items[] = {
        {nullptr, 4, nullptr, static_cast<WORD>(kMenuId), kMenu, sizeof kMenu},
        {nullptr, 5, nullptr, static_cast<WORD>(kTablesDialog), &kTables, sizeof kTables},
    };
    platform_register_resources(items, 2);
    AppHooks hooks{};
    hooks.init = host_init;
    hooks.exit = host_exit;
    hooks_install_app(&hooks);
    return app_main(argc, argv);
}
