// What the graph editor's symbols need of the editor window that shows their graph, reached
// through a table that the editor window installs: its record from its window, the graph, view
// and model it shows, its settings for new shapes, and its reconnection and rerouting of links.
//
// Until a table is installed (or for a slot left null) a window record shows nothing: no record
// is found for a window, there is no graph, view or model, both settings are off, a reconnected
// link end is moved onto the new symbol without the editor's extras and links are not rerouted.
#pragma once

#include "platform/types.h"

struct Graph;
struct GraphWindowRecord;  // the editor window's own record
struct Model;
struct Point;
struct Symbol;
struct ViewRecord;
struct Viewport;

struct EditorWindowAccess {
    GraphWindowRecord* (*record_of)(HWND window);
    Graph* (*graph_of)(GraphWindowRecord* record);
    ViewRecord* (*view_of)(GraphWindowRecord* record);
    Model* (*model_of)(GraphWindowRecord* record);
    int (*shadow_for_new)(GraphWindowRecord* record);  // new shapes get a drop shadow
    int (*auto_adjust)(GraphWindowRecord* record);     // symbols are fitted to their text
    // Moves the end of the link at the old end symbol to the new one, at the point.
    void (*reconnect_link_end)(GraphWindowRecord* record, Symbol* link, Symbol* end, const Point* point,
                               int source_end, int redraw);
    void (*reroute_link)(GraphWindowRecord* record, Viewport* vp, Symbol* link, int force, int redraw);
};

// Installs the table (copied); null removes it.
void edwin_install(const EditorWindowAccess* access);

GraphWindowRecord* edwin_record_of(HWND window);
Graph* edwin_graph(GraphWindowRecord* record);
ViewRecord* edwin_view(GraphWindowRecord* record);
Viewport* edwin_viewport(GraphWindowRecord* record);  // the view's, or null
Model* edwin_model(GraphWindowRecord* record);
int edwin_shadow_for_new(GraphWindowRecord* record);
int edwin_auto_adjust(GraphWindowRecord* record);
void edwin_reconnect_link_end(GraphWindowRecord* record, Symbol* link, Symbol* end, const Point* point,
                              int source_end, int redraw);
void edwin_reroute_link(GraphWindowRecord* record, Viewport* vp, Symbol* link, int force, int redraw);

// Attaches the view's drawing context for a scope (view_begin_draw .. view_end_draw), unless the
// caller has it attached already: an inner scope never takes the caller's context away.
class ViewDrawScope {
public:
    explicit ViewDrawScope(ViewRecord* view);
    ~ViewDrawScope();
    ViewDrawScope(const ViewDrawScope&) = delete;
    ViewDrawScope& operator=(const ViewDrawScope&) = delete;

private:
    ViewRecord* view_ = nullptr;  // null when nothing was attached here
};
