// A small stand-in for the graph editor's view, installed through the graph hooks: the KuvView
// class with a ViewRecord, graphs that hold symbols, and a text symbol that draws its text in its
// font centred in the view. Enough for the font dialog's example to be made, updated, drawn and
// destroyed; everything it makes is freed again, and each font reference it takes is released.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "framework/base/mem.h"
#include "framework/draw/font.h"
#include "framework/draw/gdicache.h"
#include "framework/window/hooks.h"
#include "framework/window/view.h"
#include "platform/gdi/gdi.h"
#include "platform/user/user.h"

// Stands in for a graph view with as little as a text example needs: graphs that list symbols,
// symbols that hold a text and a font, and a window procedure that draws the first symbol of the
// view's graph. The functions are reached through the hook table that install() puts in place.
// Graphs and symbols are freed separately, each by its own destroy function, and the shared counts
// follow how many are alive. Installing clears those counts, so it belongs before the first object
// is made.
struct Symbol {
    Rect rect{};
    std::string text;
    HFONT font = 0;  // one table-font reference held
    int alignment = 0;
    Graph* owner = nullptr;
};

// Also passed around as a Symbol pointer where the hooks speak of a group; group_rewind and
// group_next_child cast it back.
struct Graph {
    // Not owned: destroying the graph leaves the symbols alive, and a destroyed symbol takes
    // itself out of this list.
    std::vector<Symbol*> children;
    // Index of the child that group_next_child hands out next.
    std::size_t cursor = 0;
};

namespace test_view {

// Both alive counts are back at 0 once everything made has been destroyed, which lets a test find
// a leak.
struct Counts {
    int registrations = 0;
    int graphs = 0;   // alive
    int symbols = 0;  // alive
    int invalidations = 0;
};
inline Counts counts;

inline LRESULT proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_CREATE: {
        auto* view = reinterpret_cast<ViewRecord*>(win_create_record(window, sizeof(ViewRecord)));
        // -1 in answer to WM_CREATE makes the window's creation fail.
        if (!view) return -1;
        RECT client{};
        GetClientRect(window, &client);
        view->viewport.window = window;
        // Puts the origin in the middle with y growing upwards: a client area of 200 by 100 gives
        // -100, 50, 100, -50.
        view->viewport.model_window = Rect{-client.right / 2, client.bottom / 2, client.right / 2, -client.bottom / 2};
        view->viewport.scale = VP_SCALE_ONE;
        return 0;
    }
    case WM_ERASEBKGND: {
        const auto* view = reinterpret_cast<ViewRecord*>(win_record(window));
        RECT client{};
        GetClientRect(window, &client);
        HBRUSH brush = static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
        if (view && view->viewport.background_brush) brush = view->viewport.background_brush;
        FillRect(static_cast<HDC>(wparam), &client, brush);
        // Tells the system that the background is done, so it is not erased a second time.
        return 1;
    }
    case WM_PAINT: {
        PAINTSTRUCT ps{};
        const HDC dc = BeginPaint(window, &ps);
        const auto* view = reinterpret_cast<ViewRecord*>(win_record(window));
        if (view && view->graph && !view->graph->children.empty()) {
            // Only the first child is drawn; further symbols in the graph have no effect on the
            // picture.
            const Symbol* text = view->graph->children.front();
            RECT client{};
            GetClientRect(window, &client);
            const HGDIOBJ old = text->font ? SelectObject(dc, text->font) : 0;
            SetBkMode(dc, TRANSPARENT);
            DrawTextA(dc, text->text.c_str(), -1, &client, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
            // The symbol's font must not stay selected, since it may be deleted once the symbol
            // lets go of it.
            if (old) SelectObject(dc, old);
        }
        EndPaint(window, &ps);
        return 0;
    }
    case WM_DESTROY:
        if (auto* view = reinterpret_cast<ViewRecord*>(win_record(window)))
            gdi_brush_release(view->viewport.background_brush);
        // Comes after the brush, whose handle is read from this record.
        win_free_record(window);
        return 0;
    default: return DefWindowProcA(window, message, wparam, lparam);
    }
}

