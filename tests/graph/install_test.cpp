// The graph editor's install fills every slot of the tables that the lower layers call it through.
#include <gtest/gtest.h>

#include "graph/install.h"
#include "model/graph_services.h"

namespace {

TEST(GraphInstall, FillsEveryGraphService) {
    graph_services_install(nullptr);
    ASSERT_EQ(graph_install(), 1);
    const GraphServices& services = graph_services();
#define GRAPH_SERVICE(answer, name, parameters, arguments, condition, otherwise) \
    EXPECT_NE(services.name, nullptr) << #name;
#include "model/graph_services.def"
#undef GRAPH_SERVICE
    graph_services_install(nullptr);
}

}  // namespace
