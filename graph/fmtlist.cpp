// The working list of class formats and the carrying over of its changes to the classes, their
// settings and the symbols of every graph of a model (see fmtdlg.h).
#include <cstdio>

#include "framework/base/appval.h"
#include "framework/draw/font.h"
#include "framework/draw/gdicache.h"
#include "graph/fmtdlg.h"
#include "graph/ged.h"
#include "graph/graphdoc.h"
#include "graph/group.h"
#include "graph/prefdlg.h"
#include "graph/sym.h"
#include "graph/symclass.h"
#include "graph/view.h"
#include "platform/kernel/resource.h"
#include "platform/user/user.h"

namespace {

constexpr int kListGrowStep = 4;
constexpr int kPenColourComponent = 2;  // sym_set_pen: the value is the pen's colour

ClassFormat* entry_at(const List* list, int index) { return static_cast<ClassFormat*>(list_at(list, index)); }

template <typename Fn>
void for_each_entry(const List* list, Fn fn) {
    for (int i = 0; i < list_count(list); ++i) fn(*entry_at(list, i));
}

template <typename Fn>
void for_each_element(ClassFormat& entry, Fn fn) {
    for (int i = 0; i < list_count(&entry.elements); ++i) fn(*static_cast<ClassTextElement*>(list_at(&entry.elements, i)));
}

// The string resource, cut to the name field; 0 when it is missing or empty.
int load_name(UINT id, char* out) {
    if (!out || !id) return 0;
    out[0] = 0;
    return LoadStringA(app_instance(), id, out, CLSFMT_NAME_FIELD) > 0 ? 1 : 0;
}

// The element takes back the font it was made with. Only a font that differs from the saved one
// is the element's own reference: releasing the saved font itself would take the host's reference.
void restore_font(ClassTextElement& element) {
    if (element.changed && element.font != element.saved_font) {
        font_release(element.font);
        element.font = element.saved_font;
    }
}

bool colour_changed(const ClassFormat& e) { return e.pen_changed || e.fill_changed || e.text_changed; }

// The model's root graph with the root record, then every attached graph with its own window
// record (or the given one when no window shows it). The attached list's cursor is kept across
// each call, which may walk the same list.
template <typename Fn>
void for_each_model_graph(GraphWindowRecord* record, Fn fn) {
    GraphWindowRecord* root = record->root;
    Graph* root_graph = root->graph;
    fn(root, root_graph);
    if (!root_graph) return;
    graph_attached_rewind(root_graph);
    while (Graph* g = graph_attached_next(root_graph)) {
        auto* own = static_cast<GraphWindowRecord*>(g->window_record);
        list_push_cursor(&root_graph->attached);
        fn(own ? own : record, g);
        list_pop_cursor(&root_graph->attached);
    }
}

}  // namespace

List* clsfmt_list_create() { return list_create(sizeof(ClassFormat), 0, kListGrowStep); }

int clsfmt_list_add(List* list, std::int32_t type_id, UINT name_id, const ClassTextElement* elements, int count) {
    if (!list) return 0;
    ClassFormat entry{};
    if (!load_name(name_id, entry.name)) return 0;
    entry.type_id = type_id;
    if (const SymbolClass* cls = symclass_find(type_id)) {
        entry.width = entry.saved_width = cls->default_width;
        entry.height = entry.saved_height = cls->default_height;
        entry.builtin_width = cls->builtin_width;
        entry.builtin_height = cls->builtin_height;
        entry.pen = entry.saved_pen = cls->pen_color;
        entry.fill = entry.saved_fill = cls->fill_color;
        entry.text = entry.saved_text = cls->text_color;
    }
    if (count < 0 || (count > 0 && !elements)) count = 0;
    if (!list_init(&entry.elements, sizeof(ClassTextElement), count, kListGrowStep)) return 0;
    for (int i = 0; i < count; ++i) list_append(&entry.elements, &elements[i]);
    if (list_append(list, &entry)) return 1;
    list_clear(&entry.elements);
    return 0;
}

