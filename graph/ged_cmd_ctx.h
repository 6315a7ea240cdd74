// What one command of the editor window works with, and the small steps that many commands
// share (ged_cmd.cpp, ged_cmd_format.cpp).
#pragma once

#include <vector>

#include "graph/ged.h"
#include "graph/graphdoc.h"
#include "graph/view.h"

struct GedCommandContext {
    HWND window;
    GraphWindowRecord* record;
    ViewRecord* view;
    Viewport* vp;
    Graph* graph;
    HMENU menu;    // the window's menu, whose check marks the toggles change
    UINT id;
    int checked;   // the item that sent the command was checked

    bool has_selection() const;
    // The selected children of the graph, in drawing order.
    std::vector<Symbol*> selection() const;
    // The command can't be undone: the last undoable change is dropped.
    void forget_undo() const;
    // Saves the selection so that undo reverts the change the command makes.
    void save_for_undo(int operation) const;
};

// A drawing batch of the view for the life of the object.
class ViewBatch {
public:
    explicit ViewBatch(ViewRecord* view) : view_(view) { view_begin_draw(view_); }
    ~ViewBatch() { view_end_draw(view_); }
    ViewBatch(const ViewBatch&) = delete;
    ViewBatch& operator=(const ViewBatch&) = delete;

private:
    ViewRecord* view_;
};

// The format commands (ged_cmd_format.cpp): 1 when the id is one of them.
int ged_format_command(const GedCommandContext& c);
