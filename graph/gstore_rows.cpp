// The symbol rows of a graph table: one row becomes one symbol, checked column by column, placed
// in the graph or in its group, and entered in the symbol key map; synonym chains are rebuilt from
// the notes taken while the table is read.
#include "graph/gstore.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

#include "framework/base/build.h"
#include "framework/base/stream.h"
#include "framework/draw/bitmap.h"
#include "framework/draw/font.h"
#include "framework/draw/gdicache.h"
#include "framework/draw/picfield.h"
#include "graph/edwin_access.h"
#include "graph/graphdoc.h"
#include "graph/group.h"
#include "graph/gstore_table.h"
#include "graph/lineend.h"
#include "graph/links.h"
#include "graph/picture.h"
#include "graph/poly.h"
#include "graph/shapes.h"
#include "graph/sym.h"
#include "graph/synonym.h"
#include "graph/text.h"
#include "graph/titleblock.h"
#include "model/dataset.h"
#include "model/idmap.h"
#include "model/objsym.h"
#include "model/pdm.h"
#include "platform/kernel/memory.h"

namespace {

// Type ids of the editor's own symbols in a row's TSYM.
enum : std::int32_t {
    TSYM_LINE = 1, TSYM_RECT = 2, TSYM_ELLIPSE = 3, TSYM_OVAL = 4, TSYM_SKIP_5 = 5, TSYM_TEXT = 6,
    TSYM_POLYLINE = 7, TSYM_POLYGON = 8, TSYM_BITMAP = 10, TSYM_METAFILE = 11, TSYM_GROUP = 16,
    TSYM_SKIP_17 = 17, TSYM_LINK = 18, TSYM_TITLE = 21
};

// The largest symbol number kept from a row: one below the largest int, so that the number counter
// can still give the next symbol a number.
constexpr std::int32_t kNumberMax = std::numeric_limits<std::int32_t>::max() - 1;
constexpr int kLineEndTemplates = 18;

struct SynonymNote {
    std::int32_t head_key;
    std::int32_t chain_number;
    Symbol* symbol;
};

bool g_notes_open = false;
std::vector<SynonymNote> g_notes;

std::int32_t col(const DatasetRow* row, int column) { return ds_row_get_int(row, column); }

// The row's point list: min(NBPT, the block's bytes / 8) points, none for NBPT below 1.
std::vector<Point> row_points(const DatasetRow* row) {
    std::vector<Point> points;
    const std::int32_t declared = col(row, GS_NBPT);
    const HGLOBAL block = ds_row_get_handle(row, GS_LSPT);
    if (declared <= 0 || !block) return points;
    const std::size_t fit = GlobalSize(block) / (2 * sizeof(std::int32_t));
    const std::size_t count = std::min<std::size_t>(static_cast<std::size_t>(declared), fit);
    const void* bytes = GlobalLock(block);
    if (!bytes) return points;
    points.resize(count);
    if (count) std::memcpy(points.data(), bytes, count * sizeof(Point));
    GlobalUnlock(block);
    return points;
}

// The row's text block when its text ends inside the block; null otherwise.
HGLOBAL row_text(const DatasetRow* row) {
    const HGLOBAL block = ds_row_get_handle(row, GS_TEXT);
    if (!block) return 0;
    const std::size_t size = GlobalSize(block);
    const void* bytes = GlobalLock(block);
    const bool ends = bytes && size && std::memchr(bytes, '\0', size) != nullptr;
    if (bytes) GlobalUnlock(block);
    return ends ? block : 0;
}

// The row's metafile picture when its block holds a whole picture record with a metafile.
HGLOBAL row_picture(const DatasetRow* row) {
    const HGLOBAL block = ds_row_get_handle(row, GS_PICT);
    if (!block || GlobalSize(block) < sizeof(MetafilePictRecord)) return 0;
    const auto* record = static_cast<const MetafilePictRecord*>(GlobalLock(block));
    const bool whole = record && record->hmf != 0;
    if (record) GlobalUnlock(block);
    return whole ? block : 0;
}

// A line-end column (template index plus 1): the template index, or -1 for none or out of range.
int line_end_template(const DatasetRow* row, int column) {
    const std::int32_t value = col(row, column);
    return value >= 1 && value <= kLineEndTemplates ? value - 1 : -1;
}

// Makes one of the editor's own symbols; null for a row that can't make one. Blocks the symbol
// takes over are cleared in the row.
Symbol* make_own_symbol(GraphWindowRecord* record, DatasetRow* row, std::int32_t type, const Rect& bounds,
                        const std::vector<Point>& points, Symbol* source, Symbol* target) {
    const Point first{bounds.x0, bounds.y0};
    const Point second{bounds.x1, bounds.y1};
    const int count = static_cast<int>(points.size());
    switch (type) {
    case TSYM_LINE: return line_create(&first, &second);
    case TSYM_RECT: return rect_create(&bounds);
    case TSYM_ELLIPSE: return ellipse_create(&bounds);
    case TSYM_OVAL: return oval_create(&bounds, 0, 0);
    case TSYM_TEXT: {
        const HGLOBAL text = row_text(row);
        if (!text) return nullptr;
        Symbol* symbol = textsym_create_from_block(&bounds, text, font_by_index(col(row, GS_FONT)),
                                                   col(row, GS_JUST));
        if (symbol) ds_row_set_int(row, GS_TEXT, 0);
        return symbol;
    }
    case TSYM_POLYLINE: return count >= 2 ? poly_create_polyline(points.data(), count) : nullptr;
    case TSYM_POLYGON: return count >= 3 ? poly_create_polygon(points.data(), count) : nullptr;
    case TSYM_BITMAP: {
        const PackedDib dib = ds_row_get_handle(row, GS_BTMP);
        if (!dib) return nullptr;
        const HPALETTE palette = dib_create_palette(dib);
        const HBITMAP bitmap = dib_to_bitmap(dib, palette);
        if (!bitmap) {
            if (palette) DeleteObject(palette);
            return nullptr;
        }
        Symbol* symbol = picsym_create_bitmap(&bounds, bitmap, palette);
        if (!symbol) {
            DeleteObject(bitmap);
            if (palette) DeleteObject(palette);
        }
        return symbol;
    }
    case TSYM_METAFILE: {
        const HGLOBAL picture = row_picture(row);
        if (!picture) return nullptr;
        Symbol* symbol = picsym_create_metafile(&bounds, picture);
        if (symbol) ds_row_set_int(row, GS_PICT, 0);
        return symbol;
    }
    case TSYM_GROUP: {
        Symbol* group = group_create();
        if (group) group->bounds = bounds;
        return group;
    }
    case TSYM_LINK: {
        if (!source || !target || count < 2) return nullptr;
        Symbol* link = link_create(source, target, points.data(), count);
        if (link) lineend_set_end(link, 0);
        return link;
    }
    case TSYM_TITLE: return titlesym_create(record, &bounds);
    default: return nullptr;
    }
}

ObjectRecord* object_record(ModelObject* object) { return static_cast<ObjectRecord*>(object); }

// Brush, pen and text colour of a row, on a symbol that is not composite.
void apply_row_paint(Symbol* symbol, const DatasetRow* row) {
    if (sym_is_composite(symbol)) return;
    if (const std::int32_t b = col(row, GS_BRSH); b > 0) {
        if (const HBRUSH brush = gdi_brush_find_index(b)) sym_set_brush(nullptr, symbol, brush, 0);
    }
    if (const std::int32_t p = col(row, GS_PENS); p > 0) {
        if (const HPEN pen = gdi_pen_find_index(p)) sym_set_pen(nullptr, symbol, static_cast<std::uintptr_t>(pen), 0, 0);
    }
    sym_set_text_color(nullptr, symbol, static_cast<Colour>(col(row, GS_CTXT)), 0);
}

bool hidden(const Symbol* symbol) { return symbol && (symbol->state & SYM_STATE_HIDDEN); }

// The row names an existing symbol: it is entered under the row's key and the row's values go.
void reuse_symbol(DatasetRow* row, Symbol* symbol) {
    idmap_put_symbol(col(row, GS_SID), symbol);
    ds_row_free_values(row);
}

// Updates an object's existing symbol in place from its row: state, bounds, points, ends and paint.
// The symbol keeps its identity, its number and its place in the graph.
void update_symbol(GraphWindowRecord* record, Graph* graph, DatasetRow* row, Symbol* symbol, const Rect& bounds,
                   const std::vector<Point>& points, Symbol* source, Symbol* target) {
    const std::uint32_t row_state = static_cast<std::uint32_t>(col(row, GS_SSYM));
    const std::uint32_t own_synonym = (symbol->state & SYM_STATE_SYNONYM_HEAD)
                                          ? SYM_STATE_SYNONYM_HEAD
                                          : symbol->state & SYM_STATE_SYNONYM;
    symbol->change = static_cast<std::uint32_t>(col(row, GS_STATE));
    symbol->state = own_synonym | (row_state & ~(SYM_STATE_SYNONYM | SYM_STATE_SYNONYM_HEAD)) |
                    (graph_is_attached(graph) ? SYM_STATE_SUBMODEL : 0);
    if (hidden(symbol) && symbol->links && list_count(symbol->links) > 0) sym_hide_links(nullptr, symbol);
    if (symbol->kind & SYM_KIND_CLOSED) sym_set_bounds(edwin_viewport(record), symbol, &bounds, 0);
    else symbol->bounds = bounds;
    // A point list shorter than its symbol needs (two points, three for a polygon) is not taken.
    const std::size_t needed = (symbol->kind & SYM_KIND_CLOSED) ? 3 : 2;
    if (poly_points(symbol) && points.size() >= needed) {
        poly_set_points(symbol, points.data(), static_cast<int>(points.size()));
        if (PolySymbol* poly = poly_open(symbol)) poly->routing = static_cast<std::uint32_t>(col(row, GS_LSTY));
    }
    if ((symbol->kind & SYM_KIND_LINK) && source && target) {
        if (link_source_id(symbol) != source->id || link_target_id(symbol) != target->id) {
            link_connect(symbol, source, target);
        }
        if (hidden(source) || hidden(target)) sym_hide(nullptr, symbol);
    }
    apply_row_paint(symbol, row);
}

// A symbol of a model object, made by the host's factory. When merging, the row reuses the
// object's symbol in the graph; when updating, it updates that symbol in place. Either way the
// row then makes nothing new. Null when nothing is to be placed.
Symbol* make_object_symbol(void* context, GraphWindowRecord* record, Graph* graph, DatasetRow* row, int update,
                           int merge, GstoreObjectFactory factory, std::int32_t type, const Rect& bounds,
                           const std::vector<Point>& points, Symbol* source, Symbol* target) {
    const std::int32_t oid = col(row, GS_OID);
    if (oid == 0 || !factory) return nullptr;
    auto* object = static_cast<ModelObject*>(idmap_get_oid(oid));
    if (!object) return nullptr;
    const bool usable = (object->state & OBJ_DELETED) == 0;
    const bool synonyms = build_graphic_synonyms() != 0;
    Symbol* existing = obj_symbol_in_graph(object_record(object), graph);
    const std::uint32_t row_state = static_cast<std::uint32_t>(col(row, GS_SSYM));
    const std::int32_t chain_number = col(row, GS_CLNN);
    const bool member_row = (row_state & SYM_STATE_SYNONYM) != 0;
    if (merge && usable && existing) {
        Symbol* reused = existing;
        if (synonyms && member_row) reused = chain_number >= 2 ? synonym_nth(existing, chain_number) : nullptr;
        if (reused) {
            reuse_symbol(row, reused);
            return nullptr;
        }
    }
    if (update && usable && existing) {
        Symbol* target_symbol = existing;
        if (synonyms) {
            if (row_state & SYM_STATE_SYNONYM_HEAD) existing->state |= SYM_STATE_SYNONYM_HEAD;
            if (member_row) target_symbol = chain_number >= 2 ? synonym_nth(existing, chain_number) : nullptr;
        } else if (member_row) {
            ds_row_free_values(row);
            return nullptr;
        }
        if (target_symbol) {
            update_symbol(record, graph, row, target_symbol, bounds, points, source, target);
            reuse_symbol(row, target_symbol);
            return nullptr;
        }
    }
    Symbol* symbol = factory(context, record, row, type, &bounds, object, source, target,
                             points.empty() ? nullptr : points.data(), static_cast<int>(points.size()));
    if (!symbol) return nullptr;
    symbol->state = row_state | (graph_is_attached(graph) ? SYM_STATE_SUBMODEL : 0);
    symbol->change = static_cast<std::uint32_t>(col(row, GS_STATE));
    symbol->object = object;
    symbol->object_id = static_cast<std::uint32_t>(object->oid);
    if (!existing) {
        obj_add_symbol(object_record(object), symbol, graph);
        return symbol;
    }
    if (existing == symbol || (synonyms && (symbol->state & SYM_STATE_SYNONYM))) return symbol;
    symbol->state &= ~(SYM_STATE_SYNONYM | SYM_STATE_SYNONYM_HEAD);
    obj_remove_symbol(object_record(object), symbol);
    symbol->object = nullptr;
    graph::sym_destroy(symbol);
    return nullptr;
}

}  // namespace