int clsfmt_text_element_init(ClassTextElement* elements, int index, UINT name_id, HFONT font) {
    if (!elements || index < 0) return 0;
    ClassTextElement element{};
    if (!load_name(name_id, element.name)) return 0;
    element.font = element.saved_font = font;
    elements[index] = element;
    return 1;
}

void clsfmt_list_cancel(List* list) {
    for_each_entry(list, [](ClassFormat& e) {
        e.width = e.saved_width;
        e.height = e.saved_height;
        // The colours go back too: an entry left with a cancelled colour would show it at the
        // next opening and hand it to the class with any later change of the entry.
        e.pen = e.saved_pen;
        e.fill = e.saved_fill;
        e.text = e.saved_text;
        for_each_element(e, [](ClassTextElement& element) {
            restore_font(element);
            element.changed = 0;
        });
        e.pen_changed = e.fill_changed = e.text_changed = e.changed = 0;
    });
}

void clsfmt_list_reset(List* list) {
    for_each_entry(list, [](ClassFormat& e) {
        e.width = e.builtin_width;
        e.height = e.builtin_height;
        e.changed = 1;
        for_each_element(e, restore_font);
    });
}

int clsfmt_list_changed(const List* list) {
    int changed = 0;
    for_each_entry(list, [&](const ClassFormat& e) { changed |= e.changed ? 1 : 0; });
    return changed;
}

int clsfmt_list_apply(List* list) {
    if (!list) return 0;
    for_each_entry(list, [](const ClassFormat& e) {
        SymbolClass* cls = e.changed ? symclass_find(e.type_id) : nullptr;
        if (!cls) return;
        cls->default_width = e.width;
        cls->default_height = e.height;
        cls->pen_color = e.pen;
        cls->fill_color = e.fill;
        cls->text_color = e.text;
        symclass_save_settings(cls);
    });
    return 1;
}

void clsfmt_list_free(List* list) {
    for_each_entry(list, [](ClassFormat& e) { list_clear(&e.elements); });
    list_destroy(list);
}

int ged_apply_class_formats(GraphWindowRecord* record, List* list) {
    if (!record || !record->root) return 0;
    for_each_model_graph(record, [&](GraphWindowRecord* r, Graph* g) { ged_refresh_graph_formats(r, g, list); });
    int any_colour = 0;
    for_each_entry(list, [&](const ClassFormat& e) { any_colour |= colour_changed(e) ? 1 : 0; });
    int scope = 0;
    if (any_colour) {
        scope = ged_scope_dialog(record->window);
        if (!scope) return 1;
    }
    for_each_model_graph(record, [&](GraphWindowRecord* r, Graph* g) { ged_apply_formats_to_graph(r, g, list, scope); });
    return 1;
}

int ged_refresh_graph_formats(GraphWindowRecord* record, Graph* graph, List*) {
    if (!record || !graph) return 0;
    view_begin_draw(record->view);
    graph_refresh_formats(ged_viewport(record), graph_symbol(graph));
    view_end_draw(record->view);
    return 1;
}

int ged_apply_formats_to_graph(GraphWindowRecord* record, Graph* graph, List* list, int scope) {
    if (!record || !graph) return 0;
    Viewport* vp = ged_viewport(record);
    for_each_entry(list, [&](const ClassFormat& e) {
        if (!colour_changed(e)) return;
        const HBRUSH brush = e.fill_changed ? gdi_brush_get(GDI_STYLE_SOLID, e.fill, 0) : 0;
        // Direct children only: the members of a group keep their colours.
        for (Symbol* child : group_snapshot(graph_symbol(graph))) {
            if (child->type_id != e.type_id) continue;
            if (scope == SCOPE_SELECTED && !(child->state & SYM_STATE_SELECTED)) continue;
            if (brush) sym_set_brush(vp, child, brush, 0);
            if (e.pen_changed) sym_set_pen(vp, child, e.pen, kPenColourComponent, 0);
            if (e.text_changed) sym_set_text_color(vp, child, e.text, 0);
        }
        if (brush) gdi_brush_release(brush);
    });
    return 1;
}
