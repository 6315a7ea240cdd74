// The resource bitmap cache, drawing bitmaps stretched or centred, their size in model units and
// copies (bitmap.h). The DIB conversions and files are in dibfile.cpp.
#include "framework/draw/bitmap.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "framework/base/appval.h"
#include "framework/base/list.h"
#include "framework/draw/dc.h"
#include "framework/draw/matrix.h"
#include "framework/draw/viewport.h"
#include "platform/gdi/gdi.h"
#include "platform/user/user.h"

namespace {

constexpr int kCacheCapacity = 4;  // entries at first, and added at each growth

// The cache: made on the first load, destroyed when its last entry goes.
List* g_cache = nullptr;

BitmapCacheEntry* entry_at(int i) { return static_cast<BitmapCacheEntry*>(list_at(g_cache, i)); }

int find_name(const char* name) {
    for (int i = 0; i < list_count(g_cache); ++i)
        if (std::strcmp(entry_at(i)->name, name) == 0) return i;
    return -1;
}

int find_bitmap(HBITMAP bitmap) {
    for (int i = 0; i < list_count(g_cache); ++i)
        if (entry_at(i)->bitmap == bitmap) return i;
    return -1;
}

void destroy_cache() {
    list_destroy(g_cache);
    g_cache = nullptr;
}

// The resource's bitmap: a name that starts with a digit is the number it spells.
HBITMAP load_resource_bitmap(const char* name) {
    if (name[0] >= '0' && name[0] <= '9')
        return LoadBitmapA(app_instance(), MAKEINTRESOURCE(static_cast<UINT>(std::atoi(name))));
    return LoadBitmapA(app_instance(), name);
}

BITMAP bitmap_info(HBITMAP bitmap) {
    BITMAP bm{};
    GetObjectA(bitmap, sizeof bm, &bm);
    return bm;
}

}  // namespace

// ---- Resource bitmap cache ----

HBITMAP bmp_cache_get(const char* name) {
    if (!name || std::strlen(name) > BMP_CACHE_NAME_MAX) return 0;
    if (g_cache) {
        if (const int i = find_name(name); i >= 0) {
            ++entry_at(i)->count;
            return entry_at(i)->bitmap;
        }
    }
    const HBITMAP bitmap = load_resource_bitmap(name);
    if (!bitmap) return 0;
    if (!g_cache && !(g_cache = list_create(sizeof(BitmapCacheEntry), kCacheCapacity, kCacheCapacity))) {
        DeleteObject(bitmap);
        return 0;
    }
    BitmapCacheEntry e{};
    std::strcpy(e.name, name);
    e.bitmap = bitmap;
    e.count = 1;
    if (!list_append(g_cache, &e)) {
        DeleteObject(bitmap);
        if (list_count(g_cache) == 0) destroy_cache();
        return 0;
    }
    return bitmap;
}

HBITMAP bmp_cache_get_id(int id) {
    char name[16];
    std::snprintf(name, sizeof name, "%d", id);
    return bmp_cache_get(name);
}

int bmp_cache_release(HBITMAP bitmap) {
    if (!bitmap) return 0;
    if (!g_cache) return 1;
    const int i = find_bitmap(bitmap);
    if (i < 0) return 1;
    BitmapCacheEntry* e = entry_at(i);
    if (--e->count == 0) {
        DeleteObject(e->bitmap);
        list_remove_at(g_cache, i);
        if (list_count(g_cache) == 0) destroy_cache();
    }
    return 1;
}

int bmp_cache_free_all() {
    if (!g_cache) return 1;
    for (int i = 0; i < list_count(g_cache); ++i) DeleteObject(entry_at(i)->bitmap);
    destroy_cache();
    return 1;
}

int bmp_cache_size() { return list_count(g_cache) < 0 ? 0 : list_count(g_cache); }

int bmp_cache_count(const char* name) {
    const int i = g_cache && name ? find_name(name) : -1;
    return i < 0 ? 0 : entry_at(i)->count;
}

// ---- Drawing and sizing ----

