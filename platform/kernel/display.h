// The configured display: what the screen and its device contexts report.
// There is no physical screen behind the headless layer, so its size, resolution and colour depth
// are configuration (tests change them; GetSystemMetrics and GetDeviceCaps read them).
#pragma once

struct DisplayConfig {
    int width = 1024;          // pixels
    int height = 768;          // pixels
    int dpi_x = 96;            // logical pixels per inch
    int dpi_y = 96;
    int bits_per_pixel = 32;   // colour display
    int planes = 1;
    int width_mm = 270;        // physical size reported for the screen
    int height_mm = 203;
};

const DisplayConfig& platform_display_config();
void platform_set_display_config(const DisplayConfig& config);
