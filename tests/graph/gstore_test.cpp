// Reading graph tables: a fixture with every kind of symbol row, groups, links with line ends, a
// synonym chain stored out of order and a print scale, then malformed rows one by one, the table
// order, tables cut before their end, and a model file without graph tables.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "framework/base/stream.h"
#include "framework/draw/bitmap.h"
#include "framework/draw/font.h"
#include "framework/draw/gdicache.h"
#include "framework/draw/picfield.h"
#include "graph/ged.h"
#include "graph/ged_delete.h"
#include "graph/graphdoc.h"
#include "graph/group.h"
#include "graph/gstore.h"
#include "graph/lineend.h"
#include "graph/links.h"
#include "graph/poly.h"
#include "graph/shapes.h"
#include "graph/support/graph_env.h"
#include "graph/support/host_class.h"
#include "graph/sym.h"
#include "graph/synonym.h"
#include "graph/text.h"
#include "graph/titleblock.h"
#include "graph/view.h"
#include "graph/viewport.h"
#include "model/dataset.h"
#include "model/idmap.h"
#include "model/objclass.h"
#include "model/object.h"
#include "model/pdm.h"
#include "model/submodel.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/kernel.h"

namespace {

constexpr std::int32_t kModelClass = 30;
constexpr std::int32_t kTableClass = 34;
constexpr std::int32_t kTableSymbol = 100;  // a type id the host's factory turns into a box

using Cells = std::vector<std::pair<int, std::int32_t>>;

// One symbol row: its numbers, and the blocks of its blob columns.
struct Row {
    Row(Cells c, std::string t = {}, std::vector<Point> p = {}, std::string raw = {}, bool bmp = false,
        bool pic = false)
        : cells(std::move(c)), text(std::move(t)), points(std::move(p)), raw_points(std::move(raw)), bitmap(bmp),
          picture(pic) {}
    Cells cells;
    std::string text;            // TEXT, when not empty
    std::vector<Point> points;   // LSPT, when not empty
    std::string raw_points;      // LSPT as raw bytes, when not empty (a block of any length)
    bool bitmap = false;         // BTMP: a 4 x 4 DIB
    bool picture = false;        // PICT: a small metafile
};

HGLOBAL block_of(const void* bytes, std::size_t size) {
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, size);
    if (void* p = GlobalLock(h)) {
        std::memcpy(p, bytes, size);
        GlobalUnlock(h);
    }
    return h;
}

PackedDib small_dib() {
    const HDC dc = CreateCompatibleDC(0);
    const HBITMAP bitmap = CreateCompatibleBitmap(dc, 4, 4);
    const PackedDib dib = dib_from_bitmap(bitmap, 0);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return dib;
}

MetafilePict small_picture() {
    const HDC dc = CreateMetaFileA(nullptr);
    Rectangle(dc, 0, 0, 100, 50);
    return wmf_make_picture(CloseMetaFile(dc), 1000, 500);
}

void fill_row(DatasetRow* r, const Row& row) {
    for (const auto& [column, value] : row.cells) ds_row_set_int(r, column, value);
    if (!row.text.empty()) ds_row_set_int(r, GS_TEXT, static_cast<std::int32_t>(block_of(row.text.c_str(), row.text.size() + 1)));
    if (!row.points.empty()) {
        ds_row_set_int(r, GS_LSPT, static_cast<std::int32_t>(block_of(row.points.data(), row.points.size() * sizeof(Point))));
    }
    if (!row.raw_points.empty()) {
        ds_row_set_int(r, GS_LSPT, static_cast<std::int32_t>(block_of(row.raw_points.data(), row.raw_points.size())));
    }
    if (row.bitmap) ds_row_set_int(r, GS_BTMP, static_cast<std::int32_t>(small_dib()));
    if (row.picture) ds_row_set_int(r, GS_PICT, static_cast<std::int32_t>(small_picture()));
}

// Writes one table of the layout with the rows, through the PDM writer.
template <typename Fill, typename Item>
void write_table(Stream* out, const char* name, Dataset* (*make)(), const std::vector<Item>& rows, Fill fill) {
    DatasetPtr ds(make());
    pdm_write_begin_table(out, name);
    pdm_write_field_decls(out, ds.get());
    pdm_write_begin_data(out, name);
    DatasetRowPtr r(ds_row_new(ds.get()));
    for (const Item& item : rows) {
        ds_row_clear(r.get());
        fill(r.get(), item);
        pdm_write_row(out, r.get());
        ds_row_free_values(r.get());
    }
    pdm_write_end_table(out, name);
}

void write_cells(Stream* out, const char* name, Dataset* (*make)(), const std::vector<Cells>& rows,
                 const char* text = nullptr, int text_column = 1) {
    write_table(out, name, make, rows, [&](DatasetRow* r, const Cells& cells) {
        for (const auto& [column, value] : cells) ds_row_set_int(r, column, value);
        if (text) ds_row_set_text(r, text_column, text);
    });
}

