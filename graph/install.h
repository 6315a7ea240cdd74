// The graph editor's entry into the layers below it.
#pragma once

// Fills the framework's graph hooks (framework/window/hooks.h) and the model dictionary's graph
// services (model/graph_services.h) with what the graph editor has built. Called by the program's
// start and by test fixtures. 1.
int graph_install();
