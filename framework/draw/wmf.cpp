// Metafile pictures: recording through a viewport, playing, copying and sizing (see wmf.h).
#include "framework/draw/wmf.h"

#include <cmath>

#include "framework/base/display.h"
#include "framework/base/mem.h"
#include "framework/draw/dc.h"
#include "framework/draw/dctext.h"
#include "framework/draw/gdicache.h"
#include "framework/draw/viewport.h"
#include "platform/checked.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/kernel.h"

namespace {

constexpr double kModelPerInch = 7200.0;
constexpr double kHundredthsPerInch = 2540.0;
constexpr LONG kLargestSide = 32000;  // a picture's larger side is scaled down to this

// The program-wide recording state (one recording at a time).
struct Recording {
    bool active = false;
    Viewport* viewport = nullptr;
    DrawContext saved{};    // the viewport's context before the recording
    bool scale_forced = false;
    float saved_scale = 0.0f;
    Rect extent{};          // the model rectangle of wmf_record_extent
};
Recording g_recording;

// v + 0.5 cut toward zero, as the picture sizes have always been rounded; a size past the range
// of LONG (a pasted picture 2,000,000,000 wide) stays at its end.
LONG rounded(double v) { return checked::round32(std::trunc(v + 0.5)); }

// The number of units from a to b, both included, of a normalised rectangle's side.
double inclusive_side(std::int32_t a, std::int32_t b) { return static_cast<double>(b) - a + 1; }

// Sets the picture's size from inclusive sides in some unit per inch.
int set_size(MetafilePict picture, double width, double height, double units_per_inch_x, double units_per_inch_y) {
    auto* rec = static_cast<MetafilePictRecord*>(GlobalLock(picture));
    if (!rec) return 0;
    LONG a = rounded(width * kHundredthsPerInch / units_per_inch_x);
    LONG b = rounded(height * kHundredthsPerInch / units_per_inch_y);
    const LONG larger = a > b ? a : b;
    if (larger > kLargestSide) {
        const float factor = static_cast<float>(kLargestSide) / static_cast<float>(larger);
        // The single-precision factor, applied in double precision: 50800 x (32000 / 50800) is
        // then 31999.99..., truncated to 31999.
        a = static_cast<LONG>(a * static_cast<double>(factor));
        b = static_cast<LONG>(b * static_cast<double>(factor));
    }
    rec->mm = MM_ANISOTROPIC_MODE;
    rec->x_ext = a;
    rec->y_ext = b;
    GlobalUnlock(picture);
    return 1;
}

}  // namespace

// ---- Recording ----

int wmf_record_begin(Viewport* vp, const char* file) {
    // A second recording would overwrite the saved context of the first, which then could never
    // be given back to its viewport.
    if (!vp || g_recording.active) return 0;
    const HDC metafile = CreateMetaFileA(file);
    if (!metafile) return 0;
    Recording& r = g_recording;
    r = Recording{};
    r.active = true;
    r.viewport = vp;
    r.saved = vp->dc;
    // The reset below releases the context's background brush; the saved copy keeps its own.
    if (r.saved.background_brush) gdi_brush_addref(r.saved.background_brush);
    if (vp->dc.zoom != 1.0f) {
        r.scale_forced = true;
        r.saved_scale = vp->scale;
        vp->scale = VP_SCALE_ONE;
        dc_set_zoom(&vp->dc, 1.0f);  // also empties the scaled fonts
        vp_update_matrices(vp);
    }
    vp->dc.dc = metafile;
    vp->dc.owns_dc = 1;
    vp->dc.metafile_export = 1;
    dc_reset(&vp->dc);
    return 1;
}

void wmf_record_extent(Viewport* vp, const Rect* model) {
    if (!vp || !model || !g_recording.active || g_recording.viewport != vp) return;
    Rect device{};
    geom_matrix_apply_rect(&device, model, &vp->model_to_device);
    geom_rect_normalize(&device);
    SetWindowOrgEx(vp->dc.dc, device.x0, device.y0, nullptr);
    SetWindowExtEx(vp->dc.dc, checked::round32(inclusive_side(device.x0, device.x1)),
                   checked::round32(inclusive_side(device.y0, device.y1)), nullptr);
    g_recording.extent = *model;
}

