// Frame services: the toolbar, status bar and MDI client of a frame window laid out, shown,
// hidden and swapped. They act on the frame window (app_frame_window: the MDI client's parent,
// else the main window), whose record must be a FrameRecord; without one they do nothing (0 or
// null where they answer).
#pragma once

#include <cstdint>

#include "framework/window/wclass.h"
#include "platform/types.h"

// Style bits the frame gives its toolbar and status bar.
inline constexpr DWORD FRAME_BAR_STYLE = 4096;

// The WindowRecord of a frame that owns a toolbar and a status bar. The header's toolbar and
// status-bar fields hold the current ones.
struct FrameRecord {
    WindowRecord window;
    HWND own_toolbar;               // the toolbar the frame created
    HWND own_status_bar;            // the status bar the frame created
    HWND previous_toolbar;          // current before the last swap that asked to remember it
    HWND previous_status_bar;
    std::int32_t toolbar_shown;     // 1 when the frame shows a toolbar at all
    std::int32_t status_bar_shown;  // 1 when the frame shows a status bar at all
};

// The frame record of a window: its record when it is large enough to be one, else null.
FrameRecord* frame_record(HWND window);

// The standard toolbar or a status bar (style FRAME_BAR_STYLE), stored as own and current, made
// current in its module, shown, laid out and painted.
HWND frame_create_toolbar(HWND frame, FrameRecord* record);
HWND frame_create_status_bar(HWND frame, FrameRecord* record);
// The current toolbar keeps its position and height and gets the frame's client width.
void frame_layout_toolbar(HWND frame);
// The current status bar keeps its height, gets the client width and goes to the bottom.
void frame_layout_status_bar(HWND frame);
// The MDI client fills the client area between the visible toolbar and the visible status bar;
// 0 without a record or an MDI client, else 1.
int frame_layout_mdi_client(HWND frame);
// Makes the bar current (null: none), the current one becoming the previous with remember.
// Nothing unless the frame shows that kind of bar and the bar differs from the current one.
void frame_swap_toolbar(HWND toolbar, int remember);
void frame_swap_status_bar(HWND status_bar, int remember);
void frame_restore_previous_toolbar();
void frame_restore_own_toolbar();
void frame_restore_previous_status_bar();
void frame_restore_own_status_bar();
// The current bar (null without a record); *visible is 1 when it exists and is visible.
HWND frame_toolbar(int* visible);
HWND frame_status_bar(int* visible);
int frame_toolbar_on();
int frame_status_bar_on();
// A visible current bar hidden, its shown flag cleared, the MDI client laid out.
void frame_hide_toolbar();
void frame_hide_status_bar();
// A hidden current bar shown, or one created when the frame has none; the shown flag set and the
// MDI client laid out.
void frame_show_toolbar();
void frame_show_status_bar();
