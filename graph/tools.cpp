// The editor window's tools: the palette's choices, and the press and release of every tool but
// the select tool (select_tool.cpp), with the end of a polyline, polygon or link by the right
// button.
#include "graph/tools.h"

#include "framework/base/appval.h"
#include "framework/base/mem.h"
#include "framework/draw/matrix.h"
#include "graph/drag.h"
#include "graph/edwin_access.h"
#include "graph/graphdoc.h"
#include "graph/group.h"
#include "graph/lineend.h"
#include "graph/links.h"
#include "graph/palette.h"
#include "graph/ged_delete.h"
#include "graph/ged_dup.h"
#include "graph/poly.h"
#include "graph/shapes.h"
#include "graph/sym.h"
#include "graph/symclass.h"
#include "graph/text.h"
#include "graph/view.h"
#include "graph/viewport.h"
#include "model/textedit.h"
#include "platform/kernel/memory.h"
#include "platform/user/user.h"

namespace {

constexpr std::int32_t kTextAlignment = 0x211;  // top left, word-wrapped
constexpr std::uint32_t kLoopRouting = 2;       // a two-point link from a symbol to itself: a loop

// The link tools keep their source between the first press and the release over the target, by
// id: the symbol may be destroyed meanwhile, and a stale pointer must not become a link end.
PoolHandle g_link_source = 0;
// Zero stands for no symbol. Both ids are cleared when a new track starts, so an end kept from an
// earlier link is not taken up again.
PoolHandle g_link_target = 0;

// Links count as poly tools because they are tracked like polylines: several presses, each adding
// a point, under a single GED_DRAG_POLYLINE drag.
bool is_poly_tool(std::int32_t tool) {
    return tool == GED_TOOL_POLYLINE || tool == GED_TOOL_POLYGON || tool == GED_TOOL_LINK ||
           tool == GED_TOOL_HOST_LINK;
}

bool same_point(const Point& a, const Point& b) { return a.x == b.x && a.y == b.y; }

Point* view_points(ViewRecord* view, int* count) {
    *count = list_count(view->point_list);
    // The pointer goes straight into the list's storage, which is read as an array of count
    // points. It must be fetched again after anything is appended to the list.
    return *count ? static_cast<Point*>(list_at(view->point_list, 0)) : nullptr;
}

void set_open_routing(Symbol* symbol, std::uint32_t routing) {
    if (PolySymbol* poly = poly_open(symbol)) poly->routing = routing;
}

// Adds a new symbol to the graph and draws it; a symbol the graph refuses is destroyed.
void add_and_draw(GedInput& in, Symbol* symbol) {
    // Takes the symbol over in every case: either the graph accepts it or it is destroyed here.
    // Callers may pass the result of a failed creation and must not use the pointer afterwards.
    if (!symbol) return;
    if (!graph::graph_add_symbol(in.graph, symbol)) {
        graph::sym_destroy(symbol);
        return;
    }
    sym_draw(in.vp, symbol);
}

// ---- Presses ----

void polyline_press(GedInput& in, std::int32_t tool) {
    ViewRecord* view = in.view;
    // While a track is running, a further press only adds a corner. The source, the drag state and
    // the constraint stay as the first press set them.
    if (view->tracking) {
        view_track_add_point(view);
        return;
    }
    g_link_source = g_link_target = 0;
    if (tool == GED_TOOL_LINK || tool == GED_TOOL_HOST_LINK) {
        int handle = 0, part = 0;
        Symbol* source = graph_hit_test(in.vp, in.graph, &in.point, &handle, &part, 0);
        // A link has to start on a symbol, so a press over empty space starts no track at all.
        if (!source) return;
        if (tool == GED_TOOL_HOST_LINK) {
            auto accept = ged_host_slot<GedAcceptSource>(in.record, GED_HOST_ACCEPT_SOURCE);
            // The host may turn the source down before anything is drawn. Without that slot every
            // symbol is accepted.
            if (accept && !accept(in.record, in.vp, in.graph, source, in.record->tool_class)) return;
        }
        g_link_source = source->id;
    }
    in.record->drag_state = GED_DRAG_POLYLINE;
    // Here the line style constrains the drag only while shift is down, whereas the line tool
    // applies it to each drag.
    if (in.button->shift) view_set_drag_constraint(view, static_cast<unsigned>(in.record->line_style));
    view_track_new_polyline(view, 0, 0);
    view->new_polyline = 1;
}

// The group and whole-graph tools: a press on their candidate moves or resizes it as a whole.
void candidate_press(GedInput& in, std::int32_t tool, int keep, int reference) {
    GraphWindowRecord* r = in.record;
    ViewRecord* view = in.view;
    Symbol* candidate = nullptr;
    bool made_here = false;
    if (tool == GED_TOOL_WHOLE_GRAPH) {
        // The whole graph is its own candidate and is selected first if it is not yet, so that it
        // can be hit and dragged like one symbol.
        candidate = graph_symbol(in.graph);
        if (!(candidate->state & SYM_STATE_SELECTED)) sym_select(in.vp, candidate);
    } else if (!(candidate = r->current)) {
        // With no current symbol, the group tool gathers the present selection into a temporary
        // group and makes that the candidate.
        if ((candidate = graph_group_selection(in.graph))) {
            r->current = candidate;
            r->temporary_group = 1;
            made_here = true;
        }
    }
    bool started = false;
    if (candidate) {
        int handle = -1, part = -1;
        // Fills handle and part: a negative handle means the body was hit and the drag moves the
        // candidate, a handle from 0 up means a resize by that handle.
        if (sym_hit_test(in.vp, candidate, &view->current_model, &handle, &part, 1)) {
            Rect b{};
            sym_get_bounds(candidate, &b);
            const Point first{b.x0, b.y0}, second{b.x1, b.y1};
            if (handle < 0) {
                r->drag_state = GED_DRAG_MOVE_CURRENT;
                view_track_rect(view, &first, &second, -1, part, r->symmetric_drag, 0, 0, 0);
            } else {
                r->drag_state = GED_DRAG_RESIZE_CURRENT;
                view_track_rect(view, &first, &second, handle, part, r->symmetric_drag, keep, reference, reference);
            }
            // The release finds its symbol through r->current, so the whole graph has to be
            // entered here too; finish_group_or_graph takes it out again.
            r->current = candidate;
            started = true;
        } else if (made_here) {
            // The press missed a group that was made only for this press, so it is dissolved. A
            // candidate that was current before the press stays.
            ged_clear_current_symbol(r, view, in.vp, nullptr);
        }
    }
    // A miss with the group tool starts a band to gather symbols; a miss with the whole-graph tool
    // starts nothing.
    if (!started && tool == GED_TOOL_GROUP) {
        r->drag_state = GED_DRAG_GROUP_BAND;
        view_track_new_rect(view, 0, 0, 0, 0);
    }
}

// Shift is tested before ctrl, so with both keys down the press scrolls. The drag state set here,
// not the keys held later, decides what the release does.
void whole_graph_press(GedInput& in, int keep, int reference) {
    ViewRecord* view = in.view;
    if (in.button->shift) {
        in.record->drag_state = GED_DRAG_SCROLL;
        view_track_cross(view);
    } else if (in.button->ctrl) {
        in.record->drag_state = GED_DRAG_FRAME;
        // The dragged frame starts as the area now visible; the release hands the centre of its
        // final place to view_set_origin.
        Rect visible{};
        view_visible_rect(&visible, view);
        const Point first{visible.x0, visible.y0}, second{visible.x1, visible.y1};
        view_track_rect(view, &first, &second, -1, 8, 0, 0, 0, 0);
    } else {
        candidate_press(in, GED_TOOL_WHOLE_GRAPH, keep, reference);
    }
}

// ---- Releases ----

Rect band_rect(const ViewRecord* view) {
    Rect r{};
    geom_rect_from_points(&r, &view->first, &view->second);
    return r;
}

// Called for three tools only, so whatever is neither the rectangle nor the ellipse becomes an
// oval with its default corners.
void finish_shape(GedInput& in, std::int32_t tool) {
    undo_discard_model(&in.record->undo);
    const Rect r = band_rect(in.view);
    Symbol* s = tool == GED_TOOL_RECT ? rect_create(&r) : tool == GED_TOOL_ELLIPSE ? ellipse_create(&r) : oval_create(&r, 0, 0);
    if (!s) return;
    if (in.record->shadow_new) sym_add_shadow(nullptr, s, 0);
    add_and_draw(in, s);
}

void finish_line(GedInput& in) {
    undo_discard_model(&in.record->undo);
    Symbol* line = line_create(&in.view->first, &in.view->second);
    if (!line) return;
    // The line keeps the same line style that constrained its drag in ged_on_left_down.
    reinterpret_cast<LineSymbol*>(line)->routing = static_cast<std::uint32_t>(in.record->line_style);
    add_and_draw(in, line);
}

// The text block belongs to this function until a symbol is created from it: every earlier way out
// frees it, and after success it is left to the symbol.
void finish_text(GedInput& in, int moved) {
    HGLOBAL text = 0;
    const int answer = textedit_run_text_dialog(in.window, &text);
    const char* chars = text ? static_cast<const char*>(GlobalLock(text)) : nullptr;
    const bool has_text = answer == 1 && chars && *chars;
    int width = 0, height = 0;
    // The characters can be read only while the block is locked, so the measuring is done before
    // GlobalUnlock. Font 0 is also what the symbol is created with, so size and drawing agree.
    if (has_text) vp_text_extent(in.vp, 0, chars, &width, &height);
    if (chars) GlobalUnlock(text);
    if (!has_text) {
        if (text) gmem_free(text);
        return;
    }
    const Point& a = in.view->first;
    const Point& b = in.view->second;
    Rect r{a.x, a.y, b.x, b.y};
    const int w = b.x > a.x ? b.x - a.x : a.x - b.x, h = b.y > a.y ? b.y - a.y : a.y - b.y;
    // A click, or a drag too small in either direction, gives a box of the text's own size,
    // running right and down from the press. At (1000, 5000) a text of 800 x 300 gets the corners
    // (1000, 5000) and (1799, 4701).
    if (!moved || w < GED_TEXT_MIN_SIZE || h < GED_TEXT_MIN_SIZE) {
        r.x1 = a.x + (width - 1);
        r.y1 = a.y - (height - 1);
    }
    undo_discard_model(&in.record->undo);
    Symbol* s = textsym_create_from_block(&r, text, 0, kTextAlignment);
    if (!s) {
        gmem_free(text);
        return;
    }
    add_and_draw(in, s);
}

// Runs at each release of a link tool. It either abandons the track, lets it go on, or ends it and
// tries to make the link between the remembered source and the symbol under the last point.
void finish_link(GedInput& in, std::int32_t tool) {
    ViewRecord* view = in.view;
    if (!view->tracking || in.button->esc) {
        view_track_end(view);
        in.record->drag_state = GED_DRAG_NONE;
        return;
    }
    int n = 0;
    Point* p = view_points(view, &n);
    // These points are still used after view_track_end below, so the point list has to outlive the
    // tracking.
    if (!p) return;
    int handle = 0, part = 0;
    Symbol* target = graph_hit_test(in.vp, in.graph, &p[n - 1], &handle, &part, 0);
    if (!target) return;  // over empty space the link goes on
    g_link_target = target->id;
    view_track_end(view);
    in.record->drag_state = GED_DRAG_NONE;
    // Gives null when the source was destroyed during the drag, which the stored id makes
    // detectable.
    Symbol* source = sym_from_id(g_link_source);
    // A plain link may then take whatever symbol now lies under its first point. A host link gets
    // no such replacement, since that symbol would not have passed the host's source check.
    if (tool == GED_TOOL_LINK && !source && n > 1) source = graph_hit_test(in.vp, in.graph, &p[0], &handle, &part, 0);
    if (!source) return;
    undo_discard_model(&in.record->undo);
    Symbol* link = nullptr;
    if (tool == GED_TOOL_LINK) {
        if ((link = link_create(source, target, p, n))) lineend_set_end(link, 0);
    } else {
        auto accept = ged_host_slot<GedAcceptTarget>(in.record, GED_HOST_ACCEPT_TARGET);
        auto create = ged_host_slot<GedCreateLink>(in.record, GED_HOST_CREATE_LINK);
        // A missing accept slot means yes, but without a create slot the host makes no link and
        // the gesture ends with nothing added.
        if ((!accept || accept(in.record, in.vp, in.graph, source, target, in.record->tool_class)) && create)
            link = create(in.record, in.vp, in.graph, source, target, p, n, in.record->tool_class);
    }
    if (!link) return;
    // Only a self-link with exactly two points is routed as a loop; with three points, n == 3, the
    // drawn corner already gives it a shape and the window's line style applies.
    set_open_routing(link, source == target && n == 2 ? kLoopRouting : static_cast<std::uint32_t>(in.record->line_style));
    // The graph did not take the link, so it is still owned here and has to be destroyed.
    if (!graph_add_link(in.graph, link)) {
        graph::sym_destroy(link);
        return;
    }
    poly_update_decorations(link);
    sym_invalidate(in.vp, link);
}

void finish_delete(GedInput& in) {
    if (in.button->esc) return;
    undo_discard_model(&in.record->undo);
    int handle = 0, part = 0;
    Symbol* hit = graph_hit_test(in.vp, in.graph, &in.point, &handle, &part, 1);
    if (!hit) return;
    int mode = 1;  // with the model objects
    // The question is asked only when model objects are involved. A refusal leaves before
    // undo_begin, so no undo step is opened.
    if (ged_selection_has_objects(hit, 0) && !ged_ask_delete_mode(in.window, in.record, 0, &mode)) return;
    undo_begin(&in.record->undo, graph_symbol(in.graph), mode == 1 ? UNDO_DELETE_WITH_OBJECT : UNDO_DELETE_SYMBOL);
    undo_add_symbol(&in.record->undo, hit);
}

void finish_group_or_graph(GedInput& in, std::int32_t tool, int moved) {
    GraphWindowRecord* r = in.record;
    ViewRecord* view = in.view;
    Symbol* current = r->current;
    // The branch follows the drag state set at the press, because the same tool can move, resize,
    // scroll or frame.
    switch (r->drag_state) {
        case GED_DRAG_MOVE_CURRENT:
            if (moved && current) {
                // The undo entry comes first, while the symbol still has its old position; the
                // resize below keeps the same order.
                undo_add_group(&r->undo, graph_symbol(in.graph), current, UNDO_MOVE);
                // Moves by release minus press: from (100, 200) to (350, 150) is a shift of +250
                // and -50.
                sym_move_by(in.vp, current, in.point.x - view->press_model.x, in.point.y - view->press_model.y, 1);
            }
            // The whole graph was current only for the length of the drag. A group stays current,
            // so it can be dragged again.
            if (tool == GED_TOOL_WHOLE_GRAPH) r->current = nullptr;
            break;
        case GED_DRAG_RESIZE_CURRENT:
            if (moved && current) {
                undo_add_group(&r->undo, graph_symbol(in.graph), current, UNDO_RESIZE);
                ged_resize_to_band(in, current, nullptr);
            }
            if (tool == GED_TOOL_WHOLE_GRAPH) r->current = nullptr;
            break;
        case GED_DRAG_FRAME:
            if (moved) {
                const Rect b = band_rect(view);
                const Point centre{(b.x0 + b.x1) / 2, (b.y0 + b.y1) / 2};
                view_set_origin(view, &centre);
            }
            break;
        case GED_DRAG_SCROLL:
            // The difference is press minus release, the reverse of a move, because it is the view
            // that shifts: dragging from x 500 to 700 scrolls by -200 and the drawing follows the
            // mouse.
            if (moved) view_scroll_by(view, view->press_model.x - in.point.x, view->press_model.y - in.point.y, 1);
            break;
        default:
            if (moved && tool == GED_TOOL_GROUP) {
                Symbol* group = group_create_temporary();
                if (!group) break;
                const Rect band = band_rect(view);
                graph_for_each(in.graph, in.vp, GF_INSIDE, GA_ADD_TO_GROUP, &band, group);
                // A band that encloses nothing leaves the current symbol as it was; r->current is
                // replaced only once the new group has a member.
                if (group_child_count(group) == 0) {
                    group_destroy_shallow(group);
                    break;
                }
                sym_select(in.vp, group);
                r->current = group;
                view->current = group;
                r->temporary_group = 1;
            }
            break;
    }
}

}  // namespace

