// The class table of the graph editor and the fourteen built-in classes.
#include "graph/symclass.h"

#include <cstdio>
#include <cstring>

#include "framework/base/list.h"
#include "framework/base/mem.h"
#include "framework/base/settings.h"
#include "framework/draw/colour.h"
#include "graph/graphdoc.h"
#include "graph/group.h"
#include "graph/picture.h"
#include "graph/lineend.h"
#include "graph/links.h"
#include "graph/poly.h"
#include "graph/shapes.h"
#include "graph/table.h"
#include "graph/text.h"
#include "platform/user/user.h"

namespace {

// Builds and serves the process-wide table that tells the graph editor how each kind of symbol is
// sized, coloured and operated. A class record is prepared on the stack from the defaults, given
// its differences, then copied into the next free row, where the user's settings are laid over the
// copy. Rows are appended and not moved or removed until the table is closed, because symbols
// reach their class by row index. Opening happens on demand at the first registration, and lookups
// made before that answer as if nothing were registered.
constexpr std::uint16_t kDefaultPerChunk = 10;
constexpr Colour kDefaultPen = 0x0000FF;
constexpr Colour kDefaultFill = 0xFFFFFF;
constexpr Colour kDefaultText = 0x000000;
constexpr int kColourTextMax = 19;  // characters of a colour setting read
// A key is at most 21 name characters, the 6 of "Height" and the terminator, 28 in all, so the 30
// here leave room for a suffix of up to 8.
constexpr int kKeyField = SYMCLASS_NAME_FIELD + 8;  // a class name and the longest suffix

// The records of the built-in classes whose fields are known beyond the header. The other
// classes' records come with their symbol operations; until then their symbols are the header
// alone.
constexpr std::uint16_t kLineSize = sizeof(LineSymbol);
constexpr std::uint16_t kTextSize = sizeof(TextSymbol);
constexpr std::uint16_t kOvalSize = sizeof(OvalSymbol);
constexpr std::uint16_t kGroupSize = sizeof(GroupSymbol);
constexpr std::uint16_t kBitmapSize = sizeof(BitmapSymbol);
constexpr std::uint16_t kMetafileSize = sizeof(MetafileSymbol);
constexpr std::uint16_t kPolylineSize = sizeof(PolySymbol);
constexpr std::uint16_t kPolygonSize = sizeof(PolygonSymbol);
constexpr std::uint16_t kLinkSize = sizeof(LinkSymbol);
constexpr std::uint16_t kLineEndSize = sizeof(LineEndSymbol);
constexpr std::uint16_t kTableSize = sizeof(TableSymbol);

// The boxes draw their outline, then their text.
void rect_ops(SymbolOps* ops) { ops->draw = box_draw_rect; }
void ellipse_ops(SymbolOps* ops) {
    ops->draw = box_draw_ellipse;
    ops->hit_test = ellipse_hit_test;
    ops->outline_point = ellipse_outline_point;
}
void oval_ops(SymbolOps* ops) { ops->draw = box_draw_oval; }

struct ClassTable {
    bool open = false;
    SymbolClass* rows = nullptr;  // SYMCLASS_MAX zero-filled records
    std::int16_t count = 0;
};

ClassTable g_table;

// Taking the array by reference keeps its length in the type, so sizeof gives the full buffer and
// not a pointer's size. "Ligne" with "Width" gives "LigneWidth".
void key_of(char (&key)[kKeyField], const SymbolClass* cls, const char* suffix) {
    std::snprintf(key, sizeof key, "%s%s", cls->name, suffix);
}

// The user's defaults of the class, over those it was registered with.
void read_settings(SymbolClass* row) {
    char key[kKeyField];
    key_of(key, row, "Width");
    // Zero doubles as the "no setting" answer, so a stored 0 leaves the registered size in force.
    if (const LONG w = settings_get_long(key, 0)) row->default_width = w;
    key_of(key, row, "Height");
    if (const LONG h = settings_get_long(key, 0)) row->default_height = h;
    // The pointers lead into the row itself, so a colour that is found goes straight into the
    // table.
    const struct {
        const char* suffix;
        Colour* field;
    } colours[] = {{"Pen", &row->pen_color}, {"Back", &row->fill_color}, {"Text", &row->text_color}};
    for (const auto& c : colours) {
        char text[kColourTextMax + 1] = {};
        key_of(key, row, c.suffix);
        // A zero result keeps the colour the class was registered with.
        if (settings_get_string(key, text, sizeof text, "")) *c.field = color_parse(text);
    }
}

// One built-in class: what differs from the defaults.
struct Builtin {
    std::int32_t type_id;
    // Renaming a class changes its settings keys, so values saved under the old name are no longer
    // found. A \x escape takes in every hex digit that follows, which is why "Fl\xE8" "che" is
    // split: joined, the c would become part of the escape.
    const char* name;
    bool transforms;
    bool copyable;
    std::uint16_t per_chunk;    // 0: the default
    bool blue_fill;             // pen and fill colour 0x0000FF
    bool text_methods;          // a text-bearing box: the text class's operations first
    std::uint16_t instance_size;  // 0: the header alone
    void (*ops)(SymbolOps* ops);  // the operations it sets over the base methods, or null
};

// In registration order: the boxes take the text class's operations, so it comes before them.
constexpr Builtin kBuiltins[] = {
    {SYM_LINE, "Ligne", true, true, 0, false, false, kLineSize, line_class_ops},
    {SYM_TEXT, "Texte", false, true, 100, false, false, kTextSize, text_class_ops},
    {SYM_RECTANGLE, "Rectangle", false, true, 0, false, true, kTextSize, rect_ops},
    {SYM_ELLIPSE, "Ellipse", false, true, 0, false, true, kTextSize, ellipse_ops},
    {SYM_OVAL, "Ovale", false, true, 0, false, true, kOvalSize, oval_ops},
    {SYM_POLYLINE, "Polyligne", true, true, 0, true, false, kPolylineSize, polyline_class_ops},
    {SYM_POLYGON, "Polygone", true, true, 0, false, false, kPolygonSize, polygon_class_ops},
    {SYM_BITMAP, "Bitmap", false, true, 0, false, false, kBitmapSize, bitmap_class_ops},
    {SYM_METAFILE, "Metafile", false, true, 0, false, false, kMetafileSize, metafile_class_ops},
    {SYM_GROUP, "Symbole group\xE9", true, true, 0, false, false, kGroupSize, group_class_ops},
    {SYM_GRAPH, "Graphique", true, false, 0, false, false, 0, graph_class_ops},
    {SYM_LINK, "Symbole lien", true, true, 0, true, false, kLinkSize, link_class_ops},
    {SYM_LINE_END, "Fl\xE8" "che", true, false, 200, false, false, kLineEndSize, lineend_class_ops},
    {SYM_TABLE, "Tableau", true, false, 0, false, false, kTableSize, table_class_ops},
};

}  // namespace

