// Editing operations of the editor window that create or re-attach symbols while keeping the
// links and the model objects behind them consistent: duplicating the selection, a synonym for each
// selected symbol, and attaching one end of a link to another symbol.
#pragma once

#include "platform/types.h"

struct GraphWindowRecord;
struct Point;
struct Symbol;

// Where copies and synonyms are placed from their originals, in model units (y runs upward).
inline constexpr int GED_DUPLICATE_DX = 1000;
inline constexpr int GED_DUPLICATE_DY = -1000;
inline constexpr int GED_SYNONYM_DX = 1400;
inline constexpr int GED_SYNONYM_DY = -1400;

// Copies the selected symbols that can be copied, and the selected links between them or to
// symbols left behind; the copies become the selection. 0 without record.
int ged_duplicate_selection(HWND window, GraphWindowRecord* record);
// Moves every point of the link by (dx, dy), the first and last only with their flags, then routes
// it and places its decorations again.
void ged_offset_link_points(Symbol* link, int dx, int dy, int move_first, int move_last);
// A further symbol of the same model object for every selected symbol whose class allows it; the
// synonyms become the selection. 0 without record.
int ged_create_synonyms(HWND window, GraphWindowRecord* record);
// Attaches one end of the link (source_end 1: its source, 0: its target) to the symbol, at the
// point or, without one, the centre of the symbol; the link's model object follows. 1 when the end
// was moved, 0 when nothing changed or the link or symbol is missing (the record only draws).
int ged_reconnect_link_end(GraphWindowRecord* record, Symbol* link, Symbol* symbol, const Point* point, int source_end,
                           int redraw);
