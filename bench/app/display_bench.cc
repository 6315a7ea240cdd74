// Benchmark of the desktop back end (not a test): mvqlk's main window on the SDL back end, its
// whole client area changed and redrawn (WM_ERASEBKGND and WM_PAINT, then the changed pixels
// shown on the desktop), against a bare blit of the same pixels to the same desktop window.
// Prints both times per frame and the ratio redraw / blit (the goal is at most 1.5).
// argv[1]: frames per run, argv[2]: runs (the best run of each counts).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/shell.h"
#include "framework/base/appval.h"
#include "framework/window/winmain.h"
#include "platform/kernel/kernel.h"
#include "platform/user/backend.h"
#include "platform/user/display_choice.h"
#include "platform/user/user.h"
#include "resources/resources.h"

namespace {

void pump() {
    MSG m;
    while (PeekMessageA(&m, 0, 0, 0, PM_REMOVE)) {
        TranslateMessage(&m);
        DispatchMessageA(&m);
    }
}

// Shows what was drawn: the back end copies the changed rectangles when it next looks for input.
void show() {
    MSG m;
    PeekMessageA(&m, 0, 0, 0, PM_NOREMOVE);
}

template <class F>
double best_ms_per_frame(int frames, int runs, F frame) {
    double best = 1e300;
    for (int r = 0; r < runs; ++r) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < frames; ++i) frame();
        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count() / frames);
    }
    return best;
}

}  // namespace

int main(int argc, char** argv) {
    const int frames = argc > 1 ? std::atoi(argv[1]) : 200;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 5;
    setenv("MVQLK_DISPLAY", "sdl", 1);
    if (!platform_choose_display()) {
        std::fprintf(stderr, "no desktop display (DISPLAY or WAYLAND_DISPLAY)\n");
        return 1;
    }
    resources_install();
    shell_install();
    const HINSTANCE instance = GetModuleHandleA(nullptr);
    if (!app_startup(instance, 0, "", SW_SHOWDEFAULT) || !shell_init(instance, "")) return 1;
    const HWND main = app_main_window();
    pump();
    show();
    RECT client;
    GetClientRect(main, &client);
    POINT origin{0, 0};
    ClientToScreen(main, &origin);
    RECT window;
    GetWindowRect(main, &window);
    // The client area in the coordinates of the window's surface.
    const RECT in_surface{origin.x - window.left, origin.y - window.top, origin.x - window.left + client.right,
                          origin.y - window.top + client.bottom};

    const double redraw = best_ms_per_frame(frames, runs, [&] {
        InvalidateRect(main, nullptr, TRUE);
        UpdateWindow(main);
        show();
    });
    const double blit = best_ms_per_frame(frames, runs, [&] {
        user::backend().show_rect(main, in_surface);
        show();
    });
    std::printf("client area %ldx%ld, %d frames, best of %d runs\n", static_cast<long>(client.right),
                static_cast<long>(client.bottom), frames, runs);
    std::printf("redraw: %.3f ms per frame\nblit:   %.3f ms per frame\nratio redraw / blit: %.2f (goal: at most 1.5)\n",
                redraw, blit, redraw / blit);
    DestroyWindow(main);
    return 0;
}
