// System colours: the classic default scheme and one shared brush per colour.
#include <array>

#include "platform/gdi/objects.h"

namespace gdi {

namespace {

constexpr std::array<COLORREF, COLOR_COUNT> kClassic = {
    RGB(192, 192, 192),  // COLOR_SCROLLBAR
    RGB(0, 128, 128),    // COLOR_BACKGROUND
    RGB(0, 0, 128),      // COLOR_ACTIVECAPTION
    RGB(128, 128, 128),  // COLOR_INACTIVECAPTION
    RGB(192, 192, 192),  // COLOR_MENU
    RGB(255, 255, 255),  // COLOR_WINDOW
    RGB(0, 0, 0),        // COLOR_WINDOWFRAME
    RGB(0, 0, 0),        // COLOR_MENUTEXT
    RGB(0, 0, 0),        // COLOR_WINDOWTEXT
    RGB(255, 255, 255),  // COLOR_CAPTIONTEXT
    RGB(192, 192, 192),  // COLOR_ACTIVEBORDER
    RGB(192, 192, 192),  // COLOR_INACTIVEBORDER
    RGB(128, 128, 128),  // COLOR_APPWORKSPACE
    RGB(0, 0, 128),      // COLOR_HIGHLIGHT
    RGB(255, 255, 255),  // COLOR_HIGHLIGHTTEXT
    RGB(192, 192, 192),  // COLOR_BTNFACE
    RGB(128, 128, 128),  // COLOR_BTNSHADOW
    RGB(128, 128, 128),  // COLOR_GRAYTEXT
    RGB(0, 0, 0),        // COLOR_BTNTEXT
    RGB(192, 192, 192),  // COLOR_INACTIVECAPTIONTEXT
    RGB(255, 255, 255),  // COLOR_BTNHIGHLIGHT
    RGB(0, 0, 0),        // COLOR_3DDKSHADOW
    RGB(192, 192, 192),  // COLOR_3DLIGHT
    RGB(0, 0, 0),        // COLOR_INFOTEXT
    RGB(255, 255, 225),  // COLOR_INFOBK
    RGB(0, 0, 0),        // 25: unused
    RGB(0, 0, 255),      // COLOR_HOTLIGHT
    RGB(16, 132, 208),   // COLOR_GRADIENTACTIVECAPTION
    RGB(181, 181, 181),  // COLOR_GRADIENTINACTIVECAPTION
};

struct SysColours {
    std::array<COLORREF, COLOR_COUNT> colours = kClassic;
    std::array<HBRUSH, COLOR_COUNT> brushes{};
};

SysColours& sys() {
    static SysColours s;
    return s;
}

bool valid(int index) { return index >= 0 && index < COLOR_COUNT; }

}  // namespace

COLORREF sys_colour(int index) { return valid(index) ? sys().colours[static_cast<std::size_t>(index)] : 0; }

}  // namespace gdi

using namespace gdi;

COLORREF GetSysColor(int index) { return sys_colour(index); }

HBRUSH GetSysColorBrush(int index) {
    if (!valid(index)) return 0;
    HBRUSH& brush = sys().brushes[static_cast<std::size_t>(index)];
    if (!brush) {
        BrushObj b;
        b.colour = sys_colour(index);
        b.sys_colour = index;
        brush = add_object(b, true);
    }
    return brush;
}

void platform_set_sys_color(int index, COLORREF colour) {
    if (!valid(index)) return;
    sys().colours[static_cast<std::size_t>(index)] = colour & 0xFFFFFF;
    if (BrushObj* b = find<BrushObj>(sys().brushes[static_cast<std::size_t>(index)])) b->colour = colour & 0xFFFFFF;
}

void platform_reset_sys_colors() {
    for (int i = 0; i < COLOR_COUNT; ++i) platform_set_sys_color(i, kClassic[static_cast<std::size_t>(i)]);
}

BOOL SetSysColors(int count, const int* indices, const COLORREF* colours) {
    if (count < 0 || (count > 0 && (!indices || !colours))) return FALSE;
    for (int i = 0; i < count; ++i) platform_set_sys_color(indices[i], colours[i]);
    return TRUE;
}
