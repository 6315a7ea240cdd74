// The editor window's input besides the left button: the right button (the context menu with the
// select tool, a tool reset with the others), the double-clicks, the status line while the right
// button is held, and the keys that scroll the view.
#include <initializer_list>

#include "framework/base/gtext.h"
#include "framework/draw/font.h"
#include "framework/window/menu.h"
#include "graph/ged.h"
#include "graph/ged_cmd.h"
#include "graph/graphdoc.h"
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
#include "graph/view.h"
#include "model/textedit.h"
#include "platform/kernel/memory.h"
#include "platform/user/user.h"

namespace {

constexpr std::int16_t kDragRightSelect = 17;  // right button pressed with the select tool
constexpr std::int16_t kDragRightOther = 16;   // right button pressed with another tool
constexpr std::int32_t kToolPolyline = 32839;
constexpr std::int32_t kToolPolygon = 32840;
constexpr int kMenuOffset = 6;  // the menu opens this many pixels up and left of the mouse

// The context menu's submenus, by their position in the popup.
constexpr int kLineSubmenu = 7;
constexpr int kArrangeSubmenu = 16;

// The record of an editor window whose mouse event came through its view; mouse events that
// reach the window another way are ignored.
GraphWindowRecord* forwarded_record(HWND window, const EventRecord* event) {
    if (!event || event->reserved[0] != 1) return nullptr;
    GraphWindowRecord* record = ged_window_record(window);
    return record && record->view ? record : nullptr;
}

bool tracking(const GraphWindowRecord* record) { return record->view && record->view->tracking; }

// The host slot of the window's class, cast back to its own type.
template <typename Slot>
Slot host_slot(HWND window, int slot) {
    HandlerTable* table = win_handler_table(window);
    return table ? reinterpret_cast<Slot>(reinterpret_cast<void (*)()>(table->own[slot])) : nullptr;
}

// Positions are those of the menu as loaded: deleting from the highest down keeps them valid.
void delete_positions(HMENU menu, std::initializer_list<int> descending) {
    if (!menu) return;
    for (int position : descending) DeleteMenu(menu, static_cast<UINT>(position), MF_BYPOSITION);
}

bool edits_text_on_double_click(const Symbol* symbol) {
    switch (symbol->type_id) {
        case SYM_RECTANGLE:
        case SYM_ELLIPSE:
        case SYM_OVAL:
        case SYM_TEXT: return true;
        default: return false;
    }
}

}  // namespace

// ---- Text editing ----

int ged_edit_symbol_text(HWND window, GraphWindowRecord* record, Symbol* symbol) {
    TextSymbol* text = textsym_of(symbol);
    if (!record || !text) return 0;
    // The dialog works on a global block of its own; the symbol keeps its text until OK.
    HGLOBAL block = text->text ? gtext_from_str(text->text) : 0;
    if (text->text && !block) return 0;
    if (!textedit_run_text_dialog(window, &block)) {
        if (block) GlobalFree(block);
        return 0;
    }
    if (block) {
        textsym_set_text(symbol, static_cast<const char*>(GlobalLock(block)));
        GlobalUnlock(block);
        GlobalFree(block);
    } else {
        textsym_set_text(symbol, nullptr);
    }
    // The text is part of the diagram: without a refit nothing else would mark the change.
    sym_mark_modified(symbol);
    if (!text->font && (text->font = font_default_text())) font_add_ref(text->font);
    Viewport* vp = ged_viewport(record);
    if (record->auto_adjust)
        sym_fit_to_text(vp, symbol, 1);
    else
        sym_invalidate_if_visible(vp, symbol);
    return 1;
}

// ---- Right button ----

int ged_on_right_down(HWND window, EventRecord* event) {
    GraphWindowRecord* record = forwarded_record(window, event);
    if (!record) return 1;
    if (ged_tools_on_right_down(window, event)) return 1;
    ViewRecord* view = record->view;
    ged_deselect_all(record, view, &view->viewport, record->graph);
    if (record->tool == GED_TOOL_SELECT) {
        record->drag_state = kDragRightSelect;
        ged_show_status_at(record, &event->button.model);
    } else {
        record->drag_state = kDragRightOther;
        if (record->palette) toolbox_reselect(record->palette);
    }
    return 1;
}

int ged_on_right_up(HWND window, EventRecord* event) {
    GraphWindowRecord* record = forwarded_record(window, event);
    if (!record || record->drag_state != kDragRightSelect) return 1;
    Viewport* vp = ged_viewport(record);
    int handle = 0, part = 0;
    Symbol* symbol = graph_hit_test(vp, record->graph, &event->button.model, &handle, &part, 1);
    if (!symbol && !event->button.ctrl) return 1;
    if (symbol) sym_select(vp, symbol);

    POINT at{event->button.x, event->button.y};
    ClientToScreen(event->window ? event->window : window, &at);
    at.x -= kMenuOffset;
    at.y -= kMenuOffset;

    HMENU menu = menu_load(GED_POPUP_MENU);
    if (!menu) return 1;
    HMENU popup = GetSubMenu(menu, 0);
    const auto prune = host_slot<GedPruneMenu>(window, GED_HOST_PRUNE_MENU);
    if (popup && (!prune || prune(record, popup, symbol)))
        TrackPopupMenu(popup, TPM_RIGHTBUTTON, at.x, at.y, 0, window, nullptr);
    menu_release(menu);
    return 1;
}

