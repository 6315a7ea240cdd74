// The virtual clock of the layer: milliseconds since the program started, advanced only on
// purpose (by the timers when the message queue is empty, by Sleep, by tests), so that waits of
// any length take no real time and runs are repeatable.
#pragma once

#include "platform/types.h"

DWORD platform_clock_ms();
void platform_clock_advance(DWORD ms);

DWORD GetTickCount();         // the virtual clock
void Sleep(DWORD ms);         // advances the virtual clock; returns at once