MetafilePict wmf_record_end(Viewport* vp) {
    Recording& r = g_recording;
    if (!vp || !r.active || r.viewport != vp) return 0;
    // The export font is still selected into the metafile DC: deleting it there is recorded, so
    // the picture frees its slot as it ends.
    dc_free_export_font();
    const HMETAFILE metafile = CloseMetaFile(vp->dc.dc);
    if (r.scale_forced) {
        vp->scale = r.saved_scale;
        vp_update_matrices(vp);
    }
    if (vp->dc.background_brush) gdi_brush_release(vp->dc.background_brush);
    vp->dc = r.saved;
    Rect extent = r.extent;
    r = Recording{};
    if (!metafile) return 0;
    const MetafilePict picture = wmf_make_picture(metafile, 0, 0);
    if (!picture) {
        DeleteMetaFile(metafile);
        return 0;
    }
    wmf_set_extent(vp, picture, &extent);
    return picture;
}

// ---- Pictures ----

MetafilePict wmf_copy(MetafilePict picture) {
    if (!picture) return 0;
    const auto* rec = static_cast<const MetafilePictRecord*>(GlobalLock(picture));
    if (!rec) return 0;
    const MetafilePictRecord from = *rec;
    GlobalUnlock(picture);
    const HMETAFILE copy = CopyMetaFileA(from.hmf, nullptr);
    if (!copy) return 0;
    const MetafilePict out = wmf_make_picture(copy, from.x_ext, from.y_ext);
    if (!out) {
        DeleteMetaFile(copy);
        return 0;
    }
    auto* made = static_cast<MetafilePictRecord*>(GlobalLock(out));
    if (made) {
        made->mm = from.mm;
        GlobalUnlock(out);
    }
    return out;
}

int wmf_size_rect(MetafilePict picture, Rect* model) {
    if (!picture || !model) return 0;
    const auto* rec = static_cast<const MetafilePictRecord*>(GlobalLock(picture));
    if (!rec) return 0;
    const LONG w = rec->x_ext, h = rec->y_ext;
    GlobalUnlock(picture);
    geom_rect_set_width(model, rounded(w * kModelPerInch / kHundredthsPerInch));
    geom_rect_set_height(model, rounded(h * kModelPerInch / kHundredthsPerInch));
    return 1;
}

int wmf_set_extent(Viewport*, MetafilePict picture, Rect* model) {
    if (!picture || !model) return 0;
    geom_rect_normalize(model);
    return set_size(picture, inclusive_side(model->x0, model->x1), inclusive_side(model->y0, model->y1), kModelPerInch,
                    kModelPerInch);
}

int wmf_set_extent_device(Viewport*, MetafilePict picture, Rect* device) {
    if (!picture || !device) return 0;
    geom_rect_normalize(device);
    const float dpi_x = display_dpi_x(), dpi_y = display_dpi_y();
    if (dpi_x <= 0.0f || dpi_y <= 0.0f) return 0;
    return set_size(picture, inclusive_side(device->x0, device->x1), inclusive_side(device->y0, device->y1), dpi_x, dpi_y);
}

void wmf_play(DrawContext* context, MetafilePict picture, Rect* device) {
    if (!context || !context->dc || !picture || !device) return;
    geom_rect_normalize(device);
    const auto* rec = static_cast<const MetafilePictRecord*>(GlobalLock(picture));
    if (!rec) return;
    const HMETAFILE metafile = rec->hmf;
    GlobalUnlock(picture);
    const HDC dc = context->dc;
    const int saved = SaveDC(dc);
    SetMapMode(dc, MM_ANISOTROPIC);
    SetViewportOrgEx(dc, device->x0, device->y0, nullptr);
    SetViewportExtEx(dc, checked::round32(inclusive_side(device->x0, device->x1)),
                     checked::round32(inclusive_side(device->y0, device->y1)), nullptr);
    PlayMetaFile(dc, metafile);
    if (saved) RestoreDC(dc, saved);
}

void wmf_play_model(Viewport* vp, MetafilePict picture, const Rect* model) {
    if (!vp || !picture || !model) return;
    Rect device{};
    geom_matrix_apply_rect(&device, model, &vp->model_to_device);
    wmf_play(&vp->dc, picture, &device);
}