Symbol* gstore_read_symbol_row(void* context, Stream*, GraphWindowRecord* record, Graph* graph, int update,
                               int merge, GstoreObjectFactory factory, DatasetRow* row, Symbol* merge_group) {
    if (!record || !graph || !row) return nullptr;
    if (ds_row_drop_if_deleted16(row, GS_STATE)) return nullptr;
    if (!gstore_merge_mode() && !merge && graph_is_attached(graph) &&
        col(row, GS_GRPH) != graph_symbol(graph)->number) {
        ds_row_free_values(row);
        return nullptr;
    }
    const std::int32_t type = col(row, GS_TSYM);
    if (type == TSYM_SKIP_5 || type == TSYM_SKIP_17) return nullptr;
    const std::int32_t sid1 = col(row, GS_SID1);
    const std::int32_t sid2 = col(row, GS_SID2);
    auto* source = sid1 ? static_cast<Symbol*>(idmap_get_symbol(sid1)) : nullptr;
    auto* target = sid2 ? static_cast<Symbol*>(idmap_get_symbol(sid2)) : nullptr;
    const std::vector<Point> points = row_points(row);
    const Rect bounds{col(row, GS_RCX1), col(row, GS_RCY1), col(row, GS_RCX2), col(row, GS_RCY2)};

    const bool own = type == TSYM_LINE || type == TSYM_RECT || type == TSYM_ELLIPSE || type == TSYM_OVAL ||
                     type == TSYM_TEXT || type == TSYM_POLYLINE || type == TSYM_POLYGON || type == TSYM_BITMAP ||
                     type == TSYM_METAFILE || type == TSYM_GROUP || type == TSYM_LINK || type == TSYM_TITLE;
    Symbol* symbol = own ? make_own_symbol(record, row, type, bounds, points, source, target)
                         : make_object_symbol(context, record, graph, row, update, merge, factory, type, bounds, points,
                                              source, target);
    if (!symbol) return nullptr;

    symbol->change = static_cast<std::uint32_t>(col(row, GS_STATE));
    if (own) symbol->state = static_cast<std::uint32_t>(col(row, GS_SSYM));
    const std::int32_t sid = col(row, GS_SID);
    if (!merge && sid >= 1 && sid <= kNumberMax) sym_set_number(symbol, sid);

    if ((symbol->kind & SYM_KIND_POINTS) && !(symbol->kind & SYM_KIND_CLOSED)) {
        if (!symbol->object) {
            if (const int t = line_end_template(row, GS_SARR); t >= 0) lineend_set_start(symbol, t);
            if (const int t = line_end_template(row, GS_CARR); t >= 0) lineend_set_middle(symbol, t);
            // A link has template 0 at its last point already: the same end is not made again.
            if (const int t = line_end_template(row, GS_TARR); t >= 0 && lineend_end_template(symbol) != t + 1)
                lineend_set_end(symbol, t);
        }
        if (PolySymbol* poly = poly_open(symbol)) poly->routing = static_cast<std::uint32_t>(col(row, GS_LSTY));
    }
    apply_row_paint(symbol, row);
    symbol->sequence = col(row, GS_NUMR);

    const bool is_link = (symbol->kind & SYM_KIND_LINK) != 0;
    if (const std::int32_t csid = col(row, GS_CSID); csid != 0) {
        auto* container = static_cast<Symbol*>(idmap_get_symbol(csid));
        if (!container || !sym_is_composite(container)) {
            if (symbol->object) obj_remove_symbol(object_record(symbol->object), symbol);
            graph::sym_destroy(symbol);
            return nullptr;
        }
        if (is_link) group_insert_child_at(container, 0, symbol);
        else group_append_child(container, symbol);
        symbol->owner = graph;
    } else {
        if (is_link && source && target) {
            if ((source->state & SYM_STATE_HIDDEN) || (target->state & SYM_STATE_HIDDEN)) sym_hide(nullptr, symbol);
            graph_add_link(graph, symbol);
        } else {
            graph::graph_add_symbol(graph, symbol);
        }
        if (merge && merge_group) group_append_child(merge_group, symbol);
    }
    if (const std::int32_t head = col(row, GS_CLND); head != 0) {
        gstore_note_synonym(head, col(row, GS_CLNN), symbol);
    }
    idmap_put_symbol(sid, symbol);
    return symbol;
}