int symtab_open() {
    if (g_table.open) return 1;
    // All 32 rows are allocated at once and not reallocated, so a pointer from symclass_find stays
    // valid while other classes are registered, until symtab_close.
    void* rows = mem_alloc(sizeof(SymbolClass) * SYMCLASS_MAX);
    if (!rows) return 0;
    g_table.rows = static_cast<SymbolClass*>(rows);
    g_table.count = 0;
    g_table.open = true;
    return 1;
}

int symtab_close() {
    graph::lineend_free_templates();  // the template shapes are symbols of these classes
    mem_free(g_table.rows);
    // The reset clears the open flag and the count along with the pointer, so lookups find nothing
    // and a later symtab_open starts a new table.
    g_table = ClassTable{};
    return 1;
}

void symclass_init_defaults(SymbolClass* cls) {
    if (!cls) return;
    *cls = SymbolClass{};
    cls->instance_size = sizeof(Symbol);
    cls->per_chunk = kDefaultPerChunk;
    cls->pen_color = kDefaultPen;
    cls->fill_color = kDefaultFill;
    cls->text_color = kDefaultText;
    // The record was cleared first, so a slot that the base methods don't fill is null and not
    // left over from the caller.
    sym_base_ops(&cls->ops);
}

int symclass_inherit_methods(SymbolClass* cls, std::int32_t type_id) {
    if (!cls) return 0;
    const SymbolClass* from = symclass_find(type_id);
    if (!from) return 0;
    // The whole operation set is replaced, so a class must inherit before it sets operations of
    // its own. The source class must already be registered.
    cls->ops = from->ops;
    return 1;
}

