// The graph editor's services that the model dictionary calls.
//
// The graph editor sits above the model dictionary, so the dictionary reaches it only through
// this table of functions, which the graph editor installs at start-up. The slots, the calls and
// the install lines all come from one list, model/graph_services.def, so that no slot can be
// declared without a call or left out of the install. Until a table is installed (or for a slot
// left null) each call answers as for a model without diagrams: nothing is modified, a graph is
// its own root, and nothing is done.
#pragma once

#include <cstdint>

#include "platform/types.h"

struct Graph;
struct GraphWindowRecord;
struct Model;
struct ModelObject;
struct Point;
struct Rect;
struct Symbol;
struct Viewport;

struct GraphServices {
#define GRAPH_SERVICE(answer, name, parameters, arguments, condition, otherwise) answer(*name) parameters;
#include "model/graph_services.def"
#undef GRAPH_SERVICE
};

// Installs the table (copied); null removes it.
void graph_services_install(const GraphServices* services);

// The installed table (all slots null before one is installed).
const GraphServices& graph_services();

// The calls, each safe without an installed table: graph_editor::graph_root(graph) and so on.
namespace graph_editor {
#define GRAPH_SERVICE(answer, name, parameters, arguments, condition, otherwise) answer name parameters;
#include "model/graph_services.def"
#undef GRAPH_SERVICE
}  // namespace graph_editor
