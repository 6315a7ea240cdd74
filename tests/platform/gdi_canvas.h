// A 32-bit bitmap selected into a memory DC, for the drawing tests to paint on and read back
// (white unless another colour is asked for), and the reading of a bitmap's pixel.
#pragma once

#include <algorithm>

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
    // The pixels of the colour in [x0, x1) x [y0, y1) (x1, y1 of -1: the canvas's edge).
    int count(COLORREF colour, int x0 = 0, int y0 = 0, int x1 = -1, int y1 = -1) const {
        if (x1 < 0) x1 = w;
        if (y1 < 0) y1 = h;
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += GetPixel(dc, x, y) == colour;
        return n;
    }
    // The box of the pixels of the colour; right and bottom are -1 when there are none.
    RECT extent(COLORREF colour) const {
        RECT r{w, h, -1, -1};
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (GetPixel(dc, x, y) == colour) {
                    r.left = std::min<LONG>(r.left, x);
                    r.top = std::min<LONG>(r.top, y);
                    r.right = std::max<LONG>(r.right, x + 1);
                    r.bottom = std::max<LONG>(r.bottom, y + 1);
                }
        return r;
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
