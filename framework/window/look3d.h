// The 3-D look of framework dialogs and controls: grey dialog backgrounds, sunken frames around
// edit fields and lists, and the brush, pens and line and frame drawing that the toolbar, the
// status bar, the frame control and the buttons use.
//
// The look follows the setting Dlg3DLook of the main settings section (default yes). Below
// Windows 4 the 3-D control library (platform/ctl3d) subclasses the dialog controls by itself;
// otherwise, or when it does not register the program, the framework paints the look itself.
// Every framework dialog procedure hands each message to look3d_ctl_color first.
#pragma once

#include "platform/types.h"

struct Rect;

// Drawing styles of look3d_rect, look3d_hline and look3d_vline. LOOK3D_BLACK_DARK may be added
// to any style: the dark pen is then replaced by black. Any other value draws as LOOK3D_BLACK.
inline constexpr int LOOK3D_ETCHED = 0;
inline constexpr int LOOK3D_BUMP = 256;
inline constexpr int LOOK3D_SUNKEN = 512;
inline constexpr int LOOK3D_RAISED = 768;
inline constexpr int LOOK3D_BLACK = 1024;
inline constexpr int LOOK3D_NONE = 1280;
inline constexpr int LOOK3D_BLACK_DARK = 4096;

// Stops the look, reads Dlg3DLook, registers with the 3-D control library when the look is on
// and Windows is below version 4 (and turns on its automatic subclassing), then remakes the
// drawing objects with the painting switch set to the setting. 1.
int look3d_start();
// Unregisters from the 3-D control library when registered and frees the drawing objects. 1.
int look3d_stop();
// The 3-D look setting (the dialog settings are read first when they were not yet).
int look3d_setting();
// Keeps the flag as the setting and the painting switch, writes Dlg3DLook ("yes" / "no"), then
// starts (on) or stops (off) the look.
void look3d_change_setting(int flag);

// The colour requests of a dialog. 1 when the message was handled: the dialog procedure then
// returns *result (a brush or 0). 0 when the procedure is to go on with the message.
int look3d_ctl_color(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam, LRESULT* result);
// Sunken frames around the visible edit controls and list boxes of the dialog (and, on Windows 3
// and older, its combo boxes), one pixel outside each control. 1.
int look3d_frame_controls(HWND dialog, HDC dc);

// The painting switch: the drawing operations use the button colours (on) or the window colour
// and black (off).
int look3d_enabled();
void look3d_set_enabled(int flag);  // the drawing objects are remade when the switch changes

// The face brush, the light pen and the dark pen (made first when absent). They stay the look's.
int look3d_create_objects();  // 1; frees and remakes the three objects for the current switch
int look3d_free_objects();    // 1
HBRUSH look3d_face_brush();
HPEN look3d_light_pen();
HPEN look3d_dark_pen();
// The brush of the background a control of the dialog stands on: the face brush while the look
// fills dialogs (the setting is on), else the dialog's default background, so that what a control
// fills behind its text matches the dialog either way. The dialog's own procedure is not asked.
HBRUSH look3d_dialog_brush(HWND dialog);

// Lines and frames on a device context. The rectangle is in device units, x0/y0 its left and top,
// x1/y1 its right and bottom edge (exclusive, as a window rectangle). Nothing for a null context
// or rectangle. The window is the one drawn in (the group box reads its text).
void look3d_hline(HWND window, HDC dc, const Rect* rect, int style);  // along the top edge
void look3d_vline(HWND window, HDC dc, const Rect* rect, int style);  // along the left edge
void look3d_rect(HWND window, HDC dc, const Rect* rect, int style);
// A frame with the group control's text (at most 80 characters) as its caption.
void look3d_group_box(HWND window, HDC dc, const Rect* rect, int style);

// Tests: whether the program is registered with the 3-D control library now.
int look3d_registered();