int gstore_read_symbols(void* context, Stream* file, GraphWindowRecord* record, Graph* graph, int update,
                        int merge, GstoreObjectFactory factory) {
    if (!record || !graph) return 0;
    Symbol* group = merge ? group_create_temporary() : nullptr;
    Rect before{};
    sym_get_bounds(graph_symbol(graph), &before);
    const int read = gstore_read_table(file, "KUVSYMB", gstore_columns_symbols, [&](DatasetRow* row) {
        gstore_read_symbol_row(context, file, record, graph, update, merge, factory, row, group);
    });
    // A table cut short is finished as a whole one: the symbols its rows made are chained and
    // placed, so that the graph the caller frees is in order.
    gstore_link_synonyms(graph);
    if (group) {
        gstore_place_merged_symbols(edwin_viewport(record), record, graph, &before, group);
        group_destroy_shallow(group);
    }
    return read;
}

int gstore_synonyms_open() {
    g_notes.clear();
    g_notes_open = true;
    return 1;
}

void gstore_synonyms_close() {
    g_notes.clear();
    g_notes.shrink_to_fit();
    g_notes_open = false;
}

void gstore_note_synonym(std::int32_t head_key, std::int32_t chain_number, Symbol* symbol) {
    if (!g_notes_open || head_key == 0 || !symbol) return;
    g_notes.push_back({head_key, chain_number, symbol});
}

