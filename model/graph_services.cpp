// The graph editor's services, as installed by the graph editor, and the calls that forward to
// them.
#include "model/graph_services.h"

namespace {

GraphServices g_services{};

}  // namespace

void graph_services_install(const GraphServices* services) {
    g_services = services != nullptr ? *services : GraphServices{};
}

const GraphServices& graph_services() { return g_services; }

namespace graph_editor {

#define GRAPH_SERVICE(answer, name, parameters, arguments, condition, otherwise) \
    answer name parameters {                                                      \
        const auto call = g_services.name;                                        \
        if (call == nullptr || !(condition)) return static_cast<answer>(otherwise); \
        return call arguments;                                                    \
    }
#include "model/graph_services.def"
#undef GRAPH_SERVICE

}  // namespace graph_editor
