// A white 32-bit bitmap selected into a memory DC, for the drawing tests to paint on and read back.
#pragma once

#include "platform/gdi/gdi.h"

struct BitmapCanvas {
    HDC dc = 0;
    HBITMAP bitmap = 0;
    HBITMAP old = 0;
    int w, h;
    BitmapCanvas(int width, int height) : w(width), h(height) {
        dc = CreateCompatibleDC(0);
        bitmap = CreateBitmap(width, height, 1, 32, nullptr);
        old = static_cast<HBITMAP>(SelectObject(dc, bitmap));
        PatBlt(dc, 0, 0, width, height, WHITENESS);
    }
    ~BitmapCanvas() {
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    BitmapCanvas(const BitmapCanvas&) = delete;
    BitmapCanvas& operator=(const BitmapCanvas&) = delete;
};
