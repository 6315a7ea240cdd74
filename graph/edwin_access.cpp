// The editor window's services to the symbols, as installed by the editor window.
#include "graph/edwin_access.h"

#include "graph/links.h"
#include "graph/sym.h"
#include "graph/view.h"

namespace {

// Routes the symbols' questions about their editor window through one shared table of callbacks,
// which starts with all slots null. Each call looks up its slot afresh, so a newly installed table
// takes effect at the next call. The drawing scope at the end works on the view directly and does
// not use the table.
EditorWindowAccess g_access{};

}  // namespace

void edwin_install(const EditorWindowAccess* access) { g_access = access ? *access : EditorWindowAccess{}; }

GraphWindowRecord* edwin_record_of(HWND window) {
    return window && g_access.record_of ? g_access.record_of(window) : nullptr;
}

Graph* edwin_graph(GraphWindowRecord* record) {
    return record && g_access.graph_of ? g_access.graph_of(record) : nullptr;
}

ViewRecord* edwin_view(GraphWindowRecord* record) {
    return record && g_access.view_of ? g_access.view_of(record) : nullptr;
}

// The result points into the view record, so it must not outlive that view.
Viewport* edwin_viewport(GraphWindowRecord* record) {
    ViewRecord* view = edwin_view(record);
    return view ? &view->viewport : nullptr;
}

Model* edwin_model(GraphWindowRecord* record) {
    return record && g_access.model_of ? g_access.model_of(record) : nullptr;
}

int edwin_shadow_for_new(GraphWindowRecord* record) {
    return record && g_access.shadow_for_new ? g_access.shadow_for_new(record) : 0;
}

int edwin_auto_adjust(GraphWindowRecord* record) {
    return record && g_access.auto_adjust ? g_access.auto_adjust(record) : 0;
}

void edwin_reconnect_link_end(GraphWindowRecord* record, Symbol* link, Symbol* end, const Point* point,
                              int source_end, int redraw) {
    if (!link || !end || !point) return;
    // An installed callback replaces the steps below entirely; the record and redraw arguments
    // matter only to it.
    if (g_access.reconnect_link_end) {
        g_access.reconnect_link_end(record, link, end, point, source_end, redraw);
        return;
    }
    // The end moves onto the new symbol: out of the old end's list, into the new one's.
    Symbol* source = sym_from_id(link_source_id(link));
    Symbol* target = sym_from_id(link_target_id(link));
    // Connecting takes both ends, so the untouched one is passed again: for a link from A to B,
    // moving the source end to C connects C to B.
    if (source_end) source = end;
    else target = end;
    // A refused connection leaves the end points and the modified mark as they were.
    if (!source || !target || !link_connect(link, source, target)) return;
    if (source_end) link_set_first_point(link, point);
    else link_set_last_point(link, point);
    sym_mark_modified(link);
}

void edwin_reroute_link(GraphWindowRecord* record, Viewport* vp, Symbol* link, int force, int redraw) {
    if (link && g_access.reroute_link) g_access.reroute_link(record, vp, link, force, redraw);
}

ViewDrawScope::ViewDrawScope(ViewRecord* view) {
    // The view is remembered only after a successful begin, so the destructor ends just what this
    // scope began.
    if (view && !view->viewport.dc.dc && view_begin_draw(view)) view_ = view;
}

ViewDrawScope::~ViewDrawScope() {
    if (view_) view_end_draw(view_);
}