// The notes are sorted by chain number (stable, so that equal numbers keep the order noted) and
// each member is appended to its head's chain; the heads' own notes (number 1) are passed over.
// The notes go with the linking: linked again after a later table, a member already chained
// would lose its chain bit while staying in the chain, and could then be freed without leaving it.
void gstore_link_synonyms(Graph* graph) {
    std::vector<SynonymNote> notes = std::move(g_notes);
    g_notes.clear();
    std::stable_sort(notes.begin(), notes.end(),
                     [](const SynonymNote& a, const SynonymNote& b) { return a.chain_number < b.chain_number; });
    for (const SynonymNote& note : notes) {
        if (note.chain_number == 1) continue;
        auto* head = static_cast<Symbol*>(idmap_get_symbol(note.head_key));
        if (!head || head == note.symbol || !sym_is_live(head) || !sym_is_live(note.symbol)) continue;
        // The state bits read from the rows only say what each symbol was: a symbol read from this
        // table is in no chain yet, and neither is a head without members.
        constexpr std::uint32_t kChainBits = SYM_STATE_SYNONYM | SYM_STATE_SYNONYM_HEAD;
        note.symbol->state &= ~kChainBits;
        if (!synonym_nth(head, 2)) head->state &= ~kChainBits;
        synonym_append(graph, head, note.symbol);
        if (ModelObject* object = head->object) {
            if (graph_is_attached(graph)) {
                obj_remove_symbol(object_record(object), note.symbol);
                note.symbol->object = object;
                obj_add_symbol(object_record(object), head, graph);
            } else {
                object_record(object)->main_symbol = head;
            }
        }
    }
}

