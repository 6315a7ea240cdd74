// The frame control, window class KuvFrame: a static decoration for dialog templates (a 3-D line,
// a 3-D rectangle, a grey panel or a titled group frame) drawn in the framework's 3-D look
// (look3d.h). It has no record and no behaviour besides painting, and is always disabled, so that
// clicks fall through to the dialog.
//
// Everything lives in the style word: kind = style & 0x000F, look = style & 0x0F00 (the style of
// the look3d drawing; bits above 0xF00 are not part of it).
//   kind 1, 6  a line pair along the top        kind 5  a grey title band as high as the dialog
//   kind 2     a line pair down the left side           base unit height, then a group frame
//   kind 3     a 3-D rectangle                          titled with the window text
//   kind 4     a grey panel in a 3-D rectangle  kind 7  a line pair along the bottom
//   kind 0, 8-15: nothing
#pragma once

#include "platform/types.h"

inline constexpr char FRAMECTL_CLASS[] = "KuvFrame";

inline constexpr DWORD FRAMECTL_KIND_MASK = 0x000F;
inline constexpr DWORD FRAMECTL_LOOK_MASK = 0x0F00;

// 1 when the class is already registered or was registered now.
int framectl_register_class(HINSTANCE instance);
// A frame window without title or child id, with the style plus the disabled bit; the extended
// style is none for kind 4 and WS_EX_TRANSPARENT for every other kind. Null on failure.
HWND framectl_create(HINSTANCE instance, HWND parent, DWORD style, int x, int y, int width, int height);
// WM_ENABLE and WM_ERASEBKGND set the disabled bit again and answer 1 (nothing is erased); WM_PAINT
// paints the kind and answers 0; everything else goes to the default processing.
LRESULT framectl_window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
