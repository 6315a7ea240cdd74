// The framework's hook tables and the calls that forward to them.
#include "framework/window/hooks.h"

namespace {

// Keeps four tables of function pointers, empty until installed, and generates the forwarding
// calls for the application, report and graph tables from the list in hooks.def. A call looks up
// its slot each time it runs, so installing or removing a table takes effect at once.
AppHooks g_app{};
ReportHooks g_report{};
GraphHooks g_graph{};
FrameServices g_frame{};

template <typename Table>
void install(Table& table, const Table* hooks) {
    // The table is copied, so the caller's need not outlive the call; null resets each slot to
    // null.
    table = hooks ? *hooks : Table{};
}

}  // namespace

void hooks_install_app(const AppHooks* hooks) { install(g_app, hooks); }
void hooks_install_report(const ReportHooks* hooks) { install(g_report, hooks); }
void hooks_install_graph(const GraphHooks* hooks) { install(g_graph, hooks); }
void hooks_install_frame_services(const FrameServices* services) { install(g_frame, services); }
const FrameServices& frame_services() { return g_frame; }
const AppHooks& app_hooks() { return g_app; }
const ReportHooks& report_hooks() { return g_report; }
const GraphHooks& graph_hooks() { return g_graph; }

// The cast also lets one macro serve calls that return void.
#define FORWARD(table, answer, slot, call, parameters, arguments, otherwise) \
    answer call parameters {                                               \
        return table.slot ? table.slot arguments : static_cast<answer>(otherwise); \
    }
#define APP_HOOK(...) FORWARD(g_app, __VA_ARGS__)
#define REPORT_HOOK(...) FORWARD(g_report, __VA_ARGS__)
#define GRAPH_HOOK(...) FORWARD(g_graph, __VA_ARGS__)
#include "framework/window/hooks.def"
#undef FORWARD

// A graph record begins with the header of a composite symbol.
void group_rewind(Graph* graph) { group_rewind(reinterpret_cast<Symbol*>(graph)); }
// The cast selects the Symbol overload; without it the function would call itself endlessly.
Symbol* group_next_child(Graph* graph) { return group_next_child(reinterpret_cast<Symbol*>(graph)); }
