// Device contexts: creation, device capabilities, attributes, mapping modes, saved states,
// selection of objects and clipping.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/checked.h"
#include "platform/gdi/metafile_record.h"
#include "platform/gdi/printer_internal.h"
#include "platform/gdi/raster.h"
#include "platform/kernel/codepage.h"
#include "platform/kernel/display.h"

namespace gdi {

// Creates and destroys device contexts, maps between logical and device coordinates, and keeps the
// attributes, selections and clip region that drawing reads. Calls look up the DcObj by its handle
// and work on its current DcState; SaveDC pushes a copy of that state and RestoreDC brings one
// back. The objects a state names are held once for that state, and a bitmap also remembers the
// memory DC it is selected in, so both must stay in step whenever a state is copied or dropped.
// Setters that have a metafile record write it first when the DC is recording, then go on to
// change the DC. The clip region is kept in device coordinates and cut with the visible region
// when it is needed.
DeviceCaps display_caps() {
    const DisplayConfig& cfg = platform_display_config();
    DeviceCaps caps;
    caps.technology = DT_RASDISPLAY;
    caps.width_px = cfg.width;
    caps.height_px = cfg.height;
    caps.width_mm = cfg.width_mm;
    caps.height_mm = cfg.height_mm;
    caps.dpi_x = cfg.dpi_x;
    caps.dpi_y = cfg.dpi_y;
    caps.bits_pixel = cfg.bits_per_pixel;
    caps.planes = cfg.planes;
    caps.raster_caps = RC_BITBLT | RC_BITMAP64 | RC_GDI20_OUTPUT | RC_DI_BITMAP | RC_DIBTODEV | RC_BIGFONT |
                       RC_STRETCHBLT | RC_FLOODFILL | RC_STRETCHDIB;
    // GetDeviceCaps derives the palette size and the number of reserved colours from this flag.
    if (cfg.bits_per_pixel * cfg.planes <= 8) caps.raster_caps |= RC_PALETTE;
    return caps;
}

DcObj* find_dc(HDC dc) { return find<DcObj>(dc); }

// A DC on the display reads the configuration anew each time, so a change of display settings
// shows in DCs that already exist. Other DCs keep the capabilities they were made with.
DeviceCaps device_caps(const DcObj& dc) { return dc.display_device ? display_caps() : dc.caps; }

// Window and printer DCs draw on the surface they were given, memory DCs on that of their selected
// bitmap, and the other kinds have none. Callers must expect null. The mono flag is set on each
// path, and is true only for a monochrome bitmap.
Surface* target_surface(DcObj& dc, bool* mono) {
    if (mono) *mono = false;
    switch (dc.kind) {
        case DcKind::Window:
        case DcKind::Printer: return dc.surface;
        case DcKind::Memory: {
            BitmapObj* bmp = find<BitmapObj>(dc.state.bitmap);
            if (!bmp) return nullptr;
            if (mono) *mono = bmp->mono();
            return &bmp->surface;
        }
        default: return nullptr;
    }
}

Region visible_region(DcObj& dc) {
    Surface* s = target_surface(dc);
    if (!s) return {};
    // Device (0, 0) is the DC's origin on the surface, so the surface edges are shifted back by
    // it: a surface 100 wide with the origin at 30 spans device x from -30 to 70.
    Region area = Region::rect(-dc.origin.x, -dc.origin.y, s->width() - dc.origin.x, s->height() - dc.origin.y);
    if (dc.visible) area = area & Region::rect(dc.visible->left, dc.visible->top, dc.visible->right, dc.visible->bottom);
    return area;
}

// The clip region is stored without being cut to the visible region, so the two are intersected
// anew each time. That way a moved or resized window needs no change to its clip.
Region drawable_region(DcObj& dc) {
    Region area = visible_region(dc);
    if (dc.state.clip) area = area & *dc.state.clip;
    return area;
}

namespace {

// Device coordinates stay within the range the shape rasterisers keep (kRegionLimit), so that the
// sums and differences of two of them and of pen widths fit in 32 bits whatever origins, extents
// and offsets a metafile piles up.
LONG device_coord(double scaled, LONG origin) {
    // Clamped last, after the origin is added, since the sum is what must stay in range.
    return std::clamp(checked::add(checked::round32(scaled), origin), -kRegionLimit, kRegionLimit);
}

// The offset of a coordinate from an origin, in double: both may lie anywhere in 32 bits.
double from_origin(LONG v, LONG origin) { return static_cast<double>(v) - origin; }

}  // namespace

// With window origin 10 and extent 100, viewport origin 5 and extent 200, logical 60 gives 50 *
// 200 / 100 + 5 = 105. The window extents are divisors and must not be zero, which
// set_fixed_extents and change_extent both see to.
POINT to_device(const DcState& s, POINT p) {
    return {device_coord(from_origin(p.x, s.window_org.x) * s.viewport_ext.cx / s.window_ext.cx, s.viewport_org.x),
            device_coord(from_origin(p.y, s.window_org.y) * s.viewport_ext.cy / s.window_ext.cy, s.viewport_org.y)};
}

// The inverse of to_device with the roles of the extents swapped: in the same example device 105
// gives 100 * 100 / 200 + 10 = 60. Here the viewport extents are the divisors. Both directions
// round, so a round trip need not be exact.
POINT to_logical(const DcState& s, POINT p) {
    return {checked::add(checked::round32(from_origin(p.x, s.viewport_org.x) * s.window_ext.cx / s.viewport_ext.cx),
                         s.window_org.x),
            checked::add(checked::round32(from_origin(p.y, s.viewport_org.y) * s.window_ext.cy / s.viewport_ext.cy),
                         s.window_org.y)};
}

// The mapping of to_device without its rounding and without its clamp to the region limit.
PointF to_device_f(const DcState& s, double x, double y) {
    return {(x - s.window_org.x) * s.viewport_ext.cx / s.window_ext.cx + s.viewport_org.x,
            (y - s.window_org.y) * s.viewport_ext.cy / s.window_ext.cy + s.viewport_org.y};
}

// A length has no position, so the origins stay out, and a mirrored axis does not make it
// negative. The horizontal scale is used whatever direction the length has.
int length_to_device(const DcState& s, int length) {
    return std::min(checked::round32(std::fabs(static_cast<double>(length) * s.viewport_ext.cx / s.window_ext.cx)),
                    kRegionLimit);
}

// The corners are sorted after mapping because a negative extent swaps them: in MM_LOMETRIC the
// logical top lands below the bottom.
RECT rect_to_device(const DcState& s, int left, int top, int right, int bottom) {
    const POINT a = to_device(s, {left, top});
    const POINT b = to_device(s, {right, bottom});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

}  // namespace gdi

using namespace gdi;

namespace gdi {

HDC new_dc(DcKind kind, const DeviceCaps& caps) {
    DcObj dc;
    dc.kind = kind;
    dc.caps = caps;
    dc.state.pen = stock_object(BLACK_PEN);
    dc.state.brush = stock_object(WHITE_BRUSH);
    dc.state.font = stock_object(SYSTEM_FONT);
    dc.state.palette = stock_object(DEFAULT_PALETTE);
    // Only memory DCs have a bitmap selected; in the other kinds the field keeps its initial
    // value.
    if (kind == DcKind::Memory) dc.state.bitmap = default_bitmap();
    // Comes after the selections are filled in, and is balanced by the unhold_state of drop_states
    // when the DC goes.
    hold_state(dc.state);
    return add_object(std::move(dc));
}

}  // namespace gdi

namespace {

// The device name counts only when no driver is given: a driver of another name with the device
// "DISPLAY" goes to the printer side.
bool is_display(LPCSTR driver, LPCSTR device) {
    auto display = [](LPCSTR name) { return name && lstrcmpiA(name, "DISPLAY") == 0; };
    return display(driver) || (!driver && display(device));
}

// Clears a bitmap's owner when no state of the DC holds it any more.
void refresh_bitmap_owner(HDC handle, DcObj& dc, HBITMAP bitmap) {
    BitmapObj* bmp = find<BitmapObj>(bitmap);
    // The default bitmap may be in many DCs at once, so it has no owner to keep.
    if (!bmp || bitmap == default_bitmap()) return;
    bool held = dc.state.bitmap == bitmap;
    for (const DcState& s : dc.saved) held = held || s.bitmap == bitmap;
    bmp->selected_in = held ? handle : 0;
}

// Lets go of the current state and of the saved states from index first on; the saved state just
// below them (when restore) becomes the current one. Bitmaps no state holds any more are free.
void drop_states(HDC handle, DcObj& dc, std::size_t first, bool restore) {
    // The bitmaps are noted before the states go, because whether one is free can only be told
    // from the states that remain.
    std::vector<HBITMAP> bitmaps{dc.state.bitmap};
    unhold_state(dc.state);
    for (std::size_t k = first; k < dc.saved.size(); ++k) {
        unhold_state(dc.saved[k]);
        bitmaps.push_back(dc.saved[k].bitmap);
    }
    dc.saved.resize(first);
    if (restore) {
        // The state moves from the saved list to the current one together with its hold, so
        // nothing is held or let go here. With three saved states and first = 2, index 2 is
        // dropped, index 1 becomes current and index 0 stays saved.
        dc.state = std::move(dc.saved.back());
        dc.saved.pop_back();
    } else {
        // Without this the current state would still seem to hold its bitmap in the check below,
        // and the bitmap could not be selected elsewhere.
        dc.state.bitmap = 0;
    }
    for (HBITMAP b : bitmaps) refresh_bitmap_owner(handle, dc, b);
}

bool destroy_dc(HDC handle, bool window_dc) {
    DcObj* dc = find_dc(handle);
    // DeleteDC passes false and gdi_release_window_dc true, so neither can destroy a DC of the
    // other sort.
    if (!dc || (dc->kind == DcKind::Window) != window_dc) return false;
    prn::dc_gone(handle);
    // Must come before the removal: the states are needed to let go of the selected objects and to
    // free the bitmaps for other DCs.
    drop_states(handle, *dc, 0, false);
    return remove_object(handle);
}

// The device's size in the logical units of a fixed mode: 254 mm gives 2540 in MM_LOMETRIC, 254 *
// 100 / 25.4 = 1000 in MM_LOENGLISH and 14400 in MM_TWIPS.
int fixed_extent(int mm, int mode) {
    switch (mode) {
        case MM_LOMETRIC: return mm * 10;
        case MM_HIMETRIC: return mm * 100;
        case MM_LOENGLISH: return static_cast<int>(std::lround(mm * 100 / 25.4));
        case MM_HIENGLISH: return static_cast<int>(std::lround(mm * 1000 / 25.4));
        case MM_TWIPS: return static_cast<int>(std::lround(mm * 1440 / 25.4));
        default: return 1;
    }
}

// In MM_ISOTROPIC, shrinks the viewport extent on the axis whose logical unit is physically larger.
void adjust_isotropic(DcObj& dc) {
    DcState& s = dc.state;
    if (s.map_mode != MM_ISOTROPIC) return;
    const DeviceCaps caps = device_caps(dc);
    // A device that reports no size leaves the extents as they are, since the ratios below would
    // divide by zero.
    if (caps.width_px <= 0 || caps.height_px <= 0 || caps.width_mm <= 0 || caps.height_mm <= 0) return;
    const double mm_x = static_cast<double>(caps.width_mm) / caps.width_px;
    const double mm_y = static_cast<double>(caps.height_mm) / caps.height_px;
    // The size in millimetres of one logical unit on each axis. On square pixels, a window of 100
    // by 100 and a viewport of 400 by 200 give units 4 and 2 pixels wide and high, so the viewport
    // width shrinks to 200.
    const double ux = std::fabs(static_cast<double>(s.viewport_ext.cx)) * mm_x / std::fabs(static_cast<double>(s.window_ext.cx));
    const double uy = std::fabs(static_cast<double>(s.viewport_ext.cy)) * mm_y / std::fabs(static_cast<double>(s.window_ext.cy));
    // The shrunk extent keeps its sign and stays between 1 and the end of the range.
    auto shrunk = [](double magnitude, LONG sign_of) {
        // An extent rounded down to 0 would make to_logical divide by zero.
        const LONG v = std::max(checked::round32(magnitude), 1);
        return sign_of < 0 ? -v : v;
    };
    if (ux > uy) {
        s.viewport_ext.cx = shrunk(uy * std::fabs(static_cast<double>(s.window_ext.cx)) / mm_x, s.viewport_ext.cx);
    } else if (uy > ux) {
        s.viewport_ext.cy = shrunk(ux * std::fabs(static_cast<double>(s.window_ext.cy)) / mm_y, s.viewport_ext.cy);
    }
}

// Sets the extents for MM_TEXT, one pixel to a unit, or for a mode of fixed physical units. The
// origins are left alone.
void set_fixed_extents(DcObj& dc, int mode) {
    const DeviceCaps caps = device_caps(dc);
    DcState& s = dc.state;
    if (mode == MM_TEXT) {
        s.window_ext = {1, 1};
        s.viewport_ext = {1, 1};
        return;
    }
    // A device with no size in millimetres would give a zero extent, which is raised to 1.
    s.window_ext = {std::max(fixed_extent(caps.width_mm, mode), 1), std::max(fixed_extent(caps.height_mm, mode), 1)};
    // The negative height makes logical y grow upwards in the fixed modes, while device y grows
    // downwards.
    s.viewport_ext = {std::max(caps.width_px, 1), -std::max(caps.height_px, 1)};
}

}  // namespace

HDC CreateDCA(LPCSTR driver, LPCSTR device, LPCSTR output, const void* init_data) {
    if (!is_display(driver, device)) return prn::create_dc(driver, device, output, init_data, false);
    return new_dc(DcKind::Display, display_caps());
}

HDC CreateICA(LPCSTR driver, LPCSTR device, LPCSTR output, const void* init_data) {
    if (!is_display(driver, device)) return prn::create_dc(driver, device, output, init_data, true);
    return new_dc(DcKind::Info, display_caps());
}

// A zero handle stands for the display, while a handle that is not a DC is an error. The new DC
// takes over the capabilities of its model but none of its attributes or selections.
HDC CreateCompatibleDC(HDC dc) {
    const DcObj* ref = nullptr;
    if (dc && !(ref = find_dc(dc))) return 0;
    // Read before the new DC is added: adding may move the table that ref points into.
    const bool display_device = ref ? ref->display_device : true;
    const HDC handle = new_dc(DcKind::Memory, ref ? device_caps(*ref) : display_caps());
    // Copied so that a memory DC made for the display follows the current display configuration,
    // while one made for a printer keeps the printer's capabilities.
    if (DcObj* m = find_dc(handle)) m->display_device = display_device;
    return handle;
}

BOOL DeleteDC(HDC dc) {
    // The metafile side is told first, while the handle still names a DC.
    metafile_dc_deleted(dc);
    return destroy_dc(dc, false) ? TRUE : FALSE;
}

// The DC keeps a plain pointer to the surface and does not own it. The surface must outlive the DC
// or be replaced through gdi_update_window_dc. The clip is in device coordinates, counted from
// origin, and null means no limit beyond the surface.
HDC gdi_create_window_dc(HWND window, Surface* surface, POINT origin, const RECT* clip) {
    if (!surface) return 0;
    const HDC handle = new_dc(DcKind::Window, display_caps());
    DcObj* dc = find_dc(handle);
    if (!dc) return 0;
    dc->window = window;
    dc->surface = surface;
    dc->origin = origin;
    if (clip) dc->visible = *clip;
    return handle;
}

// Gives the DC a new surface or place while its attributes, selections, saved states and clip
// region stay as they were.
BOOL gdi_update_window_dc(HDC handle, Surface* surface, POINT origin, const RECT* clip) {
    DcObj* dc = find_dc(handle);
    if (!dc || dc->kind != DcKind::Window || !surface) return FALSE;
    dc->surface = surface;
    dc->origin = origin;
    // Reset first, so that a null clip lifts an earlier limit.
    dc->visible.reset();
    if (clip) dc->visible = *clip;
    return TRUE;
}

BOOL gdi_release_window_dc(HDC dc) { return destroy_dc(dc, true) ? TRUE : FALSE; }

HWND gdi_dc_window(HDC handle) {
    DcObj* dc = find_dc(handle);
    return dc && dc->kind == DcKind::Window ? dc->window : 0;
}

Surface* gdi_dc_surface(HDC handle, POINT* origin) {
    DcObj* dc = find_dc(handle);
    if (!dc) return nullptr;
    // Written even when the DC turns out to have no surface.
    if (origin) *origin = dc->origin;
    return target_surface(*dc);
}

Surface* gdi_bitmap_surface(HBITMAP bitmap) {
    BitmapObj* bmp = find<BitmapObj>(bitmap);
    return bmp ? &bmp->surface : nullptr;
}

Surface gdi_dc_snapshot(HDC handle) {
    DcObj* dc = find_dc(handle);
    if (!dc) return {};
    Surface* s = target_surface(*dc);
    // The visible region is used, not the drawable one, so a clip region set by the program does
    // not cut the picture.
    const RECT box = visible_region(*dc).bounds();
    if (!s || box.right <= box.left || box.bottom <= box.top) return {};
    Surface out(box.right - box.left, box.bottom - box.top, 0);
    for (int y = box.top; y < box.bottom; ++y)
        for (int x = box.left; x < box.right; ++x)
            out.set(x - box.left, y - box.top, s->get(x + dc->origin.x, y + dc->origin.y));
    return out;
}

namespace {

// A name ending in ".png" in either case is written as PNG and any other as BMP. An empty surface
// fails without a file being written.
bool save_image(const Surface& s, const std::string& path) {
    if (s.empty()) return false;
    const bool png = path.size() >= 4 && lstrcmpiA(path.c_str() + path.size() - 4, ".png") == 0;
    return png ? s.write_png(path) : s.write_bmp(path);
}

}  // namespace

BOOL gdi_save_dc_image(HDC dc, const std::string& path) { return save_image(gdi_dc_snapshot(dc), path) ? TRUE : FALSE; }

BOOL gdi_save_bitmap_image(HBITMAP bitmap, const std::string& path) {
    Surface* s = gdi_bitmap_surface(bitmap);
    return s && save_image(*s, path) ? TRUE : FALSE;
}

int GetDeviceCaps(HDC handle, int index) {
    DcObj* dc = find_dc(handle);
    if (!dc) return 0;
    const DeviceCaps c = device_caps(*dc);
    // The total colour depth, whether it comes from several planes or from several bits in one
    // plane.
    const int depth = c.bits_pixel * c.planes;
    // Relative pixel sizes; square 96-dpi pixels give the usual 36, 36, 51.
    const double ax = 3456.0 / std::max(c.dpi_x, 1), ay = 3456.0 / std::max(c.dpi_y, 1);
    switch (index) {
        case DRIVERVERSION: return 0x400;
        case TECHNOLOGY: return c.technology;
        case HORZSIZE: return c.width_mm;
        case VERTSIZE: return c.height_mm;
        case HORZRES: return c.width_px;
        case VERTRES: return c.height_px;
        case BITSPIXEL: return c.bits_pixel;
        case PLANES: return c.planes;
        case NUMBRUSHES: return -1;
        case NUMPENS: return -1;
        case NUMMARKERS: return 0;
        case NUMFONTS: return 0;
        // 4 bits give 16 colours, and 5 to 8 bits give 20, the number also reported by NUMRESERVED
        // for a palette device. Deeper devices answer -1.
        case NUMCOLORS: return depth <= 8 ? (depth <= 4 ? 1 << depth : 20) : -1;
        case PDEVICESIZE: return 0;
        case CURVECAPS: return 0xFF;
        case LINECAPS: return 0xFE;
        case POLYGONALCAPS: return 0xFF;
        case TEXTCAPS: return 0;
        case CLIPCAPS: return 1;
        case RASTERCAPS: return c.raster_caps;
        case ASPECTX: return static_cast<int>(std::lround(ax));
        case ASPECTY: return static_cast<int>(std::lround(ay));
        case ASPECTXY: return static_cast<int>(std::lround(std::hypot(ax, ay)));
        case LOGPIXELSX: return c.dpi_x;
        case LOGPIXELSY: return c.dpi_y;
        case SIZEPALETTE: return (c.raster_caps & RC_PALETTE) ? 1 << depth : 0;
        case NUMRESERVED: return (c.raster_caps & RC_PALETTE) ? 20 : 0;
        case COLORRES: return depth <= 8 ? 18 : 24;
        // The whole sheet is the printable width plus the same margin on both sides: 2400 pixels
        // with an offset of 75 make 2550. Devices that are not printers answer 0 here and for the
        // other physical values.
        case PHYSICALWIDTH: return c.technology == DT_RASPRINTER ? c.width_px + 2 * c.offset_x : 0;
        case PHYSICALHEIGHT: return c.technology == DT_RASPRINTER ? c.height_px + 2 * c.offset_y : 0;
        case PHYSICALOFFSETX: return c.technology == DT_RASPRINTER ? c.offset_x : 0;
        case PHYSICALOFFSETY: return c.technology == DT_RASPRINTER ? c.offset_y : 0;
        case SCALINGFACTORX:
        case SCALINGFACTORY: return 0;
        default: return 0;
    }
}

// ---- Saved states ---------------------------------------------------------------------------

int SaveDC(HDC handle) {
    if (auto* mf = recording_metafile(handle)) mf->record(wmf::META_SAVEDC, {});
    DcObj* dc = find_dc(handle);
    if (!dc) return 0;
    dc->saved.push_back(dc->state);
    // The same objects are now named by two states, so they are held a second time; drop_states
    // lets go once for each state.
    hold_state(dc->state);
    // The answer is the level that RestoreDC takes, counted from 1.
    return static_cast<int>(dc->saved.size());
}

BOOL RestoreDC(HDC handle, int level) {
    if (auto* mf = recording_metafile(handle)) mf->record(wmf::META_RESTOREDC, {level});
    DcObj* dc = find_dc(handle);
    if (!dc) return FALSE;
    const int count = static_cast<int>(dc->saved.size());
    // Negative levels count back from the newest: with three saved states, -1 becomes 3 and -3
    // becomes 1, while -4 becomes 0 and is refused.
    if (level < 0) level = count + 1 + level;
    if (level < 1 || level > count) return FALSE;
    // A level counts from 1, so as an index it is that of the first state above the wanted one.
    // The newer states are dropped and can't be restored afterwards.
    drop_states(handle, *dc, static_cast<std::size_t>(level), true);
    return TRUE;
}

// ---- Mapping --------------------------------------------------------------------------------

int SetMapMode(HDC handle, int mode) {
    if (auto* mf = recording_metafile(handle)) mf->record(wmf::META_SETMAPMODE, {mode});
    DcObj* dc = find_dc(handle);
    if (!dc || mode < MM_TEXT || mode > MM_ANISOTROPIC) return 0;
    const int previous = dc->state.map_mode;
    // Entering MM_ISOTROPIC starts from the MM_LOMETRIC extents, and choosing it again keeps those
    // set since. MM_ANISOTROPIC takes over the extents of the mode before it.
    if (mode == MM_ISOTROPIC && previous != MM_ISOTROPIC) {
        set_fixed_extents(*dc, MM_LOMETRIC);
    } else if (mode != MM_ANISOTROPIC && mode != MM_ISOTROPIC) {
        set_fixed_extents(*dc, mode);
    }
    dc->state.map_mode = mode;
    // Needs the new map_mode in place, as it does nothing in other modes.
    adjust_isotropic(*dc);
    return previous;
}

int GetMapMode(HDC handle) {
    DcObj* dc = find_dc(handle);
    return dc ? dc->state.map_mode : 0;
}

namespace {

// Runs f on the DC and turns its answer into a BOOL. A bad handle answers FALSE without f being
// called, so f may rely on the DC.
template <typename F>
BOOL with_state(HDC handle, F&& f) {
    DcObj* dc = find_dc(handle);
    if (!dc) return FALSE;
    return f(*dc) ? TRUE : FALSE;
}

bool scalable(const DcObj& dc) { return dc.state.map_mode == MM_ISOTROPIC || dc.state.map_mode == MM_ANISOTROPIC; }

// Point attributes: the origins, the brush origin and the current position.
BOOL set_point(HDC handle, POINT DcState::*field, POINT value, POINT* previous) {
    return with_state(handle, [&](DcObj& d) {
        if (previous) *previous = d.state.*field;
        d.state.*field = value;
        return true;
    });
}

BOOL offset_point(HDC handle, POINT DcState::*field, int dx, int dy, POINT* previous) {
    return with_state(handle, [&](DcObj& d) {
        const POINT p = d.state.*field;
        if (previous) *previous = p;
        // Offsets pile up record after record: the origin stays at the end of the range it reaches.
        d.state.*field = {checked::add(p.x, dx), checked::add(p.y, dy)};
        return true;
    });
}

// FALSE for a null destination.
template <typename T>
BOOL get_value(HDC handle, T DcState::*field, T* out) {
    return with_state(handle, [&](DcObj& d) {
        if (out) *out = d.state.*field;
        return out != nullptr;
    });
}

// Extents change only in the scalable modes (elsewhere the call is ignored and answers TRUE);
// next(extent) gives the new extent, none or a zero one is refused.
template <typename F>
BOOL change_extent(HDC handle, SIZE DcState::*field, SIZE* previous, F&& next) {
    return with_state(handle, [&](DcObj& d) {
        // The old extent is reported even when the call is then ignored or refused.
        if (previous) *previous = d.state.*field;
        if (!scalable(d)) return true;
        const std::optional<SIZE> e = next(d.state.*field);
        if (!e || e->cx == 0 || e->cy == 0) return false;
        d.state.*field = *e;
        // This can only shrink the viewport extent, and a later call does not undo it. In
        // MM_ISOTROPIC the window extent is therefore best set before the viewport extent, so that
        // the fit is made from the full viewport.
        adjust_isotropic(d);
        return true;
    });
}

BOOL set_extent(HDC handle, SIZE DcState::*field, int cx, int cy, SIZE* previous) {
    return change_extent(handle, field, previous, [&](SIZE) { return std::optional<SIZE>(SIZE{cx, cy}); });
}

BOOL scale_extent(HDC handle, SIZE DcState::*field, int xnum, int xdenom, int ynum, int ydenom, SIZE* previous) {
    return change_extent(handle, field, previous, [&](SIZE e) -> std::optional<SIZE> {
        // Refused before the division; change_extent then answers FALSE and keeps the extent.
        if (xdenom == 0 || ydenom == 0) return std::nullopt;
        // Scalings pile up as offsets do: the extent stays at the end of the range it reaches, on
        // either side alike, so that its magnitude fits too.
        auto scaled = [](LONG e, int num, int denom) {
            // The product of two 32-bit numbers fits in 64 bits. The division cuts towards zero,
            // so 7 scaled by 1/2 gives 3, and 1 scaled by 1/2 gives 0, which change_extent
            // refuses.
            return std::clamp<std::int64_t>(std::int64_t{e} * num / denom, -checked::kMax32, checked::kMax32);
        };
        return SIZE{static_cast<LONG>(scaled(e.cx, xnum, xdenom)), static_cast<LONG>(scaled(e.cy, ynum, ydenom))};
    });
}

}  // namespace

BOOL SetWindowOrgEx(HDC dc, int x, int y, POINT* previous) {
    // Metafile records hold their parameters in the reverse of the call's order, so y comes before
    // x here and in the similar setters.
    if (auto* mf = recording_metafile(dc)) mf->record(wmf::META_SETWINDOWORG, {y, x});
    return set_point(dc, &DcState::window_org, {x, y}, previous);
}
BOOL GetWindowOrgEx(HDC dc, POINT* origin) { return get_value(dc, &DcState::window_org, origin); }
BOOL OffsetWindowOrgEx(HDC dc, int dx, int dy, POINT* previous) {
    if (auto* mf = recording_metafile(dc)) mf->record(wmf::META_OFFSETWINDOWORG, {dy, dx});
    return offset_point(dc, &DcState::window_org, dx, dy, previous);
}

BOOL SetViewportOrgEx(HDC dc, int x, int y, POINT* previous) {
    if (auto* mf = recording_metafile(dc)) mf->record(wmf::META_SETVIEWPORTORG, {y, x});
    return set_point(dc, &DcState::viewport_org, {x, y}, previous);
}
BOOL GetViewportOrgEx(HDC dc, POINT* origin) { return get_value(dc, &DcState::viewport_org, origin); }
BOOL OffsetViewportOrgEx(HDC dc, int dx, int dy, POINT* previous) {
    if (auto* mf = recording_metafile(dc)) mf->record(wmf::META_OFFSETVIEWPORTORG, {dy, dx});
    return offset_point(dc, &DcState::viewport_org, dx, dy, previous);
}

BOOL SetWindowExtEx(HDC dc, int cx, int cy, SIZE* previous) {
    if (auto* mf = recording_metafile(dc)) mf->record(wmf::META_SETWINDOWEXT, {cy, cx});
    return set_extent(dc, &DcState::window_ext, cx, cy, previous);
}
BOOL GetWindowExtEx(HDC dc, SIZE* extent) { return get_value(dc, &DcState::window_ext, extent); }
BOOL ScaleWindowExtEx(HDC dc, int xnum, int xdenom, int ynum, int ydenom, SIZE* previous) {
    // Reversed as a whole: the denominator stands before its numerator, and the y pair before the
    // x pair.
    if (auto* mf = recording_metafile(dc)) mf->record(wmf::META_SCALEWINDOWEXT, {ydenom, ynum, xdenom, xnum});
    return scale_extent(dc, &DcState::window_ext, xnum, xdenom, ynum, ydenom, previous);
}

BOOL SetViewportExtEx(HDC dc, int cx, int cy, SIZE* previous) {
    if (auto* mf = recording_metafile(dc)) mf->record(wmf::META_SETVIEWPORTEXT, {cy, cx});
    return set_extent(dc, &DcState::viewport_ext, cx, cy, previous);
}
BOOL GetViewportExtEx(HDC dc, SIZE* extent) { return get_value(dc, &DcState::viewport_ext, extent); }
BOOL ScaleViewportExtEx(HDC dc, int xnum, int xdenom, int ynum, int ydenom, SIZE* previous) {
    if (auto* mf = recording_metafile(dc)) mf->record(wmf::META_SCALEVIEWPORTEXT, {ydenom, ynum, xdenom, xnum});
    return scale_extent(dc, &DcState::viewport_ext, xnum, xdenom, ynum, ydenom, previous);
}

BOOL LPtoDP(HDC dc, POINT* points, int count) {
    return with_state(dc, [&](DcObj& d) {
        // A null array is accepted when there is nothing to convert. The points are converted in
        // place.
        if (!points && count > 0) return false;
        for (int i = 0; i < count; ++i) points[i] = to_device(d.state, points[i]);
        return true;
    });
}

BOOL DPtoLP(HDC dc, POINT* points, int count) {
    return with_state(dc, [&](DcObj& d) {
        if (!points && count > 0) return false;
        for (int i = 0; i < count; ++i) points[i] = to_logical(d.state, points[i]);
        return true;
    });
}

// ---- Attributes -----------------------------------------------------------------------------

namespace {

// Answers the previous value, or failure when the handle is bad or valid refuses the value, in
// which case the attribute stays as it was.
template <typename T, typename Check>
T set_attr(HDC handle, T DcState::*field, T value, T failure, Check&& valid) {
    DcObj* dc = find_dc(handle);
    if (!dc || !valid(value)) return failure;
    const T previous = dc->state.*field;
    dc->state.*field = value;
    return previous;
}

template <typename T>
T get_attr(HDC handle, T DcState::*field, T failure) {
    DcObj* dc = find_dc(handle);
    return dc ? dc->state.*field : failure;
}

}  // namespace

int SetROP2(HDC dc, int mode) {
    if (auto* mf = recording_metafile(dc)) mf->record(wmf::META_SETROP2, {mode});
    return set_attr(dc, &DcState::rop2, mode, 0, [](int m) { return m >= R2_BLACK && m <= R2_WHITE; });
}
int GetROP2(HDC dc) { return get_attr(dc, &DcState::rop2, 0); }

int SetBkMode(HDC dc, int mode) {
    if (auto* mf = recording_metafile(dc)) mf->record(wmf::META_SETBKMODE, {mode});
    return set_attr(dc, &DcState::bk_mode, mode, 0, [](int m) { return m == TRANSPARENT || m == OPAQUE; });
}
int GetBkMode(HDC dc) { return get_attr(dc, &DcState::bk_mode, 0); }

COLORREF SetBkColor(HDC dc, COLORREF colour) {
    if (auto* mf = recording_metafile(dc)) mf->record_colour(wmf::META_SETBKCOLOR, colour);
    // The high byte is dropped, so the stored value is a plain RGB that gdi::blit can compare with
    // pixels. It also means that CLR_INVALID can't be a stored colour, so that answer always means
    // failure.
    return set_attr(dc, &DcState::bk_colour, colour & 0xFFFFFF, CLR_INVALID, [](COLORREF) { return true; });
}
COLORREF GetBkColor(HDC dc) { return get_attr(dc, &DcState::bk_colour, CLR_INVALID); }

COLORREF SetTextColor(HDC dc, COLORREF colour) {
    if (auto* mf = recording_metafile(dc)) mf->record_colour(wmf::META_SETTEXTCOLOR, colour);
    return set_attr(dc, &DcState::text_colour, colour & 0xFFFFFF, CLR_INVALID, [](COLORREF) { return true; });
}
COLORREF GetTextColor(HDC dc) { return get_attr(dc, &DcState::text_colour, CLR_INVALID); }

int SetPolyFillMode(HDC dc, int mode) {
    if (auto* mf = recording_metafile(dc)) mf->record(wmf::META_SETPOLYFILLMODE, {mode});
    return set_attr(dc, &DcState::poly_fill_mode, mode, 0, [](int m) { return m == ALTERNATE || m == WINDING; });
}
int GetPolyFillMode(HDC dc) { return get_attr(dc, &DcState::poly_fill_mode, 0); }

int SetStretchBltMode(HDC dc, int mode) {
    if (auto* mf = recording_metafile(dc)) mf->record(wmf::META_SETSTRETCHBLTMODE, {mode});
    return set_attr(dc, &DcState::stretch_mode, mode, 0, [](int m) { return m >= BLACKONWHITE && m <= HALFTONE; });
}
int GetStretchBltMode(HDC dc) { return get_attr(dc, &DcState::stretch_mode, 0); }

UINT SetTextAlign(HDC dc, UINT align) {
    // Only the low 16 bits go into the record, while the DC keeps the whole value.
    if (auto* mf = recording_metafile(dc)) mf->record(wmf::META_SETTEXTALIGN, {static_cast<int>(align & 0xFFFF)});
    return set_attr(dc, &DcState::text_align, align, 0xFFFFFFFFu, [](UINT) { return true; });
}
UINT GetTextAlign(HDC dc) { return get_attr(dc, &DcState::text_align, 0xFFFFFFFFu); }

// Has no metafile record, unlike the window and viewport origins.
BOOL SetBrushOrgEx(HDC dc, int x, int y, POINT* previous) { return set_point(dc, &DcState::brush_org, {x, y}, previous); }
BOOL GetBrushOrgEx(HDC dc, POINT* origin) { return get_value(dc, &DcState::brush_org, origin); }

BOOL MoveToEx(HDC dc, int x, int y, POINT* previous) {
    if (auto* mf = recording_metafile(dc)) mf->record(wmf::META_MOVETO, {y, x});
    // The position is stored in logical units, so a later change of the mapping moves the place it
    // stands for on the device.
    return set_point(dc, &DcState::position, {x, y}, previous);
}
BOOL GetCurrentPositionEx(HDC dc, POINT* position) { return get_value(dc, &DcState::position, position); }

// ---- Selection ------------------------------------------------------------------------------

namespace {

// Puts an object into one of the DC's selections and answers the one it replaces.
HGDIOBJ select_into(DcObj& dc, HGDIOBJ DcState::*field, HGDIOBJ object) {
    const HGDIOBJ old = dc.state.*field;
    // Choosing the object already selected must not hold it again, since the state lets go of it
    // just once.
    if (old == object) return old;
    // Together with the unhold below this keeps the state at one hold for each selection.
    hold(object);
    unhold(old);
    dc.state.*field = object;
    return old;
}

}  // namespace

HGDIOBJ SelectObject(HDC handle, HGDIOBJ object) {
    if (auto* mf = recording_metafile(handle)) mf->select(object);
    DcObj* dc = find_dc(handle);
    Slot* slot = find_slot(object);
    if (!dc || !slot) return 0;
    if (std::holds_alternative<PenObj>(slot->payload)) return select_into(*dc, &DcState::pen, object);
    if (std::holds_alternative<BrushObj>(slot->payload)) return select_into(*dc, &DcState::brush, object);
    if (std::holds_alternative<FontObj>(slot->payload)) return select_into(*dc, &DcState::font, object);
    if (std::holds_alternative<RegionObj>(slot->payload)) {
        // A region is copied into the clip, not selected, so the answer is the type of the
        // resulting region and not an earlier handle.
        const int type = SelectClipRgn(handle, object);
        return type == ERROR ? HGDI_ERROR : static_cast<HGDIOBJ>(type);
    }
    if (auto* bmp = std::get_if<BitmapObj>(&slot->payload)) {
        // Only a memory DC draws on a bitmap; the others have a surface of their own or none.
        if (dc->kind != DcKind::Memory) return 0;
        const bool is_default = object == default_bitmap();
        // A bitmap can be in one DC at a time. Selecting it again into the same DC is allowed, and
        // the default bitmap is exempt.
        if (!is_default && bmp->selected_in && bmp->selected_in != handle) return 0;
        const HBITMAP old = select_into(*dc, &DcState::bitmap, object);
        if (!is_default) bmp->selected_in = handle;
        // The old bitmap is not simply marked free, because a state saved by SaveDC may still name
        // it and RestoreDC would bring it back.
        refresh_bitmap_owner(handle, *dc, old);
        return old;
    }
    return 0;
}

HPALETTE SelectPalette(HDC handle, HPALETTE palette, BOOL) {
    DcObj* dc = find_dc(handle);
    // Palettes have to come through here, as SelectObject answers 0 for them.
    if (!dc || !find<PaletteObj>(palette)) return 0;
    return select_into(*dc, &DcState::palette, palette);
}

// No colours are remapped, so 0 changed entries are reported for any DC; 0xFFFFFFFF marks a bad
// handle.
UINT RealizePalette(HDC handle) { return find_dc(handle) ? 0 : 0xFFFFFFFFu; }

COLORREF GetNearestColor(HDC handle, COLORREF colour) {
    DcObj* dc = find_dc(handle);
    if (!dc) return CLR_INVALID;
    bool mono = false;
    target_surface(*dc, &mono);
    // Colours are narrowed only for a monochrome bitmap. Elsewhere the colour comes back as given,
    // without its high byte, even on a palette display.
    return mono ? to_mono(colour) : colour & 0xFFFFFF;
}

HGDIOBJ GetCurrentObject(HDC handle, UINT type) {
    DcObj* dc = find_dc(handle);
    if (!dc) return 0;
    switch (type) {
        case OBJ_PEN: return dc->state.pen;
        case OBJ_BRUSH: return dc->state.brush;
        case OBJ_FONT: return dc->state.font;
        case OBJ_BITMAP: return dc->state.bitmap;
        case OBJ_PAL: return dc->state.palette;
        default: return 0;
    }
}

// ---- Clipping -------------------------------------------------------------------------------

namespace {

// Judged from the clip and the visible region together, so the clip calls report what can really
// be drawn on and not just the region they stored.
int clip_type(DcObj& dc) {
    return drawable_region(dc).type();
}

}  // namespace

int ExtSelectClipRgn(HDC handle, HRGN region, int mode) {
    if (auto* mf = recording_metafile(handle)) mf->select_clip_region(region, mode);
    DcObj* dc = find_dc(handle);
    if (!dc) return ERROR;
    RegionObj* rgn = find<RegionObj>(region);
    if (!region) {
        // A null region removes the clip, which makes sense only for RGN_COPY; other modes have
        // nothing to combine with.
        if (mode != RGN_COPY) return ERROR;
        dc->state.clip.reset();
        return clip_type(*dc);
    }
    if (!rgn) return ERROR;
    // Without a clip region, the visible region of this moment stands in for it. RGN_DIFF with a
    // hole in a 100 by 100 window thus stores that window area minus the hole.
    const Region base = dc->state.clip ? *dc->state.clip : visible_region(*dc);
    switch (mode) {
        // The region is taken in device units and copied, so later changes to the region object do
        // not reach the DC.
        case RGN_COPY: dc->state.clip = rgn->region; break;
        case RGN_AND: dc->state.clip = base & rgn->region; break;
        case RGN_OR: dc->state.clip = base | rgn->region; break;
        case RGN_XOR: dc->state.clip = Region::combine(base, rgn->region, RegionOp::Xor); break;
        case RGN_DIFF: dc->state.clip = base - rgn->region; break;
        default: return ERROR;
    }
    return clip_type(*dc);
}

int SelectClipRgn(HDC dc, HRGN region) { return ExtSelectClipRgn(dc, region, RGN_COPY); }

int IntersectClipRect(HDC handle, int left, int top, int right, int bottom) {
    if (auto* mf = recording_metafile(handle)) mf->record(wmf::META_INTERSECTCLIPRECT, {bottom, right, top, left});
    DcObj* dc = find_dc(handle);
    if (!dc) return ERROR;
    const RECT r = rect_to_device(dc->state, left, top, right, bottom);
    const Region rr = Region::rect(r.left, r.top, r.right, r.bottom);
    // With no clip yet, the rectangle itself becomes the clip, not cut to the visible region, so
    // the rest of it counts if the window grows.
    dc->state.clip = dc->state.clip ? *dc->state.clip & rr : rr;
    return clip_type(*dc);
}

int ExcludeClipRect(HDC handle, int left, int top, int right, int bottom) {
    if (auto* mf = recording_metafile(handle)) mf->record(wmf::META_EXCLUDECLIPRECT, {bottom, right, top, left});
    DcObj* dc = find_dc(handle);
    if (!dc) return ERROR;
    const RECT r = rect_to_device(dc->state, left, top, right, bottom);
    // Unlike an intersection, an exclusion needs something to cut from, so the visible region
    // serves when no clip is set.
    const Region base = dc->state.clip ? *dc->state.clip : visible_region(*dc);
    dc->state.clip = base - Region::rect(r.left, r.top, r.right, r.bottom);
    return clip_type(*dc);
}

int OffsetClipRgn(HDC handle, int dx, int dy) {
    if (auto* mf = recording_metafile(handle)) mf->record(wmf::META_OFFSETCLIPRGN, {dy, dx});
    DcObj* dc = find_dc(handle);
    if (!dc) return ERROR;
    if (dc->state.clip) {
        // The distance is the difference of two mapped points, so the origins cancel out: with
        // window origin 10 and a scale of 2, dx = 5 maps 0 to -20 and 5 to -10, a move of 10.
        const POINT o = to_device(dc->state, {0, 0}), p = to_device(dc->state, {dx, dy});
        dc->state.clip->offset(checked::sub(p.x, o.x), checked::sub(p.y, o.y));
    }
    return clip_type(*dc);
}

int GetClipBox(HDC handle, RECT* box) {
    DcObj* dc = find_dc(handle);
    if (!dc || !box) return ERROR;
    const Region area = drawable_region(*dc);
    const RECT b = area.bounds();
    // The corners are mapped one by one and not sorted, so in a mode whose y grows upwards the box
    // has a top larger than its bottom.
    const POINT a = to_logical(dc->state, {b.left, b.top});
    const POINT c = to_logical(dc->state, {b.right, b.bottom});
    *box = {a.x, a.y, c.x, c.y};
    return area.type();
}

int GetClipRgn(HDC handle, HRGN region) {
    DcObj* dc = find_dc(handle);
    RegionObj* rgn = find<RegionObj>(region);
    if (!dc || !rgn) return -1;
    // 0 says that no clip is set and leaves the caller's region untouched; -1 is an error. The
    // copy given with 1 is in device units and is not cut to the visible region.
    if (!dc->state.clip) return 0;
    rgn->region = *dc->state.clip;
    return 1;
}

BOOL PtVisible(HDC handle, int x, int y) {
    DcObj* dc = find_dc(handle);
    if (!dc) return FALSE;
    const POINT p = to_device(dc->state, {x, y});
    // A DC without a surface has an empty drawable region, so no point is visible there.
    return drawable_region(*dc).contains(p.x, p.y) ? TRUE : FALSE;
}

BOOL RectVisible(HDC handle, const RECT* rect) {
    DcObj* dc = find_dc(handle);
    if (!dc || !rect) return FALSE;
    // One shared pixel is enough. rect_to_device puts the corners in order first, so mirrored
    // mappings work too.
    return drawable_region(*dc).intersects(rect_to_device(dc->state, rect->left, rect->top, rect->right, rect->bottom))
               ? TRUE
               : FALSE;
}
