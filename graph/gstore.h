// Reading a model file's graph tables into the graph editor: fonts, pens and brushes into the
// shared caches under their file indexes, the print scale into the view, and the symbol rows into
// a graph. Diagrams are only read; nothing here writes the graph tables.
//
// Every row is checked before it is used: point lists never reach past their block, line-end
// fields take template indexes 0-17 only, a text must end inside its block, pictures go through
// the DIB and metafile checks, a symbol number is kept only in 1..2^31-2, a print scale of 0 or
// less is ignored and a font size outside 1-144 becomes 8.
//
// A reader answers 0 for a table that ends before its end line (the file cut inside a row, after
// the data head or inside a multi-line value, or the table damaged among its declarations), and
// so does the reader of the tables around it: the rest of the table is gone. What the rows read
// whole made stays in the graph (chained and placed as after a whole table), for the caller to
// free with the graph.
#pragma once

#include <cstdint>

#include "framework/draw/rect.h"

struct Dataset;
struct DatasetRow;
struct Graph;
struct GraphWindowRecord;
struct ModelObject;
struct Stream;
struct Symbol;
struct Viewport;

// Makes the symbol of a model object for a row whose type is not one of the editor's own.
using GstoreObjectFactory = Symbol* (*)(void* context, GraphWindowRecord* record, DatasetRow* row,
                                        std::int32_t type_id, const Rect* bounds, ModelObject* object,
                                        Symbol* source, Symbol* target, const Point* points, int count);
// Makes the graph of a sub-model.
using GstoreGraphFactory = Graph* (*)(GraphWindowRecord* root_record);

// Columns of the symbol tables, in declaration order.
enum GstoreSymbolColumn : int {
    GS_STATE, GS_SID, GS_TSYM, GS_SSYM, GS_NUMR, GS_CSID, GS_SID1, GS_SID2, GS_CLND, GS_CLNN,
    GS_RCX1, GS_RCY1, GS_RCX2, GS_RCY2, GS_PENS, GS_BRSH, GS_CTXT, GS_FONT, GS_JUST, GS_WOVL,
    GS_HOVL, GS_SARR, GS_CARR, GS_TARR, GS_NBPT, GS_LSPT, GS_LSTY, GS_TEXT, GS_PICT, GS_BTMP,
    GS_GRPH, GS_OID
};

// The largest point size kept; a font row outside 1..GSTORE_FONT_MAX reads as GSTORE_FONT_DEFAULT.
inline constexpr int GSTORE_FONT_MAX = 144;
inline constexpr int GSTORE_FONT_DEFAULT = 8;

int gstore_read_graph(void* context, Stream* file, GraphWindowRecord* record, Graph* graph, int update,
                      int merge, GstoreObjectFactory factory);
int gstore_set_merge_mode(int flag);
int gstore_merge_mode();

int gstore_read_fonts(void* context, Stream* file, GraphWindowRecord* record);
int gstore_read_pens(void* context, Stream* file, GraphWindowRecord* record);
int gstore_read_brushes(void* context, Stream* file, GraphWindowRecord* record);
int gstore_read_properties(void* context, Stream* file, GraphWindowRecord* record);

int gstore_read_symbols(void* context, Stream* file, GraphWindowRecord* record, Graph* graph, int update,
                        int merge, GstoreObjectFactory factory);
Symbol* gstore_read_symbol_row(void* context, Stream* file, GraphWindowRecord* record, Graph* graph,
                               int update, int merge, GstoreObjectFactory factory, DatasetRow* row,
                               Symbol* merge_group);

int gstore_place_merged_symbols(Viewport* vp, GraphWindowRecord* record, Graph* graph, const Rect* old_rect,
                                Symbol* group);

// Synonym notes: while open, the symbols of one graph's table that name a chain head; linking
// chains the symbols noted since the last linking and drops their notes.
int gstore_synonyms_open();
void gstore_synonyms_close();
void gstore_note_synonym(std::int32_t head_key, std::int32_t chain_number, Symbol* symbol);
void gstore_link_synonyms(Graph* graph);

Dataset* gstore_columns_fonts();
Dataset* gstore_columns_pens();
Dataset* gstore_columns_brushes();
Dataset* gstore_columns_properties();
Dataset* gstore_columns_symbols();
Dataset* gstore_columns_subgraphs();

// The sub-model graphs after the graph's own tables: KUVSUBG tables, then KUVSUBS.
int gstore_read_subgraphs(void* context, Stream* file, GraphWindowRecord* record, Graph* graph, int update,
                          int merge, GstoreObjectFactory factory, GstoreGraphFactory graph_factory);
int gstore_read_subgraph_index(void* context, Stream* file, Graph* graph, GstoreGraphFactory graph_factory);
int gstore_read_subgraph_symbols(void* context, Stream* file, GraphWindowRecord* record, Graph* graph, int update,
                                 int merge, GstoreObjectFactory factory);