// ---- Shared by the tools ----

int ged_input_of(HWND window, EventRecord* event, GedInput* out) {
    // Callers may use the output only when 1 is returned. Without a graph the fields are filled in
    // and the answer is still 0.
    if (!event || !out || event->reserved[0] != 1) return 0;
    GraphWindowRecord* record = ged_window_record(window);
    if (!record || !record->view) return 0;
    out->window = window;
    out->event = event;
    out->button = &event->button;
    out->record = record;
    out->view = record->view;
    out->vp = &record->view->viewport;
    out->graph = record->graph;
    out->point = event->button.model;
    return record->graph ? 1 : 0;
}

std::int32_t ged_effective_tool(const GedInput& in) {
    // Decided anew for each event from the ctrl state that event carries, so a press and its
    // release can resolve to different tools.
    const std::int32_t tool = in.record->tool;
    return tool == GED_TOOL_POLYLINE && in.button->ctrl ? GED_TOOL_LINK : tool;
}

int ged_drag_moved(const GedInput& in) {
    const ViewRecord* view = in.view;
    // Three conditions guard against accidental drags: no esc, more than one mouse move, and two
    // distinct end points. A single move counts as a click, as does a drag that returns to its
    // start.
    return !in.button->esc && view->move_count > 1 && !same_point(view->first, view->second) ? 1 : 0;
}

