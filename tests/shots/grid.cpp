// Screenshots of the grid control bound to a Dataset of 20 tables (a cell being edited), of the
// List of Objects dialog 200 and of the Name and Code dialog 203.
// Usage: shots_grid <output folder>
#include <cstdio>
#include <string>

#include "framework/window/bmpbtn.h"
#include "framework/window/dlg.h"
#include "framework/window/framectl.h"
#include "framework/window/winmain.h"
#include "model/dslist.h"
#include "model/gridbind.h"
#include "model/listdlg.h"
#include "model/naming.h"
#include "model/nrdlg.h"
#include "model/objclass.h"
#include "model/object.h"
#include "platform/kernel/kernel.h"
#include "platform/user/dlgtemplate.h"
#include "platform/user/grid.h"
#include "resources/resources.h"
#include "shots/shot.h"

namespace {

using shot::shoot;

// Three functions each build a window, have it written to a PNG and tear it down again, returning
// whether the writing succeeded. The grid host and the naming dialog are modeless, so they are
// shot straight after being filled or shown. The list dialog blocks in its own loop, so a timer
// callback shoots it, taking the path from g_out and leaving the result in g_shot. The application
// start-up and the class registrations in main come before any of them, and the exit code is 0
// only if all three pictures were written.
constexpr int kGrid = 101;
constexpr std::int32_t kModelClass = 30, kTableClass = 34;
constexpr const char* kNames[] = {"Customer", "Order", "Order line", "Product", "Supplier", "Invoice", "Payment",
                                  "Warehouse", "Stock", "Carrier", "Shipment", "Region", "Country", "Currency",
                                  "Employee", "Department", "Price list", "Discount", "Return", "Note"};

// The grid stands in a dialog, as in the program: its column widths are in dialog units.
INT_PTR host_proc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    // The binding sees each message first; the code below gets only those it declines.
    if (grid_on_row_request(w, m, wp, reinterpret_cast<GridRowRequest*>(lp))) return TRUE;
    if (m == WM_COMMAND && LOWORD(wp) == kGrid) {
        grid_on_notify(w, kGrid, HIWORD(wp));
        return TRUE;
    }
    // The return value of a dialog procedure only says that the message was handled. The answer
    // itself has to be stored under DWLP_MSGRESULT, and here every row is accepted.
    if (m == GBN_VALIDATE) {
        SetWindowLongPtrA(w, DWLP_MSGRESULT, GRID_ROW_VALID);
        return TRUE;
    }
    return FALSE;
}

constexpr DialogItemTemplate kHostItems[] = {
    {kGridClassName, "", kGrid, 4, 4, 290, 150, WS_VISIBLE | WS_TABSTOP | WS_BORDER | WS_VSCROLL, 0},
};
// The 298 x 158 client area leaves a margin of 4 around the grid: 4 + 290 + 4 and 4 + 150 + 4.
constexpr DialogTemplate kHost = {WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX |
                                      WS_MAXIMIZEBOX | DS_SETFONT,
                                  0, 10, 10, 298, 158, " Tables ", nullptr, nullptr, 8, "MS Sans Serif", kHostItems, 1};

void register_class(std::int32_t id, unsigned name) {
    ObjectClass cls;
    objclass_init_defaults(&cls);
    cls.class_id = id;
    cls.name_string = static_cast<std::uint16_t>(name);
    cls.default_name_string = static_cast<std::uint16_t>(name);
    objclass_register(&cls);
}

std::string code_of(int i) {
    std::string code = kNames[i];
    // toupper is undefined for negative values, hence the cast to unsigned char first. "Order
    // line" becomes "ORDER_LINE".
    for (char& c : code) c = c == ' ' ? '_' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return code;
}

