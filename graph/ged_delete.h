// Deleting symbols in the graph editor window.
//
// Deleting the symbol of a model object means one of two things: mode A deletes the object with
// every symbol that shows it (undo operation 16), mode B deletes only this picture of it (undo
// operation 17). The mode comes from dialogs 105-108 (ConfirmDelete on), a yes/no question, or
// the rule without confirmation: in a root graph mode A, in a sub-model's graph mode B, Shift
// choosing the other one.
//
// Deletion is two-stage: the commands only save the symbols for undo, which hides them; they are
// removed when the undo buffer is next discarded, and the editor's undo brings them back before.
#pragma once

#include "platform/types.h"

struct Graph;
struct GraphWindowRecord;
struct Symbol;

inline constexpr int GED_DELETE_MODE_OBJECTS = 1;  // mode A
inline constexpr int GED_DELETE_MODE_SYMBOLS = 0;  // mode B

// Dialog numbers: 105 the selection in a root graph, 106 the selection in a sub-model's graph,
// 107 and 108 the same for one symbol. Each has the radio buttons 101 (mode A) and 102 (mode B).
inline constexpr int GED_DLG_DELETE_SELECTION = 105;
inline constexpr int GED_DLG_DELETE_SELECTION_SUB = 106;
inline constexpr int GED_DLG_DELETE_SYMBOL = 107;
inline constexpr int GED_DLG_DELETE_SYMBOL_SUB = 108;
inline constexpr int GED_DELETE_OBJECTS_BUTTON = 101;
inline constexpr int GED_DELETE_SYMBOLS_BUTTON = 102;
// The yes/no questions asked without the dialogs.
inline constexpr UINT GED_ASK_DELETE_SELECTION = 24005;
inline constexpr UINT GED_ASK_DELETE_SYMBOL = 24006;

// ask: choose the mode when the selection touches a model object; do: delete it; batch: draw
// the change inside a drawing batch of the view. 0 without record or graph, or when cancelled.
int ged_delete_selection(HWND window, GraphWindowRecord* record, int ask, int do_delete, int batch);
// 1 to go on with the mode written (1 when nothing else decides), 0 when cancelled.
int ged_ask_delete_mode(HWND window, GraphWindowRecord* record, int from_command, int* mode);
// Runs dialog 105-108 for the graph: 1 with the mode chosen, 0 when cancelled or without graph.
int ged_run_delete_dialog(HWND window, Graph* graph, int from_command, int* mode);
LRESULT ged_delete_dialog_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
// The mode that the rule without confirmation gives in the graph, Shift as it is held now.
int ged_delete_mode_by_rule(const Graph* graph);
// 1 when deleting the group's or graph's (selected) children, or the symbol, would touch a model
// object. A synonym counts only with a second one: deleting one of two pictures keeps the object.
int ged_selection_has_objects(Symbol* symbol, int selected_only);
// Removes the symbol from its graph while its model object lives on (undo operation 17 made
// final, and the model dictionary): 1 when removed, 0 without owner graph.
int ged_delete_symbol_keep_object(Symbol* symbol);