int ged_resize_to_band(GedInput& in, Symbol* symbol, Matrix* applied) {
    ViewRecord* view = in.view;
    if (!symbol) return 0;
    // The matrix maps the box as it was when the drag began onto the band as it is now.
    Rect from{view->initial_first.x, view->initial_first.y, view->initial_second.x, view->initial_second.y};
    const Rect to{view->first.x, view->first.y, view->second.x, view->second.y};
    // A flat shape (a vertical or horizontal line-like box) gets an extent toward the drag first,
    // so that the mapping between the two rectangles exists.
    if (from.x0 == from.x1 && to.x0 != to.x1) {
        // With from.x 100..100 and a band of 100..300, the right side of from grows by
        // GED_ZERO_EXTENT_GROWTH; for a band running left, the left side moves out instead. The
        // symbol's bounds grow the same way, so that the matrix applies to them.
        int& side = to.x0 < to.x1 ? from.x1 : from.x0;
        side += to.x0 < to.x1 ? GED_ZERO_EXTENT_GROWTH : -GED_ZERO_EXTENT_GROWTH;
        if (to.x0 < to.x1) symbol->bounds.x1 += GED_ZERO_EXTENT_GROWTH; else symbol->bounds.x0 -= GED_ZERO_EXTENT_GROWTH;
    }
    if (from.y0 == from.y1 && to.y0 != to.y1) {
        int& side = to.y0 < to.y1 ? from.y1 : from.y0;
        side += to.y0 < to.y1 ? GED_ZERO_EXTENT_GROWTH : -GED_ZERO_EXTENT_GROWTH;
        if (to.y0 < to.y1) symbol->bounds.y1 += GED_ZERO_EXTENT_GROWTH; else symbol->bounds.y0 -= GED_ZERO_EXTENT_GROWTH;
    }
    // A line takes the band's two points directly as its bounds, without a matrix, so its
    // direction follows the drag. It is invalidated before and after, to repaint both the old and
    // the new place.
    if (symbol->type_id == SYM_LINE) {
        sym_invalidate(in.vp, symbol);
        symbol->bounds = to;
        sym_invalidate_if_visible(in.vp, symbol);
        sym_mark_modified(symbol);
        return 1;
    }
    Matrix m{};
    // When no mapping exists the function returns 0 without transforming. The applied matrix is
    // written only after a transformation, so the line case above returns 1 and leaves it
    // untouched.
    if (!geom_matrix_rect_to_rect(&m, &from, &to)) return 0;
    sym_transform(in.vp, symbol, &m, 1);
    if (applied) *applied = m;
    return 1;
}

