// Screenshots of the graph editor's preference dialogs: the display options (101), the symbol
// class formats (102) showing a host class with a default size and a class without one, the
// print scale (103) and the scope of colour changes (104).
// Usage: shots_graph_dialogs <output folder>
#include <cstdio>
#include <string>

#include "framework/draw/font.h"
#include "framework/window/bmpbtn.h"
#include "framework/window/framectl.h"
#include "framework/window/winmain.h"
#include "graph/fmtdlg.h"
#include "graph/ged.h"
#include "graph/graphdoc.h"
#include "graph/install.h"
#include "graph/pagegrid.h"
#include "graph/prefdlg.h"
#include "graph/symclass.h"
#include "graph/view.h"
#include "platform/kernel/kernel.h"
#include "platform/user/user.h"
#include "resources/resources.h"
#include "shots/shot.h"

namespace {

// Opens the preference dialogs one after another and photographs each while it runs modally. Since
// a dialog call returns only once its dialog is closed, arm must be called just before it: it
// stores the file name and an optional class choice, then starts a timer. The dialog's own message
// loop fires that timer, and shoot_active takes the picture and cancels the dialog, which lets
// main go on to the next one. The file's globals carry the data because a timer callback has no
// parameter for it.
constexpr std::int32_t kBoxClass = 40;

std::string g_out;
bool g_ok = true;
int g_select_class = -1;  // a class chosen in dialog 102 before its picture

// A timer takes the picture of the dialog that runs modally, then cancels it.
void shoot_active(HWND, UINT, UINT_PTR id, DWORD) {
    // A timer repeats until it is killed, so this makes it fire once per arm. With no window given
    // to SetTimer, the id is one the system chose and is known here from the parameter.
    KillTimer(0, id);
    const HWND dialog = GetActiveWindow();
    if (dialog && g_select_class >= 0) {
        // LB_SETCURSEL does not make a list box notify its parent. The LBN_SELCHANGE is therefore
        // sent by hand, or the dialog would not learn of the new choice before the picture.
        SendDlgItemMessageA(dialog, FMTDLG_CLASSES, LB_SETCURSEL, static_cast<WPARAM>(g_select_class), 0);
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(FMTDLG_CLASSES, LBN_SELCHANGE),
                     static_cast<LPARAM>(GetDlgItem(dialog, FMTDLG_CLASSES)));
    }
    const bool ok = dialog && shot::shoot(dialog, g_out);
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", g_out.c_str());
    g_ok = ok && g_ok;
    // Posted rather than sent, so the dialog handles the cancel after this callback has returned.
    if (dialog) PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
}

// A select_class of -1 leaves the dialog's own selection alone, and 0 or more is a list box index.
// Each call overwrites the values of the last one, so only one picture can be pending at a time.
void arm(const std::string& out, const char* name, int select_class = -1) {
    g_out = out + "/" + name;
    g_select_class = select_class;
    SetTimer(0, 0, 50, shoot_active);
}

void register_box_class() {
    SymbolClass box;
    // The defaults go in first, because the assignments below replace only some of the fields.
    symclass_init_defaults(&box);
    box.type_id = kBoxClass;
    std::snprintf(box.name, sizeof box.name, "%s", "Boite");
    box.default_width = 3600;
    box.default_height = 1800;
    box.pen_color = 0x0000C0;
    box.fill_color = 0xFFF0A0;
    box.text_color = 0x006000;
    symclass_register(&box);
}

// Builds the class list that dialogs 101 and 102 are given; the caller frees it with
// clsfmt_list_free. The count passed with each array must match its length: 2 for the box class, 1
// for the shapes that share the text array, and 0 with a null array for lines and links.
List* make_formats() {
    const FontSpec title{"Arial", 10, FONT_BOLD}, rows{"Times New Roman", 12, FONT_PLAIN};
    List* list = clsfmt_list_create();
    ClassTextElement table[2], text[1];
    clsfmt_text_element_init(table, 0, IDS_CLSFMT_ELEM_TITLE, font_get(&title));
    clsfmt_text_element_init(table, 1, IDS_CLSFMT_ELEM_ROWS, font_get(&rows));
    clsfmt_text_element_init(text, 0, IDS_CLSFMT_ELEM_TEXT, font_get(&rows));
    clsfmt_list_add(list, kBoxClass, IDS_CLSFMT_TABLE, table, 2);
    clsfmt_list_add(list, SYM_RECTANGLE, IDS_CLSFMT_RECTANGLE, text, 1);
    clsfmt_list_add(list, SYM_ELLIPSE, IDS_CLSFMT_ELLIPSE, text, 1);
    clsfmt_list_add(list, SYM_LINE, IDS_CLSFMT_LINE, nullptr, 0);
    clsfmt_list_add(list, SYM_LINK, IDS_CLSFMT_LINK, nullptr, 0);
    return list;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string out = argc > 1 ? argv[1] : ".";
    resources_install();
    const HINSTANCE instance = GetModuleHandleA(nullptr);
    if (!app_startup(instance, 0, "", SW_SHOWDEFAULT)) return 1;
    graph_install();
    symclass_register_builtins();
    register_box_class();
    view_class_register(0);
    framectl_register_class(instance);
    bmpbtn_register_class(instance);
    font_open(nullptr);

    // The record that dialogs 101 and 103 work on: a view showing an empty graph.
    const HWND host = CreateWindowExA(0, "Static", "", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, 0, 0, 0, nullptr);
    GraphWindowRecord record{};
    record.window = host;
    // The record stands for a root window by pointing to itself.
    record.root = &record;
    record.view_window = view_create(host, 0, 0, 0, 0, 0);
    record.view = view_get_record(record.view_window);
    Graph* graph = graph::graph_create(0);
    record.graph = graph;
    if (!record.view) return 1;
    record.view->graph = graph_symbol(graph);
    record.view->print_scale = 0.75f;
    view_init_page_grid(record.view);

    List* formats = make_formats();
    arm(out, "graph_prefs_101.png");
    ged_prefs_dialog(0, &record, formats);
    arm(out, "graph_formats_102.png");
    ged_formats_dialog(0, formats);
    // Indexes count from zero, so in the order make_formats adds the classes, 3 is SYM_LINE.
    arm(out, "graph_formats_102_nosize.png", 3);
    ged_formats_dialog(0, formats);
    arm(out, "graph_scale_103.png");
    ged_print_scale_dialog(0, &record);
    arm(out, "graph_scope_104.png");
    ged_scope_dialog(0);

    clsfmt_list_free(formats);
    // The view refers to the graph's symbol, so its host window goes before the graph.
    DestroyWindow(host);
    graph::graph_destroy(graph);
    return g_ok ? 0 : 1;
}
