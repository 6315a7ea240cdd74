/*
 * Supplies a millisecond count that either moves only when told to or follows the steady clock.
 * Every function works on the one state behind cs(), and a switch of mode carries the count over,
 * so readers see no jump.
 */
#include "platform/kernel/clock.h"

#include <chrono>
#include <thread>

namespace {

using steady = std::chrono::steady_clock;

struct ClockState {
    DWORD virtual_ms = 0;
    bool real = false;
    steady::time_point real_start{};  // the real time at which the clock stood at real_base
    DWORD real_base = 0;
};

ClockState& cs() {
    static ClockState s;
    return s;
}

DWORD real_now(const ClockState& s) {
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(steady::now() - s.real_start);
    // With real_base 500 and 1200 ms elapsed the result is 1700.
    return s.real_base + static_cast<DWORD>(elapsed.count());  // wraps after 49.7 days, as Win32 does
}

}  // namespace

DWORD platform_clock_ms() {
    const auto& s = cs();
    return s.real ? real_now(s) : s.virtual_ms;
}

void platform_clock_advance(DWORD ms) {
    if (!cs().real) cs().virtual_ms += ms;  // wraps after 49.7 days, as Win32 does
}

void platform_clock_use_real(bool real) {
    auto& s = cs();
    if (real == s.real) return;
    if (real) {
        s.real_base = s.virtual_ms;
        s.real_start = steady::now();
    } else {
        // The count is read before the flag changes, while real_base and real_start still describe
        // the running real period.
        s.virtual_ms = real_now(s);
    }
    s.real = real;
}

bool platform_clock_is_real() { return cs().real; }

DWORD GetTickCount() { return platform_clock_ms(); }

void Sleep(DWORD ms) {
    if (cs().real)
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    else
        platform_clock_advance(ms);
}
