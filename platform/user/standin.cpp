// Stand-in windows of started programs. Every program started through platform_spawn gets a
// hidden top-level window tagged with its process, so that a caller waiting for the program's
// window finds one, and a wait for that window to close ends when the program ends. While such a
// program runs, an empty queue waits in real time (an external editor takes real time; the virtual
// clock must not run past it).
#include <time.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/kernel/clock.h"
#include "platform/kernel/process.h"
#include "platform/user/internal.h"

namespace {

constexpr const char* kStandInClass = "PlatformStandIn";
constexpr DWORD kPollMs = 10;  // real time between two looks at the running programs

std::vector<std::pair<HWND, DWORD>>& standins() {
    static std::vector<std::pair<HWND, DWORD>> list;
    return list;
}

void on_spawn(DWORD process) {
    user::register_system_classes();
    const HWND h = CreateWindowExA(0, kStandInClass, "", WS_POPUP, 0, 0, 0, 0, 0, 0, 0, nullptr);
    if (!h) return;
    platform_set_window_process(h, process);
    standins().emplace_back(h, process);
}

}  // namespace

namespace user {

void standins_install() {
    static bool done = false;
    if (done) return;
    done = true;
    register_system_class(kStandInClass, DefWindowProcA, 0, 0, 0, 0);
    platform_set_spawn_hook(on_spawn);
}

// Destroys the stand-ins of programs that ended. While a program still runs, waits in real time
// (at most limit_ms, a little at a time) and moves the virtual clock on by as much; answers
// whether the caller should look at its queue again.
bool standins_wait(DWORD limit_ms) {
    auto& list = standins();
    bool changed = false;
    for (std::size_t i = 0; i < list.size();) {
        const auto [h, process] = list[i];
        if (!find_window(h)) {
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        } else if (!platform_process_running(process)) {
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            DestroyWindow(h);
            changed = true;
        } else {
            ++i;
        }
    }
    if (changed) return true;
    if (list.empty()) return false;
    const DWORD ms = std::clamp<DWORD>(limit_ms, 1, kPollMs);
    const timespec pause{0, static_cast<long>(ms) * 1000000L};
    nanosleep(&pause, nullptr);
    platform_clock_advance(ms);
    return true;
}

}  // namespace user