// ---- Palette slots ----

int ged_on_tool_chosen(HWND window, EventRecord* event) {
    GraphWindowRecord* r = ged_window_record(window);
    if (!r || !event) return 1;
    const std::int32_t* w = event->tool.words;
    const std::int32_t tool = w[TOOL_WORD_ID];
    const bool ctrl = w[TOOL_WORD_CTRL] != 0, back = w[TOOL_WORD_BACK] != 0;
    r->drawing_tool = w[TOOL_WORD_FLAG];
    r->tool_class = w[TOOL_WORD_CLASS];
    // Ctrl turns two palette choices into other tools: select becomes the group tool with a cursor
    // of its own, and polyline becomes the link tool, with SYM_LINK in place of the palette's
    // class.
    if (tool == GED_TOOL_SELECT && ctrl && !back) {
        r->tool = GED_TOOL_GROUP;
        r->tool_cursor = LoadCursorA(app_instance(), MAKEINTRESOURCE(GED_GROUP_CURSOR));
    } else if (tool == GED_TOOL_POLYLINE && ctrl) {
        r->tool = GED_TOOL_LINK;
        r->tool_cursor = static_cast<HCURSOR>(w[TOOL_WORD_CURSOR]);
        r->tool_class = SYM_LINK;
    } else {
        r->tool = tool;
        r->tool_cursor = static_cast<HCURSOR>(w[TOOL_WORD_CURSOR]);
    }
    ViewRecord* view = r->view;
    // The choice is already stored in the record, so a window without a view still remembers its
    // tool.
    if (!view) return 1;
    view->window.client_cursor = r->tool_cursor;
    const ViewDrawScope scope(view);
    // A tool change ends a running drag. ged_on_left_up relies on this: it then finds no tracking
    // and treats the release as no movement.
    if (view->tracking) view_track_end(view);
    Viewport* vp = &view->viewport;
    Graph* graph = r->graph;
    if (r->drawing_tool) {
        ged_deselect_all(r, view, vp, graph);
    } else if (r->tool == GED_TOOL_SELECT) {
        if (!back) {
            // Going back to the select tool turns a temporary group into a plain selection: the
            // group is deselected, its members are selected one by one, and only then is the group
            // cleared as the current symbol, since its members are reached through it.
            if (r->current && r->temporary_group) {
                Symbol* group = r->current;
                sym_deselect(vp, group);
                graph_for_each(reinterpret_cast<Graph*>(group), vp, GF_ALL, GA_SELECT, nullptr, nullptr);
            }
            ged_clear_current_symbol(r, view, vp, nullptr);
        }
    } else if (r->tool == GED_TOOL_GROUP) {
        // The opposite change: the selected symbols become one temporary group, unless such a
        // group is already current.
        if (!back && !(r->current && r->temporary_group) && graph) {
            Symbol* whole = graph_symbol(graph);
            // The selection mark of the whole graph is removed first, so that what is grouped is
            // its selected members.
            if (whole->state & SYM_STATE_SELECTED) sym_deselect(vp, whole);
            if (group_has_selected(whole)) {
                if (Symbol* group = graph_group_selection(graph)) {
                    r->current = group;
                    view->current = group;
                    r->temporary_group = 1;
                    // The members lose their own selection before the group is selected, so that
                    // it shows as a single selected symbol.
                    graph_for_each(graph, vp, GF_SELECTED, GA_DESELECT, nullptr, nullptr);
                    sym_select(vp, group);
                }
            }
        }
    } else if (r->tool == GED_TOOL_WHOLE_GRAPH) {
        if (!back) ged_deselect_all(r, view, vp, graph);
    } else if (r->tool == GED_TOOL_DELETE) {
        // Only the current symbol is cleared, not everything as for the whole-graph tool, since a
        // double click on the delete tool works on the selection.
        ged_clear_current_symbol(r, view, vp, nullptr);
    }
    return 1;
}

