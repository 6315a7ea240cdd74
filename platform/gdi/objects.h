// The object table of the drawing core: every pen, brush, font, bitmap, region, palette and
// device context lives here under its handle. Internal to platform/gdi.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/gdi/region.h"
#include "platform/gdi/surface.h"

namespace gdi {

struct PenObj {
    int style = PS_SOLID;  // PS_xxx (low nibble)
    int width = 0;         // logical units
    COLORREF colour = 0;
};

struct BrushObj {
    UINT style = BS_SOLID;  // BS_SOLID, BS_NULL, BS_HATCHED, BS_PATTERN, BS_DIBPATTERN
    COLORREF colour = 0;
    int hatch = 0;
    std::shared_ptr<const Surface> pattern;  // BS_PATTERN, BS_DIBPATTERN: a copy of the picture
    bool pattern_mono = false;
    HBITMAP pattern_source = 0;  // answered by GetObjectA
    // BS_DIBPATTERN: the packed DIB the brush was made from (header, colour table, rows) and its
    // colour usage, which a metafile records as they were given.
    std::shared_ptr<const std::vector<std::uint8_t>> dib;
    UINT dib_usage = DIB_RGB_COLORS;
    int sys_colour = -1;         // a system-colour brush: follows that colour
};

struct FontObj {
    LOGFONTA logfont{};
};

struct BitmapObj {
    Surface surface;
    int planes = 1;
    int bits_pixel = 1;
    HDC selected_in = 0;
    bool mono() const { return planes * bits_pixel == 1; }
    // The device-dependent form of the pixels: 1, 4, 8, 16, 24 or 32 bits each, rows padded to 16
    // bits (what CreateBitmap reads, GetBitmapBits writes and GetObjectA describes).
    int depth() const {
        const int d = planes * bits_pixel;
        return d <= 1 ? 1 : d <= 4 ? 4 : d <= 8 ? 8 : d <= 16 ? 16 : d <= 24 ? 24 : 32;
    }
    int row_bytes() const { return ((surface.width() * depth() + 15) / 16) * 2; }
    std::size_t bits_size() const { return static_cast<std::size_t>(row_bytes()) * static_cast<std::size_t>(surface.height()); }
};

struct RegionObj {
    Region region;
};

struct PaletteObj {
    std::vector<PALETTEENTRY> entries;
};

enum class DcKind { Display, Info, Memory, Window, Printer, Metafile };

// What GetDeviceCaps answers for a DC.
struct DeviceCaps {
    int technology = DT_RASDISPLAY;
    int width_px = 0, height_px = 0;
    int width_mm = 0, height_mm = 0;
    int dpi_x = 96, dpi_y = 96;
    int bits_pixel = 32, planes = 1;
    int raster_caps = 0;
    int offset_x = 0, offset_y = 0;  // printers: unprintable margin
};

// One level of a DC's changeable state (what SaveDC keeps).
struct DcState {
    HPEN pen = 0;
    HBRUSH brush = 0;
    HFONT font = 0;
    HBITMAP bitmap = 0;
    HPALETTE palette = 0;
    int rop2 = R2_COPYPEN;
    int bk_mode = OPAQUE;
    COLORREF bk_colour = 0xFFFFFF;
    COLORREF text_colour = 0;
    int poly_fill_mode = ALTERNATE;
    int stretch_mode = BLACKONWHITE;
    UINT text_align = TA_LEFT | TA_TOP;
    int map_mode = MM_TEXT;
    POINT window_org{0, 0};
    SIZE window_ext{1, 1};
    POINT viewport_org{0, 0};
    SIZE viewport_ext{1, 1};
    POINT position{0, 0};
    POINT brush_org{0, 0};
    std::optional<Region> clip;  // device units
};

struct DcObj {
    DcKind kind = DcKind::Display;
    DeviceCaps caps;
    bool display_device = true;  // capabilities follow the configured display
    HWND window = 0;
    Surface* surface = nullptr;  // window DCs and printer pages; memory DCs use their bitmap's
    POINT origin{0, 0};
    std::optional<RECT> visible;  // window DCs: device units
    DcState state;
    std::vector<DcState> saved;
    DWORD mapper_flags = 0;  // SetMapperFlags: every face of the set matches the device's aspect
};

using Payload = std::variant<std::monostate, PenObj, BrushObj, FontObj, BitmapObj, RegionObj, PaletteObj, DcObj>;

struct Slot {
    Payload payload;
    std::uint32_t generation = 0;
    bool stock = false;
    int holds = 0;  // selections in DCs (current and saved states)
};

// Table operations.
HGDIOBJ add_object(Payload payload, bool stock = false);
Slot* find_slot(HGDIOBJ handle);
template <typename T>
T* find(HGDIOBJ handle) {
    Slot* slot = find_slot(handle);
    return slot ? std::get_if<T>(&slot->payload) : nullptr;
}
bool remove_object(HGDIOBJ handle);
void hold(HGDIOBJ handle);
void unhold(HGDIOBJ handle);
void hold_state(const DcState& state);
void unhold_state(const DcState& state);

HGDIOBJ stock_object(int index);
HBITMAP default_bitmap();
const PALETTEENTRY* default_palette_entries();  // 20 entries
int live_object_count();

// DC helpers.
// A new DC of the kind with the device's capabilities and the default selections.
HDC new_dc(DcKind kind, const DeviceCaps& caps);
DcObj* find_dc(HDC dc);
DeviceCaps display_caps();
// What a DC answers: the configured display's capabilities, or its own device's.
DeviceCaps device_caps(const DcObj& dc);
// The surface and bitmap a DC draws into (null when it draws nothing).
Surface* target_surface(DcObj& dc, bool* mono = nullptr);
// Everything a DC may draw on, in device units: the visible area (window or bitmap bounds) and the
// clipping region.
Region drawable_region(DcObj& dc);
Region visible_region(DcObj& dc);

// Coordinates: logical to device and back, rounding to nearest.
POINT to_device(const DcState& s, POINT p);
POINT to_logical(const DcState& s, POINT p);
PointF to_device_f(const DcState& s, double x, double y);
// A logical length on the x axis in device units (pen widths).
int length_to_device(const DcState& s, int length);
RECT rect_to_device(const DcState& s, int left, int top, int right, int bottom);

// System colour brushes.
COLORREF sys_colour(int index);

}  // namespace gdi
