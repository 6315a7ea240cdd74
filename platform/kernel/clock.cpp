#include "platform/kernel/clock.h"

namespace {
DWORD g_clock_ms = 0;
}

DWORD platform_clock_ms() { return g_clock_ms; }

void platform_clock_advance(DWORD ms) { g_clock_ms += ms; }  // wraps after 49.7 days, as Win32 does

DWORD GetTickCount() { return g_clock_ms; }

void Sleep(DWORD ms) { platform_clock_advance(ms); }
