// The table symbol, class 20 "Tableau": a row of side-by-side columns, each a framed rectangle
// with a title band at its top. The table's bounds are always the union of its columns; a host
// creates tables and gives them their columns right after creation.
//
// Neighbouring columns share their border: a column of width w spans x0 to x0 + w - 1 and the
// next one starts at that x1. Dragging a column border narrows or widens that column (never below
// its minimum width) and moves the columns beyond it along.
#pragma once

#include <cstdint>

#include "framework/base/list.h"
#include "framework/draw/matrix.h"
#include "graph/symbol.h"
#include "platform/types.h"

struct SymbolOps;
struct Viewport;
struct TableSymbol;

inline constexpr int TABLE_TITLE_FIELD = 31;         // titles of up to 30 characters
inline constexpr int TABLE_COLUMN_MIN_WIDTH = 3000;  // model units
inline constexpr int TABLE_TITLE_HEIGHT_DEFAULT = 1200;  // without a viewport to measure the font
inline constexpr int TABLE_TITLE_PADDING = 400;      // added to the title font's height
inline constexpr int TABLE_HIT_BAND = 1600;          // the band under the top that hits the body

struct TableColumn {
    TableSymbol* table;
    char title[TABLE_TITLE_FIELD];
    Rect rect;               // model units
    std::int32_t min_width;  // TABLE_COLUMN_MIN_WIDTH
    Rect saved_rect;         // kept for undo
};

struct TableSymbol {
    Symbol header;
    void* object;             // what the table stands for, given by its host; never read here
    HFONT title_font;         // one reference held
    std::int32_t title_height;
    List columns;             // of TableColumn, from left to right
};

inline constexpr int TABLE_COLUMN_GROW_STEP = 4;

Symbol* tablesym_create(Viewport* vp, const Rect* rect, void* object, int title_height, HFONT font);
int tablesym_insert_column(Symbol* table, const char* title, int width, int index);
int tablesym_append_column(Symbol* table, const char* title, int width);
int tablesym_column_count(const Symbol* table);

// The column cursor (the column list's own).
void tablesym_columns_rewind(Symbol* table);
TableColumn* tablesym_next_column(Symbol* table);
TableColumn* tablesym_prev_column(Symbol* table);
TableColumn* tablesym_current_column(Symbol* table);
TableColumn* tablesym_column_at(Symbol* table, int index);
void tablesym_set_column_cursor(Symbol* table, int index);

// Border dragging: the delta applied (the given one when nothing could be done).
int tablesym_resize_column(Symbol* table, int index, int delta, int right_edge);
int tablesym_resize_column_redraw(Viewport* vp, Symbol* table, int index, int delta, int right_edge, int redraw);
// Border 1 is the first column's left edge, border k >= 2 the right edge of column k - 2.
int tablesym_column_edges(Symbol* table, int border, Point* first, Point* second);
// The union of the columns first..last (-1 = the last column).
int tablesym_columns_rect(Rect* out, Symbol* table, int first, int last);
void tablesym_shift_following(Symbol* table, int dx, int dy);
void tablesym_shift_preceding(Symbol* table, int dx, int dy);
void tablecol_shift(TableColumn* column, int dx, int dy);
int tablecol_meets_rect(const TableColumn* column, const Rect* rect);
void tablecol_draw(Viewport* vp, Symbol* table, const TableColumn* column);
void tablesym_update_title_height(Viewport* vp, Symbol* table);

// Class operations.
int tablesym_destroy(Symbol* table);
void tablesym_draw(Viewport* vp, Symbol* table);
void tablesym_draw_in_rect(Viewport* vp, Symbol* table, const Rect* rect);
void tablesym_get_bounds(Symbol* table, Rect* out);
int tablesym_hit_test(Viewport* vp, Symbol* table, const Point* point, int* handle, int* part, int handles);
int tablesym_set_font(Viewport* vp, Symbol* table, HFONT font, int redraw);
void tablesym_move_by(Viewport* vp, Symbol* table, int dx, int dy, int redraw);
void tablesym_transform(Viewport* vp, Symbol* table, const Matrix* matrix, int redraw);
int tablesym_undo_save(Symbol* table, int operation);
int tablesym_undo_restore(Viewport* vp, Symbol* table, int operation, int redraw);
// The operations of "Tableau" into a class record.
void table_class_ops(SymbolOps* ops);
