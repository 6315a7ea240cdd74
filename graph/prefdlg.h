// Three small modal dialogs of the graph editor: the display options (101: screen or printer
// fonts, ConfirmDelete, the way to the class formats of fmtdlg.h), the print scale of a graph
// (103: a percentage, or fit the graph to one page) and the scope of class colour changes (104).
#pragma once

#include "framework/base/list.h"
#include "platform/types.h"

struct Graph;
struct GraphWindowRecord;
struct ViewRecord;

// Dialog 101 and its controls.
inline constexpr int PREFDLG_DIALOG = 101;
inline constexpr int PREFDLG_SCREEN_FONTS = 100;
inline constexpr int PREFDLG_PRINTER_FONTS = 101;
inline constexpr int PREFDLG_CONFIRM_DELETE = 102;
inline constexpr int PREFDLG_FORMATS = 104;

// Dialog 103 and its controls.
inline constexpr int SCALEDLG_DIALOG = 103;
inline constexpr int SCALEDLG_PERCENT = 100;
inline constexpr int SCALEDLG_FIT = 101;
inline constexpr int SCALEDLG_MIN = 20;   // percent
inline constexpr int SCALEDLG_MAX = 500;
inline constexpr UINT IDS_SCALEDLG_TOO_SMALL = 24004;  // the graph fits one page only below 20 %

// Dialog 104: its radio buttons are also its answers (none answers 0).
inline constexpr int SCOPEDLG_DIALOG = 104;
inline constexpr int SCOPE_ALL = 100;
inline constexpr int SCOPE_SELECTED = 101;
inline constexpr int SCOPE_NONE = 102;

// The display options (or, with that build switch off, the formats dialog directly) over the
// formats list: 1 on OK, 0 on Cancel or for a null record or list. The display options need the
// record's view: without one they are not shown (0).
int ged_prefs_dialog(HWND window, GraphWindowRecord* record, List* formats);
LRESULT ged_prefs_dialog_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);

// 1 when the print scale changed or the fit moved the graph; 0 otherwise, and without a record
// with a view and a graph (the dialog is then not shown).
int ged_print_scale_dialog(HWND window, GraphWindowRecord* record);
LRESULT ged_print_scale_dialog_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
// Gives the print scale at which the graph fills 95 % of one page, when that is below 100 % (and
// at least 20 %, after message 24004), then moves the graph into the centre of the page cell when
// it lies outside. 1 when the scale was set or the graph moved; 0 also for a graph of 1 unit or
// less in width or height.
int ged_fit_graph_to_page(HWND window, ViewRecord* view, Graph* graph);

// SCOPE_ALL, SCOPE_SELECTED, or 0 for no symbol or Cancel.
int ged_scope_dialog(HWND window);
LRESULT ged_scope_dialog_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