void write_symbols(Stream* out, const std::vector<Row>& rows, const char* name = "KUVSYMB") {
    write_table(out, name, gstore_columns_symbols, rows, fill_row);
}

void write_other(Stream* out, const char* name) {
    pdm_write_begin_table(out, name);
    pdm_write_begin_data(out, name);
    pdm_write_end_table(out, name);
}

// A bounds rect's four cells.
Cells box(std::int32_t sid, std::int32_t type, std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1,
          Cells more = {}) {
    Cells c{{GS_SID, sid}, {GS_TSYM, type}, {GS_RCX1, x0}, {GS_RCY1, y0}, {GS_RCX2, x1}, {GS_RCY2, y1}};
    c.insert(c.end(), more.begin(), more.end());
    return c;
}

Symbol* make_object_box(void*, GraphWindowRecord*, DatasetRow*, std::int32_t type, const Rect* bounds, ModelObject*,
                        Symbol*, Symbol*, const Point*, int) {
    return type == kTableSymbol ? sym_create(kTableSymbol, bounds) : nullptr;
}

// The stream opens on a copy of the name (stream_open rewrites it to the full path).
Stream* open_file(const std::string& name, int mode) {
    std::vector<char> buffer(name.begin(), name.end());
    buffer.resize(name.size() + 300, '\0');
    return stream_open(0, buffer.data(), mode);
}

class GraphTables : public GraphEnv {
protected:
    void SetUp() override {
        GraphEnv::SetUp();
        ASSERT_EQ(titlesym_register_class(), 1);
        ASSERT_EQ(register_host_class<kTableSymbol>("Table"), 1);
        for (std::int32_t id : {kModelClass, kTableClass}) {
            ObjectClass cls;
            objclass_init_defaults(&cls);
            cls.class_id = id;
            objclass_register(&cls);
        }
        obj_set_loading(1);
        model_ = model_create(0, 0, kModelClass);
        open_view(400, 300);
        record_.view = view_;
        record_.graph = graph_;
        graph_->submodel = model_;
        record_.root = &record_;
        graph_->window_record = &record_;
        ASSERT_EQ(idmap_open_all(), 1);
        object_ = obj_create(model_, kTableClass);
        object_->oid = 501;
        idmap_put_oid(501, object_);
    }
    void TearDown() override {
        graph_destroy_symbols(graph_);
        idmap_close_all();
        model_free(model_);
        obj_set_loading(0);
        gstore_set_merge_mode(0);
        GraphEnv::TearDown();
    }
    // Writes the file with write(out) and reads it through gstore_read_graph.
    template <typename Write>
    int read(Write write, int merge = 0, int update = 0) {
        const std::string name = path("graph.pdm");
        Stream* out = open_file(name, FM_CREATE);
        EXPECT_NE(out, nullptr);
        write(out);
        stream_close(out);
        Stream* in = open_file(name, FM_READ);
        EXPECT_NE(in, nullptr);
        const int result = gstore_read_graph(nullptr, in, &record_, graph_, update, merge, make_object_box);
        char next[PDM_NAME_BUF] = {};
        next_table_ = pdm_next_table(in, next) ? next : "";
        stream_close(in);
        return result;
    }
    Symbol* sym(std::int32_t sid) { return static_cast<Symbol*>(idmap_get_symbol(sid)); }
    std::vector<Symbol*> top() {
        std::vector<Symbol*> out;
        for (int i = 0; i < graph_->children.count; ++i) out.push_back(*static_cast<Symbol**>(list_at(&graph_->children, i)));
        return out;
    }

    GraphWindowRecord record_{};
    Model* model_ = nullptr;
    ObjectRecord* object_ = nullptr;
    std::string next_table_;
};

std::vector<Point> pts(std::initializer_list<Point> p) { return p; }

