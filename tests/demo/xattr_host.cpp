// A host program for the model dictionary's extended-attribute and sub-model dialogs, which
// MVQLK's own menus do not reach. A small model (tables, a domain, a column) with its attribute
// store; the menu opens the attribute types (210), class attributes (211) and object values (212)
// dialogs, writes the store to a file and reads it back, and opens the sub-model list (205),
// Select Objects (217), the definition file (214) and attribute users (215) dialogs. The host
// registers the templates and texts of the dialogs 210 to 215, which MVQLK's resources do not hold.
// Driven by an input script (MVQLK_SCRIPT); its log (MVQLK_LOG) holds its boxes and its own lines.
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "framework/base/appval.h"
#include "framework/base/list.h"
#include "framework/base/stream.h"
#include "framework/window/bmpbtn.h"
#include "framework/window/framectl.h"
#include "framework/window/hooks.h"
#include "framework/window/menu.h"
#include "framework/window/wclass.h"
#include "framework/window/winmain.h"
#include "model/gridbind.h"
#include "model/naming.h"
#include "model/objclass.h"
#include "model/object.h"
#include "model/objlist.h"
#include "model/selobjdlg.h"
#include "model/submodel.h"
#include "model/submodeldlg.h"
#include "model/xattr.h"
#include "model/xattr_file.h"
#include "model/xattrdlg.h"
#include "model/support/xattr_dialogs.h"
#include "platform/kernel/resource.h"
#include "platform/script/script.h"
#include "platform/user/dlgtemplate.h"
#include "platform/user/user.h"
#include "resources/resources.h"

namespace {

constexpr UINT kMenuId = 611;
enum Command : UINT {
    kTypes = 100, kClassAttrs, kObjectValues, kWrite, kSubmodels, kSelect, kDefFile, kUsers, kQuit
};
constexpr std::int32_t kModelClass = 30, kTableClass = 34, kColumnClass = 35, kDomainClass = 41;
constexpr std::int32_t kSelectClasses[] = {kTableClass};
constexpr char kStoreFile[] = "store.exa";

constexpr MenuTemplateItem kMenu[] = {
    {MF_POPUP | MF_END, 0, "&Attributes"},
    {0, kTypes, "Attribute &types..."},
    {0, kClassAttrs, "&Class attributes..."},
    {0, kObjectValues, "&Object values..."},
    {0, kWrite, "&Write the store"},
    {0, kSubmodels, "&Sub-models..."},
    {0, kSelect, "Se&lect tables..."},
    {0, kDefFile, "&Definition file..."},
    {0, kUsers, "Attribute &users..."},
    {MF_END, kQuit, "E&xit"},
};

Model* g_model = nullptr;
ExtAttrStore* g_store = nullptr;
List* g_selected = nullptr;

void log_line(const std::string& line) { script_log(line); }

ObjectRecord* add(std::int32_t cls, const char* name, const char* code) {
    ObjectRecord* o = obj_create(g_model, cls);
    obj_set_name(o, name);
    obj_set_code(o, code);
    o->state = 0;
    return o;
}

// The store's constants and definitions (without values) as one line.
std::string summary(ExtAttrStore* store) {
    std::string line;
    xattr_consts_rewind(store);
    while (ExtAttrConstant* c = xattr_consts_next(store))
        line += std::string(" ") + c->name + "=" + c->value + (c->reserved ? " (reserved)" : "") + ";";
    line += " |";
    xattr_defs_rewind(store);
    while (ExtAttrDefinition* d = xattr_defs_next(store))
        line += " " + std::to_string(d->class_id) + ":" + d->name + "=" + d->default_value + ";";
    return line;
}

void log_constants() {
    std::string line = "constants:";
    xattr_consts_rewind(g_store);
    while (ExtAttrConstant* c = xattr_consts_next(g_store))
        line += std::string(" ") + c->name + "=" + c->value + (c->reserved ? " (reserved)" : "") + ";";
    log_line(line);
}

void log_definitions() {
    std::string line = "definitions:";
    xattr_defs_rewind(g_store);
    while (ExtAttrDefinition* d = xattr_defs_next(g_store)) {
        line += " " + std::to_string(d->class_id) + ":" + d->name + "=" + d->default_value;
        xattr_values_rewind(d);
        while (ExtAttrValue* v = xattr_values_next(d)) line += std::string(" [") + v->object->name + ": " + v->value + "]";
        line += ";";
    }
    log_line(line);
}

// The store written to its file (whose text is answered).
std::string write_store(ExtAttrStore* store, const char* name) {
    char path[1024];
    std::strcpy(path, name);
    Stream* s = stream_open(0, path, FM_CREATE);
    if (!s) return {};
    xattr_write_all(0, s, store);
    stream_close(s);
    std::string text;
    if (std::FILE* f = std::fopen(name, "rb")) {
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) text.append(buffer, n);
        std::fclose(f);
    }
    return text;
}

