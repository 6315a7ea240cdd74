// Button faces (btnface.h).
//
// A face of w x h at (x, y) has an inner area W x H = (w - 2) x (h - 2) inside a black outline
// whose corner pixels are left alone. The image sits at the centre of the inner area, one pixel
// higher than the middle, halves rounding down. Edges are one pixel wide, two on faces larger than
// 40 pixels either way. Disabled images are embossed through a monochrome mask of the image's
// shape (its pixels that are neither face nor highlight); checked faces are dithered through the
// mask with a chequer of face and highlight pixels.
#include "framework/window/btnface.h"

#include <array>

#include "platform/gdi/gdi.h"
#include "platform/user/user.h"

namespace {

constexpr COLORREF kOutline = RGB(0, 0, 0);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr int kLargeSide = 40;  // a face wider or taller than this gets double edges

// Ternary raster operations through a monochrome mask (the source), with the brush as pattern.
constexpr DWORD kBrushWhereBlack = 0x00B8074A;  // (S & D) | (~S & P)
constexpr DWORD kBrushWhereWhite = 0x00E20746;  // (S & P) | (~S & D)

// The special states with rules of their own.
constexpr int kShadowOnly = 10;        // embossed in shadow alone; the mask ignores highlight pixels
constexpr int kWideMask = 13;          // checked and disabled: the mask's dark shape widened
constexpr int kDitherNoImage = 26;     // dithered without image, with the smaller dither area

struct Renderer {
    bool opened = false;
    COLORREF face = 0, shadow = 0, highlight = 0;
    HDC image_dc = 0;  // holds the caller's strip while drawing
    HDC mask_dc = 0;   // holds the monochrome work bitmap
    HBRUSH dither = 0;
};

Renderer g_face;

void free_objects() {
    if (g_face.image_dc) DeleteDC(g_face.image_dc);
    if (g_face.mask_dc) DeleteDC(g_face.mask_dc);
    if (g_face.dither) DeleteObject(g_face.dither);
    g_face.image_dc = g_face.mask_dc = 0;
    g_face.dither = 0;
}

// The 8 x 8 one-bit DIB of the dither: colour table (face, highlight), rows 0xAA and 0x55 in turn.
HBRUSH make_dither_brush(COLORREF face, COLORREF highlight) {
    struct {
        BITMAPINFOHEADER header;
        RGBQUAD colours[2];
        std::array<DWORD, 8> rows;  // each row padded to 32 bits
    } dib{};
    dib.header.biSize = sizeof(BITMAPINFOHEADER);
    dib.header.biWidth = 8;
    dib.header.biHeight = 8;
    dib.header.biPlanes = 1;
    dib.header.biBitCount = 1;
    dib.header.biCompression = BI_RGB;
    dib.colours[0] = RGBQUAD{GetBValue(face), GetGValue(face), GetRValue(face), 0};
    dib.colours[1] = RGBQUAD{GetBValue(highlight), GetGValue(highlight), GetRValue(highlight), 0};
    for (std::size_t i = 0; i < dib.rows.size(); ++i) dib.rows[i] = i % 2 ? 0x55 : 0xAA;
    return CreateDIBPatternBrushPt(&dib, DIB_RGB_COLORS);
}

// Paints the rectangle opaquely in the colour (through the DC's background colour).
void fill(HDC dc, int x, int y, int w, int h, COLORREF colour) {
    SetBkColor(dc, colour);
    const RECT r{x, y, x + w, y + h};
    ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &r, nullptr, 0, nullptr);
}

// The mask of image n at (ox, oy) in the W x H work bitmap: white where the image shows the face
// colour (and, unless the state is 10, the highlight colour), black elsewhere.
void build_mask(int W, int H, int iw, int ih, int n, int ox, int oy, int state) {
    PatBlt(g_face.mask_dc, 0, 0, W, H, WHITENESS);
    if (state & BTNFACE_NO_IMAGE) return;
    SetBkColor(g_face.image_dc, g_face.face);
    BitBlt(g_face.mask_dc, ox, oy, iw, ih, g_face.image_dc, n * iw, 0, SRCCOPY);
    if (state != kShadowOnly) {
        SetBkColor(g_face.image_dc, g_face.highlight);
        BitBlt(g_face.mask_dc, ox, oy, iw, ih, g_face.image_dc, n * iw, 0, SRCPAINT);
    }
    if (state == kWideMask) BitBlt(g_face.mask_dc, 1, 1, W - 1, H - 1, g_face.mask_dc, 0, 0, SRCAND);
}

// Applies a solid brush of the colour through the mask (brush where the mask is black).
void emboss(HDC dc, int x, int y, int w, int h, COLORREF colour) {
    const HBRUSH brush = CreateSolidBrush(colour);
    const HGDIOBJ old = SelectObject(dc, brush);
    BitBlt(dc, x, y, w, h, g_face.mask_dc, 0, 0, kBrushWhereBlack);
    SelectObject(dc, old);
    DeleteObject(brush);
}

}  // namespace