TEST_F(GraphTables, FixtureReadSymbolBySymbol) {
    ASSERT_EQ(read([](Stream* out) {
        write_cells(out, "KUVPROP", gstore_columns_properties, {{{2, 50}}}, "PRNSCALE");
        write_cells(out, "KUVFONT", gstore_columns_fonts, {{{0, 3}, {2, 12}, {3, 2}}}, "Arial");
        write_cells(out, "KUVPENS", gstore_columns_pens, {{{0, 4}, {1, 1}, {2, 0xFF0000}, {3, 2}}});
        write_cells(out, "KUVBRSH", gstore_columns_brushes, {{{0, 5}, {1, 1}, {2, 0x00FF00}, {3, 0}}});
        write_symbols(out, {
            {box(1, 1, 0, 0, 1000, 500)},
            {box(2, 2, 0, 0, 2000, 1000, {{GS_PENS, 4}, {GS_BRSH, 5}, {GS_NUMR, 77}})},
            {box(3, 3, 3000, 0, 5000, 1000)},
            {box(4, 4, 6000, 0, 8000, 1000, {{GS_SSYM, SYM_STATE_HIDDEN}})},
            {box(5, 6, 0, 2000, 3000, 2500, {{GS_FONT, 3}, {GS_JUST, 1}}), "Commandes"},
            {box(6, 7, 0, 0, 0, 0, {{GS_NBPT, 3}, {GS_SARR, 3}}), {}, pts({{0, 3000}, {500, 3500}, {1000, 3000}})},
            {box(7, 8, 0, 0, 0, 0, {{GS_NBPT, 3}}), {}, pts({{2000, 3000}, {2500, 3500}, {3000, 3000}})},
            {box(8, 10, 0, 4000, 400, 4400), {}, {}, {}, true},
            {box(9, 11, 1000, 4000, 2000, 4500), {}, {}, {}, false, true},
            {box(10, 16, 0, 5000, 3000, 6000)},
            {box(11, 2, 0, 5000, 1000, 6000, {{GS_CSID, 10}})},
            {box(12, 2, 2000, 5000, 3000, 6000, {{GS_CSID, 10}})},
            {box(13, 18, 0, 0, 0, 0, {{GS_SID1, 2}, {GS_SID2, 4}, {GS_NBPT, 2}}), {}, pts({{2000, 500}, {6000, 500}})},
            {box(14, 21, 9000, 0, 12000, 2000)},
            {box(15, 5, 0, 0, 10, 10)},
            {box(250, 2, 0, 7000, 100, 7100)},
        });
        write_other(out, "KUVSUBG");
    }), 1);
    EXPECT_EQ(next_table_, "KUVSUBG");  // put back for the sub-graph reader
    EXPECT_FLOAT_EQ(view_->print_scale, 0.5f);

    const std::vector<std::pair<std::int32_t, std::int32_t>> kinds = {
        {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 6}, {6, 7}, {7, 8}, {8, 10}, {9, 11}, {10, 16}, {13, 18}, {14, 21}};
    for (const auto& [sid, type] : kinds) {
        SCOPED_TRACE(sid);
        ASSERT_NE(sym(sid), nullptr);
        EXPECT_EQ(sym(sid)->type_id, type);
        EXPECT_EQ(sym(sid)->number, sid);
    }
    EXPECT_EQ(sym(15), nullptr);  // kind 5 is passed over
    EXPECT_EQ(sym(2)->pen, gdi_pen_find_index(4));
    EXPECT_EQ(sym(2)->brush, gdi_brush_find_index(5));
    EXPECT_EQ(sym(2)->sequence, 77);
    EXPECT_NE(sym(4)->state & SYM_STATE_HIDDEN, 0u);
    EXPECT_EQ(sym(1)->bounds.x1, 1000);
    EXPECT_STREQ(textsym_of(sym(5))->text, "Commandes");
    EXPECT_EQ(sym_get_font(sym(5)), font_by_index(3));
    // The tables' encoding: the template index plus 1, 0 for none.
    EXPECT_EQ(lineend_start_template(sym(6)), 3);
    EXPECT_EQ(lineend_end_template(sym(6)), 0);
    EXPECT_EQ(lineend_end_template(sym(13)), 1);
    EXPECT_EQ(group_child_count(sym(10)), 2);
    EXPECT_EQ(sym(11)->owner, graph_);
    // The link's target is hidden: so is the link.
    EXPECT_NE(sym(13)->state & SYM_STATE_HIDDEN, 0u);
    EXPECT_EQ(link_source_id(sym(13)), sym(2)->id);
    EXPECT_EQ(top().size(), 13u);
    // Numbering goes on after the largest number read.
    Symbol* fresh = rect_create(&sym(1)->bounds);
    EXPECT_GT(fresh->number, 250);
    graph::sym_destroy(fresh);
}

