// Sub-model windows: the operations a modelling application calls from a model window's commands
// to open the windows of sub-models, create sub-models, and show, hide or select in the root
// diagram the symbols of chosen sub-models. Each does nothing (null or 0) while the build has no
// diagram windows, and takes the factories it needs from the window's model-window fields when
// the caller gives none.
#pragma once

#include "model/mwin.h"

// ---- Sub-model diagrams ----

// The new window takes the source's root window record; its model becomes a sub-model of the
// source model's root, with the root's project and (when it has none) author; its graph is
// attached to the source's.
void submodel_window_inherit(HWND new_window, HWND source);
// The source window's selection copied into the target window (removed from the source with the
// delete flag): see the graph editor's copy. 0 when a window has no record.
int submodel_copy_selection(HWND target, HWND source, int delete_source);
// A new window from the factory that inherits from the source and receives a copy of its
// selection; null when the copy fails.
HWND submodel_new_window(HWND parent, HWND source, ModelWindowFactory factory);
// The user chooses a target model (the root or another sub-model); its window, with the
// selection copied into it; null when nothing is copied.
HWND submodel_copy_to_target(HWND parent, HWND source, Model* model, ModelWindowFactory factory, int delete_source);
HWND submodel_open_window(HWND parent, HWND source, Model* model, Model* submodel, ModelWindowFactory factory);
HWND submodel_open_chosen(HWND parent, HWND source, Model* model, ModelWindowFactory factory);
int submodel_show_symbols(HWND owner, Model* model);
int submodel_hide_symbols(HWND owner, Model* model);
int submodel_select_symbols(HWND owner, Model* model);

// Called after the members of a sub-model changed: (owner, record, sub-model, graph, 1); non-zero
// makes the window zoom to its graph's contents.
using SubmodelRedraw = int (*)(HWND owner, GraphWindowRecord* record, Model* submodel, Graph* graph, int flag);
// The user chooses the members of the window's sub-model among the root's objects of the classes
// of the module tag (and filter, when not 0): the Select Objects dialog's result, 0 when the
// window shows no sub-model or no class qualifies.
int submodel_choose_members(HWND owner, GraphWindowRecord* record, const char* tag, int filter, SubmodelRedraw redraw);

// ---- Entry points of the application ----

// A new sub-model window with a copy of the window's selection; command 21092 is posted to it when
// its sub-model has no members.
HWND smwin_open_new(HWND window, GraphWindowRecord* record, ModelWindowFactory factory);
HWND smwin_copy_to_target(HWND window, GraphWindowRecord* record, Model* model, ModelWindowFactory factory,
                          int delete_source);
Model* smwin_create_submodel(HWND window, GraphWindowRecord* record, ModelFactory factory);
HWND smwin_open(HWND window, GraphWindowRecord* record, Model* model, Model* submodel, ModelWindowFactory factory);
HWND smwin_open_chosen(HWND window, GraphWindowRecord* record, Model* model, ModelWindowFactory factory);
int smwin_list_dialog(HWND window, GraphWindowRecord* record, Model* model);
int smwin_show_hide_symbols(HWND window, GraphWindowRecord* record, Model* model, int show);
int smwin_select_symbols(HWND window, GraphWindowRecord* record, Model* model);
