// The graph tables of a model file: the table loop, and the font, pen, brush and property tables.
#include "graph/gstore.h"

#include <array>
#include <cstring>

#include "framework/base/stream.h"
#include "framework/draw/font.h"
#include "framework/draw/gdicache.h"
#include "graph/edwin_access.h"
#include "graph/gstore_table.h"
#include "graph/pagegrid.h"
#include "graph/view.h"
#include "model/dataset.h"
#include "model/pdm.h"

namespace {

// Shared by all reads and independent of their merge argument. While either is set,
// gstore_read_symbol_row skips its check that a row's GRPH matches the number of the attached
// graph's symbol, so rows of other graphs are taken too.
bool g_merge_mode = false;

// Rows are read by column position, so the order here must stay that of the FONT_ enum below.
constexpr std::array<DatasetColumnSpec, 4> kFontColumns{{
    {"FONT", CT_INT, 5}, {"FNAM", CT_TEXT, 32}, {"FSIZ", CT_INT, 5}, {"FSTY", CT_INT, 5}}};
constexpr std::array<DatasetColumnSpec, 4> kPenColumns{{
    {"PENS", CT_INT, 5}, {"PSTY", CT_INT, 5}, {"PCLR", CT_LONG, 8}, {"PWID", CT_INT, 5}}};
constexpr std::array<DatasetColumnSpec, 4> kBrushColumns{{
    {"BRSH", CT_INT, 5}, {"BSTY", CT_INT, 5}, {"BCLR", CT_LONG, 8}, {"BHAT", CT_INT, 5}}};
constexpr std::array<DatasetColumnSpec, 3> kPropertyColumns{{
    {"PROP", CT_INT, 5}, {"NPRO", CT_TEXT, 30}, {"VPRO", CT_LONG, 8}}};
// The order must match GstoreSymbolColumn in the header, from "@" at 0 (GS_STATE) to OID at 31
// (GS_OID); a column added in one place only would shift every later read.
constexpr std::array<DatasetColumnSpec, 32> kSymbolColumns{{
    {"@", CT_INT, 5},    {"SID", CT_LONG, 8},  {"TSYM", CT_INT, 5},  {"SSYM", CT_LONG, 8},
    {"NUMR", CT_LONG, 8}, {"CSID", CT_LONG, 8}, {"SID1", CT_LONG, 8}, {"SID2", CT_LONG, 8},
    {"CLND", CT_LONG, 8}, {"CLNN", CT_INT, 5},  {"RCX1", CT_LONG, 8}, {"RCY1", CT_LONG, 8},
    {"RCX2", CT_LONG, 8}, {"RCY2", CT_LONG, 8}, {"PENS", CT_LONG, 5}, {"BRSH", CT_LONG, 5},
    {"CTXT", CT_LONG, 8}, {"FONT", CT_INT, 5},  {"JUST", CT_INT, 5},  {"WOVL", CT_LONG, 8},
    {"HOVL", CT_LONG, 8}, {"SARR", CT_INT, 5},  {"CARR", CT_INT, 5},  {"TARR", CT_INT, 5},
    {"NBPT", CT_LONG, 8}, {"LSPT", CT_BIN, 0},  {"LSTY", CT_INT, 5},  {"TEXT", CT_TXT, 0},
    {"PICT", CT_PIC, 0},  {"BTMP", CT_BMP, 0},  {"GRPH", CT_LONG, 8}, {"OID", CT_LONG, 8}}};
constexpr std::array<DatasetColumnSpec, 4> kSubgraphColumns{{
    {"@", CT_INT, 5}, {"SUBG", CT_LONG, 8}, {"SUBM", CT_LONG, 8}, {"SGID", CT_LONG, 8}}};

enum { FONT_INDEX, FONT_FACE, FONT_SIZE, FONT_STYLE };
// Pens and brushes share these positions: TOOL_EXTRA is PWID in a pen row and BHAT in a brush row.
enum { TOOL_INDEX, TOOL_STYLE, TOOL_COLOUR, TOOL_EXTRA };
enum { PROP_NUMBER, PROP_NAME, PROP_VALUE };

}  // namespace

Dataset* gstore_columns_fonts() { return ds_create_layout(kFontColumns); }
Dataset* gstore_columns_pens() { return ds_create_layout(kPenColumns); }
Dataset* gstore_columns_brushes() { return ds_create_layout(kBrushColumns); }
Dataset* gstore_columns_properties() { return ds_create_layout(kPropertyColumns); }
Dataset* gstore_columns_symbols() { return ds_create_layout(kSymbolColumns); }
Dataset* gstore_columns_subgraphs() { return ds_create_layout(kSubgraphColumns); }

// Answers the flag as given, not the earlier mode: 5 comes back as 5, while gstore_merge_mode then
// answers 1.
int gstore_set_merge_mode(int flag) {
    g_merge_mode = flag != 0;
    return flag;
}

int gstore_merge_mode() { return g_merge_mode ? 1 : 0; }