int ged_on_tool_dblclk(HWND window, EventRecord* event) {
    GraphWindowRecord* r = ged_window_record(window);
    if (!r || !event || !r->view || !r->graph) return 1;
    ViewRecord* view = r->view;
    Viewport* vp = &view->viewport;
    Graph* graph = r->graph;
    const ViewDrawScope scope(view);
    // The effect depends on r->tool, the tool already in force, and not on anything in the event.
    switch (r->tool) {
        case GED_TOOL_SELECT: graph_for_each(graph, vp, GF_ALL, GA_SELECT, nullptr, nullptr); break;
        case GED_TOOL_ZOOM_RECT: {
            Rect bounds{};
            // With nothing selected there are no bounds and the zoom stays as it is.
            if (graph_selection_bounds(graph, &bounds)) view_zoom_to_rect(view, &bounds, 1, 1);
            break;
        }
        case GED_TOOL_ZOOM_IN: view_zoom_in(view, nullptr); break;
        case GED_TOOL_ZOOM_OUT: view_zoom_out(view, nullptr); break;
        case GED_TOOL_WHOLE_GRAPH: view_zoom_to_contents(view, graph_symbol(graph)); break;
        case GED_TOOL_DELETE:
            undo_discard_model(&r->undo);
            ged_delete_selection(window, r, 1, 1, 1);
            break;
        default:
            // A drawing tool selects the symbols of its own class. The class number itself travels
            // in the pointer argument; it is not an address and must not be dereferenced.
            if (r->drawing_tool)
                graph_for_each(graph, vp, GF_TYPE, GA_SELECT, reinterpret_cast<const void*>(std::intptr_t{r->tool_class}),
                               nullptr);
            break;
    }
    return 1;
}

