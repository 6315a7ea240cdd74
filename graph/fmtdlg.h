// The symbol class formats: a working list of the classes a host offers (ClassFormat entries),
// edited in the formats dialog (102) and then applied to the classes, their settings and the
// symbols already drawn in every graph of a model.
//
// The host builds the list (clsfmt_list_add for each class, with its text elements), runs the
// preference dialogs (ged_prefs_dialog, prefdlg.h) or ged_formats_dialog directly, and after OK,
// when clsfmt_list_changed says so, calls clsfmt_list_apply and ged_apply_class_formats; at the
// end it frees the list with clsfmt_list_free. The fonts of the text elements are the host's to
// use: the dialog only lets the user change them in the list.
#pragma once

#include <cstdint>

#include "framework/base/list.h"
#include "framework/draw/colour.h"
#include "platform/types.h"

struct Graph;
struct GraphWindowRecord;

inline constexpr int CLSFMT_NAME_FIELD = 32;  // names of up to 31 characters (longer ones are cut)

// Dialog 102 and its controls.
inline constexpr int FMTDLG_DIALOG = 102;
inline constexpr int FMTDLG_RESET = 110;
inline constexpr int FMTDLG_CLASSES = 111;
inline constexpr int FMTDLG_ELEMENTS = 112;
inline constexpr int FMTDLG_FONT_TEXT = 113;
inline constexpr int FMTDLG_FONT = 114;
inline constexpr int FMTDLG_SIZE_LABEL = 115;
inline constexpr int FMTDLG_WIDTH = 117;
inline constexpr int FMTDLG_HEIGHT = 119;
inline constexpr int FMTDLG_PEN = 120;  // the colour buttons; each swatch is its button + 3
inline constexpr int FMTDLG_FILL = 121;
inline constexpr int FMTDLG_TEXT = 122;
inline constexpr int FMTDLG_PEN_SWATCH = 123;
inline constexpr int FMTDLG_FILL_SWATCH = 124;
inline constexpr int FMTDLG_TEXT_SWATCH = 125;

// The default size a user may give a class, in model units (a tenth of an inch to ten inches).
inline constexpr LONG CLSFMT_SIZE_MIN = 720;
inline constexpr LONG CLSFMT_SIZE_MAX = 72000;

// String resources of the class and text element names that hosts offer (graph_dialogs.rc).
inline constexpr UINT IDS_CLSFMT_LINE = 24101;
inline constexpr UINT IDS_CLSFMT_TEXT = 24102;
inline constexpr UINT IDS_CLSFMT_RECTANGLE = 24103;
inline constexpr UINT IDS_CLSFMT_ELLIPSE = 24104;
inline constexpr UINT IDS_CLSFMT_OVAL = 24105;
inline constexpr UINT IDS_CLSFMT_POLYLINE = 24106;
inline constexpr UINT IDS_CLSFMT_POLYGON = 24107;
inline constexpr UINT IDS_CLSFMT_LINK = 24108;
inline constexpr UINT IDS_CLSFMT_TABLE = 24109;
inline constexpr UINT IDS_CLSFMT_TITLE_BLOCK = 24110;
inline constexpr UINT IDS_CLSFMT_ELEM_TEXT = 24121;
inline constexpr UINT IDS_CLSFMT_ELEM_TITLE = 24122;
inline constexpr UINT IDS_CLSFMT_ELEM_COLUMNS = 24123;
inline constexpr UINT IDS_CLSFMT_ELEM_ROWS = 24124;
inline constexpr UINT IDS_CLSFMT_ELEM_LABEL = 24125;

// One text element of a class (copied by value into its entry's element list).
struct ClassTextElement {
    char name[CLSFMT_NAME_FIELD];
    HFONT font;        // the current font, a font of the framework's font cache
    HFONT saved_font;  // the font when the element was made
    std::int32_t changed;
};

// One entry of the working list (copied by value into the list).
struct ClassFormat {
    std::int32_t type_id;
    char name[CLSFMT_NAME_FIELD];
    std::int32_t width, height;                  // model units: the edited default size
    std::int32_t saved_width, saved_height;      // when the entry was made (Cancel)
    std::int32_t builtin_width, builtin_height;  // as the class was registered (Reset)
    List elements;                               // of ClassTextElement
    Colour pen, fill, text;                      // the edited default colours
    std::int32_t pen_changed, fill_changed, text_changed;
    std::int32_t changed;                        // size, colours, fonts or a reset
    Colour saved_pen, saved_fill, saved_text;    // when the entry was made (Cancel)
};

// A new, empty working list; free it with clsfmt_list_free.
List* clsfmt_list_create();
// Appends an entry for the class: name from the string resource, sizes and colours from the
// registered class (all 0 when it is not registered), copies of the elements, no change flags.
// 0 for a null list, string id 0 or a missing string.
int clsfmt_list_add(List* list, std::int32_t type_id, UINT name_id, const ClassTextElement* elements, int count);
// Fills elements[index]: the name from the string, font and saved font = the font, not changed.
// 0 for a null array, string id 0 or a missing string.
int clsfmt_text_element_init(ClassTextElement* elements, int index, UINT name_id, HFONT font);
// Every entry takes back its saved size and colours; a changed element releases its current font
// and takes its saved one again; all change flags are cleared.
void clsfmt_list_cancel(List* list);
// Every entry takes its built-in size and is marked changed; a changed element releases its
// current font and takes its saved one again, and stays marked changed.
void clsfmt_list_reset(List* list);
int clsfmt_list_changed(const List* list);
// Every changed entry whose class is registered gives the class its size and colours, and the
// class's settings are written. 0 for a null list.
int clsfmt_list_apply(List* list);
// Frees every entry's element list, then the list.
void clsfmt_list_free(List* list);

// Runs dialog 102 over the list: 1 on OK, 0 on Cancel or without a list.
int ged_formats_dialog(HWND window, List* list);
LRESULT ged_formats_dialog_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);

// Carries the list's changes over to every graph of the record's model: each graph's symbols take
// their classes' changed defaults, then, after the scope question (dialog 104) when a colour
// changed, the symbols in that scope take the new colours. 0 without a record or root record.
int ged_apply_class_formats(GraphWindowRecord* record, List* list);
// In a drawing batch of the record's view, every symbol of the graph takes over its class's
// changed defaults. The list is not used. 0 without record or graph.
int ged_refresh_graph_formats(GraphWindowRecord* record, Graph* graph, List* list);
// The changed colours of the list's entries go to the graph's direct children of those classes
// (scope 101: only the selected ones), without redrawing. 0 without record or graph.
int ged_apply_formats_to_graph(GraphWindowRecord* record, Graph* graph, List* list, int scope);
