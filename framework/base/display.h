// Display metrics: the characteristics of the screen, read once from an information context on
// the "DISPLAY" device, and conversions between horizontal and vertical pixels, millimetres and
// twips. Each conversion reads the metrics first when they have not been read, computes in floating
// point and rounds by adding 0.5 and truncating toward zero.
#pragma once

#include <cstdint>

struct DisplayMetrics {
    std::int16_t can_blit;        // 1 when the device can copy bitmaps
    std::int16_t is_colour;       // 1 when colour planes + bits per pixel > 2
    std::int16_t bits_per_pixel;
    std::int16_t planes;
    std::int16_t width_mm;
    std::int16_t height_mm;
    std::int16_t width_px;
    std::int16_t height_px;
    float dpi_x;                  // pixels per logical inch
    float dpi_y;
};

// 1 once the metrics were read (only the first successful call reads them); 0 when the
// information context cannot be created.
int display_init();
// The metrics as read (all zero before display_init).
const DisplayMetrics* display_metrics();
// Forgets the metrics, so that the next use reads the device again (after the display changed).
void display_forget();

int display_xpix_to_ypix(int n);
int display_ypix_to_xpix(int n);
int display_xpix_to_mm(int n);
int display_ypix_to_mm(int n);
int display_xpix_to_twips(int n);
int display_ypix_to_twips(int n);

short display_width_mm();
short display_height_mm();
short display_width_px();
short display_height_px();
float display_dpi_x();
float display_dpi_y();
int display_is_colour();
short display_planes();
short display_bits_per_pixel();