int symclass_register(SymbolClass* cls) {
    if (!cls || !symtab_open()) return 0;
    // This test comes before the one for a full table, so registering a known type id again
    // succeeds even when all 32 rows are taken.
    if (symclass_find(cls->type_id)) return 1;
    if (g_table.count >= SYMCLASS_MAX) {
        MessageBoxA(0, "Can't register symbol", "", MB_OK);
        return 0;
    }
    // The sizes are kept before settings are read. A class registered with width 100 and a width
    // setting of 250 ends with builtin_width 100 and default_width 250. The caller's record is
    // changed too.
    cls->builtin_width = cls->default_width;
    cls->builtin_height = cls->default_height;
    SymbolClass* row = &g_table.rows[g_table.count];
    *row = *cls;
    // The name is used as a C string from here on, so the last byte is forced to end it even if
    // the caller filled the whole field.
    row->name[SYMCLASS_NAME_FIELD - 1] = '\0';
    // Without a name the keys would be the bare suffixes, shared by every unnamed class, so no
    // settings are read.
    if (row->name[0]) read_settings(row);
    // Counting the row last keeps it out of the lookups until it is complete.
    ++g_table.count;
    return 1;
}

// The keys are the ones read_settings builds, so what is written here is picked up at the next
// registration of the class.
int symclass_save_settings(const SymbolClass* cls) {
    if (!cls) return 0;
    char key[kKeyField];
    // A size of 0 means none and is not written; the key keeps whatever it held.
    if (cls->default_width) {
        key_of(key, cls, "Width");
        settings_set_long(key, cls->default_width);
    }
    if (cls->default_height) {
        key_of(key, cls, "Height");
        settings_set_long(key, cls->default_height);
    }
    key_of(key, cls, "Pen");
    color_write_setting(key, cls->pen_color);
    key_of(key, cls, "Back");
    color_write_setting(key, cls->fill_color);
    key_of(key, cls, "Text");
    color_write_setting(key, cls->text_color);
    return 1;
}

std::int16_t symclass_index(std::int32_t type_id) {
    if (!g_table.open) return -1;
    for (std::int16_t i = 0; i < g_table.count; ++i)
        if (g_table.rows[i].type_id == type_id) return i;
    return -1;
}

SymbolClass* symclass_find(std::int32_t type_id) {
    const std::int16_t i = symclass_index(type_id);
    return i < 0 ? nullptr : &g_table.rows[i];
}

SymbolClass* sym_class(const Symbol* symbol) {
    // A symbol whose index lies outside the registered rows has no class, so callers must expect
    // null for a symbol that exists.
    if (!symbol || !g_table.open || symbol->class_index < 0 || symbol->class_index >= g_table.count) return nullptr;
    return &g_table.rows[symbol->class_index];
}

SymbolClass* sym_class_at(std::int16_t index) {
    return g_table.open && index >= 0 && index < g_table.count ? &g_table.rows[index] : nullptr;
}

int symclass_count() { return g_table.open ? g_table.count : 0; }

int symclass_register_builtins() {
    // One failure is remembered but doesn't stop the loop, so the remaining classes are still
    // tried. A second call finds every registered id present and leaves those rows unchanged.
    int all = 1;
    for (const Builtin& b : kBuiltins) {
        SymbolClass cls;
        symclass_init_defaults(&cls);
        // This has to follow the defaults and precede the class's own operations: the ellipse
        // takes all text slots, then replaces draw, hit_test and outline_point.
        if (b.text_methods) symclass_inherit_methods(&cls, SYM_TEXT);
        cls.type_id = b.type_id;
        std::snprintf(cls.name, sizeof cls.name, "%s", b.name);
        cls.transforms_points = b.transforms ? 1 : 0;
        cls.copyable = b.copyable ? 1 : 0;
        if (b.per_chunk) cls.per_chunk = b.per_chunk;
        if (b.instance_size) cls.instance_size = b.instance_size;
        // The pen already has this colour from the defaults, so just the fill needs setting.
        if (b.blue_fill) cls.fill_color = kDefaultPen;
        if (b.ops) b.ops(&cls.ops);
        if (!symclass_register(&cls)) all = 0;
    }
    return all;
}
