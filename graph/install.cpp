// The graph hooks of the framework, filled with the graph editor's operations.
#include "graph/install.h"

#include "framework/window/hooks.h"
#include "graph/symclass.h"
#include "graph/view.h"

int graph_install() {
    GraphHooks hooks{};
    hooks.symclass_table_open = symtab_open;
    hooks.symclass_table_close = symtab_close;
    hooks.view_register_class = view_class_register;
    hooks.view_record = view_get_record;
    hooks_install_graph(&hooks);
    return 1;
}