// Symbol rows look fonts up by file index, so this table has to come before them. The old indexes
// are cleared first, or a number from an earlier table could still resolve. A null record answers
// 0, which ends the whole graph read.
int gstore_read_fonts(void*, Stream* file, GraphWindowRecord* record) {
    if (!record) return 0;
    font_clear_indexes();
    return gstore_read_table(file, "KUVFONT", gstore_columns_fonts, [](DatasetRow* row) {
        FontSpec spec{};
        ds_row_get_text(row, FONT_FACE, spec.face, FONT_SPEC_FACE);
        spec.size = ds_row_get_int(row, FONT_SIZE);
        // A size of 0 or 200 becomes 8, while 144 is kept.
        if (spec.size < 1 || spec.size > GSTORE_FONT_MAX) spec.size = GSTORE_FONT_DEFAULT;
        spec.style = ds_row_get_int(row, FONT_STYLE);
        // The fit gets the size by address and may change it, so it runs after the range check and
        // before the font is requested.
        font_fit_spec(spec.face, &spec.size);
        if (const HFONT font = font_get(&spec)) font_set_index(font, ds_row_get_int(row, FONT_INDEX));
    });
}

// A second pen table replaces the indexes of the first instead of adding to them. Rows whose pen
// can't be made are passed over, leaving their index unset.
int gstore_read_pens(void*, Stream* file, GraphWindowRecord*) {
    gdi_pen_clear_indexes();
    return gstore_read_table(file, "KUVPENS", gstore_columns_pens, [](DatasetRow* row) {
        const HPEN pen = gdi_pen_get(ds_row_get_int(row, TOOL_STYLE),
                                     static_cast<std::uint32_t>(ds_row_get_int(row, TOOL_COLOUR)),
                                     ds_row_get_int(row, TOOL_EXTRA));
        if (pen) gdi_pen_set_index(pen, ds_row_get_int(row, TOOL_INDEX));
    });
}

int gstore_read_brushes(void*, Stream* file, GraphWindowRecord*) {
    gdi_brush_clear_indexes();
    return gstore_read_table(file, "KUVBRSH", gstore_columns_brushes, [](DatasetRow* row) {
        const HBRUSH brush = gdi_brush_get(ds_row_get_int(row, TOOL_STYLE),
                                           static_cast<std::uint32_t>(ds_row_get_int(row, TOOL_COLOUR)),
                                           ds_row_get_int(row, TOOL_EXTRA));
        if (brush) gdi_brush_set_index(brush, ds_row_get_int(row, TOOL_INDEX));
    });
}

int gstore_read_properties(void*, Stream* file, GraphWindowRecord* record) {
    ViewRecord* view = edwin_view(record);
    if (!view) return 0;
    return gstore_read_table(file, "KUVPROP", gstore_columns_properties, [view](DatasetRow* row) {
        // Room for the 30 characters of NPRO and the terminator.
        char name[31] = {};
        ds_row_get_text(row, PROP_NAME, name, sizeof name);
        if (std::strcmp(name, "PRNSCALE") != 0) return;
        const std::int32_t percent = ds_row_get_int(row, PROP_VALUE);
        // No page grid can be laid out at a scale of zero or less: such a value is ignored.
        if (percent <= 0) return;
        // A value of 150 gives a scale of 1.5. The scale is stored before the grid call, which
        // receives nothing but the view.
        view->print_scale = static_cast<float>(percent) / 100.0f;
        view_init_page_grid(view);
    });
}

// Takes tables in file order until the names run out, a reader fails, or a foreign table follows
// the symbols. A file with no graph tables still answers 1.
int gstore_read_graph(void* context, Stream* file, GraphWindowRecord* record, Graph* graph, int update,
                      int merge, GstoreObjectFactory factory) {
    if (!file || !record || !graph) return 0;
    // Notes are dropped while the list is closed, so it must be open before the first symbol row
    // is read.
    gstore_synonyms_open();
    ViewDrawScope draw(edwin_view(record));
    int result = 1;
    bool symbols_read = false;
    char name[PDM_NAME_BUF];
    while (pdm_next_table(file, name)) {
        int (*reader)(void*, Stream*, GraphWindowRecord*) = nullptr;
        if (std::strcmp(name, "KUVFONT") == 0) reader = gstore_read_fonts;
        else if (std::strcmp(name, "KUVPENS") == 0) reader = gstore_read_pens;
        else if (std::strcmp(name, "KUVBRSH") == 0) reader = gstore_read_brushes;
        else if (std::strcmp(name, "KUVPROP") == 0) reader = gstore_read_properties;
        if (reader) {
            // A failure leaves the loop rather than the function, so that the synonym notes are
            // still closed below.
            if (!reader(context, file, record)) {
                result = 0;
                break;
            }
        } else if (std::strcmp(name, "KUVSYMB") == 0) {
            if (!gstore_read_symbols(context, file, record, graph, update, merge, factory)) {
                result = 0;
                break;
            }
            symbols_read = true;
        } else if (symbols_read) {
            // The first unknown table after the symbols belongs to the next reader and is handed
            // back: in KUVFONT, KUVSYMB, KUVSUBG the last is unread. An unknown table before any
            // symbols is passed over, and a further KUVSYMB is still read.
            pdm_unread_table(file);
            break;
        }
    }
    gstore_synonyms_close();
    return result;
}
