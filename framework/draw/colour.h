// Colours: the framework's colour value 0xRRGGBB, its text form "%d %d %d", the conversion to
// and from the Windows colour value (0x00BBGGRR) at the Windows calls, a palette copy, and the
// colour dialog.
#pragma once

#include <cstdint>

#include "platform/types.h"

struct CHOOSECOLORA;

// The framework's colour value (red in bits 16-23); the top byte is carried through unchanged.
using Colour = std::uint32_t;

inline constexpr Colour COLOUR_WHITE = 0xFFFFFF;
inline constexpr Colour COLOUR_BLACK = 0x000000;
// Characters of a colour text (written by color_format).
inline constexpr int COLOUR_TEXT_MAX = 79;

// Bytes 0 and 2 exchanged, bytes 1 and 3 kept (the same operation both ways).
constexpr COLORREF color_to_gdi(Colour c) {
    return (c & 0xFF00FF00u) | ((c & 0xFFu) << 16) | ((c >> 16) & 0xFFu);
}
constexpr Colour color_from_gdi(COLORREF c) { return color_to_gdi(c); }

// The colour of a text: three numbers (red, green, blue) separated by blanks; otherwise a
// hexadecimal value after "0x" or "h" (any other character in it gives white), or the leading
// decimal number (0 when there is none). A null text gives white.
Colour color_parse(const char* text);
// Writes "%d %d %d" with the red, green and blue bytes; nothing for a null buffer. 1.
int color_format(char* out, Colour colour);
// Writes the colour text under the key of the program's settings; nothing for a null key. 1.
int color_write_setting(const char* key, Colour colour);

// A new logical palette with the same entries (flags 0); null for a null or empty palette or when
// memory runs out.
HPALETTE color_copy_palette(HPALETTE palette);

// The colour dialog's hook: the dialog colouring of the window framework first.
UINT_PTR color_dialog_hook(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
// Fills the dialog record as color_choose shows it: owned by the window, the colour preselected,
// the hook above, and the 16 custom colours (the caller's array) all white.
void color_dialog_setup(CHOOSECOLORA* dialog, COLORREF* custom16, HWND owner, Colour colour);
// Shows the colour dialog; 1 and the chosen colour in *colour, 0 when cancelled or for a null
// pointer. The custom colours start white at every call.
int color_choose(HWND owner, Colour* colour);