// ---- Mouse slots ----

int ged_on_left_down(HWND window, EventRecord* event) {
    GedInput in;
    if (!ged_input_of(window, event, &in)) return 1;
    GraphWindowRecord* r = in.record;
    ViewRecord* view = in.view;
    const int keep = in.button->ctrl || r->keep_proportions ? 1 : 0;
    // Shift counts as the reference flag only together with kept proportions: ctrl and shift give
    // keep = 1 and reference = 1, shift alone gives 0 for both unless the window keeps
    // proportions.
    const int reference = in.button->shift && keep ? 1 : 0;
    const int symmetric = r->symmetric_drag;
    const std::int32_t tool = ged_effective_tool(in);
    switch (tool) {
        case GED_TOOL_LINE:
            view_set_drag_constraint(view, static_cast<unsigned>(r->line_style));
            view_track_new_line(view, symmetric);
            break;
        case GED_TOOL_RECT:
        case GED_TOOL_BAND:
        case GED_TOOL_TEXT: view_track_new_rect(view, symmetric, keep, reference, reference); break;
        case GED_TOOL_ELLIPSE: view_track_new_ellipse(view, symmetric, keep, reference, reference); break;
        case GED_TOOL_ROUND_RECT: view_track_new_round_rect(view, symmetric, keep, reference, reference); break;
        // The press only starts a move track; the host creates the symbol at the release.
        case GED_TOOL_HOST_SYMBOL:
            r->drag_state = GED_DRAG_MOVE;
            view_track_move(view);
            break;
        case GED_TOOL_SELECT: ged_select_press(event, r, view, in.vp, in.graph); break;
        case GED_TOOL_ZOOM_RECT: view_track_new_rect(view, 0, 0, 0, 0); break;
        // Zooming in and out acts at once on the press, and the release has nothing left to do for
        // these tools.
        case GED_TOOL_ZOOM_IN: view_zoom_in(view, &in.point); break;
        case GED_TOOL_ZOOM_OUT: view_zoom_out(view, &in.point); break;
        case GED_TOOL_DELETE: break;  // the deletion happens at button-up
        case GED_TOOL_WHOLE_GRAPH: whole_graph_press(in, keep, reference); break;
        case GED_TOOL_GROUP: candidate_press(in, GED_TOOL_GROUP, keep, reference); break;
        default:
            if (is_poly_tool(tool)) {
                polyline_press(in, tool);
            } else if (auto unknown = ged_host_slot<GedNotice>(r, GED_HOST_UNKNOWN_TOOL)) {
                int handle = 0, part = 0;
                // A tool unknown here is passed to the host, together with the symbol under the
                // mouse, if there is one.
                unknown(r, in.vp, in.graph, graph_hit_test(in.vp, in.graph, &in.point, &handle, &part, 1));
            }
            break;
    }
    return 1;
}