// The store written, each line of its file logged, then read back into a fresh store, which must
// hold the same constants and definitions.
void write_and_reread() {
    const std::string text = write_store(g_store, kStoreFile);
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find("\r\n", at);
        log_line("| " + text.substr(at, end == std::string::npos ? std::string::npos : end - at));
        if (end == std::string::npos) break;
        at = end + 2;
    }
    ExtAttrStore* again = xattr_store_create();
    xattr_store_set_owner(again, g_model, "Pdm");
    xattr_types_rewind(g_store);
    while (const ExtAttrObjectType* t = xattr_types_next(g_store)) xattr_type_add(again, t->class_id, t->name, t->is_owner, t->qualified);
    const int read = xattr_import_file(0, again, kStoreFile, 0, 0, 1);
    log_line("re-read " + std::to_string(read) + ": " + (summary(again) == summary(g_store) ? "the same" : "other") +
             " constants and definitions");
    xattr_store_destroy(again);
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
    case kTypes:
        log_line("types " + std::to_string(typesdlg_run(window, g_store)));
        log_constants();
        log_definitions();
        return 1;
    case kClassAttrs:
        log_line("class attributes " + std::to_string(classattr_run(window, g_store, 0)));
        log_definitions();
        return 1;
    case kObjectValues:
        log_line("object values " + std::to_string(objvalues_run(window, g_store, kTableClass, nullptr)));
        log_definitions();
        return 1;
    case kWrite: write_and_reread(); return 1;
    case kSubmodels:
        log_line("sub-models " + std::to_string(submodel_list_dialog_run(window, g_model)) + ": " +
                 std::to_string(list_count(&g_model->submodels)));
        return 1;
    case kSelect: {
        List* candidates = model_list_of_class(g_model, kTableClass);
        const int r = selobj_run(window, &g_selected, 0, 1, kSelectClasses, 1, 1, candidates, nullptr);
        std::string names;
        for (int i = 0; g_selected && i < list_count(g_selected); ++i)
            names += std::string(i ? ", " : "") + static_cast<const ModelObject*>(plist_at(g_selected, i))->code;
        log_line("select " + std::to_string(r) + ": " + names);
        list_destroy(candidates);
        return 1;
    }
    case kDefFile: log_line("definition file " + std::to_string(exafile_run(window, g_store))); return 1;
    case kUsers: {
        ExtAttrDefinition* d = xattr_def_find(g_store, kTableClass, "Colour");
        log_line("users " + std::to_string(attrusers_run(window, g_store, d)));
        return 1;
    }
    case kQuit: PostMessageA(window, WM_CLOSE, 0, 0); return 1;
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

void register_class(std::int32_t id, unsigned name, int record_size = 0) {
    ObjectClass cls;
    objclass_init_defaults(&cls);
    cls.class_id = id;
    cls.name_string = static_cast<std::uint16_t>(name);
    cls.default_name_string = static_cast<std::uint16_t>(name);
    if (record_size) cls.record_size = static_cast<std::int16_t>(record_size);
    objclass_register(&cls);
}

ExtAttrDefinition* define(std::int32_t cls, const char* name, const char* type, const char* def) {
    ExtAttrDefinition* d = xattr_def_new(g_store);
    d->class_id = cls;
    std::strcpy(d->name, name);
    std::strcpy(d->type_name, type);
    std::strcpy(d->default_value, def);
    d->state = 0;
    return d;
}

void constant(const char* name, const char* type, const char* value) {
    ExtAttrConstant* c = xattr_const_new(g_store);
    std::strcpy(c->name, name);
    std::strcpy(c->type_name, type);
    std::strcpy(c->value, value);
    c->state = 0;
}

int host_init(HINSTANCE instance, const char*) {
    // The files of the run go to its own directory.
    if (const char* home = std::getenv("MVQLK_HOME")) {
        if (chdir(home) != 0) return 0;
    }
    framectl_register_class(instance);
    bmpbtn_register_class(instance);
    grid_install();
    naming_name_defaults();
    naming_code_defaults();
    register_class(kModelClass, 3001);
    register_class(kTableClass, 3005);
    register_class(kColumnClass, 3007, sizeof(LinkRecord));
    register_class(kDomainClass, 3003);
    g_model = model_create(0, 0, kModelClass);
    obj_set_name(g_model, "Sales");
    obj_set_code(g_model, "SALES");
    add(kTableClass, "Clients", "CL");
    ObjectRecord* orders = add(kTableClass, "Orders", "ORD");
    add(kTableClass, "Items", "IT");
    add(kDomainClass, "Amount", "AMT");
    LinkRecord* total = obj_create_link(g_model, kColumnClass, orders, nullptr);
    obj_set_name(total, "Total");
    obj_set_code(total, "TOT");
    g_store = xattr_store_create();
    xattr_store_set_owner(g_store, g_model, "Pdm");
    xattr_type_add(g_store, kTableClass, "Table", 0, 0);
    xattr_type_add(g_store, kDomainClass, "Domain", 0, 0);
    xattr_type_add(g_store, kColumnClass, "Column", 0, 1);
    constant("Red", "(Color)", "255 0 0");
    constant("Blue", "(Color)", "0 0 255");
    ExtAttrDefinition* colour = define(kTableClass, "Colour", "(Color)", "Red");
    define(kDomainClass, "Format", "(Text)", "");
    define(kColumnClass, "Format", "(Text)", "");
    ExtAttrValue* v = xattr_value_new(g_store, colour, orders);
    std::strcpy(v->value, "Blue");
    v->state = 0;
    if (!win_register_class("KuvXattrHost", nullptr, nullptr, main_handlers)) return 0;
    const HWND main = win_create_window(0, "KuvXattrHost", "Attributes host");
    if (!main) return 0;
    ShowWindow(main, app_show_command());
    UpdateWindow(main);
    return 1;
}

int host_exit(HWND) {
    if (g_selected) list_destroy(g_selected);
    xattr_store_destroy(g_store);
    model_destroy(g_model);
    model_free(g_model);
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    resources_install();
    xattr_dialogs_register();
    const PlatformResource items[] = {{nullptr, 4, nullptr, static_cast<WORD>(kMenuId), kMenu, sizeof kMenu}};
    platform_register_resources(items, 1);
    AppHooks hooks{};
    hooks.init = host_init;
    hooks.exit = host_exit;
    hooks_install_app(&hooks);
    return app_main(argc, argv);
}