// The diagram file of tests/data/graph (fonts, pens, brushes, a print scale and symbols of every
// drawn kind) read into the view's graph and painted: each symbol where its row puts it, in its
// row's pen and brush; the hidden one and the deleted row leave no trace.
TEST_F(GraphTables, DiagramFileDrawnPixelByPixel) {
    Stream* in = open_file(std::string(MVQLK_TEST_DATA) + "/graph/diagram.pdm", FM_READ);
    ASSERT_NE(in, nullptr);
    ASSERT_EQ(gstore_read_graph(nullptr, in, &record_, graph_, 0, 0, make_object_box), 1);
    stream_close(in);
    view_zoom_to_contents(view_, graph_symbol(graph_));
    paint();
    const auto at = [&](std::int32_t x, std::int32_t y) {
        const Point p = vp_to_device(vp(), Point{x, y});
        return pixel(p.x, p.y);
    };
    // Whether a pixel within two pixels of the model point is drawn (not white), or of the colour.
    const auto near = [&](std::int32_t x, std::int32_t y, Colour colour = 0xFFFFFF) {
        const Point p = vp_to_device(vp(), Point{x, y});
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx) {
                const Colour c = pixel(p.x + dx, p.y + dy);
                if (colour == 0xFFFFFF ? c != 0xFFFFFF : c == colour) return true;
            }
        return false;
    };
    EXPECT_EQ(at(1500, 250), 0x00FF00u);     // box 2: the brush of index 5
    EXPECT_TRUE(near(2000, 700, 0xFF0000));  // its outline: the pen of index 4
    EXPECT_TRUE(near(3000, 500));            // the ellipse's leftmost point
    EXPECT_EQ(at(4000, 500), 0xFFFFFFu);     // and its inside
    EXPECT_FALSE(near(6000, 500));           // the hidden oval is not drawn
    EXPECT_FALSE(near(7000, 1000));
    EXPECT_TRUE(near(0, 5500));              // a member of the group
    EXPECT_TRUE(near(2500, 3500));           // the polygon's apex
    EXPECT_FALSE(near(4000, 3500));          // nothing between the polygon and the oval's column
    int text_pixels = 0;  // "Commandes" inside its bounds
    const Point t0 = vp_to_device(vp(), Point{0, 2000});
    const Point t1 = vp_to_device(vp(), Point{3000, 2500});
    for (int y = std::min(t0.y, t1.y); y <= std::max(t0.y, t1.y); ++y)
        for (int x = t0.x; x <= t1.x; ++x) text_pixels += pixel(x, y) != 0xFFFFFF ? 1 : 0;
    EXPECT_GT(text_pixels, 5);
}

TEST_F(GraphTables, SynonymChainStoredOutOfOrder) {
    ASSERT_EQ(read([&](Stream* out) {
        write_symbols(out, {
            {box(20, kTableSymbol, 0, 0, 1000, 500, {{GS_OID, 501}, {GS_CLND, 20}, {GS_CLNN, 1}, {GS_SSYM, 0x80}})},
            {box(22, kTableSymbol, 0, 2000, 1000, 2500, {{GS_OID, 501}, {GS_CLND, 20}, {GS_CLNN, 3}, {GS_SSYM, 0x40}})},
            {box(21, kTableSymbol, 0, 1000, 1000, 1500, {{GS_OID, 501}, {GS_CLND, 20}, {GS_CLNN, 2}, {GS_SSYM, 0x40}})},
            // A second symbol of the object that is no synonym makes nothing.
            {box(23, kTableSymbol, 0, 3000, 1000, 3500, {{GS_OID, 501}})},
            // An object that was never read makes nothing.
            {box(24, kTableSymbol, 0, 3000, 1000, 3500, {{GS_OID, 999}})},
        });
    }), 1);
    ASSERT_NE(sym(20), nullptr);
    EXPECT_EQ(synonym_nth(sym(20), 2), sym(21));
    EXPECT_EQ(synonym_nth(sym(20), 3), sym(22));
    EXPECT_EQ(object_->main_symbol, sym(20));
    EXPECT_EQ(sym(21)->object, object_);
    EXPECT_EQ(sym(23), nullptr);
    EXPECT_EQ(sym(24), nullptr);
    EXPECT_EQ(top().size(), 3u);
}

// A second symbol table leaves the chains of the first as they were: its member keeps its chain
// bit, so that deleting it takes it out of the chain.
TEST_F(GraphTables, ASecondSymbolTableLeavesTheFirstOnesChains) {
    ASSERT_EQ(read([&](Stream* out) {
        write_symbols(out, {
            {box(20, kTableSymbol, 0, 0, 1000, 500, {{GS_OID, 501}, {GS_CLND, 20}, {GS_CLNN, 1}, {GS_SSYM, 0x80}})},
            {box(21, kTableSymbol, 0, 1000, 1000, 1500, {{GS_OID, 501}, {GS_CLND, 20}, {GS_CLNN, 2}, {GS_SSYM, 0x40}})},
        });
        write_symbols(out, {{box(30, 2, 0, 0, 100, 100)}});
    }), 1);
    Symbol* head = sym(20);
    Symbol* member = sym(21);
    ASSERT_NE(member, nullptr);
    ASSERT_EQ(synonym_nth(head, 2), member);
    EXPECT_EQ(member->state & (SYM_STATE_SYNONYM | SYM_STATE_SYNONYM_HEAD), SYM_STATE_SYNONYM);
    // The editor's delete unlinks a symbol by its chain bit.
    ASSERT_EQ(ged_delete_symbol_keep_object(member), 1);
    EXPECT_EQ(synonym_nth(head, 2), nullptr);
}

