// Model windows: graph editor windows whose record also names the model they show. The modelling
// layer's start and stop, a model window's record, its title, attaching a model and a graph, and
// closing a model.
//
// The record is the graph editor's (reached through the graph services) followed by the fields
// here; a host allocates both in one block.
#pragma once

#include <cstdint>

#include "model/object.h"
#include "platform/types.h"

struct Graph;
struct GraphWindowRecord;

using ModelWindowFactory = HWND (*)(HWND parent);
using ModelFactory = Model* (*)(int unused);

inline constexpr int MWIN_RESERVED_WORDS = 8;
inline constexpr int MWIN_TITLE_MAX = 135;        // the text with a sub-model's title appended
inline constexpr int MWIN_TITLE_TEXT_KEPT = 79;   // of the window's current text

struct ModelWindowFields {
    Model* model;
    UINT title_named;
    UINT title_unnamed;
    UINT title_sub_named;
    UINT title_sub_unnamed;
    ModelWindowFactory submodel_window_factory;
    ModelFactory submodel_factory;
    std::int32_t reserved[MWIN_RESERVED_WORDS];
    std::int32_t initialised;
};

// The model-window fields of a record (just after the graph editor's part), or null.
ModelWindowFields* mwin_fields(GraphWindowRecord* record);

int modlayer_init(HINSTANCE instance);
int modlayer_exit(HINSTANCE instance);
int mwin_init_record(int no_menu, GraphWindowRecord* record, HWND window, UINT menu, UINT accelerators);
GraphWindowRecord* mwin_root_record(GraphWindowRecord* record);
void mwin_set_title(Model* model);
void mwin_update_title(HWND window);
void mwin_append_submodel_title(HWND window, Model* model);
int mwin_attach_model(GraphWindowRecord* record, Model* model);
int mwin_attach_graph(GraphWindowRecord* record, Graph* graph);
int mwin_close_model(GraphWindowRecord* record, int with_view);
int mwin_ask_save(HWND owner, GraphWindowRecord* record);