int ged_on_left_up(HWND window, EventRecord* event) {
    GedInput in;
    if (!ged_input_of(window, event, &in)) return 1;
    GraphWindowRecord* r = in.record;
    ViewRecord* view = in.view;
    // A release that ends no drag (a tool was chosen meanwhile, which ended it) moved nothing:
    // the band left in the view belongs to the drag of the tool before.
    const bool tracked = view->tracking != 0;
    // A polyline track spans many presses and releases, so it is left running here; finish_link or
    // the right button ends it. tracked had to be read before this call, which stops the tracking.
    if (tracked && r->drag_state != GED_DRAG_POLYLINE) view_track_end(view);
    const int moved = tracked ? ged_drag_moved(in) : 0;
    const std::int32_t tool = ged_effective_tool(in);
    switch (tool) {
        case GED_TOOL_LINE:
            if (moved) finish_line(in);
            break;
        case GED_TOOL_RECT:
        case GED_TOOL_ELLIPSE:
        case GED_TOOL_ROUND_RECT:
            if (moved) finish_shape(in, tool);
            break;
        // Called even without movement, since a plain click also places a text.
        case GED_TOOL_TEXT: finish_text(in, moved); break;
        case GED_TOOL_LINK:
        case GED_TOOL_HOST_LINK: finish_link(in, tool); break;
        case GED_TOOL_HOST_SYMBOL:
            // No movement is required: a click is enough to place a host symbol, and only esc
            // prevents it.
            if (!in.button->esc) {
                undo_discard_model(&r->undo);
                if (auto create = ged_host_slot<GedCreateSymbol>(r, GED_HOST_CREATE_SYMBOL))
                    add_and_draw(in, create(r, in.vp, in.graph, &view->current_model, r->tool_class));
            }
            break;
        case GED_TOOL_ZOOM_RECT:
            if (moved) {
                const Rect band = band_rect(view);
                view_zoom_to_rect(view, &band, 0, 1);
            }
            break;
        case GED_TOOL_DELETE: finish_delete(in); break;
        case GED_TOOL_GROUP:
        case GED_TOOL_WHOLE_GRAPH: finish_group_or_graph(in, tool, moved); break;
        case GED_TOOL_SELECT: ged_select_release(in, moved); break;
        // Polyline and polygon releases arrive here and change nothing; their corners come from
        // presses and their end from the right button.
        default: break;
    }
    // The state survives only while a polyline or link is still being tracked, so the next press
    // goes on with it.
    if (!view->tracking) r->drag_state = GED_DRAG_NONE;
    return 1;
}

