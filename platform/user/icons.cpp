// The pictures of the system icons that message boxes show (IDI_HAND, IDI_EXCLAMATION,
// IDI_QUESTION, IDI_ASTERISK), drawn by DrawIcon. The pixel maps are made with the program's
// other pictures by resources/pictures/make_pictures.py.
#include "platform/gdi/gdi.h"
#include "platform/user/internal.h"

namespace {

#include "resources/pictures/system_icons.inc"

constexpr int kIconSize = 32;

struct SystemIcon {
    UINT id;
    const char* const* rows;
};

constexpr SystemIcon kSystemIcons[] = {
    {IDI_HAND_ID, kIconStop},
    {IDI_EXCLAMATION_ID, kIconExclamation},
    {IDI_QUESTION_ID, kIconQuestion},
    {IDI_ASTERISK_ID, kIconInformation},
};

bool colour_of(char code, COLORREF& out) {
    for (const IconColour& c : kIconColours)
        if (c.code == code) {
            out = RGB(c.red, c.green, c.blue);
            return true;
        }
    return false;  // transparent
}

}  // namespace

namespace user {

bool draw_system_icon(HDC dc, int x, int y, HICON icon) {
    for (const SystemIcon& s : kSystemIcons) {
        if (LoadIconA(0, MAKEINTRESOURCE(s.id)) != icon) continue;
        for (int row = 0; row < kIconSize; ++row)
            for (int col = 0; col < kIconSize; ++col) {
                COLORREF c;
                if (colour_of(s.rows[row][col], c)) SetPixel(dc, x + col, y + row, c);
            }
        return true;
    }
    return false;
}

}  // namespace user
