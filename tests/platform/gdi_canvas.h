// A 32-bit bitmap selected into a memory DC, for the drawing tests to paint on and read back
// (white unless another colour is asked for), and the reading of a bitmap's pixel.
#pragma once

#include "platform/gdi/gdi.h"

struct BitmapCanvas {
    HDC dc = 0;
    HBITMAP bitmap = 0;
    HBITMAP old = 0;
    int w, h;
    BitmapCanvas(int width, int height, COLORREF fill = RGB(255, 255, 255)) : w(width), h(height) {
        dc = CreateCompatibleDC(0);
        bitmap = CreateBitmap(width, height, 1, 32, nullptr);
        old = static_cast<HBITMAP>(SelectObject(dc, bitmap));
        const HBRUSH brush = CreateSolidBrush(fill);
        const RECT all{0, 0, width, height};
        FillRect(dc, &all, brush);
        DeleteObject(brush);
    }
    ~BitmapCanvas() {
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    BitmapCanvas(const BitmapCanvas&) = delete;
    BitmapCanvas& operator=(const BitmapCanvas&) = delete;
    COLORREF at(int x, int y) const { return GetPixel(dc, x, y); }
};

// The colour of a pixel of a bitmap that no DC holds.
inline COLORREF bitmap_pixel(HBITMAP bitmap, int x, int y) {
    const HDC dc = CreateCompatibleDC(0);
    const HGDIOBJ old = SelectObject(dc, bitmap);
    const COLORREF c = GetPixel(dc, x, y);
    SelectObject(dc, old);
    DeleteDC(dc);
    return c;
}
