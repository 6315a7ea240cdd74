// The record of a graph view window (class KuvView), as far as the window framework touches it.
//
// The view window and its record are the graph editor's. The framework declares the head of the
// record because the font dialog's example shows a graph in a view: it sets the graph shown and
// the view's background. The graph editor's record begins with these fields, in this order.
#pragma once

#include "framework/draw/viewport.h"
#include "framework/window/wclass.h"

struct Graph;

inline constexpr char VIEW_CLASS[] = "KuvView";

struct ViewRecord {
    WindowRecord window;  // the view's window record (window word 0 holds the ViewRecord)
    Viewport viewport;    // its background brush and colour are the view's background
    Graph* graph;         // the graph shown, or null
};
