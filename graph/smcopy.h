// Copying symbols into a sub-model's diagram (or any model window's diagram): the selection of one
// window, with its groups and the links between copied symbols, carried into another window's
// graph. A symbol whose object is already shown there is not copied again, except as a new
// synonym when it belongs to a synonym chain; a link is copied only when both its ends have a
// counterpart in the target. The symbol-key map holds each copy under its source's id while one
// copy runs.
#pragma once

struct Graph;
struct GraphWindowRecord;
struct Model;
struct Symbol;
struct Viewport;

// The copy made of the symbol in the running copy, else the symbol of its object in the model's
// diagram, else null.
Symbol* submodel_map_symbol(Model* model, Symbol* source);
// The copy of a plain symbol or group (with its children that are not links); null when nothing
// is copied. With a temporary group the copy is added to the graph and appended to the group;
// without one only its owner becomes the graph.
Symbol* submodel_copy_symbol(Symbol* symbol, GraphWindowRecord* record, Model* model, Graph* graph, Symbol* temporary);
Symbol* submodel_copy_link_symbol(Symbol* link, GraphWindowRecord* record, Viewport* vp, Model* model, Graph* graph,
                                  Symbol* temporary);
// The links inside the group (and its nested groups) copied into the group's copy; 1.
int submodel_copy_group_links(Symbol* group, GraphWindowRecord* record, Viewport* vp, Model* model, Graph* graph,
                              void* ignored);
// The source window's selection copied into the target window's graph, beside its content, and
// selected there; with the delete flag the selected source symbols leave the source graph (their
// objects stay). 1, or 0 without both records.
int submodel_copy_records(GraphWindowRecord* target, GraphWindowRecord* source, int delete_source);
