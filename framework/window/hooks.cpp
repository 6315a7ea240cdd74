// The framework's hook tables and the calls that forward to them.
#include "framework/window/hooks.h"

namespace {

AppHooks g_app{};
ReportHooks g_report{};
GraphHooks g_graph{};
FrameServices g_frame{};

template <typename Table>
void install(Table& table, const Table* hooks) {
    table = hooks ? *hooks : Table{};
}

}  // namespace

void hooks_install_app(const AppHooks* hooks) { install(g_app, hooks); }
void hooks_install_report(const ReportHooks* hooks) { install(g_report, hooks); }
void hooks_install_graph(const GraphHooks* hooks) { install(g_graph, hooks); }
void hooks_install_frame_services(const FrameServices* services) { install(g_frame, services); }
const FrameServices& frame_services() { return g_frame; }

// ---- The application ------------------------------------------------------------------------

int app_init(HINSTANCE instance, const char* command_line) {
    return g_app.init ? g_app.init(instance, command_line) : 0;
}
int app_exit(HWND window) { return g_app.exit ? g_app.exit(window) : 1; }
int app_hook_file_command(HWND window, int command) {
    return g_app.file_command ? g_app.file_command(window, command) : 0;
}
int app_hook_edit_command(HWND window, int command) {
    return g_app.edit_command ? g_app.edit_command(window, command) : 0;
}
int app_hook_help_command(HWND window, int command) {
    return g_app.help_command ? g_app.help_command(window, command) : 0;
}
int app_show_help(HWND owner, int context) {
    return g_app.show_help ? g_app.show_help(owner, context) : 1;
}

// ---- The report writer ----------------------------------------------------------------------

int prn_print_text(HWND owner, const char* text, const char* header, int word_wrap) {
    return g_report.print_text ? g_report.print_text(owner, text, header, word_wrap) : 0;
}
int gdi_draw_sunken_frame(HDC dc, RECT* rect) {
    return g_report.draw_sunken_frame ? g_report.draw_sunken_frame(dc, rect) : 0;
}

// ---- The graph editor -----------------------------------------------------------------------

int symclass_table_open() { return g_graph.symclass_table_open ? g_graph.symclass_table_open() : 1; }
int symclass_table_close() { return g_graph.symclass_table_close ? g_graph.symclass_table_close() : 1; }
int sym_init_module() { return g_graph.sym_init_module ? g_graph.sym_init_module() : 1; }
int vp_points_init() { return g_graph.vp_points_init ? g_graph.vp_points_init() : 1; }
int vp_points_free() { return g_graph.vp_points_free ? g_graph.vp_points_free() : 0; }
int view_register_class(HINSTANCE instance) {
    return g_graph.view_register_class ? g_graph.view_register_class(instance) : 0;
}
ViewRecord* view_record(HWND view) { return g_graph.view_record ? g_graph.view_record(view) : nullptr; }
void view_invalidate(ViewRecord* view) {
    if (g_graph.view_invalidate) g_graph.view_invalidate(view);
}
int toolbox_register_class(HINSTANCE instance) {
    return g_graph.toolbox_register_class ? g_graph.toolbox_register_class(instance) : 0;
}
Graph* graph_create(int record_size) {
    return g_graph.graph_create ? g_graph.graph_create(record_size) : nullptr;
}
int graph_destroy(Graph* graph) { return g_graph.graph_destroy ? g_graph.graph_destroy(graph) : 0; }
int graph_add_symbol(Graph* graph, Symbol* symbol) {
    return g_graph.graph_add_symbol ? g_graph.graph_add_symbol(graph, symbol) : 0;
}
Symbol* textsym_create(const Rect* rect, const char* text, HFONT font, int alignment) {
    return g_graph.textsym_create ? g_graph.textsym_create(rect, text, font, alignment) : nullptr;
}
int textsym_set_font(Symbol* symbol, HFONT font) {
    return g_graph.textsym_set_font ? g_graph.textsym_set_font(symbol, font) : 0;
}
int sym_destroy(Symbol* symbol) { return g_graph.sym_destroy ? g_graph.sym_destroy(symbol) : 0; }
void group_rewind(Symbol* group) {
    if (g_graph.group_rewind) g_graph.group_rewind(group);
}
// A graph record begins with the header of a composite symbol.
void group_rewind(Graph* graph) { group_rewind(reinterpret_cast<Symbol*>(graph)); }
Symbol* group_next_child(Symbol* group) {
    return g_graph.group_next_child ? g_graph.group_next_child(group) : nullptr;
}
Symbol* group_next_child(Graph* graph) { return group_next_child(reinterpret_cast<Symbol*>(graph)); }
