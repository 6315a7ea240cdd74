// Screenshots of the model dictionary's text dialog (20004), the editor settings (20022), the
// preview (20024), the List of sub-models (205), the attribute types (210) and Select Objects
// (217), each with a few rows.
// Usage: shots_dictdlg <output folder>
#include <cstring>
#include <string>

#include "framework/base/gtext.h"
#include "framework/base/settings.h"
#include "framework/draw/font.h"
#include "framework/window/bmpbtn.h"
#include "framework/window/framectl.h"
#include "framework/window/winmain.h"
#include "model/gridbind.h"
#include "model/naming.h"
#include "model/objclass.h"
#include "model/object.h"
#include "model/selobjdlg.h"
#include "model/submodel.h"
#include "model/submodeldlg.h"
#include "model/support/xattr_dialogs.h"
#include "model/textedit.h"
#include "model/xattr.h"
#include "model/xattrdlg.h"
#include "platform/kernel/kernel.h"
#include "platform/kernel/memory.h"
#include "resources/resources.h"
#include "shots/shot.h"

namespace {

// These ids tie the steps in main together: a class is registered under its id before model_create
// or obj_create is called with it.
constexpr std::int32_t kModelClass = 30, kTableClass = 34;
constexpr std::int32_t kTables[] = {kTableClass};

// A timer callback takes no argument of the caller's, so the path and the result pass through
// these globals.
std::string g_out;
bool g_ok = true;

// A timer takes the picture of the dialog that runs modally, then cancels it.
void shoot_active(HWND, UINT, UINT_PTR id, DWORD) {
    // Timers repeat, so this one is stopped first; otherwise it would fire again 50 ms later,
    // perhaps on the next dialog.
    KillTimer(0, id);
    const HWND dialog = GetActiveWindow();
    // g_ok is tested last, so the picture is still taken after an earlier failure, and one failure
    // keeps the result false.
    g_ok = dialog && shot::shoot(dialog, g_out) && g_ok;
    // Posted rather than sent, so the callback returns before the dialog handles the cancel.
    if (dialog) PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
}

// Must be called right before the modal call it belongs to: that call blocks until the timer
// cancels the dialog. With no window given, the system picks the timer's id, which the callback
// receives.
void arm(const std::string& out, const char* name) {
    g_out = out + "/" + name;
    SetTimer(0, 0, 50, shoot_active);
}

void register_class(std::int32_t id, unsigned name) {
    ObjectClass cls;
    // The defaults come first, since the assignments below replace some of them.
    objclass_init_defaults(&cls);
    cls.class_id = id;
    cls.name_string = static_cast<std::uint16_t>(name);
    cls.default_name_string = static_cast<std::uint16_t>(name);
    objclass_register(&cls);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string out = argc > 1 ? argv[1] : ".";
    resources_install();
    xattr_dialogs_register();
    const HINSTANCE instance = GetModuleHandleA(nullptr);
    if (!app_startup(instance, 0, "", SW_SHOWDEFAULT)) return 1;
    framectl_register_class(instance);
    bmpbtn_register_class(instance);
    grid_install();
    font_open(nullptr);  // the face lists, so that the script font is found
    naming_name_defaults();
    naming_code_defaults();
    register_class(kModelClass, 3001);
    register_class(kTableClass, 3005);
    Model* model = model_create(0, 0, kModelClass);
    obj_set_name(model, "Sales");
    obj_set_code(model, "SALES");
    // The same tables are also gathered in a list of their own, which later supplies the rows of
    // Select Objects.
    List* tables = plist_create(0, 0);
    for (const char* name : {"Clients", "Orders", "Items", "Products", "Stock"}) {
        ObjectRecord* t = obj_create(model, kTableClass);
        obj_set_name(t, name);
        obj_set_code(t, name);
        plist_append(tables, t);
    }
    for (const char* name : {"North", "South", "Archive"}) {
        Model* sub = model_create(0, 0, kModelClass);
        obj_set_name(sub, name);
        obj_set_code(sub, name);
        std::strcpy(sub->author, "Admin");
        model_add_submodel(model, sub);
    }
    settings_set_bool("UseTextEditor", 0);
    HGLOBAL text = gtext_from_str("Clients who ordered at least once.\r\nKept for five years.");
    arm(out, "dict_text_20004.png");
    // The handle is passed by address, so the dialog can replace it; the free below releases
    // whichever handle the variable then holds.
    textedit_edit_description(0, &text, 0);
    GlobalFree(text);
    arm(out, "dict_editors_20022.png");
    textedit_run_settings_dialog(0);
    arm(out, "dict_preview_20024.png");
    textedit_run_preview(0, 0, "FOR EACH Clients:\r\n    DISPLAY Clients.Name.\r\nEND.");
    arm(out, "dict_submodels_205.png");
    submodel_list_dialog_run(0, model);
    ExtAttrStore* store = xattr_store_create();
    xattr_store_set_owner(store, model, "Pdm");
    for (const char* c : {"Red=255 0 0", "Green=0 255 0", "Blue=0 0 255"}) {
        ExtAttrConstant* k = xattr_const_new(store);
        // Splits at the equals sign: "Red=255 0 0" has it at offset 3, giving the name "Red" and
        // the value "255 0 0". The memcpy adds no terminating zero, so it counts on the new
        // constant's name being zeroed.
        const char* eq = std::strchr(c, '=');
        std::memcpy(k->name, c, static_cast<std::size_t>(eq - c));
        std::strcpy(k->type_name, "(Color)");
        std::strcpy(k->value, eq + 1);
    }
    arm(out, "dict_types_210.png");
    typesdlg_run(0, store);
    List* chosen = nullptr;
    arm(out, "dict_select_217.png");
    selobj_run(0, &chosen, 0, 1, kTables, 1, 0, tables, nullptr);
    // Torn down from the dependants inward: the store names the model as its owner and the list
    // points to its tables, so both go before the model.
    xattr_store_destroy(store);
    list_destroy(tables);
    model_destroy(model);
    model_free(model);
    return g_ok ? 0 : 1;
}