inline int register_class(HINSTANCE instance) {
    ++counts.registrations;
    WNDCLASSA existing{};
    // A class that exists already counts as success, so this may be called for every view that is
    // made; the count above rises each time.
    if (GetClassInfoA(instance, VIEW_CLASS, &existing)) return 1;
    WNDCLASSA wc{};
    wc.lpfnWndProc = proc;
    wc.cbWndExtra = sizeof(void*);
    wc.hInstance = instance;
    wc.lpszClassName = VIEW_CLASS;
    return RegisterClassA(&wc) ? 1 : 0;
}

inline ViewRecord* record(HWND view) { return reinterpret_cast<ViewRecord*>(win_record(view)); }
inline void invalidate(ViewRecord* view) {
    ++counts.invalidations;
    if (view) InvalidateRect(view->viewport.window, nullptr, TRUE);
}

inline Graph* graph_create(int) {
    ++counts.graphs;
    return new Graph;
}
inline int graph_destroy(Graph* graph) {
    if (!graph) return 0;
    // The symbols live on, and with the owner cleared a later sym_destroy does not reach into the
    // deleted graph.
    for (Symbol* s : graph->children) s->owner = nullptr;
    delete graph;
    --counts.graphs;
    return 1;
}
inline int graph_add_symbol(Graph* graph, Symbol* symbol) {
    if (!graph || !symbol) return 0;
    graph->children.push_back(symbol);
    symbol->owner = graph;
    return 1;
}
inline Symbol* textsym_create(const Rect* rect, const char* text, HFONT font, int alignment) {
    auto* s = new Symbol;
    s->rect = *rect;
    s->text = text;
    s->font = font;
    // The symbol takes a reference of its own; the caller keeps the one it came with and still has
    // to release it.
    font_add_ref(font);
    s->alignment = alignment;
    ++counts.symbols;
    return s;
}
inline int textsym_set_font(Symbol* symbol, HFONT font) {
    if (!symbol || !font) return 0;
    // The symbol holds one reference before and after the change, so sym_destroy needs only a
    // single release.
    symbol->font = font_replace(symbol->font, font);
    return 1;
}
inline int sym_destroy(Symbol* symbol) {
    if (!symbol) return 0;
    // The symbol leaves its graph before it is deleted, or the next paint would follow a dead
    // pointer. An owner is set only by graph_add_symbol, so the search finds the entry.
    if (Graph* g = symbol->owner) g->children.erase(std::find(g->children.begin(), g->children.end(), symbol));
    font_release(symbol->font);
    delete symbol;
    --counts.symbols;
    return 1;
}
// The pointer has to be a graph in disguise; a real Symbol passed here would have its memory read
// as a Graph.
inline void group_rewind(Symbol* group) { reinterpret_cast<Graph*>(group)->cursor = 0; }
inline Symbol* group_next_child(Symbol* group) {
    auto* g = reinterpret_cast<Graph*>(group);
    // Null ends the walk, and it stays null until group_rewind is called.
    return g->cursor < g->children.size() ? g->children[g->cursor++] : nullptr;
}

// The stand-in's hook table (the other entries empty), its counts cleared.
inline GraphHooks hooks() {
    counts = Counts{};
    GraphHooks hooks{};
    hooks.view_register_class = register_class;
    hooks.view_record = record;
    hooks.view_invalidate = invalidate;
    hooks.graph_create = graph_create;
    hooks.graph_destroy = graph_destroy;
    hooks.graph_add_symbol = graph_add_symbol;
    hooks.textsym_create = textsym_create;
    hooks.textsym_set_font = textsym_set_font;
    hooks.sym_destroy = sym_destroy;
    hooks.group_rewind = group_rewind;
    hooks.group_next_child = group_next_child;
    return hooks;
}

// Installs the stand-in as the graph editor's hooks.
inline void install() {
    const GraphHooks table = hooks();
    hooks_install_graph(&table);
}

}  // namespace test_view
