// The clock of the layer: milliseconds since the program started. Without a display it is
// virtual, advanced only on purpose (by the timers when the message queue is empty, by Sleep, by
// tests), so that waits of any length take no real time and runs are repeatable. With a display
// the clock is real: it follows the machine's monotonic clock, Sleep sleeps, and advancing it on
// purpose does nothing.
#pragma once

#include "platform/types.h"

DWORD platform_clock_ms();
void platform_clock_advance(DWORD ms);
// Switches between the virtual and the real clock; the time goes on from where it stands.
void platform_clock_use_real(bool real);
bool platform_clock_is_real();

DWORD GetTickCount();         // the layer's clock
void Sleep(DWORD ms);         // virtual: advances the clock and returns at once; real: sleeps
