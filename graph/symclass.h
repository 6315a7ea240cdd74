// Symbol classes of the graph editor and the class table.
//
// A class is a record of its type id, its name (also the prefix of its settings keys), the size
// and pooling of its symbols, default size and colours, three behaviour flags and 33 operations in
// a fixed order. The table holds at most 32 classes in the order of registration; a class's index
// never changes while the table is open, and symbols keep it. The first registration of a type id
// wins. Registering reads the user's defaults of the class from the settings: <name>Width,
// <name>Height, <name>Pen, <name>Back and <name>Text.
#pragma once

#include <cstdint>

#include "framework/draw/colour.h"
#include "framework/draw/matrix.h"
#include "framework/draw/rect.h"
#include "graph/symbol.h"
#include "platform/types.h"

struct BlockPool;
struct Graph;
struct Viewport;

inline constexpr int SYMCLASS_MAX = 32;       // rows of the class table
inline constexpr int SYMCLASS_NAME_FIELD = 22;  // names of up to 21 characters

// Type ids of the built-in classes.
inline constexpr std::int32_t SYM_LINE = 1;
inline constexpr std::int32_t SYM_RECTANGLE = 2;
inline constexpr std::int32_t SYM_ELLIPSE = 3;
inline constexpr std::int32_t SYM_OVAL = 4;
inline constexpr std::int32_t SYM_TEXT = 6;
inline constexpr std::int32_t SYM_POLYLINE = 7;
inline constexpr std::int32_t SYM_POLYGON = 8;
inline constexpr std::int32_t SYM_BITMAP = 10;
inline constexpr std::int32_t SYM_METAFILE = 11;
inline constexpr std::int32_t SYM_GROUP = 16;
inline constexpr std::int32_t SYM_GRAPH = 17;
inline constexpr std::int32_t SYM_LINK = 18;
inline constexpr std::int32_t SYM_LINE_END = 19;
inline constexpr std::int32_t SYM_TABLE = 20;
inline constexpr std::int32_t SYM_TITLE_BLOCK = 21;

// The operations, in slot order. A null slot lacks the behaviour; the dispatch functions of the
// symbols say what happens then.
struct SymbolOps {
    void (*after_lookup)(Symbol* symbol);
    void (*before_destroy)(Symbol* symbol);
    int (*destroy)(Symbol* symbol);
    void (*show)(Viewport* viewport, Symbol* symbol);
    void (*hide)(Viewport* viewport, Symbol* symbol);
    void (*draw)(Viewport* viewport, Symbol* symbol);
    void (*draw_in_rect)(Viewport* viewport, Symbol* symbol, const Rect* rect);
    int (*set_pen)(Viewport* viewport, Symbol* symbol, std::uintptr_t pen, int component, int redraw);
    int (*set_brush)(Viewport* viewport, Symbol* symbol, HBRUSH brush, int redraw);
    int (*set_font)(Viewport* viewport, Symbol* symbol, HFONT font, int redraw);
    void (*set_text_color)(Viewport* viewport, Symbol* symbol, Colour colour, int redraw);
    int (*refresh_formats)(Viewport* viewport, Symbol* symbol);
    HFONT (*get_font)(Symbol* symbol);
    void (*draw_selection_frame)(Viewport* viewport, Symbol* symbol, const Rect* rect);
    void (*invalidate)(Viewport* viewport, Symbol* symbol);
    void (*get_bounds)(Symbol* symbol, Rect* out);
    int (*hit_test)(Viewport* viewport, Symbol* symbol, const Point* point, int* handle, int* part, int handles);
    int (*dock_hit_test)(Viewport* viewport, Symbol* symbol, Symbol* link, Point* point);
    int (*meets_rect)(Viewport* viewport, Symbol* symbol, const Rect* rect);
    void (*draw_handles)(Viewport* viewport, Symbol* symbol);
    void (*move_by)(Viewport* viewport, Symbol* symbol, int dx, int dy, int redraw);
    void (*transform)(Viewport* viewport, Symbol* symbol, const Matrix* matrix, int redraw);
    void (*rotate)(Viewport* viewport, Symbol* symbol, const Point* centre, float degrees, int redraw);
    int (*natural_size)(Viewport* viewport, Symbol* symbol, Rect* rect);
    int (*natural_size_with_text)(Viewport* viewport, Symbol* symbol, Rect* rect);
    void (*fit_to_text)(Viewport* viewport, Symbol* symbol, int flag);
    int (*outline_point)(Symbol* symbol, const Rect* segment, Point* out);
    int (*undo_save)(Symbol* symbol, int operation);
    int (*undo_restore)(Viewport* viewport, Symbol* symbol, int operation, int redraw);
    void (*undo_discard)(Graph* owner, Symbol* symbol, int operation);
    Symbol* (*clone)(void* context, Symbol* symbol, Symbol* new_source, Symbol* new_target, int flag);
    int (*link_start_point)(void* context, Symbol* link, Point* out);
    int (*link_end_point)(void* context, Symbol* link, Point* out);
};
inline constexpr int SYMCLASS_OPS = 33;
static_assert(sizeof(SymbolOps) == SYMCLASS_OPS * sizeof(void*));

struct SymbolClass {
    std::int32_t type_id;
    char name[SYMCLASS_NAME_FIELD];
    std::uint16_t instance_size;  // the symbol record: the header and the class's own fields
    std::uint16_t per_chunk;      // symbols per chunk of the class's pool
    BlockPool* pool;              // null until the first symbol of the class
    std::int32_t default_width;   // model units; 0 = none
    std::int32_t default_height;
    std::int32_t builtin_width;   // the defaults as registered, before the settings
    std::int32_t builtin_height;
    Colour pen_color;
    Colour fill_color;
    Colour text_color;
    std::int32_t transforms_points;  // rotations and shears reach the points
    std::int32_t allows_synonyms;
    std::int32_t copyable;
    SymbolOps ops;
};

// The framework reaches these two as symclass_table_open and symclass_table_close through the
// graph hooks (graph_install).
int symtab_open();   // 1 once the table exists; 0 when it cannot be allocated
int symtab_close();  // 1; the table is freed
// The defaults: type 0, no name, the header alone, 10 per chunk, colours 0x0000FF, 0xFFFFFF, 0,
// flags 0 and the base methods (shapes.h; the slots whose base method is empty stay null).
// Null: nothing.
void symclass_init_defaults(SymbolClass* cls);
// Copies the 33 slots of the registered class of that type id; 0 when none (record unchanged).
int symclass_inherit_methods(SymbolClass* cls, std::int32_t type_id);
// Enters a copy of the record (its built-in size set first) and reads its settings. 1 also when
// the type id was already registered (nothing changes); 0 for null, no table, or a full table
// (after the box "Can't register symbol").
int symclass_register(SymbolClass* cls);
// Writes the five settings keys of the class; 0 only for null.
int symclass_save_settings(const SymbolClass* cls);
SymbolClass* symclass_find(std::int32_t type_id);
std::int16_t symclass_index(std::int32_t type_id);  // -1 when not registered
SymbolClass* sym_class(const Symbol* symbol);       // by the symbol's class index
SymbolClass* sym_class_at(std::int16_t index);  // null outside the table
int symclass_count();
// The fourteen built-in classes; 1 when every registration succeeded.
int symclass_register_builtins();