// Read again with the update flag, the object's rows move its existing symbols and restate them in
// place: same records, no new symbols; a row of an object without a symbol still makes one.
TEST_F(GraphTables, UpdateMovesTheObjectsSymbolsInPlace) {
    ObjectRecord* other = obj_create(model_, kTableClass);
    other->oid = 502;
    idmap_put_oid(502, other);
    ASSERT_EQ(read([&](Stream* out) {
        write_symbols(out, {
            {box(20, kTableSymbol, 0, 0, 1000, 500, {{GS_OID, 501}, {GS_CLND, 20}, {GS_CLNN, 1}, {GS_SSYM, 0x80}})},
            {box(21, kTableSymbol, 0, 1000, 1000, 1500, {{GS_OID, 501}, {GS_CLND, 20}, {GS_CLNN, 2}, {GS_SSYM, 0x40}})},
        });
    }), 1);
    Symbol* head = sym(20);
    Symbol* member = sym(21);
    ASSERT_NE(head, nullptr);
    ASSERT_EQ(synonym_nth(head, 2), member);
    idmap_open_symbols();
    ASSERT_EQ(read([&](Stream* out) {
        write_cells(out, "KUVPENS", gstore_columns_pens, {{{0, 4}, {1, 1}, {2, 0x0000FF}, {3, 3}}});
        write_symbols(out, {
            {box(30, kTableSymbol, 5000, 5000, 7000, 6000,
                 {{GS_OID, 501}, {GS_CLNN, 1}, {GS_SSYM, 0x80 | SYM_STATE_LOCKED}, {GS_PENS, 4}, {GS_STATE, 2}})},
            {box(31, kTableSymbol, 5000, 8000, 7000, 9000, {{GS_OID, 501}, {GS_CLNN, 2}, {GS_SSYM, 0x40}})},
            // No third member: a new one is made and chained.
            {box(32, kTableSymbol, 0, 9000, 100, 9100, {{GS_OID, 501}, {GS_CLND, 30}, {GS_CLNN, 3}, {GS_SSYM, 0x40}})},
            {box(33, kTableSymbol, 0, 0, 100, 100, {{GS_OID, 502}})},
            // Links join the updated symbols by the new keys.
            {box(34, 18, 0, 0, 0, 0, {{GS_SID1, 30}, {GS_SID2, 33}, {GS_NBPT, 2}}), {}, pts({{6000, 5500}, {50, 50}})},
        });
    }, 0, 1), 1);
    EXPECT_EQ(sym(30), head);
    EXPECT_EQ(sym(31), member);
    const auto corners = [](const Rect& r) { return std::vector<std::int32_t>{r.x0, r.y0, r.x1, r.y1}; };
    EXPECT_EQ(corners(head->bounds), (std::vector<std::int32_t>{5000, 5000, 7000, 6000}));
    EXPECT_EQ(corners(member->bounds), (std::vector<std::int32_t>{5000, 8000, 7000, 9000}));
    EXPECT_EQ(head->state, SYM_STATE_SYNONYM_HEAD | SYM_STATE_LOCKED);  // its own chain bit kept
    EXPECT_EQ(member->state & SYM_STATE_SYNONYM, SYM_STATE_SYNONYM);
    EXPECT_EQ(head->change, 2u);
    EXPECT_EQ(head->pen, gdi_pen_find_index(4));
    EXPECT_EQ(head->number, 20);  // an updated symbol keeps its number
    ASSERT_NE(sym(32), nullptr);
    EXPECT_EQ(synonym_nth(head, 3), sym(32));
    EXPECT_EQ(other->main_symbol, sym(33));
    ASSERT_NE(sym(34), nullptr);
    EXPECT_EQ(link_source_id(sym(34)), head->id);
    EXPECT_EQ(object_->main_symbol, head);
    EXPECT_EQ(top().size(), 5u);
}

