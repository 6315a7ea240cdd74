// The editor window's command slot: window, printing and help commands, editing, arranging and
// ordering the selection, grouping, the display settings and the zooms. The format commands are
// in ged_cmd_format.cpp.
#include "graph/ged_cmd.h"

#include <iterator>

#include "framework/base/build.h"
#include "framework/base/settings.h"
#include "framework/base/str.h"
#include "framework/draw/colour.h"
#include "framework/draw/dc.h"
#include "framework/window/frame.h"
#include "framework/window/hooks.h"
#include "framework/window/look3d.h"
#include "framework/window/menu.h"
#include "framework/window/prndlg.h"
#include "framework/window/winmain.h"
#include "graph/arrange.h"
#include "graph/ged_cmd_ctx.h"
#include "graph/group.h"
#include "graph/pagegrid.h"
#include "graph/clip.h"
#include "graph/picfile.h"
#include "graph/prefdlg.h"
#include "graph/ged_delete.h"
#include "graph/ged_dup.h"
#include "graph/palette.h"
#include "graph/tools.h"
#include "graph/gprint.h"
#include "graph/sym.h"
#include "graph/symclass.h"
#include "graph/text.h"
#include "graph/undo.h"
#include "graph/viewport.h"
#include "platform/user/user.h"

namespace {

// Undo operations the commands save the selection for.
constexpr int kUndoMove = 1;
// Used where an action fits symbols to their text or natural size. Aligning, straightening,
// rerouting and mirroring save under kUndoReshape instead.
constexpr int kUndoResize = 2;
constexpr int kUndoReshape = 4;
constexpr int kUndoLock = 5;
constexpr int kUndoHide = 6;

// The scale that shows the picture at 100 %; larger numbers make it smaller, so 6400 shows it at
// half size.
constexpr float kScaleOneToOne = 3200.0f;
// The fixed zooms 21251-21260: the picture is 3200 / scale x 100 % of its size.
constexpr float kFixedScales[] = {4266.6665f, 4848.485f, 6400.0f, 9696.97f, 12800.0f,
                                  2560.0f,    2133.3333f, 1828.5714f, 1600.0f, 800.0f};
// view_command indexes the table with the command id minus GED_CMD_SCALE_FIRST. Adding an id
// without a scale would read past the end, and this stops the build instead.
static_assert(std::size(kFixedScales) == GED_CMD_SCALE_LAST - GED_CMD_SCALE_FIRST + 1);

// The printed document's name: the window title, as much as fits 29 characters, on one line.
constexpr int kDocumentNameMax = 30;

// The graph's own symbol is a group whose children are the graph's symbols in drawing order, so
// the group functions work on it directly.
Symbol* as_group(Graph* graph) { return graph_symbol(graph); }

// ---- Window, printing and help ----

void print(const GedCommandContext& c, int selection_only) {
    // Zero-filled and one byte longer than the limit passed to win_get_text, so the name stays
    // terminated even if the title fills the limit.
    char name[kDocumentNameMax + 1] = {};
    win_get_text(c.window, name, kDocumentNameMax);
    str_normalize_spaces(name);
    gprint_print_graph(c.window, name, c.graph, c.view->print_scale, selection_only);
}

// ---- Order ----

// The selected children move to the end of the drawing order (front) or to its start (back),
// keeping their order among themselves.
void bring_to_front(const GedCommandContext& c) {
    // Changes of order are not recorded for undo. Like the other order and group commands, this
    // one drops the stored undo state instead of keeping a state that no longer matches the
    // children.
    c.forget_undo();
    ViewBatch batch(c.view);
    // Copied before anything is removed, because removing symbols changes the child list that the
    // selection is read from.
    const std::vector<Symbol*> moved = c.selection();
    // All of them leave before the first returns. With A and C selected in A b C d, the graph is
    // first b d and then b d A C.
    for (Symbol* s : moved) graph_remove_symbol(c.graph, s);
    for (Symbol* s : moved) {
        graph::graph_add_symbol(c.graph, s);
        sym_invalidate(c.vp, s);
    }
}

void send_to_back(const GedCommandContext& c) {
    c.forget_undo();
    ViewBatch batch(c.view);
    const std::vector<Symbol*> moved = c.selection();
    for (Symbol* s : moved) graph_remove_symbol(c.graph, s);
    // Each symbol is inserted at index 0, so the walk runs backwards to keep their order. With B
    // and D selected in a B c D, D goes in first and B before it, giving B D a c.
    for (auto it = moved.rbegin(); it != moved.rend(); ++it) {
        graph_insert_symbol_at(c.graph, 0, *it);
        sym_invalidate(c.vp, *it);
    }
}

// One step: every selected child changes places with its neighbour toward the front (step +1) or
// the back (step -1). Walking against the direction of the step, a run of selected children at
// the end stays where it is and a selected child moves past an unselected one only.
void move_one_step(const GedCommandContext& c, int step) {
    c.forget_undo();
    ViewBatch batch(c.view);
    Symbol* group = as_group(c.graph);
    // The walk uses this copy because every move rearranges the live list. The number of children
    // stays the same throughout, so n remains a valid limit.
    const std::vector<Symbol*> children = group_snapshot(group);
    const int n = static_cast<int>(children.size());
    auto move = [&](int i) {
        Symbol* s = children[static_cast<std::size_t>(i)];
        if (!(s->state & SYM_STATE_SELECTED)) return;
        // Looked up afresh instead of using i, since earlier moves in the same walk may have
        // shifted this symbol.
        const int at = group_index_of(group, s);
        const int to = at + step;
        // A target outside 0 to n - 1 means there is no neighbour on that side, so nothing is
        // moved.
        if (at < 0 || to < 0 || to >= n) return;
        // Removing and inserting can disturb the group's cursor, so it is saved and restored
        // around the pair.
        group_push_cursor(group);
        graph_remove_symbol(c.graph, s);
        // The target counts places after the removal. For S in a S b c, at is 1 and to is 2; the
        // list becomes a b c, and inserting at 2 gives a b S c, one neighbour passed.
        graph_insert_symbol_at(c.graph, to, s);
        group_pop_cursor(group);
        sym_invalidate(c.vp, s);
    };
    // The direction matters for adjacent selected symbols. In a B C d with step +1, C moves first
    // (a B d C) and then B (a d B C). Starting from the other end, B would pass C and C would then
    // pass back, leaving the order unchanged.
    if (step > 0)
        for (int i = n - 1; i >= 0; --i) move(i);
    else
        for (int i = 0; i < n; ++i) move(i);
}

// ---- Group and ungroup ----

// The selected children become one new group, selected, at the place of the last of them among
// the children that remain.
void group_selection(const GedCommandContext& c) {
    c.forget_undo();
    ViewBatch batch(c.view);
    // Created before any symbol is taken out, so a failure leaves the graph's children as they
    // were.
    Symbol* group = group_create();
    if (!group) return;
    // place ends up as the number of unselected children before the last selected one. With B and
    // D selected in a B c D e it is 2; a c e remain, and the group goes in as a c [B D] e.
    int place = 0, unselected = 0;
    for (Symbol* s : group_snapshot(as_group(c.graph))) {
        if (!(s->state & SYM_STATE_SELECTED)) {
            ++unselected;
            continue;
        }
        // The symbol leaves the graph before it joins the group, so it is never a child of both.
        // It is also deselected, since from now on the group carries the selection.
        graph_remove_symbol(c.graph, s);
        sym_deselect(c.vp, s);
        group_append_child(group, s);
        place = unselected;
    }
    // With nothing selected no child was moved, so the unused group is destroyed and not inserted.
    if (group_child_count(group) == 0) {
        group_destroy_shallow(group);
        return;
    }
    graph_insert_symbol_at(c.graph, place, group);
    sym_select(c.vp, group);
    sym_invalidate(c.vp, group);
}

// Each selected group gives its members back to the graph at its own place (links go among the
// links), selected; the emptied group is destroyed.
void ungroup_selection(const GedCommandContext& c) {
    c.forget_undo();
    ViewBatch batch(c.view);
    Symbol* graph = as_group(c.graph);
    for (Symbol* s : c.selection()) {
        // Selected symbols that are not groups are passed over and remain selected where they are.
        if (!sym_is_composite(s)) continue;
        // Read before the group is removed, and again for every group, because ungrouping an
        // earlier one shifts the later ones. For G holding x and y in a G b, place is 1; x goes in
        // at 1 and y at 2, giving a x y b.
        int place = group_index_of(graph, s);
        graph_remove_symbol(c.graph, s);
        sym_deselect(c.vp, s);
        // A copy of the members, since each pass takes one out of the group being walked.
        for (Symbol* member : group_snapshot(s)) {
            group_remove_child(s, member);
            // A link finds its place through graph_add_link, so it does not advance place and the
            // other members stay next to each other.
            if (member->kind & SYM_KIND_LINK)
                graph_add_link(c.graph, member);
            else
                graph_insert_symbol_at(c.graph, place++, member);
            sym_select(c.vp, member);
            group_seek(graph, member);
        }
        // By now every member has been handed back to the graph, so destroying the group loses
        // none of them.
        group_destroy_shallow(s);
    }
    // The selection is read again here: it now holds the freed members as well as the symbols that
    // were not groups. Invalidating waits until all of them are in their final places.
    for (Symbol* s : c.selection()) sym_invalidate_if_visible(c.vp, s);
}

// ---- Commands ----

// An action of graph_for_each on the selection, saved for undo first.
void on_selection(const GedCommandContext& c, int undo_operation, int action) {
    // Checked first, so a command given with nothing selected does not disturb the undo state
    // already stored.
    if (!c.has_selection()) return;
    // Must run before the action, because it stores the symbols as they are now; saved afterwards,
    // undo would bring back the changed state.
    c.save_for_undo(undo_operation);
    ViewBatch batch(c.view);
    graph_for_each(c.graph, c.vp, GF_SELECTED, action, nullptr, nullptr);
}

// An arranging operation on the selection, saved for undo first.
template <typename Arrange>
void arrange(const GedCommandContext& c, int undo_operation, Arrange operation) {
    // Same order as on_selection: check, save, then change. No view batch is opened here, so an
    // operation that wants one opens it itself, as the reroute command does.
    if (!c.has_selection()) return;
    c.save_for_undo(undo_operation);
    operation();
}

void edit_command(const GedCommandContext& c) {
    GraphWindowRecord* r = c.record;
    switch (c.id) {
        case GED_CMD_UNDO: {
            ViewBatch batch(c.view);
            // Undo may change or replace symbols, so the record and the view first let go of the
            // one they hold. The null symbol means that any current symbol is released.
            ged_clear_current_symbol(r, c.view, c.vp, nullptr);
            undo_perform(&r->undo, c.vp, 1);
            break;
        }
        // Cut and copy share one function and differ in the last argument, 1 for cut and 0 for
        // copy.
        case GED_CMD_CUT: c.forget_undo(); ged_copy_selection(c.window, r, 1); break;
        case GED_CMD_COPY: c.forget_undo(); ged_copy_selection(c.window, r, 0); break;
        case GED_CMD_PASTE: c.forget_undo(); ged_paste(c.window, r); break;
        case GED_CMD_DELETE: c.forget_undo(); ged_delete_selection(c.window, r, 1, 1, 1); break;
        case GED_CMD_DUPLICATE: c.forget_undo(); ged_duplicate_selection(c.window, r); break;
        case GED_CMD_SYNONYMS:
            c.forget_undo();
            if (build_graphic_synonyms()) ged_create_synonyms(c.window, r);
            break;
        case GED_CMD_SELECT_ALL: {
            ViewBatch batch(c.view);
            // Only the selection changes, so the stored undo state is left alone.
            graph_for_each(c.graph, c.vp, GF_ALL, GA_SELECT, nullptr, nullptr);
            break;
        }
        case GED_CMD_EDIT_TEXT: {
            // Text editing needs a single selected symbol that carries the text kind; otherwise
            // the command does nothing.
            Symbol* single = group_single_selected(as_group(c.graph));
            if (single && (single->kind & SYM_KIND_TEXT)) ged_edit_symbol_text(c.window, r, single);
            break;
        }
        case GED_CMD_INSERT_PICTURE: ged_insert_picture(c.window, r); break;
        case GED_CMD_EXPORT_PICTURE: ged_export_picture(c.window, r); break;
        case GED_CMD_EXPORT_COLOUR:
            menu_toggle_check(c.menu, c.id);
            // c.checked is the item's state before the command, so its inverse matches the check
            // mark that was just toggled.
            vp_set_export_color(!c.checked);
            break;
        default: break;
    }
}

void arrange_command(const GedCommandContext& c) {
    Viewport* vp = c.vp;
    Graph* g = c.graph;
    const UINT id = c.id;
    if (id >= GED_CMD_ALIGN_LEFT && id <= GED_CMD_ALIGN_MIDDLE_HEIGHT) {
        // Horizontal modes 1-4, vertical modes 16, 32, 48, 64.
        const int k = static_cast<int>(id - GED_CMD_ALIGN_LEFT);
        // The first four commands, k = 0 to 3, give 1 to 4. The fifth, k = 4, gives (4 - 3) * 16 =
        // 16, and the eighth, k = 7, gives 64.
        const int mode = k < 4 ? k + 1 : (k - 3) * 16;
        // Capturing by reference is sound because arrange calls the operation before it returns,
        // while these locals are still alive.
        arrange(c, kUndoReshape, [&] { graph_align_selection(vp, g, mode); });
        return;
    }
    switch (id) {
        case GED_CMD_FIT_TEXT: on_selection(c, kUndoResize, GA_FIT_TEXT); break;
        case GED_CMD_NATURAL_SIZE: on_selection(c, kUndoResize, GA_FIT_NATURAL); break;
        case GED_CMD_HORIZONTAL: arrange(c, kUndoReshape, [&] { graph_make_horizontal(vp, g); }); break;
        case GED_CMD_VERTICAL: arrange(c, kUndoReshape, [&] { graph_make_vertical(vp, g); }); break;
        case GED_CMD_CENTRE_ON_NEIGHBOURS: arrange(c, kUndoMove, [&] { graph_centre_on_neighbours(vp, g); }); break;
        case GED_CMD_STRAIGHTEN: arrange(c, kUndoReshape, [&] { graph_straighten_links(vp, g); }); break;
        case GED_CMD_REROUTE:
            arrange(c, kUndoReshape, [&] {
                ViewBatch batch(c.view);
                graph_reroute_links(c.record, vp, g, 1, 1, 1);
            });
            break;
        case GED_CMD_TO_FRONT: bring_to_front(c); break;
        case GED_CMD_TO_BACK: send_to_back(c); break;
        case GED_CMD_FORWARD: move_one_step(c, +1); break;
        case GED_CMD_BACKWARD: move_one_step(c, -1); break;
        case GED_CMD_MIRROR_VERTICAL: on_selection(c, kUndoReshape, GA_MIRROR_VERTICAL); break;
        case GED_CMD_MIRROR_HORIZONTAL: on_selection(c, kUndoReshape, GA_MIRROR_HORIZONTAL); break;
        case GED_CMD_GROUP:
            // Grouping and ungrouping work on the selection and are ignored while a tool other
            // than the selection tool is active.
            if (c.record->tool == GED_TOOL_SELECT) group_selection(c);
            break;
        case GED_CMD_UNGROUP:
            if (c.record->tool == GED_TOOL_SELECT) ungroup_selection(c);
            break;
        case GED_CMD_LOCK: on_selection(c, kUndoLock, GA_LOCK); break;
        case GED_CMD_HIDE: on_selection(c, kUndoHide, GA_HIDE); break;
        case GED_CMD_UNLOCK_ALL:
        case GED_CMD_SHOW_ALL: {
            // These two act on every locked or hidden symbol, selected or not. Saving for undo
            // covers the selection only, so the undo state is dropped instead.
            c.forget_undo();
            ViewBatch batch(c.view);
            if (id == GED_CMD_UNLOCK_ALL)
                graph_for_each(g, vp, GF_LOCKED, GA_UNLOCK, nullptr, nullptr);
            else
                graph_for_each(g, vp, GF_HIDDEN, GA_SHOW, nullptr, nullptr);
            break;
        }
        default: break;
    }
}

// The graph's bounds widened to whole pages of the grid.
void zoom_to_graph_pages(const GedCommandContext& c) {
    // View commands also run in a window that has no graph, so the graph is tested here.
    if (!c.graph) return;
    Rect bounds{}, pages{};
    group_get_bounds(as_group(c.graph), &bounds);
    // view_snap_rect widens the bounds to page borders; if it gives no rectangle, the zoom stays
    // as it was.
    if (view_snap_rect(&pages, c.view, &bounds)) view_zoom_to_rect(c.view, &pages, 1, 1);
}

// A display setting of the record, inverted, shared with the model's windows and checked.
void toggle_setting(const GedCommandContext& c, std::int32_t GraphWindowRecord::*setting) {
    // The member pointer lets one function serve several settings. The inversion turns any nonzero
    // value into 0 and 0 into 1.
    c.record->*setting = !(c.record->*setting);
    // Runs after the record has its new value, because that value is what the model's other
    // windows receive.
    ged_copy_display_settings(c.record);
    menu_toggle_check(c.menu, c.id);
}

void view_command(const GedCommandContext& c) {
    ViewRecord* view = c.view;
    const UINT id = c.id;
    const int now_on = !c.checked;  // the new state of a toggled item
    if (id >= GED_CMD_SCALE_FIRST && id <= GED_CMD_SCALE_LAST) {
        // The range test above and the static_assert on the table keep the index valid. Id 21253
        // gives index 2, scale 6400, which shows the picture at 3200 / 6400 = 50 %.
        view_set_zoom(view, kFixedScales[id - GED_CMD_SCALE_FIRST], nullptr, 1);
        return;
    }
    switch (id) {
        case GED_CMD_AUTO_ADJUST:
            toggle_setting(c, &GraphWindowRecord::auto_adjust);
            c.forget_undo();
            // Text is refitted only when the setting has just been turned on; turning it off
            // redraws every window of the model with the sizes as they are. Unlike the two
            // settings below, the new value is also stored.
            ged_redraw_windows(c.record, c.record->auto_adjust, 1);
            settings_set_bool("AutoAdjust", c.record->auto_adjust);
            break;
        case GED_CMD_SYMMETRIC: toggle_setting(c, &GraphWindowRecord::symmetric_drag); break;
        case GED_CMD_PROPORTIONS: toggle_setting(c, &GraphWindowRecord::keep_proportions); break;
        case GED_CMD_PRINT_SCALE:
            // The zoom follows only when the dialog reports success, and then shows the whole
            // pages that the graph covers.
            if (ged_print_scale_dialog(c.window, c.record)) zoom_to_graph_pages(c);
            break;
        case GED_CMD_ZOOM_ONE: view_set_zoom(view, kScaleOneToOne, nullptr, 1); break;
        case GED_CMD_ZOOM_IN: view_zoom_in(view, nullptr); break;
        case GED_CMD_ZOOM_OUT: view_zoom_out(view, nullptr); break;
        case GED_CMD_ZOOM_SELECTION: {
            Rect bounds{};
            // Without bounds for the selection the zoom is left alone; the other rectangle zooms
            // here test for a result in the same way.
            if (graph_selection_bounds(c.graph, &bounds)) view_zoom_to_rect(view, &bounds, 1, 1);
            break;
        }
        case GED_CMD_ZOOM_WHOLE: view_zoom_to_contents(view, as_group(c.graph)); break;
        case GED_CMD_ZOOM_PAGE: {
            Rect cell{};
            if (view_page_cell_at(&cell, view, nullptr)) view_zoom_to_rect(view, &cell, 1, 1);
            break;
        }
        case GED_CMD_ZOOM_GRAPH_PAGES: zoom_to_graph_pages(c); break;
        case GED_CMD_ZOOM_ALL_PAGES: {
            // A copy, so that zooming, which works on the view, cannot change the rectangle while
            // it is being used.
            Rect extent = view->grid_extent;
            view_zoom_to_rect(view, &extent, 1, 1);
            break;
        }
        case GED_CMD_ZOOM_BACK: view_zoom_back(view); break;
        case GED_CMD_REPAINT: graph::view_invalidate(view); break;
        case GED_CMD_PALETTE:
            if (HWND palette = c.record->palette) {
                ShowWindow(palette, now_on ? SW_SHOW : SW_HIDE);
                UpdateWindow(palette);
            }
            menu_toggle_check(c.menu, id);
            break;
        case GED_CMD_SCROLL_BARS:
            win_show_scroll_bars(c.record->view_window, now_on);
            menu_toggle_check(c.menu, id);
            break;
        case GED_CMD_TOOLBAR:
            now_on ? frame_show_toolbar() : frame_hide_toolbar();
            // The state of the tool bar is stored, as are those of the status bar and the grid
            // below; the palette and scroll bar choices are not.
            settings_set_bool("ShowToolBar", now_on);
            menu_toggle_check(c.menu, id);
            break;
        case GED_CMD_STATUS_BAR:
            now_on ? frame_show_status_bar() : frame_hide_status_bar();
            settings_set_bool("ShowStatBar", now_on);
            menu_toggle_check(c.menu, id);
            break;
        case GED_CMD_GRID:
            view_show_grid(view, now_on);
            menu_toggle_check(c.menu, id);
            settings_set_bool("ShowGrid", now_on);
            break;
        case GED_CMD_COLOUR_DISPLAY:
            menu_toggle_check(c.menu, id);
            vp_set_color_display(now_on);
            graph::view_invalidate(view);
            break;
        case GED_CMD_BACKGROUND: {
            Colour colour = view->viewport.background_colour;
            // The dialog starts from the view's present background, and when it is not confirmed
            // nothing is changed or stored.
            if (!color_choose(c.window, &colour)) break;
            // The colour goes to three places: this view, the default for device contexts, and the
            // settings.
            view_set_background(view, colour, 1);
            dc_set_default_back_color(colour);
            color_write_setting("Back_Color", colour);
            break;
        }
        case GED_CMD_GREY_DIALOGS:
            menu_toggle_check(c.menu, id);
            look3d_change_setting(now_on);
            // The dialog look is program-wide, so the frame and all its child windows are
            // repainted, not just this editor.
            RedrawWindow(app_frame_window(), nullptr, 0, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
            break;
        default: break;
    }
}

void window_command(const GedCommandContext& c) {
    switch (c.id) {
        case GED_CMD_NEW_WINDOW: ged_create_window(app_frame_window()); break;
        // Posted and not sent, so the window closes after this handler has returned. c still holds
        // pointers into the window's record, which closing at once could take away.
        case GED_CMD_CLOSE: PostMessageA(c.window, WM_CLOSE, 0, 0); break;
        case GED_CMD_PRINT: print(c, 0); break;
        case GED_CMD_PRINT_SELECTION: print(c, 1); break;
        case GED_CMD_PRINTER:
            // Choosing a printer can change the page size, so every window of the model rebuilds
            // its page grid. Text is not refitted.
            if (prn_choose_printer(c.window)) ged_redraw_windows(c.record, 0, 1);
            break;
        case GED_CMD_EXIT: PostMessageA(app_frame_window(), WM_CLOSE, 0, 0); break;
        default:
            // Help ids are a range and not single cases; an id outside it, or one without a case
            // above, is ignored.
            if (c.id >= GED_CMD_HELP_FIRST && c.id <= GED_CMD_HELP_LAST)
                app_hook_help_command(c.window, static_cast<int>(c.id));
            break;
    }
}

}  // namespace

// ---- The context of a command ----

bool GedCommandContext::has_selection() const { return group_has_selected(graph_symbol(graph)) != 0; }

// Returns the selected children in drawing order, in a list of its own, so callers may remove or
// insert symbols while walking it. The symbols themselves still belong to the graph.
std::vector<Symbol*> GedCommandContext::selection() const {
    std::vector<Symbol*> selected;
    for (Symbol* s : group_snapshot(graph_symbol(graph)))
        if (s->state & SYM_STATE_SELECTED) selected.push_back(s);
    return selected;
}

// Discards undo for the model and not just this window, since the model's windows show graphs that
// belong together.
void GedCommandContext::forget_undo() const { undo_discard_model(&record->undo); }

// Works on the current selection, so it has to be called before the command changes the symbols or
// what is selected.
void GedCommandContext::save_for_undo(int operation) const {
    undo_add_selected(&record->undo, graph_symbol(graph), graph_symbol(graph), operation);
}

// ---- The command slot ----

int ged_on_command(HWND window, EventRecord* event) {
    GraphWindowRecord* record = ged_window_record(window);
    // Both the window's own view and the root window's view must exist. Otherwise the command is
    // refused with 0, and the functions below can use the view without testing it.
    if (!record || !record->view || !record->root || !record->root->view || !event) return 0;
    // Built once per command and passed by reference. The checked state is the one from before the
    // command, and the handlers invert it to get the new state.
    const GedCommandContext c{window, record, record->view, &record->view->viewport, record->graph,
                              win_menu_of(window), event->command.id, event->command.checked};
    const UINT id = c.id;
    // The id alone picks the group: below 21061 window, to 21120 editing, to 21160 arranging, to
    // 21220 format, to 21340 view, and window again above that. Id 21255, a fixed zoom, reaches
    // view_command. A new id must lie in the range of the function that handles it.
    if (id < 21061)
        window_command(c);
    else if (id < 21121) {
        // Editing, arranging and format commands need a graph. Without one they do nothing, yet
        // the event still counts as handled.
        if (c.graph) edit_command(c);
    } else if (id < 21161) {
        if (c.graph) arrange_command(c);
    } else if (id < 21221) {
        if (c.graph) ged_format_command(c);
    } else if (id < 21341) {
        view_command(c);
    } else {
        window_command(c);
    }
    // Reports the command as handled even when its id matched no case or nothing was selected.
    return 1;
}
