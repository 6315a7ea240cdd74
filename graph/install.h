// The graph editor's entry into the layers below it.
#pragma once

// Fills the framework's graph hooks (framework/window/hooks.h) with what the graph editor has
// built: the class table's opening and closing, the view class's registration and its record.
// Called by the program's start and by test fixtures. 1.
int graph_install();