int gstore_place_merged_symbols(Viewport* vp, GraphWindowRecord*, Graph* graph, const Rect* old_rect,
                                Symbol* group) {
    if (!graph || !old_rect || !group || group_child_count(group) == 0) return 0;
    Rect added{};
    sym_get_bounds(group, &added);
    const Rect& e = *old_rect;
    const Point ec{(e.x0 + e.x1) / 2, (e.y0 + e.y1) / 2};
    const Point nc{(added.x0 + added.x1) / 2, (added.y0 + added.y1) / 2};
    int dx = 0;
    int dy = 0;
    if (e.x0 == e.x1 && e.y0 == e.y1) {
        dx = -nc.x;
        dy = -nc.y;
    } else {
        const int e_width = e.x1 - e.x0;
        const int e_height = e.y1 - e.y0;
        const int n_width = added.x1 - added.x0;
        const int n_height = added.y1 - added.y0;
        if (e_height + 1 < e_width + 1) dy = (n_height + e_height) >> 1;
        else dx = (n_width + e_width) >> 1;
        dx += 3600;
        dy += 3600;
        if (ec.x > 0) dx = -dx;
        if (ec.y > 0) dy = -dy;
        dx += ec.x - nc.x;
        dy += ec.y - nc.y;
    }
    sym_move_by(vp, group, dx, dy, 0);
    return 1;
}
