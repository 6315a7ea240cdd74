// Display metrics read from the display's information context.
#include "framework/base/display.h"

#include <cmath>
#include <limits>

#include "platform/gdi/gdi.h"

namespace {

DisplayMetrics g_metrics{};
bool g_read = false;

std::int16_t cap16(HDC dc, int index) { return static_cast<std::int16_t>(GetDeviceCaps(dc, index)); }

void ensure_read() {
    if (!g_read) display_init();
}

// n * num / den rounded by adding 0.5 and truncating toward zero; a zero divisor (metrics that
// could not be read) answers the fallback instead of an undefined value.
int scale(int n, double num, double den, int fallback) {
    if (den == 0.0) return fallback;
    const double v = std::trunc(static_cast<double>(n) * num / den + 0.5);
    if (v >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (v <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

}  // namespace

int display_init() {
    if (g_read) return 1;
    const HDC dc = CreateICA("DISPLAY", nullptr, nullptr, nullptr);
    if (!dc) return 0;
    g_metrics.can_blit = (GetDeviceCaps(dc, RASTERCAPS) & RC_BITBLT) ? 1 : 0;
    g_metrics.bits_per_pixel = cap16(dc, BITSPIXEL);
    g_metrics.planes = cap16(dc, PLANES);
    g_metrics.is_colour = (g_metrics.planes + g_metrics.bits_per_pixel > 2) ? 1 : 0;
    g_metrics.width_mm = cap16(dc, HORZSIZE);
    g_metrics.height_mm = cap16(dc, VERTSIZE);
    g_metrics.width_px = cap16(dc, HORZRES);
    g_metrics.height_px = cap16(dc, VERTRES);
    g_metrics.dpi_x = static_cast<float>(GetDeviceCaps(dc, LOGPIXELSX));
    g_metrics.dpi_y = static_cast<float>(GetDeviceCaps(dc, LOGPIXELSY));
    DeleteDC(dc);
    g_read = true;
    return 1;
}

const DisplayMetrics* display_metrics() { return &g_metrics; }

void display_forget() {
    g_metrics = DisplayMetrics{};
    g_read = false;
}

int display_xpix_to_ypix(int n) {
    ensure_read();
    return scale(n, g_metrics.dpi_y, g_metrics.dpi_x, n);
}

int display_ypix_to_xpix(int n) {
    ensure_read();
    return scale(n, g_metrics.dpi_x, g_metrics.dpi_y, n);
}

int display_xpix_to_mm(int n) {
    ensure_read();
    return scale(n, g_metrics.width_mm, g_metrics.width_px, 0);
}

int display_ypix_to_mm(int n) {
    ensure_read();
    return scale(n, g_metrics.height_mm, g_metrics.height_px, 0);
}

int display_xpix_to_twips(int n) {
    ensure_read();
    return scale(n, g_metrics.width_mm * 1440.0, g_metrics.width_px * 25.4, 0);
}

int display_ypix_to_twips(int n) {
    ensure_read();
    return scale(n, g_metrics.height_mm * 1440.0, g_metrics.height_px * 25.4, 0);
}

short display_width_mm() { return g_metrics.width_mm; }
short display_height_mm() { return g_metrics.height_mm; }
short display_width_px() { return g_metrics.width_px; }
short display_height_px() { return g_metrics.height_px; }
float display_dpi_x() { return g_metrics.dpi_x; }
float display_dpi_y() { return g_metrics.dpi_y; }
int display_is_colour() { return g_metrics.is_colour; }
short display_planes() { return g_metrics.planes; }
short display_bits_per_pixel() { return g_metrics.bits_per_pixel; }