int btnface_open() {
    if (g_face.opened) return 1;
    g_face.face = GetSysColor(COLOR_BTNFACE);
    g_face.shadow = GetSysColor(COLOR_BTNSHADOW);
    g_face.highlight = GetSysColor(COLOR_BTNHIGHLIGHT);
    const HDC screen = GetDC(0);
    g_face.image_dc = CreateCompatibleDC(screen);
    g_face.mask_dc = CreateCompatibleDC(screen);
    ReleaseDC(0, screen);
    g_face.dither = make_dither_brush(g_face.face, g_face.highlight);
    if (!g_face.image_dc || !g_face.mask_dc || !g_face.dither) {
        free_objects();
        return 0;
    }
    g_face.opened = true;
    return 1;
}

int btnface_close() {
    free_objects();
    // Cleared, so that a later draw does not use the deleted objects and a later open remakes them.
    g_face.opened = false;
    return 1;
}

int btnface_is_open() { return g_face.opened ? 1 : 0; }

int btnface_draw(HDC dc, int x, int y, int w, int h, HBITMAP strip, int iw, int ih, int n, int state) {
    if (!dc || !btnface_open()) return 0;
    if (!strip && !(state & BTNFACE_NO_IMAGE)) return 0;
    const int W = w - 2, H = h - 2;
    const HBITMAP work = CreateBitmap(W, H, 1, 1, nullptr);
    if (!work) return 0;
    const int saved = SaveDC(dc);
    const HGDIOBJ old_mask = SelectObject(g_face.mask_dc, work);

    // Outline, corners left alone; then the face.
    fill(dc, x + 1, y, W, 1, kOutline);
    fill(dc, x + 1, y + h - 1, W, 1, kOutline);
    fill(dc, x, y + 1, 1, H, kOutline);
    fill(dc, x + w - 1, y + 1, 1, H, kOutline);
    fill(dc, x + 1, y + 1, W, H, g_face.face);

    const bool pressed = state & BTNFACE_PRESSED;
    int gx = (W - iw) >> 1, gy = ((H - ih) >> 1) - 1;
    if (pressed) ++gx, ++gy;

    const bool large = W > kLargeSide || H > kLargeSide;
    if (pressed) {
        fill(dc, x + 1, y + 1, 1, H, g_face.shadow);
        fill(dc, x + 1, y + 1, W, 1, g_face.shadow);
        if (large) {
            fill(dc, x + 2, y + 2, 1, H - 1, g_face.shadow);
            fill(dc, x + 2, y + 2, W - 1, 1, g_face.shadow);
        }
    } else {
        fill(dc, x + 1, y + 1, 1, H - 1, g_face.highlight);
        fill(dc, x + 1, y + 1, W - 1, 1, g_face.highlight);
        if (large) {
            fill(dc, x + 2, y + 2, 1, H - 2, g_face.highlight);
            fill(dc, x + 2, y + 2, W - 2, 1, g_face.highlight);
        }
        fill(dc, x + w - 2, y + 1, 1, H, g_face.shadow);
        fill(dc, x + 1, y + h - 2, W, 1, g_face.shadow);
        fill(dc, x + w - 3, y + 2, 1, H - 2, g_face.shadow);
        fill(dc, x + 2, y + h - 3, W - 2, 1, g_face.shadow);
    }

    const HGDIOBJ old_image = strip ? SelectObject(g_face.image_dc, strip) : 0;
    const bool no_image = state & BTNFACE_NO_IMAGE;
    if ((state & BTNFACE_IMAGE) && !no_image) BitBlt(dc, x + 1 + gx, y + 1 + gy, iw, ih, g_face.image_dc, n * iw, 0, SRCCOPY);

    if (((state & BTNFACE_DISABLED) || state == kShadowOnly) && !no_image) {
        build_mask(W, H, iw, ih, n, gx, gy, 0);
        SetTextColor(dc, kBlack);
        SetBkColor(dc, kWhite);
        if (state & BTNFACE_DISABLED) emboss(dc, x + 2, y + 2, w - 4, h - 4, g_face.highlight);
        emboss(dc, x + 1, y + 1, w - 4, h - 4, g_face.shadow);
    }

    if (state & BTNFACE_DITHER) {
        const HGDIOBJ old_brush = SelectObject(dc, g_face.dither);
        build_mask(W, H, iw, ih, n, gx - 1, gy - 1, state);
        SetTextColor(dc, kBlack);
        SetBkColor(dc, kWhite);
        const int m = (state == kShadowOnly || state == kDitherNoImage) ? 3 : 1;
        BitBlt(dc, x + 2, y + 2, W - m, H - m, g_face.mask_dc, 0, 0, kBrushWhereWhite);
        SelectObject(dc, old_brush);
    }

    if (old_image) SelectObject(g_face.image_dc, old_image);
    SelectObject(g_face.mask_dc, old_mask);
    DeleteObject(work);
    RestoreDC(dc, saved);
    return 1;
}
