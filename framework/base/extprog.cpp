// External programs: start, wait for the window, run until the window closes.
#include "framework/base/extprog.h"

#include "framework/base/fsys.h"
#include "framework/base/mem.h"
#include "framework/base/msgbox.h"
#include "framework/base/tmpl.h"
#include "platform/kernel/process.h"
#include "platform/user/user.h"

namespace {

// State of the current wait and the last search (one wait at a time).
HWND g_found = 0;
HWND g_timer_window = 0;
UINT_PTR g_timer_id = 0;
int g_ticks_left = 0;
bool g_done = false;
bool g_quit_seen = false;
DWORD g_started = 0;  // the process of the last start, 0 when a running window was found

// The period at which prog_run_modal looks whether the started program still runs.

// prog_run_modal's memory of what it disabled.
bool g_frame_disabled = false;
bool g_owner_disabled = false;

bool in_range(UINT m, UINT first, UINT last) { return m >= first && m <= last; }

// User input that a wait swallows: mouse messages of the client and non-client areas, keyboard
// messages except Alt+Tab and Alt+Esc (so that the user can still switch programs), cursor setting.
bool swallowed(const MSG& m) {
    if (in_range(m.message, 160, 169) || in_range(m.message, 512, 521) || m.message == WM_SETCURSOR) return true;
    if (in_range(m.message, 256, 264))
        return !(m.message == WM_SYSKEYDOWN && (m.wParam == VK_TAB || m.wParam == VK_ESCAPE));
    return false;
}

std::vector<const char*> argument_pointers(const std::vector<std::string>& words) {
    std::vector<const char*> p;
    p.reserve(words.size() + 1);
    for (const auto& w : words) p.push_back(w.c_str());
    p.push_back(nullptr);
    return p;
}

void stop_timer() {
    if (g_timer_id) KillTimer(g_timer_window, g_timer_id);
    g_timer_id = 0;
    g_timer_window = 0;
}

}  // namespace

BOOL prog_enum_proc(HWND window, LPARAM data) {
    const DWORD process = data ? *reinterpret_cast<const DWORD*>(data) : 0;
    if (GetWindow(window, GW_OWNER) == 0 && platform_window_process(window) == process) {
        g_found = window;
        return FALSE;
    }
    return TRUE;
}

HWND prog_find_window(DWORD process, const char* window_class) {
    g_found = 0;
    if (window_class && *window_class) g_found = FindWindowA(window_class, nullptr);
    if (!g_found && process) {
        DWORD wanted = process;
        EnumWindows(prog_enum_proc, reinterpret_cast<LPARAM>(&wanted));
    }
    return g_found;
}

HWND prog_last_found() { return g_found; }

HWND prog_start(HWND owner, const char* window_class, const char* program, const char* arguments) {
    const std::vector<std::string> words = prog_split_arguments(arguments);
    const std::vector<const char*> args = argument_pointers(words);
    return prog_start_args(owner, window_class, program, args.data());
}

HWND prog_start_args(HWND owner, const char* window_class, const char* program, const char* const* args) {
    if (!program) return 0;
    const HCURSOR previous = SetCursor(LoadCursorA(0, IDC_WAIT));
    g_started = 0;
    if (window_class && *window_class) {
        if (const HWND running = FindWindowA(window_class, nullptr)) {
            if (IsIconic(running)) ShowWindow(running, SW_RESTORE);
            BringWindowToTop(running);
            SetCursor(previous);
            return running;
        }
    }
    DWORD process = 0;
    if (platform_spawn(program, args, &process) != 0) {
        tmpl_set_var("@FILENAME", TV_TEXT, program);
        msg_error(owner, IDS_CANT_EXECUTE);
        SetCursor(previous);
        return 0;
    }
    g_started = process;
    HWND window = 0;
    g_quit_seen = false;
    for (int tick = 0; tick < PROG_START_TICKS && !window && !g_quit_seen; ++tick) {
        prog_wait_ticks(owner, 1);
        window = prog_find_window(process, window_class);
    }
    SetCursor(previous);
    return window;
}

