// The graph editor's install fills every slot of the tables that the lower layers call it through:
// the window framework's graph hooks and the model dictionary's graph services.
#include <gtest/gtest.h>

#include "framework/window/hooks.h"
#include "graph/install.h"
#include "model/graph_services.h"

namespace {

TEST(GraphInstall, FillsEveryGraphHookAndService) {
    hooks_install_graph(nullptr);
    graph_services_install(nullptr);
    ASSERT_EQ(graph_install(), 1);
#define GRAPH_HOOK(answer, slot, ...) EXPECT_NE(graph_hooks().slot, nullptr) << #slot;
#include "framework/window/hooks.def"
#define GRAPH_SERVICE(answer, name, ...) EXPECT_NE(graph_services().name, nullptr) << #name;
#include "model/graph_services.def"
#undef GRAPH_SERVICE
    hooks_install_graph(nullptr);
    graph_services_install(nullptr);
}

}  // namespace
