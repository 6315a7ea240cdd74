// Frame services: creating, laying out, showing, hiding and swapping a frame's toolbar and status
// bar, and fitting the MDI client between them.
#include "framework/window/frame.h"

#include "framework/base/appval.h"
#include "framework/base/mem.h"
#include "framework/window/statusbar.h"
#include "framework/window/toolbar.h"
#include "framework/window/winmain.h"
#include "platform/user/user.h"

namespace {

// Keeps one toolbar and one status bar current in the frame's record and fits the MDI client into
// the space they leave. The exported calls pick a BarKind and hand it to shared helpers, which
// look up the frame, change its record, show or hide the bar, lay it out, and then place the MDI
// client from the bars' real rectangles. A bar therefore has to be laid out before the client is.
// Visibility is read from the bar's own style bit, so a bar counts as shown even while the frame
// itself is hidden.
bool is_shown(HWND window) { return window && (GetWindowLongA(window, GWL_STYLE) & WS_VISIBLE); }

RECT client_of(HWND window) {
    RECT r{};
    GetClientRect(window, &r);
    return r;
}

// A bar's rectangle in the frame's client coordinates.
RECT rect_in_frame(HWND frame, HWND bar) {
    RECT r{};
    GetWindowRect(bar, &r);
    POINT corners[2] = {{r.left, r.top}, {r.right, r.bottom}};
    // A source window of 0 stands for the screen, which is what GetWindowRect measures in.
    MapWindowPoints(0, frame, corners, 2);
    return RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

// What differs between the two kinds of bar; the services below are written once for both.
struct BarKind {
    // A function rather than a member pointer, because the current bar sits inside the nested
    // window header, where a pointer to a FrameRecord member cannot reach. It returns a reference
    // so that callers can assign through it.
    HWND& (*current)(FrameRecord&);
    HWND FrameRecord::*own;
    HWND FrameRecord::*previous;
    std::int32_t FrameRecord::*shown;
    HWND (*set_current)(HWND bar);
    void (*layout)(HWND frame);
    HWND (*create)(HWND frame, FrameRecord* record);
    bool repaint_frame;  // a swapped-in toolbar repaints the frame; a status bar does not
};

// The initializers follow the field order of BarKind. The create entry leads back here: show calls
// it, and it calls adopt with this same table.
const BarKind kToolbar{
    [](FrameRecord& r) -> HWND& { return r.window.toolbar; },
    &FrameRecord::own_toolbar,
    &FrameRecord::previous_toolbar,
    &FrameRecord::toolbar_shown,
    toolbar_set_current,
    frame_layout_toolbar,
    frame_create_toolbar,
    true,
};

const BarKind kStatusBar{
    [](FrameRecord& r) -> HWND& { return r.window.status_bar; },
    &FrameRecord::own_status_bar,
    &FrameRecord::previous_status_bar,
    &FrameRecord::status_bar_shown,
    statusbar_set_current,
    frame_layout_status_bar,
    frame_create_status_bar,
    false,
};

// Hands back the window as well as the record, since the layout calls take the window. The result
// is null when the frame has no FrameRecord, and each caller tests for that.
FrameRecord* current_frame_record(HWND& frame) {
    frame = app_frame_window();
    return frame_record(frame);
}

void swap(const BarKind& kind, HWND bar, int remember) {
    HWND frame = 0;
    FrameRecord* r = current_frame_record(frame);
    // While the shown flag is 0 a swap changes nothing, not even the current bar, so a hidden kind
    // of bar stays as it was.
    if (!r || !(r->*kind.shown)) return;
    HWND& current = kind.current(*r);
    // Leaving here also keeps the previous bar from being overwritten with the current one.
    if (bar == current) return;
    const bool was_visible = is_shown(current);
    if (was_visible) ShowWindow(current, SW_HIDE);
    if (remember) r->*kind.previous = current;
    // Writes through the reference into the record. This has to come before the layout call, which
    // takes the bar to lay out from there.
    current = bar;
    kind.set_current(bar);
    if (bar) {
        ShowWindow(bar, SW_SHOWNA);
        kind.layout(frame);
        if (kind.repaint_frame) {
            InvalidateRect(frame, nullptr, TRUE);
            UpdateWindow(frame);
        }
    }
    // One visible bar replacing another leaves the MDI client alone. It is placed again when a bar
    // appears where none was visible, or the reverse; a null bar counts as not visible.
    if (was_visible != is_shown(bar)) frame_layout_mdi_client(frame);
}

// The stored bar is passed by value, so swap may overwrite the previous field without losing its
// target. With A current and B previous, one restore of the previous bar gives B current and A
// previous, and the next one goes back to A. A null stored bar leaves the frame with no current
// bar.
void restore(const BarKind& kind, HWND FrameRecord::*which) {
    HWND frame = 0;
    if (FrameRecord* r = current_frame_record(frame)) swap(kind, r->*which, 1);
}

HWND current_bar(const BarKind& kind, int* visible) {
    HWND frame = 0;
    FrameRecord* r = current_frame_record(frame);
    const HWND bar = r ? kind.current(*r) : 0;
    if (visible) *visible = is_shown(bar) ? 1 : 0;
    return bar;
}

int shown_flag(const BarKind& kind) {
    HWND frame = 0;
    FrameRecord* r = current_frame_record(frame);
    return r ? r->*kind.shown : 0;
}

void hide(const BarKind& kind) {
    HWND frame = 0;
    FrameRecord* r = current_frame_record(frame);
    if (!r) return;
    const HWND bar = kind.current(*r);
    if (!is_shown(bar)) return;
    ShowWindow(bar, SW_HIDE);
    // The bar stays current in the record, so show can bring the same window back.
    r->*kind.shown = 0;
    frame_layout_mdi_client(frame);
}

void show(const BarKind& kind) {
    HWND frame = 0;
    FrameRecord* r = current_frame_record(frame);
    if (!r) return;
    const HWND bar = kind.current(*r);
    if (!bar) {
        // Creation stores, shows and lays out the bar itself, so only the MDI client is left to
        // place.
        kind.create(frame, r);
    } else if (!is_shown(bar)) {
        ShowWindow(bar, SW_SHOWNA);
        kind.layout(frame);
    }
    r->*kind.shown = 1;
    frame_layout_mdi_client(frame);
}

// Stores a new bar as the frame's own and current one, then shows and paints it.
HWND adopt(const BarKind& kind, HWND frame, FrameRecord* record, HWND bar) {
    // Without a record the bar goes back to the caller as created, neither shown nor laid out.
    if (!record) return bar;
    record->*kind.own = bar;
    // Stored before the layout below, which finds the bar through the frame's record and not
    // through a parameter.
    kind.current(*record) = bar;
    kind.set_current(bar);
    // A failed creation has by now cleared both the own and the current bar.
    if (!bar) return 0;
    ShowWindow(bar, SW_SHOWNA);
    kind.layout(frame);
    UpdateWindow(bar);
    return bar;
}

}  // namespace

FrameRecord* frame_record(HWND window) {
    WindowRecord* record = win_record(window);
    // The size of the allocation tells a frame's record from a plain, smaller one. The cast works
    // because WindowRecord is the first member of FrameRecord.
    if (!record || mem_size(record) < sizeof(FrameRecord)) return nullptr;
    return reinterpret_cast<FrameRecord*>(record);
}

HWND frame_create_toolbar(HWND frame, FrameRecord* record) {
    return adopt(kToolbar, frame, record, toolbar_create_standard(app_instance(), frame, FRAME_BAR_STYLE));
}

HWND frame_create_status_bar(HWND frame, FrameRecord* record) {
    return adopt(kStatusBar, frame, record, statusbar_create_window(app_instance(), frame, FRAME_BAR_STYLE));
}

void frame_layout_toolbar(HWND frame) {
    FrameRecord* r = frame_record(frame);
    if (!r || !r->window.toolbar) return;
    const RECT own = rect_in_frame(frame, r->window.toolbar);
    // SWP_NOMOVE makes the two zero coordinates meaningless. A client rectangle starts at 0, so
    // its right edge is the width.
    SetWindowPos(r->window.toolbar, 0, 0, 0, client_of(frame).right, own.bottom - own.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void frame_layout_status_bar(HWND frame) {
    FrameRecord* r = frame_record(frame);
    if (r && r->window.status_bar) statusbar_layout(r->window.status_bar);
}

// Example: in a client area of 800 by 600, a toolbar from 0 to 28 and a status bar from 580 to 600
// put the MDI client at (0, 28) with size 800 by 552. A hidden or absent bar leaves its edge at
// the border of the area.
int frame_layout_mdi_client(HWND frame) {
    FrameRecord* r = frame_record(frame);
    const HWND client = mdi_client();
    if (!r || !client) return 0;
    const RECT area = client_of(frame);
    int top = area.top, bottom = area.bottom;
    int last_bar_height = 0;
    bool toolbar_measured = false;
    if (is_shown(r->window.toolbar)) {
        const RECT bar = rect_in_frame(frame, r->window.toolbar);
        top = bar.bottom;
        last_bar_height = bar.bottom - bar.top;
        toolbar_measured = true;
    }
    if (is_shown(r->window.status_bar)) {
        const RECT bar = rect_in_frame(frame, r->window.status_bar);
        bottom = bar.top;
        last_bar_height = bar.bottom - bar.top;
    }
    // In a very low frame the bars can overlap; the height then becomes 0 instead of negative.
    MoveWindow(client, 0, top, area.right, bottom > top ? bottom - top : 0, TRUE);
    if (toolbar_measured) {
        // The strip under the toolbar shows what the moved client uncovered: redrawn at once.
        const RECT strip{0, 0, area.right, 2 * last_bar_height};
        RedrawWindow(client, &strip, 0, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    }
    return 1;
}

void frame_swap_toolbar(HWND toolbar, int remember) { swap(kToolbar, toolbar, remember); }
void frame_swap_status_bar(HWND status_bar, int remember) { swap(kStatusBar, status_bar, remember); }
void frame_restore_previous_toolbar() { restore(kToolbar, &FrameRecord::previous_toolbar); }
void frame_restore_own_toolbar() { restore(kToolbar, &FrameRecord::own_toolbar); }
void frame_restore_previous_status_bar() { restore(kStatusBar, &FrameRecord::previous_status_bar); }
void frame_restore_own_status_bar() { restore(kStatusBar, &FrameRecord::own_status_bar); }
HWND frame_toolbar(int* visible) { return current_bar(kToolbar, visible); }
HWND frame_status_bar(int* visible) { return current_bar(kStatusBar, visible); }
int frame_toolbar_on() { return shown_flag(kToolbar); }
int frame_status_bar_on() { return shown_flag(kStatusBar); }
void frame_hide_toolbar() { hide(kToolbar); }
void frame_hide_status_bar() { hide(kStatusBar); }
void frame_show_toolbar() { show(kToolbar); }
void frame_show_status_bar() { show(kStatusBar); }