void prog_timer_proc(HWND /*window*/, UINT /*message*/, UINT_PTR /*id*/, DWORD /*time*/) {
    if (--g_ticks_left > 0) return;
    stop_timer();
    g_done = true;
}

void prog_wait_ticks(HWND window, int ticks) {
    if (ticks < 1) return;
    const HCURSOR kept = GetCursor();
    if (window) SetCapture(window);
    g_done = false;
    g_ticks_left = ticks;
    g_timer_window = window;
    g_timer_id = SetTimer(window, PROG_TIMER_ID, PROG_TICK_MS, prog_timer_proc);
    if (!g_timer_id) g_done = true;
    while (!g_done) {
        MSG m{};
        const BOOL r = GetMessageA(&m, 0, 0, 0);
        if (r == 0) {
            // The loop outside must see the quit message too.
            g_quit_seen = true;
            PostQuitMessage(static_cast<int>(m.wParam));
            break;
        }
        if (r < 0) break;
        if (swallowed(m)) continue;
        TranslateMessage(&m);
        DispatchMessageA(&m);
    }
    stop_timer();
    if (window) ReleaseCapture();
    SetCursor(kept);
}

int prog_run_modal(HWND owner, const char* window_class, const char* program, const char* arguments) {
    const std::vector<std::string> words = prog_split_arguments(arguments);
    const std::vector<const char*> args = argument_pointers(words);
    return prog_run_modal_args(owner, window_class, program, args.data());
}

int prog_run_modal_args(HWND owner, const char* window_class, const char* program, const char* const* args) {
    const HWND window = prog_start_args(owner, window_class, program, args);
    if (!window) return 0;
    const HWND frame = fsys_frame_window();
    g_frame_disabled = false;
    g_owner_disabled = false;
    if (frame && IsWindowEnabled(frame)) {
        EnableWindow(frame, FALSE);
        g_frame_disabled = true;
    }
    if (owner && owner != frame && IsWindowEnabled(owner)) {
        EnableWindow(owner, FALSE);
        g_owner_disabled = true;
    }
    // A window that stands for the program may outlive it: the wait also ends with the process
    // that was started, looked at on every tick.
    const DWORD started = g_started;
    const UINT_PTR tick = started ? SetTimer(0, PROG_RUN_TIMER_ID, PROG_TICK_MS, nullptr) : 0;
    const auto gone = [&] { return !IsWindow(window) || (started && !platform_process_running(started)); };
    if (!gone()) prog_pump_until(owner, gone);
    if (tick) KillTimer(0, tick);
    if (g_frame_disabled) EnableWindow(frame, TRUE);
    if (g_owner_disabled) EnableWindow(owner, TRUE);
    g_frame_disabled = g_owner_disabled = false;
    if (const HWND top = frame ? frame : owner) BringWindowToTop(top);
    if (owner) SetActiveWindow(owner);
    return 1;
}

int prog_pump_until(HWND /*window*/, const std::function<bool()>& done) {
    for (;;) {
        MSG m{};
        const BOOL r = GetMessageA(&m, 0, 0, 0);
        if (r == 0) {
            PostQuitMessage(static_cast<int>(m.wParam));
            return 0;
        }
        if (r < 0) return 1;
        TranslateMessage(&m);
        DispatchMessageA(&m);
        if (done()) return 1;
    }
}

std::vector<std::string> prog_split_arguments(const char* text) {
    std::vector<std::string> words;
    if (!text) return words;
    std::string word;
    for (const char* p = text;; ++p) {
        if (*p == ' ' || *p == '\t' || *p == '\0') {
            if (!word.empty()) words.push_back(std::move(word));
            word.clear();
            if (*p == '\0') break;
        } else {
            word.push_back(*p);
        }
    }
    return words;
}

std::vector<std::string> prog_expand_arguments(const char* template_text) {
    std::vector<std::string> args;
    for (const std::string& word : prog_split_arguments(template_text)) {
        char* expanded = tmpl_expand(word.c_str());
        if (expanded && *expanded) args.emplace_back(expanded);
        mem_free(expanded);
    }
    return args;
}
