// The program-wide caches of pens and brushes: everyone who draws with the same style, colour and
// width (pens) or hatch (brushes) shares one object, counted by references. Whoever stores a handle
// adds a reference and releases it when done; the object is deleted with its last reference. While
// the program is closing releases change nothing: the caches' final free deletes every object.
//
// Each entry can carry a file index (the graph editor stores the row id of a pen or brush table on
// the entry it got for that row, and later finds the object again by that id).
//
// Handles that are not in a cache are ignored by every operation.
#pragma once

#include <cstdint>

#include "platform/types.h"

// One cached object.
struct GdiCacheEntry {
    std::int32_t style;         // brushes: the Windows brush style; pens: the style code as asked
    std::uint32_t colour;       // 0xRRGGBB as asked
    std::int32_t hatch_width;   // brushes: the hatch as asked; pens: the width (at most 10)
    std::uint32_t handle;       // the brush or pen
    std::int32_t sequence;      // creation number
    std::int32_t file_index;    // -1: none
    std::int32_t refs;          // references held
};

// Style codes of gdi_brush_get: 1 solid, 2 hatched (the hatch chooses the Windows hatch), 3 pattern
// (the hatch is the pattern bitmap), 4 hollow, anything else solid.
// Style codes of gdi_pen_get: 1 solid, 2 dash, 3 dot, 4 dash-dot, 5 dash-dot-dot, 6 dot, 7 none,
// anything else solid.
inline constexpr int GDI_STYLE_SOLID = 1;
inline constexpr int GDI_PEN_MAX_WIDTH = 10;

// ---- Brushes ----

int gdi_brush_cache_init();  // 1, or 0 when the cache cannot be made
int gdi_brush_cache_free();  // every cached brush deleted, whatever its count; 1
// The shared brush (one reference more), made on first use; null when it cannot be made.
HBRUSH gdi_brush_get(int style, std::uint32_t colour, int hatch);
int gdi_brush_addref(HBRUSH brush);    // 1 when cached
int gdi_brush_release(HBRUSH brush);   // 1 when this release deleted the brush
int gdi_brush_drop_ref(HBRUSH brush);  // one reference less, never deleting; 1 when cached
// Adds a reference to the new brush and releases the old one; answers the new one. With a null new
// brush nothing changes and the old one is answered.
HBRUSH gdi_brush_replace(HBRUSH old_brush, HBRUSH new_brush);
std::uint32_t gdi_brush_color(HBRUSH brush);  // 0xFFFFFF for a null or uncached brush
int gdi_brush_entry(HBRUSH brush, GdiCacheEntry* out);  // 1 and a copy when cached
void gdi_brush_rewind();
const GdiCacheEntry* gdi_brush_next();  // the next entry in cache order, null at the end
int gdi_brush_set_index(HBRUSH brush, int index);  // 1; 0 for a negative index or uncached brush
int gdi_brush_index(HBRUSH brush);                 // -1 for none, null or uncached
void gdi_brush_clear_indexes();
HBRUSH gdi_brush_find_index(int index);            // the first brush with that index, or null

// ---- Pens (the same, on the pen cache) ----

int gdi_pen_cache_init();
int gdi_pen_cache_free();
HPEN gdi_pen_get(int style, std::uint32_t colour, int width);
int gdi_pen_addref(HPEN pen);
int gdi_pen_release(HPEN pen);
int gdi_pen_drop_ref(HPEN pen);
HPEN gdi_pen_replace(HPEN old_pen, HPEN new_pen);
std::uint32_t gdi_pen_color(HPEN pen);  // 0x0000FF for a null or uncached pen
int gdi_pen_entry(HPEN pen, GdiCacheEntry* out);
void gdi_pen_rewind();
const GdiCacheEntry* gdi_pen_next();
int gdi_pen_set_index(HPEN pen, int index);
int gdi_pen_index(HPEN pen);
void gdi_pen_clear_indexes();
HPEN gdi_pen_find_index(int index);
