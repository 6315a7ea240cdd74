// Link symbols (class 18 "Symbole lien") and the attached-link lists of the symbols they join.
//
// A link is a polyline whose first point sits on its source symbol and whose last point on its
// target. It keeps its ends by symbol id, never by pointer, and each end keeps the link in the
// attached-link list of its header (at most once, in the order of attachment, not owning it). An
// id that no longer resolves is a missing end. A link from a symbol to itself is in its list once.
#pragma once

#include <cstdint>

#include "framework/draw/matrix.h"
#include "graph/poly.h"

struct SymbolOps;
struct Viewport;

struct LinkSymbol {
    PolySymbol poly;
    PoolHandle source;  // 0 when not connected
    PoolHandle target;
};

inline constexpr std::uint32_t LINK_START_PINNED = 0x1000;
inline constexpr std::uint32_t LINK_END_PINNED = 0x2000;
inline constexpr std::uint32_t LINK_START_MOVABLE = 0x4000;
inline constexpr std::uint32_t LINK_END_MOVABLE = 0x8000;

// Creation and connection.
Symbol* sym_create_link(std::int32_t type_id, Symbol* source, Symbol* target, const Point* points, int count);
Symbol* link_create(Symbol* source, Symbol* target, const Point* points, int count);
int link_connect(Symbol* link, Symbol* source, Symbol* target);
int link_disconnect(Symbol* link);
int sym_attach_link(Symbol* symbol, Symbol* link);
int sym_detach_link(Viewport* vp, Symbol* symbol, Symbol* link, int hide);

// Queries of one link (0 for a symbol that is not a link).
PoolHandle link_source_id(const Symbol* symbol);
PoolHandle link_target_id(const Symbol* symbol);
PoolHandle link_other_end(const Symbol* link, const Symbol* symbol);
int link_first_point(Symbol* link, Point* out);
int link_last_point(Symbol* link, Point* out);
int link_set_first_point(Symbol* link, const Point* point);
int link_set_last_point(Symbol* link, const Point* point);
int link_point_at(Symbol* link, const Symbol* end, Point* out);
int link_set_point_at(Symbol* link, const Symbol* end, const Point* point);
int link_dock_first_point(Viewport* vp, Point* out, void* ignored, Symbol* link, const Point* point);
int link_dock_last_point(Viewport* vp, Point* points, int count, Symbol* link, const Point* point);

// Operations on all links attached to a symbol.
int sym_delete_links_reversibly(Viewport* vp, Symbol* symbol, int with_object);
void sym_move_links(Viewport* vp, Symbol* symbol, int dx, int dy, int redraw);
void sym_transform_links(Viewport* vp, Symbol* symbol, const Matrix* matrix, int redraw);

// Class operations of class 18.
int link_destroy(Symbol* link);
Symbol* link_clone(void* context, Symbol* link, Symbol* new_source, Symbol* new_target, int flag);
void link_move_by(Viewport* vp, Symbol* link, int dx, int dy, int redraw);
void link_transform(Viewport* vp, Symbol* link, const Matrix* matrix, int redraw);
void link_class_ops(SymbolOps* ops);
// The reader of the ends that the symbols' dispatch layer uses (sym_install_link_ends).
int link_ends(const Symbol* link, PoolHandle* source, PoolHandle* target);