void bmp_draw(HWND window, HDC dc, HBITMAP bitmap, HPALETTE palette, const Rect* device, const Rect* clip, int stretch,
              int screen_compatible) {
    if (!dc || !bitmap || !device) return;
    HDC memory = 0;
    if (screen_compatible) {
        const HDC screen = GetDC(window);
        memory = CreateCompatibleDC(screen);
        ReleaseDC(window, screen);
    } else {
        memory = CreateCompatibleDC(dc);
    }
    if (!memory) return;
    // The palettes go back afterwards, so that the target does not keep holding the caller's one.
    HPALETTE old_target_palette = 0, old_memory_palette = 0;
    if (palette) {
        old_target_palette = SelectPalette(dc, palette, FALSE);
        RealizePalette(dc);
        old_memory_palette = SelectPalette(memory, palette, FALSE);
        RealizePalette(memory);
    }
    if (const HGDIOBJ old_bitmap = SelectObject(memory, bitmap)) {
        const BITMAP bm = bitmap_info(bitmap);
        const int w = bm.bmWidth, h = bm.bmHeight;
        if (stretch) {
            SetStretchBltMode(dc, bm.bmPlanes + bm.bmBitsPixel < 3 ? BLACKONWHITE : COLORONCOLOR);
            StretchBlt(dc, device->x0, device->y0, device->x1 - device->x0, device->y1 - device->y0, memory, 0, 0, w, h,
                       SRCCOPY);
        } else {
            // Centred on the rectangle (halves rounding toward zero), cut to the clip rectangle.
            const int cx = (device->x0 + device->x1) / 2, cy = (device->y0 + device->y1) / 2;
            const Rect image{cx - w / 2, cy - h / 2, cx + w - w / 2, cy + h - h / 2};
            Rect part{};
            if (geom_rect_intersect(&part, &image, clip ? clip : device) && part.x1 > part.x0 && part.y1 > part.y0) {
                const int sx = std::max(part.x0 - image.x0, 0), sy = std::max(part.y0 - image.y0, 0);
                const int cw = std::min(part.x1 - part.x0, w), ch = std::min(part.y1 - part.y0, h);
                SaveDC(dc);
                SetWindowOrgEx(dc, 0, 0, nullptr);
                SetViewportOrgEx(dc, 0, 0, nullptr);
                SetWindowExtEx(dc, 1, 1, nullptr);
                SetViewportExtEx(dc, 1, 1, nullptr);
                BitBlt(dc, part.x0, part.y0, cw, ch, memory, sx, sy, SRCCOPY);
                RestoreDC(dc, -1);
            }
        }
        SelectObject(memory, old_bitmap);
    }
    if (palette) {
        if (old_memory_palette) SelectPalette(memory, old_memory_palette, FALSE);
        if (old_target_palette) SelectPalette(dc, old_target_palette, FALSE);
    }
    DeleteDC(memory);
}

void bmp_install_draw_service() {
    DrawDeviceServices services = *dc_device_services();
    services.bmp_draw = bmp_draw;
    dc_install_device_services(&services);
}

int bmp_size_rect(const Viewport* viewport, HBITMAP bitmap, Rect* rect) {
    if (!viewport || !bitmap || !rect) return 0;
    const BITMAP bm = bitmap_info(bitmap);
    Point size{bm.bmWidth, bm.bmHeight};
    if (viewport->scale != VP_SCALE_ONE) {
        const double factor = VP_SCALE_ONE / viewport->scale;
        size.x = static_cast<int>(size.x * factor + 0.5);
        size.y = static_cast<int>(size.y * factor + 0.5);
    }
    Point model{};
    geom_matrix_apply_size(&model, &size, &viewport->device_to_model);
    geom_rect_set_width(rect, model.x);
    geom_rect_set_height(rect, model.y);
    return 1;
}

HBITMAP bmp_copy(HWND window, HBITMAP bitmap) {
    if (!bitmap) return 0;
    const BITMAP bm = bitmap_info(bitmap);
    const HDC screen = GetDC(window);
    const HBITMAP copy = CreateCompatibleBitmap(screen, bm.bmWidth, bm.bmHeight);
    const HDC from = CreateCompatibleDC(screen), to = CreateCompatibleDC(screen);
    ReleaseDC(window, screen);
    if (copy && from && to) {
        const HGDIOBJ old_from = SelectObject(from, bitmap), old_to = SelectObject(to, copy);
        BitBlt(to, 0, 0, bm.bmWidth, bm.bmHeight, from, 0, 0, SRCCOPY);
        SelectObject(from, old_from);
        SelectObject(to, old_to);
    }
    DeleteDC(from);
    DeleteDC(to);
    return copy;
}
