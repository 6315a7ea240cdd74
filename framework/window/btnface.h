// Button faces: one routine draws the face of every framework push and toggle button (a black
// outline, a grey face with 3-D highlight and shadow edges, raised or pressed, and an image
// centred on it, drawn normally, embossed or over a dithered face).
//
// State bits: 1 pressed, 2 draw the image, 4 disabled (embossed image), 8 dithered face (checked),
// 16 no image (the dither covers the whole face). Values used: 2 raised, 3 pressed, 4 disabled,
// 11 checked, 13 checked and disabled, 18 raised without image, 19 pressed without image, 27
// checked without image.
#pragma once

#include "platform/types.h"

inline constexpr int BTNFACE_RAISED = 2;
inline constexpr int BTNFACE_PRESSED = 3;
inline constexpr int BTNFACE_DISABLED = 4;
inline constexpr int BTNFACE_CHECKED = 11;
inline constexpr int BTNFACE_RAISED_EMPTY = 18;
inline constexpr int BTNFACE_PRESSED_EMPTY = 19;
inline constexpr int BTNFACE_CHECKED_EMPTY = 27;

// 1 when the renderer is ready (made on the first successful call).
int btnface_open();
// 1: the renderer's contexts and brush are deleted.
int btnface_close();
// Draws a face of w x h at (x, y); image n of the strip (images of image_width x image_height side
// by side) according to the state. 1 when drawn; 0 for a null DC, when the renderer cannot be
// opened, when the strip is null and the state lacks 16, or when the work bitmap cannot be made.
int btnface_draw(HDC dc, int x, int y, int w, int h, HBITMAP strip, int image_width, int image_height, int image,
                 int state);