// Rows that must make nothing (or be cut down), each alone in a table after one rect row (SID 1).
TEST_F(GraphTables, MalformedRows) {
    struct Case {
        const char* what;
        Row row;
        bool made;
    };
    std::string odd_block(8 * 2 + 5, '\0');  // two points and five stray bytes
    const std::vector<Case> cases = {
        {"new and deleted", {box(2, 2, 0, 0, 10, 10, {{GS_STATE, 5}})}, false},
        {"deleted alone", {box(2, 2, 0, 0, 10, 10, {{GS_STATE, 4}})}, false},
        {"text without TEXT", {box(2, 6, 0, 0, 10, 10)}, false},
        {"polyline without points", {box(2, 7, 0, 0, 0, 0, {{GS_NBPT, 3}})}, false},
        {"polyline NBPT negative", {box(2, 7, 0, 0, 0, 0, {{GS_NBPT, -4}}), {}, pts({{0, 0}, {5, 5}})}, false},
        {"NBPT beyond the block", {box(2, 7, 0, 0, 0, 0, {{GS_NBPT, 1000}}), {}, {}, odd_block}, true},
        {"polygon of two points", {box(2, 8, 0, 0, 0, 0, {{GS_NBPT, 2}}), {}, pts({{0, 0}, {5, 5}})}, false},
        {"link without target", {box(2, 18, 0, 0, 0, 0, {{GS_SID1, 1}, {GS_NBPT, 2}}), {}, pts({{0, 0}, {5, 5}})}, false},
        {"bitmap without BTMP", {box(2, 10, 0, 0, 10, 10)}, false},
        {"metafile without PICT", {box(2, 11, 0, 0, 10, 10)}, false},
        {"member of a missing group", {box(2, 2, 0, 0, 10, 10, {{GS_CSID, 77}})}, false},
        {"member of a plain symbol", {box(2, 2, 0, 0, 10, 10, {{GS_CSID, 1}})}, false},
        {"object row without OID", {box(2, kTableSymbol, 0, 0, 10, 10)}, false},
        {"kind 17", {box(2, 17, 0, 0, 10, 10)}, false},
        {"SID out of range", {box(-7, 2, 0, 0, 10, 10)}, true},
        {"line ends out of range", {box(2, 7, 0, 0, 0, 0, {{GS_NBPT, 2}, {GS_SARR, 19}, {GS_TARR, -3}, {GS_CARR, 40}}),
                                    {}, pts({{0, 0}, {5, 5}})}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        graph_destroy_symbols(graph_);
        idmap_open_symbols();
        sym_reset_counters();
        ASSERT_EQ(read([&](Stream* out) { write_symbols(out, {{box(1, 2, 0, 0, 100, 100)}, c.row}); }), 1);
        EXPECT_EQ(top().size(), c.made ? 2u : 1u);
        if (!c.made || top().size() < 2) continue;
        Symbol* s = top().back();
        if (s->type_id == 7) {
            EXPECT_EQ(poly_points(s)->count, 2);
            EXPECT_EQ(lineend_start_template(s), 0);
            EXPECT_EQ(lineend_end_template(s), 0);
            EXPECT_EQ(lineend_middle_template(s), 0);
        } else {
            EXPECT_GT(s->number, 1);  // a fresh number, not -7
        }
    }
}

TEST_F(GraphTables, TableOrderAndProperties) {
    ASSERT_EQ(read([](Stream* out) {
        write_cells(out, "KUVFONT", gstore_columns_fonts, {{{0, 1}, {2, 500}}}, "NoSuchFace");
        write_other(out, "KUVXXXX");  // skipped before the symbols
        write_cells(out, "KUVPROP", gstore_columns_properties, {{{2, 0}}}, "PRNSCALE");
        write_cells(out, "KUVPROP", gstore_columns_properties, {{{2, 300}}}, "prnscale");
        write_symbols(out, {{box(1, 2, 0, 0, 100, 100)}});
        write_cells(out, "KUVPENS", gstore_columns_pens, {{{0, 9}, {1, 1}, {2, 0}, {3, 1}}});
        write_other(out, "KUVYYYY");
    }), 1);
    EXPECT_EQ(next_table_, "KUVYYYY");
    EXPECT_NE(gdi_pen_find_index(9), 0u);  // a pens table after the symbols is still read
    EXPECT_FLOAT_EQ(view_->print_scale, 1.0f);  // 0 and the lower-case name are ignored
    FontSpec spec{};
    ASSERT_EQ(font_spec_of(font_by_index(1), &spec), 1);
    EXPECT_STREQ(spec.face, "Arial");
    EXPECT_EQ(spec.size, GSTORE_FONT_DEFAULT);
}

TEST_F(GraphTables, MergedSymbolsLandBesideTheOldContent) {
    Rect old{0, 0, 20000, 10000};
    Symbol* existing = rect_create(&old);
    graph::graph_add_symbol(graph_, existing);
    ASSERT_EQ(read([](Stream* out) { write_symbols(out, {{box(1, 2, 0, 0, 1000, 1000)}}); }, 1), 1);
    ASSERT_EQ(top().size(), 2u);
    Rect moved = top().back()->bounds;
    // Wider than high: below the old content, by half the sum of both heights plus half an inch,
    // and half an inch to the left of its centre.
    EXPECT_EQ((moved.y0 + moved.y1) / 2, 5000 - (1000 + 10000) / 2 - 3600);
    EXPECT_EQ((moved.x0 + moved.x1) / 2, 10000 - 3600);
}

TEST_F(GraphTables, SubgraphsResolveTheirOwnKeys) {
    Model* sub = model_create(0, 0, kModelClass);
    sub->object_id = 7;
    ASSERT_EQ(model_add_submodel(model_, sub), 1);
    const std::string name = path("sub.pdm");
    Stream* out = open_file(name, FM_CREATE);
    write_symbols(out, {{box(1, 2, 0, 0, 100, 100)}});
    // A second row for the same sub-model is skipped.
    write_cells(out, "KUVSUBG", gstore_columns_subgraphs, {{{1, 2}, {2, 7}}, {{1, 3}, {2, 7}}});
    write_symbols(out, {
        {box(1, 16, 0, 0, 500, 500, {{GS_GRPH, 2}})},
        {box(2, 2, 0, 0, 100, 100, {{GS_GRPH, 2}, {GS_CSID, 1}})},
        {box(3, 2, 0, 0, 100, 100, {{GS_GRPH, 0}})},
        {box(4, 2, 0, 0, 100, 100, {{GS_GRPH, 9}})},
        {box(5, 2, 0, 0, 100, 100, {{GS_GRPH, 3}})},
    }, "KUVSUBS");
    stream_close(out);
    Stream* in = open_file(name, FM_READ);
    ASSERT_EQ(gstore_read_graph(nullptr, in, &record_, graph_, 0, 0, make_object_box), 1);
    const Symbol* root_rect = sym(1);
    ASSERT_EQ(gstore_read_subgraphs(nullptr, in, &record_, graph_, 0, 0, make_object_box,
                                    [](GraphWindowRecord*) { return graph::graph_create(0); }), 1);
    stream_close(in);
    ASSERT_NE(sub->diagram, nullptr);
    EXPECT_EQ(graph_symbol(sub->diagram)->number, 2);
    EXPECT_EQ(graph_root(sub->diagram), graph_);
    EXPECT_EQ(graph_symbol_count(sub->diagram), 1);
    ASSERT_NE(sym(1), root_rect);  // keys of the sub-graph: its group, holding row 2
    EXPECT_EQ(group_child_count(sym(1)), 1);
    EXPECT_EQ(sym(3), nullptr);
    EXPECT_EQ(sym(4), nullptr);
    EXPECT_EQ(sym(5), nullptr);
    EXPECT_EQ(graph_symbol_count(graph_), 1);
    graph_destroy_attached(graph_);
    sub->diagram = nullptr;
}

// A graph table that ends before its end line fails its reader, and the whole read with it,
// wherever it ends; one that ends with its end line, even as the file's last bytes, does not. Each
// reader's table is read after the whole tables it needs, with and without merging; the rows read
// whole before the cut are kept, and nothing is left behind for the sanitizers to find.
TEST_F(GraphTables, TablesCutBeforeTheirEndFailTheirReader) {
    Model* sub = model_create(0, 0, kModelClass);
    sub->object_id = 7;
    ASSERT_EQ(model_add_submodel(model_, sub), 1);
    // The bytes write(out) puts in a file.
    const auto bytes = [&](auto write) {
        const std::string name = path("table.pdm");
        Stream* out = open_file(name, FM_CREATE);
        write(out);
        stream_close(out);
        std::ifstream in(name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    const std::string symbols = bytes([](Stream* out) { write_symbols(out, {{box(1, 2, 0, 0, 100, 100)}}); });
    const std::string index = bytes([](Stream* out) {
        write_cells(out, "KUVSUBG", gstore_columns_subgraphs, {{{1, 2}, {2, 7}}});
    });
    // Index 3 holds a font other than the default text font that an index without row gives.
    const auto font_read = [] { return font_by_index(3) != font_by_index(99); };
    const struct {
        const char* name;
        std::string before;  // the whole tables read first
        std::string text;    // the table of two rows, written whole
        bool subgraphs;      // read by the sub-graph reader
        std::function<bool()> first_row_read;
    } tables[] = {
        {"KUVFONT", "",
         bytes([](Stream* out) { write_cells(out, "KUVFONT", gstore_columns_fonts, {{{0, 3}, {2, 37}}, {{0, 4}, {2, 10}}}, "Courier New"); }),
         false, font_read},
        {"KUVPENS", "",
         bytes([](Stream* out) {
             write_cells(out, "KUVPENS", gstore_columns_pens, {{{0, 4}, {1, 1}, {2, 0xFF}, {3, 2}}, {{0, 5}, {1, 1}, {2, 0}, {3, 1}}});
         }),
         false, [] { return gdi_pen_find_index(4) != 0; }},
        {"KUVBRSH", "",
         bytes([](Stream* out) {
             write_cells(out, "KUVBRSH", gstore_columns_brushes, {{{0, 5}, {1, 1}, {2, 0xFF00}}, {{0, 6}, {1, 1}, {2, 0}}});
         }),
         false, [] { return gdi_brush_find_index(5) != 0; }},
        {"KUVPROP", "",
         bytes([](Stream* out) { write_cells(out, "KUVPROP", gstore_columns_properties, {{{2, 50}}, {{2, 50}}}, "PRNSCALE"); }),
         false, [&] { return view_->print_scale == 0.5f; }},
        {"KUVSYMB", "",
         bytes([](Stream* out) { write_symbols(out, {{box(1, 2, 0, 0, 100, 100)}, {box(2, 6, 0, 0, 900, 300), "first\r\nsecond"}}); }),
         false, [&] { return sym(1) != nullptr; }},
        {"KUVSUBG", symbols,
         bytes([](Stream* out) { write_cells(out, "KUVSUBG", gstore_columns_subgraphs, {{{1, 2}, {2, 7}}, {{1, 3}, {2, 8}}}); }),
         true, [&] { return sub->diagram != nullptr; }},
        {"KUVSUBS", symbols + index,
         bytes([](Stream* out) {
             write_symbols(out, {{box(1, 2, 0, 0, 100, 100, {{GS_GRPH, 2}})},
                                 {box(2, 6, 0, 0, 900, 300, {{GS_GRPH, 2}}), "first\r\nsecond"}}, "KUVSUBS");
         }),
         true, [&] { return sub->diagram && graph_symbol_count(sub->diagram) >= 1; }},
    };
    // Where each cut falls in the table's text t; empty where the table has no such place.
    const auto end_line = [](const std::string& t) { return t.rfind("/END_TABLE"); };
    const auto data_end = [](const std::string& t) { return t.find("\r\n", t.find("/BEGIN_DATA")) + 2; };
    const auto without_last_line = [](std::string t) { return t.substr(0, t.rfind("\r\n", t.size() - 3) + 2); };
    const struct {
        const char* what;
        std::function<std::string(const std::string&)> cut;
        int answer;
        bool first_row_read;
    } cuts[] = {
        {"whole", [](const std::string& t) { return t; }, 1, true},
        {"end line without line end", [&](const std::string& t) { return t.substr(0, t.find("\r\n", end_line(t))); }, 1, true},
        {"cut inside the last row", [&](const std::string& t) { return without_last_line(t.substr(0, end_line(t))); }, 0, true},
        {"cut after the last row", [&](const std::string& t) { return t.substr(0, end_line(t)); }, 0, true},
        {"cut right after the data head", [&](const std::string& t) { return t.substr(0, data_end(t)); }, 0, false},
        {"cut inside a multi-line value",
         [](const std::string& t) {
             const std::size_t at = t.find("first\\\r\n");
             return at == std::string::npos ? std::string() : t.substr(0, at + 8);
         },
         0, true},
        {"cut at the byte 26", [&](const std::string& t) { return t.substr(0, end_line(t)) + "\x1a" + t.substr(end_line(t)); }, 0, true},
        {"cut among the declarations", [](const std::string& t) { return t.substr(0, t.find("\r\n", t.find("\r\n") + 2) + 2); }, 0, false},
        {"no data head", [&](const std::string& t) { return t.substr(0, t.find("/BEGIN_DATA")) + t.substr(data_end(t)); }, 0, false},
    };
    const std::string name = path("cut.pdm");
    for (const auto& table : tables) {
        for (const auto& cut : cuts) {
            const std::string text = cut.cut(table.text);
            if (text.empty()) continue;
            for (int merge : {0, 1}) {
                SCOPED_TRACE(std::string(table.name) + ", " + cut.what + (merge ? ", merging" : ""));
                std::ofstream(name, std::ios::binary) << table.before << text;
                Stream* in = open_file(name, FM_READ);
                ASSERT_NE(in, nullptr);
                const int graph = gstore_read_graph(nullptr, in, &record_, graph_, 0, merge, make_object_box);
                const int subgraphs = gstore_read_subgraphs(nullptr, in, &record_, graph_, 0, merge, make_object_box,
                                                            [](GraphWindowRecord*) { return graph::graph_create(0); });
                stream_close(in);
                EXPECT_EQ(table.subgraphs ? subgraphs : graph, cut.answer);
                if (table.subgraphs) {
                    EXPECT_EQ(graph, 1);
                }
                EXPECT_EQ(table.first_row_read(), cut.first_row_read);
                graph_destroy_attached(graph_);
                sub->diagram = nullptr;
                graph_destroy_symbols(graph_);
                idmap_open_symbols();
                view_->print_scale = 1.0f;
            }
        }
    }
}

#ifdef KORDAX_PROGRAM
// A model file as KORDAX writes it has no graph tables: its diagram opens empty.
TEST_F(GraphTables, KordaxOutputOpensAsAnEmptyDiagram) {
    const std::string output = path("kordax.pdm");
    const std::string program = KORDAX_PROGRAM;
    const std::string files = std::string(KORDAX_EXAMPLES) + "/*.*";
    std::vector<char*> argv = {const_cast<char*>(program.c_str()), const_cast<char*>(output.c_str()),
                               const_cast<char*>(files.c_str()), nullptr};
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ), 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    Stream* in = open_file(output, FM_READ);
    ASSERT_NE(in, nullptr);
    EXPECT_EQ(gstore_read_graph(nullptr, in, &record_, graph_, 0, 0, make_object_box), 1);
    EXPECT_EQ(gstore_read_subgraphs(nullptr, in, &record_, graph_, 0, 0, make_object_box, nullptr), 1);
    stream_close(in);
    EXPECT_EQ(graph_symbol_count(graph_), 0);
    EXPECT_FLOAT_EQ(view_->print_scale, 1.0f);
}
#endif

}  // namespace
