// The header that begins every symbol record of the graph editor, with its bit sets.
//
// A class's symbol record is this header followed by the class's own fields; the class table
// (symclass.h) gives each class its record size. Symbols are blocks of their class's pool and are
// found by their id, the block's pool handle; a graph is not pooled and has id 0.
#pragma once

#include <cstdint>

#include "framework/base/list.h"
#include "framework/draw/colour.h"
#include "framework/draw/rect.h"
#include "platform/types.h"

struct Graph;
struct ModelObject;

// Kind bits: what the record holds beyond the header.
inline constexpr std::uint32_t SYM_KIND_LINE = 0x0001;
inline constexpr std::uint32_t SYM_KIND_NEW = 0x0002;
inline constexpr std::uint32_t SYM_KIND_POINTS = 0x0004;
inline constexpr std::uint32_t SYM_KIND_TEXT = 0x0008;
inline constexpr std::uint32_t SYM_KIND_COMPOSITE = 0x0010;
inline constexpr std::uint32_t SYM_KIND_LINK = 0x0020;
inline constexpr std::uint32_t SYM_KIND_CLOSED = 0x0040;
inline constexpr std::uint32_t SYM_KIND_METAFILE = 0x0080;
inline constexpr std::uint32_t SYM_KIND_BITMAP = 0x0100;
inline constexpr std::uint32_t SYM_KIND_LINE_END = 0x0200;
inline constexpr std::uint32_t SYM_KIND_FILLED_BLACK = 0x0400;
inline constexpr std::uint32_t SYM_KIND_TABLE = 0x0800;

struct Symbol {
    Graph* owner;              // the graph the symbol belongs to, or null
    PoolHandle id;             // handle of the block in the class pool; 0 for a graph
    std::int32_t type_id;      // the class's type id
    std::uint32_t kind;        // SYM_KIND_* bits
    std::int16_t class_index;  // the class's row in the class table
    std::uint32_t change;      // new, modified, deleted, hidden by deletion
    std::uint32_t state;       // hidden, selected, locked, ...
    std::int32_t number;       // display number
    std::int32_t sequence;     // creation sequence number
    Rect bounds;               // model units; a line's two end points in drawing order
    HPEN pen;                  // shared pen of the pen cache, held by reference
    HBRUSH brush;              // shared brush of the brush cache, held by reference
    Colour text_colour;
    ModelObject* object;       // the model object shown, or null
    std::uint32_t object_id;   // its OID
    List* links;               // the link symbols attached, null until the first
    std::uint32_t saved_state; // kept for undo
    Rect saved_bounds;         // kept for undo
};