int ged_prune_context_menu(GraphWindowRecord*, HMENU popup, Symbol* symbol) {
    if (!popup || !symbol) return 0;
    const bool closed = symbol->kind & SYM_KIND_CLOSED;
    const bool link = symbol->kind & SYM_KIND_LINK;
    const bool text = symbol->kind & SYM_KIND_TEXT;
    const std::int32_t type = symbol->type_id;

    HMENU arrange = GetSubMenu(popup, kArrangeSubmenu);
    if (closed) {
        delete_positions(arrange, {5, 4, 2, 1, 0});
    } else {
        if (!link) delete_positions(arrange, {6, 5, 4});
        delete_positions(arrange, {3});
    }
    if (!text) delete_positions(popup, {13, 12, 11, 10});
    if (type != SYM_LINE && type != SYM_POLYLINE && type != SYM_LINK) {
        HMENU line = GetSubMenu(popup, kLineSubmenu);
        if (!link) delete_positions(line, {14, 13, 12});
        delete_positions(line, {11, 10, 9, 8, 7, 6});
    }
    if (!closed) delete_positions(popup, {5, 4});
    if (!text || type == SYM_TITLE_BLOCK) delete_positions(popup, {2});
    return 1;
}

// ---- Double-clicks ----

int ged_on_left_dblclk(HWND window, EventRecord* event) {
    GraphWindowRecord* record = forwarded_record(window, event);
    if (!record) return 1;
    std::int32_t tool = record->tool;
    // The polyline tool with Control held is the link tool.
    if (tool == kToolPolyline && event->button.ctrl) tool = 0;
    if (tool == GED_TOOL_SELECT) {
        Viewport* vp = ged_viewport(record);
        int handle = 0, part = 0;
        Symbol* symbol = graph_hit_test(vp, record->graph, &event->button.model, &handle, &part, 1);
        if (symbol && edits_text_on_double_click(symbol)) {
            ged_edit_symbol_text(window, record, symbol);
        } else if (const auto notice = host_slot<GedNotice>(window, GED_HOST_NO_TEXT)) {
            notice(record, vp, record->graph, symbol);
        }
    } else if ((tool == kToolPolyline || tool == kToolPolygon) && tracking(record)) {
        // The double-click ends the polyline or polygon as a right button-down would.
        EventRecord right = *event;
        right.button.button = 3;
        right.button.left = 0;
        right.button.right = 1;
        right.button.left_held = 0;
        right.button.right_held = 1;
        ged_on_right_down(window, &right);
    }
    return 1;
}

int ged_on_right_dblclk(HWND window, EventRecord* event) {
    GraphWindowRecord* record = forwarded_record(window, event);
    if (record && !tracking(record) && record->palette) toolbox_swap_previous(record->palette);
    return 1;
}

// ---- Mouse moves and keys ----

int ged_on_mouse_move(HWND window, EventRecord* event) {
    GraphWindowRecord* record = forwarded_record(window, event);
    if (record && event->move.right_held) ged_show_status_at(record, &event->move.model);
    return 1;
}

// Keys reach the editor from its view (which passes them on) or directly while the editor window
// itself has the focus; both scroll the view.
int ged_on_key_down(HWND window, EventRecord* event) {
    GraphWindowRecord* record = ged_window_record(window);
    if (!record || !record->view_window || !event) return 1;
    struct KeyScroll {
        std::uint16_t key;
        UINT message;
        WPARAM code;
    };
    static constexpr KeyScroll kKeys[] = {
        {VK_PRIOR, WM_VSCROLL, SB_PAGEUP},   {VK_NEXT, WM_VSCROLL, SB_PAGEDOWN},
        {VK_END, WM_HSCROLL, SB_PAGERIGHT},  {VK_HOME, WM_HSCROLL, SB_PAGELEFT},
        {VK_LEFT, WM_HSCROLL, SB_LINELEFT},  {VK_UP, WM_VSCROLL, SB_LINEUP},
        {VK_RIGHT, WM_HSCROLL, SB_LINERIGHT}, {VK_DOWN, WM_VSCROLL, SB_LINEDOWN},
    };
    for (const KeyScroll& k : kKeys)
        if (k.key == event->key.key) PostMessageA(record->view_window, k.message, k.code, 0);
    return 1;
}
