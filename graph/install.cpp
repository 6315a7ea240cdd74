// The graph hooks of the framework and the graph services of the model dictionary, filled with the
// graph editor's operations.
#include "graph/install.h"

#include "framework/window/hooks.h"
#include "graph/graphdoc.h"
#include "graph/group.h"
#include "graph/links.h"
#include "graph/sym.h"
#include "graph/synonym.h"
#include "graph/symclass.h"
#include "graph/text.h"
#include "graph/view.h"
#include "graph/viewport.h"
#include "model/graph_services.h"

namespace {

Graph* root_of(Graph* graph) { return graph_root(graph); }
int is_modified(Graph* graph) { return graph_is_modified(graph); }

// The model object of the symbol is being deleted: the symbol forgets it, its synonyms go and it
// leaves its graph.
int delete_object_symbol(Symbol* symbol) {
    if (!symbol) return 0;
    symbol->object = nullptr;
    symbol->object_id = 0;
    synonym_dissolve(nullptr, symbol->owner, symbol);
    if (Graph* owner = symbol->owner) return graph_delete_symbol(nullptr, owner, symbol);
    return graph::sym_destroy(symbol);
}

}  // namespace

int graph_install() {
    GraphHooks hooks{};
    hooks.symclass_table_open = symtab_open;
    hooks.symclass_table_close = symtab_close;
    hooks.sym_init_module = graph::sym_init_module;
    hooks.vp_points_init = graph::vp_points_init;
    hooks.vp_points_free = graph::vp_points_free;
    hooks.view_register_class = view_class_register;
    hooks.view_record = view_get_record;
    hooks.view_invalidate = graph::view_invalidate;
    hooks.graph_create = graph::graph_create;
    hooks.graph_destroy = graph::graph_destroy;
    hooks.graph_add_symbol = graph::graph_add_symbol;
    hooks.textsym_create = graph::textsym_create;
    hooks.textsym_set_font = graph::textsym_set_font;
    hooks.sym_destroy = graph::sym_destroy;
    hooks.group_rewind = graph::group_rewind;
    hooks.group_next_child = graph::group_next_child;
    hooks_install_graph(&hooks);
    sym_install_link_ends(link_ends);

    GraphServices services{};
    services.graph_is_modified = is_modified;
    services.graph_root = root_of;
    services.graph_detach = graph_detach;
    services.delete_object_symbol = delete_object_symbol;
    services.synonym_head = synonym_head;
    services.synonym_count = synonym_count;
    services.synonym_has_visible_members = synonym_has_visible_members;
    services.synonym_create = synonym_create;
    services.synonym_unlink = synonym_unlink;
    services.synonym_dissolve = synonym_dissolve;
    services.synonym_select_members = synonym_select_members;
    services.synonym_show_members = synonym_show_members;
    services.synonym_hide_members = synonym_hide_members;
    services.synonym_redraw_members = synonym_redraw_members;
    services.synonym_fit_members_to_text = synonym_fit_members_to_text;
    graph_services_install(&services);
    return 1;
}
