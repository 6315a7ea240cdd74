// Test environment of the graph editor: the window framework's environment, the graph editor's
// hooks and built-in symbol classes, fresh symbol numbers, and a frame holding a view window with
// both scroll bars whose owner records the events the view forwards.
#pragma once

#include <vector>

#include "framework/window/support/win_env.h"
#include "framework/window/wclass.h"
#include "graph/graphdoc.h"
#include "graph/view.h"

struct Symbol;

// What the owner of the view received.
struct Forwarded {
    UINT message;
    Point model;            // of a mouse event
    std::intptr_t spare0;   // 1 for an event forwarded by a view
    bool had_dc;            // the view's context was attached for the owner
};

class GraphEnv : public WinEnv {
protected:
    void SetUp() override;
    void TearDown() override;

    // The frame (a top-level window of the given client size) and its view filling it.
    void open_view(int width = 400, int height = 300);
    Viewport* vp() { return &view_->viewport; }
    // The colour of a pixel of the view's client area, 0xRRGGBB.
    Colour pixel(int x, int y) const;
    // Paints the view now.
    void paint();
    // Carries out the loaded input script, command by command, each followed by its messages.
    static void pump_script();

    HWND frame_ = 0;
    HWND view_window_ = 0;
    ViewRecord* view_ = nullptr;
    Graph* graph_ = nullptr;  // shown in the view (made by open_view when there is none)
    static std::vector<Forwarded> forwarded;

public:
    static void forwarded_push(const Forwarded& f);
};
