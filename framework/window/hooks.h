// The tables through which the window framework reaches the code above it (the application, the
// report writer, the graph editor) and the framework modules that plug in beside the window
// procedure (frame and MDI services, status bar, recent files, bitmap cache, printer set-up).
//
// Every function declared here is defined by the framework and forwards to the table entry that
// the code above installed. That code implements the operation under a name of its own and puts
// it into the table (hooks_install_app and friends copy the table; null removes it); it does not
// define these names itself. Each call accepts a missing table or an empty entry and then gives
// the neutral answer written beside it, so the framework runs (and its tests run) without the
// layers above.
#pragma once

#include "platform/types.h"

struct Rect;
struct EventRecord;
struct Graph;
struct Symbol;
struct Viewport;
struct ViewRecord;

// ---- The application ------------------------------------------------------------------------

struct AppHooks {
    // Non-zero when the program is to run its message loop, 0 when it is to end.
    int (*init)(HINSTANCE instance, const char* command_line);
    // The exit hook: called with a null window when init fails, and by the desk-top frame's destroy.
    int (*exit)(HWND window);
    // The desk-top frame's file commands (21021, 30001-30008), edit commands (21022, 21401-21404,
    // 30011-30018) and help commands (21341-21343); non-zero when handled.
    int (*file_command)(HWND window, int command);
    int (*edit_command)(HWND window, int command);
    int (*help_command)(HWND window, int command);
    // Opens the help file at the context, owned by the window.
    int (*show_help)(HWND owner, int context);
};

void hooks_install_app(const AppHooks* hooks);

int app_init(HINSTANCE instance, const char* command_line);  // no hook: 0 (the program ends)
int app_exit(HWND window);                                    // no hook: 1
int app_hook_file_command(HWND window, int command);          // no hook: 0
int app_hook_edit_command(HWND window, int command);          // no hook: 0
int app_hook_help_command(HWND window, int command);          // no hook: 0
int app_show_help(HWND owner, int context);                   // no hook: 1, nothing shown

// ---- The report writer ----------------------------------------------------------------------

struct ReportHooks {
    // Prints the text as one document on the current printer; 1 when printed.
    int (*print_text)(HWND owner, const char* text, const char* header, int word_wrap);
    // The sunken one-pixel frame around the rectangle (grown by one pixel on every side).
    int (*draw_sunken_frame)(HDC dc, RECT* rect);
};

void hooks_install_report(const ReportHooks* hooks);

int prn_print_text(HWND owner, const char* text, const char* header, int word_wrap);  // no hook: 0
int gdi_draw_sunken_frame(HDC dc, RECT* rect);  // no hook: 0, nothing drawn

// ---- The graph editor -----------------------------------------------------------------------
// What the framework's start-up and teardown and the font dialog's preview call (the metafile
// recorder reaches the viewport's matrices in the drawing layer directly). A graph is itself a composite symbol: the group calls take a graph as well.

struct GraphHooks {
    int (*symclass_table_open)();
    int (*symclass_table_close)();
    int (*sym_init_module)();
    int (*vp_points_init)();
    int (*vp_points_free)();
    int (*view_register_class)(HINSTANCE instance);
    ViewRecord* (*view_record)(HWND view);
    void (*view_invalidate)(ViewRecord* view);
    int (*toolbox_register_class)(HINSTANCE instance);
    Graph* (*graph_create)(int record_size);
    int (*graph_destroy)(Graph* graph);
    int (*graph_add_symbol)(Graph* graph, Symbol* symbol);
    Symbol* (*textsym_create)(const Rect* rect, const char* text, HFONT font, int alignment);
    int (*textsym_set_font)(Symbol* symbol, HFONT font);
    int (*sym_destroy)(Symbol* symbol);
    void (*group_rewind)(Symbol* group);
    Symbol* (*group_next_child)(Symbol* group);
};

void hooks_install_graph(const GraphHooks* hooks);

int symclass_table_open();                       // no hook: 1
int symclass_table_close();                      // no hook: 1
int sym_init_module();                           // no hook: 1
int vp_points_init();                            // no hook: 1
int vp_points_free();                            // no hook: 0 (no buffer)
int view_register_class(HINSTANCE instance);     // no hook: 0 (no view class)
ViewRecord* view_record(HWND view);              // no hook: null
void view_invalidate(ViewRecord* view);          // no hook: nothing
int toolbox_register_class(HINSTANCE instance);  // no hook: 0
Graph* graph_create(int record_size);            // no hook: null
int graph_destroy(Graph* graph);                 // no hook: 0
int graph_add_symbol(Graph* graph, Symbol* symbol);                                 // no hook: 0
Symbol* textsym_create(const Rect* rect, const char* text, HFONT font, int alignment);  // null
int textsym_set_font(Symbol* symbol, HFONT font);  // no hook: 0
int sym_destroy(Symbol* symbol);                   // no hook: 0
void group_rewind(Symbol* group);                  // no hook: nothing
void group_rewind(Graph* graph);
Symbol* group_next_child(Symbol* group);           // no hook: null
Symbol* group_next_child(Graph* graph);

// ---- Framework services plugged in beside the window procedure ------------------------------
// The frame and MDI services, the status bar, the recent-file lists and the printer set-up install
// their functions here when they start; the window procedure, the menus and the start-up call them
// through this table. An empty entry is skipped with the answer given.

struct FrameServices {
    // Window-menu commands of an MDI frame; 1 when handled (unset: 0).
    int (*mdi_frame_command)(HWND frame, EventRecord* event);
    // The hand-over of menu, accelerators and toolbar when an MDI child is (de)activated
    // (unset: the activation goes to the default MDI-child processing).
    int (*mdi_on_activate)(HWND child, EventRecord* event);
    // Closes every MDI child; 1 when one stayed open (unset: 0).
    int (*mdi_close_all)(HWND frame);
    // Rebuilds the recent-file items of the menu (null: the window's menu) (unset: nothing).
    int (*mru_refresh_menu)(HWND window, HMENU menu);
    // The current status bar and its text (unset: no status bar).
    HWND (*statusbar_current)();
    int (*statusbar_set_text)(HWND bar, const char* text, int save);
    int (*statusbar_set_text_id)(HWND bar, UINT id, int save);
    // The printer defaults (unset: nothing to set, 1).
    int (*prn_init)();
};

void hooks_install_frame_services(const FrameServices* services);
// The installed table (all entries null when none was installed).
const FrameServices& frame_services();
