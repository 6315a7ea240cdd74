// The metafile button, window class KuvWmfBtn: a control whose window text names a METAFILE
// resource (a decimal number, or a name), played stretched into the button. It is a framework
// class (wclass.h) painting through a DrawContext.
//
// Style bits: 0x000F kind (0 picture button, 1 push button, 2 toggle button; any other value only
// plays the picture and ignores the mouse); 0x0040 a border in the button's pen around the client
// area; 0x0100 a picture button on the 3-D face colour instead of its background colour; state bits
// 0x1000 held (pressed, mouse captured), 0x2000 checked, 0x4000 pointer inside while held.
//
// Notifications: WM_COMMAND posted to the parent with the command id (cut to 16 bits) in the low
// word, the mouse message that caused it in the high word (513 press of a picture button, 514
// completed click of a push or toggle button, 515 double click of a picture button) and the
// button window.
#pragma once

#include <cstdint>

#include "framework/draw/picfield.h"
#include "framework/window/wclass.h"

inline constexpr char WMFBTN_CLASS[] = "KuvWmfBtn";

inline constexpr DWORD WMFBTN_KIND_MASK = 0x000F;
inline constexpr DWORD WMFBTN_PICTURE = 0;
inline constexpr DWORD WMFBTN_PUSH = 1;
inline constexpr DWORD WMFBTN_TOGGLE = 2;
inline constexpr DWORD WMFBTN_BORDER = 0x0040;
inline constexpr DWORD WMFBTN_FACE_COLOUR = 0x0100;
inline constexpr DWORD WMFBTN_HELD = 0x1000;
inline constexpr DWORD WMFBTN_CHECKED = 0x2000;
inline constexpr DWORD WMFBTN_INSIDE = 0x4000;

// Mouse messages reported in the high word of the notification.
inline constexpr WORD WMFBTN_NOTIFY_PRESS = 513;
inline constexpr WORD WMFBTN_NOTIFY_CLICK = 514;
inline constexpr WORD WMFBTN_NOTIFY_DOUBLE = 515;

struct WmfBtnRecord {
    WindowRecord header;
    std::uint32_t background;  // 0xRRGGBB
    std::uint32_t pen_colour;
    HBRUSH brush;              // shared solid brush of the background colour, one reference held
    HPEN pen;                  // shared solid pen of the pen colour, width 0, one reference held
    MetafilePict picture;      // owned by the button
    std::int16_t x_inset;
    std::int16_t y_inset;
    std::int32_t command;      // -1 when none
};

// The creation data a creator may pass (the button reads the colours and the insets).
struct WmfBtnCreateData {
    std::uint32_t background;
    std::uint32_t pen_colour;
    std::uint32_t unused[3];
    std::int16_t x_inset;
    std::int16_t y_inset;
};

// 1/0: the framework class KuvWmfBtn (no menu, no icon, wmfbtn_handlers).
int wmfbtn_register_class(HINSTANCE ignored);
// A new handler table with the button's slots; null when it cannot be made.
HandlerTable* wmfbtn_handlers(HWND window);
// The button in the program instance (style plus child and visible), the picture name as its text
// and the command id as its child id; null for a null name.
HWND wmfbtn_create(const char* picture_name, int command, const WmfBtnCreateData* data, DWORD style, int x, int y,
                   int width, int height, HWND parent);
// Set or clear the checked state when it changes: push and toggle buttons are repainted; a picture
// button's check mark is inverted at once.
void wmfbtn_check(HWND button);
void wmfbtn_uncheck(HWND button);
// The old picture freed, the metafile resource of that number (first character a digit) or name
// loaded; repainted. 1 when the new picture was loaded, 0 when it is missing or there is no button.
int wmfbtn_set_picture_name(HWND button, const char* name);
// 1/0: the old picture freed, the given one stored and owned; repainted.
int wmfbtn_set_picture(HWND button, MetafilePict picture);
