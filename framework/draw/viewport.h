// The viewport: how a diagram's model units (7200 per inch at 1:1, y upward) reach one device.
//
// The record is the graph editor's; the drawing layer declares it because recording metafiles and
// sizing bitmaps and metafiles read and set its scale, matrices and embedded drawing context. The
// graph editor's viewport operations work on this same record.
#pragma once

#include "framework/draw/dc.h"
#include "framework/draw/matrix.h"

inline constexpr float VP_SCALE_ONE = 3200.0f;  // the scale that shows the model at 1:1

struct Viewport {
    HWND window;              // the window drawn in; null when a printer's context is attached
    HWND owner_window;        // the owner's window (graph printing keeps the printed window here)
    Rect model_window;        // the model area shown at scale 3200, centred on the origin
    Rect device_rect;         // the device area, y0 and y1 exchanged when the context runs y upward
    float scale;              // 3200 is 1:1; larger values show more of the model
    Matrix model_to_device;   // maps the visible model area onto the device rect
    Matrix device_to_model;   // the reverse mapping
    HBRUSH background_brush;  // kept for the view window
    Colour background_colour; // kept for the view window
    DrawContext dc;           // everything the viewport shows is drawn through it
};

// Recomputes both matrices from the model window, the scale and the device rect: with a scale
// other than 3200 the model window is first scaled about its centre by scale / 3200. Nothing is
// drawn. 1, or 0 for a null viewport.
int vp_update_matrices(Viewport* viewport);
