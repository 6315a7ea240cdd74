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

Model* smwin_create_submodel(HWND window, GraphWindowRecord* record, ModelFactory factory);
HWND smwin_open(HWND window, GraphWindowRecord* record, Model* model, Model* submodel, ModelWindowFactory factory);
HWND smwin_open_chosen(HWND window, GraphWindowRecord* record, Model* model, ModelWindowFactory factory);
int smwin_list_dialog(HWND window, GraphWindowRecord* record, Model* model);
int smwin_show_hide_symbols(HWND window, GraphWindowRecord* record, Model* model, int show);
int smwin_select_symbols(HWND window, GraphWindowRecord* record, Model* model);
