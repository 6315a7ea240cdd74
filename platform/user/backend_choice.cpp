// The choice of display back end at start.
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/kernel/clock.h"
#include "platform/script/script.h"
#include "platform/user/backend.h"
#include "platform/user/display_choice.h"

namespace {

// A variable that is set but empty counts as not set.
bool set_in_environment(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

}  // namespace

// True only when the desktop back end was installed. An active script keeps the automatic choice
// headless, so the script must be loaded before this call; MVQLK_DISPLAY=sdl overrides that.
bool platform_choose_display() {
    const char* forced = std::getenv("MVQLK_DISPLAY");
    const std::string choice = forced ? forced : "";
    bool want_sdl = false;
    if (choice == "sdl")
        want_sdl = true;
    else if (choice == "headless")
        want_sdl = false;
    else {
        if (!choice.empty()) script_log("display: MVQLK_DISPLAY=" + choice + " is neither headless nor sdl");
        want_sdl = !script_active() && (set_in_environment("DISPLAY") || set_in_environment("WAYLAND_DISPLAY"));
    }
    if (!want_sdl) return false;
    auto sdl = user::make_sdl_backend();
    // The current back end and clock stay as they were when no display opens.
    if (!sdl) return false;
    user::set_backend(std::move(sdl));
    platform_clock_use_real(true);
    return true;
}
