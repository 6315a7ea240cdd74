// Test environment of the window framework.
#include "framework/window/support/win_env.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "framework/base/appval.h"
#include "framework/window/hooks.h"
#include "framework/window/wclass.h"
#include "platform/kernel/kernel.h"
#include "platform/script/script.h"
#include "platform/user/user.h"
#include "resources/resources.h"

namespace {

// A modal loop or a message box that finds no input fails the test instead of ending the program.
[[noreturn]] void throw_exhausted(const char* what) { throw std::runtime_error(what ? what : "script exhausted"); }

// Run at both ends of a test, so that windows, classes, hooks, the client window and the
// accelerators neither come in from the test before nor go on to the next.
void reset_framework() {
    platform_user_reset();
    win_registry_close();
    hooks_install_app(nullptr);
    hooks_install_report(nullptr);
    hooks_install_graph(nullptr);
    hooks_install_frame_services(nullptr);
    mdi_set_client(0);
    msgwin_set_window(0);
    app_clear_accelerators();
    app_set_running(0);
    app_set_instance(PLATFORM_INSTANCE);
}

}  // namespace

void WinEnv::SetUp() {
    // mkdtemp writes the final name over the X's, so this has to be a writable array.
    char tmpl[] = "/tmp/mvqlk-win-XXXXXX";
    const char* dir = mkdtemp(tmpl);
    ASSERT_NE(dir, nullptr);
    windows_dir = dir;
    platform_set_windows_directory(windows_dir.c_str());
    platform_clear_resources();
    resources_install();
    // The exception leaves the waiting loop, and googletest reports it as a failure of the test
    // that ran out of input.
    script_set_exhausted_handler(throw_exhausted);
    script("");
    reset_framework();
}

void WinEnv::TearDown() {
    // Windows go first, while the directory and the script they may still use are in place.
    reset_framework();
    platform_set_windows_directory(nullptr);
    script_clear();
    script_clear_log_lines();
    std::error_code ec;
    // With the error code a failed removal is ignored instead of throwing out of the teardown.
    std::filesystem::remove_all(windows_dir, ec);
}

void WinEnv::script(const char* text) {
    script_load_text(text);
    script_clear_log_lines();
}

const std::vector<std::string>& WinEnv::log() const { return script_log_lines(); }

std::string WinEnv::path(const std::string& name) const { return windows_dir + "/" + name; }

void WinEnv::write_file(const std::string& name, const std::string& bytes) const {
    // Replaces an existing file, and binary mode writes the bytes as given, so "\r\n" in the tests
    // is exactly that on disk.
    std::ofstream out(path(name), std::ios::binary);
    out << bytes;
}

void WinEnv::add_string(UINT id, const char* text) {
    const PlatformString s{id, text, static_cast<DWORD>(std::strlen(text))};
    platform_register_strings(&s, 1);
}

void WinEnv::pump() {
    MSG msg;
    // Looks before it takes: a quit message has to stay in the queue for whoever waits for it, and
    // any other is removed only after this check.
    while (PeekMessageA(&msg, 0, 0, 0, PM_NOREMOVE)) {
        if (msg.message == WM_QUIT) return;
        PeekMessageA(&msg, 0, 0, 0, PM_REMOVE);
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

HWND WinEnv::plain_window(const char* class_name, DWORD style, int width, int height, WNDPROC proc, HMENU menu) {
    WNDCLASSA existing{};
    // The class is registered once per name, so a different procedure given with a known name has
    // no effect.
    if (!GetClassInfoA(PLATFORM_INSTANCE, class_name, &existing)) {
        WNDCLASSA wc{};
        wc.lpfnWndProc = proc ? proc : DefWindowProcA;
        wc.hInstance = PLATFORM_INSTANCE;
        wc.lpszClassName = class_name;
        RegisterClassA(&wc);
    }
    return CreateWindowA(class_name, class_name, style | WS_VISIBLE, 0, 0, width, height, 0, menu, PLATFORM_INSTANCE,
                         nullptr);
}