int ged_tools_on_right_down(HWND window, EventRecord* event) {
    GedInput in;
    if (!ged_input_of(window, event, &in)) return 0;
    ViewRecord* view = in.view;
    // Returns 0 when no track is running, leaving the click to the caller; from here on the click
    // counts as used, whatever comes of it.
    if (!view->tracking) return 0;
    // With the left button still down the right click is swallowed and the drag continues.
    if (in.button->left_held) return 1;
    GraphWindowRecord* r = in.record;
    const std::int32_t tool = ged_effective_tool(in);
    if (!is_poly_tool(tool)) return 1;
    view_track_end(view);
    r->drag_state = GED_DRAG_NONE;
    // For a link the right button only abandons the track, since a link is completed by a release
    // over its target.
    if (in.button->esc || tool == GED_TOOL_LINK || tool == GED_TOOL_HOST_LINK) return 1;
    int n = 0;
    Point* p = view_points(view, &n);
    if (!p) return 1;
    undo_discard_model(&r->undo);
    if (tool == GED_TOOL_POLYLINE) {
        Symbol* line = poly_create_polyline(p, n);
        if (!line) return 1;
        // The routing is set before the decorations are updated, so that these are worked out for
        // the line's final course.
        set_open_routing(line, static_cast<std::uint32_t>(r->line_style));
        poly_update_decorations(line);
        add_and_draw(in, line);
        return 1;
    }
    // A polygon closes on its first point.
    const Point first = p[0];
    if (!list_append(view->point_list, &first)) return 1;
    // Fetched again after the append, for both the new address and the new count.
    p = view_points(view, &n);
    Symbol* polygon = poly_create_polygon(p, n);
    if (!polygon) return 1;
    if (r->shadow_new) sym_add_shadow(nullptr, polygon, 0);
    add_and_draw(in, polygon);
    return 1;
}
