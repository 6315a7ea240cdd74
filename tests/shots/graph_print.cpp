// Picture of dialog 20008 " Print graphics ": a diagram of six pages on the miniature, with
// pages 2 and 5 picked by the mouse (every page toggled off by a right click first).
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "framework/draw/gdicache.h"
#include "framework/draw/printer.h"
#include "framework/window/framectl.h"
#include "graph/gprint.h"
#include "graph/graphdoc.h"
#include "graph/install.h"
#include "graph/pagesel.h"
#include "graph/shapes.h"
#include "graph/sym.h"
#include "graph/symclass.h"
#include "graph/view.h"
#include "graph/viewport.h"
#include "platform/win.h"
#include "platform/script/script.h"
#include "resources/resources.h"
#include "graph/support/print_script.h"
#include "shots/shot.h"

namespace {

// Prints a six-page diagram through the modal print dialog and photographs the dialog with some
// pages picked. main writes a private WIN.INI, builds the graph, loads a first script and starts a
// timer, then blocks in gprint_print_graph. While the dialog runs, pick_pages queues the mouse
// clicks and starts a second timer, whose take_shot stores the result in g_ok and queues the last
// click.
std::string g_out;
// Starts false, so the program also fails if the picture is never reached.
bool g_ok = false;

using print_script::click_page;

void take_shot(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(0, id);
    g_ok = shot::shoot(GetActiveWindow(), g_out + "/graph_print.png");
    // Loaded after the picture, so this click cannot change what it shows.
    script_load_text("click 2\n");
}

// The clicks can be built only now, since click_page needs the open dialog. The right click must
// come first: after the left clicks it would undo their picks. The second timer leaves the message
// loop time to play them before the picture.
void pick_pages(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(0, id);
    const HWND dialog = GetActiveWindow();
    script_load_text((click_page(dialog, 1, "right") + click_page(dialog, 2, "left") + click_page(dialog, 5, "left")).c_str());
    SetTimer(0, 0, 10, take_shot);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    g_out = argv[1];
    // mkdtemp writes the final name over the X's, so this has to be a writable array.
    char dir_template[] = "/tmp/mvqlk-shots-gprint-XXXXXX";
    if (!mkdtemp(dir_template)) return 1;
    const std::string dir = dir_template;
    platform_set_windows_directory(dir.c_str());
    // The temporary stream closes at the end of the statement, so the file is complete before
    // prn_init runs. The device line names the same printer as the entry under [devices].
    std::ofstream(dir + "/WIN.INI", std::ios::binary)
        << "[windows]\r\ndevice=Office PDF,PDF,PDF:\r\n[devices]\r\nOffice PDF=PDF,PDF:\r\n";
    resources_install();
    prn_init();
    graph_install();
    symclass_register_builtins();
    framectl_register_class(0);
    gprint_use_printer_metrics();
    const HWND host = CreateWindowExA(0, "STATIC", " Graph ", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 640, 420, 0, 0, 0,
                                      nullptr);

    // Boxes over two rows of three A4 pages, one in the middle of each, and a frame across them.
    const Rect page = print_script::printed_page();
    const int sx = geom_rect_width(&page) - 1, sy = geom_rect_height(&page) - 1;
    Graph* graph = graph::graph_create(0);
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 3; ++column) {
            // Columns 0 to 2 give x of -sx, 0 and sx, and rows 0 and 1 give y of 0 and -sy, so row
            // 1, column 2 is centred on (sx, -sy).
            const Point c{(column - 1) * sx, -row * sy};
            const Rect r{c.x - sx / 4, c.y - sy / 6, c.x + sx / 4, c.y + sy / 6};
            Symbol* s = rect_create(&r);
            sym_set_brush(nullptr, s, gdi_brush_get(GDI_STYLE_SOLID, row ? 0xA0C8F0 : 0xF0D090, 0), 0);
            graph::graph_add_symbol(graph, s);
        }
    // The outer boxes end at sx + sx / 4, and the frame at sx + sx / 3, so it encloses them all.
    const Rect across{-sx - sx / 3, -sy - sy / 4, sx + sx / 3, sy / 4};
    graph::graph_add_symbol(graph, rect_create(&across));

    script_load_text("dialog 20008\nset 110 3\ncheck 113 1\ncheck 116 1\n");
    // Has to be set before the print call, which does not return while the dialog is open.
    SetTimer(0, 0, 10, pick_pages);
    gprint_print_graph(host, "model", graph, 1.0f, 0);
    graph_destroy_symbols(graph);
    graph::graph_destroy(graph);
    DestroyWindow(host);
    std::filesystem::remove_all(dir);
    return g_ok ? 0 : 1;
}
