// Screenshots of the graph editor's deletion dialogs: deleting the selection of a root diagram
// (105, "delete the objects" preselected) and one symbol of a sub-model's diagram (108, "remove
// the symbol" preselected).
// Usage: shots_graph_delete <output folder>
#include <string>

#include "framework/window/winmain.h"
#include "graph/ged_delete.h"
#include "graph/graphdoc.h"
#include "graph/install.h"
#include "graph/symclass.h"
#include "platform/kernel/kernel.h"
#include "resources/resources.h"
#include "shots/shot.h"

int main(int argc, char** argv) {
    const std::string out = argc > 1 ? argv[1] : ".";
    resources_install();
    if (!app_startup(GetModuleHandleA(nullptr), 0, "", SW_SHOWDEFAULT)) return 1;
    graph_install();
    symclass_register_builtins();
    Graph* root = graph::graph_create(0);
    Graph* sub = graph::graph_create(0);
    if (!root || !sub) return 1;
    graph_attach(root, sub);
    bool ok = true;
    int mode = 0;
    shot::shoot_next_dialog(out + "/graph_delete_selection_105.png", &ok);
    ged_run_delete_dialog(0, root, 1, &mode);
    shot::shoot_next_dialog(out + "/graph_delete_symbol_sub_108.png", &ok);
    ged_run_delete_dialog(0, sub, 0, &mode);
    graph_detach(root, sub);
    graph::graph_destroy(sub);
    graph::graph_destroy(root);
    return ok ? 0 : 1;
}
