// Scripting the graph printing dialog: the page rectangle of the current printer, and the mouse
// commands of a click on a page of the dialog's page picker.
#pragma once

#include <sstream>
#include <string>

#include "framework/draw/printer.h"
#include "graph/gprint.h"
#include "graph/pagesel.h"
#include "graph/view.h"
#include "graph/viewport.h"
#include "platform/user/user.h"

namespace print_script {

// The page rectangle of the printer at 100 %: the model window of a viewport on it.
inline Rect printed_page() {
    DrawContext* info = prn_create_dc(0);
    Viewport* vp = vp_create(0, info);
    const Rect r = vp ? vp->model_window : Rect{};
    if (vp) {
        vp->dc.dc = 0;  // the information context's DC is released below
        vp_destroy(vp);
    }
    prn_delete_dc(info);
    return r;
}

// A press and release of the button in the middle of page k, in the dialog's client coordinates.
inline std::string click_page(HWND dialog, int k, const char* button = "left") {
    SelPageRecord* r = selpage_record(GetDlgItem(dialog, GPRINT_PICKER));
    Rect rect{};
    if (!r || !r->view || !selpage_page_rect(&rect, r, k)) return "";
    Point centre{};
    geom_rect_centre(&centre, &rect);
    const Point d = vp_to_device(&r->view->viewport, centre);
    POINT at{d.x, d.y};
    ClientToScreen(r->view_window, &at);
    ScreenToClient(dialog, &at);
    std::ostringstream s;
    s << "mouse down " << button << " " << at.x << " " << at.y << "\nmouse up " << button << " " << at.x << " " << at.y
      << "\n";
    return s.str();
}

}  // namespace print_script