bool shoot_grid(const std::string& out) {
    const HWND host = CreateDialogIndirectParamA(0, &kHost, 0, host_proc, 0);
    const DatasetColumnSpec layout[] = {{"Number", CT_ORDER, 0}, {"Name", CT_TEXT, 30}, {"Code", CT_TEXT, 20},
                                        {"Rows", CT_LONG, 0}, {"Gen", CT_FLAG, 1}};
    Dataset* ds = ds_create_layout(layout);
    const int widths[] = {0, 90, 70, 40, 20};
    // The widths go by position, so they must keep the order and the number of the columns in
    // layout.
    for (int i = 0; i < 5; ++i) ds_column(ds, i)->display_width = widths[i];
    grid_prepare(host, kGrid, 0, ds, 0);
    for (int i = 0; i < 20; ++i) {
        DatasetRow* r = ds_row_new(ds);
        ds_row_set_text(r, 1, kNames[i]);
        ds_row_set_text(r, 2, code_of(i).c_str());
        ds_row_set_long(r, 3, (i + 1) * 125);
        // Every third row from the first has its flag clear: Customer (0) and Product (3) are off,
        // Order (1) and Order line (2) on.
        ds_row_set_flag(r, 4, i % 3 != 0);
        ds_append_row(ds, r);
    }
    // Renumbering runs while the rows are still in the order of kNames; only then are they sorted
    // by column 1, the name.
    ds_renumber(ds, 0);
    ds->sort_column = 1;
    ds_sort(ds);
    dslist_attach(host, kGrid, ds);
    grid_fill(host, kGrid);
    const HWND grid = GetDlgItem(host, kGrid);
    SetFocus(grid);
    SendMessageA(grid, GM_USERMOVE, 1, 3);
    // The characters arrive one by one, as if typed, and nothing confirms them, so the picture
    // catches the cell in mid-edit.
    for (const char* c = "INV_"; *c; ++c) SendMessageA(grid, WM_CHAR, static_cast<WPARAM>(*c), 0);
    const bool ok = shoot(host, out + "/grid_tables.png");
    DestroyWindow(host);
    dlg_unbind(grid);
    ds_destroy(ds);
    return ok;
}

// A timer callback has no parameter for the caller's data, so the path and the result travel
// through these two.
std::string g_out;
bool g_shot = false;

void shoot_active(HWND, UINT, UINT_PTR id, DWORD) {
    // A timer repeats until it is killed; killing it first makes this run once per SetTimer.
    KillTimer(0, id);
    const HWND dialog = GetActiveWindow();
    g_shot = dialog && shoot(dialog, g_out);
    // Posted, not sent, so that this callback returns before the dialog starts to close.
    if (dialog) PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
}

bool shoot_list_dialog(const std::string& out) {
    register_class(kModelClass, 3001);
    register_class(kTableClass, 3005);
    Model* model = model_create(0, 0, kModelClass);
    for (int i = 0; i < 12; ++i) {
        ObjectRecord* o = obj_create(model, kTableClass);
        obj_set_name(o, kNames[i]);
        obj_set_code(o, code_of(i).c_str());
    }
    // The dialog runs modally; a timer takes its picture and cancels it.
    g_out = out + "/grid_listdlg_200.png";
    // The timer has to be set before the modal call, which returns only when the dialog has
    // closed; the dialog's own message loop dispatches it.
    SetTimer(0, 0, 50, shoot_active);
    listdlg_run_simple(0, model, kTableClass);
    const bool ok = g_shot;
    model_destroy(model);
    model_free(model);
    return ok;
}

bool shoot_name_code(const std::string& out, HINSTANCE instance) {
    naming_load();
    const HWND dialog = CreateDialogParamA(instance, MAKEINTRESOURCE(NRDLG_DIALOG), 0, nrdlg_proc, 0);
    if (!dialog) return false;
    ShowWindow(dialog, SW_SHOW);
    const bool ok = shoot(dialog, out + "/grid_namecode_203.png");
    DestroyWindow(dialog);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string out = argc > 1 ? argv[1] : ".";
    resources_install();
    const HINSTANCE instance = GetModuleHandleA(nullptr);
    if (!app_startup(instance, 0, "", SW_SHOWDEFAULT)) return 1;
    framectl_register_class(instance);
    bmpbtn_register_class(instance);
    grid_install();
    bool ok = shoot_grid(out);
    // The call stands to the left of && so that an earlier failure does not skip this picture.
    ok = shoot_list_dialog(out) && ok;
    ok = shoot_name_code(out, instance) && ok;
    return ok ? 0 : 1;
}
