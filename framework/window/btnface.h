// Button faces: the one routine that draws the face of every framework push and toggle button (a
// black outline, a grey face with 3-D highlight and shadow edges, raised or pressed, and an image
// of a strip centred on it: plain, embossed when disabled, or over a dithered face when checked).
//
// An image strip is one bitmap holding images of equal size side by side; image n starts at
// x = n x image width. The renderer reads the system's button colours once, when it opens.
#pragma once

#include "platform/types.h"

// Bits of the state argument of btnface_draw.
inline constexpr int BTNFACE_PRESSED = 1;   // sunken edges, image one pixel right and down
inline constexpr int BTNFACE_IMAGE = 2;     // draw the image
inline constexpr int BTNFACE_DISABLED = 4;  // the image's shape embossed in highlight and shadow
inline constexpr int BTNFACE_DITHER = 8;    // the checked look: a face-and-highlight chequer
inline constexpr int BTNFACE_NO_IMAGE = 16; // nothing of the image; the dither covers the face

// The states the framework draws.
inline constexpr int BTNFACE_RAISED = 2;
inline constexpr int BTNFACE_DOWN = 3;
inline constexpr int BTNFACE_GREYED = 4;
inline constexpr int BTNFACE_CHECKED = 11;
inline constexpr int BTNFACE_CHECKED_GREYED = 13;

// 1 when the renderer is ready: the first successful call reads the button colours and makes the
// image and mask contexts and the dither brush. When one of them cannot be made, what was made is
// freed and the answer is 0 (a later call tries again).
int btnface_open();
// Deletes the contexts and the brush; a later draw or open makes them again. 1.
int btnface_close();
// Draws the face at (x, y), size w x h, with image n of the strip (image_width x image_height).
// 1 when drawn; 0 for a null DC, when the renderer cannot open, for a null strip without
// BTNFACE_NO_IMAGE, or when the work bitmap cannot be made.
int btnface_draw(HDC dc, int x, int y, int w, int h, HBITMAP strip, int image_width, int image_height, int image,
                 int state);
// Tests: whether the renderer is open.
int btnface_is_open();
