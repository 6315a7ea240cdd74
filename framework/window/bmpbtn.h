// The bitmap button `KuvBmpBtn`: the framework's image button control, with a window procedure of
// its own. Its window text names the image: a bitmap resource by number (the text starts with a
// digit) or name, or a .BMP file (a text with an extension). The low four bits of the style choose
// the kind: an image button (a picture that can be checked, such as a colour or tool swatch), a 3-D
// push button or a 3-D toggle button, the last two drawn by the button-face renderer (btnface.h).
//
// Buttons report to their parent with posted WM_COMMAND messages: the low word of wParam is the
// command id cut to 16 bits (-1 arrives as 0xFFFF), the high word one of the BMPBTN_N_ codes, and
// lParam the button. Without its record (allocation failed) a button paints nothing of its own and
// ignores the mouse, checks and colour changes.
#pragma once

#include <cstdint>

#include "platform/types.h"

inline constexpr const char* BMPBTN_CLASS = "KuvBmpBtn";

// Style bits of the window (the other bits are the system's).
inline constexpr DWORD BMPBTN_KIND_MASK = 0x000F;
inline constexpr DWORD BMPBTN_IMAGE = 0;    // any kind other than these three draws no face and
inline constexpr DWORD BMPBTN_PUSH = 1;     // ignores the mouse
inline constexpr DWORD BMPBTN_TOGGLE = 2;
inline constexpr DWORD BMPBTN_BORDER = 0x0040;     // a rectangle in the button's pen around it
inline constexpr DWORD BMPBTN_STRETCH = 0x0080;    // image buttons: the image stretched to the insets
inline constexpr DWORD BMPBTN_TRACK = 0x0100;      // push and toggle: report pressing and dragging
inline constexpr DWORD BMPBTN_FACE_BACK = 0x0200;  // image buttons on the 3-D face colour
inline constexpr DWORD BMPBTN_HELD = 0x1000;       // state: pressed, mouse captured
inline constexpr DWORD BMPBTN_CHECKED = 0x2000;    // state: checked
inline constexpr DWORD BMPBTN_INSIDE = 0x4000;     // state: pointer inside while held

// Notification codes (high word of the posted WM_COMMAND).
inline constexpr WORD BMPBTN_N_TRACK = 512;     // push/toggle with BMPBTN_TRACK: press, and every
                                                // move while held (id inside, 0 outside)
inline constexpr WORD BMPBTN_N_PICKED = 513;    // image button pressed (checked first)
inline constexpr WORD BMPBTN_N_CLICKED = 514;   // push/toggle released inside after a press
inline constexpr WORD BMPBTN_N_DBLCLK = 515;    // image button double-clicked

// The record kept in the window's first extra word. Colours are 0xRRGGBB.
struct BmpBtnRecord {
    std::uint32_t background;
    std::uint32_t second;
    std::uint32_t pen_colour;
    HPEN pen;             // a shared pen of the pen cache, one reference held
    HBITMAP image;
    HPALETTE palette;     // for an image read from a file, else null
    std::uint16_t image_width;
    std::uint16_t image_height;
    std::uint16_t x_inset;
    std::uint16_t y_inset;
    std::int32_t command_id;  // -1 when none
    std::int32_t from_file;   // the image was read from a file (deleted, not released to the cache)
};

// The creation data a creator may pass (used when the child id is 0).
struct BmpBtnCreateData {
    std::uint32_t background;
    std::uint32_t second;
    std::uint32_t pen_colour;
    std::uint32_t unused[3];
    std::uint16_t x_inset;
    std::uint16_t y_inset;
};

// 1 when the class is registered (already, or now).
int bmpbtn_register_class(HINSTANCE instance);
// A child button (style plus child and visible, the id as child id, the data as creation
// parameter); null for a null image name.
HWND bmpbtn_create(HINSTANCE instance, HWND parent, const char* image_name, int command_id,
                   const BmpBtnCreateData* data, DWORD style, int x, int y, int width, int height);
// Check or uncheck when the state changes: push and toggle buttons are repainted, an image button
// inverts its check rectangle at once.
void bmpbtn_check(HWND button);
void bmpbtn_uncheck(HWND button);
// Image buttons only: both colours become the colour; repainted with erasing.
void bmpbtn_set_colour(HWND button, std::uint32_t colour);
// The background colour; 0 without a record.
std::uint32_t bmpbtn_colour(HWND button);
// The old image let go (deleted when read from a file, else released to the bitmap cache), the
// new one the bitmap resource of that number (a leading digit) or name; repainted. 1 when the new
// image was found.
int bmpbtn_set_image_name(HWND button, const char* name);
// The old image let go, the given one (holding a bitmap-cache reference) stored; repainted. 1.
int bmpbtn_set_image(HWND button, HBITMAP bitmap);
// The record's image width and height set where the argument is not 0. 1.
int bmpbtn_set_image_size(HWND button, int width, int height);
// The record of a button, null without one.
BmpBtnRecord* bmpbtn_record(HWND button);

LRESULT bmpbtn_window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
