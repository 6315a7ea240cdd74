#include "platform/kernel/display.h"

namespace {
DisplayConfig g_display;
}

const DisplayConfig& platform_display_config() { return g_display; }

void platform_set_display_config(const DisplayConfig& config) { g_display = config; }
