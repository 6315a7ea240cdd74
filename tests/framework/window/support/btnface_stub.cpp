// A stand-in for the button face routine while it is not part of the framework here: the outline,
// the face colour, a shadow along the top and left when pressed, and the dither of a checked face
// as alternate face and highlight pixels. Weak, so that the real routine wins wherever it is linked.
#include "framework/window/btnface.h"

#include "platform/gdi/gdi.h"

__attribute__((weak)) int btnface_open() { return 1; }
__attribute__((weak)) int btnface_close() { return 1; }

__attribute__((weak)) int btnface_draw(HDC dc, int x, int y, int w, int h, HBITMAP strip, int, int, int, int state) {
    if (!dc || (!strip && !(state & 16))) return 0;
    const RECT outline{x, y, x + w, y + h}, face{x + 1, y + 1, x + w - 1, y + h - 1};
    FillRect(dc, &outline, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    FillRect(dc, &face, static_cast<HBRUSH>(COLOR_BTNFACE + 1));
    if (state & 8)
        for (int j = face.top + 1; j < face.bottom; ++j)
            for (int i = face.left + 1; i < face.right; ++i)
                if ((i + j) & 1) SetPixelV(dc, i, j, GetSysColor(COLOR_BTNHIGHLIGHT));
    if (state & 1) {
        const RECT top{face.left, face.top, face.right, face.top + 1}, left{face.left, face.top, face.left + 1, face.bottom};
        FillRect(dc, &top, static_cast<HBRUSH>(COLOR_BTNSHADOW + 1));
        FillRect(dc, &left, static_cast<HBRUSH>(COLOR_BTNSHADOW + 1));
    }
    return 1;
}
