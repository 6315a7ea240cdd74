// The tables through which the window framework reaches the code above it (the application, the
// report writer, the graph editor) and the framework modules that plug in beside the window
// procedure (frame and MDI services, status bar, recent files, bitmap cache, printer set-up).
//
// The tables' slots and their calls come from one list, framework/window/hooks.def. Every call
// declared here is defined by the framework and forwards to the table entry that the code above
// installed. That code implements the operation under a name of its own and puts it into the
// table (hooks_install_app and friends copy the table; null removes it); it does not define these
// names itself. Each call accepts a missing table or an empty entry and then gives the neutral
// answer that the list gives, so the framework runs (and its tests run) without the layers above.
#pragma once

#include "platform/types.h"

struct Rect;
struct EventRecord;
struct Graph;
struct Symbol;
struct Viewport;
struct ViewRecord;

// ---- The application, the report writer, the graph editor ------------------------------------

struct AppHooks {
#define APP_HOOK(answer, slot, call, parameters, arguments, otherwise) answer(*slot) parameters;
#include "framework/window/hooks.def"
};

struct ReportHooks {
#define REPORT_HOOK(answer, slot, call, parameters, arguments, otherwise) answer(*slot) parameters;
#include "framework/window/hooks.def"
};

struct GraphHooks {
#define GRAPH_HOOK(answer, slot, call, parameters, arguments, otherwise) answer(*slot) parameters;
#include "framework/window/hooks.def"
};

void hooks_install_app(const AppHooks* hooks);
void hooks_install_report(const ReportHooks* hooks);
void hooks_install_graph(const GraphHooks* hooks);
// The installed tables (all entries null when none was installed).
const AppHooks& app_hooks();
const ReportHooks& report_hooks();
const GraphHooks& graph_hooks();

// The calls: app_init, prn_print_text, graph_create and the others of the list, each answering as
// the list says while its slot is empty.
#define APP_HOOK(answer, slot, call, parameters, arguments, otherwise) answer call parameters;
#define REPORT_HOOK(answer, slot, call, parameters, arguments, otherwise) answer call parameters;
#define GRAPH_HOOK(answer, slot, call, parameters, arguments, otherwise) answer call parameters;
#include "framework/window/hooks.def"

// A graph record begins with the header of a composite symbol.
void group_rewind(Graph* graph);
Symbol* group_next_child(Graph* graph);

// ---- Framework services plugged in beside the window procedure ------------------------------
// The frame and MDI services, the status bar, the recent-file lists and the printer set-up install
// their functions here when they start; the window procedure, the menus and the start-up call them
// through this table. An empty entry is skipped with the answer given in the list.

struct FrameServices {
#define FRAME_SERVICE(answer, slot, parameters) answer(*slot) parameters;
#include "framework/window/hooks.def"
};

void hooks_install_frame_services(const FrameServices* services);
// The installed table (all entries null when none was installed).
const FrameServices& frame_services();
